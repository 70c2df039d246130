// "tarn.dll", the Java virtual machine library that the launcher loads
// through the platform loader. Its export ordinal 1 resolves an entry name
// to the entry's address; its one entry is "tarnmain":
//
//   TInt tarnmain(TInt aArgc, char** aArgv, char** aEnvp, TThreadId aUiThreadId, TInt aWgId)
//
// aArgv[0] is the program slot (the launcher puts "c:\" there) and is not
// read; aArgv[aArgc] may be anything. The arguments that follow are, in
// this order:
//   -cp <path> or -classpath <path>  the class path: entries separated by
//       ';', each a jar file or a class folder; an entry with a drive
//       ("C:\Java\demo.jar") is a platform name, found through the file
//       server (any case), others are host paths. The last one given counts.
//   -D<name>=<value>  a system property, and -X<option> a VM option (as the
//       java launcher takes them, e.g. -Xint, -Xcheck:jni, -Xss1m).
//   Any other argument starting with '-' is reported and skipped.
//   The first argument that does not start with '-' names the main class
//   (dot or slash form); all arguments after it are the program's.
// The toolkit's natives are bound through export ordinal 1 (jni_lookup) of
// "kivpeer10.dll", loaded through the platform loader, for the toolkit's two
// binding classes where the class path holds them. aEnvp, aUiThreadId and
// aWgId are not used: the toolkit reaches the user-interface thread through
// its server. The result is that of TarnRun (<tarn.h>): 0 when main
// returned, 1 when it threw, negative when the VM or the main class could
// not be had.
#ifndef TARNDLL_H
#define TARNDLL_H

#include <e32std.h>

typedef void (*TTarnEntry)();
// Export ordinal 1 of "tarn.dll".
typedef TTarnEntry (*TTarnEntryLookup)(const char* aName);
typedef TInt (*TTarnMain)(TInt aArgc, char** aArgv, char** aEnvp, TThreadId aUiThreadId, TInt aWgId);

#endif
