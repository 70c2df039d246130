/*
 * Tests Uikon borders, scroll bars, the scroll bar frame and the system colours over the
 * environment fixture. UikonTest builds a windowed 100 by 100 parent at the screen's origin in
 * SetUp and deletes it before the environment goes. As each bar's observer, it records every
 * reported event together with the thumb position the bar held when it reported. Tests drive bars
 * with pointer and key events and compare the recorded pairs, or they run the ready active objects
 * and read screen pixels.
 */
#include <coeaui.h>
#include <e32keys.h>
#include <eikenv_fixture.h>
#include <eikscrlb.h>
#include <fbs.h>
#include <gtest/gtest.h>
#include <screen_helpers.h>

#include <string>
#include <vector>

namespace {

// Exposes the protected CreateWindowL, so the fixture's parent can own a window that bars built on
// it then share.
class CWindowed : public CEikBorderedControl {
public:
  void OwnWindowL() { CreateWindowL(); }
};

class UikonTest : public EikonEnvTest, public MEikScrollBarObserver {
protected:
  void SetUp() override {
    EikonEnvTest::SetUp();
    iParentControl = new CWindowed;
    iParentControl->OwnWindowL();
    // At the origin, the parent's coordinates equal the screen's, so the pixel reads below need no
    // offset.
    iParentControl->SetExtent(TPoint(0, 0), TSize(100, 100));
  }
  void TearDown() override {
    // The parent goes before the environment's TearDown, as the fixture requires; bars are locals
    // of the test bodies and are already gone by then.
    delete iParentControl;
    EikonEnvTest::TearDown();
  }
  void HandleScrollEventL(CEikScrollBar* aBar, TEikScrollEvent aEvent) override {
    // The position is taken when the event is reported. A test can therefore tell whether the bar
    // moved its thumb before reporting (End reports 80) or left it where it was (the arrows report
    // 40).
    iEvents.push_back({aEvent, aBar->ThumbPosition()});
  }
  static TRgb ScreenAt(TInt aX, TInt aY) { return ScreenPixel(aX, aY); }

  CWindowed* iParentControl = nullptr;
  std::vector<std::pair<TInt, TInt>> iEvents;  // event, thumb position when reported
};

TEST_F(UikonTest, BorderMargins) {
  const struct {
    TInt iType;
    TInt iMargin;
  } rows[] = {{TGulBorder::ENone, 0}, {0x80001, 1}, {0x400001, 1}, {0x12345, 0}};
  for (const auto& row : rows) {
    const TMargins margins = TGulBorder(row.iType).Margins();
    EXPECT_EQ(margins.iLeft, row.iMargin) << row.iType;
    EXPECT_EQ(margins.iRight, row.iMargin);
    EXPECT_EQ(margins.iTop, row.iMargin);
    EXPECT_EQ(margins.iBottom, row.iMargin);
  }
  EXPECT_EQ(TGulBorder().Type(), TGulBorder::ENone);
  // A border with one-pixel margins grows a control by both of its sides on each axis: 1 + 1 gives
  // 2 wide and 2 high.
  EXPECT_EQ(TGulBorder(0x80001).SizeDelta(), TSize(2, 2));
}

TEST_F(UikonTest, BorderedControlDrawsItsBorder) {
  iParentControl->SetBorder(0x80001);
  iParentControl->ActivateL();
  RunReady();
  // The parent's edge pixels, at the left and the bottom-right, carry the border; one pixel in,
  // past the margin of 1, the white background shows.
  EXPECT_EQ(ScreenAt(0, 50), KRgbBlack);
  EXPECT_EQ(ScreenAt(99, 99), KRgbBlack);
  EXPECT_EQ(ScreenAt(1, 50), KRgbWhite);
}

struct PenRow {
  const char* iName;
  std::vector<std::pair<TPointerEvent::TType, TInt>> iPen;  // type, y
  std::vector<std::pair<TInt, TInt>> iEvents;
  TInt iThumb;
};

// gtest prints a row by its name rather than by its bytes.
void PrintTo(const PenRow& aRow, std::ostream* aStream) { *aStream << aRow.iName; }

class ScrollBarPen : public UikonTest, public ::testing::WithParamInterface<PenRow> {};

// A vertical bar 100 long at (0, 0): arrows 0-9 and 90-99, an 80-pixel
// shaft; the model spans 100 with 20 in view at 40, so the thumb is 16
// long and covers 42 to 57, and each pixel of its 64 pixels of travel is
// 80 / 64 of the span.
TEST_P(ScrollBarPen, ArrowsAndPagesReportDragsMove) {
  CEikScrollBar bar;
  bar.ConstructL(this, iParentControl, CEikScrollBar::EVertical, 100);
  const TEikScrollBarModel model(100, 20, 40);
  bar.SetModelL(&model);
  for (const auto& [type, y] : GetParam().iPen) {
    TPointerEvent event = {type, 0, TPoint(5, y), TPoint(5, y)};
    bar.HandlePointerEventL(event);
  }
  EXPECT_EQ(iEvents, GetParam().iEvents);
  EXPECT_EQ(bar.ThumbPosition(), GetParam().iThumb);
}

const TPointerEvent::TType KDown = TPointerEvent::EButton1Down, KDrag = TPointerEvent::EDrag,
                           KUp = TPointerEvent::EButton1Up;

// In DragThumb the thumb covers 42 to 57, so a press at 45 grabs it. Dragging 10 pixels moves it
// 10 × 80 / 64 = 12.5, and 40 + 12 gives the 52 reported; the repeated drag to 55 adds no event.
// Drags are clamped to 0 and to 80, the span less the view. Arrow and page rows report and keep
// 40, and a press off the thumb only pages, whatever the pen does afterwards.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScrollBarPen,
    ::testing::Values(
        PenRow{"UpArrow", {{KDown, 5}, {KUp, 5}}, {{EEikScrollUp, 40}}, 40},
        PenRow{"DownArrow", {{KDown, 95}}, {{EEikScrollDown, 40}}, 40},
        PenRow{"PageAbove", {{KDown, 20}}, {{EEikScrollPageUp, 40}}, 40},
        PenRow{"PageBelow", {{KDown, 70}}, {{EEikScrollPageDown, 40}}, 40},
        PenRow{"DragThumb",
               {{KDown, 45}, {KDrag, 55}, {KDrag, 55}, {KUp, 55}},
               {{EEikScrollThumbDragVert, 52}, {EEikScrollThumbReleaseVert, 52}},
               52},
        PenRow{"DragPastTheEnd", {{KDown, 45}, {KDrag, 500}}, {{EEikScrollThumbDragVert, 80}}, 80},
        PenRow{"DragPastTheStart", {{KDown, 45}, {KDrag, -500}}, {{EEikScrollThumbDragVert, 0}}, 0},
        PenRow{"DragWithoutPressOnThumb", {{KDown, 20}, {KDrag, 30}, {KUp, 30}}, {{EEikScrollPageUp, 40}}, 40}),
    [](const ::testing::TestParamInfo<PenRow>& aInfo) { return std::string(aInfo.param.iName); });

