#include <coeaui.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "colorpeer.h"
#include "containerpeer.h"
#include "fontpeer.h"
#include "framepeer.h"
#include "graphicspeer.h"
#include "peerfixture.h"
#include "scrollbarpeer.h"

namespace {

// Two top-level containers: a at (20, 20) and b at (100, 20), 50x50 each;
// the pen rests at (5, 5), over neither.
class TwoPeers : public PeerTest {
protected:
  void SetUp() override {
    PeerTest::SetUp();
    for (CContainerPeer** peer : {&iA, &iB}) {
      *peer = new CContainerPeer(nullptr, 0);
      (*peer)->ConstructL();
      Bind(*peer, *peer == iA ? "a" : "b");
      (*peer)->setBounds(*peer == iA ? 20 : 100, 20, 50, 50);
      (*peer)->setVisible(1);
    }
    RunReady();
    Pen(TRawEvent::EPointerMove, 5, 5);
    TakeCalls();
  }
  void TearDown() override {
    Dispose(iB);
    Dispose(iA);
    PeerTest::TearDown();
  }
  CContainerPeer* Peer(char aName) { return aName == 'a' ? iA : aName == 'b' ? iB : nullptr; }

  CContainerPeer* iA = nullptr;
  CContainerPeer* iB = nullptr;
};

struct DispatchRow {
  const char* iName;
  char iPointerFocus;  // 'a', 'b' or 0 for none
  TPointerEvent::TType iLastType;
  int iType;  // what reaches a, at (1, 2)
  const char* iCalls;
  TPointerEvent::TType iStoredType;  // the display's last pointer event afterwards
};

void PrintTo(const DispatchRow& aRow, std::ostream* aStream) { *aStream << aRow.iName; }

class PointerDispatch : public TwoPeers, public ::testing::WithParamInterface<DispatchRow> {};

// Java pointer types: 1 press, 2 release, 3 move, 4 enter, 5 exit, with
// button 1 as 8; the synthesised events are at the pen's position relative
// to their peer. A press gives the peer the focus.
TEST_P(PointerDispatch, PostsTheJavaEventsOfTheTable) {
  const DispatchRow& row = GetParam();
  iDisplay->setPointerFocus(Peer(row.iPointerFocus));
  TPointerEvent last = {};
  last.iType = row.iLastType;
  iDisplay->setPointerEvent(last);
  TPointerEvent event = {TPointerEvent::TType(row.iType), 0, TPoint(1, 2), TPoint(21, 22)};
  iA->dispatchPointerEvent(event);
  EXPECT_EQ(TakeCalls(), row.iCalls);
  EXPECT_EQ(iDisplay->getPointerFocus(), iA);
  EXPECT_EQ(iDisplay->getPointerEvent().iType, row.iStoredType);
}

const TPointerEvent::TType KDown = TPointerEvent::EButton1Down, KUp = TPointerEvent::EButton1Up,
                           KDown2 = TPointerEvent::EButton2Down, KDrag = TPointerEvent::EDrag;

INSTANTIATE_TEST_SUITE_P(
    Rows, PointerDispatch,
    ::testing::Values(
        DispatchRow{"FirstPressEntersThenPresses", 0, KUp, KDown,
                    "PointerCallback(a,4,-15,-15,0,0) FocusCallback(a,1) PointerCallback(a,1,1,2,8,0)", KDown},
        DispatchRow{"PressOnTheSamePeer", 'a', KUp, KDown, "FocusCallback(a,1) PointerCallback(a,1,1,2,8,0)", KDown},
        DispatchRow{"PressOnAnotherPeerExitsTheOld", 'b', KUp, KDown,
                    "PointerCallback(b,5,-95,-15,0,0) PointerCallback(a,4,-15,-15,0,0) FocusCallback(a,1) "
                    "PointerCallback(a,1,1,2,8,0)",
                    KDown},
        DispatchRow{"ReleaseMovesFirst", 'a', KDown, KUp,
                    "PointerCallback(a,3,-15,-15,0,8) PointerCallback(a,2,1,2,8,0)", KUp},
        DispatchRow{"ReleaseOnAnotherPeer", 'b', KDown, KUp,
                    "PointerCallback(a,3,-15,-15,0,8) PointerCallback(b,5,-95,-15,0,0) "
                    "PointerCallback(a,4,-15,-15,0,0) PointerCallback(a,2,1,2,8,0)",
                    KUp},
        DispatchRow{"EnterExitsThePreviousPeer", 'b', KUp, 10,
                    "PointerCallback(b,5,-95,-15,0,0) PointerCallback(a,4,1,2,0,0)", KUp},
        DispatchRow{"EnterWhileButtonOneHeldExitsNothing", 'b', KDown, 10, "PointerCallback(a,4,1,2,0,0)", KDown},
        DispatchRow{"EnterWhileButtonTwoHeldExitsNothing", 'b', KDown2, 10, "PointerCallback(a,4,1,2,0,0)", KDown2},
        DispatchRow{"EnterWithoutPointerFocus", 0, KUp, 10, "PointerCallback(a,4,1,2,0,0)", KUp},
        DispatchRow{"ExitKeepsTheStoredEvent", 'a', KDrag, 11, "PointerCallback(a,5,1,2,0,0)", KDrag}),
    [](const ::testing::TestParamInfo<DispatchRow>& aInfo) { return std::string(aInfo.param.iName); });

struct BufferRow {
  const char* iName;
  TPointerEvent::TType iLastType;
  const char* iCalls;
};

void PrintTo(const BufferRow& aRow, std::ostream* aStream) { *aStream << aRow.iName; }

class BufferedMoves : public TwoPeers, public ::testing::WithParamInterface<BufferRow> {};

// Two pen moves over a land in its move buffer; what they become depends
// on the button of the last stored event.
TEST_P(BufferedMoves, BecomeDragsWhileAButtonIsDownElseMoves) {
  TPointerEvent last = {};
  last.iType = GetParam().iLastType;
  iDisplay->setPointerEvent(last);
  TRawEvent move;
  move.Set(TRawEvent::EPointerMove, 30, 40);
  iEnv->WsSession().SimulateRawEvent(move);
  move.Set(TRawEvent::EPointerMove, 31, 41);
  iEnv->WsSession().SimulateRawEvent(move);
  iA->handlePointerBufferReadyL();
  EXPECT_EQ(TakeCalls(), GetParam().iCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BufferedMoves,
    ::testing::Values(
        BufferRow{"AfterButtonOneDown", KDown, "PointerCallback(a,6,10,20,0,8) PointerCallback(a,6,11,21,0,8)"},
        BufferRow{"AfterButtonTwoDown", KDown2, "PointerCallback(a,6,10,20,0,24) PointerCallback(a,6,11,21,0,24)"},
        BufferRow{"AfterButtonUp", KUp, "PointerCallback(a,3,10,20,0,8) PointerCallback(a,3,11,21,0,8)"},
        BufferRow{"AfterDrag", KDrag, "PointerCallback(a,3,10,20,0,56) PointerCallback(a,3,11,21,0,56)"}),
    [](const ::testing::TestParamInfo<BufferRow>& aInfo) { return std::string(aInfo.param.iName); });

// A graphics context made on a control starts in the control's font when
// one is set, as if Java had set that font on it, else in the normal font.
TEST_F(TwoPeers, AGraphicsContextStartsInTheControlsFont) {
  CFontPeer font(iDisplay);
  const TPtrC name(u"NewCourier");
  font.ConstructL(&name, 20, 0);
  const TPtrC text(u"Wm");
  // The screen after drawing the text with a new context, the font given
  // to it first when aSetFont.
  const auto drawn = [&](TBool aSetFont) {
    std::unique_ptr<CGraphicsPeer> graphics(iA->newGraphicsPeer());
    graphics->getGc()->SetBrushColor(KRgbWhite);
    graphics->getGc()->Clear();
    if (aSetFont) graphics->setFont(&font);
    graphics->drawString(&text, TPoint(2, 2), 0);
    auto screen = std::make_unique<CFbsBitmap>();
    EXPECT_EQ(CopyScreen(*screen), KErrNone);
    return screen;
  };
  const auto same = [](const CFbsBitmap& aFirst, const CFbsBitmap& aSecond) {
    for (TInt y = 20; y < 70; ++y) {
      for (TInt x = 20; x < 70; ++x) {
        TRgb first, second;
        aFirst.GetPixel(first, TPoint(x, y));
        aSecond.GetPixel(second, TPoint(x, y));
        if (first != second) return false;
      }
    }
    return true;
  };
  const std::unique_ptr<CFbsBitmap> normal = drawn(EFalse);
  iA->setFont(&font);
  const std::unique_ptr<CFbsBitmap> controls = drawn(EFalse);
  EXPECT_TRUE(same(*controls, *drawn(ETrue)));
  EXPECT_FALSE(same(*controls, *normal));
  iA->setFont(nullptr);
  EXPECT_TRUE(same(*drawn(EFalse), *normal));
}

}  // namespace
