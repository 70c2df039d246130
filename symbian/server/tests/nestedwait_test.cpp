// The user-interface thread's waits inside a request, on the real server
// and peers, with plain threads as Java threads: a widget's unregistration
// waiting for the event loop's callback of it, an event handed to its
// requesting thread whose callback runs an event loop of its own until its
// own timer, and an unregistration from another thread that waits for the
// callback of such an event while that callback makes requests. Beside
// them an idle-priority object on the user-interface thread queues events
// while there is room, as the platform's idle objects work for a while:
// it is ready on every round of every wait. Each wait must end, and a
// wait that does not ends the program by the case watchdog.
#include <gtest/gtest.h>

#include <e32base.h>
#include <kivaddress.h>
#include <kivinterface.h>
#include <serverfixture.h>

#include <atomic>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "display.h"
#include "javaprogram.h"
#include "requestserver.h"

namespace {

const int KIdleTimer = 90;
const int KOwnTimer = 91;
const int KEndTimer = 92;
// The idle object's events that may wait in the queue at once.
const int KRoom = 4;

// The toolkit's server, telling when a widget's target is being cleared.
class TClearingServer : public TavoServer {
public:
  TClearingServer(CEikAppUi* aAppUi, MDisplayObserver* aObserver) : TavoServer(aAppUi, aObserver) {}
  TInt ServiceDispatchL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) override {
    if (aCode != EWidget_SetCallbackTarget || a1 != 0) return TavoServer::ServiceDispatchL(aCode, a0, a1, a2, a3);
    struct TClearing {
      TInt& iDepth;
      ~TClearing() { --iDepth; }
    } clearing{++iClearing};
    return TavoServer::ServiceDispatchL(aCode, a0, a1, a2, a3);
  }

  // Requests that clear a target in progress; the user-interface thread's.
  TInt iClearing = 0;
};

class NestedWaitTest : public RequestServerTest {
public:
  // The test's Java threads: aFirst in one, aSecond (when given) in
  // another, each with the session the C interface makes for it.
  void Java(const std::function<void()>& aFirst, const std::function<void()>& aSecond = {}) {
    const auto program = [](const std::function<void()>& aProgram) {
      aProgram();
      ReleaseClientSession();
    };
    RunClient([&] {
      std::thread second;
      if (aSecond) second = std::thread([&] { program(aSecond); });
      program(aFirst);
      if (second.joinable()) second.join();
    });
  }

  // The idle object's display; 0 while there is none. It stops for good
  // once the display is no longer to be used (Stop, in a Java thread).
  void Idle(int aDisplay) { iDisplay = aDisplay; }
  void Stop() { iStopped = true; }
  // A program's end: its callbacks do nothing more, the idle object stops,
  // the window and the display go.
  void End(TWindow& aWindow, int aDisplay) {
    Fakes().onCallback = nullptr;
    Stop();
    aWindow.DisposeControl();
    aWindow.DisposeShell();
    KIV_ErrorStruct error{};
    Device_Dispose(aDisplay, &error);
  }
  // Counts the idle object's event that a Java thread ran.
  void Dispatched(const std::string& aCall, int aDisplay) {
    if (aCall == TimerCall(aDisplay, KIdleTimer)) --iQueued;
  }
  // The latch the idle object counts down once it runs inside a request
  // that clears a target: that request then waits.
  std::latch iClearingWaits{1};

