// The real toolkit server in this thread, over an application UI with its
// view, as the launcher starts it; requests come from client threads of
// the test through the request channel, as from Java threads.
#ifndef REQUESTSERVER_H
#define REQUESTSERVER_H

#include <active_helpers.h>
#include <gtest/gtest.h>
#include <qikcommandmanager.h>
#include <serverfixture.h>
#include <tavoserver.h>

#include <functional>
#include <string>
#include <vector>

#include "displayfixture.h"

class RequestServerTest : public ServerThreadTest {
protected:
  void SetUp() override {
    ServerThreadTest::SetUp();
    Fakes() = {};
    iEnv = new CEikonEnv;
    iEnv->ConstructL();
    iAppUi = new THostAppUi;
    iAppUi->ConstructL();
    iView = new TTestView;
    iView->ConstructL();
    iView->ActivateL();
    iAppUi->iView = iView;
    TRAPD(error, iServer = StartServerL());
    ASSERT_EQ(error, KErrNone);
  }
  // The server under test: the toolkit's own, started as the launcher
  // starts it.
  virtual TavoServer* StartServerL() { return StartTavoServerL(iAppUi, &iObserver, nullptr); }
  void TearDown() override {
    delete iServer;
    CQikCommandManager::Static().DeleteCommandList(*iView, CQUiConfigClient::SystemDefaultUiConfigMode());
    delete iView;
    delete iAppUi;
    delete iEnv;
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
  CEikonEnv* iEnv = nullptr;
  THostAppUi* iAppUi = nullptr;
  TTestView* iView = nullptr;
  TavoServer* iServer = nullptr;
};

#endif
