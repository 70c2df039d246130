// The request channel between a Java thread and the toolkit server: results,
// events handed back through the pipe, nested requests, strict alternation,
// and the failures of a request.
#include <serverfixture.h>

#include <eventrunnable.h>
#include <tavoserver.h>

#include "serversideconnectionprovider.h"

#include <atomic>
#include <mutex>
#include <semaphore>
#include <string>
#include <vector>

namespace {

struct TEventScript;

// One request: the server posts the events in order, then answers with the
// result, or leaves.
struct TRequestScript {
  TInt result = 0;
  std::vector<TEventScript> events = {};
  TInt leave = 0;
};

// One event: run in the requesting thread, it makes the requests in order.
struct TEventScript {
  std::string name;
  std::vector<TRequestScript> requests = {};
};

// Not a toolkit kind: served by the script.
const TInt KScriptRequest = 0x7f0001;

TInt Address(const TAny* aPtr) { return TInt(Address32::ToValue(aPtr)); }

// What both threads did, in order.
std::mutex gTraceLock;
std::string gTrace;
void Trace(const std::string& aEntry) {
  std::lock_guard lock(gTraceLock);
  gTrace += gTrace.empty() ? aEntry : " " + aEntry;
}

// The token names the thread that may run: each side checks it holds the
// token while it runs and passes it on when it hands over, so two threads
// running at once show up as a wrong token.
enum TSide { EClient, EServer };
std::atomic<TInt> gToken;
TBool gCheckToken;
void ExpectToken(TSide aSelf) {
  if (gCheckToken) {
    EXPECT_EQ(gToken.load(), aSelf);
  }
}
void PassToken(TSide aSelf) {
  if (gCheckToken) {
    EXPECT_EQ(gToken.exchange(aSelf == EClient ? EServer : EClient), aSelf);
  }
}

thread_local TavoClientSession* tSession;

// A request's result as traced, with "!" and the leave code when its
// handler left.
std::string Outcome(TInt aResult) {
  const TInt error = tSession->LastError();
  return std::to_string(aResult) + (error ? "!" + std::to_string(error) : "");
}
std::thread::id gClientThread;
TUint32 gClientThreadId;
std::atomic<TInt> gEventsDeleted;

class TScriptedEvent : public EventRunnable {
public:
  explicit TScriptedEvent(const TEventScript& aScript) : iScript(aScript) {}
  ~TScriptedEvent() {
    EXPECT_EQ(std::this_thread::get_id(), gClientThread);
    ++gEventsDeleted;
  }
  void Run() override {
    ExpectToken(EClient);
    Trace("event:" + iScript.name);
    for (const TRequestScript& request : iScript.requests) {
      PassToken(EClient);
      const TInt result = tSession->SendMessageAndWait(KScriptRequest, Address(&request), 0, 0, 0);
      ExpectToken(EClient);
      Trace("got:" + Outcome(result));
    }
    PassToken(EClient);
  }

private:
  const TEventScript& iScript;
};

class TScriptedServer : public TavoServer {
public:
  TScriptedServer() : TavoServer(nullptr, nullptr) {}

  TInt ServiceDispatchL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) override {
    if (aCode != KScriptRequest) {
      return TavoServer::ServiceDispatchL(aCode, a0, a1, a2, a3);
    }
    ExpectToken(EServer);
    const TRequestScript& script = *static_cast<const TRequestScript*>(Address32::ToAddress(TUint32(a0)));
    Trace("serve:" + std::to_string(script.result));
    EXPECT_EQ(fConnectionProvider->getWaitingThreadId(), gClientThreadId);
    for (const TEventScript& event : script.events) {
      MConnection* connection = fConnectionProvider->getCurrentConnection();
      EXPECT_NE(connection, nullptr);
      PassToken(EServer);
      connection->Send(new TScriptedEvent(event));
      ExpectToken(EServer);
      Trace("done:" + event.name);
    }
    PassToken(EServer);
    if (script.leave) {
      User::Leave(script.leave);
    }
    return script.result;
  }
};

