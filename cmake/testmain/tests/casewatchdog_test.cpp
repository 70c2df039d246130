// The case watchdog ends a hung case with the stacks of every thread, also
// when its alarm lands while the case is inside malloc with the heap's lock
// taken by another thread (casewatchdog_hang.cpp).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

extern char** environ;

namespace {

// Well within the watchdog's own limit of this case.
const auto KDeadline = std::chrono::seconds(20);

struct TRun {
  bool iEnded = false;
  int iStatus = 0;
  std::string iErrors;
};

// Runs the hanging program with a watchdog whose own alarm comes late: the
// program sends the alarm itself. A run that does not end by the deadline
// is killed.
TRun RunHangingProgram() {
  const std::string errors = ::testing::TempDir() + "casewatchdog_hang.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> variables = {"KIV_CASE_TIMEOUT=600"};
  for (char** variable = environ; *variable; ++variable) {
    if (std::string(*variable).rfind("KIV_CASE_TIMEOUT=", 0) != 0) variables.push_back(*variable);
  }
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  char program[] = KIV_HANG_PROGRAM;
  char* argv[] = {program, nullptr};
  pid_t child = 0;
  TRun run;
  const int error = posix_spawn(&child, program, &actions, nullptr, argv, environment.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    run.iErrors = "cannot start " + std::string(program);
    return run;
  }
  const auto deadline = std::chrono::steady_clock::now() + KDeadline;
  while (!(run.iEnded = waitpid(child, &run.iStatus, WNOHANG) == child) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!run.iEnded) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  std::ifstream in(errors);
  run.iErrors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

TEST(CaseWatchdog, AnAlarmInsideMallocStillPrintsTheStacks) {
  const TRun run = RunHangingProgram();
  ASSERT_TRUE(run.iEnded) << "the watchdog hung; it printed:\n" << run.iErrors;
  if (run.iErrors.find("gdb was not found") != std::string::npos) GTEST_SKIP() << "no gdb on PATH";
  EXPECT_TRUE(WIFEXITED(run.iStatus) && WEXITSTATUS(run.iStatus) == 1) << run.iStatus;
  EXPECT_NE(run.iErrors.find("[ WATCHDOG ] WatchdogHang.AlarmInsideMalloc still runs after 600 s"), std::string::npos)
      << run.iErrors;
  // gdb's stacks: the thread that holds the lock, and the one in malloc.
  EXPECT_NE(run.iErrors.find("malloc_stats"), std::string::npos) << run.iErrors;
  EXPECT_NE(run.iErrors.find("AlarmInsideMalloc"), std::string::npos) << run.iErrors;
  EXPECT_NE(run.iErrors.find("[ WATCHDOG ] WatchdogHang.AlarmInsideMalloc did not end in 600 s"), std::string::npos)
      << run.iErrors;
}

}  // namespace