TEST_F(UikonTest, HomeAndEndMoveThenReport) {
  CEikScrollBar bar;
  bar.ConstructL(this, iParentControl, CEikScrollBar::EHorizontal, 100);
  const TEikScrollBarModel model(100, 20, 40);
  bar.SetModelL(&model);
  const TKeyEvent home = {EKeyHome, 0, 0, 0}, end = {EKeyEnd, 0, 0, 0}, right = {EKeyRightArrow, 0, 0, 0},
                  letter = {'a', 0, 0, 0};
  EXPECT_EQ(bar.OfferKeyEventL(end, EEventKey), EKeyWasConsumed);
  EXPECT_EQ(bar.OfferKeyEventL(right, EEventKey), EKeyWasConsumed);
  EXPECT_EQ(bar.OfferKeyEventL(home, EEventKey), EKeyWasConsumed);
  EXPECT_EQ(bar.OfferKeyEventL(letter, EEventKey), EKeyWasNotConsumed);
  EXPECT_EQ(bar.OfferKeyEventL(home, EEventKeyDown), EKeyWasNotConsumed);
  // End and Home move the thumb, to 80 and 0, before they report, while the right arrow reports at
  // 80 without moving it. A letter, and a key-down event even of Home, go unconsumed and
  // unreported.
  const std::vector<std::pair<TInt, TInt>> expected = {{EEikScrollEnd, 80}, {EEikScrollRight, 80}, {EEikScrollHome, 0}};
  EXPECT_EQ(iEvents, expected);
}

TEST_F(UikonTest, BarSharesItsParentsWindowAndKeepsItsOwnModel) {
  CEikScrollBar bar;
  bar.ConstructL(this, iParentControl, CEikScrollBar::EHorizontal, 60);
  EXPECT_EQ(bar.DrawableWindow(), iParentControl->DrawableWindow());
  // With a parent, the bar takes the parent's window, and its size is the given length across by
  // the default breadth.
  EXPECT_EQ(bar.Size(), TSize(60, CEikScrollBar::DefaultScrollBarBreadth()));
  bar.SetLengthL(80);
  EXPECT_EQ(bar.Size(), TSize(80, CEikScrollBar::DefaultScrollBarBreadth()));
  TEikScrollBarModel model(100, 10, 5);
  bar.SetModelL(&model);
  model.iThumbPosition = 50;  // held by value: the bar keeps what it got
  EXPECT_EQ(bar.ThumbPosition(), 5);
  EXPECT_EQ(*bar.Model(), TEikScrollBarModel(100, 10, 5));
}

