// The view's title bar on the screen: the title icon and text, and the top
// level of the command list the platform shows, drawn in the strip above
// the client rectangle and drawn again when the title or the lists change.
#include <bitdev.h>
#include <coefontprovider.h>
#include <eikenv_fixture.h>
#include <fbs.h>
#include <qikcommandmanager.h>
#include <qikviewbase.h>
#include <screen_helpers.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const TQikUiConfig KMode = CQUiConfigClient::SystemDefaultUiConfigMode();
const TInt KBarHeight = 26;  // above the client rectangle at (0, 26)

class CTestView : public CQikViewBase {};

// A control with a window of its own, inside another's or at the top.
class CWindowControl : public CCoeControl {
public:
  explicit CWindowControl(const CCoeControl* aParent = nullptr) {
    CreateWindowL(aParent);
    SetRect(TRect(0, 30, 100, 100));
  }
};

// A bitmap of one colour, and aPart of it in a second.
std::unique_ptr<CFbsBitmap> Filled(TSize aSize, TDisplayMode aMode, TRgb aColour, TRect aPart = TRect(),
                                   TRgb aPartColour = KRgbWhite) {
  auto bitmap = std::make_unique<CFbsBitmap>();
  if (bitmap->Create(aSize, aMode) != KErrNone) return nullptr;
  std::unique_ptr<CFbsBitmapDevice> device(CFbsBitmapDevice::NewL(bitmap.get()));
  CFbsBitGc* gc = nullptr;
  if (device->CreateContext(gc) != KErrNone) return nullptr;
  gc->SetBrushColor(aColour);
  gc->Clear();
  gc->SetBrushColor(aPartColour);
  if (!aPart.IsEmpty()) gc->Clear(aPart);
  delete gc;
  return bitmap;
}

class TitleBarTest : public EikonAppUiTest {
protected:
  void SetUp() override {
    EikonAppUiTest::SetUp();
    iView = new CTestView;
    iView->ConstructL();
    Manager().CreateCommandListL(*iView, KMode);
    iView->ActivateL();
    RunReady();
  }
  void TearDown() override {
    Manager().DeleteCommandList(*iView, KMode);
    delete iView;
    EikonAppUiTest::TearDown();
  }
  static CQikCommandManager& Manager() { return CQikCommandManager::Static(); }

  // A command of the client's list, as the toolkit makes them.
  CQikCommand* Add(const CCoeControl& aClient, TInt aId, const TDesC& aText, TInt aNamedGroup = 0) {
    CQikCommand* command = CQikCommand::NewLC(aId);
    command->SetTextL(aText);
    command->SetNamedGroupId(aNamedGroup);
    Manager().InsertCommandL(aClient, command, 0xFFFF, EQikCommandInsertAfter);
    CleanupStack::Pop(command);
    return command;
  }
  const CFont& TitleFont() const {
    return iEnv->DefaultFontProvider().Font(TCoeFont(TCoeFont::EMedium, TCoeFont::EBold),
                                            TZoomFactor(iEnv->ScreenDevice()));
  }
  TRgb Colour(TLogicalColor aColour) const { return TRgb::Color64K(iEnv->Color(aColour).Color64K()); }

  // Whether the screen shows in aRect exactly the text in the font and
  // colour on the bar's background, its line centred in the rectangle.
  ::testing::AssertionResult Shows(const TRect& aRect, const TDesC& aText, const CFont& aFont, TRgb aColour) {
    return ScreenShowsText(aRect, aText, aFont, aColour, iEnv->Color(EColorMenubarBackground));
  }
  // Whether the screen shows only the bar's background in aRect.
  ::testing::AssertionResult Blank(const TRect& aRect) {
    CFbsBitmap screen;
    if (CopyScreen(screen) != KErrNone) return ::testing::AssertionFailure() << "no screen";
    for (TInt y = aRect.iTl.iY; y < aRect.iBr.iY; ++y) {
      for (TInt x = aRect.iTl.iX; x < aRect.iBr.iX; ++x) {
        TRgb colour;
        screen.GetPixel(colour, TPoint(x, y));
        if (colour != Colour(EColorMenubarBackground))
          return ::testing::AssertionFailure() << "ink at " << x << "," << y;
      }
    }
    return ::testing::AssertionSuccess();
  }

  CTestView* iView = nullptr;
};

