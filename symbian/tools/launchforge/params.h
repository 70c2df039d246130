/* Parsing and checking of the values given on the command line. */
#ifndef LAUNCHFORGE_PARAMS_H
#define LAUNCHFORGE_PARAMS_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bit i of a capability mask stands for capabilityNames[i]. */
enum { CAPABILITY_COUNT = 20 };
extern const char *const capabilityNames[CAPABILITY_COUNT];

uint32_t parseUid3(const char *text);

/* Prints "Adding capability: ..." for each "+"-separated item. */
uint32_t parseCapabilities(const char *text);

/* The mask as the translator's capability list: the known names joined by
   "+", or "NONE" for an empty mask. False when it does not fit. */
bool formatCapabilities(uint32_t mask, char *text, size_t textSize);

/* The prefix becomes part of file names and of the package build script. */
bool isValidPrefix(const char *prefix);

/* The name goes between double quotes into the package description. */
bool isValidName(const char *name);

#ifdef __cplusplus
}
#endif

#endif
