/* Patching of the emulator launcher, a PE image. */
#ifndef LAUNCHFORGE_PEIMAGE_H
#define LAUNCHFORGE_PEIMAGE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    PE_OK,
    PE_BAD_HEADER,        /* no PE header inside the image */
    PE_BAD_SECTION_TABLE, /* the section table runs past the end */
    PE_NO_SECTION,        /* .SYMBIAN, .VYXLAUN or .edata is missing */
    PE_SECTION_TOO_SHORT, /* a place lies outside its section's data */
    PE_BAD_MODULE_NAME,   /* the export directory's name lies outside .edata */
    PE_NO_UID_DIGITS      /* the module name holds no "00000000" */
} PeResult;

/* Writes the UID into the image header's UID3 and secure id, into the
   .VYXLAUN word and, as 8 hexadecimal digits, over the first "00000000" of
   the module name. Nothing is written unless every place is found. */
PeResult setPeUid3(unsigned char *image, size_t size, uint32_t uid);

/* Writes the mask into the image header's first capability word. */
PeResult setPeCapabilities(unsigned char *image, size_t size, uint32_t mask);

#ifdef __cplusplus
}
#endif

#endif
