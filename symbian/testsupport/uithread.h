// A user-interface thread for tests whose clients are Java threads: a
// toolkit server whose requests a test answers, and the display's event
// poster, both living in a thread of their own with a cleanup stack and an
// active scheduler.
#ifndef UITHREAD_H
#define UITHREAD_H

#include <e32base.h>
#include <eventposter.h>
#include <kivinterface.h>
#include <serverfixture.h>
#include <serversideconnectionprovider.h>
#include <tavoserver.h>

#include <functional>
#include <future>
#include <thread>

class TUiThread {
public:
  // Answers one request in the user-interface thread.
  typedef std::function<TInt(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3)> THandler;
  static const TInt KStopRequest = 0x7f7fff;

  // Starts the thread and returns once its server serves under the toolkit
  // server name of this process.
  explicit TUiThread(THandler aHandler) : iHandler(std::move(aHandler)) {
    std::promise<TInt> started;
    std::future<TInt> result = started.get_future();
    iThread = std::thread([this, &started] { Run(started); });
    iStarted = result.get();
  }
  // The server stops at a stop request, which a client thread sends.
  ~TUiThread() { iThread.join(); }
  // Sends the stop request from a client thread of its own.
  static void StopFromClient() {
    std::thread([] {
      if (TavoClientSession* session = GetClientSession()) {
        session->SendMessageAndWait(KStopRequest, 0, 0, 0, 0);
      }
      ReleaseClientSession();
    }).join();
  }

  TInt Started() const { return iStarted; }
  CEventPoster& Poster() { return iPoster; }

private:
  class TServer : public TavoServer {
  public:
    explicit TServer(TUiThread& aOwner) : TavoServer(nullptr, nullptr), iOwner(aOwner) {}
    TInt ServiceDispatchL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) override {
      if (aCode == KStopRequest) {
        CActiveScheduler::Stop();
        return 0;
      }
      return iOwner.iHandler(aCode, a0, a1, a2, a3);
    }
    const MConnectionProvider* ConnectionProvider() const { return fConnectionProvider; }

  private:
    TUiThread& iOwner;
  };

  void Run(std::promise<TInt>& aStarted) {
    CTrapCleanup* cleanup = CTrapCleanup::New();
    CActiveScheduler* scheduler = new CActiveScheduler;
    CActiveScheduler::Install(scheduler);
    TServer* server = new TServer(*this);
    TInt error = StartUnderServerName(*server);
    if (error == KErrNone) {
      TRAP(error, iPoster.ConstructL());
    }
    iPoster.SetConnectionProvider(server->ConnectionProvider());
    aStarted.set_value(error);
    if (error == KErrNone) {
      CActiveScheduler::Start();
    }
    delete server;
    delete scheduler;
    delete cleanup;
  }

  THandler iHandler;
  CEventPoster iPoster;
  TInt iStarted = KErrGeneral;
  std::thread iThread;
};

#endif
