// What the processes of one emulated phone share: the phone is the
// emulator root, and its global names (servers, global semaphores) are
// seen by the processes of the current user that run with that root.
#ifndef EUSER_SRC_KERNEL_H
#define EUSER_SRC_KERNEL_H

#include <e32std.h>

#include <string>

// "kiv/<uid>/<hash of the root's real path>": the prefix of the phone's
// socket names.
std::string KernelScope();

// The phone's folder for kernel objects, <root>/kernel, made on first use;
// it must be a folder of the current user that nobody else may write.
TInt KernelFolder(std::string& aFolder);

// A global name as text that is safe in a socket or file name: printable
// ASCII but '/', '\' and '%' stays, any other unit becomes %XXXX.
// KErrBadName for an empty name or one longer than KMaxKernelName.
const TInt KMaxKernelName = 64;
TInt EncodeKernelName(const TDesC16& aName, std::string& aEncoded);

// The platform error for an errno.
TInt ErrorFromErrno(int aErrno);

#endif
