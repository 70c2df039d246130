// CEikAppUi: the application UI's framework defaults.
#include <eikappui.h>

#include "appuifactory.h"

CEikAppUi::CEikAppUi() : iApplication(nullptr), iDocument(nullptr), iExiting(EFalse), iSchedulerRunning(EFalse) {}

CEikAppUi::~CEikAppUi() {
  // The factory sits on the control stack, so it leaves the stack before it is deleted.
  if (iFactory) RemoveFromStack(iFactory);
  delete iFactory;
}

void CEikAppUi::BaseConstructL(TInt) {
  CCoeAppUi::ConstructL();
  // A second call keeps the factory it already has.
  if (iFactory) return;
  CEikAppUiFactory* factory = new (ELeave) CEikAppUiFactory(*this);
  // Pushed so that a leave out of AddToStackL deletes the factory.
  CleanupStack::PushL(factory);
  AddToStackL(factory, ECoeStackPriorityMenu);
  CleanupStack::Pop(factory);
  iFactory = factory;
}

MEikAppUiFactory* CEikAppUi::Factory() const { return iFactory; }

void CEikAppUi::HandleCommandL(TInt aCommand) {
  if (aCommand == EEikCmdExit) Exit();
}

TBool CEikAppUi::ProcessCommandParametersL(TApaCommand, TFileName&, const TDesC8&) { return EFalse; }

void CEikAppUi::Exit() {
  // Only the first call stops a running scheduler; every call then leaves with KLeaveExit.
  if (!iExiting && iSchedulerRunning) CActiveScheduler::Stop();
  iExiting = ETrue;
  User::Leave(KLeaveExit);
}

void CEikAppUi::HandleSystemEventL(const TWsEvent& aEvent) {
  // The application architecture's shutdown event.
  if (aEvent.EventData()[0] == 1) Exit();
}

// A fixed area 240 by 294 pixels, starting 26 pixels below the top.
TRect CEikAppUi::ClientRect() const { return TRect(TPoint(0, 26), TSize(240, 294)); }
