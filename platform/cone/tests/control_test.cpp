/*
 * Checks how controls built on CCoeControl handle geometry, redraw order, focus, colours, fonts,
 * keys, pointer events and the deletion of their container. CTestControl records each callback it
 * receives as a short text entry in the shared gLog through Log. Each test then compares the
 * joined entries returned by Take with the sequence it expects. The ControlEnvironment fixture
 * builds a fresh environment and app UI around every test. Queued window events and deferred
 * redraws reach the controls only when a test calls RunReady, and since Take clears the log, every
 * expectation covers just the calls made since the previous one.
 */
#include <active_helpers.h>
#include <coeaui.h>
#include <coecntrl.h>
#include <coefontprovider.h>
#include <coemain.h>
#include <fbs.h>
#include <gtest/gtest.h>
#include <screen_helpers.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Entries are joined by single spaces; the fixture clears the log in SetUp so leftovers from an
// earlier test in the process never show up in the next.
std::string gLog;

// No separator before the first entry: Log("a") then Log("b") leaves "a b", which is the form
// every expected string uses.
void Log(const std::string& aEntry) { gLog += (gLog.empty() ? "" : " ") + aEntry; }

// Returns the log and leaves it empty, so a test can discard callbacks it does not care about by
// calling Take and ignoring the result.
std::string Take() { return std::exchange(gLog, std::string()); }

// Clears with a colour and logs that it did.
class TColorBackground : public MCoeControlBackground {
public:
  // Only the pointer is stored, so aName must outlive the background; the tests pass string
  // literals.
  explicit TColorBackground(TRgb aColor, const char* aName) : iColor(aColor), iName(aName) {}
  void Draw(CWindowGc& aGc, const CCoeControl&, const TRect& aRect) const override {
    // Logged before clearing so that the order of background and control draws can be read from
    // the log.
    Log(std::string("bg:") + iName);
    aGc.SetBrushColor(iColor);
    aGc.Clear(aRect);
  }
  TRgb iColor;
  const char* iName;
};

// A control that logs its callbacks and may hold components.
class CTestControl : public CCoeControl {
public:
  explicit CTestControl(const char* aName) : iName(aName) {}
  // Exposes the protected CreateWindowL; with a parent the new window becomes a child of the
  // parent's window, which the geometry test checks through Parent().
  void OwnWindowL(const CCoeControl* aParent = nullptr) { CreateWindowL(aParent); }
  // The framework finds components through these two overrides, so tests wire a container by
  // filling iComponents directly.
  TInt CountComponentControls() const override { return TInt(iComponents.size()); }
  CCoeControl* ComponentControl(TInt aIndex) const override { return iComponents[aIndex]; }
  TKeyResponse OfferKeyEventL(const TKeyEvent& aKey, TEventCode aType) override {
    // Logged as "name:key<type>,<code>"; for example "high:key1,97" is the code of 'a' arriving
    // with type 1.
    Log(iName + ":key" + std::to_string(aType) + "," + std::to_string(aKey.iCode));
    // Returning consumed stops the app UI from offering the key to controls lower on the stack, as
    // the key test shows.
    return iConsumes ? EKeyWasConsumed : EKeyWasNotConsumed;
  }
  void HandlePointerEventL(const TPointerEvent& aEvent) override {
    Log(iName + ":pen" + std::to_string(aEvent.iType) + "(" + std::to_string(aEvent.iPosition.iX) + "," +
        std::to_string(aEvent.iPosition.iY) + ")");
    // The base call is what passes the event on to a component under the pointer; without it the
    // component entries such as "p:pen0" would not appear.
    CCoeControl::HandlePointerEventL(aEvent);
  }

  std::vector<CCoeControl*> iComponents;
  // False by default, so every stacked control passes keys on until a test sets it.
  TBool iConsumes = EFalse;

protected:
  void Draw(const TRect& aRect) const override {
    // The rect is in window coordinates, for example "c:draw(0,0,50,40)" for a 50 by 40 control at
    // the window's origin.
    Log(iName + ":draw(" + std::to_string(aRect.iTl.iX) + "," + std::to_string(aRect.iTl.iY) + "," +
        std::to_string(aRect.iBr.iX) + "," + std::to_string(aRect.iBr.iY) + ")");
  }
  void SizeChanged() override { Log(iName + ":size"); }
  void PositionChanged() override { Log(iName + ":position"); }
  // aDrawNow is logged as its number, so EDrawNow shows as "focus1" and the default as "focus0".
  void FocusChanged(TDrawNow aDrawNow) override { Log(iName + ":focus" + std::to_string(aDrawNow)); }

