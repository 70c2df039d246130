// The emulated drives: platform names to host paths under the emulator
// root.
#ifndef EFSRV_SRC_DRIVES_H
#define EFSRV_SRC_DRIVES_H

#include <e32std.h>

#include <string>

struct TResolvedName {
  std::string iHostPath;
  TBool iReadOnly = EFalse;  // on Z:
};

// Resolves aName (absolute, "\path" on the session path's drive, or
// relative to the session path) to the host path it stands for. The
// folders on the way are matched without regard to case; parts that do not
// exist yet are taken in lower case. KErrBadName for an invalid name, or
// one that would leave its drive's folder or pass a symbolic link;
// KErrNotReady for a drive other than C:, D: and Z:.
TInt ResolveName(const TDesC16& aSessionPath, const TDesC16& aName, TResolvedName& aResolved);

// The platform error for the errno of a failed host call.
TInt HostError(int aErrno);

#endif
