/*
 * Checks the scroll-bar peer against its own model and against the platform bar it drives. A table
 * of operations gives the expected minimum, maximum, visible amount, value, increments and posted
 * Java callbacks. The platform bar's model must agree: span is maximum minus minimum, and thumb
 * position is value minus minimum. Other tests feed platform scroll events, pen input and keys,
 * check minimum sizes, and change orientation. A change of orientation replaces the platform
 * control but keeps the state and the container's single listing, even when an allocation fails
 * partway. Every test starts from a vertical bar in a 200×200 container, bound as "bar".
 */
#include <e32keys.h>
#include <gtest/gtest.h>
#include <screen_helpers.h>

#include <functional>
#include <string>

#include "containerpeer.h"
#include "peerfixture.h"
#include "scrollbarpeer.h"

namespace {

class ScrollbarTest : public PeerTest {
protected:
  // The container is built and given bounds before the bar is created in it; binding the bar makes
  // every recorded callback carry the name "bar".
  void SetUp() override {
    iContainer = new CContainerPeer(nullptr, 0);
    iContainer->ConstructL();
    iContainer->setBounds(0, 0, 200, 200);
    iBar = CScrollbarPeer::NewVerticalBarL(iContainer);
    Bind(iBar, "bar");
  }
  // The bar is disposed before the container that lists it.
  void TearDown() override {
    Dispose(iBar);
    Dispose(iContainer);
  }
  static TRect Bounds(CComponentPeer* aPeer) {
    TRect bounds;
    aPeer->getBounds(&bounds);
    return bounds;
  }
  // The static_cast relies on the peer's control being a CEikScrollBar, as every bar these tests
  // build has.
  static CEikScrollBar* Platform(CScrollbarPeer* aBar) { return static_cast<CEikScrollBar*>(aBar->getControl()); }
  // How often the container lists the bar's control.
  TInt Listed(CCoeControl* aControl) const {
    // The loop counts every match instead of stopping at the first, so a control listed twice
    // after a rebuild shows as 2, not 1.
    TInt count = 0;
    for (TInt i = 0; i < iContainer->CountComponentControls(); ++i)
      count += iContainer->ComponentControl(i) == aControl;
    return count;
  }

