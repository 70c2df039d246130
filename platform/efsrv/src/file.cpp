// RFile: files of the emulated drives, with the share modes of the handles
// open in the process.
#include <f32file.h>

#include "drives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <string>

// One per open RFile, owned by that handle and listed in the process's open-file table under its
// host path until Close.
class CFileRecord {
public:
  int iFd = -1;
  std::string iPath;
  TUint iMode = 0;
};

namespace {

// The share mode is the low two bits of a file mode.
TUint ShareOf(TUint aMode) { return aMode & 0x3; }
TBool Writes(TUint aMode) { return (aMode & EFileWrite) != 0; }

// Two handles on one file may be open together when neither is exclusive
// and neither holds readers-only while the other writes.
TBool Compatible(TUint aOpen, TUint aNew) {
  // For example, an open readers-only handle refuses EFileShareAny | EFileWrite, while two
  // EFileShareAny handles may be open together even if one writes.
  if (ShareOf(aOpen) == EFileShareExclusive || ShareOf(aNew) == EFileShareExclusive) {
    return EFalse;
  }
  if ((ShareOf(aOpen) == EFileShareReadersOnly && Writes(aNew)) ||
      (ShareOf(aNew) == EFileShareReadersOnly && Writes(aOpen))) {
    return EFalse;
  }
  return ETrue;
}

struct TOpenFiles {
  std::mutex iLock;
  std::multimap<std::string, const CFileRecord*> iByPath;
};

TOpenFiles& OpenFiles() {
  // Never deleted, so handles closed during static destruction still find the table.
  static TOpenFiles* files = new TOpenFiles;  // outlives every handle
  return *files;
}

}  // namespace

TInt RFile::OpenHost(const RFs& aFs, const TDesC16& aName, TUint aFileMode, TInt aHostFlags) {
  // A handle that is still open must be closed before it is reused.
  if (iRecord) {
    return KErrInUse;
  }
  TBuf8<1024> path;
  // Creating or truncating counts as writing, so such flags are refused on Z: even without
  // EFileWrite.
  const TBool writes = Writes(aFileMode) || (aHostFlags & (O_CREAT | O_TRUNC));
  TInt error = aFs.Resolve(aName, writes, path);
  if (error != KErrNone) {
    return error;
  }
  std::string hostPath(reinterpret_cast<const char*>(path.Ptr()), path.Length());
  if (hostPath.back() == '/' || (aName.Length() > 0 && aName[aName.Length() - 1] == '\\')) {
    return KErrBadName;
  }
  TOpenFiles& files = OpenFiles();
  // The lock is held through the share check, the host open and the registration, so two threads
  // cannot both pass the check for one file.
  std::lock_guard lock(files.iLock);
  // Host paths use the spelling found on disk, so names that differ only in case meet here as one
  // file.
  auto [first, last] = files.iByPath.equal_range(hostPath);
  for (auto open = first; open != last; ++open) {
    if (!Compatible(open->second->iMode, aFileMode)) {
      return KErrInUse;
    }
  }
  const int access = Writes(aFileMode) ? O_RDWR : O_RDONLY;
  // O_NOFOLLOW makes a link as the last part fail with ELOOP, which is reported below as
  // KErrBadName.
  const int fd = open(hostPath.c_str(), access | aHostFlags | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    if (errno == ENOENT) {
      // ENOENT from open is split by whether the parent folder exists: a missing file versus a
      // missing folder.
      const std::string folder = hostPath.substr(0, hostPath.find_last_of('/'));
      struct stat info;
      return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? KErrNotFound : KErrPathNotFound;
    }
    return errno == ELOOP ? KErrBadName : HostError(errno);
  }
  struct stat info;
  // A folder opens on the host for reading, so it is caught here and refused.
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return KErrAccessDenied;
  }
  CFileRecord* record = new (std::nothrow) CFileRecord;
  if (!record) {
    close(fd);
    return KErrNoMemory;
  }
  record->iFd = fd;
  record->iPath = hostPath;
  record->iMode = aFileMode;
  files.iByPath.emplace(hostPath, record);
  iRecord = record;
  return KErrNone;
}

TInt RFile::Open(RFs& aFs, const TDesC16& aName, TUint aFileMode) { return OpenHost(aFs, aName, aFileMode, 0); }

TInt RFile::Create(RFs& aFs, const TDesC16& aName, TUint aFileMode) {
  return OpenHost(aFs, aName, aFileMode | EFileWrite, O_CREAT | O_EXCL);
}

TInt RFile::Replace(RFs& aFs, const TDesC16& aName, TUint aFileMode) {
  return OpenHost(aFs, aName, aFileMode | EFileWrite, O_CREAT | O_TRUNC);
}

