// RProcess: the calling process, and processes started from sys/bin.
//
// A process is started with posix_spawn and holds in its library
// constructor, before main, until its creator resumes it: it reads one byte
// from a gate socket ('R' resumes; the end of the socket, when the handle
// is closed first or the creator dies, ends it). A second socket carries
// its rendezvous and its panic to the creator, where a watcher thread reads
// them and, once the socket ends, collects the process's exit status.
#include <e32std.h>

#include "kernel.h"
#include "process_signal.h"
#include "sysbin.h"
#include "thread_record.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The variable that hands a started process the numbers of its two sockets.
const char KProcessVariable[] = "EUSER_PROCESS";
const int KChildGateFd = 3;
const int KChildSignalFd = 4;
const char KResume = 'R';

enum TSignalKind { ERendezvousSignal = 1, EPanicSignal = 2 };

struct TProcessSignal {
  TInt32 iKind;
  TInt32 iReason;
  TInt32 iCategoryLength;
  TUint16 iCategory[16];
};

// The socket to the creator, in a process that a platform process started.
int gSignalFd = -1;

void SendSignal(TSignalKind aKind, TInt aReason, const TDesC16& aCategory) {
  if (gSignalFd < 0) {
    return;
  }
  TProcessSignal signal = {aKind, aReason, 0, {}};
  const TInt length = aCategory.Length() < 16 ? aCategory.Length() : 16;
  for (TInt i = 0; i < length; ++i) {
    signal.iCategory[i] = aCategory[i];
  }
  signal.iCategoryLength = length;
  send(gSignalFd, &signal, sizeof signal, MSG_NOSIGNAL);
}

// Runs in a started process before main: waits to be resumed.
__attribute__((constructor)) void WaitForResume() {
  const char* value = std::getenv(KProcessVariable);
  int gate = -1;
  int signal = -1;
  if (!value || std::sscanf(value, "%d,%d", &gate, &signal) != 2 || gate != KChildGateFd || signal != KChildSignalFd) {
    return;
  }
  unsetenv(KProcessVariable);  // not for the processes this one starts
  fcntl(gate, F_SETFD, FD_CLOEXEC);
  fcntl(signal, F_SETFD, FD_CLOEXEC);
  char command = 0;
  ssize_t read;
  do {
    read = recv(gate, &command, 1, 0);
  } while (read < 0 && errno == EINTR);
  close(gate);
  if (read != 1 || command != KResume) {
    _exit(0);
  }
  gSignalFd = signal;
}

struct TProcessName {
  std::mutex iLock;
  TFullName iName;
  TBool iRenamed = EFalse;
};

TProcessName& ProcessName() {
  static TProcessName* name = new TProcessName;  // read by exit handlers too
  return *name;
}

void Widen(const std::string& aText, TDes16& aTarget) {
  aTarget.Zero();
  for (const char c : aText) {
    if (aTarget.Length() == aTarget.MaxLength()) {
      break;
    }
    aTarget.Append(TChar(static_cast<unsigned char>(c)));
  }
}

std::string Narrow(const TDesC16& aText) {
  std::string text;
  for (TInt i = 0; i < aText.Length(); ++i) {
    text += aText[i] < 0x80 ? char(aText[i]) : '?';
  }
  return text;
}

