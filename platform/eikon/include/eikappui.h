// The Uikon application UI: commands, the command line of the start-up,
// system events, the client rectangle and the exit.
#ifndef EIKAPPUI_H
#define EIKAPPUI_H

#include <coeaui.h>

// Defined by the application architecture (<apparc.h>).
enum TApaCommand : int;
class CEikApplication;
class CEikAppUiFactory;
class CEikDocument;
class MEikAppUiFactory;

// The leave with which Exit ends what the application was doing.
const TInt KLeaveExit = -1003;

// The command that asks the application to exit.
const TInt EEikCmdExit = 0x100;

class CEikAppUi : public CCoeAppUi {
public:
  CEikAppUi();
  ~CEikAppUi();
  // The control environment's part of the construction, and the factory,
  // whose menu hot keys it puts on the control stack.
  void BaseConstructL(TInt aAppUiFlags = 0);
  // Null before BaseConstructL.
  MEikAppUiFactory* Factory() const;
  // What the framework calls to construct the application UI; applications
  // override it and call BaseConstructL (or their base's ConstructL).
  virtual void ConstructL() { BaseConstructL(); }

  // EEikCmdExit exits; other commands are ignored.
  virtual void HandleCommandL(TInt aCommand);
  // The start-up's command and document name (which it may change) and
  // the command line's tail; answers whether the document exists: never,
  // here (the framework opens no documents of its own).
  virtual TBool ProcessCommandParametersL(TApaCommand aCommand, TFileName& aDocumentName, const TDesC8& aTail);
  virtual void OpenFileL(const TDesC16&) {}
  // Ends the application: stops the framework's scheduler when it runs,
  // then leaves with KLeaveExit, which ends the handling of the current
  // event (or the start-up) as well.
  virtual void Exit();
  // The shutdown system event exits.
  void HandleSystemEventL(const TWsEvent& aEvent) override;

  // The screen below the title bar: 240x294 at (0, 26).
  TRect ClientRect() const;
  CEikDocument* Document() const { return iDocument; }
  CEikApplication* Application() const { return iApplication; }
  TBool IsExiting() const { return iExiting; }

  // The framework's start-up (EikStart) sets these.
  void SetFramework(CEikApplication* aApplication, CEikDocument* aDocument) {
    iApplication = aApplication;
    iDocument = aDocument;
  }
  void SetSchedulerRunning(TBool aRunning) { iSchedulerRunning = aRunning; }

private:
  CEikApplication* iApplication;
  CEikDocument* iDocument;
  TBool iExiting;
  TBool iSchedulerRunning;
  CEikAppUiFactory* iFactory = nullptr;  // owned
};

#endif
