// The library's exports, by ordinal: 1 the native lookup, 2 the server's
// start.
#include <tavoserver.h>

typedef void (*TFunc)();

// The native lookup, generated into the library by the build (JNITAB).
extern "C" TFunc jni_lookup(const char* aName);

EXPORT_ORDINAL_TABLE(jni_lookup, StartTavoServerL);
