#include <bitdev.h>
#include <bitstd.h>
#include <coeaui.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "colorpeer.h"
#include "containerpeer.h"
#include "framepeer.h"
#include "imagehelpers.h"
#include "imagepeer.h"
#include "peerfixture.h"
#include "scrollbarpeer.h"

namespace {

const TInt KBreadth = CEikScrollBar::DefaultScrollBarBreadth();

class ContainerTest : public PeerTest {
protected:
  void TearDown() override {
    for (auto it = iPeers.rbegin(); it != iPeers.rend(); ++it) Dispose(*it);
    PeerTest::TearDown();
  }
  // A constructed container, disposed of at the end unless the test does.
  CContainerPeer* Container(CContainerPeer* aParent, TInt aStyle, const char* aName = nullptr) {
    CContainerPeer* peer = new CContainerPeer(aParent, aStyle);
    peer->ConstructL();
    if (aName) Bind(peer, aName);
    iPeers.push_back(peer);
    return peer;
  }
  void Forget(CComponentPeer* aPeer) { std::erase(iPeers, aPeer); }
  static TRect Bounds(CComponentPeer* aPeer) {
    TRect bounds;
    aPeer->getBounds(&bounds);
    return bounds;
  }
  static TRect Insets(CScrollablePeer* aPeer) {
    TRect insets;
    aPeer->getInsets(&insets);
    return insets;
  }