  CContainerPeer* iContainer = nullptr;
  CScrollbarPeer* iBar = nullptr;
};

// iOps runs on a fresh bar; the six ints are the model expected afterwards, and iPosts is the
// exact text TakeCalls must return, empty when nothing was posted.
struct ModelRow {
  const char* iName;
  std::function<void(CScrollbarPeer&)> iOps;
  int iMinimum, iMaximum, iVisible, iValue, iUnit, iBlock;
  const char* iPosts;
};

// Prints only the row's name, so a failing row is reported by name rather than as raw bytes.
void PrintTo(const ModelRow& aRow, std::ostream* aStream) { *aStream << aRow.iName; }

class ScrollModel : public ScrollbarTest, public ::testing::WithParamInterface<ModelRow> {};

TEST_P(ScrollModel, OperationsGiveTheModel) {
  const ModelRow& row = GetParam();
  // Drops whatever construction posted, so only the callbacks from iOps are compared.
  TakeCalls();
  row.iOps(*iBar);
  EXPECT_EQ(iBar->getMinimum(), row.iMinimum);
  EXPECT_EQ(iBar->getMaximum(), row.iMaximum);
  EXPECT_EQ(iBar->getVisibleAmount(), row.iVisible);
  EXPECT_EQ(iBar->getValue(), row.iValue);
  EXPECT_EQ(iBar->getUnitIncrement(), row.iUnit);
  EXPECT_EQ(iBar->getBlockIncrement(), row.iBlock);
  EXPECT_EQ(TakeCalls(), row.iPosts);
  // The platform bar shows the same model.
  const TEikScrollBarModel* model = Platform(iBar)->Model();
  // For example, the row VisibleAmountKeepsTheThumbInside expects span 120 − 20 = 100 and thumb
  // position 90 − 20 = 70.
  EXPECT_EQ(model->iScrollSpan, row.iMaximum - row.iMinimum);
  EXPECT_EQ(model->iThumbSpan, row.iVisible);
  EXPECT_EQ(model->iThumbPosition, row.iValue - row.iMinimum);
}

// The name generator uses iName, so each row's name must be unique and a valid test name.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScrollModel,
    ::testing::Values(
        ModelRow{"NewBar", [](CScrollbarPeer&) {}, 0, 100, 10, 0, 1, 10, ""},
        ModelRow{"LineForwardStopsAtMaximumLessVisible",
                 [](CScrollbarPeer& b) {
                   // With unit 10, one line forward from 85 would reach 95 but stops at maximum
                   // less visible, 100 − 10 = 90; the value moved, so scroll returns 1 and posts
                   // value 90 with action 1.
                   b.setUnitIncrement(10);
                   b.setValue(85);
                   EXPECT_EQ(b.scroll(1, 1), 1);
                 },
                 0, 100, 10, 90, 10, 10, "ScrollbarCallback(bar,90,1)"},
        ModelRow{"VisibleAmountKeepsTheThumbInside",
                 [](CScrollbarPeer& b) {
                   // Value 100 fits while the visible amount is 10 (limit 110); widening it to 30
                   // lowers the limit to 120 − 30 = 90 and pulls the value down to it.
                   b.setMinimum(20);
                   b.setMaximum(120);
                   b.setVisibleAmount(10);
                   b.setValue(100);
                   b.setVisibleAmount(30);
                 },
                 20, 120, 30, 90, 1, 10, ""},
        ModelRow{"VisibleAmountBelowOneIgnored",
                 [](CScrollbarPeer& b) {
                   // Zero, negative and the most negative amounts all leave the default visible
                   // amount of 10.
                   b.setVisibleAmount(0);
                   b.setVisibleAmount(-1);
                   b.setVisibleAmount(KMinTInt);
                 },
                 0, 100, 10, 0, 1, 10, ""},
        ModelRow{"VisibleAmountCutToTheRange", [](CScrollbarPeer& b) { b.setVisibleAmount(500); }, 0, 100, 100, 0, 1,
                 10, ""},
        ModelRow{"BoundsOutOfOrderIgnored",
                 [](CScrollbarPeer& b) {
                   // A maximum below the minimum and a minimum above the maximum are both refused
                   // outright, not clamped.
                   b.setMaximum(-1);
                   b.setMinimum(101);
                 },
                 0, 100, 10, 0, 1, 10, ""},
        ModelRow{"NegativeBlockIsZero", [](CScrollbarPeer& b) { b.setBlockIncrement(-5); }, 0, 100, 10, 0, 1, 0, ""},
        ModelRow{"LineForwardAtTheEndPostsNothing",
                 [](CScrollbarPeer& b) {
                   // 90 is already maximum less visible, so a line forward moves nothing, returns
                   // 0 and posts nothing.
                   b.setValue(90);
                   EXPECT_EQ(b.scroll(1, 1), 0);
                 },
                 0, 100, 10, 90, 1, 10, ""},
        ModelRow{"LineBackAtTheStartPostsNothing", [](CScrollbarPeer& b) { EXPECT_EQ(b.scroll(1, 0), 0); }, 0, 100, 10,
                 0, 1, 10, ""},
        ModelRow{"UnknownActionScrollsNothing", [](CScrollbarPeer& b) { EXPECT_EQ(b.scroll(1, 4), 0); }, 0, 100, 10, 0,
                 1, 10, ""},
        ModelRow{"ValueClampedToTheRange",
                 [](CScrollbarPeer& b) {
                   // KMaxTInt is held to the range. The final 95 shows that setValue accepts a
                   // value past maximum less visible, unlike scroll, setVisibleAmount and
                   // setMaximum.
                   b.setValue(KMaxTInt);
                   b.setValue(95);
                 },
                 0, 100, 10, 95, 1, 10, ""},
        ModelRow{"RaisedMinimumAboveTheValueGivesTheMinimum",
                 [](CScrollbarPeer& b) {
                   // Raising the minimum from 0 to 50 above the value 30 moves the value up to 50.
                   b.setValue(30);
                   b.setMinimum(50);
                 },
                 50, 100, 10, 50, 1, 10, ""},
        ModelRow{"LoweredMaximumPullsTheValueIn",
                 [](CScrollbarPeer& b) {
                   // Lowering the maximum to 50 pulls the value 80 to 50 − 10 = 40.
                   b.setValue(80);
                   b.setMaximum(50);
                 },
                 0, 50, 10, 40, 1, 10, ""},
        // Java's values are unchecked: sums saturate, spans that do not fit
        // are refused.
        ModelRow{"HugeIncrementsSaturate",
                 [](CScrollbarPeer& b) {
                   // 50 + KMaxTInt saturates and stops at 90. Subtracting KMinTInt saturates to a
                   // large positive step, so "line back" moves forward to 90. Then a page back of
                   // KMaxTInt from 90 stops at the minimum, 0; each move posts.
                   b.setUnitIncrement(KMaxTInt);
                   b.setValue(50);
                   EXPECT_EQ(b.scroll(1, 1), 1);
                   b.setUnitIncrement(KMinTInt);
                   b.setValue(50);
                   EXPECT_EQ(b.scroll(1, 0), 1);  // minus the minimum: forward
                   b.setBlockIncrement(KMaxTInt);
                   EXPECT_EQ(b.scroll(1, 2), 1);
                 },
                 0, 100, 10, 0, KMinTInt, KMaxTInt,
                 "ScrollbarCallback(bar,90,1) ScrollbarCallback(bar,90,0) ScrollbarCallback(bar,0,2)"},
        ModelRow{"SpanOverTheLimitIgnored",
                 [](CScrollbarPeer& b) {
                   // −1 then KMaxTInt would need a span of 0x80000000, one more than a TInt holds,
                   // so that maximum is refused. After the minimum goes back to 0, KMaxTInt fits,
                   // and the final KMinTInt minimum is refused again.
                   b.setMinimum(-1);
                   b.setMaximum(KMaxTInt);  // span 0x80000000
                   b.setMinimum(0);
                   b.setMaximum(KMaxTInt);
                   b.setMinimum(KMinTInt);
                 },
                 0, KMaxTInt, 10, 0, 1, 10, ""},
        ModelRow{"WidestRangeScrollsToItsEnd",
                 [](CScrollbarPeer& b) {
                   // Setting the maximum to −1 first lets the minimum KMinTInt give a span of −1 −
                   // KMinTInt = KMaxTInt, which fits. A page forward of KMaxTInt then ends at
                   // maximum less visible, −1 − 1 = −2.
                   b.setMinimum(-50);
                   b.setMaximum(-1);
                   b.setMinimum(KMinTInt);
                   b.setVisibleAmount(KMaxTInt);
                   b.setVisibleAmount(1);
                   b.setBlockIncrement(KMaxTInt);
                   EXPECT_EQ(b.scroll(1, 3), 1);
                 },
                 KMinTInt, -1, 1, -2, 1, KMaxTInt, "ScrollbarCallback(bar,-2,3)"}),
    [](const ::testing::TestParamInfo<ModelRow>& aInfo) { return std::string(aInfo.param.iName); });

