// A small PE image writer for well-formed and malformed emulator launchers,
// and a section lookup to check images made by the linker.
#pragma once

#include "testsupport.h"

#include <optional>

struct PeSection {
    std::string name;
    uint32_t virtualAddress = 0;
    Bytes data;
    std::optional<uint32_t> rawSize;   // default: the size of data
    std::optional<uint32_t> rawOffset; // default: where the data is written
};

struct PeLayout {
    uint32_t lfanew = 0x40;
    uint16_t optionalHeaderSize = 0xE0;
    std::optional<uint16_t> sectionCount; // default: the number of sections
    std::vector<PeSection> sections;

    PeSection &section(const std::string &name);
};

// The section data follows the section table in order, so the last
// section's data ends the image.
Bytes writePe(const PeLayout &layout);

// .text, .SYMBIAN (the 48-byte image header), .VYXLAUN (the UID word) and,
// last, .edata with an export directory naming the module. The UID is
// 0x10012003.
PeLayout launcherLayout(const std::string &moduleName = "TavoLauncher00000000.exe");

enum : uint32_t { kEdataAddress = 0x3000, kExportDirectorySize = 40 };

struct PeSectionPlace {
    size_t rawOffset;
    uint32_t virtualAddress;
};
// Reads the section table of a well-formed image.
PeSectionPlace peSection(const Bytes &image, const std::string &name);
