#include <e32base.h>
#include <fbs.h>
#include <gtest/gtest.h>
#include <screen_helpers.h>
#include <screenshot_reader.h>
#include <w32std.h>
#include <wsscreenshot.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A session with one window group and windows made from a list of rows;
// events are read back as text.
class WindowServer : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(iWs.Connect(), KErrNone);
    iGroup = RWindowGroup(iWs);
    ASSERT_EQ(iGroup.Construct(1), KErrNone);
  }
  void TearDown() override {
    for (auto it = iWindows.rbegin(); it != iWindows.rend(); ++it) it->second->Close();
    iGroup.Close();
    iWs.Close();
  }

  // A window named aName (its client handle is its first letter) inside
  // aParent (the group when empty), activated.
  RWindow& Window(const char* aName, const char* aParent, const TRect& aRect, TBool aActivate = ETrue) {
    auto window = std::make_unique<RWindow>(iWs);
    const RWindowTreeNode& parent = *aParent ? static_cast<const RWindowTreeNode&>(*iWindows.at(aParent))
                                             : static_cast<const RWindowTreeNode&>(iGroup);
    EXPECT_EQ(window->Construct(parent, TUint32(aName[0])), KErrNone);
    window->SetExtent(aRect.iTl, aRect.Size());
    if (aActivate) window->Activate();
    iOrder.push_back(aName);
    return *(iWindows[aName] = std::move(window));
  }

  void Pen(TRawEvent::TType aType, TInt aX, TInt aY) { SimulatePen(iWs, aType, aX, aY); }

  // "P0a(1,2)" a pointer event of type 0 for window a at (1,2), ">a" enter,
  // "<a" exit, "Ba" buffer ready.
  std::string Events() {
    std::string text;
    for (;;) {
      TWsEvent event;
      iWs.GetEvent(event);
      const std::string who(1, char(event.Handle()));
      switch (event.Type()) {
        case EEventNull:
          return text;
        case EEventPointer:
          text += " P" + std::to_string(event.Pointer()->iType) + who + "(" +
                  std::to_string(event.Pointer()->iPosition.iX) + "," + std::to_string(event.Pointer()->iPosition.iY) +
                  ")";
          break;
        case EEventPointerEnter:
          text += " >" + who;
          break;
        case EEventPointerExit:
          text += " <" + who;
          break;
        case EEventPointerBufferReady:
          text += " B" + who;
          break;
        case EEventKey:
          text += " K" + std::to_string(event.Key()->iCode);
          break;
        default:
          text += " ?" + std::to_string(event.Type());
      }
    }
  }

  // The front-to-back order of the group's windows.
  std::string Order() {
    std::string text;
    std::vector<std::pair<TInt, std::string>> positions;
    for (auto& [name, window] : iWindows) positions.push_back({window->FullOrdinalPosition(), name});
    std::sort(positions.begin(), positions.end());
    for (auto& [position, name] : positions) text += name;
    return text;
  }

  TRgb ScreenAt(TInt aX, TInt aY) { return ScreenPixel(aX, aY); }

  void Paint(RWindow& aWindow, const TRgb& aColor) {
    CWsScreenDevice device(iWs);
    CWindowGc* gc = nullptr;
    ASSERT_EQ(device.CreateContext(gc), KErrNone);
    gc->Activate(aWindow);
    gc->SetBrushColor(aColor);
    gc->Clear();
    delete gc;
  }

  RWsSession iWs;
  RWindowGroup iGroup;
  std::map<std::string, std::unique_ptr<RWindow>> iWindows;
  std::vector<std::string> iOrder;
};

struct OrdinalRow {
  const char* iWindow;
  TInt iPosition;
  TInt iPriority;
  const char* iOrder;  // front to back afterwards
};