class RequestChannelTest : public ServerThreadTest {
protected:
  void SetUp() override {
    ServerThreadTest::SetUp();
    gTrace.clear();
    gToken = EClient;
    gCheckToken = ETrue;
    gEventsDeleted = 0;
    iServer = new TScriptedServer;
    ASSERT_EQ(StartUnderServerName(*iServer), KErrNone);
  }
  void TearDown() override {
    delete iServer;
    ServerThreadTest::TearDown();
  }

  // Sends the scripted requests one after the other from a new thread, each
  // traced with its result; the session's pipe must be idle after each.
  static void RunRequests(const std::vector<TRequestScript>& aRequests) {
    RunClient([&] {
      gClientThread = std::this_thread::get_id();
      gClientThreadId = RThread().Id();
      TTestSession session;
      ASSERT_EQ(session.Connect(), KErrNone);
      tSession = &session;
      for (const TRequestScript& request : aRequests) {
        PassToken(EClient);
        const TInt result = session.SendMessageAndWait(KScriptRequest, Address(&request), 0, 0, 0);
        ExpectToken(EClient);
        Trace("result:" + Outcome(result));
        EXPECT_EQ(session.Pipe(), nullptr);
      }
      session.Close();
    });
  }

  TScriptedServer* iServer = nullptr;
};

TInt CountEvents(const std::vector<TRequestScript>& aRequests) {
  TInt count = 0;
  for (const TRequestScript& request : aRequests) {
    for (const TEventScript& event : request.events) {
      count += 1 + CountEvents(event.requests);
    }
  }
  return count;
}

struct THandOverCase {
  const char* name;
  TRequestScript request;
  const char* trace;
};

class HandOverTest : public RequestChannelTest, public ::testing::WithParamInterface<THandOverCase> {};

TEST_P(HandOverTest, RunsEventsAndNestedRequestsInTurn) {
  const std::vector<TRequestScript> requests = {GetParam().request};
  RunRequests(requests);
  EXPECT_EQ(gTrace, GetParam().trace);
  EXPECT_EQ(gEventsDeleted, CountEvents(requests));
}

const THandOverCase KHandOverCases[] = {
    {"PlainResult", {7}, "serve:7 result:7"},
    {"TwoEventsInOrderThenResult", {7, {{"a"}, {"b"}}}, "serve:7 event:a done:a event:b done:b result:7"},
    {"EventWithNestedRequest", {7, {{"a", {{8}}}}}, "serve:7 event:a serve:8 got:8 done:a result:7"},
    {"EventWithTwoNestedRequests",
     {7, {{"a", {{8}, {9}}}}},
     "serve:7 event:a serve:8 got:8 serve:9 got:9 done:a result:7"},
    {"EventPostedDuringNestedRequestRunsFirst",
     {7, {{"a", {{8, {{"b"}}}}}}},
     "serve:7 event:a serve:8 event:b done:b got:8 done:a result:7"},
    {"DepthThree",
     {1, {{"a", {{2, {{"b", {{3, {{"c"}}}}}}}}}}},
     "serve:1 event:a serve:2 event:b serve:3 event:c done:c got:3 done:b got:2 done:a result:1"},
    {"PendingValueAsResult",
     {KRequestPending, {{"a", {{KRequestPending}}}}},
     "serve:-2147483647 event:a serve:-2147483647 got:-2147483647 done:a result:-2147483647"},
};

