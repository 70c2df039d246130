// The real toolkit server in this thread, over the launcher's host
// (serverhost.h); requests come from client threads of the test through
// the request channel, as from Java threads.
#ifndef REQUESTSERVER_H
#define REQUESTSERVER_H

#include <active_helpers.h>
#include <gtest/gtest.h>
#include <kivaddress.h>
#include <serverfixture.h>
#include <tavoserver.h>
#include <typeconverter.h>

#include <functional>
#include <future>
#include <string>
#include <vector>

#include "displayfixture.h"
#include "serverhost.h"

// A text that the C interface answered, freed when the caller is to free
// it.
inline std::u16string Taken(TDesC16* aText, int aShouldFree) {
  if (!aText) return u"(null)";
  std::u16string text(reinterpret_cast<const char16_t*>(aText->Ptr()), size_t(aText->Length()));
  if (aShouldFree) freeNativeString(aText);
  return text;
}

// The handle of a record in the client's memory, as a request carries it.
template <typename T> TInt At(const T& aRecord) { return AddressValue(&aRecord); }

// One client thread's requests.
struct TClient {
  TTestSession& iSession;
  TInt operator()(TInt aCode, TInt a0 = 0, TInt a1 = 0, TInt a2 = 0, TInt a3 = 0) const {
    return iSession.SendMessageAndWait(aCode, a0, a1, a2, a3);
  }
};

// A step that a client thread has the server's thread take between two
// requests: armed in the server's thread, run from a client by Take,
// which returns when the step is done.
class CServerStep : public CActive {
public:
  explicit CServerStep(std::function<void()> aStep)
      : CActive(EPriorityHigh), iStep(std::move(aStep)), iThread(RThread().Id()) {
    CActiveScheduler::Add(this);
    iStatus = KRequestPending;
    SetActive();
  }
  ~CServerStep() override { Cancel(); }
  void Take() {
    CompleteInThread(iThread, iStatus);
    iDone.get_future().wait();
  }

private:
  void RunL() override {
    iStep();
    iDone.set_value();
  }
  void DoCancel() override {
    TRequestStatus* status = &iStatus;
    User::RequestComplete(status, KErrCancel);
  }

  std::function<void()> iStep;
  const TThreadId iThread;
  std::promise<void> iDone;
};

class RequestServerTest : public ServerThreadTest, protected TServerHost {
protected:
  void SetUp() override {
    ServerThreadTest::SetUp();
    Fakes() = {};
    TRAPD(error, ConstructHostL());
    ASSERT_EQ(error, KErrNone);
    iObserver.iHost = iAppUi;
    TRAP(error, iServer = StartServerL());
    ASSERT_EQ(error, KErrNone);
  }
  // The server as the launcher starts it; a test may start one of its own
  // over the same application UI and observer.
  virtual TavoServer* StartServerL() { return StartTavoServerL(iAppUi, &iObserver, nullptr); }
  // A server of a test's own class, started under the toolkit server name.
  template <typename TServer> TavoServer* StartOwnServerL() {
    TServer* server = new (ELeave) TServer(iAppUi, &iObserver);
    if (const TInt error = StartUnderServerName(*server)) {
      delete server;
      User::Leave(error);
    }
    return server;
  }
  void TearDown() override {
    delete iServer;
    iServer = nullptr;
    CloseHost();
    Fakes() = {};
    ServerThreadTest::TearDown();
  }

  // Runs aClient in a client thread with a connected session while this
  // thread serves.
  void Client(const std::function<void(TTestSession&)>& aClient) {
    RunClient([&] {
      TTestSession session;
      ASSERT_EQ(session.Connect(), KErrNone);
      aClient(session);
      session.Close();
    });
  }
  // One request from a client thread, and its answer.
  TInt Send(TInt aCode, TInt a0 = 0, TInt a1 = 0, TInt a2 = 0, TInt a3 = 0) {
    TInt answer = 0;
    Client([&](TTestSession& aSession) { answer = aSession.SendMessageAndWait(aCode, a0, a1, a2, a3); });
    return answer;
  }

  std::vector<std::string> iLog;
  TTestObserver iObserver{iLog};
  TavoServer* iServer = nullptr;
};

#endif
