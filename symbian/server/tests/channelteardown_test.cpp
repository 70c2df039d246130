// Teardown orders around the event loop and the request channel, on the
// real server and peers, with Java threads that have their own sessions and
// callbacks that run code: the display disposed from a queued event, from
// an event handed through the thread's own request and from the
// user-interface thread; a key listener that disposes its widget; two event
// loops on one queue; a request whose handler leaves. Each row is a short
// Java program; the address lane runs it under AddressSanitizer.
#include <gtest/gtest.h>

#include <e32base.h>
#include <kivaddress.h>
#include <kivinterface.h>
#include <qikfiledialogscript.h>
#include <serverfixture.h>
#include <tavoclientsession.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "display.h"
#include "javaprogram.h"
#include "requestserver.h"

namespace {

// A test's own request, not a toolkit kind: the next request of any thread
// runs out of memory at its first allocation in the user-interface thread.
const TInt KFailNextRequest = 0x7f0001;
const TInt KJavaEscape = 1003;
const TInt KKeyDown = 1;

// The toolkit's server, with the one request above.
class TFailingServer : public TavoServer {
public:
  TFailingServer(CEikAppUi* aAppUi, MDisplayObserver* aObserver) : TavoServer(aAppUi, aObserver) {}
  TInt ServiceDispatchL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) override {
    if (aCode == KFailNextRequest) {
      iFailNext = ETrue;
      return 0;
    }
    if (iFailNext) {
      iFailNext = EFalse;
      __UHEAP_FAILNEXT(1);
    }
    const TInt result = TavoServer::ServiceDispatchL(aCode, a0, a1, a2, a3);
    __UHEAP_RESET;
    return result;
  }

private:
  TBool iFailNext = EFalse;
};

TBool StartsWith(const std::string& aText, const std::string& aStart) { return aText.rfind(aStart, 0) == 0; }

class ChannelTeardownTest : public RequestServerTest {
public:
  // Runs aProgram in a new thread as a Java thread, with the session the
  // C interface makes for it, released when the program ends.
  void Java(const std::function<void()>& aProgram) {
    RunClient([&] {
      aProgram();
      ReleaseClientSession();
    });
  }
  const std::vector<std::string>& Log() const { return iLog; }

protected:
  TavoServer* StartServerL() override { return StartOwnServerL<TFailingServer>(); }
};

// The calling thread's next call is served: through a new session where
// the last one was released.
void ExpectServed() {
  KIV_ErrorStruct error{};
  const int display = Display_New(&error);
  EXPECT_NE(display, 0) << "the thread's calls are no longer served";
  Device_Dispose(display, &error);
}

// An "Escape closes it" listener of a text field: on the key's down it
// disposes the field (and with aDisplayToo its shell and the display) and
// leaves the key unconsumed.
void KeyListenerDisposes(ChannelTeardownTest& aTest, TBool aDisplayToo) {
  aTest.Java([aDisplayToo] {
    KIV_ErrorStruct error{};
    const int display = Display_New(&error);
    TWindow window(display, &TextField_New);
    Control_ForceFocus(window.control, &error);
    Fakes().keyConsumed = 0;
    bool disposed = false;
    Fakes().onCallback = [&] {
      if (!StartsWith(LastCall(), "ControlKeyCallback(control,1,")) return;
      window.DisposeControl();
      if (aDisplayToo) {
        window.DisposeShell();
        Device_Dispose(display, &error);
      }
      disposed = true;
    };
    Display_PostKeyEvent(display, KKeyDown, KJavaEscape, 27, &error);
    Dispatch(display, [&] { return disposed; });
    Fakes().onCallback = nullptr;
    if (!aDisplayToo) {
      window.DisposeShell();
      Device_Dispose(display, &error);
    }
  });
}

struct TTeardownCase {
  const char* name;
  void (*run)(ChannelTeardownTest& aTest);
};

class TeardownOrderTest : public ChannelTeardownTest, public ::testing::WithParamInterface<TTeardownCase> {};

TEST_P(TeardownOrderTest, LeavesNothingDanglingAndTheThreadGoesOn) { GetParam().run(*this); }

