// What the random program drivers share: the seed of each program of a
// run, the numbers a run is given through the environment, the place a
// program had reached, told on the standard error when the process dies
// (a crash, or a sanitizer's report), the checked error record of each
// call, and the controls the programs make.
#ifndef RANDOMRUN_H
#define RANDOMRUN_H

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <kivinterface.h>
#include <programseed.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#include <sanitizer/common_interface_defs.h>
#define KIV_RANDOMRUN_SANITIZED 1
#endif

// An environment variable's number, aDefault when it is unset or empty.
inline unsigned EnvironmentNumber(const char* aName, unsigned aDefault) {
  const char* value = std::getenv(aName);
  return value && *value ? unsigned(std::strtoul(value, nullptr, 10)) : aDefault;
}

// Where the run is, as the program's threads keep it up to date: the
// program's seed and step and the last action of a callback, written out
// as they stand when the process dies. The action may be torn if two
// threads write it at once.
class TRunWhere {
public:
  static std::atomic<unsigned>& Seed() {
    static std::atomic<unsigned> seed{0};
    return seed;
  }
  // The program's place in its run.
  static std::atomic<unsigned>& Round() {
    static std::atomic<unsigned> round{0};
    return round;
  }
  static std::atomic<unsigned>& Step() {
    static std::atomic<unsigned> step{0};
    return step;
  }
  // Kept character by character, so that threads may write it while a
  // dying one reads it.
  template <typename... TArgs> static void SetAction(const char* aFormat, TArgs... aArgs) {
    char text[KActionLength];
    std::snprintf(text, KActionLength, aFormat, aArgs...);
    for (size_t i = 0; i < KActionLength; ++i) Action()[i].store(text[i], std::memory_order_relaxed);
  }
  static void ClearAction() { Action()[0].store(0, std::memory_order_relaxed); }

  // From now on a death tells where the run aRun was.
  static void TellOnCrash(const char* aRun) {
    Run() = aRun;
#ifdef KIV_RANDOMRUN_SANITIZED
    // The sanitizers report a crash themselves and then call back.
    __sanitizer_set_death_callback(&Tell);
#else
    struct sigaction action = {};
    action.sa_handler = &OnFatalSignal;
    action.sa_flags = SA_RESETHAND;
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(signal, &action, nullptr);
#endif
  }

private:
  static const size_t KActionLength = 256;
  static std::atomic<char>* Action() {
    static std::atomic<char> action[KActionLength];
    return action;
  }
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
  static void Write(unsigned aNumber) {
    char digits[16];
    char* at = digits + sizeof(digits);
    *--at = 0;
    do {
      *--at = char('0' + aNumber % 10);
      aNumber /= 10;
    } while (aNumber);
    Write(at);
  }
  static void Tell() {
    Write("\n");
    Write(Run());
    Write(": died in the program of seed ");
    Write(Seed().load());
    Write(" (round ");
    Write(Round().load());
    Write(")");
    Write(" at step ");
    Write(Step().load());
    char action[KActionLength];
    for (size_t i = 0; i < KActionLength; ++i) action[i] = Action()[i].load(std::memory_order_relaxed);
    action[KActionLength - 1] = 0;
    if (action[0]) {
      Write("; the last callback that acted: ");
      Write(action);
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

// The error record of one call of a random program, read when the call
// has returned (at the end of the full expression that made it): the
// program hears of the call (Enter) and of its end with the record
// (Leave).
template <typename TProgram> class TCheckedRecord {
public:
  TCheckedRecord(TProgram& aProgram, const char* aCall) : iProgram(aProgram), iCall(aCall) { iProgram.Enter(iCall); }
  ~TCheckedRecord() { iProgram.Leave(iCall, iRecord); }
  TCheckedRecord(const TCheckedRecord&) = delete;
  TCheckedRecord& operator=(const TCheckedRecord&) = delete;
  operator KIV_ErrorStruct*() { return &iRecord; }

private:
  TProgram& iProgram;
  const char* iCall;
  KIV_ErrorStruct iRecord{};
};

// A call of the C interface with a record of its own that is checked (the
// program's Checked gives it).
#define CHECKED(aFunction, ...) aFunction(__VA_ARGS__ __VA_OPT__(, ) Checked(#aFunction))

// A tap at a random point of the screen, and a random key (Enter, Escape,
// an arrow, a letter or an accelerator) pressed and released, on the
// display aDisplay, which is read anew for each call (a callback of one may
// dispose it); aProgram checks each call, aBelow(n) picks a number below n.
template <typename TProgram, typename TBelow> void RandomTap(TProgram& aProgram, const int& aDisplay, TBelow aBelow) {
  const auto Checked = [&aProgram](const char* aCall) { return aProgram.Checked(aCall); };
  CHECKED(Display_PostPointerMoveEvent, aDisplay, aBelow(240), aBelow(320));
  CHECKED(Display_PostPointerEvent, aDisplay, 1, 8);
  CHECKED(Display_PostPointerEvent, aDisplay, 2, 8);
}

template <typename TProgram, typename TBelow> void RandomKey(TProgram& aProgram, const int& aDisplay, TBelow aBelow) {
  const auto Checked = [&aProgram](const char* aCall) { return aProgram.Checked(aCall); };
  static const int KKeys[][2] = {{1002, 13}, {1003, 27}, {1016, 0}, {0, 'k'}, {0x40000, 'a'}};
  const auto& key = KKeys[aBelow(int(sizeof(KKeys) / sizeof(KKeys[0])))];
  CHECKED(Display_PostKeyEvent, aDisplay, 1, key[0], TText16(key[1]));
  CHECKED(Display_PostKeyEvent, aDisplay, 2, key[0], TText16(key[1]));
}

// Nothing the program did leaves the calling thread's later calls
// unserved: a display is made and disposed.
inline void ExpectLaterCallsServed() {
  KIV_ErrorStruct error{};
  const int display = Display_New(&error);
  EXPECT_NE(display, 0) << "the thread's requests are no longer served";
  Device_Dispose(display, &error);
  EXPECT_EQ(error.error_code, 0);
}

// The controls that random programs make, and which of them take items.
enum TItems { ENoItems, EListItems, EChoiceItems };
struct TControlKind {
  int (*iNew)(int aParent, KIV_ErrorStruct* aError);
  const char* iName;
  TItems iItems;
};

#define KIV_CONTROL(aNew, aItems)                                                                \
  {                                                                                              \
    [](int aParent, KIV_ErrorStruct* aError) { return aNew(aParent, 0, aError); }, #aNew, aItems \
  }
inline const TControlKind KControls[] = {
    KIV_CONTROL(PushButton_New, ENoItems),
    KIV_CONTROL(TextField_New, ENoItems),
    KIV_CONTROL(TextArea_New, ENoItems),
    KIV_CONTROL(List_New, EListItems),
    KIV_CONTROL(Label_New, ENoItems),
    KIV_CONTROL(Checkbox_New, ENoItems),
    KIV_CONTROL(Combo_New, ENoItems),
    KIV_CONTROL(Separator_New, ENoItems),
    {[](int aParent, KIV_ErrorStruct* aError) { return Choice_New(aParent, aError); }, "Choice_New", EChoiceItems},
};
#undef KIV_CONTROL

#endif
