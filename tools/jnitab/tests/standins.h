// Natives known to a test: the stand-ins that the build generates from the
// JNI headers of a lookup table, with their addresses.
#ifndef JNITAB_TESTS_STANDINS_H
#define JNITAB_TESTS_STANDINS_H

#include <cstddef>

struct KnownNative {
    const char *name;
    void (*function)();
};

// The natives of the toolkit's two OS classes.
extern const KnownNative kToolkitNatives[];
extern const std::size_t kToolkitNativesCount;

// The natives of the small fixture tables.
extern const KnownNative kFixtureNatives[];
extern const std::size_t kFixtureNativesCount;

#endif