  std::string iName;
};

// Each test gets its own CCoeEnv and CCoeAppUi on top of the scheduler; TearDown deletes them in
// the reverse order of SetUp before the scheduler goes.
class ControlEnvironment : public SchedulerTest {
protected:
  void SetUp() override {
    SchedulerTest::SetUp();
    iEnv = new CCoeEnv;
    iEnv->ConstructL();
    iAppUi = new CCoeAppUi;
    iAppUi->ConstructL();
    gLog.clear();
  }
  void TearDown() override {
    delete iAppUi;
    delete iEnv;
    SchedulerTest::TearDown();
  }
  // Injects a raw pointer event at screen coordinates and runs the ready objects, so the event is
  // delivered before the next call.
  void Pen(TRawEvent::TType aType, TInt aX, TInt aY) {
    SimulatePen(iEnv->WsSession(), aType, aX, aY);
    RunReady();
  }
  static TRgb ScreenAt(TInt aX, TInt aY) { return ScreenPixel(aX, aY); }

  CCoeEnv* iEnv = nullptr;
  CCoeAppUi* iAppUi = nullptr;
};

// One row: a name for the test, a change applied to a control already at (5, 5) size (10, 10), and
// the callbacks expected from it.
struct ExtentRow {
  const char* iName;
  void (*iChange)(CCoeControl&);
  const char* iCalls;
};

class ExtentRule : public ControlEnvironment, public ::testing::WithParamInterface<ExtentRow> {};

// Lets gtest print a row by its name instead of its bytes.
void PrintTo(const ExtentRow& aRow, std::ostream* aStream) { *aStream << aRow.iName; }

// The control starts at (5, 5) with size (10, 10).
TEST_P(ExtentRule, ChangedCallbacksOnlyForWhatChanged) {
  // Every row is run twice, once with the control owning a child window and once sharing the
  // container's, and both must log the same callbacks.
  for (TBool owner : {ETrue, EFalse}) {
    CTestControl container("c");
    container.OwnWindowL();
    CTestControl control("x");
    if (owner) {
      control.OwnWindowL(&container);
    } else {
      control.SetContainerWindowL(container);
    }
    control.SetExtent(TPoint(5, 5), TSize(10, 10));
    // Discards the callbacks of the initial SetExtent so only those of the row's change are
    // compared.
    Take();
    GetParam().iChange(control);
    EXPECT_EQ(Take(), GetParam().iCalls) << (owner ? "window owner" : "window sharer");
  }
}

// For example "Both" moves (5, 5) to (0, 0) and shrinks 10 by 10 to 3 by 3, giving position then
// size; "SameRect" TRect(5, 5, 15, 15) equals the current extent, so nothing is logged.
INSTANTIATE_TEST_SUITE_P(
    Rows, ExtentRule,
    ::testing::Values(ExtentRow{"SameExtent", [](CCoeControl& c) { c.SetExtent(TPoint(5, 5), TSize(10, 10)); }, ""},
                      ExtentRow{"NewPosition", [](CCoeControl& c) { c.SetPosition(TPoint(6, 5)); }, "x:position"},
                      ExtentRow{"NewSize", [](CCoeControl& c) { c.SetSize(TSize(10, 11)); }, "x:size"},
                      ExtentRow{"Both", [](CCoeControl& c) { c.SetRect(TRect(0, 0, 3, 3)); }, "x:position x:size"},
                      ExtentRow{"SameRect", [](CCoeControl& c) { c.SetRect(TRect(5, 5, 15, 15)); }, ""},
                      ExtentRow{"NegativeSizeIsZero", [](CCoeControl& c) { c.SetSize(TSize(-3, 10)); }, "x:size"}),
    [](const ::testing::TestParamInfo<ExtentRow>& aInfo) { return std::string(aInfo.param.iName); });

