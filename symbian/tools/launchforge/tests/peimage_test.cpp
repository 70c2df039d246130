/*
 * Checks setPeUid3 and setPeCapabilities against a fixture image made by the linker and against
 * images built by writePe. Each patch runs on an ExactBuffer and is compared byte for byte,
 * through changedOffsets, with an expected image patched by hand, so a write to any other byte
 * fails the test. The malformed table pairs each damaged image with the result code it expects,
 * and that test also requires a refused buffer to come back with every byte unchanged.
 */
#include "peimage.h"
#include "pewriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// The hex digits of this value, 2000ABCD, are what the tests expect to see in the module name.
constexpr uint32_t kUid = 0x2000ABCD;

// Offset of the module name in a well-formed image, through its export directory.
size_t moduleNameOffset(const Bytes &image)
{
    // The export directory's word at offset 12 is the name's virtual address. Subtracting the
    // section's virtual address and adding its raw offset gives a file offset. In launcherLayout
    // that word is 0x3000 + 40 = 0x3028, so the name starts 40 bytes into .edata.
    PeSectionPlace exports = peSection(image, ".edata");
    return exports.rawOffset + le32(image, exports.rawOffset + 12) - exports.virtualAddress;
}

// Builds the image the tests expect by hand: the UID goes at offsets 8 and 16 of .SYMBIAN and into
// the .VYXLAUN word, and its digits replace the first eight zeros of the module name. The name
// must hold "00000000" before its NUL, because strstr stops at the NUL.
Bytes withUid(Bytes image, uint32_t uid, const char *digits)
{
    size_t header = peSection(image, ".SYMBIAN").rawOffset;
    putLe32(image, header + 8, uid);
    putLe32(image, header + 16, uid);
    putLe32(image, peSection(image, ".VYXLAUN").rawOffset, uid);
    size_t name = moduleNameOffset(image);
    char *zeros = std::strstr(reinterpret_cast<char *>(&image[name]), "00000000");
    std::memcpy(zeros, digits, 8);
    return image;
}

TEST(PeImageLinked, UidChangesExactlyItsFourPlaces)
{
    Bytes original = readBytes(fixture("TavoLauncher00000000.exe"));
    // The fixture's name must be the eight-zero one, or withUid would have nothing to replace.
    ASSERT_EQ(std::string(reinterpret_cast<const char *>(&original[moduleNameOffset(original)])),
              "TavoLauncher00000000.exe");
    ExactBuffer image(original);

    ASSERT_EQ(setPeUid3(image.data(), image.size(), kUid), PE_OK);

    // An empty list means the two images are byte-identical; changedOffsets throws if their sizes
    // differ.
    EXPECT_EQ(changedOffsets(withUid(original, kUid, "2000ABCD"), image.bytes()), std::vector<size_t>{});
}

TEST(PeImageLinked, CapabilitiesChangeOnlyTheFirstCapabilityWord)
{
    Bytes original = readBytes(fixture("TavoLauncher00000000.exe"));
    ExactBuffer image(original);

    ASSERT_EQ(setPeCapabilities(image.data(), image.size(), 0x18000), PE_OK);

    Bytes expected = original;
    // Only the word at offset 24 of .SYMBIAN is expected to change.
    putLe32(expected, peSection(original, ".SYMBIAN").rawOffset + 24, 0x18000);
    EXPECT_EQ(changedOffsets(expected, image.bytes()), std::vector<size_t>{});
}

struct ModuleNameCase {
    const char *description;
    std::string name;
    std::string patched;
};

void PrintTo(const ModuleNameCase &c, std::ostream *os)
{
    *os << c.description;
}

class PeModuleName : public testing::TestWithParam<ModuleNameCase> {};

TEST_P(PeModuleName, OnlyTheFirstZerosAreReplaced)
{
    Bytes original = writePe(launcherLayout(GetParam().name));
    ExactBuffer image(original);

    ASSERT_EQ(setPeUid3(image.data(), image.size(), kUid), PE_OK);

    Bytes patched = image.bytes();
    // launcherLayout puts the name directly after the 40-byte export directory, so its offset can
    // be computed without reading the name address.
    size_t name = kExportDirectorySize + peSection(patched, ".edata").rawOffset;
    // Only the expected length is compared. For "nine zeros", the zeros at name bytes 4–11 become
    // 2000ABCD and the ninth zero stays, giving Tavo2000ABCD0.exe.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&patched[name]), GetParam().patched.size()),
              GetParam().patched);
    EXPECT_EQ(changedOffsets(withUid(original, kUid, "2000ABCD"), patched), std::vector<size_t>{});
}

