// The launcher application: the UIQ application in whose process a Java
// application runs. Its user-interface thread hosts the toolkit server;
// the virtual machine runs in a thread of its own (TarnLauncher.h).
#ifndef LAUNCHER_H
#define LAUNCHER_H

#include <coecntrl.h>
#include <e32base.h>
#include <qikapplication.h>
#include <qikappui.h>
#include <qikdocument.h>
#include <vwsdef.h>

#include "displayhost.h"

class CApaWindowGroupName;
class CDisplay;
class RFileLogger;
class RFs;
class TavoServer;
class TarnLauncherView;

// The application's UID: the one word of the section .VYXLAUN, which
// launchforge rewrites in a copy of this executable.
extern "C" __attribute__((section(".VYXLAUN"))) const volatile TUint32 gApplicationUid;

const TUid KUidTarnLauncherView = {1};

class TarnLauncherApplication : public CQikApplication {
public:
  TarnLauncherApplication();
  CApaDocument* CreateDocumentL() override;
  TUid AppDllUid() const override { return fUid; }

private:
  TUid fUid;
};

class TarnLauncherDocument : public CQikDocument {
public:
  explicit TarnLauncherDocument(CQikApplication& aApplication) : CQikDocument(aApplication) {}
  CEikAppUi* CreateAppUiL() override;
};

// A window-owning blank control over the client rectangle, behind the
// toolkit's frames.
class BackgroundControl : public CCoeControl {
public:
  void ConstructL(const TRect& aRect);
  void Draw(const TRect& aRect) const override;
};

class TarnLauncherAppUi : public CQikAppUi, public MViewOwner, public MDisplayObserver {
public:
  TarnLauncherAppUi();
  ~TarnLauncherAppUi();
  void ConstructL() override;
  TBool ProcessCommandParametersL(TApaCommand aCommand, TFileName& aDocumentName, const TDesC8& aTail) override;
  void HandleCommandL(TInt aCommand) override;
  void HandleWsEventL(const TWsEvent& aEvent, CCoeControl* aDestination) override;
  void HandleSystemEventL(const TWsEvent& aEvent) override;
  void HandleForegroundEventL(TBool aForeground) override;
  void OpenFileL(const TDesC16& aFileName) override;

  // MViewOwner
  MView* getView() override;
  // MDisplayObserver
  void DisplayChanged(CDisplay* aDisplay) override;
  const CCoeControl* BackgroundWindow() override;
  void FrameActivated(CFramePeer* aFrame) override;

  // Releases the toolkit and the launcher's resources; each member once.
  void Cleanup();

  // The argument file: "%c:\Private\%08X\vmargs.txt" on the first of the
  // drives D, C and Z where it opens, else the bare "vmargs.txt" (which
  // the virtual-machine thread tries, then "C:\Resource\default.kiv").
  // D: comes first, so that a removable drive can override what the phone
  // carries; deployments rely on that order.
  static void findArgumentFile(RFs& aFs, TUid aUid, TDes16& aName);

  // The application-properties step: the caption and the UID that the
  // document name gives ("[hex UID]" or a file name).
  TInt GetAppPropertiesL(const TDesC16& aDocumentName, TDes16& aCaption, TUid& aUid);
  TInt SetAppNameL(const TDesC16& aDocumentName, const TDesC16& aCaption, TUid aUid);

private:
  void CreateBackgroundUI();
  void StartVirtualMachineL();
  void ShutDown();

  TavoServer* fTavoServer;
  RFileLogger* fLog;
  CDisplay* fDisplay;
  RLibrary* fTavoLibrary;
  BackgroundControl* fBackground;
  CApaWindowGroupName* iWgName;
  TarnLauncherView* fView;
};

class TarnLauncherView : public MView {
public:
  static TarnLauncherView* NewLC(CQikAppUi& aAppUi, RFileLogger* aLog, TUid aUid);
  // Its command list goes with it.
  ~TarnLauncherView();
  void ConstructL();
  TVwsViewId ViewId() const;
  void SetImageL(CFbsBitmap* aBitmap, CFbsBitmap* aMask) override;
  void SetTextL(const TDesC& aText) override;

private:
  TarnLauncherView(CQikAppUi& aAppUi, RFileLogger* aLog, TUid aUid);

  // The application UI's log, handed in and kept; the view writes nothing.
  [[maybe_unused]] RFileLogger* fLog;
  TUid fUid;
};

#endif
