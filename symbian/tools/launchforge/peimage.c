/*
 * Patches the emulator launcher in memory: findSection walks the PE section table to find a named
 * section, clipped to the image, and sectionWord or findUidDigits turn offsets inside it into
 * pointers. setPeUid3 resolves every place before writing any, so a failure leaves the image
 * unchanged; setPeCapabilities writes a single word. Every field is read and written
 * little-endian.
 */
#include "peimage.h"

#include "bytes.h"

#include <stdbool.h>
#include <stdio.h>
#include <string.h>

/* Byte offsets: DOS_LFANEW within the DOS header, the PE ones from the "PE\0\0" signature, the
   SECTION ones within a section header, and EXPORT_DIRECTORY_NAME within the export directory that
   findUidDigits expects at the start of .edata. */
enum {
    DOS_LFANEW = 0x3C,
    PE_HEADER_SIZE = 24, /* "PE\0\0" and the COFF file header */
    PE_SECTION_COUNT = 6,
    PE_OPTIONAL_HEADER_SIZE = 20,
    SECTION_HEADER_SIZE = 40,
    SECTION_NAME_SIZE = 8,
    SECTION_VIRTUAL_ADDRESS = 12,
    SECTION_RAW_SIZE = 16,
    SECTION_RAW_OFFSET = 20,
    EXPORT_DIRECTORY_NAME = 12,
    /* Places in the emulator image header (.SYMBIAN). */
    HEADER_UID3 = 8,
    HEADER_SECURE_ID = 16,
    HEADER_CAPABILITIES = 24
};

/* All 8 bytes are compared: ".SYMBIAN" fills them with no NUL, while ".edata" is padded with
   zeros. */
static const char kSymbianSection[SECTION_NAME_SIZE] = ".SYMBIAN";
static const char kUidSection[SECTION_NAME_SIZE] = ".VYXLAUN";
static const char kExportSection[SECTION_NAME_SIZE] = ".edata";
static const char kUidDigits[] = "00000000";

/* A section's bytes: its raw data, cut off where the image ends. */
typedef struct {
    /* NULL when the raw data starts at or past the image end; size is then 0. */
    unsigned char *data;
    size_t size;
    /* Subtracted from an RVA to get an offset into data. */
    uint32_t virtualAddress;
} Section;

static PeResult findSection(unsigned char *image, size_t size, const char name[SECTION_NAME_SIZE], Section *section)
{
    if (!inRange(DOS_LFANEW, 4, size))
        return PE_BAD_HEADER;
    /* 64-bit sums keep offsets read from the file from wrapping before the range checks. */
    uint64_t peHeader = readLe32(image + DOS_LFANEW);
    if (!inRange(peHeader, PE_HEADER_SIZE, size))
        return PE_BAD_HEADER;
    unsigned count = readLe16(image + peHeader + PE_SECTION_COUNT);
    uint64_t table = peHeader + PE_HEADER_SIZE + readLe16(image + peHeader + PE_OPTIONAL_HEADER_SIZE);
    if (!inRange(table, (uint64_t)count * SECTION_HEADER_SIZE, size))
        return PE_BAD_SECTION_TABLE;

    for (unsigned i = 0; i < count; ++i) {
        const unsigned char *header = image + table + (uint64_t)i * SECTION_HEADER_SIZE;
        if (memcmp(header, name, SECTION_NAME_SIZE) != 0)
            continue;
        uint64_t offset = readLe32(header + SECTION_RAW_OFFSET);
        uint64_t rawSize = readLe32(header + SECTION_RAW_SIZE);
        /* Raw data running past the end is cut to what the image holds rather than refused, so
           each later access checks its own offset through sectionWord. */
        uint64_t available = offset < size ? size - offset : 0;
        section->data = available ? image + offset : NULL;
        section->size = (size_t)(rawSize < available ? rawSize : available);
        section->virtualAddress = readLe32(header + SECTION_VIRTUAL_ADDRESS);
        return PE_OK;
    }
    return PE_NO_SECTION;
}

/* The word at offset in the section, or NULL when it lies outside. */
static unsigned char *sectionWord(const Section *section, uint64_t offset)
{
    return inRange(offset, 4, section->size) ? section->data + offset : NULL;
}

/* Finds the first "00000000" of the module name, which ends at its NUL or
   at the end of .edata, whichever comes first. */
static PeResult findUidDigits(const Section *exports, unsigned char **digits)
{
    const unsigned char *nameWord = sectionWord(exports, EXPORT_DIRECTORY_NAME);
    if (!nameWord)
        return PE_SECTION_TOO_SHORT;
    uint32_t nameAddress = readLe32(nameWord);
    /* The lower bound is tested first so the unsigned subtraction cannot wrap. Example: .edata at
       0x5000 with the name at 0x5040 gives offset 0x40 and room of size minus 0x40. */
    if (nameAddress < exports->virtualAddress || nameAddress - exports->virtualAddress >= exports->size)
        return PE_BAD_MODULE_NAME;
    unsigned char *name = exports->data + (nameAddress - exports->virtualAddress);
    size_t room = exports->size - (size_t)(nameAddress - exports->virtualAddress);
    const unsigned char *end = memchr(name, '\0', room);
    size_t length = end ? (size_t)(end - name) : room;
    size_t digitCount = sizeof kUidDigits - 1;
    for (size_t i = 0; i + digitCount <= length; ++i) {
        if (memcmp(name + i, kUidDigits, digitCount) == 0) {
            *digits = name + i;
            return PE_OK;
        }
    }
    return PE_NO_UID_DIGITS;
}

PeResult setPeUid3(unsigned char *image, size_t size, uint32_t uid)
{
    Section header, uidSection, exports;
    PeResult result = findSection(image, size, kSymbianSection, &header);
    if (result == PE_OK)
        result = findSection(image, size, kUidSection, &uidSection);
    if (result == PE_OK)
        result = findSection(image, size, kExportSection, &exports);
    if (result != PE_OK)
        return result;

    unsigned char *uid3 = sectionWord(&header, HEADER_UID3);
    unsigned char *secureId = sectionWord(&header, HEADER_SECURE_ID);
    unsigned char *applicationUid = sectionWord(&uidSection, 0);
    if (!uid3 || !secureId || !applicationUid)
        return PE_SECTION_TOO_SHORT;
    unsigned char *digits;
    result = findUidDigits(&exports, &digits);
    if (result != PE_OK)
        return result;

    writeLe32(uid3, uid);
    writeLe32(secureId, uid);
    writeLe32(applicationUid, uid);
    char text[sizeof kUidDigits];
    /* Upper-case and zero-padded: 0x2000ABCD becomes "2000ABCD". Only the 8 digits are copied, not
       the NUL, so the module name keeps its length. */
    snprintf(text, sizeof text, "%08X", (unsigned)uid);
    memcpy(digits, text, sizeof kUidDigits - 1);
    return PE_OK;
}

PeResult setPeCapabilities(unsigned char *image, size_t size, uint32_t mask)
{
    Section header;
    PeResult result = findSection(image, size, kSymbianSection, &header);
    if (result != PE_OK)
        return result;
    unsigned char *capabilities = sectionWord(&header, HEADER_CAPABILITIES);
    if (!capabilities)
        return PE_SECTION_TOO_SHORT;
    writeLe32(capabilities, mask);
    return PE_OK;
}
