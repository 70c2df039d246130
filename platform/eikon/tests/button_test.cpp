/*
 * Tests command buttons, labelled check boxes and labels in an Eikon test environment. Subclasses
 * give each control a window of its own. The ControlsTest fixture observes the controls, records
 * each reported event as a digit, and feeds pointer events straight through ProcessPointerEventL.
 * A table of press, release and key sequences checks push and latching buttons. Other tests check
 * button content under a failed allocation, check-box reporting, label sizes and colours, drawing
 * against a golden pixel pattern, and where a label's font comes from.
 */
#include <coefontprovider.h>
#include <e32keys.h>
#include <eikchkbx.h>
#include <eikcmbut.h>
#include <eikenv_fixture.h>
#include <eiklabel.h>
#include <fixedfont.h>
#include <fontstore.h>
#include <gtest/gtest.h>
#include <pixel_golden.h>
#include <screen_helpers.h>

#include <memory>
#include <string>

namespace {

// These subclasses exist to reach the protected CreateWindowL.
class CWindowedButton : public CEikCommandButton {
public:
  void OwnWindowL() { CreateWindowL(); }
};

class CWindowedCheckBox : public CEikLabeledCheckBox {
public:
  CWindowedCheckBox() : CEikLabeledCheckBox(1) {}
  void OwnWindowL() { CreateWindowL(); }
};

class CWindowedLabel : public CEikLabel {
public:
  void OwnWindowL() { CreateWindowL(); }
};

class CContainer : public CCoeControl {
public:
  void OwnWindowL() { CreateWindowL(); }
};

class ControlsTest : public EikonEnvTest, public MCoeControlObserver {
protected:
  // Appends each event's number, so two state changes read "44".
  void HandleControlEventL(CCoeControl*, TCoeEvent aEvent) override { iEvents += std::to_string(aEvent); }
  // Passes through ProcessPointerEventL so the control's normal pointer dispatch runs, with no
  // modifiers held.
  static void Pen(CCoeControl& aControl, TPointerEvent::TType aType, TInt aX, TInt aY) {
    TPointerEvent event;
    event.iType = aType;
    event.iPosition = TPoint(aX, aY);
    event.iModifiers = 0;
    aControl.ProcessPointerEventL(event);
  }