// Windows a, b, c were made in that order, so c is in front; each row
// starts from there.
TEST_F(WindowServer, OrdinalPositionRemovesThenInserts) {
  const OrdinalRow rows[] = {
      {"a", 0, 0, "acb"}, {"c", -1, 0, "bac"}, {"b", 1, 0, "cba"},
      {"c", 1, 0, "bca"}, {"a", 5, 0, "cba"},                        // past the end: the back
      {"c", 2, 0, "bac"}, {"a", 0, 1, "acb"},  {"a", -1, 1, "acb"},  // a higher priority stays in front
  };
  for (const char* name : {"a", "b", "c"}) Window(name, "", TRect(0, 0, 10, 10));
  for (const OrdinalRow& row : rows) {
    SCOPED_TRACE(&row - rows);
    for (const char* name : {"a", "b", "c"}) iWindows[name]->SetOrdinalPosition(0, 0);
    ASSERT_EQ(Order(), "cba");
    iWindows[row.iWindow]->SetOrdinalPosition(row.iPosition, row.iPriority);
    EXPECT_EQ(Order(), row.iOrder);
  }
  iWindows["a"]->SetOrdinalPosition(0, 1);
  iWindows["b"]->SetOrdinalPosition(0, 0);
  EXPECT_EQ(Order(), "abc");
  EXPECT_EQ(iWindows["b"]->OrdinalPosition(), 0);  // positions count within a priority
  EXPECT_EQ(iWindows["b"]->FullOrdinalPosition(), 1);
}

TEST_F(WindowServer, PositionsAreRelativeToTheParent) {
  Window("a", "", TRect(10, 20, 110, 120));
  RWindow& b = Window("b", "a", TRect(5, 6, 25, 26));
  RWindow& c = Window("c", "b", TRect(1, 1, 5, 5));
  EXPECT_EQ(b.Position(), TPoint(5, 6));
  EXPECT_EQ(b.AbsPosition(), TPoint(15, 26));
  EXPECT_EQ(c.AbsPosition(), TPoint(16, 27));
  EXPECT_EQ(c.InquireOffset(*iWindows["a"]), TPoint(6, 7));
  EXPECT_EQ(iWindows["a"]->InquireOffset(c), TPoint(-6, -7));
  b.SetSize(TSize(-4, 7));  // negative sizes count as 0
  EXPECT_EQ(b.Size(), TSize(0, 7));
}

struct PenRow {
  const char* iName;
  std::vector<std::tuple<TRawEvent::TType, TInt, TInt>> iInput;
  const char* iEvents;
};

void PrintTo(const PenRow& aRow, std::ostream* aStream) { *aStream << aRow.iName; }

class PointerDelivery : public WindowServer, public ::testing::WithParamInterface<PenRow> {};

// Window a covers (0,0)-(100,100); b inside it at (10,10)-(30,30); c
// beside it at (120,0)-(170,50). Only b asks for enter/exit, moves and
// drags (the others keep the default filter).
TEST_P(PointerDelivery, EventsGoWhereTheWindowServerSendsThem) {
  Window("a", "", TRect(0, 0, 100, 100));
  Window("b", "a", TRect(10, 10, 30, 30)).PointerFilter(0xF, 0);
  Window("c", "", TRect(120, 0, 170, 50));
  for (const auto& [type, x, y] : GetParam().iInput) Pen(type, x, y);
  EXPECT_EQ(Events(), GetParam().iEvents);
}

const TRawEvent::TType KDown = TRawEvent::EButton1Down, KUp = TRawEvent::EButton1Up, KMove = TRawEvent::EPointerMove;

INSTANTIATE_TEST_SUITE_P(
    Rows, PointerDelivery,
    ::testing::Values(PenRow{"TapInTheParent", {{KDown, 50, 60}, {KUp, 50, 60}}, " P0a(50,60) P1a(50,60)"},
                      PenRow{"TapInTheChild", {{KDown, 12, 13}, {KUp, 12, 13}}, " >b P0b(2,3) P1b(2,3)"},
                      PenRow{"DragIsGrabbedByThePressedWindow",
                             {{KDown, 15, 15}, {KMove, 150, 20}, {KUp, 150, 20}},
                             " >b P0b(5,5) <b P6b(140,10) P1b(140,10)"},
                      PenRow{"DragsPassTheDefaultFilter",
                             {{KDown, 50, 50}, {KMove, 60, 60}, {KUp, 60, 60}},
                             " P0a(50,50) P6a(60,60) P1a(60,60)"},
                      PenRow{"MovesCrossIntoAndOutOfAWindow",
                             {{KMove, 50, 50}, {KMove, 20, 20}, {KMove, 21, 20}, {KMove, 50, 50}},
                             " >b P7b(10,10) P7b(11,10) <b"},
                      PenRow{"OutsideEveryWindowGoesNowhere", {{KDown, 200, 300}, {KUp, 200, 300}}, ""},
                      PenRow{"NegativeAndFarPositionsGoNowhere", {{KDown, -5, -5}, {KUp, KMaxTInt, KMinTInt}}, ""}),
    [](const ::testing::TestParamInfo<PenRow>& aInfo) { return std::string(aInfo.param.iName); });

