/*
 * Tests setElfUid3 on prebuilt files and on images built by writeElf, some altered to be
 * malformed. Each case patches a copy, checks the result code, then requires the image to equal
 * the original with only the UID word set to kUid on success, and wholly unchanged on refusal.
 * Layout cases change the ElfLayout before writing; byte cases edit the written bytes, given the
 * section table offset.
 */
#include "elfimage.h"
#include "elfwriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

constexpr uint32_t kUid = 0x2000ABCD;

// gtest parameter names may hold only letters, digits and '_', so "64-bit" becomes "64_bit".
std::string caseName(const char *description)
{
    std::string name;
    for (const char *c = description; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// The device launcher's .data holds these words; the UID is the third.
size_t uidWordOffset(const Bytes &image)
{
    Bytes data;
    for (uint32_t word : { 0x11111111u, 0x22222222u, 0x10012003u, 0x33333333u })
        appendLe32(data, word);
    auto found = std::search(image.begin(), image.end(), data.begin(), data.end());
    if (found == image.end())
        throw std::runtime_error("no .data words");
    // The first match is taken; a missing pattern throws and fails the case.
    return static_cast<size_t>(found - image.begin()) + 8;
}

struct LinkedCase {
    const char *description;
    const char *file;
    ElfResult expected;
};

// Lets gtest print the description in failure messages instead of the struct's bytes.
void PrintTo(const LinkedCase &c, std::ostream *os)
{
    *os << c.description;
}

class ElfLinked : public testing::TestWithParam<LinkedCase> {};

TEST_P(ElfLinked, ChangesOnlyTheUidWord)
{
    Bytes original = readBytes(fixture(GetParam().file));
    ExactBuffer image(original);

    ASSERT_EQ(setElfUid3(image.data(), image.size(), kUid), GetParam().expected);

    Bytes expected = original;
    // On refusal the expected bytes stay the original, so any write shows up as a changed offset.
    if (GetParam().expected == ELF_OK)
        putLe32(expected, uidWordOffset(original), kUid);
    EXPECT_EQ(changedOffsets(expected, image.bytes()), std::vector<size_t>{});
}

INSTANTIATE_TEST_SUITE_P(Files, ElfLinked,
                         testing::Values(LinkedCase{ "executable", "launcher.elf", ELF_OK },
                                         LinkedCase{ "relocatable object", "launcher.o", ELF_OK },
                                         LinkedCase{ "stripped", "launcher_stripped.elf", ELF_NO_SYMBOL_TABLE },
                                         LinkedCase{ "without the symbol", "launcher_nosymbol.elf", ELF_NO_SYMBOL }),
                         [](const auto &info) { return caseName(info.param.description); });

struct WrittenCase {
    const char *description;
    std::function<Bytes()> build;
    ElfResult expected;
};

void PrintTo(const WrittenCase &c, std::ostream *os)
{
    *os << c.description;
}

Bytes launcherWith(const std::function<void(ElfLayout &)> &change)
{
    ElfLayout layout = launcherElf();
    change(layout);
    return writeElf(layout).bytes;
}

// Writes the launcher and then changes its bytes, given the section table's offset.
Bytes launcherBytesWith(const std::function<void(Bytes &, size_t)> &change)
{
    ElfImage image = writeElf(launcherElf());
    change(image.bytes, image.sectionTable);
    return image.bytes;
}

// ELF32 section headers are 40 bytes; index 4 follows from the writer's order: null 0, .text 1,
// .data 2, .symtab 3, .strtab 4.
constexpr size_t kSectionHeaderSize = 40;
constexpr size_t kStrtabIndex = 4;

void pointUidSymbolAt(ElfLayout &layout, uint32_t value, uint16_t section)
{
    layout.symbols.back().value = value;
    layout.symbols.back().sectionIndex = section;
}

void addBss(ElfLayout &layout)
{
    // Becomes section 3 after .text and .data, hence index 3 in the case below; its 16 bytes take
    // no room in the file.
    layout.sections.push_back({ ".bss", kNoBits, 0xA000, {}, 16 });
}

class ElfWritten : public testing::TestWithParam<WrittenCase> {};

TEST_P(ElfWritten, PatchesOrRefuses)
{
    Bytes original = GetParam().build();
    ExactBuffer image(original);

    ASSERT_EQ(setElfUid3(image.data(), image.size(), kUid), GetParam().expected);

    Bytes expected = original;
    if (GetParam().expected == ELF_OK)
        putLe32(expected, uidWordOffset(original), kUid);
    EXPECT_EQ(changedOffsets(expected, image.bytes()), std::vector<size_t>{});
}

// .data spans 0x9000 to 0x900F, so 0x8FFE lies below it and a word at 0x900E needs two bytes past
// its end; index 40 and name-table index 6 are past the six headers. Header offset 32 is e_shoff,
// 46 e_shentsize and 50 e_shstrndx, and 51 bytes is one short of the 52-byte header.
const WrittenCase kWritten[] = {
    { "symbol 8 bytes into a section at 0x9000", [] { return writeElf(launcherElf()).bytes; }, ELF_OK },
    { "stripped", [] { return launcherWith([](ElfLayout &l) { l.symbolTable = false; }); }, ELF_NO_SYMBOL_TABLE },
    { "no .VYXLAUN symbol", [] { return launcherWith([](ElfLayout &l) { l.symbols.pop_back(); }); }, ELF_NO_SYMBOL },
    { "symbol in a section without file bytes",
      [] {
          return launcherWith([](ElfLayout &l) {
              addBss(l);
              pointUidSymbolAt(l, 0xA000, 3);
          });
      },
      ELF_BAD_SYMBOL_SECTION },
    { "undefined symbol",
      [] { return launcherWith([](ElfLayout &l) { pointUidSymbolAt(l, 0x9008, kUndefinedSection); }); },
      ELF_BAD_SYMBOL_SECTION },
    { "absolute symbol",
      [] { return launcherWith([](ElfLayout &l) { pointUidSymbolAt(l, 0x9008, kAbsoluteSection); }); },
      ELF_BAD_SYMBOL_SECTION },
    { "section index past the table",
      [] { return launcherWith([](ElfLayout &l) { pointUidSymbolAt(l, 0x9008, 40); }); }, ELF_BAD_SYMBOL_SECTION },
    { "value below the section address",
      [] { return launcherWith([](ElfLayout &l) { pointUidSymbolAt(l, 0x8FFE, kDataSection); }); },
      ELF_OUTSIDE_SECTION },
    { "word crossing the end of the section",
      [] { return launcherWith([](ElfLayout &l) { pointUidSymbolAt(l, 0x900E, kDataSection); }); },
      ELF_OUTSIDE_SECTION },
    { "section data past the end of the image",
      [] {
          return launcherBytesWith([](Bytes &b, size_t table) {
              // Field 16 of a section header is the file offset; putting .data 8 bytes before the
              // end makes its 16 bytes run 8 past it.
              putLe32(b, table + kDataSection * kSectionHeaderSize + 16, static_cast<uint32_t>(b.size() - 8));
          });
      },
      ELF_OUTSIDE_SECTION },
    { "symbol name cut off by the end of .strtab",
      [] {
          return launcherBytesWith([](Bytes &b, size_t table) {
              // "\0_start\0.VY": the name ".VYXLAUN" loses its end.
              putLe32(b, table + kStrtabIndex * kSectionHeaderSize + 20, 11);
          });
      },
      ELF_NO_SYMBOL },
    { "64-bit", [] { return launcherWith([](ElfLayout &l) { l.elfClass = 2; }); }, ELF_NOT_ELF32LE },
    { "big-endian", [] { return launcherWith([](ElfLayout &l) { l.byteOrder = 2; }); }, ELF_NOT_ELF32LE },
    { "not ELF", [] { return launcherBytesWith([](Bytes &b, size_t) { b[1] = 'X'; }); }, ELF_NOT_ELF32LE },
    { "shorter than the ELF header", [] { return launcherBytesWith([](Bytes &b, size_t) { b.resize(51); }); },
      ELF_NOT_ELF32LE },
    { "section table past the end",
      [] {
          // Moving the table 40 bytes later pushes its last header past the end; the 0xFFFFFFF0
          // case below gives a start whose sum with the table length passes 32 bits.
          return launcherBytesWith([](Bytes &b, size_t table) { putLe32(b, 32, static_cast<uint32_t>(table + 40)); });
      },
      ELF_BAD_SECTION_TABLE },
    { "section table near 4 GB", [] { return launcherBytesWith([](Bytes &b, size_t) { putLe32(b, 32, 0xFFFFFFF0); }); },
      ELF_BAD_SECTION_TABLE },
    { "section name table index past the table",
      [] { return launcherBytesWith([](Bytes &b, size_t) { putLe16(b, 50, 6); }); }, ELF_BAD_SECTION_TABLE },
    { "section header entries too small",
      [] { return launcherBytesWith([](Bytes &b, size_t) { putLe16(b, 46, 20); }); }, ELF_BAD_SECTION_TABLE },
};

INSTANTIATE_TEST_SUITE_P(Images, ElfWritten, testing::ValuesIn(kWritten),
                         [](const auto &info) { return caseName(info.param.description); });

} // namespace