  std::string iEvents;  // one digit per reported event
};

struct ClickRow {
  const char* iName;
  // Flags passed to SetBehavior: the rows named Latch use 0x200 and the others 0.
  TInt iBehavior;
  const char* iInput;  // d: press inside, u: release inside, o: release outside, k: confirm key, x: other key
  CEikButtonBase::TState iState;
  const char* iEvents;  // the state changes reported, one 4 each
};

// Lets gtest print a failing row by its name.
void PrintTo(const ClickRow& aRow, std::ostream* aStream) { *aStream << aRow.iName; }

class Clicks : public ControlsTest, public ::testing::WithParamInterface<ClickRow> {};

TEST_P(Clicks, ReportAndLatch) {
  const ClickRow& row = GetParam();
  CWindowedButton button;
  button.OwnWindowL();
  button.SetExtent(TPoint(0, 0), TSize(40, 20));
  button.SetBehavior(row.iBehavior);
  button.SetObserver(this);
  std::string pressed;
  // Each input character drives one event. 'o' releases at x 50, past the 40-pixel-wide button.
  for (const char* input = row.iInput; *input; ++input) {
    const TKeyEvent enter = {EKeyEnter, 0, 0, 0};
    const TKeyEvent other = {'a', 'A', 0, 0};
    switch (*input) {
      case 'd':
        Pen(button, TPointerEvent::EButton1Down, 5, 5);
        break;
      case 'u':
        Pen(button, TPointerEvent::EButton1Up, 5, 5);
        break;
      case 'o':
        Pen(button, TPointerEvent::EButton1Up, 50, 5);
        break;
      case 'k':
        EXPECT_EQ(button.OfferKeyEventL(enter, EEventKey), EKeyWasConsumed);
        // The confirm key counts only as EEventKey; a key-down of it is not consumed.
        EXPECT_EQ(button.OfferKeyEventL(enter, EEventKeyDown), EKeyWasNotConsumed);
        break;
      case 'x':
        EXPECT_EQ(button.OfferKeyEventL(other, EEventKey), EKeyWasNotConsumed);
        break;
    }
    pressed += button.IsPressed() ? 'P' : '-';
  }
  EXPECT_EQ(button.State(), row.iState);
  EXPECT_EQ(iEvents, row.iEvents);
  // Whatever the sequence, the button ends up not pressed.
  EXPECT_FALSE(button.IsPressed());
}

INSTANTIATE_TEST_SUITE_P(Rows, Clicks,
                         ::testing::Values(ClickRow{"PushClick", 0, "du", CEikButtonBase::EClear, "44"},
                                           ClickRow{"PushReleasedOutside", 0, "do", CEikButtonBase::EClear, "4"},
                                           ClickRow{"PushStrayRelease", 0, "u", CEikButtonBase::EClear, ""},
                                           ClickRow{"LatchClick", 0x200, "du", CEikButtonBase::ESet, "44"},
                                           ClickRow{"LatchTwoClicks", 0x200, "dudu", CEikButtonBase::EClear, "4444"},
                                           ClickRow{"LatchReleasedOutside", 0x200, "do", CEikButtonBase::EClear, "4"},
                                           ClickRow{"ConfirmKeyIsAClick", 0x200, "k", CEikButtonBase::ESet, "44"},
                                           ClickRow{"OtherKeysIgnored", 0x200, "x", CEikButtonBase::EClear, ""}),
                         [](const ::testing::TestParamInfo<ClickRow>& aInfo) {
                           // Names each instance after its row.
                           return std::string(aInfo.param.iName);
                         });

TEST_F(ControlsTest, CommandButtonShowsItsTextOrPicture) {
  CWindowedButton button;
  button.OwnWindowL();
  // There is no label until text is set.
  EXPECT_EQ(button.Label(), nullptr);
  EXPECT_EQ(button.CountComponentControls(), 0);
  button.SetTextL(TPtrC(u"Go"));
  ASSERT_NE(button.Label(), nullptr);
  EXPECT_TRUE(*button.Label()->Text() == TPtrC(u"Go"));
  // The label draws in the button's window, not a window of its own.
  EXPECT_EQ(button.Label()->DrawableWindow(), button.DrawableWindow());
  button.SetExtent(TPoint(0, 0), TSize(40, 20));
  EXPECT_EQ(button.Label()->Rect(), TRect(0, 0, 40, 20));  // no border: the whole button
  EXPECT_EQ(button.ComponentControl(0), button.Label());

  // The first picture needs the image control: a leave then takes over
  // nothing.
  auto bitmap = std::make_unique<CFbsBitmap>();
  auto mask = std::make_unique<CFbsBitmap>();
  // Fails the next heap allocation; the reset comes right after so later allocations succeed.
  __UHEAP_FAILNEXT(1);
  TRAPD(error, button.SetPictureL(bitmap.get(), mask.get()));
  __UHEAP_RESET;
  EXPECT_EQ(error, KErrNoMemory);
  EXPECT_EQ(button.Picture(), nullptr);
  // On success the button takes the bitmaps, so the unique_ptrs let go of them.
  button.SetPictureL(bitmap.release(), mask.release());
  EXPECT_NE(button.Picture(), nullptr);
  EXPECT_NE(button.PictureMask(), nullptr);
  button.SetDisplayContent(CEikCommandButton::EPictureOnly);
  // With EPictureOnly the single component is the image control, not the label.
  EXPECT_EQ(button.CountComponentControls(), 1);
  EXPECT_NE(button.ComponentControl(0), button.Label());
  button.SetPictureL(nullptr, nullptr);  // the earlier ones go
  EXPECT_EQ(button.Picture(), nullptr);
  EXPECT_EQ(button.PictureMask(), nullptr);
  EXPECT_EQ(button.CountComponentControls(), 1);  // an empty picture
}

// A tap on the box flips it and reports through the labelled box; a state
// set by the program is not reported.
TEST_F(ControlsTest, LabeledCheckBoxReportsTheBoxsChanges) {
  CWindowedCheckBox check;
  check.OwnWindowL();
  check.ConstructL(TPtrC(u"Option"));
  check.SetObserver(this);
  check.SetExtent(TPoint(0, 0), TSize(100, 20));
  ASSERT_EQ(check.CountComponentControls(), 2);
  EXPECT_EQ(check.ComponentControl(0), check.CheckBox());
  // The second component is the label, and SetTextL replaces its text.
  EXPECT_TRUE(*static_cast<CEikLabel*>(check.ComponentControl(1))->Text() == TPtrC(u"Option"));
  check.SetTextL(TPtrC(u"Other"));
  EXPECT_TRUE(*static_cast<CEikLabel*>(check.ComponentControl(1))->Text() == TPtrC(u"Other"));
  check.SetState(CEikButtonBase::ESet);
  EXPECT_EQ(check.State(), CEikButtonBase::ESet);
  // A state set by the program reports nothing.
  EXPECT_EQ(iEvents, "");
  Pen(check, TPointerEvent::EButton1Down, 5, 10);
  // The press alone leaves the state; the release flips it and reports two events.
  EXPECT_EQ(check.State(), CEikButtonBase::ESet);
  Pen(check, TPointerEvent::EButton1Up, 5, 10);
  EXPECT_EQ(check.State(), CEikButtonBase::EClear);
  EXPECT_EQ(iEvents, "44");
  Pen(check, TPointerEvent::EButton1Down, 50, 10);  // on the label, as on the box
  Pen(check, TPointerEvent::EButton1Up, 50, 10);
  EXPECT_EQ(check.State(), CEikButtonBase::ESet);
  EXPECT_EQ(iEvents, "4444");
  Pen(check, TPointerEvent::EButton1Down, 50, 10);
  Pen(check, TPointerEvent::EButton1Up, 150, 10);  // lifted off the control
  // A release off the control leaves the state as it was.
  EXPECT_EQ(check.State(), CEikButtonBase::ESet);
}

TEST_F(ControlsTest, LabelLinesSizeAndColour) {
  CEikLabel label;
  TFixedFont font;
  EXPECT_EQ(label.MinimumSize(), TSize(0, 0));  // no text
  EXPECT_EQ(label.Font(), iEnv->NormalFont());
  label.SetFont(&font);
  // A font alone adds no size; only text does.
  EXPECT_EQ(label.MinimumSize(), TSize(0, 0));
  label.SetTextL(TPtrC(u"abc\nabcdefg\n"));
  EXPECT_EQ(label.NumberOfLines(), 3);
  EXPECT_EQ(label.MinimumSize(), TSize(70, 36));
  EXPECT_EQ(label.Alignment(), EHLeftVCenter);
  label.SetAlignment(EHRightVCenter);
  EXPECT_EQ(label.Alignment(), EHRightVCenter);
  // Until overridden, the text colour is the environment's logical label colour.
  EXPECT_EQ(label.TextColor(), iEnv->Color(EColorLabelText));
  label.OverrideColorL(EColorLabelText, KRgbRed);
  EXPECT_EQ(label.TextColor(), KRgbRed);
}

// Lines drawn in the test font ('a' 5 wide with a 4 x 7 ink box, 'i' 2 wide
// with a 1 x 7 box), each aligned on its own, the lines centred together,
// in the label's text colour.
TEST_F(ControlsTest, DrawsItsLinesInTheTextColour) {
  CWindowedLabel label;
  label.OwnWindowL();
  // 12 by 22 pixels, so each line's right alignment and the lines' joint centring are seen in the
  // pattern.
  label.SetExtent(TPoint(0, 0), TSize(12, 22));
  label.SetFont(&FontStore::TestFont());
  label.SetAlignment(EHRightVCenter);
  label.SetTextL(TPtrC(u"ai\ni"));
  label.OverrideColorL(EColorLabelText, KRgbRed);
  label.ActivateL();
  label.DrawNow();
  CFbsBitmap screen;
  ASSERT_EQ(CopyScreen(screen), KErrNone);
  const TPoint corner = label.PositionRelativeToScreen();
  TRgb background;
  screen.GetPixel(background, corner);
  // Guards the pattern: a red background would match everything.
  ASSERT_NE(background, KRgbRed);
  // The first line is 'a' then 'i', 7 wide, so it starts at x 5 with ink at 5 to 8 and at 10. The
  // second line's 'i' is right-aligned to the same column. The two 7-row lines sit centred
  // together.
  EXPECT_TRUE(golden::Matches(screen, {{'.', background}, {'o', KRgbRed}}, R"(............
                                                                              ............
                                                                              .....oooo.o.
                                                                              .....oooo.o.
                                                                              .....oooo.o.
                                                                              .....oooo.o.
                                                                              .....oooo.o.
                                                                              .....oooo.o.
                                                                              .....oooo.o.
                                                                              ............
                                                                              ............
                                                                              ............
                                                                              ..........o.
                                                                              ..........o.
                                                                              ..........o.
                                                                              ..........o.
                                                                              ..........o.
                                                                              ..........o.
                                                                              ..........o.
                                                                              ............
                                                                              ............
                                                                              ............)",
                              "label_lines", corner));
}

