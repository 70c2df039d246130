// The launcher's application UI in the test's process, over the real
// kivpeer10.dll of the build: start-up, single instance, the
// application-properties step, pointer enter and exit, commands without a
// display, system events and the shutdown.
#include "launcher.h"

#include <apgtask.h>
#include <apgwgnam.h>
#include <eikenv.h>
#include <emulatorroot.h>
#include <gtest/gtest.h>
#include <qikcommandmanager.h>

#include <string>
#include <vector>

namespace {

// Window-group ids that the kill hook receives, in order. The vector is a function-local static,
// so the capture-less lambda handed to SetKillHandler can reach it.
std::vector<TInt>& Killed() {
  static std::vector<TInt> killed;
  return killed;
}

// A control that records the pointer events it gets.
class CPointerRecorder : public CCoeControl {
public:
  // The recorder owns a window at (10, 20), so the events it gets are in that window's
  // coordinates: a cursor at (50, 60) arrives as (40, 40).
  void ConstructL() {
    CreateWindowL();
    SetExtent(TPoint(10, 20), TSize(100, 100));
    ActivateL();
  }
  void HandlePointerEventL(const TPointerEvent& aEvent) override { iEvents.push_back(aEvent); }
  std::vector<TPointerEvent> iEvents;
};

// The framework's part of a start-up: the environment, the launcher's
// application, document and application UI, constructed.
class LauncherAppUi : public ::testing::Test {
protected:
  // The trap cleanup is made first because TRAPD needs it; the scheduler is installed before the
  // environment. Everything that can leave, up to the app UI's ConstructL (which loads
  // kivpeer10.dll, as the first test's log shows), runs in one trap, so a failure fails SetUp
  // instead of escaping.
  void SetUp() override {
    iEmulator.MakeFolder("c/logs/kiv");
    // The static list outlives each test, so it is cleared and the hook is set again for every
    // test.
    Killed().clear();
    TApaTaskTestHook::SetKillHandler([](TInt aWgId) { Killed().push_back(aWgId); });
    iCleanup = CTrapCleanup::New();
    iScheduler = new CActiveScheduler;
    CActiveScheduler::Install(iScheduler);
    iEnv = new CEikonEnv;
    TRAPD(error, {
      iEnv->ConstructL();
      iApplication = new (ELeave) TarnLauncherApplication;
      iDocument = static_cast<CEikDocument*>(iApplication->CreateDocumentL());
      iAppUi = static_cast<TarnLauncherAppUi*>(iDocument->CreateAppUiL());
      iAppUi->SetFramework(iApplication, iDocument);
      iAppUi->ConstructL();
    });
    ASSERT_EQ(error, KErrNone);
  }
  // Deletion runs in the reverse order of construction, the app UI first while the environment it
  // uses still exists; clearing the hook last leaves no handler pointing into an ended test.
  void TearDown() override {
    delete iAppUi;
    delete iDocument;
    delete iApplication;
    delete iEnv;
    delete iScheduler;
    delete iCleanup;
    TApaTaskTestHook::SetKillHandler(nullptr);
  }
  // One log per thread, tarnapp_<thread id>.txt, so this reads the one written by the test's own
  // thread.
  std::string Log() { return iEmulator.Get("c/logs/kiv/tarnapp_" + std::to_string(TUint(RThread().Id())) + ".txt"); }
  RWsSession& Ws() { return iEnv->WsSession(); }