  static std::string TimerCall(int aDisplay, int aTimer) {
    return "DisplayTimerCallback(" + std::to_string(aDisplay) + "," + std::to_string(aTimer) + ")";
  }

protected:
  TavoServer* StartServerL() override { return StartOwnServerL<TClearingServer>(); }
  void SetUp() override {
    RequestServerTest::SetUp();
    iIdle = new CFunctionActive(CActive::EPriorityIdle, [this] { RunIdle(); });
    iIdle->ArmAndComplete();
  }
  void TearDown() override {
    EXPECT_TRUE(iStopped) << "a program did not stop the idle object";
    delete iIdle;
    RequestServerTest::TearDown();
  }

private:
  void RunIdle() {
    if (iStopped) return;
    if (static_cast<TClearingServer*>(iServer)->iClearing > 0 && !iSeenClearing) {
      iSeenClearing = true;
      iClearingWaits.count_down();
    }
    if (const int display = iDisplay; display && iQueued < KRoom) {
      ++iQueued;
      AddressOf<CDisplay>(display)->getEventPoster()->postDisplayTimerEvent(display, KIdleTimer);
    }
    iIdle->ArmAndComplete();
  }

  CFunctionActive* iIdle = nullptr;
  std::atomic<int> iDisplay{0};
  std::atomic<int> iQueued{0};
  std::atomic<bool> iStopped{false};
  TBool iSeenClearing = EFalse;
};

// A character typed into a focused text field by the calling thread's
// request: the field's key and modify callbacks are handed to that thread.
void TypeInto(int aDisplay, int aField) {
  KIV_ErrorStruct error{};
  Control_ForceFocus(aField, &error);
  Display_PostKeyEvent(aDisplay, 1, 0, 'k', &error);
  Display_PostKeyEvent(aDisplay, 2, 0, 'k', &error);
}

// The event loop's thread E runs a tapped button's callback, holding the
// button's read lock; thread A clears the button's target meanwhile, and
// the user-interface thread waits for E's callback, serving E's request.
// The idle object is ready on every round of that wait.
TEST_F(NestedWaitTest, AnUnregistrationWaitingForTheEventLoopsCallbackEnds) {
  std::latch ready(1);
  std::latch inCallback(1);
  std::atomic<int> display{0};
  std::atomic<int> button{0};
  KIV_ErrorStruct served{};
  Java(
      [&] {
        KIV_ErrorStruct error{};
        display = Display_New(&error);
        TWindow window(display, &PushButton_New);
        button = window.control;
        Idle(display);
        bool ended = false;
        Fakes().onCallback = [&] {
          const std::string call = LastCall();
          Dispatched(call, display);
          if (call == TimerCall(display, KEndTimer)) ended = true;
          if (call != "ButtonCallback(control)") return;
          inCallback.count_down();
          iClearingWaits.wait();
          int x = 0, y = 0, width = 0, height = 0;
          Control_GetBounds(window.control, &x, &y, &width, &height, &served);
          EXPECT_EQ(width, 100);
        };
        ready.count_down();
        Dispatch(display, [&] { return ended; });
        End(window, display);
      },
      [&] {
        ready.wait();
        TapControl(display);
        inCallback.wait();
        Widget_SetCallbackTarget(button, nullptr);
        KIV_ErrorStruct error{};
        Display_StartTimer(display, 0, KEndTimer, &error);
      });
  EXPECT_EQ(served.error_code, 0);
}

// Thread A's request types into a text field, whose modify callback is
// handed to A;
// the callback waits for a timer of its own in an event loop of its own,
// which the user-interface thread's timer and the idle object's events
// reach through the queue.
TEST_F(NestedWaitTest, AHandedCallbackRunningAnEventLoopUntilItsOwnTimerEnds) {
  Java([&] {
    KIV_ErrorStruct error{};
    const int display = Display_New(&error);
    TWindow window(display, &TextField_New);
    Idle(display);
    bool inCallback = false;
    bool fired = false;
    int callbacks = 0;
    Fakes().onCallback = [&] {
      const std::string call = LastCall();
      Dispatched(call, display);
      if (call == TimerCall(display, KOwnTimer)) fired = true;
      if (call != "TextModifyCallback(control)" || inCallback) return;
      inCallback = true;
      ++callbacks;
      KIV_ErrorStruct nested{};
      Display_StartTimer(display, 0, KOwnTimer, &nested);
      Dispatch(display, [&] { return fired; });
      inCallback = false;
    };
    TypeInto(display, window.control);
    End(window, display);
    EXPECT_TRUE(fired);
    EXPECT_EQ(callbacks, 1) << Calls();
  });
}