std::string RealPath(const std::string& aPath) {
  char resolved[PATH_MAX];
  return realpath(aPath.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::string ProcFile(pid_t aPid, const char* aFile) { return "/proc/" + std::to_string(aPid) + '/' + aFile; }

// The files a process maps, in the order of its address map.
std::vector<std::string> MappedFiles(pid_t aPid) {
  std::vector<std::string> files;
  std::ifstream maps(ProcFile(aPid, "maps"));
  std::string line;
  while (std::getline(maps, line)) {
    const size_t path = line.find('/');
    if (path != std::string::npos) {
      files.push_back(line.substr(path));
    }
  }
  return files;
}

// The program a process runs: its executable, or, when an interpreter runs
// the program for it (qemu-user through binfmt_misc, whose own file is then
// the executable), the program file of sys/bin that it maps.
TFileName ProgramOf(pid_t aPid) {
  std::map<std::string, std::string> programs;  // real path -> sys/bin name
  for (const std::string& entry : SysBinEntries()) {
    if (entry.size() > 4 && strcasecmp(entry.c_str() + entry.size() - 4, ".exe") == 0) {
      const std::string path = RealPath(SysBin() + '/' + entry);
      if (!path.empty()) {
        programs.emplace(path, entry);
      }
    }
  }
  const std::string executable = RealPath(ProcFile(aPid, "exe"));
  std::vector<std::string> candidates{executable};
  if (!programs.contains(executable)) {
    candidates = MappedFiles(aPid);
  }
  TFileName name;
  for (const std::string& candidate : candidates) {
    auto program = programs.find(candidate);
    if (program != programs.end()) {
      _LIT(KSysBin, "Z:\\sys\\bin\\");
      TFileName entry;
      Widen(program->second, entry);
      name.Copy(KSysBin);
      name.Append(entry.Left(name.MaxLength() - name.Length()));
      return name;
    }
  }
  Widen(executable, name);
  return name;
}

int MoveAbove(int aFd, int aLowest) {
  const int moved = fcntl(aFd, F_DUPFD_CLOEXEC, aLowest);
  close(aFd);
  return moved;
}

}  // namespace

class CProcessRecord {
public:
  CProcessRecord(pid_t aPid, TBool aStarted) : iPid(aPid), iStarted(aStarted) {}

  void AddRef() { iRefs.fetch_add(1, std::memory_order_relaxed); }
  void Release() {
    if (iRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      delete this;
    }
  }

  // Reads the process's signals until it ends, then collects its exit.
  void Watch() {
    TProcessSignal signal;
    while (recv(iSignalFd, &signal, sizeof signal, MSG_WAITALL) == ssize_t(sizeof signal)) {
      if (signal.iKind == ERendezvousSignal) {
        CompleteRendezvous(signal.iReason);
      } else if (signal.iKind == EPanicSignal && signal.iCategoryLength >= 0 && signal.iCategoryLength <= 16) {
        std::lock_guard lock(iLock);
        iPanicked = ETrue;
        iExitReason = signal.iReason;
        iExitCategory.Copy(TPtrC16(reinterpret_cast<const TText16*>(signal.iCategory), signal.iCategoryLength));
      }
    }
    // Waits for the end without collecting it, so that Kill, which holds
    // the lock, never signals a process id that has been given away again.
    siginfo_t ended;
    while (waitid(P_PID, iPid, &ended, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    _LIT(KKill, "Kill");
    _LIT(KTerminate, "Terminate");
    TInt reason;
    {
      std::lock_guard lock(iLock);
      int status = 0;
      while (waitpid(iPid, &status, 0) < 0 && errno == EINTR) {
      }
      if (iPanicked) {
        iExitType = EExitPanic;
      } else if (iKilled) {
        iExitType = EExitKill;
        iExitReason = iKillReason;
        iExitCategory = KKill;
      } else if (WIFEXITED(status)) {
        iExitType = EExitKill;
        iExitReason = TInt8(WEXITSTATUS(status));  // the return value of main, 8 bits wide
        iExitCategory = KKill;
      } else {
        iExitType = EExitTerminate;
        iExitReason = WIFSIGNALED(status) ? WTERMSIG(status) : KErrDied;
        iExitCategory = KTerminate;
      }
      reason = iExitReason;
    }
    CompleteRendezvous(reason);
  }

  void CompleteRendezvous(TInt aReason) {
    std::vector<std::pair<CThreadRecord*, TRequestStatus*>> waiting;
    {
      std::lock_guard lock(iLock);
      waiting.swap(iRendezvous);
    }
    for (auto& [thread, status] : waiting) {
      thread->RequestComplete(status, aReason);
      thread->Release();
    }
  }

  void Rendezvous(TRequestStatus& aStatus) {
    aStatus = KRequestPending;
    TRequestStatus* status = &aStatus;
    CThreadRecord& self = CThreadRecord::Current();
    TInt reason = KErrNotSupported;
    {
      std::lock_guard lock(iLock);
      if (iStarted && iExitType == EExitPending) {
        self.AddRef();
        iRendezvous.emplace_back(&self, status);
        return;
      }
      if (iStarted) {
        reason = iExitReason;
      }
    }
    self.RequestComplete(status, reason);
  }

  // Lets the process run past its gate, or, for aResume false, end there.
  void OpenGate(TBool aResume) {
    std::lock_guard lock(iLock);
    if (iGateFd >= 0) {
      if (aResume) {
        send(iGateFd, &KResume, 1, MSG_NOSIGNAL);
      }
      close(iGateFd);
      iGateFd = -1;
    }
  }

  void Kill(TInt aReason) {
    std::lock_guard lock(iLock);
    if (iStarted) {
      if (iExitType != EExitPending) {
        return;
      }
      iKilled = ETrue;
      iKillReason = aReason;
    }
    kill(iPid, SIGKILL);
  }

  TExitType ExitType() {
    if (!iStarted) {
      return kill(iPid, 0) == 0 ? EExitPending : EExitKill;
    }
    std::lock_guard lock(iLock);
    return iExitType;
  }

  TInt ExitReason() {
    std::lock_guard lock(iLock);
    return iExitReason;
  }

  TExitCategoryName ExitCategory() {
    std::lock_guard lock(iLock);
    return iExitCategory;
  }

  const pid_t iPid;
  const TBool iStarted;  // by this process, which watches it
  int iGateFd = -1;
  int iSignalFd = -1;

private:
  ~CProcessRecord() {
    if (iGateFd >= 0) {
      close(iGateFd);
    }
    if (iSignalFd >= 0) {
      close(iSignalFd);
    }
  }

  std::atomic<TInt> iRefs{1};
  std::mutex iLock;  // guards the fields below and iGateFd
  TExitType iExitType = EExitPending;
  TInt iExitReason = 0;
  TExitCategoryName iExitCategory;
  TBool iPanicked = EFalse;
  TBool iKilled = EFalse;
  TInt iKillReason = 0;
  std::vector<std::pair<CThreadRecord*, TRequestStatus*>> iRendezvous;
};

void ReportPanicToCreator(const TDesC16& aCategory, TInt aReason) { SendSignal(EPanicSignal, aReason, aCategory); }

TInt RProcess::Create(const TDesC16& aFileName, const TDesC16& aCommand, TOwnerType) {
  const std::string path = FindInSysBin(PlatformFileName(aFileName));
  if (path.empty()) {
    return KErrNotFound;
  }
  int gate[2];
  int signal[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gate) != 0) {
    return ErrorFromErrno(errno);
  }
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal) != 0) {
    const TInt error = ErrorFromErrno(errno);
    close(gate[0]);
    close(gate[1]);
    return error;
  }
  // The child's ends go to fixed numbers in the child; above them here, so
  // that no dup2 of the start-up is a no-op that keeps close-on-exec.
  const int childGate = MoveAbove(gate[1], 10);
  const int childSignal = MoveAbove(signal[1], 10);

  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable) {
    if (std::strncmp(*variable, KProcessVariable, sizeof KProcessVariable - 1) != 0 ||
        (*variable)[sizeof KProcessVariable - 1] != '=') {
      variables.emplace_back(*variable);
    }
  }
  variables.push_back(std::string(KProcessVariable) + '=' + std::to_string(KChildGateFd) + ',' +
                      std::to_string(KChildSignalFd));
  std::vector<char*> envp;
  for (std::string& variable : variables) {
    envp.push_back(variable.data());
  }
  envp.push_back(nullptr);
  std::string program = path;
  std::string command = Narrow(aCommand);
  std::vector<char*> argv{program.data()};
  if (!command.empty()) {
    argv.push_back(command.data());
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, childGate, KChildGateFd);
  posix_spawn_file_actions_adddup2(&actions, childSignal, KChildSignalFd);
  pid_t pid = 0;
  const int spawnError = childGate < 0 || childSignal < 0
                             ? EMFILE
                             : posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(childGate);
  close(childSignal);
  if (spawnError != 0) {
    close(gate[0]);
    close(signal[0]);
    return ErrorFromErrno(spawnError);
  }
  CProcessRecord* record = new CProcessRecord(pid, ETrue);
  record->iGateFd = gate[0];
  record->iSignalFd = signal[0];
  record->AddRef();  // the watcher's
  std::thread([record] {
    record->Watch();
    record->Release();
  }).detach();
  iRecord = record;
  return KErrNone;
}