// Each platform event becomes an action from value 50 (unit 1, block 10):
// increments post when the value moved, thumb moves post the value as a
// drag; anything unknown counts as a line back.
TEST_F(ScrollbarTest, PlatformEventsBecomeActions) {
  // Codes 0 and 17 are not scroll events; both land on the line-back row.
  const struct {
    TInt iEvent;
    const char* iPost;
  } rows[] = {
      {0, "ScrollbarCallback(bar,49,0)"},
      {EEikScrollLeft, "ScrollbarCallback(bar,49,0)"},
      {EEikScrollUp, "ScrollbarCallback(bar,49,0)"},
      {EEikScrollRight, "ScrollbarCallback(bar,51,1)"},
      {EEikScrollDown, "ScrollbarCallback(bar,51,1)"},
      {EEikScrollPageLeft, "ScrollbarCallback(bar,40,2)"},
      {EEikScrollPageUp, "ScrollbarCallback(bar,40,2)"},
      {EEikScrollPageRight, "ScrollbarCallback(bar,60,3)"},
      {EEikScrollPageDown, "ScrollbarCallback(bar,60,3)"},
      {EEikScrollHome, "ScrollbarCallback(bar,50,4)"},
      {EEikScrollTop, "ScrollbarCallback(bar,50,4)"},
      {EEikScrollEnd, "ScrollbarCallback(bar,50,4)"},
      {EEikScrollBottom, "ScrollbarCallback(bar,50,4)"},
      {EEikScrollThumbDragHoriz, "ScrollbarCallback(bar,50,4)"},
      {EEikScrollThumbDragVert, "ScrollbarCallback(bar,50,4)"},
      {EEikScrollThumbReleaseHoriz, "ScrollbarCallback(bar,50,4)"},
      {EEikScrollThumbReleaseVert, "ScrollbarCallback(bar,50,4)"},
      {17, "ScrollbarCallback(bar,49,0)"},
  };
  // The value is reset to 50 and earlier calls drained on each pass, so each row's post is
  // measured alone.
  for (const auto& row : rows) {
    iBar->setValue(50);
    TakeCalls();
    // Home, End and thumb events keep the value at 50 and post it with action 4; only line and
    // page events move it, by unit 1 or block 10.
    iBar->HandleScrollEventL(Platform(iBar), TEikScrollEvent(row.iEvent));
    EXPECT_EQ(TakeCalls(), row.iPost) << row.iEvent;
  }
  // An event from a platform bar the peer doesn't own must post nothing.
  CEikScrollBar other;
  iBar->HandleScrollEventL(&other, EEikScrollDown);  // not this peer's bar
  EXPECT_EQ(TakeCalls(), "");
}

