/* Start of the platform's ELF translator on the device launcher. */
#ifndef LAUNCHFORGE_ELFTRAN_H
#define LAUNCHFORGE_ELFTRAN_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Runs "elftran.exe", found on PATH, to convert the file at path in place,
   and waits for it. True when it ran and exited with status 0. */
bool runElftran(const char *path, uint32_t uid, const char *capabilities);

#ifdef __cplusplus
}
#endif

#endif
