// A small ELF32 writer for well-formed and malformed device launchers.
#pragma once

#include "testsupport.h"

enum : uint32_t { kProgBits = 1, kNoBits = 8 };
enum : uint16_t { kUndefinedSection = 0, kAbsoluteSection = 0xFFF1 };

struct ElfSection {
    std::string name;
    uint32_t type = kProgBits;
    uint32_t address = 0;
    Bytes data;              // the file bytes; none for kNoBits
    uint32_t noBitsSize = 0; // the size of a kNoBits section
};

struct ElfSymbol {
    std::string name;
    uint32_t value = 0;
    uint16_t sectionIndex = 0; // the sections above count from 1
};

struct ElfLayout {
    unsigned char elfClass = 1;  // 1: 32-bit, 2: 64-bit
    unsigned char byteOrder = 1; // 1: little-endian, 2: big-endian
    std::vector<ElfSection> sections;
    std::vector<ElfSymbol> symbols;
    bool symbolTable = true; // false: stripped
};

struct ElfImage {
    Bytes bytes;
    std::vector<size_t> sectionOffsets; // file offset of each section above
    size_t sectionTable;                // e_shoff
};

// Sections follow the ELF header in order, then .symtab, .strtab,
// .shstrtab and the section header table.
ElfImage writeElf(const ElfLayout &layout);

// .text and .data at addresses 0x8000 and 0x9000; the UID word 0x10012003
// is 8 bytes into .data, where the symbol ".VYXLAUN" points.
ElfLayout launcherElf();
constexpr uint16_t kDataSection = 2;
constexpr uint32_t kUidOffsetInData = 8;