// A Java bar reports scroll-bar events only: its own keys and pen input
// are not Java key or pointer events.
TEST_F(ScrollbarTest, RestrictedBarPostsScrollEventsOnly) {
  // A 10×100 bar puts its down arrow near the bottom; RunReady lays it out and draws it before the
  // pen goes down.
  iBar->setBounds(0, 0, 10, 100);
  iContainer->setVisible(1);
  iBar->setVisible(1);
  RunReady();
  TakeCalls();
  Pen(TRawEvent::EButton1Down, 5, 95);  // the down arrow
  Pen(TRawEvent::EButton1Up, 5, 95);
  const TKeyEvent down = {EKeyDownArrow, 0x11, 0, 0};
  EXPECT_EQ(Platform(iBar)->OfferKeyEventL(down, EEventKey), EKeyWasConsumed);
  const std::string calls = TakeCalls();
  // The test only searches for the line-forward post from 0, because the pen and the key can each
  // post, and it checks that neither produced a pointer or key callback.
  EXPECT_NE(calls.find("ScrollbarCallback(bar,1,1)"), std::string::npos) << calls;
  EXPECT_EQ(calls.find("PointerCallback(bar"), std::string::npos);
  EXPECT_EQ(calls.find("ControlKeyCallback(bar"), std::string::npos);
}