TEST_F(WindowServer, SimulatedMovePrecedesAPressAtANewPlace) {
  RWindow& a = Window("a", "", TRect(0, 0, 100, 100));
  a.PointerFilter(0xF, EPointerGenerateSimulatedMove);
  Pen(KDown, 5, 5);
  Pen(KUp, 5, 5);
  Pen(KDown, 5, 5);
  EXPECT_EQ(Events(), " >a P7a(5,5) P0a(5,5) P1a(5,5) P0a(5,5)");
}

TEST_F(WindowServer, MoveBufferKeepsMovesAndAnnouncesThemOnce) {
  RWindow& a = Window("a", "", TRect(0, 0, 100, 100));
  a.PointerFilter(0xF, 0);
  ASSERT_EQ(a.AllocPointerMoveBuffer(2, 0), KErrNone);
  a.EnablePointerMoveBuffer();
  Pen(KDown, 1, 1);
  Pen(KMove, 2, 2);
  Pen(KMove, 3, 3);
  Pen(KMove, 4, 4);  // the oldest point makes way
  Pen(KUp, 4, 4);
  EXPECT_EQ(Events(), " >a P0a(1,1) Ba P1a(4,4)");
  TPoint points[10];
  TPtr8 buffer(reinterpret_cast<TUint8*>(points), sizeof(points));
  ASSERT_EQ(a.RetrievePointerMoveBuffer(buffer), 2);
  EXPECT_EQ(points[0], TPoint(3, 3));
  EXPECT_EQ(points[1], TPoint(4, 4));
  EXPECT_EQ(a.RetrievePointerMoveBuffer(buffer), 0);
  Pen(KMove, 5, 5);
  a.DiscardPointerMoveBuffer();
  EXPECT_EQ(a.RetrievePointerMoveBuffer(buffer), 0);
  a.DisablePointerMoveBuffer();
  Pen(KMove, 6, 6);
  EXPECT_EQ(Events(), " Ba P7a(6,6)");
}

TEST_F(WindowServer, CaptureTakesEventsOfTheGroupOrOfAllGroups) {
  RWindow& a = Window("a", "", TRect(0, 0, 50, 50));
  Window("c", "", TRect(100, 0, 150, 50));
  RWsSession other;
  ASSERT_EQ(other.Connect(), KErrNone);
  RWindowGroup otherGroup(other);
  ASSERT_EQ(otherGroup.Construct(2), KErrNone);
  RWindow d(other);
  ASSERT_EQ(d.Construct(otherGroup, 'd'), KErrNone);
  d.SetExtent(TPoint(0, 200), TSize(50, 50));
  d.Activate();

  a.SetPointerCapture(RWindowBase::ECaptureEnabled);
  Pen(KDown, 110, 10);
  Pen(KUp, 110, 10);
  Pen(KDown, 10, 210);  // another group's window: not captured
  Pen(KUp, 10, 210);
  a.SetPointerCapture(RWindowBase::ECaptureFlagEnabled | RWindowBase::ECaptureFlagAllGroups);
  Pen(KDown, 10, 220);
  Pen(KUp, 10, 220);
  a.SetPointerCapture(RWindowBase::ECaptureDisabled);
  Pen(KDown, 110, 10);
  Pen(KUp, 110, 10);
  EXPECT_EQ(Events(), " P0a(110,10) P1a(110,10) P0a(10,220) P1a(10,220) P0c(10,10) P1c(10,10)");
  d.Close();
  otherGroup.Close();
  other.Close();
}