TInt RProcess::Create(const TDesC16& aFileName, const TDesC16& aCommand, const TUidType&, TOwnerType aType) {
  return Create(aFileName, aCommand, aType);
}

TInt RProcess::Open(TProcessId aId, TOwnerType) {
  const TUint64 id = aId.Id();
  if (id == 0 || id > TUint64(INT_MAX)) {
    return KErrNotFound;
  }
  struct stat info;
  if (stat(ProcFile(pid_t(id), "").c_str(), &info) != 0) {
    return KErrNotFound;
  }
  if (info.st_uid != geteuid()) {
    return KErrPermissionDenied;
  }
  iRecord = new CProcessRecord(pid_t(id), EFalse);
  return KErrNone;
}

void RProcess::Resume() {
  if (iRecord) {
    iRecord->OpenGate(ETrue);
  }
}

void RProcess::Rendezvous(TRequestStatus& aStatus) const {
  if (iRecord) {
    iRecord->Rendezvous(aStatus);
  } else {
    aStatus = KRequestPending;
    TRequestStatus* status = &aStatus;
    User::RequestComplete(status, KErrNotSupported);
  }
}

void RProcess::Rendezvous(TInt aReason) { SendSignal(ERendezvousSignal, aReason, TPtrC16()); }

void RProcess::Kill(TInt aReason) {
  if (iRecord) {
    iRecord->Kill(aReason);
    iRecord->OpenGate(EFalse);
  }
}

