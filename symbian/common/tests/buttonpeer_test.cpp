/*
 * Tests the push button, toggle button and check box peers inside a shown container. Button()
 * builds each peer and drains the fixture's call log. Pen events, keys, commands and Java setters
 * then drive the peer, and Actions() reads back only the ButtonCallback posts that followed. Other
 * tests check the platform state directly: set or clear, label alignment and text, picture
 * handles, colours and fonts.
 */
#include <e32keys.h>
#include <eiklabel.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buttonpeer.h"
#include "colorpeer.h"
#include "containerpeer.h"
#include "fontpeer.h"
#include "imagehelpers.h"
#include "peerfixture.h"

namespace {

// Buttons in a visible container at the screen's top-left; a button lies
// at (10, 10), 60x20.
class ButtonTest : public ContainedPeerTest {
protected:
  // The name given to Bind is the one Actions() shows inside ButtonCallback(...). TakeCalls at the
  // end drops the calls made while setting up, so each test sees only what its own events post.
  template <typename TPeer> TPeer* Button(TPeer* aPeer, const char* aName) {
    aPeer->ConstructL();
    aPeer->setBounds(10, 10, 60, 20);
    aPeer->setVisible(1);
    Bind(aPeer, aName);
    iPeers.push_back(aPeer);
    RunReady();
    TakeCalls();
    return aPeer;
  }
  CPushButtonPeer* Push() { return Button(new CPushButtonPeer(iContainer, 0), "push"); }
  CToggleButtonPeer* Toggle() { return Button(new CToggleButtonPeer(iContainer, 0), "toggle"); }
  CUiqCheckboxPeer* Check() { return Button(new CUiqCheckboxPeer(iContainer), "check"); }
  // The button actions posted since the last time.
  std::string Actions() {
    // Taking the calls empties the log. Each "ButtonCallback(" up to its next ')' is kept with a
    // trailing space, and every other call is dropped. For example, "Foo() ButtonCallback(push)
    // Bar()" gives "ButtonCallback(push) ".
    const std::string calls = TakeCalls();
    std::string actions;
    for (size_t at = calls.find("ButtonCallback("); at != std::string::npos;
         at = calls.find("ButtonCallback(", at + 1)) {
      actions += calls.substr(at, calls.find(')', at) - at + 1) + " ";
    }
    return actions;
  }
  // A press at (x, y) of the screen and a release at (x2, y2).
  void Click(TInt aX, TInt aY, TInt aX2, TInt aY2) {
    // Coordinates are the screen's. The container sits at the top-left, so (20, 20) falls inside
    // the button's 10..70 by 10..30 area and (150, 150) falls outside it.
    Pen(TRawEvent::EButton1Down, aX, aY);
    Pen(TRawEvent::EButton1Up, aX2, aY2);
  }
};

TEST_F(ButtonTest, PushButtonPostsOnReleaseInsideOnly) {
  CPushButtonPeer* push = Push();
  // A press alone posts nothing; only the release inside the button posts.
  Pen(TRawEvent::EButton1Down, 20, 20);
  EXPECT_EQ(Actions(), "");
  Pen(TRawEvent::EButton1Up, 20, 20);
  EXPECT_EQ(Actions(), "ButtonCallback(push) ");
  // A release at (150, 150) is outside the button, so nothing posts and the button is not left
  // pressed.
  Click(20, 20, 150, 150);  // let go outside
  EXPECT_EQ(Actions(), "");
  EXPECT_FALSE(push->IsPressed());
  // The fields are the key code, scan code, modifiers and repeats.
  const TKeyEvent enter = {EKeyEnter, 0, 0, 0};
  push->processKeyEventL(enter, EEventKey);  // a key Java left: the platform button clicks
  EXPECT_EQ(Actions(), "ButtonCallback(push) ");
}

TEST_F(ButtonTest, ActionCommandPostsOnce) {
  CPushButtonPeer* push = Push();
  // The five commands post twice in total: only the action command posts, once per command, and
  // the other ids post nothing.
  for (TInt id : {0x460, 0x461, 0, -1, 0x460}) {
    // NewLC leaves the command on the cleanup stack, and PopAndDestroy takes it off again in each
    // round.
    CQikCommand* command = CQikCommand::NewLC(id);
    push->HandleCommandL(*command);
    CleanupStack::PopAndDestroy(command);
  }
  EXPECT_EQ(Actions(), "ButtonCallback(push) ButtonCallback(push) ");
}

TEST_F(ButtonTest, ToggleButtonPostsOncePerClick) {
  CToggleButtonPeer* toggle = Toggle();
  // Each full click inside the button flips the state: clear, then set, then clear.
  Click(20, 20, 20, 20);
  EXPECT_EQ(toggle->State(), CEikButtonBase::ESet);
  Click(20, 20, 20, 20);
  EXPECT_EQ(toggle->State(), CEikButtonBase::EClear);
  EXPECT_EQ(Actions(), "ButtonCallback(toggle) ButtonCallback(toggle) ");
  // Java's selection does not reach a toggle button: its state stays and nothing posts.
  toggle->SetSelection(1);  // not settable from Java
  EXPECT_EQ(toggle->State(), CEikButtonBase::EClear);
  EXPECT_EQ(Actions(), "");
}

TEST_F(ButtonTest, CheckBoxPostsUserChangesOnly) {
  CUiqCheckboxPeer* check = Check();
  // A change from Java sets the box but posts nothing; only the user's clicks post.
  check->SetSelection(1);
  EXPECT_EQ(check->State(), CEikButtonBase::ESet);
  EXPECT_EQ(Actions(), "");
  // x = 15 lies near the button's left edge, where the box is drawn.
  Click(15, 20, 15, 20);  // on the box: the user clears it
  EXPECT_EQ(check->State(), CEikButtonBase::EClear);
  EXPECT_EQ(Actions(), "ButtonCallback(check) ");
  Click(15, 20, 150, 150);  // let go outside: no change
  EXPECT_EQ(Actions(), "");
  // Any nonzero selection sets the box, so 7 gives ESet.
  check->SetSelection(7);
  EXPECT_EQ(check->State(), CEikButtonBase::ESet);
  check->SetSelection(0);
  EXPECT_EQ(check->State(), CEikButtonBase::EClear);
  // This click sets the cleared box, so the box is ESet before the key below.
  Click(15, 20, 15, 20);
  EXPECT_EQ(Actions(), "ButtonCallback(check) ");
  const TKeyEvent enter = {EKeyEnter, 0, 0, 0};
  check->processKeyEventL(enter, EEventKey);  // keys Java leaves change nothing
  EXPECT_EQ(check->State(), CEikButtonBase::ESet);
  EXPECT_EQ(Actions(), "");
}

TEST_F(ButtonTest, AlignmentOfTheLabel) {
  CPushButtonPeer* push = Push();
  const struct {
    long iJava;
    TInt iLabel;
  } rows[] = {{0, 16}, {1, 16}, {2, 17}, {3, 16}, {4, 18}, {-1, 16}, {0x7FFFFFFF, 16}};
  for (const auto& row : rows) {
    push->SetAlignment(row.iJava);
    EXPECT_EQ(push->Label()->Alignment(), row.iLabel) << row.iJava;
  }
}

TEST_F(ButtonTest, LabelAndImageSwitchTheContent) {
  CPushButtonPeer* push = Push();
  // Per these calls, a text label gives content 256 and an image gives 512.
  EXPECT_EQ(push->DisplayContent(), 256);
  CFbsBitmap bitmap;
  ASSERT_EQ(bitmap.Create(TSize(4, 4), EColor64K), KErrNone);
  TBorrowedImage image(&bitmap);
  push->SetImage(&image);
  EXPECT_EQ(push->DisplayContent(), 512);
  ASSERT_NE(push->Picture(), nullptr);
  EXPECT_EQ(push->PictureMask(), nullptr);
  // A null label resets the text to empty and switches the content back to 256.
  push->SetLabel(nullptr);  // back to an empty text
  EXPECT_EQ(push->DisplayContent(), 256);
  EXPECT_EQ(push->Label()->Text()->Length(), 0);
  const TPtrC text(u"OK");
  push->SetLabel(&text);
  EXPECT_TRUE(*push->Label()->Text() == text);
  // A null image still switches to 512, and the button then has no picture.
  push->SetImage(nullptr);  // a picture without a picture
  EXPECT_EQ(push->DisplayContent(), 512);
  EXPECT_EQ(push->Picture(), nullptr);
}

// The button's bitmaps share the image's pixels and outlive the image.
TEST_F(ButtonTest, PictureOutlivesTheImage) {
  CPushButtonPeer* push = Push();
  // Heap ownership lets the test free the image and its bitmaps before the button draws.
  auto bitmap = std::make_unique<CFbsBitmap>();
  auto mask = std::make_unique<CFbsBitmap>();
  ASSERT_EQ(bitmap->Create(TSize(4, 4), EColor64K), KErrNone);
  ASSERT_EQ(mask->Create(TSize(4, 4), EGray256), KErrNone);
  auto image = std::make_unique<TBorrowedImage>(bitmap.get(), mask.get());
  push->SetImage(image.get());
  ASSERT_NE(push->Picture(), nullptr);
  // The button holds its own bitmap object over the same shared bitmap handle.
  EXPECT_NE(push->Picture(), bitmap.get());
  EXPECT_EQ(push->Picture()->Handle(), bitmap->Handle());
  EXPECT_EQ(push->PictureMask()->Handle(), mask->Handle());
  // The image goes first so that it never refers to bitmaps already freed.
  image.reset();
  bitmap.reset();
  mask.reset();
  // The button's own handle keeps the pixels alive after the test's bitmaps are gone.
  EXPECT_EQ(push->Picture()->SizeInPixels(), TSize(4, 4));
  EXPECT_NE(push->Picture()->DataAddress(), nullptr);
  push->DrawNow();  // draws from its own bitmaps
}

// Whichever allocation of setting an image fails, nothing leaves, nothing
// leaks and the button keeps the picture it had.
TEST_F(ButtonTest, FailedImageKeepsTheOldPicture) {
  CPushButtonPeer* push = Push();
  CFbsBitmap first, second, mask;
  ASSERT_EQ(first.Create(TSize(4, 4), EColor64K), KErrNone);
  ASSERT_EQ(second.Create(TSize(5, 5), EColor64K), KErrNone);
  ASSERT_EQ(mask.Create(TSize(5, 5), EGray256), KErrNone);
  TBorrowedImage old(&first), image(&second, &mask);
  push->SetImage(&old);
  TBool taken = EFalse;
  // Each round makes a later allocation inside SetImage fail. The loop stops at the first round
  // that completes (taken) or after 19 rounds. The heap is reset right after the call, so the
  // test's own allocations are never failed.
  for (TInt failAt = 1; !taken && failAt < 20; ++failAt) {
    SCOPED_TRACE(failAt);
    __UHEAP_FAILNEXT(failAt);
    TRAPD(error, push->SetImage(&image));
    __UHEAP_RESET;
    EXPECT_EQ(error, KErrNone);
    ASSERT_NE(push->Picture(), nullptr);
    // Success shows as the second bitmap's handle; until then the old picture and its lack of a
    // mask must remain.
    taken = push->Picture()->Handle() == second.Handle();
    if (!taken) {
      EXPECT_EQ(push->Picture()->Handle(), first.Handle());
      EXPECT_EQ(push->PictureMask(), nullptr);
    }
  }
  EXPECT_TRUE(taken);
  EXPECT_EQ(push->PictureMask()->Handle(), mask.Handle());
}

TEST_F(ButtonTest, CheckBoxIgnoresAlignmentAndImage) {
  CUiqCheckboxPeer* check = Check();
  // Child 1 of the check box is its label.
  CEikLabel* label = static_cast<CEikLabel*>(check->ComponentControl(1));
  const TInt alignment = label->Alignment();
  check->SetAlignment(4);
  EXPECT_EQ(label->Alignment(), alignment);
  CFbsBitmap bitmap;
  ASSERT_EQ(bitmap.Create(TSize(4, 4), EColor64K), KErrNone);
  TBorrowedImage image(&bitmap);
  check->SetImage(&image);
  check->SetImage(nullptr);
  // The check box still has two children: an image adds no picture control.
  EXPECT_EQ(check->CountComponentControls(), 2);
  const TPtrC text(u"Sound");
  check->SetLabel(&text);
  EXPECT_TRUE(*label->Text() == text);
  check->SetLabel(nullptr);
  EXPECT_EQ(label->Text()->Length(), 0);
}

// Java's colours go to the button's own logical colours as well as the
// component's.
TEST_F(ButtonTest, ColoursOverrideTheButtonsColours) {
  CColorPeer red(KRgbRed), blue(KRgbBlue);
  for (CAbstractButtonPeer* button :
       {static_cast<CAbstractButtonPeer*>(Push()), static_cast<CAbstractButtonPeer*>(Check())}) {
    button->setForeground(&red);
    button->setBackground(&blue);
    CCoeControl* control = button->getControl();
    TRgb color;
    ASSERT_TRUE(control->GetColor(EColorButtonText, color));
    EXPECT_EQ(color, KRgbRed);
    ASSERT_TRUE(control->GetColor(EColorControlText, color));
    EXPECT_EQ(color, KRgbRed);
    for (TInt face : {EColorButtonFaceClear, EColorButtonFaceSet, EColorControlBackground}) {
      ASSERT_TRUE(control->GetColor(face, color)) << face;
      EXPECT_EQ(color, KRgbBlue) << face;
    }
    // The colours read back as 0xRRGGBB.
    EXPECT_EQ(button->getForegroundRGB(), 0xFF0000);
    EXPECT_EQ(button->getBackgroundRGB(), 0x0000FF);
  }
  // The text drawer gives the foreground to the labels inside.
  CPushButtonPeer* push = static_cast<CPushButtonPeer*>(iPeers[0]);
  EXPECT_EQ(push->Label()->TextColor(), KRgbRed);
}

// The labels of buttons and check boxes take a font peer's typeface, size
// and style through its font provider, and the normal font back from the
// default font peer.
TEST_F(ButtonTest, LabelsTakeTheFontPeersFont) {
  CPushButtonPeer* push = Push();
  CUiqCheckboxPeer* check = Check();
  // Creates a font peer for the named typeface at size 11, bold; getDefaultFont supplies the
  // normal font used below.
  CFontPeer serif(iDisplay);
  const TPtrC name(u"NewTimes");
  serif.ConstructL(&name, 11, KFontStyleBold);
  CFontPeer* normal = push->getDefaultFont();
  CEikLabel* checkLabel = static_cast<CEikLabel*>(check->ComponentControl(1));
  push->setFont(&serif);
  check->setFont(&serif);
  const CEikLabel* labels[] = {push->Label(), checkLabel};
  for (const CEikLabel* label : labels) {
    // The label holds the very CFont the font peer made, not a separate font of the same spec.
    EXPECT_EQ(label->Font(), serif.getFont());
    EXPECT_TRUE(label->Font()->FontSpecInTwips().iTypeface.iName == name);
  }
  push->setFont(normal);
  check->setFont(normal);
  EXPECT_EQ(push->Label()->Font(), normal->getFont());
  EXPECT_EQ(checkLabel->Font(), normal->getFont());
}

TEST_F(ButtonTest, CheckBoxWithoutLabelRefusesAFont) {
  // The check box is never constructed and so has no label: setFont leaves with KErrGeneral, which
  // TRAPD catches.
  CUiqCheckboxPeer* unbuilt = new CUiqCheckboxPeer(nullptr);
  CFontPeer font(iDisplay);
  TRAPD(error, unbuilt->setFont(&font));
  EXPECT_EQ(error, KErrGeneral);
  delete unbuilt;
}

}  // namespace
