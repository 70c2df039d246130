// Test support for the toolkit server: this thread plays the user-interface
// thread, with a cleanup stack and an active scheduler, and client code runs
// in threads of its own, as Java threads do.
#ifndef SERVERFIXTURE_H
#define SERVERFIXTURE_H

#include <e32base.h>
#include <e32std.h>
#include <tavoclientsession.h>
#include <tavoserver.h>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

// Starts aServer under the toolkit server name of this process; returns
// what StartL left with.
inline TInt StartUnderServerName(TavoServer& aServer) {
  TFullName name;
  TavoServer::GetServerName(name);
  TRAPD(error, aServer.StartL(name));
  return error;
}

// Lets this thread's active scheduler serve until another thread releases
// it.
class CSchedulerStop : public CActive {
public:
  CSchedulerStop() : CActive(EPriorityStandard), iThread(RThread().Id()) {
    CActiveScheduler::Add(this);
    iStatus = KRequestPending;
    SetActive();
  }
  // Serves until Release.
  void Serve() { CActiveScheduler::Start(); }
  // Called from the client thread.
  void Release() {
    RThread thread;
    ASSERT_EQ(thread.Open(iThread), KErrNone);
    TRequestStatus* status = &iStatus;
    thread.RequestComplete(status, KErrNone);
    thread.Close();
  }

private:
  void RunL() override { CActiveScheduler::Stop(); }
  void DoCancel() override {}

  const TThreadId iThread;
};

class ServerThreadTest : public ::testing::Test {
protected:
  void SetUp() override {
    iCleanup = CTrapCleanup::New();
    iScheduler = new CActiveScheduler;
    CActiveScheduler::Install(iScheduler);
  }
  void TearDown() override {
    delete iScheduler;
    delete iCleanup;
  }

  // Runs aClient in a new thread while this thread serves; returns when it
  // has finished.
  static void RunClient(const std::function<void()>& aClient) {
    CSchedulerStop* stop = new CSchedulerStop;
    std::thread client([&] {
      aClient();
      stop->Release();
    });
    stop->Serve();
    client.join();
    delete stop;
  }

  CTrapCleanup* iCleanup = nullptr;
  CActiveScheduler* iScheduler = nullptr;
};

// A client session whose pipe the tests can see.
class TTestSession : public TavoClientSession {
public:
  const TMessagePipe* Pipe() const { return fMessagePipe; }
};

#endif