TExitType RProcess::ExitType() const { return iRecord ? iRecord->ExitType() : EExitPending; }
TInt RProcess::ExitReason() const { return iRecord ? iRecord->ExitReason() : 0; }
TExitCategoryName RProcess::ExitCategory() const { return iRecord ? iRecord->ExitCategory() : TExitCategoryName(); }

void RProcess::Close() {
  if (CProcessRecord* record = iRecord) {
    iRecord = nullptr;
    record->OpenGate(EFalse);  // a process never resumed ends at its gate
    record->Release();
  }
}

TProcessId RProcess::Id() const { return TProcessId(TUint64(iRecord ? iRecord->iPid : getpid())); }

TFullName RProcess::Name() const {
  TProcessName& name = ProcessName();
  std::lock_guard lock(name.iLock);
  if (name.iRenamed) {
    return name.iName;
  }
  TFullName fileName;
  Widen(program_invocation_short_name, fileName);
  return fileName;
}

TFileName RProcess::FileName() const { return ProgramOf(iRecord ? iRecord->iPid : getpid()); }

TInt User::RenameProcess(const TDesC16& aName) {
  TProcessName& name = ProcessName();
  std::lock_guard lock(name.iLock);
  name.iName.Copy(aName.Left(name.iName.MaxLength()));
  name.iRenamed = ETrue;
  return KErrNone;
}
