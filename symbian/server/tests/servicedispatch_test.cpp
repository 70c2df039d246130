// The request dispatcher over the core kinds, as the user-interface
// thread's own client reaches it: the kinds and their unknown operations,
// display creation, frames and containers made by request, the device's
// records and name lists, the client rectangle, the graphics validity list
// and widget disposal.
#include <gtest/gtest.h>
#include <kivrequests.h>

#include <badesca.h>
#include <kivaddress.h>
#include <tavoserver.h>

#include <string>

#include "displayfixture.h"
#include "framepeer.h"
#include "graphicspeer.h"
#include "serversideconnectionprovider.h"
#include "textpeers.h"

namespace {

// A server of the fixture's application UI that shows its validity list.
class TDispatchServer : public TavoServer {
public:
  // Hands the fixture's application UI and display observer straight to TavoServer, so requests
  // reach the same display and view the fixture checks.
  TDispatchServer(CEikAppUi* aAppUi, MDisplayObserver* aObserver) : TavoServer(aAppUi, aObserver) {}
  using TavoServer::IsListedGraphics;
  // Counts the graphics contexts still held in the validity list, so a test can see how many a
  // dispose request removed.
  TInt ListedGraphics() const { return fGraphicsPeerArray.Count(); }
  // Exposes the server's connection provider, which each display made by request is expected to
  // share.
  const MConnectionProvider* Provider() const { return fConnectionProvider; }
};

// Drives ServiceDispatchL directly in this thread, with no session or channel, on top of the
// DisplayTest fixture's display and view.
class DispatchTest : public DisplayTest {
protected:
  DispatchTest() {
    TFullName name;
    TavoServer::GetServerName(name);
    // Starts the server under this process's toolkit name; a failure is only recorded, so the test
    // still runs.
    TRAPD(error, iServer.StartL(name));
    EXPECT_EQ(error, KErrNone);
  }
  ~DispatchTest() override {
    // Disposes peers made through Make newest first, so a child goes before its parent: after
    // frame, child and composite were made, composite goes first and frame last.
    for (auto it = iMade.rbegin(); it != iMade.rend(); ++it) Request(EWidget_Dispose, *it);
  }

  // The request's result; a leave comes back as "leave <code>".
  std::string Answer(TInt aCode, TInt a0 = 0, TInt a1 = 0, TInt a2 = 0, TInt a3 = 0) {
    TInt result = 0;
    // A leave becomes the string "leave " plus its code, so a KErrNotFound leave reads "leave -1";
    // a result reads as its decimal value.
    TRAPD(error, result = iServer.ServiceDispatchL(aCode, a0, a1, a2, a3));
    return error ? "leave " + std::to_string(error) : std::to_string(result);
  }
  TInt Request(TInt aCode, TInt a0 = 0, TInt a1 = 0, TInt a2 = 0, TInt a3 = 0) {
    TInt result = 0;
    // Unlike Answer, any leave fails the test, with the request code printed in hex; the answer is
    // then 0, the value result started with.
    TRAPD(error, result = iServer.ServiceDispatchL(aCode, a0, a1, a2, a3));
    EXPECT_EQ(error, KErrNone) << std::hex << aCode;
    return result;
  }
  // A peer made by request, disposed of by request at the end.
  TInt Make(TInt aCode, TInt aParent, TInt aStyle = 0) {
    // Every peer made here must get a nonzero handle and is recorded for disposal when the fixture
    // ends.
    const TInt handle = Request(aCode, aParent, aStyle);
    EXPECT_NE(handle, 0);
    iMade.push_back(handle);
    return handle;
  }

