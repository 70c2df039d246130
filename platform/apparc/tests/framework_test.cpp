// The start-up of an application: the framework makes the application, its
// document and its application UI, hands over the command line and runs
// until the application exits.
#include <apgtask.h>
#include <eikenv.h>
#include <eikstart.h>
#include <qikappui.h>
#include <qikdocument.h>
#include <qikviewbase.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct TRecord {
  std::vector<std::string> iCalls;
  // What the application UI does when it gets its command line.
  enum TAction { ERun, EExitAtOnce, ELeave } iAction = ERun;
  TApaCommand iCommand = EApaCommandCreate;
  std::u16string iDocumentName;
  TBool iSawEnv = EFalse;
};

TRecord& Record() {
  static TRecord record;
  return record;
}

const TUid KUidTest = {0x2000A0B1};

class CTestAppUi : public CQikAppUi {
public:
  ~CTestAppUi() { Record().iCalls.push_back("~AppUi"); }
  void ConstructL() override {
    Record().iCalls.push_back("ConstructL");
    CQikAppUi::ConstructL();
    Record().iSawEnv = CEikonEnv::Static() != nullptr && CCoeEnv::Static()->AppUi() == this;
  }
  TBool ProcessCommandParametersL(TApaCommand aCommand, TFileName& aDocumentName, const TDesC8& aTail) override {
    Record().iCalls.push_back("ProcessCommandParametersL");
    Record().iCommand = aCommand;
    Record().iDocumentName.assign(aDocumentName.Ptr(), aDocumentName.Ptr() + aDocumentName.Length());
    switch (Record().iAction) {
      case TRecord::EExitAtOnce:
        Exit();
        break;
      case TRecord::ELeave:
        User::Leave(KErrCorrupt);
      case TRecord::ERun: {
        // The shutdown event, as another thread would send it.
        TApaTask task(iCoeEnv->WsSession());
        task.SetWgId(iCoeEnv->RootWin().Identifier());
        task.EndTask();
        break;
      }
    }
    return CQikAppUi::ProcessCommandParametersL(aCommand, aDocumentName, aTail);
  }
  void HandleSystemEventL(const TWsEvent& aEvent) override {
    Record().iCalls.push_back("HandleSystemEventL " + std::to_string(aEvent.EventData()[0]));
    CQikAppUi::HandleSystemEventL(aEvent);
    Record().iCalls.push_back("not reached");
  }
};

class CTestDocument : public CQikDocument {
public:
  using CQikDocument::CQikDocument;
  ~CTestDocument() { Record().iCalls.push_back("~Document"); }
  CEikAppUi* CreateAppUiL() override {
    Record().iCalls.push_back("CreateAppUiL");
    return new (ELeave) CTestAppUi;
  }
};

class CTestApplication : public CQikApplication {
public:
  ~CTestApplication() { Record().iCalls.push_back("~Application"); }
  TUid AppDllUid() const override { return KUidTest; }
  CApaDocument* CreateDocumentL() override {
    Record().iCalls.push_back("CreateDocumentL");
    return new (ELeave) CTestDocument(*this);
  }
};

CApaApplication* NewTestApplication() { return new CTestApplication; }

// The process's own argument, which the framework reads as the document.
std::u16string OwnArgument() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), {});
  const size_t first = all.find('\0');
  if (first + 1 >= all.size()) {
    return u"";
  }
  const std::string argument = all.substr(first + 1, all.find('\0', first + 1) - first - 1);
  return std::u16string(argument.begin(), argument.end());
}

class Framework : public ::testing::Test {
protected:
  void SetUp() override { Record() = TRecord(); }
};

TEST_F(Framework, RunsUntilTheShutdownEventExits) {
  EXPECT_EQ(EikStart::RunApplication(&NewTestApplication), KErrNone);
  const std::vector<std::string> expected = {
      "CreateDocumentL",      "CreateAppUiL", "ConstructL", "ProcessCommandParametersL",
      "HandleSystemEventL 1", "~AppUi",       "~Document",  "~Application"};
  EXPECT_EQ(Record().iCalls, expected);
  EXPECT_TRUE(Record().iSawEnv);
  EXPECT_EQ(Record().iDocumentName, OwnArgument());
  EXPECT_EQ(Record().iCommand, OwnArgument().empty() ? EApaCommandRun : EApaCommandOpen);
  EXPECT_EQ(CCoeEnv::Static(), nullptr);
}

TEST_F(Framework, AnExitDuringTheStartUpRunsNoScheduler) {
  Record().iAction = TRecord::EExitAtOnce;
  EXPECT_EQ(EikStart::RunApplication(&NewTestApplication), KErrNone);
  const std::vector<std::string> expected = {
      "CreateDocumentL", "CreateAppUiL", "ConstructL",  "ProcessCommandParametersL",
      "~AppUi",          "~Document",    "~Application"};
  EXPECT_EQ(Record().iCalls, expected);
}

TEST_F(Framework, ALeavingStartUpEndsWithItsError) {
  Record().iAction = TRecord::ELeave;
  EXPECT_EQ(EikStart::RunApplication(&NewTestApplication), KErrCorrupt);
  EXPECT_EQ(Record().iCalls.back(), "~Application");
}

TEST_F(Framework, NoApplicationNoStart) {
  EXPECT_EQ(EikStart::RunApplication(TApaApplicationFactory::TFunction([]() -> CApaApplication* { return nullptr; })),
            KErrNoMemory);
  EXPECT_TRUE(Record().iCalls.empty());
}

class CTestView : public CQikViewBase {};

TEST_F(Framework, TheFirstViewAddedIsTheDefaultAndTheApplicationUiOwnsItsViews) {
  CQikAppUi* appUi = new CQikAppUi;
  CTestView* first = new CTestView;
  CTestView* second = new CTestView;
  TRAPD(error, {
    appUi->AddViewL(*first);
    appUi->AddViewL(*second);
    appUi->AddViewL(*first);
  });
  ASSERT_EQ(error, KErrNone);
  EXPECT_EQ(appUi->DefaultView(), first);
  appUi->RemoveView(*first);
  EXPECT_EQ(appUi->DefaultView(), second);
  delete first;
  delete appUi;  // deletes the second view
}

}  // namespace