// An owner's Rect starts at its own window's origin while its Position stays relative to the
// container: screen position (10 + 3, 20 + 4) = (13, 24). A sharer's Rect is in the container's
// window: (7, 8) to (12, 14), on screen (17, 28).
TEST_F(ControlEnvironment, GeometryOfOwnersAndSharers) {
  CTestControl container("c");
  container.OwnWindowL();
  container.SetExtent(TPoint(10, 20), TSize(100, 100));
  CTestControl owner("o");
  owner.OwnWindowL(&container);
  owner.SetExtent(TPoint(3, 4), TSize(5, 6));
  CTestControl sharer("s");
  sharer.SetContainerWindowL(container);
  sharer.SetExtent(TPoint(7, 8), TSize(5, 6));
  EXPECT_EQ(owner.Position(), TPoint(3, 4));
  EXPECT_EQ(owner.Rect(), TRect(0, 0, 5, 6));
  EXPECT_EQ(owner.PositionRelativeToScreen(), TPoint(13, 24));
  EXPECT_EQ(sharer.Rect(), TRect(7, 8, 12, 14));
  EXPECT_EQ(sharer.PositionRelativeToScreen(), TPoint(17, 28));
  EXPECT_TRUE(owner.OwnsWindow());
  EXPECT_FALSE(sharer.OwnsWindow());
  EXPECT_EQ(sharer.DrawableWindow(), container.DrawableWindow());
  EXPECT_EQ(owner.Parent(), &container);
}

// A redraw draws the background, then the control, then the components
// that share its window, each with its background.
TEST_F(ControlEnvironment, RedrawDrawsBackgroundControlThenComponents) {
  // Red for the container, blue for the sharer; each background's Draw logs its name before
  // clearing.
  TColorBackground red(KRgbRed, "c"), blue(KRgbBlue, "s");
  CTestControl container("c");
  container.OwnWindowL();
  container.SetExtent(TPoint(10, 10), TSize(50, 40));
  container.SetBackground(&red);
  CTestControl sharer("s");
  sharer.SetContainerWindowL(container);
  sharer.SetExtent(TPoint(30, 0), TSize(20, 40));
  sharer.SetBackground(&blue);
  CTestControl owner("o");
  owner.OwnWindowL(&container);
  owner.SetExtent(TPoint(0, 30), TSize(10, 10));  // no background: the container's draws
  // The owner is listed as a component too, so its redraw follows the container's and the
  // sharer's.
  container.iComponents = {&sharer, &owner};
  container.ActivateL();
  EXPECT_TRUE(owner.IsActivated());
  Take();
  RunReady();
  // The sharer at (30, 0) with width 20 covers (30,0,50,40); the owner has no background of its
  // own, so the container's red one is drawn again in the owner's window coordinates (0,0,10,10).
  EXPECT_EQ(Take(), "bg:c c:draw(0,0,50,40) bg:s s:draw(30,0,50,40) bg:c o:draw(0,0,10,10)");
  // Screen (15, 15) is window (5, 5) of the container; (45, 15) is window (35, 5), inside the
  // sharer; (12, 42) falls in the owner at screen (10, 40) to (20, 50); (65, 15) lies right of the
  // container's edge at 60.
  EXPECT_EQ(ScreenAt(15, 15), KRgbRed);
  EXPECT_EQ(ScreenAt(45, 15), KRgbBlue);
  EXPECT_EQ(ScreenAt(12, 42), KRgbRed);
  EXPECT_EQ(ScreenAt(65, 15), KRgbWhite);

  // Only the sharer's rect is redrawn: the container's background and draw are clipped to
  // (30,0,50,40) before the sharer draws.
  sharer.DrawDeferred();
  RunReady();
  EXPECT_EQ(Take(), "bg:c c:draw(30,0,50,40) bg:s s:draw(30,0,50,40)");
  container.MakeVisible(EFalse);  // hides the owner's window with it
  // Hiding the container leaves the owner's own visibility flag as it was, though its window
  // disappears from the screen.
  EXPECT_TRUE(owner.IsVisible());
  EXPECT_EQ(ScreenAt(12, 42), KRgbWhite);
  container.MakeVisible(ETrue);
  // DrawNow draws at once, so no RunReady is needed before reading the log.
  container.DrawNow();
  EXPECT_EQ(Take(), "bg:c c:draw(0,0,50,40) bg:s s:draw(30,0,50,40) bg:c o:draw(0,0,10,10)");
  CTestControl inactive("i");
  inactive.OwnWindowL();
  // A control that was never activated draws nothing, even on DrawNow.
  inactive.DrawNow();
  EXPECT_EQ(Take(), "");
}

