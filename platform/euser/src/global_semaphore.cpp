// Global semaphores over lock files.
#include "global_semaphore.h"

#include "kernel.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <string>

namespace {

// A lock file of the current user, made when missing; never a link.
TInt OpenLockFile(const std::string& aPath, int& aFd) {
  // O_NOFOLLOW refuses a symbolic link at the path, and mode 0600 applies only when the file is
  // created.
  const int fd = open(aPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    return ErrorFromErrno(errno);
  }
  struct stat info;
  // Anything other than a regular file owned by the effective user is rejected, and the descriptor
  // is closed first.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
    close(fd);
    return KErrPermissionDenied;
  }
  aFd = fd;
  return KErrNone;
}

// flock is retried while a signal interrupts it. The result is 0, or -1 with errno set.
int Lock(int aFd, int aOperation) {
  int result;
  do {
    result = flock(aFd, aOperation);
  } while (result != 0 && errno == EINTR);
  return result;
}

// Whether any handle holds the presence lock of aPath.
TBool InUse(const std::string& aPath) {
  int probe = -1;
  if (OpenLockFile(aPath, probe) != KErrNone) {
    return EFalse;
  }
  // The non-blocking exclusive lock fails while any handle holds its shared lock on the presence
  // file. The probe may create the file when it is missing.
  const TBool inUse = Lock(probe, LOCK_EX | LOCK_NB) != 0;
  close(probe);
  return inUse;
}

}  // namespace

TInt CGlobalSemaphore::Create(const TDesC16& aName, TInt aCount, CGlobalSemaphore*& aSemaphore) {
  // Only two counts are accepted: 0 creates the semaphore already held, and 1 creates it free.
  if (aCount != 0 && aCount != 1) {
    return KErrArgument;
  }
  return Attach(aName, ETrue, aCount, aSemaphore);
}

TInt CGlobalSemaphore::Open(const TDesC16& aName, CGlobalSemaphore*& aSemaphore) {
  return Attach(aName, EFalse, 1, aSemaphore);
}

TInt CGlobalSemaphore::Attach(const TDesC16& aName, TBool aCreate, TInt aCount, CGlobalSemaphore*& aSemaphore) {
  std::string folder;
  std::string name;
  TInt error = EncodeKernelName(aName, name);
  if (error == KErrNone) {
    error = KernelFolder(folder);
  }
  int guard = -1;
  if (error == KErrNone) {
    error = OpenLockFile(folder + "/semaphores.lock", guard);
  }
  if (error != KErrNone) {
    return error;
  }
  // Until the guard is closed at the end, no other Attach can come between the existence check and
  // taking the shared lock.
  Lock(guard, LOCK_EX);
  const std::string presencePath = folder + '/' + name + ".sem";
  const TBool exists = InUse(presencePath);
  int presence = -1;
  int hold = -1;
  // Create needs the semaphore to be absent and Open needs it to be present; otherwise they answer
  // KErrAlreadyExists or KErrNotFound.
  if (exists == aCreate) {
    error = aCreate ? KErrAlreadyExists : KErrNotFound;
  } else {
    error = OpenLockFile(presencePath, presence);
  }
  if (error == KErrNone) {
    error = OpenLockFile(folder + '/' + name + ".hold", hold);
  }
  // The shared lock is what makes later InUse probes see the semaphore as existing.
  if (error == KErrNone && Lock(presence, LOCK_SH) != 0) {
    error = ErrorFromErrno(errno);
  }
  if (error == KErrNone) {
    aSemaphore = new (std::nothrow) CGlobalSemaphore(presence, hold);
    error = aSemaphore ? KErrNone : KErrNoMemory;
  }
  // On failure both descriptors are closed, and on success the new object owns them.
  if (error != KErrNone) {
    if (presence >= 0) {
      close(presence);
    }
    if (hold >= 0) {
      close(hold);
    }
  } else if (aCount == 0) {
    aSemaphore->Wait();  // free before the guard goes: nobody else has it open
  }
  close(guard);
  return error;
}

CGlobalSemaphore::~CGlobalSemaphore() {
  close(iHold);
  close(iPresence);
}

// The gate first orders this handle's threads, then flock orders the processes. iHeld, under
// iLock, records that this handle is the holder.
void CGlobalSemaphore::Wait() {
  iGate.Wait();
  Lock(iHold, LOCK_EX);
  std::lock_guard lock(iLock);
  iHeld = ETrue;
}

void CGlobalSemaphore::Signal() {
  std::lock_guard lock(iLock);
  // Only the holder releases, in the reverse order of Wait: first the file lock, then the gate.
  if (iHeld) {
    iHeld = EFalse;
    Lock(iHold, LOCK_UN);
    iGate.Signal();
  }
}

// The owner type is ignored.
TInt RSemaphore::CreateGlobal(const TDesC16& aName, TInt aCount, TOwnerType) {
  return CGlobalSemaphore::Create(aName, aCount, iGlobal);
}

TInt RSemaphore::OpenGlobal(const TDesC16& aName, TOwnerType) { return CGlobalSemaphore::Open(aName, iGlobal); }
