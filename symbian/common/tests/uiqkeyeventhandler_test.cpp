// The key-event state machine: platform key sequences, as the components
// report them to the event poster, and the Java key events they give.
#include "uiqkeyeventhandler.h"

#include <eventposter.h>
#include <eventrunnable.h>
#include <widgetpeer.h>

#include "toolkitfakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TPlatformKey {
  TEventCode code;
  TUint keyCode;
  TInt scanCode;
  TUint modifiers = 0;
  TBool noTarget = EFalse;  // reported for a component without a target
};

const TEventCode KDown = EEventKeyDown;
const TEventCode KKey = EEventKey;
const TEventCode KUp = EEventKeyUp;

struct TSequenceCase {
  const char* name;
  std::vector<TPlatformKey> keys;
  // The Java events, each "type,character,key code,modifiers" with type
  // 1 down and 2 up.
  std::vector<std::string> expected;
};

class KeySequenceTest : public ::testing::TestWithParam<TSequenceCase> {
protected:
  void SetUp() override {
    Fakes() = {};
    Fakes().keyConsumed = 1;
    iPoster.ConstructL();
    iPoster.widgetSetData(&iWidget, &iTarget);
  }

  CEventPoster iPoster;
  TTestWidget iWidget{0};
  CallbackTarget iTarget = {HandleOf(&iWidget), "w"};
};

TEST_P(KeySequenceTest, GivesTheJavaEvents) {
  for (const TPlatformKey& key : GetParam().keys) {
    const TKeyEvent event = {key.keyCode, key.scanCode, key.modifiers, 0};
    iPoster.postComponentKeyEvent(key.noTarget ? nullptr : &iTarget, event, key.code, 1);
  }
  std::string expected;
  for (const std::string& event : GetParam().expected) {
    expected += (expected.empty() ? "" : " ") + std::string("ControlKeyCallback(w,") + event + ")";
  }
  while (EventRunnable* event = iPoster.NextEvent()) {
    event->Run();
    iPoster.RemoveEvent(event);
  }
  EXPECT_EQ(Calls(), expected);
}

