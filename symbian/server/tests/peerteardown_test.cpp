// What Java still holds when a peer goes: the scroll bars that a container
// hands out, the graphics contexts opened on a widget, also by a callback
// of it that runs in another Java thread while the widget is disposed, and
// a control's default font. Each row is a Java program's story, told by
// client threads through the channel against the real server and peers;
// the user-interface thread then checks that no context outlived its
// widget in the validity list. Use after free shows in the address
// sanitizer's lane.
#include <eikscrlb.h>
#include <gtest/gtest.h>
#include <iclfixtures.h>
#include <kivaddress.h>
#include <kivinterface.h>

#include <functional>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "display.h"
#include "eventposter.h"
#include "graphicspeer.h"
#include "requestserver.h"
#include "stylebits.h"
#include "toolkitfakes.h"

namespace {

const TInt KBothBars = 0x30000;

// The toolkit server, telling the test in its own thread when a widget
// dispose request begins.
class TDisposeWatchingServer : public TavoServer {
public:
  using TavoServer::TavoServer;
  TInt ServiceDispatchL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) override {
    if (aCode == EWidget_Dispose && iDisposeBegins) iDisposeBegins();
    return TavoServer::ServiceDispatchL(aCode, a0, a1, a2, a3);
  }

  std::function<void()> iDisposeBegins;
};

class PeerTeardownTest;

// One story's Java side: its first client thread, a display with a frame
// in it, and the contexts that must be gone from the validity list when
// the story has ended.
struct TStory {
  PeerTeardownTest& iTest;
  TTestSession& iSession;
  TClient iRequest;
  TInt iDisplay;
  TInt iFrame;
  std::vector<TInt> iGone;
  // Posts a focus event for the target in the user-interface thread; it is
  // queued, as no request is running.
  CallbackTarget* iPostFor = nullptr;
  CServerStep* iPost;
};

struct TTeardownCase {
  const char* iName;
  void (*iStory)(TStory& aStory);
};

void PrintTo(const TTeardownCase& aCase, std::ostream* aOut) { *aOut << aCase.iName; }

class PeerTeardownTest : public RequestServerTest, public ::testing::WithParamInterface<TTeardownCase> {
public:
  TDisposeWatchingServer& Server() { return *static_cast<TDisposeWatchingServer*>(iServer); }

protected:
  TavoServer* StartServerL() override { return StartOwnServerL<TDisposeWatchingServer>(); }
};

// The story's first thread takes an event of aWidget from the display's
// queue and runs its callback, which has a second thread dispose of
// aDisposed and, once that dispose has begun, runs aInCallback: the dispose
// waits for the running callback meanwhile, serving its requests and
// running the user-interface thread's active objects.
void RunInACallbackDuringTheDispose(TStory& aStory, TInt aWidget, TInt aDisposed,
                                    const std::function<void()>& aInCallback) {
  CallbackTarget target{aWidget, "widget"};
  aStory.iRequest(EWidget_SetCallbackTarget, aWidget, At(target));
  aStory.iPostFor = &target;
  aStory.iPost->Take();
  std::binary_semaphore begun(0);
  aStory.iTest.Server().iDisposeBegins = [&] { begun.release(); };
  std::thread disposer;
  TBool ran = EFalse;  // the callbacks that aInCallback waits for run as they are
  Fakes().session = &aStory.iSession;
  Fakes().onCallback = [&] {
    if (ran) return;
    ran = ETrue;
    disposer = std::thread([&] {
      TTestSession session;
      ASSERT_EQ(session.Connect(), KErrNone);
      session.SendMessageAndWait(EWidget_Dispose, aDisposed, 0, 0, 0);
      session.Close();
    });
    begun.acquire();
    aInCallback();
  };
  KIV_ErrorStruct error{};
  EXPECT_EQ(Display_ReadAndDispatch(aStory.iDisplay, &error), 1);
  Fakes().onCallback = nullptr;
  Fakes().session = nullptr;
  disposer.join();
  aStory.iTest.Server().iDisposeBegins = nullptr;
}

void OpenContextInACallbackDuringTheDispose(TStory& aStory, TInt aWidget, TInt aDisposed) {
  TInt context = 0;
  RunInACallbackDuringTheDispose(aStory, aWidget, aDisposed, [&] {
    KIV_ErrorStruct error{};
    context = Control_NewGraphics(aWidget, &error);
  });
  EXPECT_NE(context, 0);
  aStory.iGone.push_back(context);
}

