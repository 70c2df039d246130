// The phone's kernel scope: socket name prefix, kernel folder, names.
#include "kernel.h"

#include "sysbin.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// FNV-1a: a stable short name for the root's path.
TUint64 Hash(const std::string& aText) {
  // The hash is stable across runs and processes, so every process started with the same root
  // computes the same scope.
  TUint64 hash = 0xcbf29ce484222325ull;
  for (const char c : aText) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  }
  return hash;
}

// Resolving the path lets two spellings of one root give the same scope and folder; if realpath
// fails, the path is used as given.
std::string RealRoot() {
  const std::string root = EmulatorRoot();
  char resolved[PATH_MAX];
  return realpath(root.c_str(), resolved) ? std::string(resolved) : root;
}

}  // namespace

std::string KernelScope() {
  char scope[48];
  // For example, uid 1000 gives "kiv/1000/" followed by the hash as 16 hex digits, which fits in
  // 48 bytes for any 32-bit uid.
  std::snprintf(scope, sizeof scope, "kiv/%u/%016llx", unsigned(geteuid()),
                static_cast<unsigned long long>(Hash(RealRoot())));
  return scope;
}

TInt KernelFolder(std::string& aFolder) {
  const std::string folder = RealRoot() + "/kernel";
  // EEXIST is accepted so a folder from an earlier run is reused; the checks below then decide
  // whether it may be used.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return ErrorFromErrno(errno);
  }
  struct stat info;
  // lstat does not follow a link, so a symlink placed at this path fails S_ISDIR and gives
  // KErrPermissionDenied.
  if (lstat(folder.c_str(), &info) != 0) {
    return ErrorFromErrno(errno);
  }
  if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH))) {
    return KErrPermissionDenied;
  }
  aFolder = folder;
  return KErrNone;
}

TInt EncodeKernelName(const TDesC16& aName, std::string& aEncoded) {
  // The limit counts UTF-16 units before escaping, so an encoded name can be six times longer: 64
  // escaped units give 384 bytes.
  if (aName.Length() == 0 || aName.Length() > KMaxKernelName) {
    return KErrBadName;
  }
  aEncoded.clear();
  for (TInt i = 0; i < aName.Length(); ++i) {
    const TText c = aName[i];
    if (c > 0x20 && c < 0x7f && c != '/' && c != '\\' && c != '%') {
      aEncoded += char(c);
    } else {
      char escaped[8];
      // A space (0x20) becomes "%0020". Because '%' itself is escaped, every '%' in the result
      // starts an escape, so distinct names never encode alike.
      std::snprintf(escaped, sizeof escaped, "%%%04X", unsigned(c));
      aEncoded += escaped;
    }
  }
  return KErrNone;
}

// Several errnos share one platform error, for example EMFILE and EAGAIN both become KErrNoMemory;
// any errno not listed gives KErrGeneral.
TInt ErrorFromErrno(int aErrno) {
  switch (aErrno) {
    case ENOENT:
      return KErrNotFound;
    case ENOTDIR:
      return KErrPathNotFound;
    case EACCES:
    case EPERM:
      return KErrPermissionDenied;
    case ENOMEM:
    case EMFILE:
    case ENFILE:
    case EAGAIN:
      return KErrNoMemory;
    case EADDRINUSE:
    case EEXIST:
      return KErrAlreadyExists;
    case ENOEXEC:
      return KErrCorrupt;
    case ENAMETOOLONG:
      return KErrBadName;
    default:
      return KErrGeneral;
  }
}