TEST_F(TitleBarTest, ShowsTheTitleAndTheTopLevelOfTheCommands) {
  iView->SetAppTitleNameL(TPtrC(u"KIV Demo"));
  Add(*iView, 1, TPtrC(u"File"));
  Add(*iView, 2, TPtrC(u"Open"), 1);  // in the cascade of File
  Add(*iView, 3, TPtrC(u"Window"));
  RunReady();

  // The strip is the menu bar's, parted from the client area by a line.
  EXPECT_EQ(ScreenPixel(0, 0), Colour(EColorMenubarBackground));
  EXPECT_EQ(ScreenPixel(239, 24), Colour(EColorMenubarBackground));
  EXPECT_EQ(ScreenPixel(120, KBarHeight - 1), Colour(EColorControlSurroundBackground));

  const TRect title = TQikViewTestHook::TitleRect(*iView);
  const TRect file = TQikViewTestHook::CommandRect(*iView, 1);
  const TRect window = TQikViewTestHook::CommandRect(*iView, 3);
  EXPECT_TRUE(Shows(title, TPtrC(u"KIV Demo"), TitleFont(), iEnv->Color(EColorMenubarText)));
  EXPECT_TRUE(Shows(file, TPtrC(u"File"), *iEnv->NormalFont(), iEnv->Color(EColorMenubarText)));
  EXPECT_TRUE(Shows(window, TPtrC(u"Window"), *iEnv->NormalFont(), iEnv->Color(EColorMenubarText)));
  EXPECT_EQ(TQikViewTestHook::CommandRect(*iView, 2), TRect());
  // The title at the left, the commands after it in list order, the last
  // at the right end; all in the strip.
  EXPECT_EQ(title.iTl.iX, 4);
  EXPECT_LT(title.iBr.iX, file.iTl.iX);
  EXPECT_LT(file.iBr.iX, window.iTl.iX);
  EXPECT_EQ(window.iBr.iX, 236);
  for (const TRect& rect : {title, file, window}) EXPECT_LE(rect.iBr.iY, KBarHeight) << rect.iTl.iX;
}

TEST_F(TitleBarTest, DrawsAgainWhenTheTitleOrTheListChanges) {
  CQikCommand* edit = Add(*iView, 1, TPtrC(u"Edit"));
  RunReady();
  const TRect shown = TQikViewTestHook::CommandRect(*iView, 1);
  ASSERT_TRUE(Shows(shown, TPtrC(u"Edit"), *iEnv->NormalFont(), iEnv->Color(EColorMenubarText)));
  Manager().SetDimmed(*iView, 1, ETrue, 0xFFFF);
  RunReady();
  EXPECT_TRUE(Shows(shown, TPtrC(u"Edit"), *iEnv->NormalFont(), iEnv->Color(EColorControlDimmedText)));
  EXPECT_TRUE(edit->IsDimmed());
  Manager().SetTextL(*iView, 1, TPtrC(u"Edit2"), 0xFFFF);
  RunReady();
  EXPECT_TRUE(Shows(TQikViewTestHook::CommandRect(*iView, 1), TPtrC(u"Edit2"), *iEnv->NormalFont(),
                    iEnv->Color(EColorControlDimmedText)));
  iView->SetAppTitleNameL(TPtrC(u"Later"));
  RunReady();
  EXPECT_TRUE(Shows(TQikViewTestHook::TitleRect(*iView), TPtrC(u"Later"), TitleFont(), iEnv->Color(EColorMenubarText)));
  Manager().DeleteCommandList(*iView, KMode);
  RunReady();
  EXPECT_EQ(TQikViewTestHook::CommandRect(*iView, 1), TRect());
  EXPECT_TRUE(Blank(shown));
}

// The shown list is that of the first stacked control that has one itself
// or in a control containing it; the view's own without such a control.
TEST_F(TitleBarTest, ShowsTheListOfTheFirstStackedControlWithOne) {
  CWindowControl frame(iView);
  CWindowControl child(&frame);
  CWindowControl pane, stray;
  Manager().CreateCommandListL(frame, KMode);
  Add(*iView, 1, TPtrC(u"Exit"));
  Add(frame, 2, TPtrC(u"Edit"));
  const struct {
    const char* iName;
    std::vector<CCoeControl*> iStack;  // highest first
    const CCoeControl* iShown;
  } rows[] = {
      {"nothing stacked", {}, iView},
      {"a control of the frame", {&child}, &frame},
      {"the frame itself", {&frame}, &frame},
      {"a pane over the control", {&pane, &child}, &frame},
      {"a control outside every list", {&stray}, iView},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.iName);
    TInt priority = TInt(row.iStack.size());
    for (CCoeControl* control : row.iStack) iAppUi->AddToStackL(control, priority--);
    EXPECT_EQ(Manager().ShownCommands(*iView), TQikCommandTestHook::Commands(*row.iShown));
    // The stack alone draws nothing anew; the lists change with the focus.
    Manager().SetTextL(*iView, 1, TPtrC(u"Exit"), 0xFFFF);
    RunReady();
    const TInt shownId = row.iShown == iView ? 1 : 2;
    EXPECT_TRUE(Shows(TQikViewTestHook::CommandRect(*iView, shownId), TPtrC(row.iShown == iView ? u"Exit" : u"Edit"),
                      *iEnv->NormalFont(), iEnv->Color(EColorMenubarText)));
    EXPECT_EQ(TQikViewTestHook::CommandRect(*iView, 3 - shownId), TRect());
    for (CCoeControl* control : row.iStack) iAppUi->RemoveFromStack(control);
  }
  Manager().DeleteCommandList(frame, KMode);
}

