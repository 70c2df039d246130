/*
 * Finds the symbol with the fixed UID name in a 32-bit little-endian ELF image and overwrites, in
 * place, the 4-byte word it names with a new UID. readHeader validates the file header and the
 * section table, and only then can sectionHeader and sectionBytes index sections. findSection
 * locates .symtab and .strtab through the section-name table, findSymbol scans the symbols, and
 * setElfUid3 maps the symbol's value to a file offset inside its section. Every read is bounded by
 * the image size, and a refused image is left unchanged.
 */
#include "elfimage.h"

#include "bytes.h"

#include <stdbool.h>
#include <string.h>

enum {
    ELF_HEADER_SIZE = 52,
    EI_CLASS = 4,
    EI_DATA = 5,
    ELFCLASS32 = 1,
    ELFDATA2LSB = 1,
    E_SHOFF = 32,
    E_SHENTSIZE = 46,
    E_SHNUM = 48,
    E_SHSTRNDX = 50,
    SECTION_HEADER_SIZE = 40,
    SH_NAME = 0,
    SH_TYPE = 4,
    SH_ADDR = 12,
    SH_OFFSET = 16,
    SH_SIZE = 20,
    SHT_NOBITS = 8,
    SHN_UNDEF = 0,
    SHN_LORESERVE = 0xFF00, /* absolute, common and escape indices */
    SYMBOL_SIZE = 16,
    ST_NAME = 0,
    ST_VALUE = 4,
    ST_SHNDX = 14
};

static const unsigned char kElfMagic[4] = { 0x7F, 'E', 'L', 'F' };
static const char kUidSymbol[] = ".VYXLAUN";

typedef struct {
    unsigned char *image;
    size_t size;
    uint64_t sectionTable;
    unsigned sectionCount;
    unsigned sectionEntrySize;
} ElfImage;

/* A section's file bytes, cut off where the image ends. */
typedef struct {
    const unsigned char *data;
    size_t size;
} Bytes;

/* Valid only for index < sectionCount after readHeader succeeded: the table was then checked to
   fit the image, and an entry size of at least SECTION_HEADER_SIZE keeps every field read from a
   header inside it. */
static const unsigned char *sectionHeader(const ElfImage *elf, unsigned index)
{
    return elf->image + elf->sectionTable + (uint64_t)index * elf->sectionEntrySize;
}

/* A section without file bytes, or starting past the end, yields an empty range; otherwise the
   size is clamped, so a section at offset 0x100 of size 0x80 in a 0x120-byte image yields 0x20
   bytes. */
static Bytes sectionBytes(const ElfImage *elf, unsigned index)
{
    const unsigned char *header = sectionHeader(elf, index);
    Bytes bytes = { NULL, 0 };
    uint64_t offset = readLe32(header + SH_OFFSET);
    if (readLe32(header + SH_TYPE) == SHT_NOBITS || offset >= elf->size)
        return bytes;
    uint64_t size = readLe32(header + SH_SIZE);
    uint64_t available = elf->size - offset;
    bytes.data = elf->image + offset;
    bytes.size = (size_t)(size < available ? size : available);
    return bytes;
}

/* The NUL-terminated string at offset in a string table, or NULL. */
static const char *stringAt(Bytes table, uint64_t offset)
{
    /* Requiring a NUL between offset and the table's end keeps strcmp from reading past the
       section. */
    if (offset >= table.size || !memchr(table.data + offset, 0, (size_t)(table.size - offset)))
        return NULL;
    return (const char *)table.data + offset;
}

static bool findSection(const ElfImage *elf, Bytes names, const char *name, unsigned *index)
{
    for (unsigned i = 0; i < elf->sectionCount; ++i) {
        const char *sectionName = stringAt(names, readLe32(sectionHeader(elf, i) + SH_NAME));
        if (sectionName && strcmp(sectionName, name) == 0) {
            *index = i;
            return true;
        }
    }
    return false;
}

static ElfResult readHeader(unsigned char *image, size_t size, ElfImage *elf, unsigned *names)
{
    if (size < ELF_HEADER_SIZE || memcmp(image, kElfMagic, sizeof kElfMagic) != 0 || image[EI_CLASS] != ELFCLASS32 ||
        image[EI_DATA] != ELFDATA2LSB)
        return ELF_NOT_ELF32LE;
    elf->image = image;
    elf->size = size;
    elf->sectionTable = readLe32(image + E_SHOFF);
    elf->sectionCount = readLe16(image + E_SHNUM);
    elf->sectionEntrySize = readLe16(image + E_SHENTSIZE);
    *names = readLe16(image + E_SHSTRNDX);
    /* The names index must name an existing section; the 64-bit product of two 16-bit values
       cannot wrap. */
    if (elf->sectionEntrySize < SECTION_HEADER_SIZE || *names >= elf->sectionCount ||
        !inRange(elf->sectionTable, (uint64_t)elf->sectionCount * elf->sectionEntrySize, size))
        return ELF_BAD_SECTION_TABLE;
    return ELF_OK;
}

/* The first symbol named ".VYXLAUN", or NULL. */
static const unsigned char *findSymbol(Bytes symbols, Bytes strings)
{
    /* Subtracting, rather than testing offset + SYMBOL_SIZE <= size, cannot wrap because offset
       never exceeds size; a trailing partial entry is ignored. */
    for (size_t offset = 0; symbols.size - offset >= SYMBOL_SIZE; offset += SYMBOL_SIZE) {
        const unsigned char *symbol = symbols.data + offset;
        const char *name = stringAt(strings, readLe32(symbol + ST_NAME));
        if (name && strcmp(name, kUidSymbol) == 0)
            return symbol;
    }
    return NULL;
}

ElfResult setElfUid3(unsigned char *image, size_t size, uint32_t uid)
{
    ElfImage elf;
    unsigned namesIndex, symbolsIndex, stringsIndex;
    ElfResult result = readHeader(image, size, &elf, &namesIndex);
    if (result != ELF_OK)
        return result;
    Bytes names = sectionBytes(&elf, namesIndex);
    if (!findSection(&elf, names, ".symtab", &symbolsIndex) || !findSection(&elf, names, ".strtab", &stringsIndex))
        return ELF_NO_SYMBOL_TABLE;
    const unsigned char *symbol = findSymbol(sectionBytes(&elf, symbolsIndex), sectionBytes(&elf, stringsIndex));
    if (!symbol)
        return ELF_NO_SYMBOL;

    unsigned index = readLe16(symbol + ST_SHNDX);
    if (index == SHN_UNDEF || index >= SHN_LORESERVE || index >= elf.sectionCount)
        return ELF_BAD_SYMBOL_SECTION;
    const unsigned char *header = sectionHeader(&elf, index);
    if (readLe32(header + SH_TYPE) == SHT_NOBITS)
        return ELF_BAD_SYMBOL_SECTION;

    /* A relocatable object's sections are at address 0 and its symbol values
       are offsets; in a linked image both are addresses. */
    uint64_t value = readLe32(symbol + ST_VALUE);
    uint64_t address = readLe32(header + SH_ADDR);
    uint64_t offset = readLe32(header + SH_OFFSET);
    /* Example: a section at address 0x8000 and file offset 0x1000, with a symbol value of 0x8010,
       puts the word 0x10 into the section, so it is written at file offset 0x1010 if both the
       section and the image hold four bytes there. */
    if (value < address || !inRange(value - address, 4, readLe32(header + SH_SIZE)) ||
        !inRange(offset + (value - address), 4, size))
        return ELF_OUTSIDE_SECTION;
    writeLe32(image + offset + (value - address), uid);
    return ELF_OK;
}
