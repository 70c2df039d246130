/*
 * Builds an ELF32 image from an ElfLayout in one pass: a 52-byte header, each layout section at a
 * 4-aligned offset, optional .symtab and .strtab, then .shstrtab and the section header table.
 * Headers are collected while the bytes are laid out and written last; the header's table fields
 * are filled in after them. launcherElf gives the well-formed layout the tests alter.
 */
#include "elfwriter.h"

namespace {

void align4(Bytes &bytes)
{
    // Rounds up with zero padding, e.g. 53 to 56.
    bytes.resize((bytes.size() + 3) & ~size_t(3));
}

// Tables start with a NUL, so the first string sits at 1: "_start" at 1, ".VYXLAUN" at 8.
uint32_t addString(Bytes &table, const std::string &text)
{
    uint32_t offset = static_cast<uint32_t>(table.size());
    table.insert(table.end(), text.begin(), text.end());
    table.push_back(0);
    return offset;
}

struct Header {
    uint32_t name, type, address, offset, size, link;
};

} // namespace

ElfImage writeElf(const ElfLayout &layout)
{
    ElfImage image;
    Bytes &out = image.bytes;
    out.assign(52, 0);
    out[0] = 0x7F;
    out[1] = 'E';
    out[2] = 'L';
    out[3] = 'F';
    out[4] = layout.elfClass;
    out[5] = layout.byteOrder;
    out[6] = 1;
    putLe16(out, 16, 2);  // executable
    putLe16(out, 18, 40); // ARM
    putLe32(out, 20, 1);
    putLe16(out, 40, 52);

    Bytes names(1, 0);
    // Entry 0 is the all-zero null header, which is why layout sections count from 1.
    std::vector<Header> headers(1, Header{});
    for (const ElfSection &s : layout.sections) {
        align4(out);
        image.sectionOffsets.push_back(out.size());
        // A kNoBits section records noBitsSize but adds no bytes.
        uint32_t size = s.type == kNoBits ? s.noBitsSize : static_cast<uint32_t>(s.data.size());
        headers.push_back({ addString(names, s.name), s.type, s.address, static_cast<uint32_t>(out.size()), size, 0 });
        out.insert(out.end(), s.data.begin(), s.data.end());
    }

    if (layout.symbolTable) {
        Bytes strings(1, 0);
        // The 16 zero bytes are the null symbol at index 0.
        Bytes symbols(16, 0);
        for (const ElfSymbol &symbol : layout.symbols) {
            appendLe32(symbols, addString(strings, symbol.name));
            appendLe32(symbols, symbol.value);
            appendLe32(symbols, 0);
            symbols.push_back(0x10); // global, no type
            symbols.push_back(0);
            appendLe16(symbols, symbol.sectionIndex);
        }
        // .symtab takes index headers.size() and .strtab the next, which the link names; in
        // launcherElf that is 3 and 4.
        uint32_t stringIndex = static_cast<uint32_t>(headers.size() + 1);
        for (const auto &[name, type, bytes, link] :
             { std::tuple{ ".symtab", 2u, &symbols, stringIndex }, std::tuple{ ".strtab", 3u, &strings, 0u } }) {
            align4(out);
            headers.push_back({ addString(names, name), type, 0, static_cast<uint32_t>(out.size()),
                                static_cast<uint32_t>(bytes->size()), link });
            out.insert(out.end(), bytes->begin(), bytes->end());
        }
    }

    uint32_t namesName = addString(names, ".shstrtab");
    headers.push_back({ namesName, 3, 0, static_cast<uint32_t>(out.size()), static_cast<uint32_t>(names.size()), 0 });
    out.insert(out.end(), names.begin(), names.end());

    align4(out);
    image.sectionTable = out.size();
    for (const Header &h : headers) {
        // Ten words, 40 bytes, per header, with flags, info and entry size 0 and alignment 1.
        for (uint32_t word : { h.name, h.type, 0u, h.address, h.offset, h.size, h.link, 0u, 1u, 0u })
            appendLe32(out, word);
    }
    putLe32(out, 32, static_cast<uint32_t>(image.sectionTable));
    putLe16(out, 46, 40);
    putLe16(out, 48, static_cast<uint16_t>(headers.size()));
    // e_shstrndx names the last header, .shstrtab.
    putLe16(out, 50, static_cast<uint16_t>(headers.size() - 1));
    return image;
}

ElfLayout launcherElf()
{
    Bytes data;
    for (uint32_t word : { 0x11111111u, 0x22222222u, 0x10012003u, 0x33333333u })
        appendLe32(data, word);
    ElfLayout layout;
    layout.sections = {
        { ".text", kProgBits, 0x8000, Bytes{ 0x00, 0x00, 0xA0, 0xE1 }, 0 },
        { ".data", kProgBits, 0x9000, data, 0 },
    };
    layout.symbols = { { "_start", 0x8000, 1 }, { ".VYXLAUN", 0x9000 + kUidOffsetInData, kDataSection } };
    return layout;
}
