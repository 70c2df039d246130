/* Patching of the device launcher, an ELF32 little-endian image. */
#ifndef LAUNCHFORGE_ELFIMAGE_H
#define LAUNCHFORGE_ELFIMAGE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    ELF_OK,
    ELF_NOT_ELF32LE,        /* not an ELF image, or 64-bit, or big-endian */
    ELF_BAD_SECTION_TABLE,  /* section headers or their names outside the image */
    ELF_NO_SYMBOL_TABLE,    /* .symtab or .strtab is missing (a stripped file) */
    ELF_NO_SYMBOL,          /* no symbol ".VYXLAUN" */
    ELF_BAD_SYMBOL_SECTION, /* undefined, absolute or in a section without file bytes */
    ELF_OUTSIDE_SECTION     /* the word lies outside its section or the image */
} ElfResult;

/* Writes the UID into the word that the symbol ".VYXLAUN" names. */
ElfResult setElfUid3(unsigned char *image, size_t size, uint32_t uid);

#ifdef __cplusplus
}
#endif

#endif
