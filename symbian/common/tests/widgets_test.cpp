/*
 * Checks the widget peers end to end. A frame gets a push button, check box, wrapping label,
 * separator and scroll bar, and the fixture taps them. The test compares the recorded Java
 * up-calls with the expected calls and pixels of a screen copy with the expected colors, and
 * writes that copy as a PNG to the test temp directory.
 */
#include <eikenv.h>
#include <gtest/gtest.h>
#include <screen_helpers.h>

#include <cstdio>
#include <string>

#include "buttonpeer.h"
#include "fontpeer.h"
#include "framepeer.h"
#include "labelpeer.h"
#include "peerfixture.h"
#include "scrollbarpeer.h"
#include "separatorpeer.h"

namespace {

// A frame in the application's client area holding one widget of each
// kind; the user taps them, Java hears of it, and the screen shows them
// where Java put them.
TEST_F(PeerTest, WidgetsInAFrameReportTheUsersTaps) {
  // Widget bounds are frame coordinates; adding this top offset turns their y into screen y, while
  // x needs no offset.
  const TInt top = KClientTop;
  CFramePeer* frame = ClientAreaFrame();

  CPushButtonPeer* push = new CPushButtonPeer(frame, 0);
  push->ConstructL();
  push->setBounds(10, 10, 80, 24);
  const TPtrC pushText(u"Push");
  push->SetLabel(&pushText);
  CUiqCheckboxPeer* check = new CUiqCheckboxPeer(frame);
  check->ConstructL();
  check->setBounds(10, 40, 100, 20);
  const TPtrC checkText(u"Check");
  check->SetLabel(&checkText);
  CFontPeer font(iDisplay, const_cast<CFont*>(iEnv->NormalFont()));
  CLabelPeer* label = new CLabelPeer(frame, 0x100);
  label->ConstructL();
  label->setFont(&font);
  label->setBounds(10, 70, 100, 40);
  const TPtrC labelText(u"A label that wraps its words");
  label->setText(&labelText);
  CSeparatorPeer* separator = new CSeparatorPeer(frame, 0x30);
  separator->ConstructL();
  separator->setBounds(10, 120, 200, 10);
  CScrollbarPeer* bar = CScrollbarPeer::NewVerticalBarL(frame);
  bar->setOrientation(0x10);
  bar->setBounds(10, 140, 200, 10);

  CComponentPeer* const peers[] = {push, check, label, separator, bar};
  const char* const names[] = {"push", "check", "label", "separator", "bar"};
  ShowInFrame(frame, peers, names);

  // Each tap lands inside its widget's bounds: the button covers x 10..90 and y 10..34, so (50,
  // 22) hits it.
  Tap(50, top + 22);    // the push button
  Tap(15, top + 50);    // the check box
  // x 205 is at the far end of the bar's 10..210 span. Each tap steps the value by one, so the
  // records carry 1 then 2 and getValue ends at 2.
  Tap(205, top + 145);  // the scroll bar's right arrow
  Tap(205, top + 145);
  const std::string calls = TakeCalls();
  std::string events;
  // Keeps only button records, then scroll-bar records, each up to its closing parenthesis. Any
  // other up-calls are dropped, and the order between the two kinds is not checked.
  for (const char* kind : {"ButtonCallback(", "ScrollbarCallback("}) {
    for (size_t at = calls.find(kind); at != std::string::npos; at = calls.find(kind, at + 1)) {
      events += calls.substr(at, calls.find(')', at) - at + 1) + " ";
    }
  }
  EXPECT_EQ(events,
            "ButtonCallback(push) ButtonCallback(check) ScrollbarCallback(bar,1,1) ScrollbarCallback(bar,2,1) ");
  // The check box's tap both reports a ButtonCallback and sets its state.
  EXPECT_EQ(check->State(), CEikButtonBase::ESet);
  EXPECT_EQ(bar->getValue(), 2);
  EXPECT_GT(label->NumberOfLines(), 1);

  CFbsBitmap screen;
  ASSERT_EQ(CopyScreen(screen), KErrNone);
  const std::string path = ::testing::TempDir() + "widgets_screen.png";
  EXPECT_TRUE(WritePng(screen, path));
  std::printf("screen written to %s\n", path.c_str());
  const auto at = [&screen](TInt aX, TInt aY) {
    TRgb color;
    screen.GetPixel(color, TPoint(aX, aY));
    return color;
  };
  // Rounds an expected color through the 64K-color encoding, the precision at which screen pixels
  // are compared.
  const auto shown = [](const TRgb& aColor) { return TRgb::Color64K(aColor.Color64K()); };
  EXPECT_EQ(at(50, top + 12), shown(iEnv->Color(EColorButtonFaceClear)));                // the button's face
  // The separator spans y 120..130: row 125 is in its band, and row 124 is its shadow. Both colors
  // are also rounded through the 256-color form first.
  EXPECT_EQ(at(100, top + 125), shown(TRgb::Color256(TRgb(192, 192, 192).Color256())));  // the separator's band
  EXPECT_EQ(at(100, top + 124), shown(TRgb::Color256(TRgb(64, 64, 64).Color256())));     // its shadow
  EXPECT_EQ(at(15, top + 145), shown(iEnv->Color(EColorScrollButtonIcon)));              // the bar's left arrow
  // (230, 5) lies right of every widget, so the frame's background shows there.
  EXPECT_EQ(at(230, top + 5), KRgbWhite);

  // Children are disposed before their frame.
  for (CComponentPeer* peer : peers) Dispose(peer);
  Dispose(frame);
}

}  // namespace