INSTANTIATE_TEST_SUITE_P(
    Names, PeModuleName,
    testing::Values(ModuleNameCase{ "two runs of zeros", "Tavo00000000x00000000.exe", "Tavo2000ABCDx00000000.exe" },
                    ModuleNameCase{ "nine zeros", "Tavo000000000.exe", "Tavo2000ABCD0.exe" },
                    ModuleNameCase{ "zeros first", "00000000.exe", "2000ABCD.exe" },
                    ModuleNameCase{ "zeros last", "TavoLauncher00000000", "TavoLauncher2000ABCD" }),
    [](const auto &info) {
        // Test names may hold only letters, digits and underscores, so spaces become underscores.
        std::string name = info.param.description;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

struct MalformedCase {
    const char *description;
    std::function<Bytes()> build;
    PeResult expected;
};

void PrintTo(const MalformedCase &c, std::ostream *os)
{
    *os << c.description;
}

// Builds the launcher layout after a change to it.
Bytes launcherWith(const std::function<void(PeLayout &)> &change)
{
    PeLayout layout = launcherLayout();
    change(layout);
    return writePe(layout);
}

// Builds the launcher image and then changes its bytes.
Bytes launcherBytesWith(const std::function<void(Bytes &)> &change)
{
    Bytes image = writePe(launcherLayout());
    change(image);
    return image;
}

Bytes moduleNameWithoutNul(const std::string &name)
{
    PeLayout layout = launcherLayout(name);
    // Drops the NUL that launcherLayout appends. Because .edata is written last, the name then
    // runs up to the image's final byte.
    layout.section(".edata").data.pop_back();
    return writePe(layout);
}

class PeMalformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(PeMalformed, IsRefusedAndLeftUnchanged)
{
    Bytes original = GetParam().build();
    ExactBuffer image(original);

    EXPECT_EQ(setPeUid3(image.data(), image.size(), kUid), GetParam().expected);
    // A refusal must leave every byte as it was, not only return the right code.
    EXPECT_EQ(image.bytes(), original);
}

// Each builder damages one field of an otherwise good launcher. A 0x3E-byte file ends before the
// four bytes of e_lfanew at 0x3C. Setting e_lfanew to size − 20 leaves only 20 of the 24 bytes of
// signature and file header. 0xFFFFFFF0 plus 24 wraps a 32-bit sum. A count of 200 sections needs
// 8000 bytes of table. Offset 0x40 + 20 is the optional header size field.
const MalformedCase kMalformed[] = {
    { "shorter than the DOS header", [] { return Bytes(0x3E, 0); }, PE_BAD_HEADER },
    { "e_lfanew past the end",
      [] { return launcherBytesWith([](Bytes &b) { putLe32(b, 0x3C, static_cast<uint32_t>(b.size() + 16)); }); },
      PE_BAD_HEADER },
    { "PE header cut off by the end",
      [] { return launcherBytesWith([](Bytes &b) { putLe32(b, 0x3C, static_cast<uint32_t>(b.size() - 20)); }); },
      PE_BAD_HEADER },
    { "e_lfanew near 4 GB", [] { return launcherBytesWith([](Bytes &b) { putLe32(b, 0x3C, 0xFFFFFFF0); }); },
      PE_BAD_HEADER },
    { "short section table", [] { return launcherWith([](PeLayout &l) { l.sectionCount = 200; }); },
      PE_BAD_SECTION_TABLE },
    { "optional header size past the end",
      [] { return launcherBytesWith([](Bytes &b) { putLe16(b, 0x40 + 20, 0xFFFF); }); }, PE_BAD_SECTION_TABLE },
    { "no .SYMBIAN", [] { return launcherWith([](PeLayout &l) { l.section(".SYMBIAN").name = ".SYMBIAX"; }); },
      PE_NO_SECTION },
    { ".SYMBIAN without the secure id",
      [] { return launcherWith([](PeLayout &l) { l.section(".SYMBIAN").rawSize = 19; }); }, PE_SECTION_TOO_SHORT },
    { ".SYMBIAN data past the end",
      [] { return launcherWith([](PeLayout &l) { l.section(".SYMBIAN").rawOffset = 0xFFFFFF00; }); },
      PE_SECTION_TOO_SHORT },
    { "no .VYXLAUN", [] { return launcherWith([](PeLayout &l) { l.section(".VYXLAUN").name = ".data"; }); },
      PE_NO_SECTION },
    { ".VYXLAUN shorter than 4 bytes",
      [] { return launcherWith([](PeLayout &l) { l.section(".VYXLAUN").rawSize = 3; }); }, PE_SECTION_TOO_SHORT },
    { ".VYXLAUN cut off by the end of the image",
      [] {
          // The length of writePe's output does not depend on rawSize or rawOffset, so writing the
          // changed layout once gives the final size. The offset then leaves 2 of the word's 4
          // bytes inside the image.
          return launcherWith([](PeLayout &l) {
              l.section(".VYXLAUN").rawSize = 0x200;
              l.section(".VYXLAUN").rawOffset = static_cast<uint32_t>(writePe(l).size() - 2);
          });
      },
      PE_SECTION_TOO_SHORT },
    { "no .edata", [] { return launcherWith([](PeLayout &l) { l.section(".edata").name = ".rdata"; }); },
      PE_NO_SECTION },
    { ".edata without the name word",
      [] { return launcherWith([](PeLayout &l) { l.section(".edata").rawSize = 15; }); }, PE_SECTION_TOO_SHORT },
    { "name address below .edata",
      [] { return launcherWith([](PeLayout &l) { putLe32(l.section(".edata").data, 12, kEdataAddress - 1); }); },
      PE_BAD_MODULE_NAME },
    { "name address past .edata",
      [] {
          return launcherWith([](PeLayout &l) {
              Bytes &data = l.section(".edata").data;
              // kEdataAddress plus the data size is the first address after .edata's data.
              putLe32(data, 12, kEdataAddress + static_cast<uint32_t>(data.size()));
          });
      },
      PE_BAD_MODULE_NAME },
    { "name address near 4 GB",
      [] { return launcherWith([](PeLayout &l) { putLe32(l.section(".edata").data, 12, 0xFFFFFFFF); }); },
      PE_BAD_MODULE_NAME },
    { "no 00000000 in the name", [] { return writePe(launcherLayout("TavoLauncher.exe")); }, PE_NO_UID_DIGITS },
    { "00000000 only after the name's NUL",
      [] {
          // The explicit length of 13 keeps the embedded NUL: "Tavo", a NUL, then eight zeros that
          // lie after the name's end. Of the next two cases, the first has only seven zeros before
          // the image ends. The second sets a raw size of 40 + 4 + 7 = 51, which ends before the
          // zeros at bytes 52–59 of .edata.
          return writePe(launcherLayout(std::string("Tavo\0"
                                                    "00000000",
                                                    13)));
      },
      PE_NO_UID_DIGITS },
    { "unterminated name cut off by the end of the image", [] { return moduleNameWithoutNul("Tavo0000000"); },
      PE_NO_UID_DIGITS },
    { "zeros cut off by the raw size of .edata",
      [] { return launcherWith([](PeLayout &l) { l.section(".edata").rawSize = kExportDirectorySize + 4 + 7; }); },
      PE_NO_UID_DIGITS },
};

INSTANTIATE_TEST_SUITE_P(Images, PeMalformed, testing::ValuesIn(kMalformed), [](const auto &info) {
    std::string name;
    // Any character other than a letter or digit becomes an underscore, so ".SYMBIAN data past the
    // end" becomes "_SYMBIAN_data_past_the_end".
    for (const char *c = info.param.description; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

TEST(PeImage, UnterminatedNameAtTheEndOfTheImageIsPatched)
{
    // The 12-character name has no NUL, so it fills the image's last 12 bytes.
    ExactBuffer image(moduleNameWithoutNul("Tavo00000000"));

    ASSERT_EQ(setPeUid3(image.data(), image.size(), kUid), PE_OK);

    Bytes patched = image.bytes();
    EXPECT_EQ(std::string(patched.end() - 12, patched.end()), "Tavo2000ABCD");
}

struct CapabilityCase {
    const char *description;
    std::optional<uint32_t> headerSize; // raw size of .SYMBIAN
    // False renames .SYMBIAN so that the image has no such section.
    bool hasHeader;
    PeResult expected;
};

void PrintTo(const CapabilityCase &c, std::ostream *os)
{
    *os << c.description;
}

class PeCapabilities : public testing::TestWithParam<CapabilityCase> {};

TEST_P(PeCapabilities, NeedTheHeaderUpToTheCapabilityWord)
{
    PeLayout layout = launcherLayout();
    // Assigning nullopt keeps the default raw size, the 48 bytes of the header data.
    layout.section(".SYMBIAN").rawSize = GetParam().headerSize;
    if (!GetParam().hasHeader)
        layout.section(".SYMBIAN").name = ".rdata";
    ExactBuffer image(writePe(layout));

    EXPECT_EQ(setPeCapabilities(image.data(), image.size(), 1), GetParam().expected);
}

// 28 is the capability word's offset, 24, plus its 4 bytes; 27 cuts off the word's last byte.
INSTANTIATE_TEST_SUITE_P(Headers, PeCapabilities,
                         testing::Values(CapabilityCase{ "whole", std::nullopt, true, PE_OK },
                                         CapabilityCase{ "up_to_the_word", 28, true, PE_OK },
                                         CapabilityCase{ "without_the_word", 27, true, PE_SECTION_TOO_SHORT },
                                         CapabilityCase{ "missing", std::nullopt, false, PE_NO_SECTION }),
                         [](const auto &info) { return std::string(info.param.description); });

} // namespace