TEST_F(ScrollbarTest, MinimumSizeFollowsTheOrientation) {
  // The default vertical minimum is the platform breadth by 100; 0x10 makes the bar horizontal and
  // swaps the two.
  const TInt breadth = CEikScrollBar::DefaultScrollBarBreadth();
  TPoint size;
  iBar->getMinimumSize(&size);
  EXPECT_EQ(size, TPoint(breadth, 100));
  iBar->setOrientation(0x10);
  iBar->getMinimumSize(&size);
  EXPECT_EQ(size, TPoint(100, breadth));
  // A null output pointer must be accepted without writing anything.
  iBar->getMinimumSize(nullptr);  // nothing to write to
}

// A new orientation replaces the platform bar and keeps what the old one
// showed; the same orientation again keeps the bar.
TEST_F(ScrollbarTest, RebuildKeepsTheBarsState) {
  iContainer->setVisible(1);
  iBar->setVisible(1);
  iBar->setValue(37);
  iBar->setVisibleAmount(20);
  // Hidden and disabled just before the rebuild, so the new control must carry both states over.
  iBar->setVisible(0);
  iBar->setEnabled(0);
  iBar->setBounds(10, 20, 15, 80);
  // The old pointer is kept only for comparison; it is not dereferenced after the rebuild.
  CCoeControl* old = iBar->getControl();
  iBar->setOrientation(0x10);
  CCoeControl* rebuilt = iBar->getControl();
  ASSERT_NE(rebuilt, old);
  EXPECT_EQ(Platform(iBar)->Orientation(), CEikScrollBar::EHorizontal);
  EXPECT_EQ(iBar->getValue(), 37);
  EXPECT_EQ(iBar->getVisibleAmount(), 20);
  EXPECT_EQ(Platform(iBar)->Model()->iScrollSpan, 100);
  EXPECT_FALSE(iBar->getVisible());
  EXPECT_TRUE(rebuilt->IsDimmed());
  EXPECT_TRUE(iBar->isActivated());
  // setBounds takes x, y, width and height, so (10, 20, 15, 80) becomes the rectangle from (10,
  // 20) to (25, 100).
  EXPECT_EQ(Bounds(iBar), TRect(10, 20, 25, 100));
  // The rebuilt control draws in the container's window and replaces the old one in the
  // container's list rather than joining it.
  EXPECT_EQ(rebuilt->DrawableWindow(), iContainer->DrawableWindow());
  EXPECT_EQ(Listed(rebuilt), 1);
  EXPECT_EQ(iContainer->CountComponentControls(), 1);
  // Asking for the current orientation again keeps the same control.
  iBar->setOrientation(0x10);
  EXPECT_EQ(iBar->getControl(), rebuilt);
  iBar->setOrientation(0x8);  // anything but 0x10 is vertical
  EXPECT_EQ(Platform(iBar)->Orientation(), CEikScrollBar::EVertical);
  EXPECT_EQ(iBar->getValue(), 37);
}

// Whichever allocation of a rebuild fails, the bar keeps working in one
// orientation or the other, listed once by its container.
TEST_F(ScrollbarTest, FailedRebuildLeavesAWorkingBar) {
  iBar->setValue(37);
  iBar->setBounds(10, 20, 15, 80);
  TBool rebuilt = EFalse;
  // Each pass fails the failAt-th allocation of a fresh orientation change. The loop ends at the
  // first pass whose control changed, or after 49 tries. Every pass must leave a bar with a
  // consistent orientation, its model, a single listing and working scrolls.
  for (TInt failAt = 1; !rebuilt && failAt < 50; ++failAt) {
    SCOPED_TRACE(failAt);
    CCoeControl* before = iBar->getControl();
    __UHEAP_FAILNEXT(failAt);
    iBar->setOrientation(0x10);
    // Allocation is restored before any check, so the checks themselves can't fail on memory.
    __UHEAP_RESET;
    rebuilt = iBar->getControl() != before;
    EXPECT_EQ(Platform(iBar)->Orientation(), rebuilt ? CEikScrollBar::EHorizontal : CEikScrollBar::EVertical);
    EXPECT_EQ(iBar->getValue(), 37);
    EXPECT_EQ(iBar->getVisibleAmount(), 10);
    EXPECT_EQ(Listed(iBar->getControl()), 1);
    EXPECT_EQ(iContainer->CountComponentControls(), 1);
    TakeCalls();
    // Forward then back from 37 gives 38 and then 37, which proves the surviving bar still scrolls
    // and posts.
    EXPECT_EQ(iBar->scroll(1, 1), 1);
    EXPECT_EQ(iBar->scroll(1, 0), 1);
    EXPECT_EQ(TakeCalls(), "ScrollbarCallback(bar,38,1) ScrollbarCallback(bar,37,0)");
  }
  // Within 49 failure points, at least one rebuild must have succeeded.
  EXPECT_TRUE(rebuilt);
}