  std::vector<CComponentPeer*> iPeers;
};

struct BarRow {
  TInt iStyle;
  TRect iHorizontal;  // the bar's bounds, empty when there is none
  TRect iVertical;
};

// The bars lie along the bottom and right edges; the horizontal one leaves
// the corner free even without a vertical one.
TEST_F(ContainerTest, BarsLieAlongTheEdges) {
  const BarRow rows[] = {
      {0x30000, TRect(0, 100 - KBreadth, 200 - KBreadth, 100), TRect(200 - KBreadth, 0, 200, 100 - KBreadth)},
      {0x10000, TRect(0, 100 - KBreadth, 200 - KBreadth, 100), TRect()},
      {0x20000, TRect(), TRect(200 - KBreadth, 0, 200, 100 - KBreadth)},
      {0, TRect(), TRect()},
  };
  for (const BarRow& row : rows) {
    SCOPED_TRACE(row.iStyle);
    CContainerPeer* peer = Container(nullptr, row.iStyle);
    peer->setBounds(0, 0, 200, 100);
    ASSERT_EQ(peer->getHorizontalBar() != nullptr, !row.iHorizontal.IsEmpty());
    ASSERT_EQ(peer->getVerticalBar() != nullptr, !row.iVertical.IsEmpty());
    if (CScrollbarPeer* bar = peer->getHorizontalBar()) {
      EXPECT_EQ(Bounds(bar), row.iHorizontal);
      EXPECT_EQ(bar->getControl()->Rect(), row.iHorizontal);  // in the container's window
    }
    if (CScrollbarPeer* bar = peer->getVerticalBar()) {
      EXPECT_EQ(Bounds(bar), row.iVertical);
    }
    const TRect insets = Insets(peer);
    EXPECT_EQ(insets, TRect(0, 0, row.iVertical.IsEmpty() ? 0 : KBreadth, row.iHorizontal.IsEmpty() ? 0 : KBreadth));
  }
}

TEST_F(ContainerTest, NewBarHasTheDefaultModel) {
  CContainerPeer* peer = Container(nullptr, 0x20000);
  CScrollbarPeer* bar = peer->getVerticalBar();
  EXPECT_EQ(bar->getValue(), 0);
  EXPECT_EQ(bar->getMinimum(), 0);
  EXPECT_EQ(bar->getMaximum(), 100);
  EXPECT_EQ(bar->getVisibleAmount(), 10);
  EXPECT_EQ(bar->getUnitIncrement(), 1);
  EXPECT_EQ(bar->getBlockIncrement(), 10);
  EXPECT_EQ(bar->getControl()->DrawableWindow(), peer->DrawableWindow());
}

struct ValueRow {
  const char* iName;
  void (*iChange)(CScrollbarPeer&);
  int iValue;
  int iVisible;
  const char* iCalls;
};

void PrintTo(const ValueRow& aRow, std::ostream* aStream) { *aStream << aRow.iName; }

class BarValues : public ContainerTest, public ::testing::WithParamInterface<ValueRow> {};

TEST_P(BarValues, FollowTheValueModel) {
  CContainerPeer* peer = Container(nullptr, 0x20000);
  CScrollbarPeer* bar = peer->getVerticalBar();
  Bind(bar, "bar");
  GetParam().iChange(*bar);
  EXPECT_EQ(bar->getValue(), GetParam().iValue);
  EXPECT_EQ(bar->getVisibleAmount(), GetParam().iVisible);
  EXPECT_EQ(TakeCalls(), GetParam().iCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BarValues,
    ::testing::Values(
        ValueRow{"VisibleAmountZeroChangesNothing", [](CScrollbarPeer& b) { b.setVisibleAmount(0); }, 0, 10, ""},
        ValueRow{"VisibleAmountCutToTheRange", [](CScrollbarPeer& b) { b.setVisibleAmount(500); }, 0, 100, ""},
        ValueRow{"SetValueClampsToTheRangeOnly", [](CScrollbarPeer& b) { b.setValue(95); }, 95, 10, ""},
        ValueRow{"SetValueBelowTheMinimum", [](CScrollbarPeer& b) { b.setValue(-5); }, 0, 10, ""},
        ValueRow{"LineForwardStopsAtMaximumLessVisible",
                 [](CScrollbarPeer& b) {
                   b.setUnitIncrement(10);
                   b.setValue(85);
                   b.scroll(1, 1);
                 },
                 90, 10, "ScrollbarCallback(bar,90,1)"},
        ValueRow{"LineForwardAtTheEndPostsNothing",
                 [](CScrollbarPeer& b) {
                   b.setValue(90);
                   b.scroll(1, 1);
                 },
                 90, 10, ""},
        ValueRow{"MaximumBelowMinimumIgnored", [](CScrollbarPeer& b) { b.setMaximum(-1); }, 0, 10, ""},
        ValueRow{"VisibleAmountKeepsTheThumbInside",
                 [](CScrollbarPeer& b) {
                   b.setMinimum(20);
                   b.setMaximum(120);
                   b.setVisibleAmount(10);
                   b.setValue(100);
                   b.setVisibleAmount(30);
                 },
                 90, 30, ""},
        ValueRow{"ThumbDragPostsTheCurrentValue",
                 [](CScrollbarPeer& b) {
                   b.setValue(40);
                   b.HandleScrollEventL(b.getControl() ? static_cast<CEikScrollBar*>(b.getControl()) : nullptr,
                                        EEikScrollThumbDragVert);
                 },
                 40, 10, "ScrollbarCallback(bar,40,4)"},
        ValueRow{"PageDownEventMovesByTheBlock",
                 [](CScrollbarPeer& b) {
                   b.HandleScrollEventL(static_cast<CEikScrollBar*>(b.getControl()), EEikScrollPageDown);
                 },
                 10, 10, "ScrollbarCallback(bar,10,3)"}),
    [](const ::testing::TestParamInfo<ValueRow>& aInfo) { return std::string(aInfo.param.iName); });

// Both directions go through the same insets, whatever the parent has.
TEST_F(ContainerTest, BoundsRoundTripThroughTheInsets) {
  CContainerPeer* parent = Container(nullptr, 0x30000);
  parent->SetBorder(0x80001);
  parent->setBounds(0, 0, 200, 200);
  CContainerPeer* child = Container(parent, 0);
  child->setBounds(5, 6, 30, 40);
  EXPECT_EQ(Insets(parent), TRect(1, 1, 1 + KBreadth, 1 + KBreadth));
  EXPECT_EQ(Bounds(child), TRect(5, 6, 35, 46));
  EXPECT_EQ(child->Position(), TPoint(6, 7));  // platform coordinates: the parent's window
  parent->getHorizontalBar()->getControl()->MakeVisible(EFalse);
  EXPECT_EQ(Insets(parent), TRect(1, 1, 1 + KBreadth, 1));  // a hidden bar adds nothing
  TPoint point(10, 10);
  parent->translatePointerCoordinates(point);
  EXPECT_EQ(point, TPoint(9, 9));
  TRect area;
  parent->getClientArea(&area);
  EXPECT_EQ(area, TRect(1, 1, 199 - KBreadth, 199));
}

TEST_F(ContainerTest, UntrustedExtentsStayInRange) {
  CContainerPeer* parent = Container(nullptr, 0);
  parent->SetBorder(0x80001);
  CContainerPeer* child = Container(parent, 0);
  child->setBounds(KMaxTInt, KMinTInt, -5, -7);
  EXPECT_EQ(child->Size(), TSize(0, 0));
  EXPECT_EQ(child->Position(), TPoint(KMaxTInt, KMinTInt + 1));
  child->setBounds(KMaxTInt - 1, 0, KMaxTInt, 10);
  const TRect bounds = Bounds(child);
  EXPECT_EQ(bounds.iTl.iX, KMaxTInt - 1);
  EXPECT_EQ(bounds.iBr.iX, KMaxTInt);
  child->redraw(KMaxTInt, KMaxTInt, KMaxTInt, -KMaxTInt);  // a paint rectangle without overflow
}

TEST_F(ContainerTest, FramesOwnControlIsNeverTranslated) {
  CFramePeer* parent = new CFramePeer(iDisplay, 0);
  parent->ConstructL();
  parent->SetBorder(0x80001);
  CFramePeer* frame = new CFramePeer(parent, 0);
  frame->ConstructL();
  iPeers.push_back(parent);
  iPeers.push_back(frame);
  frame->setBounds(5, 6, 30, 40);
  EXPECT_EQ(frame->Position(), TPoint(5, 6));
  EXPECT_EQ(Bounds(frame), TRect(5, 6, 35, 46));
  CContainerPeer* inFrame = Container(frame, 0);
  EXPECT_EQ(inFrame->getFrame(), frame);
  TPoint centre;
  inFrame->setBounds(0, 0, 7, 5);
  inFrame->getScrollIntoViewPoint(&centre);
  EXPECT_EQ(centre, TPoint(3, 2));
}

// The container keeps its colour to itself; its children keep theirs.
TEST_F(ContainerTest, ColourGuardKeepsTheChildrensColours) {
  CContainerPeer* parent = Container(nullptr, 0);
  CContainerPeer* child = Container(parent, 0);
  CColorPeer red(KRgbRed), blue(KRgbBlue), green(KRgbGreen);
  child->setBackground(&blue);
  parent->setBackground(&red);
  parent->setForeground(&green);
  EXPECT_EQ(parent->getBackgroundRGB(), 0xFF0000);
  EXPECT_EQ(child->getBackgroundRGB(), 0x0000FF);
  EXPECT_EQ(parent->getForegroundRGB(), 0x00FF00);
  EXPECT_EQ(child->getForegroundRGB(), 0);
  CContainerPeer* plain = Container(nullptr, 0);
  EXPECT_EQ(plain->getBackgroundRGB(), 0xFFFFFF);
  EXPECT_EQ(parent->CountComponentControls(), 1);
}

struct OrderRow {
  const char* iName;
  char iMoved;
  bool iAbove;
  char iOther;         // 0 for none
  const char* iOrder;  // front to back afterwards
};

void PrintTo(const OrderRow& aRow, std::ostream* aStream) { *aStream << aRow.iName; }

class ZOrder : public ContainerTest, public ::testing::WithParamInterface<OrderRow> {};

// Children a, b, c of one parent, made in that order, each going behind
// the others: front to back a b c.
TEST_P(ZOrder, MovesAmongTheSiblings) {
  CContainerPeer* parent = Container(nullptr, 0x20000);
  CContainerPeer* children[3];
  for (TInt i = 0; i < 3; ++i) children[i] = Container(parent, 0);
  auto peer = [&children](char aName) { return aName ? children[aName - 'a'] : nullptr; };
  auto order = [&children]() {
    std::string text(3, ' ');
    for (TInt i = 0; i < 3; ++i) text[children[i]->DrawableWindow()->FullOrdinalPosition()] = char('a' + i);
    return text;
  };
  ASSERT_EQ(order(), "abc");
  const OrderRow& row = GetParam();
  if (row.iAbove) {
    peer(row.iMoved)->moveAbove(peer(row.iOther));
  } else {
    peer(row.iMoved)->moveBelow(peer(row.iOther));
  }
  EXPECT_EQ(order(), row.iOrder);
  parent->getVerticalBar()->moveAbove(nullptr);  // a bar shares the parent's window: nothing moves
  parent->getVerticalBar()->moveBelow(nullptr);
  EXPECT_EQ(order(), row.iOrder);
}

INSTANTIATE_TEST_SUITE_P(Rows, ZOrder,
                         ::testing::Values(OrderRow{"AboveNoneGoesToTheFront", 'c', true, 0, "cab"},
                                           OrderRow{"AboveTheFirstGivesTheFront", 'c', true, 'a', "cab"},
                                           OrderRow{"AboveTheLast", 'a', true, 'c', "bac"},
                                           OrderRow{"BelowNoneGoesToTheBack", 'a', false, 0, "bca"},
                                           OrderRow{"BelowTheFirst", 'c', false, 'a', "acb"},
                                           OrderRow{"BelowTheLast", 'a', false, 'c', "bca"}),
                         [](const ::testing::TestParamInfo<OrderRow>& aInfo) {
                           return std::string(aInfo.param.iName);
                         });

TEST_F(ContainerTest, RedrawPostsOnePaintEventPerRedraw) {
  CContainerPeer* parent = Container(nullptr, 0, "p");
  parent->setBounds(0, 0, 100, 100);
  CContainerPeer* child = Container(parent, 0, "c");
  child->setBounds(10, 10, 20, 20);
  parent->setVisible(1);
  RunReady();
  EXPECT_EQ(TakeCalls(), "PaintCallback(p,0,0,100,100) PaintCallback(c,0,0,20,20)");
  child->redraw();
  RunReady();
  EXPECT_EQ(TakeCalls(), "PaintCallback(c,0,0,20,20)");
  child->redraw(1, 2, 3, 4);
  EXPECT_EQ(TakeCalls(), "PaintCallback(c,1,2,3,4)");
  parent->SetRedraw(0);
  child->SetRedraw(1);  // the parent still forbids painting
  RunReady();
  EXPECT_EQ(TakeCalls(), "");
  EXPECT_FALSE(child->ShouldRepaint());
  parent->SetRedraw(1);
  RunReady();
  EXPECT_EQ(TakeCalls(), "PaintCallback(p,0,0,100,100)");
}

TEST_F(ContainerTest, VisibilityAndScrollKeysFollowTheParent) {
  CContainerPeer* outer = Container(nullptr, 0x20000, "outer");
  CContainerPeer* inner = Container(outer, 0, "inner");
  Bind(outer->getVerticalBar(), "bar");
  outer->setVisible(1);
  inner->setVisible(1);
  outer->MakeVisible(EFalse);
  EXPECT_FALSE(inner->getVisible());
  outer->MakeVisible(ETrue);
  EXPECT_TRUE(inner->getVisible());
  TakeCalls();
  const TKeyEvent down = {0xF80A, 0x11, EModifierAutorepeatable, 0};
  inner->dispatchKeyEvent(down, EEventKey);  // no bar of its own: the parent's bar scrolls
  const TKeyEvent pageDown = {0xF805, 0x0b, 0, 0};
  inner->dispatchKeyEvent(pageDown, EEventKey);  // not auto-repeatable: posted, nothing scrolls
  const std::string calls = TakeCalls();
  EXPECT_EQ(outer->getVerticalBar()->getValue(), 1);
  EXPECT_NE(calls.find("ScrollbarCallback(bar,1,1)"), std::string::npos) << calls;
  EXPECT_EQ(calls.find("ScrollbarCallback(bar,11"), std::string::npos) << calls;
  EXPECT_EQ(CComponentPeer::isGlobalMenuKey(0x94, EModifierCtrl | EModifierShift), 1);
  EXPECT_EQ(CComponentPeer::isDebugKey(0x94, EModifierCtrl), 0);
  outer->removeControl(outer);  // not a child: nothing changes
  EXPECT_EQ(outer->CountComponentControls(), 2);
  EXPECT_EQ(outer->addControl(nullptr), -1);
}

// Disposal leaves nothing that names what went.
TEST_F(ContainerTest, DisposalLeavesNoDanglingReferences) {
  CContainerPeer* parent = Container(nullptr, 0x30000, "p");
  CScrollbarPeer* bar = parent->getHorizontalBar();
  Bind(bar, "bar");
  CContainerPeer* child = Container(parent, 0, "c");
  child->setPointerCapture(1);
  EXPECT_EQ(iDisplay->getCaptureControl(), child->getControl());
  iDisplay->setPointerFocus(child);
  iDisplay->giveFocus(child, 0);
  Forget(child);
  Dispose(child);
  EXPECT_EQ(iDisplay->getCaptureControl(), nullptr);
  EXPECT_EQ(iDisplay->getPointerFocus(), nullptr);
  EXPECT_EQ(iDisplay->getFocusedPeer(), nullptr);
  EXPECT_EQ(parent->CountComponentControls(), 2);

  CContainerPeer* orphan = Container(parent, 0, "o");
  Forget(parent);
  Dispose(parent);                                               // before its child
  EXPECT_FALSE(iDisplay->getEventPoster()->widgetIsValid(bar));  // the bar left the registry
  EXPECT_EQ(orphan->getParent(), nullptr);
  EXPECT_EQ(orphan->getDisplay(), iDisplay);  // the single display
  orphan->setBounds(1, 2, 3, 4);
  EXPECT_EQ(Bounds(orphan), TRect(1, 2, 4, 6));
}

// A bar in its container's window must leave that window's order and move
// buffer alone; one without a container gets a window of its own.
TEST_F(ContainerTest, BarsActOnTheirOwnWindowOnly) {
  CContainerPeer* first = Container(nullptr, 0, "first");
  CContainerPeer* second = Container(nullptr, 0);
  first->setBounds(0, 0, 100, 100);
  first->setVisible(1);
  ASSERT_EQ(first->DrawableWindow()->FullOrdinalPosition(), 0);  // the second went behind it
  CScrollbarPeer* bar = CScrollbarPeer::NewVerticalBarL(first);
  EXPECT_EQ(first->DrawableWindow()->FullOrdinalPosition(), 0);
  EXPECT_EQ(second->DrawableWindow()->FullOrdinalPosition(), 1);
  bar->Destruct();
  delete bar;
  RunReady();
  TakeCalls();
  Pen(TRawEvent::EPointerMove, 10, 10);
  Pen(TRawEvent::EPointerMove, 11, 10);
  // The buffer still gathers moves (the window's enter is the application
  // UI's to turn into a pointer event).
  EXPECT_EQ(TakeCalls(), "PointerCallback(first,3,10,10,0,8) PointerCallback(first,3,11,10,0,8)");
  CScrollbarPeer* alone = CScrollbarPeer::newBarL(nullptr, CEikScrollBar::EHorizontal, 1);
  EXPECT_TRUE(alone->getControl()->OwnsWindow());
  EXPECT_EQ(alone->getDisplay(), iDisplay);
  alone->Destruct();
  delete alone;
}

}  // namespace

namespace {

// A container with both bars at (10, 30), 200x100, red, holding a blue
// and a green child; pen input in screen coordinates reaches Java through
// the recording callbacks, and the screen shows what the geometry says.
TEST_F(ContainerTest, PenInputAndTheScreenFollowTheGeometry) {
  CColorPeer red(KRgbRed), blue(KRgbBlue), green(KRgbGreen);
  CContainerPeer* container = Container(nullptr, 0x30000, "p");
  Bind(container->getVerticalBar(), "v");
  Bind(container->getHorizontalBar(), "h");
  container->setBounds(10, 30, 200, 100);
  container->setBackground(&red);
  CContainerPeer* first = Container(container, 0, "c1");
  first->setBounds(10, 10, 50, 40);
  first->setBackground(&blue);
  CContainerPeer* second = Container(container, 0, "c2");
  second->setBounds(80, 10, 50, 40);
  second->setBackground(&green);
  for (CContainerPeer* peer : {container, first, second}) peer->setVisible(1);
  RunReady();
  TakeCalls();

  Pen(TRawEvent::EButton1Down, 25, 45);  // inside the first child
  Pen(TRawEvent::EButton1Up, 25, 45);
  Pen(TRawEvent::EButton1Down, 205, 115);  // the vertical bar's down arrow
  Pen(TRawEvent::EButton1Up, 205, 115);
  Pen(TRawEvent::EButton1Down, 230, 300);  // outside every window
  Pen(TRawEvent::EButton1Up, 230, 300);
  // Each press at a new place comes after a simulated move there, which
  // the window's move buffer hands over as a move; the press on the bar
  // reaches the container first, then the bar, whose thumb moves and is
  // redrawn.
  EXPECT_EQ(TakeCalls(),
            "PointerCallback(c1,3,5,5,0,8) PointerCallback(c1,4,5,5,0,0) FocusCallback(c1,1) "
            "PointerCallback(c1,1,5,5,8,0) PointerCallback(c1,3,5,5,0,8) PointerCallback(c1,2,5,5,8,0) "
            "PointerCallback(p,3,195,85,0,8) PointerCallback(c1,5,185,75,0,0) PointerCallback(p,4,195,85,0,0) "
            "FocusCallback(c1,2) FocusCallback(p,1) PointerCallback(p,1,195,85,8,0) ScrollbarCallback(v,1,1) "
            "PaintCallback(p,190,0,10,90) PointerCallback(p,3,195,85,0,8) PointerCallback(p,2,195,85,8,0)");
  EXPECT_EQ(container->getVerticalBar()->getValue(), 1);

  CFbsBitmap screen;
  ASSERT_EQ(CopyScreen(screen), KErrNone);
  const auto at = [&screen](TInt aX, TInt aY) {
    TRgb color;
    screen.GetPixel(color, TPoint(aX, aY));
    return color;
  };
  const auto shown = [this](TLogicalColor aColor) { return TRgb::Color64K(iEnv->Color(aColor).Color64K()); };
  EXPECT_EQ(at(5, 5), KRgbWhite);
  EXPECT_EQ(at(15, 35), KRgbRed);   // the container's own area
  EXPECT_EQ(at(25, 45), KRgbBlue);  // the first child
  EXPECT_EQ(at(59, 79), KRgbBlue);  // its last pixel
  EXPECT_EQ(at(60, 80), KRgbRed);
  EXPECT_EQ(at(100, 60), KRgbGreen);                       // the second child
  EXPECT_EQ(at(205, 115), shown(EColorScrollButtonIcon));  // the vertical bar's lower arrow
  EXPECT_EQ(at(205, 60), shown(EColorScrollBarShaft));
  EXPECT_EQ(at(100, 125), shown(EColorScrollBarShaft));  // the horizontal bar
  EXPECT_EQ(at(205, 125), KRgbRed);                      // the corner between the bars
  EXPECT_EQ(at(210, 60), KRgbWhite);                     // right of the container
  if (HasFailure()) {
    const std::string path = ::testing::TempDir() + "container_screen.png";
    EXPECT_TRUE(WritePng(screen, path));
    std::printf("screen written to %s\n", path.c_str());
  }
}

}  // namespace

namespace {

// Java draws in client coordinates: a context's origin is the client
// area's corner, and copying an area reads from there too.
TEST_F(ContainerTest, GraphicsAndCopiesUseClientCoordinates) {
  CContainerPeer* peer = Container(nullptr, 0x20000, "p");
  peer->SetBorder(0x80001);
  peer->setBounds(20, 40, 100, 80);
  peer->setVisible(1);
  RunReady();
  CGraphicsPeer* graphics = peer->newGraphicsPeer();
  ASSERT_EQ(peer->getGraphicsPeerArray()->Count(), 1);
  graphics->getGc()->SetBrushColor(KRgbBlue);
  graphics->getGc()->Clear(TRect(0, 0, 2, 2));
  EXPECT_EQ(ScreenPixel(21, 41), KRgbBlue);  // the border's pixel is (20, 40)
  EXPECT_EQ(ScreenPixel(23, 43), KRgbWhite);
  CImagePeer image;
  image.SetBitmap(new CFbsBitmap);  // the image's own
  CFbsBitmap& bitmap = *image.Bitmap();
  ASSERT_EQ(bitmap.Create(TSize(3, 3), EColor16MU), KErrNone);
  peer->copyArea(&image, TRect(0, 0, 3, 3));
  TRgb color;
  bitmap.GetPixel(color, TPoint(1, 1));
  EXPECT_EQ(color, KRgbBlue);
  bitmap.GetPixel(color, TPoint(2, 2));
  EXPECT_EQ(color, KRgbWhite);
  delete graphics;  // leaves the peer's list
  EXPECT_EQ(peer->getGraphicsPeerArray()->Count(), 0);
  peer->newGraphicsPeer();  // deleted with the peer
}

// A masked zoom scales only what shows in the window, from the client
// area's corner: the screen shows what the platform's own masked scaling
// of the whole destination shows.
TEST_F(ContainerTest, AMaskedZoomShowsWhatTheWholeOfItWould) {
  CContainerPeer* peer = Container(nullptr, 0x20000, "p");
  peer->SetBorder(0x80001);
  peer->setBounds(20, 40, 100, 80);
  peer->setVisible(1);
  RunReady();
  CFbsBitmap bitmap, mask;
  ASSERT_EQ(bitmap.Create(TSize(2, 2), EColor64K), KErrNone);
  ASSERT_EQ(mask.Create(TSize(2, 2), EGray256), KErrNone);
  for (CFbsBitmap* target : {&bitmap, &mask}) {
    std::unique_ptr<CFbsBitmapDevice> device(CFbsBitmapDevice::NewL(target));
    CFbsBitGc* gc = nullptr;
    ASSERT_EQ(device->CreateContext(gc), KErrNone);
    for (TInt i = 0; i < 4; ++i) {
      gc->SetBrushColor(target == &bitmap ? TRgb(60 * i, 200 - 50 * i, 90) : TRgb::Gray256(255 - 60 * i));
      gc->Clear(TRect(TPoint(i % 2, i / 2), TSize(1, 1)));
    }
    delete gc;
  }
  TBorrowedImage image(&bitmap, &mask);
  // The corner of source pixel (1, 1) lands at (30, 20) of the client area.
  const TRect source(0, 0, 2, 2), destination(TPoint(-2970, -2980), TSize(6000, 6000));
  CGraphicsPeer* graphics = peer->newGraphicsPeer();
  CBitmapContext& gc = *graphics->getGc();
  gc.SetBrushColor(KRgbWhite);
  gc.Clear();
  TRAPD(error, graphics->drawImage(&image, source, destination));
  EXPECT_EQ(error, KErrNone);
  CFbsBitmap zoomed, expected;
  ASSERT_EQ(CopyScreen(zoomed), KErrNone);
  gc.Clear();
  gc.DrawBitmapMasked(destination, &bitmap, source, &mask, EFalse);
  ASSERT_EQ(CopyScreen(expected), KErrNone);
  EXPECT_EQ(PixelBytes(zoomed), PixelBytes(expected));
  delete graphics;
}

TEST_F(ContainerTest, CallbackTargetRegistersAndUnregisters) {
  CContainerPeer* peer = Container(nullptr, 0);
  CallbackTarget first = {HandleOf(peer), "first"}, second = {HandleOf(peer), "second"};
  EXPECT_EQ(peer->setData(&first), nullptr);
  EXPECT_TRUE(iDisplay->getEventPoster()->widgetIsValid(peer));
  EXPECT_EQ(peer->setData(&second), &first);
  EXPECT_EQ(peer->setData(nullptr), &second);
  EXPECT_FALSE(iDisplay->getEventPoster()->widgetIsValid(peer));
  peer->dispatchFocusEvent(1);  // no target: dropped
  EXPECT_EQ(TakeCalls(), "");
}

TEST_F(ContainerTest, EnablingAndFirstShowing) {
  CContainerPeer* peer = Container(nullptr, 0);
  EXPECT_FALSE(peer->isActivated());
  peer->setVisible(1);
  EXPECT_TRUE(peer->isActivated());
  peer->setEnabled(0);
  EXPECT_TRUE(peer->IsDimmed());
  EXPECT_TRUE(peer->IsNonFocusing());
  peer->setEnabled(1);
  EXPECT_FALSE(peer->IsDimmed());
  TPoint size;
  peer->setBounds(0, 0, 12, 34);
  peer->getMinimumSize(&size);
  EXPECT_EQ(size, TPoint(12, 34));
}

// The outer container shows 100x100 of its client area; a child at
// (20, 150) lies below that and is scrolled into view by the outer bar.
TEST_F(ContainerTest, ScrollIntoViewOnlyWhenOutsideTheVisibleArea) {
  CContainerPeer* outer = Container(nullptr, 0x20000, "outer");
  Bind(outer->getVerticalBar(), "bar");
  outer->setBounds(0, 0, 100, 100);
  outer->getVerticalBar()->setMaximum(300);
  CContainerPeer* inside = Container(outer, 0, "inside");
  inside->setBounds(20, 20, 10, 10);
  CContainerPeer* below = Container(outer, 0, "below");
  below->setBounds(20, 150, 10, 10);
  for (CContainerPeer* peer : {outer, inside, below}) peer->setVisible(1);
  TakeCalls();
  EXPECT_EQ(inside->scrollIntoView(), 0);
  EXPECT_EQ(outer->getVerticalBar()->getValue(), 0);
  below->scrollIntoView();
  EXPECT_EQ(outer->getVerticalBar()->getValue(), 150);
  EXPECT_EQ(TakeCalls(), "ScrollbarCallback(bar,150,4)");
  below->MakeVisible(EFalse);
  EXPECT_EQ(below->scrollIntoView(), 0);  // hidden: nothing to show
}

}  // namespace