TEST_F(WindowServer, EventsOfAClosedWindowAreDropped) {
  Window("a", "", TRect(0, 0, 50, 50));
  Window("c", "", TRect(100, 0, 150, 50));
  Pen(KDown, 10, 10);
  Pen(KUp, 10, 10);
  Pen(KDown, 110, 10);
  iWindows["a"]->Close();
  EXPECT_EQ(Events(), " P0c(10,10)");
  Pen(KUp, 110, 10);
  EXPECT_EQ(Events(), " P1c(10,10)");
  Pen(KDown, 110, 10);
  iWindows["c"]->Close();  // the grab goes with the window
  Pen(KUp, 110, 10);
  EXPECT_EQ(Events(), "");
}

TEST_F(WindowServer, HiddenParentHidesItsSubtree) {
  RWindow& a = Window("a", "", TRect(0, 0, 100, 100));
  RWindow& b = Window("b", "a", TRect(10, 10, 30, 30));
  Paint(a, KRgbRed);
  Paint(b, KRgbBlue);
  EXPECT_EQ(ScreenAt(15, 15), KRgbBlue);
  EXPECT_EQ(ScreenAt(50, 50), KRgbRed);
  a.SetVisible(EFalse);
  EXPECT_EQ(ScreenAt(15, 15), KRgbWhite);
  Pen(KDown, 15, 15);
  Pen(KUp, 15, 15);
  EXPECT_EQ(Events(), "");
  a.SetVisible(ETrue);
  b.SetPosition(TPoint(90, 90));  // cut to its parent
  EXPECT_EQ(ScreenAt(95, 95), KRgbBlue);
  EXPECT_EQ(ScreenAt(101, 101), KRgbWhite);
}

TEST_F(WindowServer, CompositionFollowsZOrderAndActivation) {
  RWindow& a = Window("a", "", TRect(0, 0, 50, 50));
  RWindow& b = Window("b", "", TRect(25, 25, 75, 75));
  RWindow& c = Window("c", "", TRect(200, 200, 220, 220), EFalse);
  Paint(a, KRgbRed);
  Paint(b, KRgbBlue);
  Paint(c, KRgbGreen);
  EXPECT_EQ(ScreenAt(30, 30), KRgbBlue);
  a.SetOrdinalPosition(0);
  EXPECT_EQ(ScreenAt(30, 30), KRgbRed);
  EXPECT_EQ(ScreenAt(210, 210), KRgbWhite);  // not activated
  c.Activate();
  EXPECT_EQ(ScreenAt(210, 210), KRgbGreen);
  CFbsBitmap part;
  ASSERT_EQ(part.Create(TSize(10, 10), EColor64K), KErrNone);
  ASSERT_EQ(CWsScreenDevice(iWs).CopyScreenToBitmap(&part, TRect(45, 45, 55, 55)), KErrNone);
  TRgb color;
  part.GetPixel(color, TPoint(9, 9));
  EXPECT_EQ(color, KRgbBlue);
}

TEST_F(WindowServer, RedrawsComeForShownInvalidWindowsOnly) {
  RWindow& a = Window("a", "", TRect(0, 0, 50, 50));
  RWindow& b = Window("b", "", TRect(60, 0, 90, 30), EFalse);
  TWsRedrawEvent redraw;
  iWs.GetRedraw(redraw);
  EXPECT_EQ(redraw.Handle(), TUint32('a'));  // activation invalidates the whole window
  EXPECT_EQ(redraw.Rect(), TRect(0, 0, 50, 50));
  iWs.GetRedraw(redraw);
  EXPECT_EQ(redraw.Handle(), 0u);
  b.Invalidate(TRect(5, 5, 8, 8));
  a.Invalidate(TRect(1, 1, 2, 2));
  a.Invalidate(TRect(4, 4, 60, 60));  // cut to the window, bounded together
  iWs.GetRedraw(redraw);
  EXPECT_EQ(redraw.Handle(), TUint32('a'));
  EXPECT_EQ(redraw.Rect(), TRect(1, 1, 50, 50));
  iWs.GetRedraw(redraw);
  EXPECT_EQ(redraw.Handle(), 0u);  // b is not activated yet
  b.Activate();
  iWs.GetRedraw(redraw);
  EXPECT_EQ(redraw.Handle(), TUint32('b'));
  EXPECT_EQ(redraw.Rect(), TRect(0, 0, 30, 30));
}

