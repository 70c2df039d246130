#include "casewatchdog.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace kivtest {

namespace {

// The watchdog is the process's alarm: no thread of its own, so that the
// death tests' forks see the threads of the case alone, and a fork's child
// inherits no alarm. The handler uses only calls that are safe in a signal
// handler (write, _Fork, execve, waitpid, _exit), with everything it prints
// prepared beforehand. Not fork: it takes the heap's locks for the child
// first, and the alarm may land while the case, or another of its threads,
// holds one of them.
struct TWatch {
  unsigned iSeconds = 0;
  char iGdb[256] = {};
  char iPid[16] = {};
  char iLines[2][768] = {};
};
TWatch gWatch;

void Write(const char* aText) {
  size_t left = std::strlen(aText);
  while (left > 0) {
    const ssize_t written = write(STDERR_FILENO, aText, left);
    if (written <= 0) return;
    aText += written;
    left -= size_t(written);
  }
}

// Prints the stacks of every thread through gdb, which attaches to this
// process for the moment (the programs' line tables give file and line),
// and ends the program.
void OnAlarm(int) {
  Write(gWatch.iLines[0]);
  if (gWatch.iGdb[0]) {
    const pid_t child = _Fork();
    if (child == 0) {
      dup2(STDERR_FILENO, STDOUT_FILENO);
      char batch[] = "-batch", noInit[] = "-nx", attach[] = "-p", command[] = "-ex", all[] = "thread apply all bt";
      char* argv[] = {gWatch.iGdb, batch, noInit, attach, gWatch.iPid, command, all, nullptr};
      execve(gWatch.iGdb, argv, environ);
      _exit(127);
    }
    if (child > 0) {
      int status = 0;
      waitpid(child, &status, 0);
    }
  } else {
    Write("[ WATCHDOG ] no stacks: gdb was not found on PATH\n");
  }
  Write(gWatch.iLines[1]);
  _exit(1);
}

class TCaseWatchdog : public testing::EmptyTestEventListener {
public:
  void OnTestStart(const testing::TestInfo& aInfo) override {
    const std::string name = std::string(aInfo.test_suite_name()) + "." + aInfo.name();
    std::snprintf(gWatch.iLines[0], sizeof gWatch.iLines[0],
                  "[ WATCHDOG ] %s still runs after %u s: the stacks of every thread follow\n", name.c_str(),
                  gWatch.iSeconds);
    std::snprintf(gWatch.iLines[1], sizeof gWatch.iLines[1], "[ WATCHDOG ] %s did not end in %u s\n", name.c_str(),
                  gWatch.iSeconds);
    alarm(gWatch.iSeconds);
  }

  void OnTestEnd(const testing::TestInfo&) override { alarm(0); }
};

// gdb's path, looked up on PATH now: the handler may not search.
void FindGdb() {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string candidate = folders.substr(start, end - start) + "/gdb";
    if (candidate.size() < sizeof gWatch.iGdb && access(candidate.c_str(), X_OK) == 0) {
      std::strcpy(gWatch.iGdb, candidate.c_str());
      return;
    }
    start = end + 1;
  }
}

}  // namespace

void InstallCaseWatchdog() {
  const char* limit = std::getenv("KIV_CASE_TIMEOUT");
  const long seconds = limit ? std::strtol(limit, nullptr, 10) : 0;
  if (seconds <= 0) return;
  gWatch.iSeconds = unsigned(seconds);
  std::snprintf(gWatch.iPid, sizeof gWatch.iPid, "%d", int(getpid()));
  FindGdb();
  // Where the kernel lets only a process's ancestors trace it, let gdb.
  prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
  struct sigaction action = {};
  action.sa_handler = &OnAlarm;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, nullptr);
  // The listener list owns it.
  testing::UnitTest::GetInstance()->listeners().Append(new TCaseWatchdog);
}

}  // namespace kivtest