TEST_F(ControlEnvironment, FocusAndColoursReachWhatTheyShould) {
  CTestControl container("c");
  container.OwnWindowL();
  CTestControl child("x");
  child.SetContainerWindowL(container);
  container.iComponents = {&child};
  // The second call still reaches FocusChanged though focus was already on, logging its default
  // draw argument as 0.
  container.SetFocus(ETrue, EDrawNow);
  container.SetFocus(ETrue);
  EXPECT_EQ(Take(), "c:focus1 c:focus0");
  EXPECT_TRUE(container.IsFocused());
  // A component sharing the container's window finds the container's override of colour 2; the
  // child's own override afterwards does not change what the container sees, and unset colour 3
  // returns false.
  container.OverrideColorL(2, KRgbRed);
  TRgb color;
  ASSERT_TRUE(child.GetColor(2, color));
  EXPECT_EQ(color, KRgbRed);
  child.OverrideColorL(2, KRgbBlue);
  ASSERT_TRUE(container.GetColor(2, color));
  EXPECT_EQ(color, KRgbRed);  // components do not pass colours up
  EXPECT_FALSE(container.GetColor(3, color));
}

// A control's fonts come from its own provider, else its container's,
// else the environment's default; null gives the container's back.
TEST_F(ControlEnvironment, FontProvidersPassDownToComponents) {
  CTestControl container("c");
  container.OwnWindowL();
  CTestControl child("x");
  child.SetContainerWindowL(container);
  // With no provider set anywhere the child falls back to the environment's default provider.
  EXPECT_EQ(child.FindFontProvider(), &iEnv->DefaultFontProvider());
  std::unique_ptr<CCoeFontProvider> serif(CCoeFontProvider::NewL(TPtrC(u"NewTimes")));
  std::unique_ptr<CCoeFontProvider> mono(CCoeFontProvider::NewL(TPtrC(u"NewCourier")));
  container.SetFontProviderL(serif.get());
  EXPECT_EQ(child.FindFontProvider(), serif.get());
  child.SetFontProviderL(mono.get());
  EXPECT_EQ(child.FindFontProvider(), mono.get());
  EXPECT_EQ(container.FindFontProvider(), serif.get());
  // Null removes the child's own provider, so the search reaches the container's again.
  child.SetFontProviderL(nullptr);
  EXPECT_EQ(child.FindFontProvider(), serif.get());
}

TEST_F(ControlEnvironment, KeysGoDownTheStackUntilConsumed) {
  CTestControl low("low"), high("high"), later("later"), refusing("refusing");
  iAppUi->AddToStackL(&low, 0);
  iAppUi->AddToStackL(&high, 10);
  iAppUi->AddToStackL(&later, 0);
  iAppUi->AddToStackL(&refusing, 20, ECoeStackFlagRefusesAllKeys);
  // The stack in the order keys are offered, refusing controls included.
  const CCoeControl* const order[] = {&refusing, &high, &later, &low, nullptr};
  for (TInt i = 0; i < TInt(std::size(order)); ++i) EXPECT_EQ(iAppUi->StackedControl(i), order[i]) << i;
  EXPECT_EQ(iAppUi->StackedControl(-1), nullptr);
  TKeyEvent key = {'a', 0, 0, 0};
  iEnv->WsSession().SimulateKeyEvent(key);
  RunReady();
  // The refusing control heads the stack but is never offered the key, so the log starts at high.
  EXPECT_EQ(Take(), "high:key1,97 later:key1,97 low:key1,97");
  // Now later consumes the key, so low is no longer reached.
  later.iConsumes = ETrue;
  iEnv->WsSession().SimulateKeyEvent(key);
  RunReady();
  EXPECT_EQ(Take(), "high:key1,97 later:key1,97");
  // Re-adding low puts it ahead of later; with high removed and later still consuming, the key
  // stops at later.
  iAppUi->AddToStackL(&low, 0);  // moves: now the latest of its priority
  iAppUi->RemoveFromStack(&high);
  iEnv->WsSession().SimulateKeyEvent(key);
  RunReady();
  EXPECT_EQ(Take(), "low:key1,97 later:key1,97");
  {
    // The control is destroyed at the end of this block; the key below still stops at later, so
    // the destroyed consumer at priority 30 no longer takes keys.
    CTestControl gone("gone");
    gone.iConsumes = ETrue;
    iAppUi->AddToStackL(&gone, 30);
  }
  EXPECT_FALSE(iAppUi->IsOnStack(nullptr));
  iEnv->WsSession().SimulateKeyEvent(key);
  RunReady();
  EXPECT_EQ(Take(), "low:key1,97 later:key1,97");  // a deleted control leaves the stack
}

