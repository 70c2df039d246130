/*
 * Tests the display's services on the user-interface thread over a virtual clock: beeps queued as
 * one-second 1000 Hz tones, timers that post DisplayTimerCallback once their delay has passed,
 * system colours, screen metrics, double-click time, the task caption, typefaces and the system
 * font, and synthetic key and pointer input. SetUp installs the clock and clears the tone hook;
 * Pass then moves time on in steps, running the active scheduler after each, so timers and tone
 * callbacks fire in the order the real clock would give them. Heap failure injection drives the
 * allocation-failure paths, which give null or leave with KErrNoMemory.
 */
#include <apgwgnam.h>
#include <coeaui.h>
#include <eikdoc.h>
#include <fontstore.h>
#include <gtest/gtest.h>
#include <mdaaudiotoneplayer.h>

#include <algorithm>
#include <string>
#include <vector>

#include <kivaddress.h>
#include "colorpeer.h"
#include "fontpeer.h"
#include "peerfixture.h"

namespace {

// The virtual clock counts microseconds, so one second is a million.
const TInt64 KSecond = 1000000;
// A tenth of a tone's second, 100000 microseconds, so a tone that ends inside a step is followed
// within that step.
const TInt64 KToneStep = KSecond / 10;

// The display of the user-interface thread, its timers and tones on the
// virtual clock.
class DisplayServicesTest : public PeerTest {
protected:
  // The clock goes in before any timer is made, and the tone hook is cleared so that Played()
  // lists this test's tones only.
  void SetUp() override {
    VirtualClock::Install();
    TToneTestHook::Reset();
  }
  // Undoes SetUp in reverse order, so the clock is still installed while the tone hook is cleared.
  void TearDown() override {
    TToneTestHook::Reset();
    VirtualClock::Uninstall();
  }

