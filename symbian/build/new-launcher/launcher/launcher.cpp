// The launcher's application, document, application UI, view and
// background, and the start of the virtual-machine thread.
#include "launcher.h"

#include "TarnLauncher.h"
#include "display.h"
#include "tavoserver.h"

#include <apgtask.h>
#include <apgwgnam.h>
#include <eikenv.h>
#include <f32file.h>
#include <flogger.h>
#include <qikcommandmanager.h>

namespace {

// The library of the peer server, started through its export ordinal 2 in ConstructL.
_LIT(KTarnTavoDll, "kivpeer10.dll");
_LIT(KLogFolder, "kiv");
// One log per UI thread number, overwritten at each start.
_LIT(KLogFileFormat, "tarnapp_%d.txt");
_LIT(KPanicCategory, "Tarn");
_LIT(KThreadName, "Tarn VM Thread");
// Example: drive 'D' and UID 0x10012003 give "D:\Private\10012003\vmargs.txt".
_LIT(KArgumentFileFormat, "%c:\\Private\\%08X\\vmargs.txt");
_LIT(KBareArgumentFile, "vmargs.txt");

const TInt KVmThreadStackSize = 0x8000;
// The panic reason when GetAppPropertiesL runs a second time.
const TInt KPropertiesPanic = -11;
// The toolkit's pointer types for enter and exit.
const TInt KPointerEnterType = 10;
const TInt KPointerExitType = 11;

typedef TavoServer* (*TStartTavoServerL)(CEikAppUi* aAppUi, MDisplayObserver* aObserver, RFileLogger* aLog);

// The low 32 bits of the user-interface thread's id.
TInt ThreadNumber() { return TInt(TUint(RThread().Id())); }

}  // namespace

// ---- application and document

TarnLauncherApplication::TarnLauncherApplication() : fUid(TUid::Uid(TInt(gApplicationUid))) {}

CApaDocument* TarnLauncherApplication::CreateDocumentL() { return new (ELeave) TarnLauncherDocument(*this); }

CEikAppUi* TarnLauncherDocument::CreateAppUiL() { return new (ELeave) TarnLauncherAppUi; }

// ---- background

void BackgroundControl::ConstructL(const TRect& aRect) {
  // A window of its own, covering the rect it is given.
  CreateWindowL();
  SetRect(aRect);
  ActivateL();
}

void BackgroundControl::Draw(const TRect& aRect) const {
  // A null pen and a solid white brush fill the rect with no outline.
  CWindowGc& gc = SystemGc();
  gc.SetPenStyle(CGraphicsContext::ENullPen);
  gc.SetBrushStyle(CGraphicsContext::ESolidBrush);
  gc.SetBrushColor(KRgbWhite);
  gc.DrawRect(aRect);
}

// ---- application UI

TarnLauncherAppUi::TarnLauncherAppUi()
    : fTavoServer(nullptr),
      fLog(nullptr),
      fDisplay(nullptr),
      fTavoLibrary(nullptr),
      fBackground(nullptr),
      iWgName(nullptr),
      fView(nullptr) {}

TarnLauncherAppUi::~TarnLauncherAppUi() {
  if (fLog) {
    _LIT(KDestructor, "TarnLauncherAppUi::~TarnLauncherAppUi");
    fLog->Write(KDestructor);
  }
  // Cleanup also deletes the logger written to just above.
  Cleanup();
}

void TarnLauncherAppUi::ConstructL() {
  fDisplay = nullptr;
  fBackground = nullptr;
  fTavoLibrary = nullptr;

  // On the heap until Cleanup; a failed connect leaves, and the destructor's Cleanup frees it.
  fLog = new (ELeave) RFileLogger;
  User::LeaveIfError(fLog->Connect());
  TBuf<32> logName;
  logName.Format(KLogFileFormat, ThreadNumber());
  fLog->CreateLog(KLogFolder, logName, EFileLoggingModeOverwrite);

  _LIT(KAboutToLoad, "About to load %S");
  fLog->WriteFormat(KAboutToLoad, &KTarnTavoDll);
  // A library that cannot be loaded or lacks ordinal 2 makes ConstructL leave with -1.
  fTavoLibrary = TarnLauncher::loadLibrary(KTarnTavoDll);
  if (!fTavoLibrary) {
    User::Leave(-1);
  }
  TStartTavoServerL start = LibraryFunctionCast<TStartTavoServerL>(fTavoLibrary->Lookup(2));
  if (!start) {
    _LIT(KNoServer, "kivpeer10.dll has no export ordinal 2 (StartTavoServerL)");
    fLog->Write(KNoServer);
    User::Leave(-1);
  }
  // The app UI serves as both the app UI and the display observer, so displays reach
  // DisplayChanged.
  fTavoServer = start(this, this, fLog);

  // The base construction comes only after the peer server has started.
  CQikAppUi::ConstructL();

  // The view's id pairs the application's UID with the view constant.
  TarnLauncherView* view = TarnLauncherView::NewLC(*this, fLog, Application()->AppDllUid());
  AddViewL(*view);  // the application UI owns it from here on
  CleanupStack::Pop(view);
  fView = view;

  RThread().SetPriority(EPriorityMuchMore);
  CreateBackgroundUI();
}

