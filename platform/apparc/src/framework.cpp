// The application framework: the start-up of an application executable,
// the document's task name and the UIQ application UI with its views.
#include <apgwgnam.h>
#include <eikdoc.h>
#include <eikenv.h>
#include <eikstart.h>
#include <qikappui.h>
#include <qikviewbase.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// The process's one argument (the platform's command line), from the
// host's command line: arguments are NUL-separated there.
std::u16string CommandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), {});
  const size_t first = all.find('\0');
  if (first == std::string::npos || first + 1 >= all.size()) {
    return std::u16string();
  }
  const std::string argument = all.substr(first + 1, all.find('\0', first + 1) - first - 1);
  return std::u16string(argument.begin(), argument.end());
}

void RunL(TApaApplicationFactory aFactory) {
  CApaApplication* application = aFactory.CreateApplication();
  if (!application) {
    User::Leave(KErrNoMemory);
  }
  CleanupStack::PushL(application);
  CEikDocument* document = static_cast<CEikDocument*>(application->CreateDocumentL());
  CleanupStack::PushL(document);
  CEikAppUi* appUi = document->CreateAppUiL();
  CleanupStack::PushL(appUi);
  appUi->SetFramework(static_cast<CEikApplication*>(application), document);
  appUi->ConstructL();

  const std::u16string commandLine = CommandLine();
  TFileName documentName;
  documentName.Copy(TPtrC16(commandLine.data(), TInt(commandLine.size()) < documentName.MaxLength()
                                                    ? TInt(commandLine.size())
                                                    : documentName.MaxLength()));
  const TApaCommand command = documentName.Length() ? EApaCommandOpen : EApaCommandRun;
  TRAPD(error, appUi->ProcessCommandParametersL(command, documentName, KNullDesC8));
  if (error != KErrNone && error != KLeaveExit) {
    User::Leave(error);
  }
  if (!appUi->IsExiting()) {
    appUi->SetSchedulerRunning(ETrue);
    CActiveScheduler::Start();
    appUi->SetSchedulerRunning(EFalse);
  }
  CleanupStack::PopAndDestroy(3, application);
}

}  // namespace

TInt EikStart::RunApplication(TApaApplicationFactory aFactory) {
  CTrapCleanup* cleanup = CTrapCleanup::New();
  CActiveScheduler* scheduler = new CActiveScheduler;
  CEikonEnv* env = new CEikonEnv;
  if (!cleanup || !scheduler || !env) {
    delete env;
    delete scheduler;
    delete cleanup;
    return KErrNoMemory;
  }
  CActiveScheduler::Install(scheduler);
  TRAPD(error, env->ConstructL());
  if (error == KErrNone) {
    TRAP(error, RunL(aFactory));
  }
  delete env;
  delete scheduler;
  delete cleanup;
  return error;
}

void CEikDocument::UpdateTaskNameL(CApaWindowGroupName* aWgName) {
  if (aWgName && aWgName->DocName().Length() == 0) {
    aWgName->SetDocNameL(aWgName->Caption());
  }
}

CQikAppUi::CQikAppUi() {}

CQikAppUi::~CQikAppUi() { iViews.ResetAndDestroy(); }

// The first view is the application's default view, which the framework
// activates: its window and the windows inside it are shown from then on.
void CQikAppUi::AddViewL(CQikViewBase& aView) {
  if (iViews.Find(&aView) >= 0) return;
  User::LeaveIfError(iViews.Append(&aView));
  if (iViews.Count() == 1) aView.ActivateL();
}

void CQikAppUi::RemoveView(CQikViewBase& aView) {
  const TInt at = iViews.Find(&aView);
  if (at >= 0) {
    iViews.Remove(at);
  }
}