// A bar without a container has a window of its own; a rebuild takes the
// old one off the screen.
TEST_F(ScrollbarTest, BarWithoutContainerRebuildsInItsOwnWindow) {
  // With no parent, the bar gets a window of its own; pixel (5, 50) lies inside its 10×100 area.
  CScrollbarPeer* alone = CScrollbarPeer::newBarL(nullptr, CEikScrollBar::EVertical, 1);
  alone->setBounds(0, 0, 10, 100);
  alone->setVisible(1);
  RunReady();
  EXPECT_NE(ScreenPixel(5, 50), KRgbWhite);
  alone->setOrientation(0x10);
  EXPECT_TRUE(alone->getControl()->OwnsWindow());
  alone->setBounds(50, 150, 100, 10);
  RunReady();
  // After the rebuild moves the bar to (50, 150), the old area must show the white background
  // again, and (100, 155) lies in the new bar.
  EXPECT_EQ(ScreenPixel(5, 50), KRgbWhite);  // the old bar is gone
  EXPECT_NE(ScreenPixel(100, 155), KRgbWhite);
  // This bar is not the fixture's iBar, so the test tears it down itself.
  alone->Destruct();
  delete alone;
}

// A view over a platform bar owned elsewhere: it reads the bar's model and
// never replaces or deletes the bar.
TEST_F(ScrollbarTest, WrapperViewsABarItDoesNotOwn) {
  EXPECT_EQ(
      [] {
        // TRAPD inside the lambda turns the leave from a null bar into a returned code.
        TRAPD(error, CScrollbarPeer::NewWrapperL(nullptr, CEikScrollBar::EVertical));
        return error;
      }(),
      KErrArgument);
  CEikScrollBar* owned = new CEikScrollBar;
  // The model (40, 5, 3) is a span of 40, a thumb of 5 and position 3, which the wrapper must read
  // as maximum 40, visible 5 and value 3.
  owned->ConstructL(nullptr, nullptr, CEikScrollBar::EVertical, 50);
  TEikScrollBarModel model(40, 5, 3);
  owned->SetModelL(&model);
  CScrollbarPeer* wrapper = CScrollbarPeer::NewWrapperL(owned, CEikScrollBar::EVertical);
  EXPECT_EQ(wrapper->getControl(), owned);
  EXPECT_EQ(wrapper->getMaximum(), 40);
  EXPECT_EQ(wrapper->getValue(), 3);
  EXPECT_EQ(wrapper->getVisibleAmount(), 5);
  EXPECT_TRUE(wrapper->isActivated());
  // Writes through the view reach the platform bar it wraps.
  wrapper->setValue(20);
  EXPECT_EQ(owned->ThumbPosition(), 20);
  wrapper->setOrientation(0x10);  // no rebuild
  EXPECT_EQ(wrapper->getControl(), owned);
  // Deleting the wrapper leaves the bar it viewed alive; the test owns that bar and deletes it
  // last.
  delete wrapper;
  EXPECT_EQ(owned->ThumbPosition(), 20);  // still there
  delete owned;
}

}  // namespace