const TTeardownCase KTeardownCases[] = {
    {"DisplayDisposedByAQueuedTimerEvent",
     [](ChannelTeardownTest& aTest) {
       aTest.Java([] {
         KIV_ErrorStruct error{};
         const int display = Display_New(&error);
         Display_StartTimer(display, 0, 7, &error);
         bool fired = false;
         Fakes().onCallback = [&] {
           fired = true;
           Device_Dispose(display, &error);
         };
         Dispatch(display, [&] { return fired; });
         Fakes().onCallback = nullptr;
         EXPECT_EQ(Calls(), "DisplayTimerCallback(" + std::to_string(display) + ",7)");
         // A later call of the thread makes a session of its own.
         ExpectServed();
       });
     }},
    {"DisplayDisposedByAQueuedButtonEvent",
     [](ChannelTeardownTest& aTest) {
       aTest.Java([] {
         KIV_ErrorStruct error{};
         const int display = Display_New(&error);
         TWindow window(display, &PushButton_New);
         bool disposed = false;
         Fakes().onCallback = [&] {
           if (LastCall() != "ButtonCallback(control)") return;
           window.DisposeControl();
           window.DisposeShell();
           Device_Dispose(display, &error);
           disposed = true;
         };
         TapControl(display);
         Dispatch(display, [&] { return disposed; });
         Fakes().onCallback = nullptr;
       });
     }},
    {"DisplayDisposedByAnEventHandedThroughTheThreadsRequest",
     [](ChannelTeardownTest& aTest) {
       aTest.Java([&] {
         KIV_ErrorStruct error{};
         const int display = Display_New(&error);
         const int shell = Shell_New(display, 0, &error);
         CallbackTarget target{shell, "shell"};
         Widget_SetCallbackTarget(shell, &target);
         TavoClientSession* session = GetClientSession();
         // The activation reaches this thread inside its own request.
         Fakes().onCallback = [&] {
           if (LastCall() != "ShellCallback(shell,205)") return;
           Widget_SetCallbackTarget(shell, nullptr);
           Widget_Dispose(shell, &error);
           Device_Dispose(display, &error);
           EXPECT_EQ(GetClientSession(), session) << "released inside the request";
         };
         Control_SetVisible(shell, 1, &error);
         Fakes().onCallback = nullptr;
         EXPECT_EQ(error.error_code, 0);
         EXPECT_NE(Calls().find("ShellCallback(shell,205)"), std::string::npos) << Calls();
         // Released when the request returned: the next call connects anew.
         ExpectServed();
       });
       EXPECT_EQ(aTest.Log().back(), "changed(none)");
     }},
    {"DisplayDisposedByATimerWhileTheThreadWaitsInAFileDialog",
     [](ChannelTeardownTest& aTest) {
       aTest.Java([] {
         KIV_ErrorStruct error{};
         const int display = Display_New(&error);
         const int shell = Shell_New(display, 0, &error);
         const int dialog = FileDialog_New(shell, 0, &error);
         // A timer of the display expires while the dialog is open: its
         // event reaches this thread inside its request.
         qikfiledialog::Script({qikfiledialog::Inspect([display](const qikfiledialog::TRun&) {
                                  AddressOf<CDisplay>(display)->getEventPoster()->postDisplayTimerEvent(display, 9);
                                }),
                                qikfiledialog::Cancel()});
         TavoClientSession* session = GetClientSession();
         bool fired = false;
         Fakes().onCallback = [&] {
           if (!StartsWith(LastCall(), "DisplayTimerCallback(")) return;
           fired = true;
           Widget_Dispose(shell, &error);
           Device_Dispose(display, &error);
           EXPECT_EQ(GetClientSession(), session) << "released inside the request";
         };
         FileDialog_Open(dialog, &error);
         Fakes().onCallback = nullptr;
         EXPECT_TRUE(fired);
         // Java lets go of the dialog after it returned, the display gone.
         Widget_Dispose(dialog, &error);
         ExpectServed();
       });
       qikfiledialog::Reset();
     }},
    {"KeyListenerDisposesItsWidgetAndLeavesTheKey",
     [](ChannelTeardownTest& aTest) { KeyListenerDisposes(aTest, EFalse); }},
    {"KeyListenerDisposesTheDisplayAndLeavesTheKey",
     [](ChannelTeardownTest& aTest) { KeyListenerDisposes(aTest, ETrue); }},
    {"DisplayDisposedInTheUserInterfaceThread",
     [](ChannelTeardownTest& aTest) {
       int display = 0;
       aTest.Java([&] {
         KIV_ErrorStruct error{};
         display = Display_New(&error);
       });
       // This thread's slot holds the server's own client, which the server
       // deletes when it goes.
       TAny* const own = Dll::Tls();
       KIV_ErrorStruct error{};
       Device_Dispose(display, &error);
       EXPECT_EQ(Dll::Tls(), own);
       ExpectServed();
     }},
    {"TwoEventLoopsShareOneQueue",
     [](ChannelTeardownTest& aTest) {
       static const int KTimers = 40;
       aTest.Java([] {
         KIV_ErrorStruct error{};
         const int display = Display_New(&error);
         for (int id = 1; id <= KTimers; ++id) Display_StartTimer(display, 0, id, &error);
         std::atomic<int> ran{0};
         // The first callback waits until the other loop has run one too:
         // it gets there only while an event that runs leaves the rest of
         // the queue to the other thread. (The bound only ends a wait that
         // would never end.)
         std::mutex lock;
         std::condition_variable changed;
         std::set<std::thread::id> dispatchers;
         Fakes().onCallback = [&] {
           std::unique_lock hold(lock);
           dispatchers.insert(std::this_thread::get_id());
           changed.notify_all();
           changed.wait_for(hold, std::chrono::seconds(20), [&] { return dispatchers.size() == 2; });
           ++ran;
         };
         // Both threads poll: one sleeper at a time is all a display keeps.
         const auto loop = [&] {
           KIV_ErrorStruct own{};
           while (ran < KTimers) {
             if (!Display_ReadAndDispatch(display, &own)) std::this_thread::yield();
           }
         };
         std::thread other([&] {
           loop();
           ReleaseClientSession();
         });
         loop();
         other.join();
         Fakes().onCallback = nullptr;
         EXPECT_EQ(ran, KTimers);
         EXPECT_EQ(dispatchers.size(), 2u) << "one loop ran every event";
         const std::string calls = Calls();
         for (int id = 1; id <= KTimers; ++id) {
           const std::string call = "," + std::to_string(id) + ")";
           const size_t first = calls.find(call);
           EXPECT_NE(first, std::string::npos) << id;
           EXPECT_EQ(calls.find(call, first + 1), std::string::npos) << "timer " << id << " ran twice";
         }
         Device_Dispose(display, &error);
       });
     }},
    {"LeavingRequestReportsItsCodeAndTheThreadGoesOn",
     [](ChannelTeardownTest& aTest) {
       aTest.Java([] {
         KIV_ErrorStruct error{};
         const int display = Display_New(&error);
         GetClientSession()->SendMessageAndWait(KFailNextRequest, 0, 0, 0, 0);
         EXPECT_EQ(Color_New(display, 1, 2, 3, &error), 0);
         EXPECT_EQ(error.error_code, KErrNoMemory);
         KIV_ErrorStruct next{};
         const int colour = Color_New(display, 1, 2, 3, &next);
         EXPECT_NE(colour, 0);
         EXPECT_EQ(next.error_code, 0);
         Color_Dispose(colour, &next);
         Device_Dispose(display, &next);
       });
     }},
    {"LeavingNestedRequestFailsAloneInsideItsEvent",
     [](ChannelTeardownTest& aTest) {
       aTest.Java([] {
         KIV_ErrorStruct error{};
         const int display = Display_New(&error);
         const int shell = Shell_New(display, 0, &error);
         CallbackTarget target{shell, "shell"};
         Widget_SetCallbackTarget(shell, &target);
         KIV_ErrorStruct failed{};
         int colour = 0;
         Fakes().onCallback = [&] {
           if (LastCall() != "ShellCallback(shell,205)") return;
           GetClientSession()->SendMessageAndWait(KFailNextRequest, 0, 0, 0, 0);
           EXPECT_EQ(Color_New(display, 1, 2, 3, &failed), 0);
           KIV_ErrorStruct next{};
           colour = Color_New(display, 1, 2, 3, &next);
           EXPECT_EQ(next.error_code, 0);
         };
         Control_SetVisible(shell, 1, &error);
         Fakes().onCallback = nullptr;
         EXPECT_EQ(failed.error_code, KErrNoMemory);
         EXPECT_NE(colour, 0);
         EXPECT_EQ(error.error_code, 0) << "the request the event ran in succeeded";
         ExpectServed();
         Color_Dispose(colour, &error);
         Widget_SetCallbackTarget(shell, nullptr);
         Widget_Dispose(shell, &error);
         Device_Dispose(display, &error);
       });
     }},
};

INSTANTIATE_TEST_SUITE_P(Orders, TeardownOrderTest, ::testing::ValuesIn(KTeardownCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

}  // namespace