TEST_F(WindowServer, DrawingDuringARedrawStaysInsideIt) {
  RWindow& a = Window("a", "", TRect(0, 0, 50, 50));
  Paint(a, KRgbWhite);
  a.Invalidate();
  a.BeginRedraw(TRect(10, 10, 20, 20));
  Paint(a, KRgbRed);
  a.EndRedraw();
  EXPECT_EQ(ScreenAt(15, 15), KRgbRed);
  EXPECT_EQ(ScreenAt(25, 25), KRgbWhite);
  TWsRedrawEvent redraw;
  iWs.GetRedraw(redraw);
  EXPECT_EQ(redraw.Handle(), TUint32('a'));  // the rest is still invalid
}

// A redraw starts from the window's background: what was drawn in the
// redrawn part before is gone, the rest of the window keeps it.
TEST_F(WindowServer, ARedrawStartsFromTheBackground) {
  RWindow& a = Window("a", "", TRect(0, 0, 50, 50));
  Paint(a, KRgbRed);
  a.BeginRedraw(TRect(10, 10, 20, 20));
  a.EndRedraw();
  EXPECT_EQ(ScreenAt(15, 15), KRgbWhite);
  EXPECT_EQ(ScreenAt(25, 25), KRgbRed);
  a.SetBackgroundColor(KRgbBlue);
  a.BeginRedraw(TRect(40, 40, 90, 90));  // cut to the window
  a.EndRedraw();
  EXPECT_EQ(ScreenAt(45, 45), KRgbBlue);
  EXPECT_EQ(ScreenAt(55, 55), KRgbWhite);
  EXPECT_EQ(ScreenAt(35, 35), KRgbRed);
}

// A press on the window of the press before, near it and within the
// interval, is a double click; the pair ends there.
TEST_F(WindowServer, ASecondPressNearTheFirstIsADoubleClick) {
  Window("a", "", TRect(0, 0, 50, 50));
  Window("b", "", TRect(60, 0, 110, 50));
  ASSERT_EQ(iWs.SetDoubleClick(86400000, 4), KErrNone);
  const struct {
    TInt iX;
    TBool iDouble;
  } presses[] = {{10, EFalse}, {13, ETrue}, {13, EFalse}, {20, EFalse}, {70, EFalse}, {70, ETrue}};
  std::vector<TBool> seen;
  for (const auto& press : presses) {
    Pen(TRawEvent::EButton1Down, press.iX, 10);
    Pen(TRawEvent::EButton1Up, press.iX, 10);
    for (;;) {
      TWsEvent event;
      iWs.GetEvent(event);
      if (event.Type() == EEventNull) break;
      if (event.Type() == EEventPointer && event.Pointer()->iType == TPointerEvent::EButton1Down) {
        seen.push_back((event.Pointer()->iModifiers & EModifierDoubleClick) != 0);
      }
    }
  }
  std::vector<TBool> wanted;
  for (const auto& press : presses) wanted.push_back(press.iDouble);
  EXPECT_EQ(seen, wanted);
  iWs.SetDoubleClick(500000, 4);
}

// A window with a shadow height shows a dark edge around it and its
// shadow that far down and right of it, over what lies behind; one
// without shows neither.
TEST_F(WindowServer, AShadowAndEdgeSetAWindowApart) {
  RWindow& back = Window("a", "", TRect(0, 0, 240, 320));
  RWindow& shadowed = Window("b", "", TRect(50, 50, 150, 150));
  Paint(back, KRgbWhite);
  Paint(shadowed, KRgbRed);
  EXPECT_EQ(ScreenAt(153, 153), KRgbWhite) << "no shadow before it is set";
  shadowed.SetShadowHeight(5);
  const TRgb shadow = TRgb::Color64K(TRgb(0x80, 0x80, 0x80).Color64K());
  const TRgb edge = TRgb::Color64K(TRgb(0x40, 0x40, 0x40).Color64K());
  const struct {
    TInt iX;
    TInt iY;
    TRgb iColour;
  } pixels[] = {{100, 100, KRgbRed}, {153, 153, shadow},    {153, 60, shadow}, {60, 153, shadow},   {49, 100, edge},
                {100, 49, edge},     {156, 156, KRgbWhite}, {57, 152, shadow}, {51, 152, KRgbWhite}};
  for (const auto& pixel : pixels) {
    EXPECT_EQ(ScreenAt(pixel.iX, pixel.iY), pixel.iColour) << pixel.iX << "," << pixel.iY;
  }
}