INSTANTIATE_TEST_SUITE_P(Requests, HandOverTest, ::testing::ValuesIn(KHandOverCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(RequestChannelTest, SuccessiveRequestsOfOneThreadEachStartAfresh) {
  RunRequests({{1, {{"a", {{2}}}}}, {3}});
  EXPECT_EQ(gTrace, "serve:1 event:a serve:2 got:2 done:a result:1 serve:3 result:3");
}

// A handler that leaves fails its own request alone: the requesting thread
// gets 0 with the leave code, the event that made the request goes on, and
// so do the requests around it and the thread's next ones.
struct TLeaveCase {
  const char* name;
  TRequestScript request;
  const char* trace;
};

class LeavingHandlerTest : public RequestChannelTest, public ::testing::WithParamInterface<TLeaveCase> {};

TEST_P(LeavingHandlerTest, FailsItsOwnRequestOnly) {
  RunRequests({GetParam().request, {5}});
  EXPECT_EQ(gTrace, std::string(GetParam().trace) + " serve:5 result:5");
  EXPECT_EQ(gEventsDeleted, CountEvents({GetParam().request}));
}

const TLeaveCase KLeaveCases[] = {
    {"OuterRequest", {7, {}, -7}, "serve:7 result:0!-7"},
    {"OuterRequestAfterItsEvents", {7, {{"a", {{8}}}}, -5}, "serve:7 event:a serve:8 got:8 done:a result:0!-5"},
    {"NestedRequest",
     {7, {{"a", {{8, {}, -9}, {10}}}}},
     "serve:7 event:a serve:8 got:0!-9 serve:10 got:10 done:a result:7"},
    {"NestedRequestBelowAnEvent",
     {7, {{"a", {{8, {{"b", {{9, {}, -4}}}}}}}}},
     "serve:7 event:a serve:8 event:b serve:9 got:0!-4 done:b got:8 done:a result:7"},
};

INSTANTIATE_TEST_SUITE_P(Requests, LeavingHandlerTest, ::testing::ValuesIn(KLeaveCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// A thread that ends without releasing the session in its slot, as a Java
// thread that never disposes a device does, takes the session with it:
// neither the session nor its message slots stay behind (the address
// lane's leak check sees what would).
TEST_F(RequestChannelTest, AThreadsSessionGoesWithTheThread) {
  const TRequestScript request = {7};
  RunClient([&] {
    gClientThread = std::this_thread::get_id();
    gClientThreadId = RThread().Id();
    tSession = TavoClientSession::OfCallingThread();
    ASSERT_NE(tSession, nullptr);
    PassToken(EClient);
    Trace("result:" + Outcome(tSession->SendMessageAndWait(KScriptRequest, Address(&request), 0, 0, 0)));
    ExpectToken(EClient);
  });
  EXPECT_EQ(gTrace, "serve:7 result:7");
}

// A request that cannot be sent fails at once instead of blocking.
TEST_F(RequestChannelTest, UnconnectedSessionAnswersZero) {
  RunClient([] {
    TTestSession session;
    EXPECT_EQ(session.SendMessageAndWait(KScriptRequest, 0, 0, 0, 0), 0);
    EXPECT_EQ(session.Pipe(), nullptr);
  });
}

TEST_F(RequestChannelTest, RequestAfterTheServerWentAnswersZero) {
  CSchedulerStop* connected = new CSchedulerStop;
  std::binary_semaphore serverGone(0);
  const TRequestScript request = {7};
  std::thread client([&] {
    TTestSession session;
    EXPECT_EQ(session.Connect(), KErrNone);
    connected->Release();
    serverGone.acquire();
    EXPECT_EQ(session.SendMessageAndWait(KScriptRequest, Address(&request), 0, 0, 0), 0);
    EXPECT_EQ(session.Pipe(), nullptr);
    session.Close();
  });
  connected->Serve();
  delete connected;
  delete iServer;
  iServer = nullptr;
  serverGone.release();
  client.join();
  EXPECT_EQ(gTrace, "");
}

TEST(SignalTest, CarriesAnyValue) {
  for (const TInt value : {0, 1, -1, KRequestPending, KMinTInt, KMaxTInt}) {
    TSignal signal;
    std::thread([&] { signal.Signal(value); }).join();
    signal.WaitFor();
    EXPECT_EQ(signal.Value(), value);
  }
}

}  // namespace