  // Built after the DisplayTest base, so iAppUi and iObserver already exist when the server takes
  // them.
  TDispatchServer iServer{iAppUi, &iObserver};
  std::vector<TInt> iMade;
};

// One dispatcher case: the instance name, the request code and the expected Answer string.
struct TCodeCase {
  const char* name;
  TInt code;
  const char* answer;
};

class DispatchCodeTest : public DispatchTest, public ::testing::WithParamInterface<TCodeCase> {};

// Operations that no table lists answer 0 whatever the handle.
TEST_P(DispatchCodeTest, AnswersAsTheKindSays) {
  // Passes the display's handle first and 1, 2, 3 after it, so an operation that used its
  // arguments would get a real handle.
  const TInt display = AddressValue(iDisplay);
  EXPECT_EQ(Answer(GetParam().code, display, 1, 2, 3), GetParam().answer);
}

// As the case names read, a code's low 16 bits pick an operation within its kind: 0xFFFF is kind
// zero's last operation, 0x22FFFF the dialog kind's.
const TCodeCase KCodeCases[] = {
    {"KindZero", 0, "0"},
    {"KindZeroLast", 0xFFFF, "0"},
    {"KindWithoutHandler", 0x0C0001, "leave -1"},
    {"ImageKindHere", EImage_NewFromFile, "leave -1"},
    {"KindAboveTheLast", 0x270001, "leave -1"},
    {"NegativeCode", -1, "leave -1"},
    {"ContainerUnknown", 0x20002, "0"},
    {"ComponentUnused9", 0x30009, "0"},
    {"ComponentUnused10", 0x30010, "0"},
    {"FrameUnused", 0x40009, "0"},
    {"DisplayUnused", 0x50002, "0"},
    {"DisplayPastTheLast", 0x50011, "0"},
    {"DeviceUnused", 0x60006, "0"},
    {"ScrollableUnused", 0xA0002, "0"},
    {"WidgetUnknown", 0xB0004, "0"},
    {"OSUnused", 0xD0002, "0"},
    {"Dialog", 0x220001, "0"},
    {"DialogLast", 0x22FFFF, "0"},
    {"PopupMenuUnused", 0x260003, "0"},
};

// Names each instance after its case, for example
// Codes/DispatchCodeTest.AnswersAsTheKindSays/KindZero.
INSTANTIATE_TEST_SUITE_P(Codes, DispatchCodeTest, ::testing::ValuesIn(KCodeCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(DispatchTest, EachDisplayRequestMakesADisplayWithTheServersProvider) {
  // Clears what the observer logged before, so only the two creations and two disposals are
  // compared.
  TakeLog();
  CDisplay* first = AddressOf<CDisplay>(Request(EDisplay_New, 99));
  CDisplay* second = AddressOf<CDisplay>(Request(EDisplay_New));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first, second);
  EXPECT_EQ(first->getEventPoster()->ConnectionProvider(), iServer.Provider());
  EXPECT_EQ(second->getEventPoster()->ConnectionProvider(), iServer.Provider());
  // Each creation logs one "changed", and each device disposal one "changed(none)".
  EXPECT_EQ(TakeLog(), "changed changed");
  Request(EDevice_Dispose, AddressValue(first));
  Request(EDevice_Dispose, AddressValue(second));
  EXPECT_EQ(TakeLog(), "changed(none) changed(none)");
}

TEST_F(DispatchTest, FramesAndContainersAreMadeByRequest) {
  const TInt frame = Make(EShell_New, AddressValue(iDisplay));
  // Both shells are made under the fixture's display, yet it lists only one open frame.
  const TInt child = Make(EShell_NewChild, frame, 0x800);
  const TInt composite = Make(EComposite_New, frame, 0x20000);
  EXPECT_EQ(iDisplay->GetOpenFrames().Count(), 1);
  EXPECT_EQ(AddressOf<CFramePeer>(child)->GetFrameParent(), AddressOf<CFramePeer>(frame));
  EXPECT_EQ(AddressOf<CContainerPeer>(composite)->getParent(), AddressOf<CContainerPeer>(frame));
  EXPECT_EQ(Request(EWidget_GetDisplay, composite), AddressValue(iDisplay));
  EXPECT_NE(Request(EScrollable_GetVerticalBar, composite), 0) << "its vertical bar";
  // The composite, made with this style, has a vertical bar but answers 0 for the horizontal one.
  EXPECT_EQ(Request(EScrollable_GetHorizontalBar, composite), 0);

  const TPtrC title(u"Title");
  Request(EShell_SetText, frame, AddressValue(&title));
  EXPECT_EQ(iView->iText.Compare(title), 0);
  for (TInt code : {EShell_GetMinimized, EShell_GetMaximized}) EXPECT_EQ(Request(code, frame), 0);
  Request(EShell_SetMinimized, frame, 1);
  Request(EShell_SetMaximized, frame, 1);
  // After both setters, the minimized query still answers 0.
  EXPECT_EQ(Request(EShell_GetMinimized, frame), 0);

  const TPoint position(5, 6);
  const TSize size(70, 80);
  Request(EControl_SetBounds, composite, AddressValue(&position), AddressValue(&size));
  TRect bounds;
  Request(EControl_GetBounds, composite, AddressValue(&bounds));
  // Bounds are position plus size: 5 + 70 = 75 and 6 + 80 = 86.
  EXPECT_EQ(bounds, TRect(5, 6, 75, 86));
  Request(EControl_SetVisible, frame, 1);
  // Showing the parent frame makes its child shell the active frame.
  EXPECT_EQ(iDisplay->GetActiveFrame(), AddressOf<CFramePeer>(child)) << "in front of its parent";
}

TEST_F(DispatchTest, TheDeviceAnswersWithRecordsItKeeps) {
  const TInt display = AddressValue(iDisplay);
  const TRect* bounds = AddressOf<TRect>(Request(EDevice_GetBounds, display));
  ASSERT_NE(bounds, nullptr);
  EXPECT_EQ(*bounds, TRect(0, 0, 240, 320));
  // The device hands back the address of one record it keeps, not a new record on each request.
  EXPECT_EQ(Request(EDevice_GetBounds, display), AddressValue(bounds)) << "the same record each time";
  const TPoint* dpi = AddressOf<TPoint>(Request(EDevice_GetDPI, display));
  ASSERT_NE(dpi, nullptr);
  EXPECT_GT(dpi->iX, 0);
  EXPECT_EQ(Request(EDevice_GetDepth, display), 16);
  const TInt names = Request(EDevice_GetTypefaces, display, 1);
  EXPECT_NE(names, 0);
  EXPECT_EQ(Request(EDevice_FreeStringArray, names), 0);
  // Freeing a name list answers 0, and a null list is accepted too.
  EXPECT_EQ(Request(EDevice_FreeStringArray, 0), 0) << "no list, nothing";
}

TEST_F(DispatchTest, TheOSKindFillsTheClientRectangleAndSwitchesTheVirtualCursor) {
  TRect rect;
  Request(EOS_GetClientRect, AddressValue(&rect));
  // The client rectangle spans the full 240-pixel width and rows 26 to 320.
  EXPECT_EQ(rect, TRect(0, 26, 240, 320));
  Request(EOS_SetVirtualCursor, 1);
  EXPECT_EQ(iEnv->VirtualCursor().CursorState(*iEnv), TEikVirtualCursor::EOn);
  Request(EOS_SetVirtualCursor, 0);
  EXPECT_EQ(iEnv->VirtualCursor().CursorState(*iEnv), TEikVirtualCursor::EOff);
}

// A control's contexts leave the validity list with it; a context that
// was never listed is not a graphics context made by request.
TEST_F(DispatchTest, DisposingAControlTakesItsContextsOutOfTheValidityList) {
  const TInt frame = Make(EShell_New, AddressValue(iDisplay));
  // Made without Make because the test disposes it itself; the frame's disposal at the end removes
  // nothing further from the list.
  const TInt composite = Request(EComposite_New, frame, 0);
  CGraphicsPeer* first = AddressOf<CGraphicsPeer>(Request(EControl_NewGraphics, composite));
  CGraphicsPeer* second = AddressOf<CGraphicsPeer>(Request(EControl_NewGraphics, composite));
  const TInt other = Request(EControl_NewGraphics, frame);
  EXPECT_TRUE(iServer.IsListedGraphics(first));
  EXPECT_TRUE(iServer.IsListedGraphics(second));
  // Three contexts, two of the composite and one of the frame; disposing the composite leaves only
  // the frame's.
  EXPECT_EQ(iServer.ListedGraphics(), 3);
  Request(EWidget_Dispose, composite);
  EXPECT_FALSE(iServer.IsListedGraphics(first));
  EXPECT_FALSE(iServer.IsListedGraphics(second));
  EXPECT_TRUE(iServer.IsListedGraphics(AddressOf<CGraphicsPeer>(other)));
  EXPECT_EQ(iServer.ListedGraphics(), 1);
}

TEST_F(DispatchTest, AWidgetDisposedWhileItsEventIsQueuedLosesTheEvent) {
  const TInt frame = Make(EShell_New, AddressValue(iDisplay));
  const TInt composite = Request(EComposite_New, frame, 0);
  CallbackTarget target{composite, "composite"};
  EXPECT_EQ(Request(EWidget_SetCallbackTarget, composite, AddressValue(&target)), 0) << "no target before";
  // Drops earlier calls so only what the dispose triggers is compared.
  TakeCalls();
  CEventPoster* poster = iDisplay->getEventPoster();
  // Posting answers 1 and leaves an event queued for the composite until the dispose request
  // deletes it.
  EXPECT_EQ(poster->postComponentFocusEvent(&target, 1), 1);
  ASSERT_NE(poster->NextEvent(), nullptr);
  Request(EWidget_Dispose, composite);
  EXPECT_EQ(TakeCalls(), "") << "the queued event was deleted, not run";
  EXPECT_EQ(poster->NextEvent(), nullptr);
}

TEST_F(DispatchTest, TheCallbackTargetRequestAnswersThePreviousTarget) {
  const TInt frame = Make(EShell_New, AddressValue(iDisplay));
  CallbackTarget first{frame, "first"}, second{frame, "second"};
  // Each set answers the previous target, 0 when there was none; setting 0 clears it and answers
  // the last one.
  EXPECT_EQ(Request(EWidget_SetCallbackTarget, frame, AddressValue(&first)), 0);
  EXPECT_EQ(Request(EWidget_SetCallbackTarget, frame, AddressValue(&second)), AddressValue(&first));
  EXPECT_EQ(Request(EWidget_SetCallbackTarget, frame, 0), AddressValue(&second));
}

// A text area's bar is the area's: a dispose request of the bar leaves it
// working and registered, and it leaves the registry with the area.
TEST_F(DispatchTest, ATextAreasBarGoesOnlyWithTheArea) {
  const TInt frame = Make(EShell_New, AddressValue(iDisplay));
  // Made directly rather than by request, so the bar is the area's own and not a peer the fixture
  // disposes.
  CTextAreaPeer* area = new CTextAreaPeer(AddressOf<CContainerPeer>(frame), 0x20000);
  area->ConstructL();
  const TInt bar = Request(EScrollable_GetVerticalBar, AddressValue(area));
  ASSERT_NE(bar, 0);
  CallbackTarget target{bar, "bar"};
  Request(EWidget_SetCallbackTarget, bar, AddressValue(&target));
  // A dispose request for the bar is ignored, as the next three checks show.
  Request(EWidget_Dispose, bar);
  EXPECT_EQ(Request(EScrollable_GetVerticalBar, AddressValue(area)), bar) << "the same bar, still the area's";
  CEventPoster* poster = iDisplay->getEventPoster();
  EXPECT_EQ(poster->postComponentFocusEvent(&target, 1), 1) << "still registered";
  ASSERT_NE(poster->NextEvent(), nullptr);
  // A context made for the bar is listed until the area goes.
  const TInt context = Request(EControl_NewGraphics, bar);
  ASSERT_NE(context, 0);
  TakeCalls();
  Request(EWidget_Dispose, AddressValue(area));
  EXPECT_EQ(TakeCalls(), "") << "the bar's queued event went with the area";
  EXPECT_EQ(poster->NextEvent(), nullptr);
  EXPECT_FALSE(iServer.IsListedGraphics(AddressOf<CGraphicsPeer>(context))) << "the bar's context went too";
  // The context is no longer listed, so its own dispose request answers 0 and does nothing.
  EXPECT_EQ(Request(EGraphics_Dispose, context), 0) << "its dispose is ignored";
}

struct TEventCodeCase {
  const char* name;
  TInt type;
};

class KeyEventCodeTest : public DispatchTest, public ::testing::WithParamInterface<TEventCodeCase> {};

// A key request's type is Java's int: one that names no window-server
// event code does nothing and answers 0 (the undefined-behaviour sanitizer
// sees an int outside the enumeration passed on as its type).
TEST_P(KeyEventCodeTest, OnlyEventCodesReachTheControlAndTheAnswerIs0) {
  // Each type runs on a fresh frame and text area, so one case cannot leave text for another.
  const TInt frame = Make(EShell_New, AddressValue(iDisplay));
  CTextAreaPeer* area = new CTextAreaPeer(AddressOf<CContainerPeer>(frame), 0x20000);
  area->ConstructL();  // goes with the frame
  const TInt field = AddressValue(area);
  const TKeyEvent key{'a', 'A', 0, 0};
  // Every type, whether an event code or not, gets the answer "0", and the area's text stays
  // empty.
  EXPECT_EQ(Answer(EControl_ProcessKeyEvent, field, AddressValue(&key), GetParam().type), "0");
  EXPECT_EQ(Request(EAbstractTextComponent_GetCharCount, field), 0);
}

// Cases just past the known codes, below and past the user code, negative and the largest TInt
// test that only listed event codes are passed on.
const TEventCodeCase KEventCodeCases[] = {
    {"Key", EEventKey},        {"KeyDown", EEventKeyDown},
    {"Negative", -1},          {"PastTheCodes", EEventFocusGained + 1},
    {"BelowTheUserCode", 999}, {"PastTheUserCode", EEventUser + 1},
    {"Large", 0x7FFFFFFF},
};
// Names instances like the code cases, for example
// Types/KeyEventCodeTest.OnlyEventCodesReachTheControlAndTheAnswerIs0/Large.
INSTANTIATE_TEST_SUITE_P(Types, KeyEventCodeTest, ::testing::ValuesIn(KEventCodeCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

}  // namespace