// Thread A's request types into a text field, whose modify callback is
// handed to A and holds the field's read lock; thread B clears the field's target, which
// the user-interface thread serves while A's callback runs and which waits
// for that callback; the callback's requests are served from inside B's
// wait.
TEST_F(NestedWaitTest, AnUnregistrationWaitingForAHandedCallbackServesTheCallbacksRequests) {
  std::latch inCallback(1);
  std::atomic<int> field{0};
  int count = -1;
  Java(
      [&] {
        KIV_ErrorStruct error{};
        const int display = Display_New(&error);
        TWindow window(display, &TextField_New);
        field = window.control;
        Idle(display);
        Fakes().onCallback = [&] {
          const std::string call = LastCall();
          Dispatched(call, display);
          if (call != "TextModifyCallback(control)") return;
          inCallback.count_down();
          iClearingWaits.wait();
          KIV_ErrorStruct nested{};
          count = AbstractTextComponent_GetCharCount(window.control, &nested);
        };
        TypeInto(display, window.control);
        End(window, display);
      },
      [&] {
        inCallback.wait();
        Widget_SetCallbackTarget(field, nullptr);
      });
  EXPECT_EQ(count, 1);
}

// Many Java threads at once, each moving and resizing its own shell: the
// move and resize callbacks are handed to the requesting thread and make
// a request each, while the other threads' requests are served inside
// those hand-overs and the idle object runs on every round. Every request
// is answered, every callback runs once in its own thread.
TEST_F(NestedWaitTest, ManyThreadsWithHandedCallbacksThatMakeRequestsLoseNothing) {
  const int KThreads = 8;
  const int KRounds = 300;
  static thread_local int tShell = 0;
  static thread_local int tCallbacks = 0;
  static thread_local int tWrongAnswers = 0;
  std::atomic<int> display{0};
  std::atomic<int> callbacks{0};
  std::atomic<int> wrongAnswers{0};
  std::latch created(1);
  Fakes().onCallback = [] {
    if (!tShell) return;
    ++tCallbacks;
    KIV_ErrorStruct nested{};
    int x = 0, y = 0, width = 0, height = 0;
    Control_GetBounds(tShell, &x, &y, &width, &height, &nested);
    if (nested.error_code != 0 || width < 100) ++tWrongAnswers;
  };
  const auto mover = [&] {
    created.wait();
    KIV_ErrorStruct error{};
    CallbackTarget target{0, "shell"};
    const int shell = target.widgetHandle = Shell_New(display, 0, &error);
    Widget_SetCallbackTarget(shell, &target);
    tShell = shell;
    for (int round = 0; round < KRounds; ++round) {
      const int step = round % 2;
      Control_SetBounds(shell, 10 * step, 30 + 10 * step, 100 + 10 * step, 100 + 10 * step, &error);
    }
    tShell = 0;
    Widget_SetCallbackTarget(shell, nullptr);
    Widget_Dispose(shell, &error);
    callbacks += tCallbacks;
    wrongAnswers += tWrongAnswers;
    ReleaseClientSession();
  };
  Java([&] {
    KIV_ErrorStruct error{};
    display = Display_New(&error);
    Idle(display);
    created.count_down();
    std::vector<std::thread> threads;
    for (int i = 1; i < KThreads; ++i) threads.emplace_back(mover);
    mover();
    for (std::thread& thread : threads) thread.join();
    Fakes().onCallback = nullptr;
    Stop();
    Device_Dispose(display, &error);
  });
  EXPECT_EQ(callbacks, 2 * KThreads * KRounds) << "a move and a resize each round";
  EXPECT_EQ(wrongAnswers, 0);
}

}  // namespace