TEST_F(TitleBarTest, IconsShowAtTheirPlaces) {
  iView->SetAppTitleIconL(Filled(TSize(16, 16), EColor64K, KRgbRed).release(), nullptr);
  iView->SetAppTitleNameL(TPtrC(u"Title"));
  // A command with an icon shows the icon: its mask's left half shows it,
  // the right half the bar.
  CQikCommand* command = Add(*iView, 1, TPtrC(u"Exit"));
  command->SetIcon(Filled(TSize(16, 16), EColor64K, KRgbBlue).release(),
                   Filled(TSize(16, 16), EGray256, KRgbBlack, TRect(0, 0, 8, 16), KRgbWhite).release());
  RunReady();
  const TRect title = TQikViewTestHook::TitleRect(*iView);
  EXPECT_EQ(title.iTl.iX, 4 + 16 + 4);
  EXPECT_TRUE(Shows(title, TPtrC(u"Title"), TitleFont(), iEnv->Color(EColorMenubarText)));
  EXPECT_EQ(ScreenPixel(4, 5), KRgbRed);
  EXPECT_EQ(ScreenPixel(19, 19), KRgbRed);  // centred: rows 4 to 19
  EXPECT_EQ(ScreenPixel(20, 12), Colour(EColorMenubarBackground));
  const TRect icon = TQikViewTestHook::CommandRect(*iView, 1);
  EXPECT_EQ(icon.Width(), 16);
  EXPECT_EQ(icon.iBr.iX, 236);
  EXPECT_EQ(ScreenPixel(icon.iTl.iX, 12), KRgbBlue);
  EXPECT_EQ(ScreenPixel(icon.iTl.iX + 7, 5), KRgbBlue);
  EXPECT_EQ(ScreenPixel(icon.iTl.iX + 8, 12), Colour(EColorMenubarBackground));
  // An icon wider than its room is cut to it, and the title stays clear.
  iView->SetAppTitleIconL(Filled(TSize(60, 40), EColor64K, KRgbRed).release(), nullptr);
  RunReady();
  EXPECT_EQ(TQikViewTestHook::TitleRect(*iView).iTl.iX, 4 + 24 + 4);
  EXPECT_EQ(ScreenPixel(4, 0), KRgbRed);
  EXPECT_EQ(ScreenPixel(27, 24), KRgbRed);
  EXPECT_EQ(ScreenPixel(28, 12), Colour(EColorMenubarBackground));
  EXPECT_EQ(ScreenPixel(4, KBarHeight - 1), Colour(EColorControlSurroundBackground));
  iView->SetAppTitleIconL(nullptr, nullptr);
  RunReady();
  EXPECT_EQ(TQikViewTestHook::TitleRect(*iView).iTl.iX, 4);
}

// Commands take the room the title leaves beyond its first 48 pixels, in
// list order. When not all fit, the last keeps its place at the right end,
// whole; the others show from the first while they fit whole, the next is
// cut to the room left, and the rest are left out.
TEST_F(TitleBarTest, CommandsThatDoNotFitAreLeftOut) {
  iView->SetAppTitleNameL(TPtrC(u"An application title far too long for the bar"));
  for (TInt i = 0; i < 8; ++i) Add(*iView, i + 1, TPtrC(u"Command"));
  RunReady();
  const TInt width = iEnv->NormalFont()->TextWidthInPixels(TPtrC(u"Command"));
  const TInt room = 236 - (4 + 48 + 8);
  const TInt whole = (room - width - 8 + 8) / (width + 8);
  ASSERT_GT(whole, 0);
  ASSERT_LT(whole, 7);
  for (TInt i = 0; i < 8; ++i) {
    const TRect cell = TQikViewTestHook::CommandRect(*iView, i + 1);
    if (i < whole || i == 7) {
      EXPECT_EQ(cell.Width(), width) << i;
      EXPECT_TRUE(Shows(cell, TPtrC(u"Command"), *iEnv->NormalFont(), iEnv->Color(EColorMenubarText))) << i;
    } else if (i == whole) {
      EXPECT_LT(cell.Width(), width) << "cut";
    } else {
      EXPECT_TRUE(cell.IsEmpty()) << i;
    }
  }
  EXPECT_EQ(TQikViewTestHook::CommandRect(*iView, 8).iBr.iX, 236) << "the last at the right end";
  const TRect title = TQikViewTestHook::TitleRect(*iView);
  EXPECT_GE(title.Width(), 48);
  EXPECT_EQ(title.iBr.iX + 8, TQikViewTestHook::CommandRect(*iView, 1).iTl.iX);
}

}  // namespace