TInt RFile::Temp(RFs& aFs, const TDesC16& aPath, TDes16& aName, TUint aFileMode) {
  // The folder, its "\", "T", up to eight hexadecimal digits and ".$$$".
  const TInt KTempNameLength = 1 + 1 + 8 + 4;
  // The folder plus up to 14 characters must fit both KMaxFileName and aName; a 250-character
  // folder needs 264 and is refused.
  if (aPath.Length() + KTempNameLength > KMaxFileName || aName.MaxLength() < aPath.Length() + KTempNameLength) {
    return KErrBadName;
  }
  TBuf16<KMaxFileName> folder(aPath);
  if (folder.Length() == 0 || folder[folder.Length() - 1] != '\\') folder.Append('\\');
  TEntry entry;
  TInt error = aFs.Entry(folder, entry);
  // A file where the folder should be answers as a missing folder.
  if (error == KErrNotFound || (error == KErrNone && !entry.IsDir())) error = KErrPathNotFound;
  if (error != KErrNone) return error;
  // Names are tried from a counter of the process until one is free.
  static TUint next = TUint(getpid()) << 16;
  for (TInt attempt = 0; attempt < 0x10000; ++attempt) {
    TBuf16<KMaxFileName> name(folder);
    name.Append('T');
    name.AppendNum(next++, EHex);
    _LIT16(KTempExtension, ".$$$");
    name.Append(KTempExtension);
    error = Create(aFs, name, aFileMode);
    // Only a name that is already taken moves on to the next; any other error ends the search.
    if (error == KErrAlreadyExists) continue;
    if (error == KErrNone) aName.Copy(name);
    return error;
  }
  return KErrAlreadyExists;
}

void RFile::Close() {
  if (!iRecord) {
    return;
  }
  TOpenFiles& files = OpenFiles();
  {
    std::lock_guard lock(files.iLock);
    auto [first, last] = files.iByPath.equal_range(iRecord->iPath);
    for (auto open = first; open != last; ++open) {
      // Removes only this handle's entry; other handles on the same file keep theirs.
      if (open->second == iRecord) {
        files.iByPath.erase(open);
        break;
      }
    }
  }
  close(iRecord->iFd);
  delete iRecord;
  iRecord = nullptr;
}

TInt RFile::Read(TDes8& aDes) const { return Read(aDes, aDes.MaxLength()); }

TInt RFile::Read(TDes8& aDes, TInt aLength) const {
  aDes.Zero();
  if (!iRecord) {
    return KErrBadHandle;
  }
  if (aLength < 0 || aLength > aDes.MaxLength()) {
    return KErrArgument;
  }
  TUint8* out = const_cast<TUint8*>(aDes.Ptr());
  TInt done = 0;
  // Loops until aLength bytes or the end of the file, so a short host read is not taken as the
  // end; an 11-byte file read into 8 bytes gives 8, then 3, then 0.
  while (done < aLength) {
    const ssize_t got = read(iRecord->iFd, out + done, size_t(aLength - done));
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      // The bytes read before the error stay in aDes.
      aDes.SetLength(done);
      return HostError(errno);
    }
    if (got == 0) {
      break;
    }
    done += TInt(got);
  }
  aDes.SetLength(done);
  return KErrNone;
}

TInt RFile::Write(const TDesC8& aDes) {
  if (!iRecord) {
    return KErrBadHandle;
  }
  if (!Writes(iRecord->iMode)) {
    return KErrAccessDenied;
  }
  TInt done = 0;
  while (done < aDes.Length()) {
    const ssize_t put = write(iRecord->iFd, aDes.Ptr() + done, size_t(aDes.Length() - done));
    if (put < 0) {
      if (errno == EINTR) {
        continue;
      }
      return HostError(errno);
    }
    done += TInt(put);
  }
  return KErrNone;
}

TInt RFile::Seek(TSeek aMode, TInt& aPos) const {
  if (!iRecord) {
    return KErrBadHandle;
  }
  // ESeekAddress and ESeekStart both count from the start.
  const int whence = aMode == ESeekCurrent ? SEEK_CUR : aMode == ESeekEnd ? SEEK_END : SEEK_SET;
  if (whence == SEEK_SET && aPos < 0) {
    return KErrArgument;
  }
  off_t at = lseek(iRecord->iFd, aPos, whence);
  if (at < 0 && whence != SEEK_SET) {
    // A relative seek to before the start lands on the start instead of failing.
    at = lseek(iRecord->iFd, 0, SEEK_SET);  // before the start: the start
  }
  if (at < 0) {
    return HostError(errno);
  }
  // Positions past KMaxTInt are clamped, as Size does.
  aPos = at > KMaxTInt ? KMaxTInt : TInt(at);
  return KErrNone;
}

TInt RFile::Size(TInt& aSize) const {
  if (!iRecord) {
    return KErrBadHandle;
  }
  struct stat info;
  if (fstat(iRecord->iFd, &info) != 0) {
    return HostError(errno);
  }
  aSize = info.st_size > KMaxTInt ? KMaxTInt : TInt(info.st_size);
  return KErrNone;
}

TInt RFile::SetSize(TInt aSize) {
  if (!iRecord) {
    return KErrBadHandle;
  }
  if (aSize < 0) {
    return KErrArgument;
  }
  if (!Writes(iRecord->iMode)) {
    return KErrAccessDenied;
  }
  // ftruncate shortens the file or extends it with zero bytes.
  return ftruncate(iRecord->iFd, aSize) == 0 ? KErrNone : HostError(errno);
}