// A font in the environment's terms comes from the provider the label
// finds: its container's, else the environment's default.
TEST_F(ControlsTest, FontFromTheProviderItFinds) {
  CContainer container;
  container.OwnWindowL();
  CEikLabel label;
  label.SetContainerWindowL(container);
  // A TCoeFont is resolved through a provider each time Font() is asked.
  label.SetFont(TCoeFont(12, TCoeFont::EBold));
  const CFont* font = label.Font();
  ASSERT_NE(font, nullptr);
  // With no provider set on the container, the environment's default gives System at 12 pixels,
  // bold.
  EXPECT_TRUE(font->FontSpecInTwips().iTypeface.iName == TPtrC(u"System"));
  EXPECT_EQ(font->HeightInPixels(), 12);
  EXPECT_EQ(font->FontSpecInTwips().iFontStyle.StrokeWeight(), EStrokeWeightBold);
  std::unique_ptr<CCoeFontProvider> serif(CCoeFontProvider::NewL(TPtrC(u"NewTimes")));
  container.SetFontProviderL(serif.get());
  // Once the container has a provider, the label gets the same font object the provider returns
  // for that spec at the default zoom.
  EXPECT_EQ(label.Font(), &serif->Font(TCoeFont(12, TCoeFont::EBold), TZoomFactor()));
  // A null CFont drops the TCoeFont too, returning to the environment's normal font.
  label.SetFont(static_cast<const CFont*>(nullptr));
  EXPECT_EQ(label.Font(), iEnv->NormalFont());
}

}  // namespace