void TarnLauncherAppUi::CreateBackgroundUI() {
  fBackground = new (ELeave) BackgroundControl;
  fBackground->ConstructL(ClientRect());
}

TBool TarnLauncherAppUi::ProcessCommandParametersL(TApaCommand aCommand, TFileName& aDocumentName,
                                                   const TDesC8& aTail) {
  _LIT(KProcess, "TarnLauncherAppUi::ProcessCommandParametersL");
  fLog->Write(KProcess);
  // Only these three commands start a VM; every command is still passed on to the base.
  if (aCommand == EApaCommandOpen || aCommand == EApaCommandRun || aCommand == EApaCommandRunWithoutViews) {
    TBuf<64> caption;
    // The application's own UID unless the document name gives another.
    TUid uid = Application()->AppDllUid();
    // On a leave, caption and uid keep what they held: an empty caption and the application's UID.
    TRAPD(error, GetAppPropertiesL(aDocumentName, caption, uid));
    (void)error;

    // One instance per document: an instance that runs already comes to
    // the front and this one ends before any virtual machine exists.
    TApaTaskList tasks(iCoeEnv->WsSession());
    TApaTask task = tasks.FindDoc(caption);
    // Comparing the window group keeps this instance from finding itself.
    if (task.Exists() && task.WgId() != iCoeEnv->RootWin().Identifier()) {
      task.BringToForeground();
      Exit();
    }

    TRAP(error, SetAppNameL(aDocumentName, caption, uid));
    // The VM starts only after the process and window group have been named.
    StartVirtualMachineL();
  }
  return CQikAppUi::ProcessCommandParametersL(aCommand, aDocumentName, aTail);
}

TInt TarnLauncherAppUi::GetAppPropertiesL(const TDesC16& aDocumentName, TDes16& aCaption, TUid& aUid) {
  // Only one window-group name may exist per app UI.
  if (iWgName) {
    User::Panic(KPanicCategory, KPropertiesPanic);
  }
  iWgName = CApaWindowGroupName::NewL(iCoeEnv->WsSession());
  // Example: "[10012003]" gives open 0, then close 8 in the rest, and the 8 hex digits become UID
  // 0x10012003; "game.jar" gives the caption "game".
  const TInt open = aDocumentName.Locate('[');
  // A "[" with no "]" after it falls to the file-name branch.
  const TInt close = open >= 0 ? aDocumentName.Mid(open + 1).Locate(']') : -1;
  if (close >= 0) {
    // "[hex UID]": the UID; the caption stays empty.
    TLex lex(aDocumentName.Mid(open + 1, close));
    TUint value = 0;
    // Text that is not hex gives the application's own UID.
    aUid = lex.Val(value, EHex) == KErrNone ? TUid::Uid(TInt(value)) : Application()->AppDllUid();
  } else {
    TParsePtrC parse(aDocumentName);
    const TPtrC16 name = parse.Name();
    aCaption.Copy(name.Left(name.Length() < aCaption.MaxLength() ? name.Length() : aCaption.MaxLength()));
    aUid = Application()->AppDllUid();
  }
  return 0;
}

TInt TarnLauncherAppUi::SetAppNameL(const TDesC16&, const TDesC16& aCaption, TUid aUid) {
  TBuf<48> processName;
  _LIT(KProcessName, "Tarn%d");
  processName.Format(KProcessName, ThreadNumber());
  // Example: thread number 1234 renames the process "Tarn1234".
  User::RenameProcess(processName);
  // The properties step may have failed before the name existed.
  if (!iWgName) {
    return 0;
  }
  iWgName->SetDocNameL(aCaption);
  iWgName->SetCaptionL(aCaption);
  iWgName->SetAppUid(aUid);
  // The root window group carries the caption, which another instance's FindDoc then matches.
  iWgName->SetWindowGroupName(iCoeEnv->RootWin());
  return 0;
}

