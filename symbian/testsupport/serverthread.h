// The real toolkit server in a user-interface thread of its own, as the
// launcher runs it: the launcher's host (serverhost.h) and the server,
// serving until the object goes. The calling thread then plays
// a Java thread: it connects its own session and sends requests.
#ifndef SERVERTHREAD_H
#define SERVERTHREAD_H

#include <displayhost.h>
#include <e32base.h>
#include <tavoserver.h>

#include <future>
#include <thread>

#include "serverhost.h"

class TServerThread {
public:
  // Returns once the server serves, or its start failed (Started).
  TServerThread() {
    std::promise<TInt> started;
    std::future<TInt> result = started.get_future();
    iThread = std::thread([this, &started] { Run(started); });
    iStarted = result.get();
  }
  // Stops the thread's scheduler and waits for the thread to end.
  ~TServerThread() {
    if (iStarted == KErrNone) {
      TRequestStatus* status = iStopper->Status();
      iUiThread.RequestComplete(status, KErrNone);
    }
    iThread.join();
    iUiThread.Close();
  }
  TServerThread(const TServerThread&) = delete;
  TServerThread& operator=(const TServerThread&) = delete;

  // KErrNone, or what the environment or the server left with.
  TInt Started() const { return iStarted; }

private:
  // Tells the application UI of the display, which takes its commands.
  class TObserver : public MDisplayObserver {
  public:
    void DisplayChanged(CDisplay* aDisplay) override {
      if (iHost) iHost->iDisplay = aDisplay;
    }
    const CCoeControl* BackgroundWindow() override { return nullptr; }
    void FrameActivated(CFramePeer*) override {}
    THostAppUi* iHost = nullptr;
  };
  // Stops the user-interface thread's scheduler when another thread
  // completes it.
  class CStopper : public CActive {
  public:
    CStopper() : CActive(EPriorityStandard) {
      CActiveScheduler::Add(this);
      iStatus = KRequestPending;
      SetActive();
    }
    ~CStopper() override { Cancel(); }
    TRequestStatus* Status() { return &iStatus; }

  private:
    void RunL() override { CActiveScheduler::Stop(); }
    void DoCancel() override {
      TRequestStatus* status = &iStatus;
      User::RequestComplete(status, KErrCancel);
    }
  };

  void Run(std::promise<TInt>& aStarted) {
    CTrapCleanup* cleanup = CTrapCleanup::New();
    CActiveScheduler* scheduler = new CActiveScheduler;
    CActiveScheduler::Install(scheduler);
    TServerHost host;
    TavoServer* server = nullptr;
    TRAPD(error, {
      host.ConstructHostL();
      iObserver.iHost = host.iAppUi;
      server = StartTavoServerL(host.iAppUi, &iObserver, nullptr);
    });
    if (error == KErrNone) error = iUiThread.Open(RThread().Id());
    CStopper* stopper = error == KErrNone ? (iStopper = new CStopper) : nullptr;
    aStarted.set_value(error);
    if (stopper) CActiveScheduler::Start();
    delete stopper;
    delete server;
    host.CloseHost();
    delete scheduler;
    delete cleanup;
  }

  TObserver iObserver;
  TInt iStarted = KErrGeneral;
  RThread iUiThread;
  CStopper* iStopper = nullptr;
  std::thread iThread;
};

#endif