// A simulated key of the environment does not wait for the scheduler.
TEST_F(ControlEnvironment, ASimulatedKeyReachesTheStackAtOnce) {
  CTestControl control("c");
  iAppUi->AddToStackL(&control, 0);
  // iCode is 0, so the log shows "key3,0": the EEventKeyDown type and the code, delivered before
  // RunReady is ever called.
  const TKeyEvent key = {0, 0x41, 0, 0};
  iEnv->SimulateKeyEventL(key, EEventKeyDown);
  EXPECT_EQ(Take(), "c:key3,0");
  RunReady();
  EXPECT_EQ(Take(), "");
}

// Window a at (20, 20); its component shares the window at (10, 0).
TEST_F(ControlEnvironment, PenReachesTheWindowThenTheComponentUnderIt) {
  CTestControl container("c");
  container.OwnWindowL();
  container.SetExtent(TPoint(20, 20), TSize(50, 50));
  CTestControl part("p");
  part.SetContainerWindowL(container);
  part.SetExtent(TPoint(10, 0), TSize(10, 10));
  container.iComponents = {&part};
  container.ActivateL();
  RunReady();
  Take();
  // Screen (35, 25) is window (15, 5), inside the part at (10..20, 0..10), so the container logs
  // it first and then passes it to the part.
  Pen(TRawEvent::EButton1Down, 35, 25);
  // Window (40, 40) is outside the part, yet it still logs the move and the release, which shows
  // up as type 6 and type 1.
  Pen(TRawEvent::EPointerMove, 60, 60);  // the component keeps the press
  Pen(TRawEvent::EButton1Up, 60, 60);
  // Window (1, 1) misses the part, so only the container sees this press and release.
  Pen(TRawEvent::EButton1Down, 21, 21);
  Pen(TRawEvent::EButton1Up, 21, 21);
  EXPECT_EQ(Take(),
            "c:pen0(15,5) p:pen0(15,5) c:pen6(40,40) p:pen6(40,40) c:pen1(40,40) p:pen1(40,40) "
            "c:pen0(1,1) c:pen1(1,1)");
}

TEST_F(ControlEnvironment, StrayUpsAndDragsAreDroppedUnlessAllowed) {
  CTestControl control("x");
  control.OwnWindowL();
  TPointerEvent up = {TPointerEvent::EButton1Up, 0, TPoint(1, 1), TPoint(1, 1)};
  // A release with no press before it is dropped, so nothing is logged.
  control.ProcessPointerEventL(up);
  EXPECT_EQ(Take(), "");
  // Once stray pointers are allowed, the same release reaches HandlePointerEventL.
  control.SetAllowStrayPointers();
  control.ProcessPointerEventL(up);
  EXPECT_EQ(Take(), "x:pen1(1,1)");
}

TEST_F(ControlEnvironment, AContainerThatGoesFirstLeavesNoDanglingWindow) {
  auto* container = new CTestControl("c");
  container->OwnWindowL();
  CTestControl sharer("s"), owner("o");
  sharer.SetContainerWindowL(*container);
  owner.OwnWindowL(container);
  // After deletion the sharer has lost both its window and its parent, while the owner keeps its
  // own window and only loses its parent.
  delete container;
  EXPECT_EQ(sharer.DrawableWindow(), nullptr);
  EXPECT_EQ(sharer.Parent(), nullptr);
  EXPECT_EQ(owner.Parent(), nullptr);
  EXPECT_NE(owner.DrawableWindow(), nullptr);
  // These calls on the sharer must run without the deleted window; the test passes if they return.
  sharer.DrawDeferred();
  sharer.SetExtent(TPoint(1, 1), TSize(2, 2));
  sharer.MakeVisible(EFalse);
}

TEST_F(ControlEnvironment, EnvironmentAnswersForTheProcess) {
  EXPECT_EQ(CCoeEnv::Static(), iEnv);
  EXPECT_EQ(iEnv->AppUi(), iAppUi);
  // The screen device answers with a 240 by 320 display in EColor64K mode.
  EXPECT_EQ(iEnv->ScreenDevice()->SizeInPixels(), TSize(240, 320));
  EXPECT_EQ(iEnv->ScreenDevice()->DisplayMode(), EColor64K);
  // New returns null rather than leaving, hence the assertion before use.
  CCoePlainTextDrawer* drawer = CCoePlainTextDrawer::New(KRgbRed);
  ASSERT_NE(drawer, nullptr);
  EXPECT_EQ(drawer->TextColor(), KRgbRed);
  delete drawer;
}

}  // namespace