void TarnLauncherAppUi::findArgumentFile(RFs& aFs, TUid aUid, TDes16& aName) {
  // Drives are tried in the order D, C, Z; the first file that opens wins, else the bare name is
  // kept.
  for (const TText drive : {TText('D'), TText('C'), TText('Z')}) {
    aName.Format(KArgumentFileFormat, TUint(drive), TUint(aUid.iUid));
    RFile file;
    // Exclusive sharing means a file held open elsewhere counts as absent.
    if (file.Open(aFs, aName, EFileRead | EFileShareExclusive) == KErrNone) {
      file.Close();
      return;
    }
  }
  aName.Copy(KBareArgumentFile);
}

void TarnLauncherAppUi::StartVirtualMachineL() {
  vm_thread_data data;
  RFs fs;
  if (fs.Connect() == KErrNone) {
    findArgumentFile(fs, Application()->AppDllUid(), data.aDocumentName);
    fs.Close();
  } else {
    data.aDocumentName.Copy(KBareArgumentFile);
  }
  _LIT(KChosen, "Argument file: %S");
  fLog->WriteFormat(KChosen, &data.aDocumentName);

  RSemaphore lock;
  // Count 0, so Wait blocks until RunVM's single Signal.
  TInt error = lock.CreateLocal(0);
  if (error != KErrNone) {
    _LIT(KNoSemaphore, "Cannot create the start semaphore: %d");
    fLog->WriteFormat(KNoSemaphore, error);
    Exit();
  }
  data.windowGroupId = iCoeEnv->RootWin().Identifier();
  data.uiThreadId = RThread().Id();
  data.lock = &lock;
  data.command = EApaCommandOpen;
  RThread thread;
  // A null heap makes the thread share this thread's heap.
  error = thread.Create(KThreadName, RunVM, KVmThreadStackSize, nullptr, &data);
  if (error != KErrNone) {
    _LIT(KNoThread, "Cannot create the Tarn VM Thread: %d");
    fLog->WriteFormat(KNoThread, error);
    lock.Close();
    Exit();
  }
  thread.Resume();
  // Closing the handle leaves the thread running.
  thread.Close();
  // The thread has taken what it needs of the record when it signals.
  lock.Wait();
  lock.Close();
}

void TarnLauncherAppUi::HandleCommandL(TInt aCommand) {
  _LIT(KCommand, "TarnLauncherAppUi::HandleCommandL(%d)");
  fLog->WriteFormat(KCommand, aCommand);
  // KErrNotFound sends the command to the base when there is no display.
  TInt error = KErrNotFound;
  if (fDisplay) {
    // A leave from the display also hands the command to the base.
    TRAP(error, fDisplay->ProcessCommandL(aCommand));
  }
  if (error != KErrNone) {
    CQikAppUi::HandleCommandL(aCommand);
  }
}

void TarnLauncherAppUi::HandleWsEventL(const TWsEvent& aEvent, CCoeControl* aDestination) {
  if (aEvent.Type() != EEventPointerEnter && aEvent.Type() != EEventPointerExit) {
    CQikAppUi::HandleWsEventL(aEvent, aDestination);
    return;
  }
  // createPointerEvent: the toolkit's enter and exit as pointer events at
  // the pointer's place in the destination control.
  TWsEvent event = aEvent;
  RWsSession& ws = iCoeEnv->WsSession();
  TPointerEvent& pointer = *event.Pointer();
  // The toolkit's pointer types 10 (enter) and 11 (exit) replace the window-server types.
  pointer.iType = TPointerEvent::TType(aEvent.Type() == EEventPointerEnter ? KPointerEnterType : KPointerExitType);
  pointer.iPosition = ws.PointerCursorPosition();
  if (aDestination) {
    const TPoint origin = aDestination->PositionRelativeToScreen();
    // Example: cursor (100, 80) in a control at (20, 30) gives (80, 50).
    pointer.iPosition = TPoint(pointer.iPosition.iX - origin.iX, pointer.iPosition.iY - origin.iY);
  }
  pointer.iModifiers = ws.GetModifierState();
  event.SetType(EEventPointer);
  CQikAppUi::HandleWsEventL(event, aDestination);
}