  TEmulatorRoot iEmulator;
  CTrapCleanup* iCleanup = nullptr;
  CActiveScheduler* iScheduler = nullptr;
  CEikonEnv* iEnv = nullptr;
  TarnLauncherApplication* iApplication = nullptr;
  CEikDocument* iDocument = nullptr;
  TarnLauncherAppUi* iAppUi = nullptr;
};

TEST_F(LauncherAppUi, TheStartUpLoadsTheToolkitAndMakesTheViewAndTheBackground) {
  EXPECT_NE(Log().find("About to load kivpeer10.dll"), std::string::npos);
  EXPECT_EQ(iApplication->AppDllUid().iUid, 0x10012003);
  ASSERT_NE(iAppUi->getView(), nullptr);
  EXPECT_EQ(iAppUi->DefaultView(), iAppUi->getView());
  const CCoeControl* background = iAppUi->BackgroundWindow();
  ASSERT_NE(background, nullptr);
  EXPECT_TRUE(background->OwnsWindow());
  // The client rectangle lies under a 26-pixel strip on the 240x320 screen: 26 + 294 = 320.
  EXPECT_EQ(background->Position(), TPoint(0, 26));
  EXPECT_EQ(background->Size(), TSize(240, 294));
  EXPECT_EQ(RThread().Priority(), EPriorityMuchMore);
}

// The view has its command list from its construction on, empty until the
// toolkit adds commands, and takes it with it when it goes.
TEST_F(LauncherAppUi, TheViewCarriesItsOwnCommandList) {
  const CCoeControl* view = dynamic_cast<const CCoeControl*>(iAppUi->getView());
  ASSERT_NE(view, nullptr);
  const RPointerArray<CQikCommand>* commands = TQikCommandTestHook::Commands(*view);
  ASSERT_NE(commands, nullptr);
  EXPECT_EQ(commands->Count(), 0);
  // Deleting the app UI takes the view, and the view its command list, so the hook then finds none
  // under that view.
  delete iAppUi;
  iAppUi = nullptr;
  EXPECT_EQ(TQikCommandTestHook::Commands(*view), nullptr);
}

TEST_F(LauncherAppUi, ARunningInstanceWithTheDocumentComesForwardAndThisOneEnds) {
  // The other instance: a window group named for the document "Game".
  RWindowGroup other(Ws());
  ASSERT_EQ(other.Construct(99), KErrNone);
  TRAPD(error, {
    CApaWindowGroupName* name = CApaWindowGroupName::NewL(Ws());
    name->SetDocNameL(TPtrC16(u"Game"));
    name->SetWindowGroupName(other);
    delete name;
  });
  ASSERT_EQ(error, KErrNone);
  // This instance's window group is put in front first, so finding the other group in focus
  // afterwards shows that the launcher brought it forward.
  iEnv->RootWin().SetOrdinalPosition(0);
  TFileName document;
  document.Copy(TPtrC16(u"C:\\Games\\Game.kiv"));
  // "C:\Games\Game.kiv" matches the other group's document name "Game". The call leaves with
  // KLeaveExit as this instance exits, before any VM starts.
  TRAP(error, iAppUi->ProcessCommandParametersL(EApaCommandOpen, document, KNullDesC8));
  EXPECT_EQ(error, KLeaveExit);
  EXPECT_TRUE(iAppUi->IsExiting());
  EXPECT_EQ(Ws().GetFocusWindowGroup(), other.Identifier());
  // No virtual machine: the argument file was never looked for.
  EXPECT_EQ(Log().find("Argument file"), std::string::npos);
  other.Close();
}

struct TPropertiesCase {
  const char* iName;
  std::u16string iDocument;
  TInt iUid;
  std::u16string iCaption;
};

// A bracketed hex UID gives that UID and an empty caption. Non-hex or reversed brackets keep
// 0x10012003, and the reversed case keeps the whole name as its caption. A file name gives the
// default UID and its base name "Demo", without drive, folder or extension.
const TPropertiesCase KPropertiesCases[] = {
    {"BracketUid", u"[2000A0B1]", 0x2000A0B1, u""},
    {"BracketNotHex", u"[xyz]", 0x10012003, u""},
    {"BracketsReversed", u"]abc[", 0x10012003, u"]abc["},
    {"FileName", u"D:\\Apps\\Demo.kiv", 0x10012003, u"Demo"},
};

class Properties : public LauncherAppUi, public ::testing::WithParamInterface<TPropertiesCase> {};

TEST_P(Properties, TheDocumentNameGivesTheCaptionAndTheUid) {
  TBuf<64> caption;
  TUid uid = KNullUid;
  // The pointer descriptor takes the string's length explicitly, so no terminator is needed.
  TRAPD(error, iAppUi->GetAppPropertiesL(TPtrC16(GetParam().iDocument.data(), TInt(GetParam().iDocument.size())),
                                         caption, uid));
  ASSERT_EQ(error, KErrNone);
  EXPECT_EQ(uid.iUid, GetParam().iUid);
  EXPECT_EQ(std::u16string(caption.Ptr(), caption.Ptr() + caption.Length()), GetParam().iCaption);
  // Naming the application gives its window group the caption as the
  // document name and the UID.
  TRAP(error, iAppUi->SetAppNameL(KNullDesC16, caption, uid));
  ASSERT_EQ(error, KErrNone);
  CApaWindowGroupName* name = nullptr;
  // The name is read back from the root window group by its identifier, independently of the app
  // UI.
  TRAP(error, name = CApaWindowGroupName::NewL(Ws(), iEnv->RootWin().Identifier()));
  ASSERT_EQ(error, KErrNone);
  EXPECT_TRUE(name->DocName() == caption);
  EXPECT_EQ(name->AppUid().iUid, GetParam().iUid);
  delete name;
}

INSTANTIATE_TEST_SUITE_P(Documents, Properties, ::testing::ValuesIn(KPropertiesCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

TEST_F(LauncherAppUi, PointerEnterBecomesAPointerEventOfTheToolkitsTypeAtThePointer) {
  CPointerRecorder control;
  TRAPD(error, control.ConstructL());
  ASSERT_EQ(error, KErrNone);
  Ws().SetPointerCursorPosition(TPoint(50, 60));
  // Both enter and exit go through the app UI to the control, which must record them as pointer
  // events of types 10 and 11.
  for (const TInt type : {TInt(EEventPointerEnter), TInt(EEventPointerExit)}) {
    TWsEvent event;
    event.SetType(type);
    TRAP(error, iAppUi->HandleWsEventL(event, &control));
    EXPECT_EQ(error, KErrNone);
  }
  ASSERT_EQ(control.iEvents.size(), 2u);
  EXPECT_EQ(control.iEvents[0].iType, TPointerEvent::TType(10));
  EXPECT_EQ(control.iEvents[0].iPosition, TPoint(40, 40));
  EXPECT_EQ(control.iEvents[1].iType, TPointerEvent::TType(11));
  EXPECT_EQ(control.iEvents[1].iModifiers, 0u);
}

TEST_F(LauncherAppUi, WithoutADisplayCommandsGoToThePlatform) {
  // Without a display, an unknown command goes to the platform and does not leave.
  TRAPD(error, iAppUi->HandleCommandL(1234));
  EXPECT_EQ(error, KErrNone);
  // A null display takes the display away again; the exit command then reaches the platform, which
  // exits by leaving with KLeaveExit, and the log records it as 256.
  iAppUi->DisplayChanged(nullptr);
  TRAP(error, iAppUi->HandleCommandL(EEikCmdExit));
  EXPECT_EQ(error, KLeaveExit);  // the platform's exit command
  EXPECT_NE(Log().find("TarnLauncherAppUi::HandleCommandL(256)"), std::string::npos);
}

TEST_F(LauncherAppUi, OnlyTheShutdownEventShutsDown) {
  TWsEvent event;
  // Data 2 is not the shutdown code: nothing is killed and the background window stays.
  event.SetType(EEventUser);
  event.EventData()[0] = 2;
  TRAPD(error, iAppUi->HandleSystemEventL(event));
  EXPECT_EQ(error, KErrNone);
  EXPECT_TRUE(Killed().empty());
  EXPECT_NE(iAppUi->BackgroundWindow(), nullptr);
  // The shutdown event kills exactly this instance's root window group, runs the cleanup that
  // drops the background, and leaves with KLeaveExit.
  event.EventData()[0] = EApaSystemEventShutdown;
  TRAP(error, iAppUi->HandleSystemEventL(event));
  EXPECT_EQ(error, KLeaveExit);
  EXPECT_EQ(Killed(), std::vector<TInt>{iEnv->RootWin().Identifier()});
  EXPECT_EQ(iAppUi->BackgroundWindow(), nullptr);  // cleaned up
  EXPECT_NE(Log().find("HandleSystemEventL(1000) aEventData[0]=1"), std::string::npos);
}

}  // namespace
