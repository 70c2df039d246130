/*
 * Sets up a user-interface thread's environment: cleanup stack, active scheduler, Uikon
 * environment, application UI and a display. It also runs the Java events that the display queues.
 * The constructor builds each part in order, and the display comes last because it takes the
 * application UI. The destructor runs the events still queued and then deletes the parts in
 * reverse order.
 */
#include "peerfixture.h"

#include <pixel_golden.h>

#include <eventrunnable.h>

#include <cstdio>
#include <vector>

TUiThread::TUiThread() {
  // Clears the fakes' record that earlier tests left behind.
  Fakes() = {};
  iCleanup = CTrapCleanup::New();
  CActiveScheduler::Install(iScheduler = new CActiveScheduler);
  iEnv = new CEikonEnv;
  iEnv->ConstructL();
  iAppUi = new CEikAppUi;
  iAppUi->ConstructL();
  iDisplay = new CDisplay(iAppUi, nullptr, nullptr);
  iDisplay->ConstructL();
  iDisplay->getEventPoster()->SetConnectionProvider(&iConnection);
}

TUiThread::~TUiThread() {
  if (iDisplay) Dispatch();
  delete iDisplay;
  delete iAppUi;
  delete iEnv;
  delete iScheduler;
  delete iCleanup;
}

void TUiThread::Bind(CWidgetPeer* aPeer, const char* aName) {
  iTargets.push_back({HandleOf(aPeer), aName});
  aPeer->setData(&iTargets.back());
}

void TUiThread::Dispose(CComponentPeer* aPeer) {
  aPeer->setData(nullptr);
  aPeer->Destruct();
  delete aPeer;
}

TInt TUiThread::Dispatch() {
  TInt count = 0;
  CEventPoster& poster = *iDisplay->getEventPoster();
  while (EventRunnable* event = poster.NextEvent()) {
    event->Run();
    poster.RemoveEvent(event);
    ++count;
  }
  return count;
}

std::string TUiThread::TakeCalls() {
  Dispatch();
  // Reads the record after Dispatch, so it includes what the queued events called.
  const std::string calls = Calls();
  Fakes().calls.clear();
  return calls;
}

void TUiThread::Pen(TRawEvent::TType aType, TInt aX, TInt aY) {
  SimulatePen(iEnv->WsSession(), aType, aX, aY);
  RunReady();
}

bool TUiThread::WritePng(const CFbsBitmap& aBitmap, const std::string& aPath) {
  return golden::WritePng(aBitmap, aPath);
}
