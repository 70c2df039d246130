// What the random program drivers share: the seed of each program of a
// run, the numbers a run is given through the environment, and the place
// a program had reached, told on the standard error when the process dies
// (a crash, or a sanitizer's report).
#ifndef RANDOMRUN_H
#define RANDOMRUN_H

#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#include <sanitizer/common_interface_defs.h>
#define KIV_RANDOMRUN_SANITIZED 1
#endif

// The seed of program aIndex of the run of seed aRunSeed: both mixed
// (splitmix64), so that runs of neighbouring seeds reach different
// programs rather than the same ones shifted by one.
inline unsigned ProgramSeed(unsigned aRunSeed, unsigned aIndex) {
  std::uint64_t mixed = (std::uint64_t(aRunSeed) << 32 | aIndex) + 0x9E3779B97F4A7C15ull;
  mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
  return unsigned(mixed ^ (mixed >> 31));
}

// An environment variable's number, aDefault when it is unset or empty.
inline unsigned EnvironmentNumber(const char* aName, unsigned aDefault) {
  const char* value = std::getenv(aName);
  return value && *value ? unsigned(std::strtoul(value, nullptr, 10)) : aDefault;
}

// Where the run is: a line that the program keeps up to date (its seed and
// step) and the last action of a callback, written out as they stand when
// the process dies. Either may be torn if two threads write it at once.
class TRunWhere {
public:
  static char* Step() {
    static char text[160];
    return text;
  }
  static char* Action() {
    static char text[256];
    return text;
  }
  template <typename... TArgs> static void SetStep(const char* aFormat, TArgs... aArgs) {
    std::snprintf(Step(), 160, aFormat, aArgs...);
  }
  template <typename... TArgs> static void SetAction(const char* aFormat, TArgs... aArgs) {
    std::snprintf(Action(), 256, aFormat, aArgs...);
  }

  // From now on a death tells where the run was.
  static void TellOnCrash(const char* aRun) {
    Run() = aRun;
#ifdef KIV_RANDOMRUN_SANITIZED
    __sanitizer_set_death_callback(&Tell);
#else
    struct sigaction action = {};
    action.sa_handler = &OnFatalSignal;
    action.sa_flags = SA_RESETHAND;
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(signal, &action, nullptr);
#endif
  }

private:
  static const char*& Run() {
    static const char* run = "";
    return run;
  }
  // Only what a signal handler may do.
  static void Write(const char* aText) {
    size_t length = 0;
    while (aText[length]) ++length;
    if (write(2, aText, length) < 0) return;
  }
  static void Tell() {
    Write("\n");
    Write(Run());
    Write(": died in ");
    Write(Step());
    if (Action()[0]) {
      Write("; the last callback that acted: ");
      Write(Action());
    }
    Write("\n");
  }
#ifndef KIV_RANDOMRUN_SANITIZED
  static void OnFatalSignal(int aSignal) {
    Tell();
    raise(aSignal);  // the handler was reset: the default action ends the process
  }
#endif
};

#endif
