// What Java still holds when a peer goes: the scroll bars that a container
// hands out and the graphics contexts opened on them. Each row is a Java
// program's story, told by client threads through the channel against the
// real server and peers; the user-interface thread then checks that no
// context outlived its widget in the validity list. Use after free shows
// in the address sanitizer's lane.
#include <eikscrlb.h>
#include <gtest/gtest.h>
#include <kivaddress.h>

#include <string>
#include <vector>

#include "graphicspeer.h"
#include "requestserver.h"

namespace {

const TInt KBothBars = 0x30000;

const TInt KCompositeNew = 0x20001;
const TInt KNewGraphics = 0x3000D;
const TInt KGetInsets = 0xA0001;
const TInt KVerticalBarOf = 0xA0004;
const TInt KWidgetDispose = 0xB0002;
const TInt KBarGetValue = 0x15000A;
const TInt KBarGetMaximum = 0x150007;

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
};

struct TTeardownCase {
  const char* iName;
  void (*iStory)(TStory& aStory);
};

void PrintTo(const TTeardownCase& aCase, std::ostream* aOut) { *aOut << aCase.iName; }

class PeerTeardownTest : public RequestServerTest, public ::testing::WithParamInterface<TTeardownCase> {};

const TTeardownCase KTeardownCases[] = {
    // The bar stays the container's: the container still lays it out and
    // counts it in its insets.
    {"JavaDisposingAContainersBarLeavesItToTheContainer",
     [](TStory& aStory) {
       const TInt container = aStory.iRequest(KCompositeNew, aStory.iFrame, KBothBars);
       const TInt bar = aStory.iRequest(KVerticalBarOf, container);
       ASSERT_NE(bar, 0);
       EXPECT_EQ(aStory.iRequest(KWidgetDispose, bar), 0);
       TRect insets;
       aStory.iRequest(KGetInsets, container, At(insets));
       const TInt breadth = CEikScrollBar::DefaultScrollBarBreadth();
       EXPECT_EQ(insets, TRect(0, 0, breadth, breadth));
       EXPECT_EQ(aStory.iRequest(KVerticalBarOf, container), bar);
       EXPECT_EQ(aStory.iRequest(KBarGetMaximum, bar), 100);
       EXPECT_EQ(aStory.iRequest(KBarGetValue, bar), 0);
       aStory.iRequest(KWidgetDispose, container);
     }},
    {"AContextOnAContainersBarGoesWithTheContainer",
     [](TStory& aStory) {
       const TInt container = aStory.iRequest(KCompositeNew, aStory.iFrame, KBothBars);
       const TInt context = aStory.iRequest(KNewGraphics, aStory.iRequest(KVerticalBarOf, container));
       EXPECT_NE(context, 0);
       aStory.iGone.push_back(context);
       aStory.iRequest(KWidgetDispose, container);
     }},
};

TEST_P(PeerTeardownTest, NothingOutlivesItsOwner) {
  std::vector<TInt> gone;
  Client([&](TTestSession& aSession) {
    TClient request{aSession};
    const TInt display = request(0x50001);
    TStory told{*this, aSession, request, display, request(0x40001, display, 0), {}};
    GetParam().iStory(told);
    request(KWidgetDispose, told.iFrame);
    request(0x60004, display);
    gone = told.iGone;
  });
  for (TInt context : gone) {
    EXPECT_FALSE(iServer->IsListedGraphics(AddressOf<CGraphicsPeer>(context))) << "a context outlived its widget";
  }
}

INSTANTIATE_TEST_SUITE_P(Stories, PeerTeardownTest, ::testing::ValuesIn(KTeardownCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

}  // namespace