// Whatever the thumb position given, the bar keeps it within the span.
TEST_F(UikonTest, ThumbPositionStaysWithinTheSpan) {
  CEikScrollBar bar;
  bar.ConstructL(this, nullptr, CEikScrollBar::EVertical, 50);
  EXPECT_TRUE(bar.OwnsWindow());  // no parent: a window of its own
  // Row by row: a model thumb of -20 becomes 0 and one of 150 becomes the span, 100. Set directly,
  // 95 stays as it is, 101 becomes 100 and KMinTInt becomes 0. Spans of 0 and -5 hold the thumb at
  // 0. The upper bound here is the span itself, not the span less the view.
  const struct {
    TEikScrollBarModel iModel;
    TInt iThumbPosition;  // set afterwards
    TInt iFromModel;
    TInt iKept;
  } rows[] = {
      {TEikScrollBarModel(100, 10, -20), 95, 0, 95},      {TEikScrollBarModel(100, 10, 150), 101, 100, 100},
      {TEikScrollBarModel(100, 10, 40), KMinTInt, 40, 0}, {TEikScrollBarModel(0, 0, 5), 5, 0, 0},
      {TEikScrollBarModel(-5, 0, 5), KMaxTInt, 0, 0},
  };
  for (const auto& row : rows) {
    bar.SetModelL(&row.iModel);
    EXPECT_EQ(bar.ThumbPosition(), row.iFromModel) << row.iModel.iScrollSpan;
    bar.SetModelThumbPosition(row.iThumbPosition);
    EXPECT_EQ(bar.ThumbPosition(), row.iKept) << row.iModel.iScrollSpan;
    EXPECT_EQ(bar.Model()->iThumbPosition, row.iKept);
  }
}

TEST_F(UikonTest, BarDrawsShaftArrowsAndThumb) {
  CEikScrollBar bar;
  bar.ConstructL(this, iParentControl, CEikScrollBar::EVertical, 100);
  // The bar sits at x 90 inside the parent's window, so column 95 crosses it. With the thumb at 0
  // and the pen rows' geometry, y 5 is the up arrow, 12 lies on the thumb running from 10 to 25,
  // and 60 is bare shaft.
  bar.SetPosition(TPoint(90, 0));
  const TEikScrollBarModel model(100, 20, 0);
  bar.SetModelL(&model);
  iParentControl->ActivateL();
  bar.ActivateL();
  bar.DrawNow();
  // As the 5:6:5 screen holds them.
  auto onScreen = [this](TLogicalColor aColor) { return TRgb::Color64K(iEnv->Color(aColor).Color64K()); };
  EXPECT_EQ(ScreenAt(95, 5), onScreen(EColorScrollButtonIcon));
  EXPECT_EQ(ScreenAt(95, 12), onScreen(EColorScrollThumbEdge));
  EXPECT_EQ(ScreenAt(95, 60), onScreen(EColorScrollBarShaft));
}

TEST_F(UikonTest, FrameVisibilityModes) {
  CEikScrollBarFrame frame(iParentControl, this);
  EXPECT_EQ(frame.ScrollBarVisibility(CEikScrollBar::EVertical), CEikScrollBarFrame::EOff);
  frame.SetScrollBarVisibilityL(CEikScrollBarFrame::EOn, CEikScrollBarFrame::EAuto);
  frame.SetScrollBarsDimmed(ETrue, EFalse);
  EXPECT_EQ(frame.ScrollBarVisibility(CEikScrollBar::EHorizontal), CEikScrollBarFrame::EOn);
  EXPECT_EQ(frame.ScrollBarVisibility(CEikScrollBar::EVertical), CEikScrollBarFrame::EAuto);
  EXPECT_TRUE(frame.ScrollBarDimmed(CEikScrollBar::EHorizontal));
  EXPECT_FALSE(frame.ScrollBarDimmed(CEikScrollBar::EVertical));
  // EOn shows the horizontal bar even with the whole span of 10 in view; EAuto shows the vertical
  // one only once the view, 9, is smaller than the span.
  EXPECT_TRUE(frame.ScrollBarShows(CEikScrollBar::EHorizontal, TEikScrollBarModel(10, 10)));
  EXPECT_FALSE(frame.ScrollBarShows(CEikScrollBar::EVertical, TEikScrollBarModel(10, 10)));
  EXPECT_TRUE(frame.ScrollBarShows(CEikScrollBar::EVertical, TEikScrollBarModel(10, 9)));
}

TEST_F(UikonTest, SystemColours) {
  EXPECT_EQ(CEikonEnv::Static(), iEnv);
  EXPECT_EQ(CCoeEnv::Static(), iEnv);
  EXPECT_EQ(iEnv->Color(EColorControlBackground), KRgbWhite);
  EXPECT_EQ(iEnv->Color(EColorControlText), KRgbBlack);
  // Logical colours outside the list, negative or between its entries, fall back to black.
  EXPECT_EQ(iEnv->Color(TLogicalColor(-1)), KRgbBlack);
  EXPECT_EQ(iEnv->Color(TLogicalColor(10)), KRgbBlack);  // a number between the listed ones
  EXPECT_EQ(iEnv->Color(EColorLabelTextEmphasis), TRgb(128, 0, 0));
}

}  // namespace