// Letter a: scan code 0x41, character 0x61, Java key code 0x41. Left
// Shift: scan code 0x12, Java 1017; right Func: scan code 0x19, Java 1018.
const TSequenceCase KSequenceCases[] = {
    {"OrdinaryKey", {{KDown, 0, 0x41}, {KKey, 'a', 0x41}, {KUp, 0, 0x41}}, {"1,97,65,0", "2,97,65,0"}},
    {"HeldKeyRepeats",
     {{KDown, 0, 0x41}, {KKey, 'a', 0x41}, {KKey, 'a', 0x41}, {KKey, 'a', 0x41}, {KUp, 0, 0x41}},
     {"1,97,65,0", "1,97,65,0", "2,97,65,0", "1,97,65,0", "2,97,65,0", "2,97,65,0"}},
    {"ShiftDownUp", {{KDown, 0, 0x12, EModifierShift}, {KUp, 0, 0x12}}, {"1,0,1017,2", "2,0,1017,0"}},
    {"RightFuncDownUp", {{KDown, 0, 0x19}, {KUp, 0, 0x19}}, {"1,0,1018,0", "2,0,1018,0"}},
    {"DownUpWithoutKeyEvent", {{KDown, 0, 0x41}, {KUp, 0, 0x41}}, {}},
    {"SoftKeyboardAloneFirstAfterStart", {{KKey, 'z', 0}}, {"1,122,90,0", "2,122,90,0"}},
    {"SecondDownInARowGivesNothing", {{KDown, 0, 0x12}, {KDown, 0, 0x12}}, {"1,0,1017,0"}},
    {"UpAfterUpGivesNothing", {{KUp, 0, 0x12}}, {}},
    // A modifier key's character event is not a Java key-down.
    {"ModifierKeyEventAfterItsDown", {{KDown, 0, 0x12}, {KKey, 'a', 0x12}}, {"1,0,1017,0"}},
    {"KeyCodeZeroTakesThePreviousCharacterAndScanCode",
     {{KKey, 'x', 0x58}, {KKey, 0, 0}},
     {"1,120,88,0", "2,120,88,0", "1,120,88,0", "2,120,88,0"}},
    {"KeyCodeZeroWith0x3000TakesThePreviousKeyCode",
     {{KKey, 0xF809, 0x10}, {KKey, 0, 0x41, 0x3000}},
     {"1,63497,1015,0", "2,63497,1015,0", "1,63497,1015,0", "2,63497,1015,0"}},
    // Without both bits the scan code decides.
    {"KeyCodeZeroWithOne0x3000BitTakesTheScanCode",
     {{KKey, 0xF809, 0x10}, {KKey, 0, 0x41, 0x1000}},
     {"1,63497,1015,0", "2,63497,1015,0", "1,63497,65,0", "2,63497,65,0"}},
    // After modifiers 0x40003000 the key-up reports the previous key
    // code, not upper-cased.
    {"UpAfter0x40003000TakesThePreviousKeyCode",
     {{KDown, 0, 0x41}, {KKey, 'a', 0x41, 0x40003000}, {KUp, 0, 0x41}},
     {"1,97,65,0", "2,97,97,0"}},
    {"UpAfterPartOf0x40003000TakesTheScanCode",
     {{KDown, 0, 0x41}, {KKey, 'a', 0x41, 0x40001000}, {KUp, 0, 0x41}},
     {"1,97,65,0", "2,97,65,0"}},
    {"EnterAndKeypadEnter",
     {{KKey, 13, 0x03}, {KKey, 0, 0x88}},
     {"1,13,1002,0", "2,13,1002,0", "1,13,1082,0", "2,13,1082,0"}},
    {"SpaceBar", {{KKey, ' ', 0x05}, {KKey, 0, 0x05}}, {"1,32,32,0", "2,32,32,0", "1,32,32,0", "2,32,32,0"}},
    {"Modifiers",
     {{KKey, 'b', 0x42, EModifierAlt | EModifierShift | EModifierCtrl | EModifierAutorepeatable}},
     {"1,98,66,7", "2,98,66,7"}},
    // An event without a target leaves the previous event as it was: the
    // Shift key-up still follows its key-down.
    {"EventWithoutTargetChangesNothing",
     {{KDown, 0, 0x12}, {KKey, 'a', 0x41, 0, ETrue}, {KUp, 0, 0x12}},
     {"1,0,1017,0", "2,0,1017,0"}},
    // The previous event is shared by all components, and any code
    // replaces it.
    {"OtherEventCodeReplacesThePreviousEvent", {{KDown, 0, 0x12}, {EEventNull, 0, 0}, {KUp, 0, 0x12}}, {"1,0,1017,0"}},
};

INSTANTIATE_TEST_SUITE_P(Sequences, KeySequenceTest, ::testing::ValuesIn(KSequenceCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// The platform event a Java key event was posted at, which its control
// takes when Java leaves the key: a key-down is the key event, but for a
// modifier key, whose Java key-down came from its down event.
TEST(PostedEventCodeTest, KeyDownIsTheKeyEventButForModifiers) {
  const struct {
    const char* name;
    TUint keyCode;
    TInt scanCode;
    TEventCode javaCode;
    TEventCode expected;
  } rows[] = {
      {"LetterDown", 'a', 0x41, KDown, KKey},    {"EnterDown", 0x0D, 0x03, KDown, KKey},
      {"SoftKeyboardDown", 'a', 0, KDown, KKey}, {"LeftShiftDown", 0, 0x12, KDown, KDown},
      {"RightFuncDown", 0, 0x19, KDown, KDown},  {"LetterUp", 'a', 0x41, KUp, KUp},
      {"LeftShiftUp", 0, 0x12, KUp, KUp},        {"AKeyEventStays", 'a', 0x41, KKey, KKey},
  };
  for (const auto& row : rows) {
    const TKeyEvent event = {row.keyCode, row.scanCode, 0, 0};
    EXPECT_EQ(UiqKeyEventHandler::postedEventCode(event, row.javaCode), row.expected) << row.name;
  }
}

}  // namespace
