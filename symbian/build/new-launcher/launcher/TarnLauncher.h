// The virtual-machine start-up of the launcher: the argument vector read
// from the argument file, the start record that the user-interface thread
// hands to the "Tarn VM Thread", and the call of "tarnmain" in "tarn.dll".
#ifndef TARNLAUNCHER_H
#define TARNLAUNCHER_H

#include <apparc.h>
#include <e32base.h>
#include <e32std.h>

class RFileLogger;

// The start record, on the user-interface thread's stack; valid until the
// virtual-machine thread signals lock.
struct vm_thread_data {
  TBuf16<256> aDocumentName;  // the argument file that the search chose
  TInt windowGroupId;         // the application's root window group
  TThreadId uiThreadId;
  RSemaphore* lock;  // signalled exactly once by the virtual-machine thread
  // Kept for the record's layout; the thread always reads aDocumentName.
  TApaCommand command;
};

enum LaunchMode {
  ELaunchModeFile = 0,         // the text names a file to read
  ELaunchModeCommandLine = 1,  // the text holds the arguments
};

// The largest argument file or command line read, in bytes.
const TInt KMaxArgumentText = 1024;
// The most arguments, "c:\" included.
const TInt KMaxArguments = 48;

// The argument vector and its text, owned by the virtual-machine thread.
class TarnLauncher {
public:
  TarnLauncher();

  // Fills the vector from the named file (else "C:\Resource\default.kiv")
  // or from the text itself; 0, or the platform error of the failed open
  // or read. aLog may be null.
  TInt readArguments(const TDesC16& aText, LaunchMode aMode, RFileLogger* aLog);
  TInt readArgumentsFromFileData(const TDesC8& aBuffer, RFileLogger* aLog);
  // Drops a UTF-8 signature; the bytes are not converted. -1 when no file
  // server session can be had (aOutput stays empty).
  TInt convertUtf8ToDefaultEncoding(RFileLogger* aLog, const TDesC8& aInput, TDes8& aOutput);
  // The tokenizer: white space separates, double quotes group, "#" between
  // arguments starts a comment to the end of the line, "#" inside an
  // unquoted argument ends it.
  void collectArgumentsFromBuffer(const TDesC8& aText);
  // Loads "tarn.dll" and calls its "tarnmain" with the vector; the trap
  // code of the call, or 0 when there is nothing to call.
  TInt run(RFileLogger* aLog, TThreadId aUiThreadId, TInt aWgId);

  // A heap handle on the library, loaded by name through the platform
  // loader's own search; null when it cannot be loaded. The platform never
  // unloads a library, so closing the handle leaves the code in place.
  static RLibrary* loadLibrary(const TDesC16& aName);
  static TInt locateDll(const TDesC16& aName, TDes16& aBuffer);

  TInt _argc;
  // One slot more than arguments, so that _argv[_argc] is always null.
  char* _argv[KMaxArguments + 1];
  char** _envp;
  char _cmdline[KMaxArgumentText + 1];
};

// The virtual-machine thread's function; aData is the vm_thread_data.
TInt RunVM(TAny* aData);

#endif