TEST_F(WindowServer, AContextOnAClosedWindowDrawsNowhere) {
  RWindow& a = Window("a", "", TRect(0, 0, 50, 50));
  CWsScreenDevice device(iWs);
  CWindowGc* gc = nullptr;
  ASSERT_EQ(device.CreateContext(gc), KErrNone);
  gc->Activate(a);
  a.Close();
  gc->SetBrushColor(KRgbRed);
  gc->Clear();
  delete gc;
}

struct TwoContextsRow {
  const char* iName;
  int iDeactivated;  // which context deactivates first: 0, 1 or none (-1)
  bool iClose;       // the window closes; otherwise it changes size
};

class TwoContexts : public WindowServer, public ::testing::WithParamInterface<TwoContextsRow> {};

// Contexts active on one window at once: each that is still active when
// the backing store goes (a close, a new size) draws nowhere afterwards,
// whichever of them deactivated before.
TEST_P(TwoContexts, EachActiveContextDrawsNowhereAfterTheBackingGoes) {
  RWindow& a = Window("a", "", TRect(0, 0, 50, 50));
  CWsScreenDevice device(iWs);
  CWindowGc* gcs[2] = {};
  for (CWindowGc*& gc : gcs) {
    ASSERT_EQ(device.CreateContext(gc), KErrNone);
    gc->Activate(a);
  }
  if (GetParam().iDeactivated >= 0) gcs[GetParam().iDeactivated]->Deactivate();
  if (GetParam().iClose) {
    a.Close();
  } else {
    ASSERT_EQ(a.SetSizeErr(TSize(80, 30)), KErrNone);
  }
  for (CWindowGc* gc : gcs) {
    gc->SetBrushColor(KRgbRed);
    gc->Clear();
    delete gc;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TwoContexts,
    ::testing::Values(TwoContextsRow{"FirstOffThenNewSize", 0, false}, TwoContextsRow{"SecondOffThenNewSize", 1, false},
                      TwoContextsRow{"BothOnThenNewSize", -1, false}, TwoContextsRow{"FirstOffThenClose", 0, true},
                      TwoContextsRow{"SecondOffThenClose", 1, true}, TwoContextsRow{"BothOnThenClose", -1, true}),
    [](const ::testing::TestParamInfo<TwoContextsRow>& aInfo) { return std::string(aInfo.param.iName); });

// Delivery is asynchronous, through the queue's request.
TEST_F(WindowServer, EventReadyCompletesWhenAnEventArrives) {
  Window("a", "", TRect(0, 0, 50, 50));
  TRequestStatus status;
  iWs.EventReady(&status);
  EXPECT_EQ(status.Int(), KRequestPending);
  TKeyEvent key = {'x', 0, 0, 0};
  iWs.SimulateKeyEvent(key);
  User::WaitForRequest(status);
  EXPECT_EQ(status.Int(), KErrNone);
  EXPECT_EQ(Events(), " K120");
  TRequestStatus redraw;
  iWs.RedrawReady(&redraw);
  User::WaitForRequest(redraw);  // a is still invalid since its activation
  EXPECT_EQ(redraw.Int(), KErrNone);
  iWs.EventReady(&status);
  iWs.EventReadyCancel();
  User::WaitForRequest(status);
  EXPECT_EQ(status.Int(), KErrCancel);
}

// The raw event types carry the platform's numbers; every button type
// reaches the window under the pointer, the key types the focused group.
TEST_F(WindowServer, RawEventsOfEveryButtonAndKey) {
  EXPECT_EQ(TRawEvent::EButton1Down, 10);
  EXPECT_EQ(TRawEvent::EButton3Up, 15);
  Window("a", "", TRect(0, 0, 100, 100));
  const TRawEvent::TType buttons[] = {TRawEvent::EButton2Down, TRawEvent::EButton2Up, TRawEvent::EButton3Down,
                                      TRawEvent::EButton3Up};
  for (TRawEvent::TType type : buttons) Pen(type, 4, 5);
  EXPECT_EQ(Events(), " P2a(4,5) P3a(4,5) P4a(4,5) P5a(4,5)");
  TRawEvent key;
  key.Set(TRawEvent::EKeyDown, 0x41);
  iWs.SimulateRawEvent(key);
  key.Set(TRawEvent::EKeyUp, 0x41);
  iWs.SimulateRawEvent(key);
  EXPECT_EQ(Events(), " ?3 ?2");  // key down, key up
}

TEST_F(WindowServer, SettingThePointerPositionMovesThePointerThere) {
  Window("a", "", TRect(0, 0, 100, 100)).PointerFilter(0xF, 0);
  iWs.SetPointerCursorPosition(TPoint(30, 40));
  EXPECT_EQ(iWs.PointerCursorPosition(), TPoint(30, 40));
  EXPECT_EQ(Events(), " >a P7a(30,40)");
}

TEST_F(WindowServer, DoubleClickSettingsStayAsSet) {
  TTimeIntervalMicroSeconds32 interval;
  TInt distance = 0;
  iWs.GetDoubleClickSettings(interval, distance);
  EXPECT_EQ(interval.Int(), 500000);
  EXPECT_EQ(distance, 4);
  EXPECT_EQ(iWs.SetDoubleClick(250999, 7), KErrNone);
  iWs.GetDoubleClickSettings(interval, distance);
  EXPECT_EQ(interval.Int(), 250999);
  EXPECT_EQ(distance, 7);
  iWs.SetDoubleClick(500000, 4);
}

// A screenshot holds the screen exactly as composed: every pixel, rows in
// order, red, green and blue in their places.
TEST_F(WindowServer, AScreenshotHoldsTheComposedScreen) {
  // The colours as the screen's display mode keeps them.
  const auto onScreen = [](const TRgb& aColour) { return TRgb::Color64K(aColour.Color64K()); };
  const TRgb red = onScreen(TRgb(0xF0, 0x10, 0x20));
  const TRgb green = onScreen(TRgb(0x30, 0xE0, 0x40));
  const TRgb blue = onScreen(TRgb(0x50, 0x60, 0xD0));
  Paint(Window("a", "", TRect(0, 0, 120, 200)), red);
  Paint(Window("b", "", TRect(100, 150, 240, 320)), green);
  Paint(Window("c", "", TRect(10, 300, 30, 310)), blue);
  const std::string path = ::testing::TempDir() + "ws32_screenshot.png";
  ASSERT_EQ(WsScreenshot::Write(path.c_str()), KErrNone);
  TScreenshotImage image;
  ASSERT_TRUE(image.Read(path));
  std::remove(path.c_str());
  ASSERT_EQ(image.iWidth, 240);
  ASSERT_EQ(image.iHeight, 320);
  CFbsBitmap screen;
  ASSERT_EQ(CopyScreen(screen), KErrNone);
  TInt differing = 0;
  for (TInt y = 0; y < 320; ++y) {
    for (TInt x = 0; x < 240; ++x) {
      TRgb colour;
      screen.GetPixel(colour, TPoint(x, y));
      differing += image.At(x, y) != colour;
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(image.At(5, 5), red);
  EXPECT_EQ(image.At(110, 160), green);
  EXPECT_EQ(image.At(15, 305), blue);
  EXPECT_EQ(image.At(200, 10), KRgbWhite);
}

TEST(WsScreenshot, AFileThatCannotBeWrittenIsAnErrorAndLeavesNothing) {
  const std::string missing = ::testing::TempDir() + "no-such-folder/screen.png";
  const struct {
    const char* iPath;
    TInt iError;
  } KRows[] = {{nullptr, KErrArgument}, {"", KErrArgument}, {missing.c_str(), KErrPathNotFound}};
  for (const auto& row : KRows) {
    EXPECT_EQ(WsScreenshot::Write(row.iPath), row.iError) << (row.iPath ? row.iPath : "null");
  }
  EXPECT_EQ(std::fopen(missing.c_str(), "rb"), nullptr);
}

// The third button writes the screen where EMULATOR_SCREENSHOT says, and
// the press still reaches the window; other buttons, or no variable, write
// nothing.
struct ScreenshotButtonRow {
  const char* iName;
  TRawEvent::TType iDown;
  TRawEvent::TType iUp;
  bool iVariable;
  bool iWritten;
  const char* iEvents;
};

class ScreenshotButton : public WindowServer, public ::testing::WithParamInterface<ScreenshotButtonRow> {};

TEST_P(ScreenshotButton, WritesTheScreenOnlyWhenAsked) {
  const ScreenshotButtonRow& row = GetParam();
  Paint(Window("a", "", TRect(0, 0, 100, 100)), KRgbRed);
  // A file of the case's own: the cases may run side by side.
  const std::string path = ::testing::TempDir() + "ws32_button_screenshot_" + row.iName + ".png";
  std::remove(path.c_str());
  if (row.iVariable) {
    setenv("EMULATOR_SCREENSHOT", path.c_str(), 1);
  } else {
    unsetenv("EMULATOR_SCREENSHOT");
  }
  Pen(row.iDown, 4, 5);
  Pen(row.iUp, 4, 5);
  unsetenv("EMULATOR_SCREENSHOT");
  EXPECT_EQ(Events(), row.iEvents);
  TScreenshotImage image;
  ASSERT_EQ(image.Read(path), row.iWritten);
  if (row.iWritten) {
    EXPECT_EQ(image.At(50, 50), KRgbRed);
    EXPECT_EQ(image.At(150, 150), KRgbWhite);
  }
  std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ScreenshotButton,
    ::testing::Values(ScreenshotButtonRow{"ThirdButtonAsked", TRawEvent::EButton3Down, TRawEvent::EButton3Up, true,
                                          true, " P4a(4,5) P5a(4,5)"},
                      ScreenshotButtonRow{"ThirdButtonNotAsked", TRawEvent::EButton3Down, TRawEvent::EButton3Up, false,
                                          false, " P4a(4,5) P5a(4,5)"},
                      ScreenshotButtonRow{"FirstButtonAsked", TRawEvent::EButton1Down, TRawEvent::EButton1Up, true,
                                          false, " P0a(4,5) P1a(4,5)"}),
    [](const ::testing::TestParamInfo<ScreenshotButtonRow>& aInfo) { return std::string(aInfo.param.iName); });

// A "%d" in the variable numbers the presses of the process: each writes
// a file of its own, the screen as it was at that press.
TEST_F(WindowServer, NumberedScreenshotsKeepEachPress) {
  RWindow& window = Window("a", "", TRect(0, 0, 100, 100));
  const std::string prefix = "ws32_numbered_" + std::to_string(getpid()) + "_";
  const std::string pattern = ::testing::TempDir() + prefix + "%d.png";
  setenv("EMULATOR_SCREENSHOT", pattern.c_str(), 1);
  for (const TRgb& colour : {KRgbRed, KRgbBlue}) {
    Paint(window, colour);
    Pen(TRawEvent::EButton3Down, 4, 5);
    Pen(TRawEvent::EButton3Up, 4, 5);
  }
  unsetenv("EMULATOR_SCREENSHOT");
  // The files of this case's presses, in the order of their numbers.
  std::map<int, std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(::testing::TempDir())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) written[std::atoi(name.c_str() + prefix.size())] = entry.path().string();
  }
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(std::next(written.begin())->first, written.begin()->first + 1);
  TScreenshotImage first;
  TScreenshotImage second;
  ASSERT_TRUE(first.Read(written.begin()->second));
  ASSERT_TRUE(second.Read(std::next(written.begin())->second));
  EXPECT_EQ(first.At(50, 50), KRgbRed);
  EXPECT_EQ(second.At(50, 50), KRgbBlue);
  for (const auto& file : written) std::remove(file.second.c_str());
}

// The server lives until the process ends; its root goes last of all, off
// the node list while the list and its lock still stand (the address
// sanitizer sees the list read after it went otherwise).
TEST(WindowServerLifetime, TheProcessEndsCleanlyWithTheServerInUse) {
  EXPECT_EXIT(
      {
        RWsSession session;
        if (session.Connect() != KErrNone) std::exit(2);
        RWindowGroup group(session);
        if (group.Construct(1) != KErrNone) std::exit(3);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