void TarnLauncherAppUi::HandleSystemEventL(const TWsEvent& aEvent) {
  _LIT(KSystemEvent, "TarnLauncherAppUi::HandleSystemEventL(%d) aEventData[0]=%d");
  if (fLog) {
    fLog->WriteFormat(KSystemEvent, aEvent.Type(), TInt(aEvent.EventData()[0]));
  }
  // RunVM sends this event after tarnmain returns or when no launcher could be made.
  if (aEvent.Type() == EEventUser && aEvent.EventData()[0] == EApaSystemEventShutdown) {
    ShutDown();
    return;
  }
  CQikAppUi::HandleSystemEventL(aEvent);
}

void TarnLauncherAppUi::ShutDown() {
  // Read before Cleanup so that KillTask targets this instance's own group.
  const TInt ownGroup = iCoeEnv->RootWin().Identifier();
  Cleanup();
  // Ends the process at once: Java threads may still run in the libraries
  // that stay loaded.
  TApaTask task(iCoeEnv->WsSession());
  task.SetWgId(ownGroup);
  task.KillTask();
  Exit();
}

void TarnLauncherAppUi::HandleForegroundEventL(TBool aForeground) { CQikAppUi::HandleForegroundEventL(aForeground); }

void TarnLauncherAppUi::OpenFileL(const TDesC16& aFileName) {
  _LIT(KOpenFile, "TarnLauncherAppUi::OpenFileL");
  fLog->Write(KOpenFile);
  CQikAppUi::OpenFileL(aFileName);
}

MView* TarnLauncherAppUi::getView() { return fView; }

// The display that gets first turn at commands in HandleCommandL; Cleanup drops it without
// deleting it.
void TarnLauncherAppUi::DisplayChanged(CDisplay* aDisplay) { fDisplay = aDisplay; }

const CCoeControl* TarnLauncherAppUi::BackgroundWindow() { return fBackground; }

void TarnLauncherAppUi::FrameActivated(CFramePeer*) {
  _LIT(KFrameActivated, "TarnLauncherAppUi::FrameActivated");
  fLog->Write(KFrameActivated);
}

// Each member is nulled after release, so a second call from the destructor after ShutDown
// releases nothing twice.
void TarnLauncherAppUi::Cleanup() {
  // The server goes before the handle on the library that holds its code;
  // the platform never unloads the library itself (nor tarn.dll and the
  // VM), so Java threads that still run keep their code.
  fDisplay = nullptr;
  if (fTavoServer) {
    delete fTavoServer;
    fTavoServer = nullptr;
  }
  if (fTavoLibrary) {
    fTavoLibrary->Close();
    delete fTavoLibrary;
    fTavoLibrary = nullptr;
  }
  delete fBackground;
  fBackground = nullptr;
  if (fLog) {
    fLog->CloseLog();
    fLog->Close();
    delete fLog;
    fLog = nullptr;
  }
  delete iWgName;
  iWgName = nullptr;
}

// ---- view

TarnLauncherView::TarnLauncherView(CQikAppUi&, RFileLogger* aLog, TUid aUid) : fLog(aLog), fUid(aUid) {}

TarnLauncherView* TarnLauncherView::NewLC(CQikAppUi& aAppUi, RFileLogger* aLog, TUid aUid) {
  // Left on the cleanup stack; the caller pops it once AddViewL has taken ownership.
  TarnLauncherView* self = new (ELeave) TarnLauncherView(aAppUi, aLog, aUid);
  CleanupStack::PushL(self);
  self->ConstructL();
  return self;
}

TarnLauncherView::~TarnLauncherView() {
  // Removes the list that ConstructL created, in the same UI configuration mode.
  CQikCommandManager::Static().DeleteCommandList(*this, CQUiConfigClient::SystemDefaultUiConfigMode());
}

// The view carries a command list of its own: the commands that the
// toolkit's frames add while no frame has the focus.
void TarnLauncherView::ConstructL() {
  CQikViewBase::ConstructL();
  // Created after the base construction, in the system's default UI configuration mode.
  CQikCommandManager::Static().CreateCommandListL(*this, CQUiConfigClient::SystemDefaultUiConfigMode());
}

TVwsViewId TarnLauncherView::ViewId() const { return TVwsViewId(fUid, KUidTarnLauncherView); }

// The bitmap and mask become the title bar's icon.
void TarnLauncherView::SetImageL(CFbsBitmap* aBitmap, CFbsBitmap* aMask) { SetAppTitleIconL(aBitmap, aMask); }

void TarnLauncherView::SetTextL(const TDesC& aText) { SetAppTitleNameL(aText); }