  // Moves the clock on in steps, the scheduler running after each, as it
  // would on the real clock: at most the timers' 32-bit interval, and a
  // tenth of a tone where tones follow one another.
  void Pass(TInt64 aMicroseconds, TInt64 aStep = KMaxTInt) {
    // Runs what is already due before time moves; the loop's last step is min(left, aStep), so the
    // total is exactly aMicroseconds. For example Pass(KSecond / 2, KToneStep) makes five advances
    // of 100000, and the default step makes one advance for any span up to KMaxTInt.
    RunReady();
    for (TInt64 left = aMicroseconds; left > 0; left -= aStep) {
      VirtualClock::Advance(std::min(left, aStep));
      RunReady();
    }
  }
  // The expected Java call names the display by its address, as the timer event posts it.
  std::string TimerCall(TInt aId) const {
    return "DisplayTimerCallback(" + std::to_string(AddressValue(iDisplay)) + "," + std::to_string(aId) + ")";
  }
  // Checks every tone's frequency and length and gives its start relative to the first tone, so
  // the results do not depend on the clock's origin; with no tones the loop never reaches front()
  // and the result is empty.
  std::vector<TInt64> ToneStarts() const {
    std::vector<TInt64> starts;
    for (const TTonePlayed& tone : TToneTestHook::Played()) {
      EXPECT_EQ(tone.iFrequency, 1000);
      EXPECT_EQ(tone.iDuration, KSecond);
      starts.push_back(tone.iStarted - TToneTestHook::Played().front().iStarted);
    }
    return starts;
  }
};

// Two beeps at once and a third half a second later start at 0, 1 s and 2 s: each waits for the
// one before it to end instead of overlapping it.
TEST_F(DisplayServicesTest, BeepsAskedForInARowPlayOneAfterAnother) {
  iDisplay->beep();
  iDisplay->beep();
  Pass(KSecond / 2, KToneStep);
  iDisplay->beep();
  Pass(3 * KSecond, KToneStep);
  EXPECT_EQ(ToneStarts(), (std::vector<TInt64>{0, KSecond, 2 * KSecond}));
  // The sequence is over: a new beep plays at once.
  iDisplay->beep();
  Pass(KSecond, KToneStep);
  EXPECT_EQ(TToneTestHook::Played().size(), 4u);
}

// stateLeft is the state in which the tone utility is left after the failed preparation.
struct TFailedToneCase {
  const char* name;
  TMdaAudioToneUtilityState stateLeft;
};

class FailedToneTest : public DisplayServicesTest, public ::testing::WithParamInterface<TFailedToneCase> {};

// Three beeps, the first preparation failing, give two tones at 0 and 1 s: the failed beep takes
// no second of its own.
TEST_P(FailedToneTest, APreparationThatFailsIsSkipped) {
  TToneTestHook::FailNextPrepare(KErrNotSupported, GetParam().stateLeft);
  iDisplay->beep();
  iDisplay->beep();
  iDisplay->beep();
  Pass(3 * KSecond, KToneStep);
  EXPECT_EQ(ToneStarts(), (std::vector<TInt64>{0, KSecond}));
}

INSTANTIATE_TEST_SUITE_P(States, FailedToneTest,
                         ::testing::Values(TFailedToneCase{"LeftNotReady", EMdaAudioToneUtilityNotReady},
                                           TFailedToneCase{"LeftPrepared", EMdaAudioToneUtilityPrepared}),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// The first play fails with KErrDied; over two seconds only a single tone start is recorded for
// the two beeps.
TEST_F(DisplayServicesTest, AFailedPlayEndsItsBeep) {
  TToneTestHook::FailNextPlay(KErrDied);
  iDisplay->beep();
  iDisplay->beep();
  Pass(2 * KSecond, KToneStep);
  EXPECT_EQ(ToneStarts(), std::vector<TInt64>{0});
}

// due is when the callback is expected, in microseconds from the start; 0 means on the first
// scheduler run, without moving the clock.
struct TTimerCase {
  const char* name;
  int milliseconds;
  TInt64 due;  // microseconds
};

class TimerDelayTest : public DisplayServicesTest, public ::testing::WithParamInterface<TTimerCase> {};

// Delays beyond the 32-bit microseconds of one timer request neither wrap
// nor fire early; negative ones fire as 0.
TEST_P(TimerDelayTest, FiresOnceWhenItsDelayHasPassed) {
  // One microsecond short of due gives no call, the next gives exactly one, and a further second
  // gives none. For Longest the due time is 2147483647000 microseconds, which Pass covers in 1000
  // steps of KMaxTInt.
  const TTimerCase& row = GetParam();
  iDisplay->startTimer(row.milliseconds, 7);
  if (row.due > 0) {
    Pass(row.due - 1);
    EXPECT_EQ(TakeCalls(), "");
    Pass(1);
  } else {
    RunReady();
  }
  EXPECT_EQ(TakeCalls(), TimerCall(7));
  Pass(KSecond);
  EXPECT_EQ(TakeCalls(), "");
}

// 2147483 ms is 2147483000 microseconds, still below KMaxTInt (2147483647); 2147484 ms is
// 2147484000, the first whole millisecond count beyond it.
INSTANTIATE_TEST_SUITE_P(Delays, TimerDelayTest,
                         ::testing::Values(TTimerCase{"Zero", 0, 0}, TTimerCase{"Negative", -1, 0},
                                           TTimerCase{"MostNegative", KMinTInt, 0},
                                           TTimerCase{"OneSecond", 1000, KSecond},
                                           TTimerCase{"LastExactIn32Bits", 2147483, 2147483000LL},
                                           TTimerCase{"FirstBeyond32Bits", 2147484, 2147484000LL},
                                           TTimerCase{"Longest", KMaxTInt, TInt64(KMaxTInt) * 1000}),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// Two timers with the same id are kept apart: the one at 10 ms and the one at 20 ms each post
// once, and the second does not replace the first.
TEST_F(DisplayServicesTest, TwoTimersWithOneIdBothPost) {
  iDisplay->startTimer(10, 3);
  iDisplay->startTimer(20, 3);
  Pass(10000);
  EXPECT_EQ(TakeCalls(), TimerCall(3));
  Pass(10000);
  EXPECT_EQ(TakeCalls(), TimerCall(3));
}

// The first allocation inside startTimer fails; the call leaves with KErrNoMemory and leaves no
// timer behind to fire later.
TEST_F(DisplayServicesTest, ATimerThatCannotBeMadeLeavesWithNoMemory) {
  __UHEAP_FAILNEXT(1);
  TRAPD(error, iDisplay->startTimer(10, 3));
  __UHEAP_RESET;
  EXPECT_EQ(error, KErrNoMemory);
  Pass(10000);
  EXPECT_EQ(TakeCalls(), "");
}

// ---- system colours and the screen

struct TSystemColorCase {
  // The id passed to getSystemColor, and the logical colour of the environment it should read.
  long id;
  TLogicalColor color;
};

class SystemColorTest : public DisplayServicesTest, public ::testing::WithParamInterface<TSystemColorCase> {};

// The returned colour peer belongs to the caller, so the test deletes it.
TEST_P(SystemColorTest, ReadsItsLogicalColour) {
  CColorPeer* color = iDisplay->getSystemColor(GetParam().id);
  ASSERT_NE(color, nullptr);
  EXPECT_EQ(color->getRgb(), iEnv->Color(GetParam().color));
  delete color;
}

// The ids whose colours tell the table's rows apart, and ids outside it.
INSTANTIATE_TEST_SUITE_P(
    Ids, SystemColorTest,
    ::testing::Values(TSystemColorCase{0, EColorWindowBackground},
                      TSystemColorCase{1, EColorControlHighlightBackground},
                      TSystemColorCase{2, EColorControlHighlightText}, TSystemColorCase{5, EColorControlText},
                      TSystemColorCase{6, EColorControlBackground}, TSystemColorCase{9, EColorWindowText},
                      TSystemColorCase{10, EColorMenubarBackground}, TSystemColorCase{11, EColorMenubarText},
                      TSystemColorCase{12, EColorLabelText}, TSystemColorCase{15, EColorLabelTextEmphasis},
                      TSystemColorCase{22, EColorControlDimmedText}, TSystemColorCase{23, EColorScrollBarShaft},
                      TSystemColorCase{25, EColorWindowText}, TSystemColorCase{26, EColorWindowBackground},
                      TSystemColorCase{-1, EColorWindowBackground}));

// A failed allocation gives a null colour rather than a leave, since the call here is made outside
// any trap.
TEST_F(DisplayServicesTest, ASystemColourThatCannotBeMadeIsNone) {
  __UHEAP_FAILNEXT(1);
  CColorPeer* color = iDisplay->getSystemColor(1);
  __UHEAP_RESET;
  EXPECT_EQ(color, nullptr);
}

// getDPI hands out the same point object on each call; the screen is 240 by 320 at 72 dots per
// inch, and the display has no logger here.
TEST_F(DisplayServicesTest, TheScreen) {
  TPoint* dpi = iDisplay->getDPI();
  EXPECT_EQ(*dpi, TPoint(72, 72));
  EXPECT_EQ(iDisplay->getDPI(), dpi);
  EXPECT_EQ(*iDisplay->getBounds(), TRect(0, 0, 240, 320));
  EXPECT_EQ(iDisplay->getVerticalPixelsPerInch(), 72);
  EXPECT_EQ(iDisplay->getDefaultColorModel(), 16);
  EXPECT_EQ(iDisplay->getGraphicsDevice(), iEnv->ScreenDevice());
  EXPECT_EQ(iDisplay->getLogger(), nullptr);
}

// The window server gives the interval in microseconds; 250999 becomes 250 ms, so the conversion
// truncates rather than rounds.
TEST_F(DisplayServicesTest, TheDoubleClickTimeInMilliseconds) {
  iEnv->WsSession().SetDoubleClick(250999, 4);
  EXPECT_EQ(iDisplay->getDoubleClickTime(), 250);
  iEnv->WsSession().SetDoubleClick(500000, 4);
  EXPECT_EQ(iDisplay->getDoubleClickTime(), 500);
}

// The caption is read back from the window group name of the root window, where it is both the
// caption and the document name.
TEST_F(DisplayServicesTest, TheCaptionNamesTheApplicationsTask) {
  _LIT(KCaption, "Notes");
  iDisplay->setCaption(KCaption);
  iDisplay->setCaption(KCaption);  // a second name object as the first, freed again
  CApaWindowGroupName* name = CApaWindowGroupName::NewL(iEnv->WsSession(), iEnv->RootWin().Identifier());
  EXPECT_TRUE(name->Caption() == KCaption);
  EXPECT_TRUE(name->DocName() == KCaption);
  delete name;
}

// The document of the application UI hears of the new name.
TEST_F(DisplayServicesTest, TheCaptionUpdatesTheDocumentsTaskName) {
  // A minimal application giving a UID; it never makes a document, since the test supplies one.
  class TApplication : public CEikApplication {
  public:
    TUid AppDllUid() const override { return TUid::Uid(0x10012003); }
    CApaDocument* CreateDocumentL() override { return nullptr; }
  } application;
  // Records the caption's length each time the framework asks the document to update the task
  // name, then lets the base class do its own update.
  class TDocument : public CEikDocument {
  public:
    using CEikDocument::CEikDocument;
    CEikAppUi* CreateAppUiL() override { return nullptr; }
    void UpdateTaskNameL(CApaWindowGroupName* aWgName) override {
      iCaptions.push_back(aWgName->Caption().Length());
      CEikDocument::UpdateTaskNameL(aWgName);
    }
    std::vector<TInt> iCaptions;
  } document(application);
  // The framework is set only around the call and cleared before the local application and
  // document go out of scope; one update with "Notes" records a single length of 5.
  iAppUi->SetFramework(&application, &document);
  _LIT(KCaption, "Notes");
  CDisplay::setCaption(KCaption);
  iAppUi->SetFramework(nullptr, nullptr);
  EXPECT_EQ(document.iCaptions, std::vector<TInt>{5});
}

// ---- typefaces and the system font

class TypefaceTest : public DisplayServicesTest {
protected:
  // Restores the font store's own typefaces before the base TearDown removes the clock.
  void TearDown() override {
    FontStore::ResetTypefaces();
    DisplayServicesTest::TearDown();
  }
  // The typefaces that the screen lists, in device order.
  static void List(std::initializer_list<TTestTypeface> aTypefaces) {
    FontStore::SetTestTypefacesL(aTypefaces.begin(), TInt(aTypefaces.size()));
  }
  // Takes ownership of the array and deletes it; null gives "none", and each UTF-16 unit is
  // narrowed to one char, so only ASCII names read back correctly.
  static std::string Join(const CDesC16Array* aArray) {
    if (!aArray) return "none";
    std::string joined;
    for (TInt i = 0; i < aArray->Count(); ++i) {
      joined += i ? " " : "";
      for (TInt k = 0; k < (*aArray)[i].Length(); ++k) joined += char((*aArray)[i][k]);
    }
    delete aArray;
    return joined;
  }
  // getTypefaceVariants takes a pointer to a modifiable buffer, so the name is copied into one
  // first.
  std::string Variants(const TDesC16& aName, int aScalable) {
    TBuf16<200> name(aName);
    return Join(iDisplay->getTypefaceVariants(&name, aScalable));
  }
  std::string Native(const TDesC16* aName) {
    const TTypeface typeface = iDisplay->convertToNativeTypefaceL(aName);
    std::string name;
    for (TInt k = 0; k < typeface.iName.Length(); ++k) name += char(typeface.iName[k]);
    return name;
  }

  // The two heights come back as sizes 8 and 10 in the variant strings, a factor of 20.
  const TInt iHeights[2] = {160, 200};
};

// Names are sorted and split by the scalable flag, so "Arial Sans" for 1 and "Mono" for 0; the
// second Sans entry, not scalable, is ignored.
TEST_F(TypefaceTest, NamesInNameOrderByTheirScalableFlag) {
  List({{u"Sans", ETrue, iHeights, 2},
        {u"Mono", EFalse, iHeights, 1},
        {u"Arial", ETrue, iHeights, 1},
        {u"Sans", EFalse, iHeights, 1}});  // a name listed already keeps its first entry
  EXPECT_EQ(Join(iDisplay->getTypefaces(1)), "Arial Sans");
  EXPECT_EQ(Join(iDisplay->getTypefaces(0)), "Mono");
}

// Sans has both heights, and each gives four entries with styles 0, 2, 4 and 6, eight in all, each
// ending in "|".
TEST_F(TypefaceTest, VariantsForEachHeightAndStyle) {
  List({{u"Sans", ETrue, iHeights, 2}, {u"Mono", EFalse, iHeights, 1}});
  _LIT(KSans, "Sans");
  EXPECT_EQ(Variants(KSans, 1),
            "1|Sans|8|0| 1|Sans|8|2| 1|Sans|8|4| 1|Sans|8|6| 1|Sans|10|0| 1|Sans|10|2| 1|Sans|10|4| 1|Sans|10|6|");
}

// Each row misses the list in one way: wrong case, wrong flag, a non-scalable name asked as
// scalable, an unlisted name, or an empty one.
struct TNoVariantsCase {
  const char16_t* name;
  int scalable;
};

class NoVariantsTest : public TypefaceTest, public ::testing::WithParamInterface<TNoVariantsCase> {};

TEST_P(NoVariantsTest, AnUnlistedNameOrFlagGivesAnEmptyArray) {
  List({{u"Sans", ETrue, iHeights, 2}, {u"Mono", EFalse, iHeights, 1}});
  EXPECT_EQ(Variants(TPtrC16(reinterpret_cast<const TText16*>(GetParam().name)), GetParam().scalable), "");
}

INSTANTIATE_TEST_SUITE_P(Names, NoVariantsTest,
                         ::testing::Values(TNoVariantsCase{u"sans", 1}, TNoVariantsCase{u"Sans", 0},
                                           TNoVariantsCase{u"Mono", 1}, TNoVariantsCase{u"Serif", 1},
                                           TNoVariantsCase{u"", 1}));

// A null name gives no array at all, unlike an unmatched name, which gives an empty one.
TEST_F(TypefaceTest, VariantsOfNoNameAreNone) {
  List({{u"Sans", ETrue, iHeights, 2}});
  EXPECT_EQ(Join(iDisplay->getTypefaceVariants(nullptr, 1)), "none");
}

struct TNativeCase {
  const char* name;
  std::u16string typeface;  // asked for
  const char* native;
};

class NativeTypefaceTest : public TypefaceTest, public ::testing::WithParamInterface<TNativeCase> {};

// Names that are not listed exactly, or are longer than an entry's name
// can be, give the default typeface, "System".
TEST_P(NativeTypefaceTest, IsTheListedOneOrTheDefault) {
  // "System" is listed here, so it is the default that unmatched names fall back to.
  List({{u"Sans", ETrue, iHeights, 2}, {u"System", ETrue, iHeights, 1}, {u"Mono", EFalse, iHeights, 1}});
  const std::u16string& asked = GetParam().typeface;
  const TPtrC16 name(reinterpret_cast<const TText16*>(asked.data()), TInt(asked.size()));
  EXPECT_EQ(Native(&name), GetParam().native);
}

INSTANTIATE_TEST_SUITE_P(Names, NativeTypefaceTest,
                         ::testing::Values(TNativeCase{"Listed", u"Sans", "Sans"},
                                           TNativeCase{"NotScalable", u"Mono", "Mono"},
                                           TNativeCase{"OtherCase", u"SANS", "System"},
                                           TNativeCase{"NotListed", u"Serif", "System"},
                                           TNativeCase{"Longest", std::u16string(128, u'S'), "System"},
                                           TNativeCase{"TooLong", std::u16string(129, u'S'), "System"},
                                           TNativeCase{"Huge", std::u16string(5000, u'S'), "System"}),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// With no "System" entry a null name gives the first typeface in device order.
TEST_F(TypefaceTest, WithoutSystemTheFirstTypefaceIsTheDefault) {
  List({{u"Sans", ETrue, iHeights, 2}, {u"Arial", ETrue, iHeights, 1}});
  EXPECT_EQ(Native(nullptr), "Sans");
}

// A device without typefaces: empty answers, no default, and no leave
// that a trap would take for success.
TEST_F(TypefaceTest, WithoutTypefacesTheListsAreEmpty) {
  // The native result starts as "System" so that an unchanged value would show; all three calls
  // share one trap, and an empty name shows that no default was found.
  FontStore::SetTestTypefacesL(nullptr, 0);
  _LIT(KSystem, "System");
  TBuf16<8> system(KSystem);
  CDesC16Array* names = nullptr;
  CDesC16Array* variants = nullptr;
  TTypeface native;
  native.iName = KSystem;
  TRAPD(error, names = iDisplay->getTypefaces(1); variants = iDisplay->getTypefaceVariants(&system, 1);
        native = iDisplay->convertToNativeTypefaceL(&system));
  EXPECT_EQ(error, KErrNone);
  ASSERT_NE(names, nullptr);
  ASSERT_NE(variants, nullptr);
  EXPECT_EQ(names->Count() + variants->Count(), 0);
  EXPECT_EQ(native.iName.Length(), 0);
  delete names;
  delete variants;
}

// Without List the font store's own typefaces are used, and these include "System".
TEST_F(TypefaceTest, TheMachinesTypefacesIncludeSystem) {
  _LIT(KSystem, "System");
  const TPtrC16 name(KSystem);
  EXPECT_EQ(Native(&name), "System");
  EXPECT_NE(Join(iDisplay->getTypefaces(1)).find("System"), std::string::npos);
}

// The font peer belongs to the caller; a failed allocation on a second call gives null.
TEST_F(DisplayServicesTest, TheSystemFontIsSystem12Plain) {
  CFontPeer* font = iDisplay->getSystemFont();
  ASSERT_NE(font, nullptr);
  _LIT(KSystem, "System");
  TBuf16<KMaxTypefaceNameLength> name;
  font->getName(&name);
  EXPECT_TRUE(name == KSystem);
  EXPECT_EQ(font->getSizeInPoints(), 12);
  EXPECT_EQ(font->getStyle(), 0);
  delete font;
  __UHEAP_FAILNEXT(1);
  font = iDisplay->getSystemFont();
  __UHEAP_RESET;
  EXPECT_EQ(font, nullptr);
}

// ---- synthetic input

// Notes the keys the control stack offers it.
class TKeyRecorder : public CCoeControl {
public:
  // Records each offer as "event code:scan code:key code" and consumes it, so nothing lower on the
  // stack sees it.
  TKeyResponse OfferKeyEventL(const TKeyEvent& aKey, TEventCode aType) override {
    iKeys.push_back(std::to_string(aType) + ":" + std::to_string(aKey.iScanCode) + ":" + std::to_string(aKey.iCode));
    return EKeyWasConsumed;
  }
  // Joins the recorded keys with spaces and clears them, so each call reports only what came since
  // the last.
  std::string Take() {
    std::string keys;
    for (const std::string& key : iKeys) keys += (keys.empty() ? "" : " ") + key;
    iKeys.clear();
    return keys;
  }
  std::vector<std::string> iKeys;
};

// type 1 gives a key-down and a key event, type 2 only a key-up; result is 1 when the keys were
// sent and 0 when the Java key code has no table row.
struct TKeyCase {
  const char* name;
  int type;
  int javaKeyCode;
  unsigned short character;
  int result;
  const char* keys;  // "code:scan code:key code", 1 key, 2 up, 3 down
};

class SyntheticKeyTest : public DisplayServicesTest, public ::testing::WithParamInterface<TKeyCase> {};

// The keys reach the control stack before the call returns.
TEST_P(SyntheticKeyTest, ReachesTheControlStackAtOnce) {
  // The recorder is a local object, so it is removed from the control stack before it is
  // destroyed.
  TKeyRecorder recorder;
  iAppUi->AddToStackL(&recorder, 0);
  const TKeyCase& row = GetParam();
  EXPECT_EQ(iDisplay->postKeyEvent(row.type, row.javaKeyCode, row.character), row.result);
  EXPECT_EQ(recorder.Take(), row.keys);
  iAppUi->RemoveFromStack(&recorder);
}

// Java key code 1017 gives scan code 18 (0x12) and key code 63499 (0xF80B), the left Shift row; a
// character with Java code 0 goes as key code 97 with scan code 0.
INSTANTIATE_TEST_SUITE_P(Keys, SyntheticKeyTest,
                         ::testing::Values(TKeyCase{"ShiftUp", 2, 1017, 0, 1, "2:18:0"},
                                           TKeyCase{"ShiftDown", 1, 1017, 0, 1, "3:18:0 1:18:63499"},
                                           TKeyCase{"CharacterDown", 1, 0, 'a', 1, "3:0:0 1:0:97"},
                                           TKeyCase{"CharacterUp", 2, 0, 'a', 1, "2:0:0"},
                                           TKeyCase{"NoTableRow", 1, 5000, 'a', 0, ""}),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// Notes the pointer events its window gets.
class TPointerRecorder : public CCoeControl {
public:
  // A window covering the whole 240 by 320 screen, so every position posted here falls inside it.
  void ConstructL() {
    CreateWindowL();
    SetRect(TRect(0, 0, 240, 320));
    ActivateL();
    SetAllowStrayPointers();
  }
  // Records each event as its type and position.
  void HandlePointerEventL(const TPointerEvent& aEvent) override {
    iEvents += (iEvents.empty() ? "" : " ") + std::to_string(aEvent.iType) + "(" + std::to_string(aEvent.iPosition.iX) +
               "," + std::to_string(aEvent.iPosition.iY) + ")";
  }
  std::string iEvents;
};

// Java button masks 8, 16 and 32 stand for buttons 1, 2 and 3.
struct TButtonCase {
  int javaButton;
  const char* events;  // pointer types: 0/1 button 1, 2/3 button 2, 4/5 button 3
};

class SyntheticButtonTest : public DisplayServicesTest, public ::testing::WithParamInterface<TButtonCase> {};

// At the pointer's position, through the window server's queue.
TEST_P(SyntheticButtonTest, PressesAndReleasesWhereThePointerIs) {
  // The move is delivered and its event discarded first, so only the press and release, both at
  // (30, 40), remain to be checked.
  TPointerRecorder recorder;
  recorder.ConstructL();
  EXPECT_EQ(iDisplay->postPointerMoveEvent(TPoint(30, 40)), 1);
  RunReady();
  recorder.iEvents.clear();
  EXPECT_EQ(iDisplay->postPointerEvent(1, GetParam().javaButton), 1);
  EXPECT_EQ(iDisplay->postPointerEvent(2, GetParam().javaButton), 1);
  EXPECT_EQ(recorder.iEvents, "");  // not yet: the window server delivers it
  RunReady();
  EXPECT_EQ(recorder.iEvents, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(Buttons, SyntheticButtonTest,
                         ::testing::Values(TButtonCase{8, "0(30,40) 1(30,40)"}, TButtonCase{16, "2(30,40) 3(30,40)"},
                                           TButtonCase{32, "4(30,40) 5(30,40)"}));

// Masks that are not exactly 8, 16 or 32, including 0 and a negative value, return 0 and queue
// nothing.
TEST_F(DisplayServicesTest, AnyOtherButtonSimulatesNothing) {
  TPointerRecorder recorder;
  recorder.ConstructL();
  iDisplay->postPointerMoveEvent(TPoint(30, 40));
  RunReady();
  recorder.iEvents.clear();
  for (int button : {0, 1, 4, 64, -8}) EXPECT_EQ(iDisplay->postPointerEvent(1, button), 0);
  RunReady();
  EXPECT_EQ(recorder.iEvents, "");
}

// The pointer cursor has already moved when the call returns, before any scheduler run.
TEST_F(DisplayServicesTest, APointerMoveMovesThePointer) {
  EXPECT_EQ(iDisplay->postPointerMoveEvent(TPoint(7, 9)), 1);
  EXPECT_EQ(iEnv->WsSession().PointerCursorPosition(), TPoint(7, 9));
}

}  // namespace
