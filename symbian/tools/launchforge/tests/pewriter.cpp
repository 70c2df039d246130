/*
 * Writes PE images from a PeLayout and reads section places back out of them. writePe lays down a
 * DOS area, the signature and file header, a zeroed optional header, the section table and then
 * each section's data. peSection follows the same headers to find a section. launcherLayout gives
 * a good launcher that tests damage through PeLayout::section or by editing bytes.
 */
#include "pewriter.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

PeSection &PeLayout::section(const std::string &name)
{
    // Returns the first section with that name and throws std::out_of_range if none matches.
    for (PeSection &s : sections)
        if (s.name == name)
            return s;
    throw std::out_of_range(name);
}

Bytes writePe(const PeLayout &layout)
{
    // The PE header starts at max(lfanew, 0x40); an lfanew below 0x40 is still stored, but the
    // header follows the 64-byte DOS area.
    Bytes image(std::max<size_t>(layout.lfanew, 0x40), 0);
    image[0] = 'M';
    image[1] = 'Z';
    putLe32(image, 0x3C, layout.lfanew);

    image.insert(image.end(), { 'P', 'E', 0, 0 });
    appendLe16(image, 0x14C);
    // An overridden count goes only into this field; the table below still has one entry per
    // section.
    appendLe16(image, layout.sectionCount.value_or(static_cast<uint16_t>(layout.sections.size())));
    appendLe32(image, 0);
    appendLe32(image, 0);
    appendLe32(image, 0);
    appendLe16(image, layout.optionalHeaderSize);
    appendLe16(image, 0x0102);
    image.resize(image.size() + layout.optionalHeaderSize);

    size_t table = image.size();
    image.resize(table + 40 * layout.sections.size());
    for (size_t i = 0; i < layout.sections.size(); ++i) {
        const PeSection &s = layout.sections[i];
        // Section data starts on 16-byte boundaries. For the launcher, the table ends at 0x1D8, so
        // .text starts at 0x1E0, .SYMBIAN at 0x1F0, .VYXLAUN at 0x220 and .edata at 0x230.
        image.resize((image.size() + 15) & ~size_t(15));
        size_t offset = image.size();
        image.insert(image.end(), s.data.begin(), s.data.end());
        size_t header = table + 40 * i;
        // Names longer than 8 bytes are cut; shorter ones stay padded by the zeros already there.
        std::memcpy(&image[header], s.name.data(), std::min<size_t>(s.name.size(), 8));
        putLe32(image, header + 8, static_cast<uint32_t>(s.data.size()));
        putLe32(image, header + 12, s.virtualAddress);
        putLe32(image, header + 16, s.rawSize.value_or(static_cast<uint32_t>(s.data.size())));
        putLe32(image, header + 20, s.rawOffset.value_or(static_cast<uint32_t>(offset)));
    }
    return image;
}

PeLayout launcherLayout(const std::string &moduleName)
{
    // The 12 words form the 48-byte header. Words 2 and 4 (offsets 8 and 16) equal the .VYXLAUN
    // word, and word 6 (offset 24) is zero.
    Bytes header;
    for (uint32_t word :
         { 0x1000007Au, 0x100039CEu, 0x10012003u, 350u, 0x10012003u, 0u, 0u, 0u, 0u, 0u, 0x00010000u, 0u })
        appendLe32(header, word);
    Bytes uid;
    appendLe32(uid, 0x10012003);
    Bytes exports(kExportDirectorySize, 0);
    // The name address points just past the directory: 0x3000 + 40 = 0x3028.
    putLe32(exports, 12, kEdataAddress + kExportDirectorySize);
    exports.insert(exports.end(), moduleName.begin(), moduleName.end());
    exports.push_back(0);

    PeLayout layout;
    layout.sections = {
        { ".text", 0x400, Bytes{ 0x31, 0xC0, 0xC3, 0x90 }, {}, {} },
        { ".SYMBIAN", 0x1000, header, {}, {} },
        { ".VYXLAUN", 0x2000, uid, {}, {} },
        { ".edata", kEdataAddress, exports, {}, {} },
    };
    return layout;
}

PeSectionPlace peSection(const Bytes &image, const std::string &name)
{
    size_t pe = le32(image, 0x3C);
    size_t count = image.at(pe + 6) | image.at(pe + 7) << 8;
    // The table follows the 24 bytes of signature and file header plus the optional header size
    // read at offset 20. Every read goes through at(), so a bad offset throws instead of reading
    // past the end.
    size_t table = pe + 24 + (image.at(pe + 20) | image.at(pe + 21) << 8);
    for (size_t i = 0; i < count; ++i) {
        size_t header = table + 40 * i;
        std::string sectionName(reinterpret_cast<const char *>(&image.at(header)), 8);
        if (sectionName.substr(0, sectionName.find('\0')) == name)
            return { le32(image, header + 20), le32(image, header + 12) };
    }
    throw std::out_of_range(name);
}
