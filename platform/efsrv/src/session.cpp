// RFs: the file server session.
#include <f32file.h>

#include "drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

// The slot count is not used; connecting always succeeds and sets the session path to "C:\".
TInt RFs::Connect(TInt) {
  iConnected = ETrue;
  _LIT16(KDefaultSessionPath, "C:\\");
  iSessionPath = KDefaultSessionPath;
  return KErrNone;
}

// Only marks the session closed; calls that go through Resolve then answer KErrBadHandle.
void RFs::Close() { iConnected = EFalse; }

TInt RFs::SessionPath(TDes16& aPath) const {
  aPath.Copy(iSessionPath);
  return KErrNone;
}

TInt RFs::SetSessionPath(const TDesC16& aPath) {
  TResolvedName resolved;
  // Resolving first lets drive errors come out as they do for files, so "Q:\" gives KErrNotReady.
  // The path must then be absolute and end in "\", so "C:\nodrive" is KErrBadName.
  const TInt error = ResolveName(iSessionPath, aPath, resolved);
  if (error != KErrNone) {
    return error;
  }
  if (aPath.Length() < 3 || aPath[1] != ':' || aPath[aPath.Length() - 1] != '\\' ||
      aPath.Length() > iSessionPath.MaxLength()) {
    return KErrBadName;
  }
  iSessionPath.Copy(aPath);
  return KErrNone;
}

TInt RFs::Resolve(const TDesC16& aName, TBool aForWriting, TDes8& aPath) const {
  if (!iConnected) {
    return KErrBadHandle;
  }
  TResolvedName resolved;
  const TInt error = ResolveName(iSessionPath, aName, resolved);
  if (error != KErrNone) {
    return error;
  }
  if (aForWriting && resolved.iReadOnly) {
    return KErrAccessDenied;
  }
  // Keeps at least one byte free past the path, which THostName::CStr needs for its terminator.
  if (TInt(resolved.iHostPath.size()) >= aPath.MaxLength()) {
    return KErrBadName;
  }
  aPath.Copy(TPtrC8(reinterpret_cast<const TUint8*>(resolved.iHostPath.data()), TInt(resolved.iHostPath.size())));
  return KErrNone;
}

TInt RFs::HostPath(const TDesC16& aName, TDes8& aPath) const { return Resolve(aName, EFalse, aPath); }

namespace {

// The host path of a resolved name, NUL-terminated.
struct THostName {
  TBuf8<1024> iPath;
  const char* CStr() {
    // The NUL is written past the length and the length put back, so the descriptor stays the path
    // while the C string ends after it.
    iPath.Append(TChar(0));
    iPath.SetLength(iPath.Length() - 1);
    return reinterpret_cast<const char*>(iPath.Ptr());
  }
};

// The error for a name that could not be found: KErrPathNotFound when its
// folder is missing too.
TInt MissingError(const char* aPath) {
  std::string folder(aPath);
  // Cuts the host path at its last "/" to get the parent folder.
  folder.erase(folder.find_last_of('/'));
  struct stat info;
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? KErrNotFound : KErrPathNotFound;
}

}  // namespace

TInt RFs::Entry(const TDesC16& aName, TEntry& aEntry) const {
  THostName host;
  const TInt error = Resolve(aName, EFalse, host.iPath);
  if (error != KErrNone) {
    return error;
  }
  struct stat info;
  if (stat(host.CStr(), &info) != 0) {
    return errno == ENOENT ? MissingError(host.CStr()) : HostError(errno);
  }
  aEntry.iAtt = S_ISDIR(info.st_mode) ? KEntryAttDir : KEntryAttNormal;
  aEntry.iSize = info.st_size > KMaxTInt ? KMaxTInt : TInt(info.st_size);
  // The name comes from the platform name as given, not from its spelling on disk.
  TParsePtrC parse(aName);
  aEntry.iName.Copy(parse.NameAndExt());
  return KErrNone;
}

TInt RFs::MkDir(const TDesC16& aPath) {
  THostName host;
  // The folder is the path part: what follows the last "\" is not made.
  TParsePtrC parse(aPath);
  // A name after the last "\" is ignored, so "C:\a\b\" makes b and fails with KErrPathNotFound
  // when a is missing.
  TInt error = Resolve(parse.DriveAndPath(), ETrue, host.iPath);
  if (error != KErrNone) {
    return error;
  }
  if (mkdir(host.CStr(), 0777) != 0) {
    return errno == ENOENT ? KErrPathNotFound : HostError(errno);
  }
  return KErrNone;
}

TInt RFs::MkDirAll(const TDesC16& aPath) {
  TParsePtrC parse(aPath);
  const TPtrC16 folder = parse.DriveAndPath();
  // Each folder from the root down; only the last one's result counts.
  TInt error = KErrAlreadyExists;
  // Tries each prefix ending in "\" after the root: "C:\Logs\tarn\" makes "C:\Logs\" and then
  // "C:\Logs\tarn\". A folder that exists gives KErrAlreadyExists and the loop goes on.
  for (TInt end = 3; end <= folder.Length(); ++end) {
    if (folder[end - 1] != '\\' || end == 3) {
      continue;
    }
    THostName host;
    error = Resolve(folder.Left(end), ETrue, host.iPath);
    if (error != KErrNone) {
      return error;
    }
    error = mkdir(host.CStr(), 0777) == 0 ? KErrNone : HostError(errno);
    if (error != KErrNone && error != KErrAlreadyExists) {
      return error;
    }
  }
  return error;
}

TInt RFs::Delete(const TDesC16& aName) {
  THostName host;
  const TInt error = Resolve(aName, ETrue, host.iPath);
  if (error != KErrNone) {
    return error;
  }
  struct stat info;
  // Folders are refused before unlink is tried.
  if (stat(host.CStr(), &info) == 0 && S_ISDIR(info.st_mode)) {
    return KErrAccessDenied;
  }
  if (unlink(host.CStr()) != 0) {
    return errno == ENOENT ? MissingError(host.CStr()) : HostError(errno);
  }
  return KErrNone;
}
