// RProcess: the one process of the emulator, and its name.
#include <e32std.h>

#include <cerrno>
#include <mutex>
#include <unistd.h>

namespace {

struct TProcessName {
  std::mutex iLock;
  TFullName iName;
  TBool iRenamed = EFalse;
};

TProcessName& ProcessName() {
  static TProcessName* name = new TProcessName;  // read by exit handlers too
  return *name;
}

}  // namespace

TProcessId RProcess::Id() const { return TProcessId(TUint64(getpid())); }

TFullName RProcess::Name() const {
  TProcessName& name = ProcessName();
  std::lock_guard lock(name.iLock);
  if (name.iRenamed) {
    return name.iName;
  }
  TFullName fileName;
  for (const char* c = program_invocation_short_name; *c && fileName.Length() < fileName.MaxLength(); ++c) {
    fileName.Append(TChar(static_cast<unsigned char>(*c)));
  }
  return fileName;
}

TInt User::RenameProcess(const TDesC16& aName) {
  TProcessName& name = ProcessName();
  std::lock_guard lock(name.iLock);
  name.iName.Copy(aName.Left(name.iName.MaxLength()));
  name.iRenamed = ETrue;
  return KErrNone;
}