const TTeardownCase KTeardownCases[] = {
    // The bar stays the container's: the container still lays it out and
    // counts it in its insets.
    {"JavaDisposingAContainersBarLeavesItToTheContainer",
     [](TStory& aStory) {
       const TInt container = aStory.iRequest(EComposite_New, aStory.iFrame, KBothBars);
       const TInt bar = aStory.iRequest(EScrollable_GetVerticalBar, container);
       ASSERT_NE(bar, 0);
       EXPECT_EQ(aStory.iRequest(EWidget_Dispose, bar), 0);
       TRect insets;
       aStory.iRequest(EScrollable_GetInsets, container, At(insets));
       const TInt breadth = CEikScrollBar::DefaultScrollBarBreadth();
       EXPECT_EQ(insets, TRect(0, 0, breadth, breadth));
       EXPECT_EQ(aStory.iRequest(EScrollable_GetVerticalBar, container), bar);
       EXPECT_EQ(aStory.iRequest(EAdjustable_GetMaximum, bar), 100);
       EXPECT_EQ(aStory.iRequest(EAdjustable_GetValue, bar), 0);
       aStory.iRequest(EWidget_Dispose, container);
     }},
    {"AContextOnAContainersBarGoesWithTheContainer",
     [](TStory& aStory) {
       const TInt container = aStory.iRequest(EComposite_New, aStory.iFrame, KBothBars);
       const TInt context =
           aStory.iRequest(EControl_NewGraphics, aStory.iRequest(EScrollable_GetVerticalBar, container));
       EXPECT_NE(context, 0);
       aStory.iGone.push_back(context);
       aStory.iRequest(EWidget_Dispose, container);
     }},
    {"AContextThatTheWidgetsCallbackOpensWhileItIsDisposedGoesWithIt",
     [](TStory& aStory) {
       const TInt container = aStory.iRequest(EComposite_New, aStory.iFrame, 0);
       OpenContextInACallbackDuringTheDispose(aStory, container, container);
     }},
    {"AContextThatABarsCallbackOpensWhileItsContainerIsDisposedGoesWithIt",
     [](TStory& aStory) {
       const TInt container = aStory.iRequest(EComposite_New, aStory.iFrame, KStyleVerticalBar);
       OpenContextInACallbackDuringTheDispose(aStory, aStory.iRequest(EScrollable_GetVerticalBar, container),
                                              container);
     }},
    // A decoder answers its request from the user-interface thread's
    // scheduler, which runs while the dispose waits.
    {"AnImageThatTheWidgetsCallbackDecodesWhileItIsDisposedIsMade",
     [](TStory& aStory) {
       const TInt container = aStory.iRequest(EComposite_New, aStory.iFrame, 0);
       const std::vector<TUint8> png = IclFixture("rgba.png");
       TInt image = 0;
       RunInACallbackDuringTheDispose(aStory, container, container, [&] {
         KIV_ErrorStruct error{};
         image = Image_NewFromFileData(0, const_cast<TUint8*>(png.data()), TInt(png.size()), &error);
         EXPECT_EQ(error.error_code, 0);
       });
       EXPECT_NE(image, 0);
       aStory.iRequest(EImage_Dispose, image);
     }},
    // A nested event loop, as a modal dialog runs one, waits for a timer
    // that the scheduler fires.
    {"ATimerThatTheWidgetsCallbackWaitsForWhileItIsDisposedFires",
     [](TStory& aStory) {
       const TInt container = aStory.iRequest(EComposite_New, aStory.iFrame, 0);
       RunInACallbackDuringTheDispose(aStory, container, container, [&] {
         KIV_ErrorStruct error{};
         Display_StartTimer(aStory.iDisplay, 1, 7, &error);
         while (LastCall().rfind("DisplayTimerCallback", 0) != 0) {
           if (!Display_ReadAndDispatch(aStory.iDisplay, &error)) Display_Sleep(aStory.iDisplay, &error);
         }
       });
     }},
    // The font is the control's: it answers until the control goes, which
    // frees it once.
    {"JavaDisposingAControlsDefaultFontLeavesItToTheControl",
     [](TStory& aStory) {
       const TInt control = aStory.iRequest(EComposite_New, aStory.iFrame, 0);
       const TInt font = aStory.iRequest(EControl_GetDefaultFont, control);
       ASSERT_NE(font, 0);
       EXPECT_EQ(aStory.iRequest(EFont_Dispose, font), 0);
       EXPECT_GT(aStory.iRequest(EFont_GetAscent, font), 0);
       EXPECT_EQ(aStory.iRequest(EControl_GetDefaultFont, control), font) << "the same font each time";
       aStory.iRequest(EWidget_Dispose, control);
     }},
};

TEST_P(PeerTeardownTest, NothingOutlivesItsOwner) {
  TStory* story = nullptr;
  CServerStep post([&] {
    CDisplay* display = AddressOf<CDisplay>(story->iDisplay);
    EXPECT_EQ(display->getEventPoster()->postComponentFocusEvent(story->iPostFor, 1), 1);
  });
  std::vector<TInt> gone;
  Client([&](TTestSession& aSession) {
    TClient request{aSession};
    const TInt display = request(EDisplay_New);
    TStory told{*this, aSession, request, display, request(EShell_New, display, 0), {}, nullptr, &post};
    story = &told;
    GetParam().iStory(told);
    request(EWidget_Dispose, told.iFrame);
    request(EDevice_Dispose, display);
    gone = told.iGone;
  });
  for (TInt context : gone) {
    EXPECT_FALSE(iServer->IsListedGraphics(AddressOf<CGraphicsPeer>(context))) << "a context outlived its widget";
  }
}

INSTANTIATE_TEST_SUITE_P(Stories, PeerTeardownTest, ::testing::ValuesIn(KTeardownCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

}  // namespace
