// The toolkit server: its name, the sessions it accepts, its place in the
// user-interface thread's slot, the in-thread client and the dispatcher's
// answers to the kinds it has no handler for, and the requests it serves
// while it waits for a callback.
#include <serverfixture.h>

#include <connection.h>
#include <eventposter.h>
#include <tavoserver.h>
#include <widgetpeer.h>

#include "serversideconnectionprovider.h"
#include "toolkitfakes.h"

#include <dirent.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

// This program started with TAVO_TEST_CONNECT set is the client of another
// process: before any test runs, it connects to the server of that name
// with the toolkit's version and ends with the result.
const char KConnectVariable[] = "TAVO_TEST_CONNECT";

class RForeignSession : public RSessionBase {
public:
  TInt Connect(const TDesC16& aName) { return CreateSession(aName, TVersion(0, 0, 1), 1); }
};

const int gForeignClient = [] {
  if (const char* name = std::getenv(KConnectVariable)) {
    TFullName server;
    for (const char* c = name; *c; ++c) {
      server.Append(TChar(static_cast<unsigned char>(*c)));
    }
    RForeignSession session;
    const TInt result = session.Connect(server);
    session.Close();
    _exit(result & 0xff);
  }
  return 0;
}();

std::string Narrow(const TDesC16& aText) {
  std::string text;
  for (TInt i = 0; i < aText.Length(); ++i) {
    text += char(aText[i]);
  }
  return text;
}

struct TNameCase {
  TUint64 processId;
  const char* name;
};

class ServerNameTest : public ::testing::TestWithParam<TNameCase> {};

TEST_P(ServerNameTest, IsThePrefixAndTheSignedLowWordOfTheProcessId) {
  TFullName name;
  TavoServer::GetServerName(name, GetParam().processId);
  EXPECT_EQ(Narrow(name), GetParam().name);
}

const TNameCase KNameCases[] = {
    {42, "TavoServer_42"},
    {0x7FFFFFFF, "TavoServer_2147483647"},
    {0x80000000, "TavoServer_-2147483648"},
    {0x10000002A, "TavoServer_42"},
};

INSTANTIATE_TEST_SUITE_P(Ids, ServerNameTest, ::testing::ValuesIn(KNameCases));

TEST(ServerNameTest, OfThisProcess) {
  TFullName name;
  TavoServer::GetServerName(name);
  EXPECT_EQ(Narrow(name), "TavoServer_" + std::to_string(TInt(TUint(RProcess().Id()))));
}

// A session of any version.
class RVersionedSession : public RSessionBase {
public:
  TInt Connect(const TVersion& aVersion) {
    TFullName name;
    TavoServer::GetServerName(name);
    return CreateSession(name, aVersion, 1);
  }
};

class StartedServerTest : public ServerThreadTest {
protected:
  void SetUp() override {
    ServerThreadTest::SetUp();
    TRAPD(error, iServer = StartTavoServerL(nullptr, nullptr, nullptr));
    ASSERT_EQ(error, KErrNone);
  }
  void TearDown() override {
    delete iServer;
    ServerThreadTest::TearDown();
  }

  TavoServer* iServer = nullptr;
};

// A process other than the application's gets no session.
TEST_F(StartedServerTest, AClientOfAnotherProcessIsRefused) {
  TFullName name;
  TavoServer::GetServerName(name);
  int status = -1;
  RunClient([&] {
    char program[256] = {};
    ASSERT_GT(readlink("/proc/self/exe", program, sizeof program - 1), 0);
    std::vector<std::string> variables{std::string(KConnectVariable) + '=' + Narrow(name)};
    for (char** variable = environ; *variable; ++variable) {
      variables.emplace_back(*variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : variables) {
      envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    char* argv[] = {program, nullptr};
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()), 0);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(TInt8(WEXITSTATUS(status)), KErrPermissionDenied);
}

struct TVersionCase {
  TInt major;
  TInt minor;
  TInt build;
  TInt connected;
};

class SessionVersionTest : public StartedServerTest, public ::testing::WithParamInterface<TVersionCase> {};

TEST_P(SessionVersionTest, OnlyVersion001GetsASession) {
  const TVersionCase& version = GetParam();
  RunClient([&] {
    RVersionedSession session;
    EXPECT_EQ(session.Connect(TVersion(version.major, version.minor, version.build)), version.connected);
    session.Close();
  });
}

const TVersionCase KVersionCases[] = {
    {0, 0, 1, KErrNone},
    {0, 0, 2, KErrNotSupported},
    {1, 0, 1, KErrNotSupported},
    {0, 1, 1, KErrNotSupported},
};

INSTANTIATE_TEST_SUITE_P(Versions, SessionVersionTest, ::testing::ValuesIn(KVersionCases));

// Requests of a Java thread through the channel, with the real dispatcher:
// a kind without a handler fails its request with the dispatcher's leave,
// and the thread's next request is served.
struct TChannelCase {
  const char* name;
  TInt code;
  TInt error;
};

class ChannelDispatchTest : public StartedServerTest, public ::testing::WithParamInterface<TChannelCase> {};

TEST_P(ChannelDispatchTest, AnswersZeroAndReportsAFailedKind) {
  RunClient([&] {
    TTestSession session;
    ASSERT_EQ(session.Connect(), KErrNone);
    EXPECT_EQ(session.SendMessageAndWait(GetParam().code, 1, 2, 3, 4), 0);
    EXPECT_EQ(session.LastError(), GetParam().error);
    EXPECT_EQ(session.Pipe(), nullptr);
    EXPECT_EQ(session.SendMessageAndWait(0x00220003, 0, 0, 0, 0), 0);
    EXPECT_EQ(session.LastError(), KErrNone);
    session.Close();
  });
}

const TChannelCase KChannelCases[] = {
    {"KindZero", 0x0000FFFF, KErrNone},
    {"Dialog", 0x00220003, KErrNone},
    {"Image", 0x0017000a, KErrNone},  // an image operation that does nothing
    {"KindWithoutHandler", 0x000C0001, KErrNotFound},
    {"KindAboveTheLast", 0x00270001, KErrNotFound},
    {"NegativeCode", -1, KErrNotFound},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ChannelDispatchTest, ::testing::ValuesIn(KChannelCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// The user-interface thread's own requests, through the client in its slot.
struct TInThreadCase {
  const char* name;
  TInt code;
  TInt leave;
};

class InThreadClientTest : public StartedServerTest, public ::testing::WithParamInterface<TInThreadCase> {};

TEST_P(InThreadClientTest, DispatchesAtOnce) {
  TavoClientSession* client = static_cast<TavoClientSession*>(Dll::Tls());
  ASSERT_NE(client, nullptr);
  TInt result = -99;
  TRAPD(error, result = client->SendMessageAndWait(GetParam().code, 1, 2, 3, 4));
  EXPECT_EQ(error, GetParam().leave);
  if (!GetParam().leave) {
    EXPECT_EQ(result, 0);
  }
}

const TInThreadCase KInThreadCases[] = {
    {"KindZero", 0, KErrNone},
    {"KindZeroLastOperation", 0xFFFF, KErrNone},
    {"Dialog", 0x00220001, KErrNone},
    {"KindWithoutHandler", 0x000C0001, KErrNotFound},
    {"Image", 0x00170001, KErrNotFound},
    {"KindAboveTheLast", 0x00270001, KErrNotFound},
    {"NegativeCode", TInt(0x80000000), KErrNotFound},
};

INSTANTIATE_TEST_SUITE_P(Codes, InThreadClientTest, ::testing::ValuesIn(KInThreadCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// The server's current connection, seen from a handler.
const TInt KObserveRequest = 0x7f0001;
const TInt KLeaveRequest = 0x7f0002;

class TObservingServer : public TavoServer {
public:
  TObservingServer() : TavoServer(nullptr, nullptr) {}
  TInt ServiceDispatchL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) override {
    if (aCode == KLeaveRequest) {
      User::Leave(KErrGeneral);
    }
    if (aCode != KObserveRequest) {
      return TavoServer::ServiceDispatchL(aCode, a0, a1, a2, a3);
    }
    iConnection = fConnectionProvider->getCurrentConnection();
    iWaitingThreadId = fConnectionProvider->getWaitingThreadId();
    return 1;
  }
  MConnection* CurrentConnection() const { return fConnectionProvider->getCurrentConnection(); }

  MConnection* iConnection = nullptr;
  TUint32 iWaitingThreadId = 0;
};

class CurrentConnectionTest : public ServerThreadTest {
protected:
  void SetUp() override {
    ServerThreadTest::SetUp();
    iServer = new TObservingServer;
    ASSERT_EQ(StartUnderServerName(*iServer), KErrNone);
  }
  void TearDown() override {
    delete iServer;
    ServerThreadTest::TearDown();
  }
  TObservingServer* iServer = nullptr;
};

TEST_F(CurrentConnectionTest, IsTheRequestingThreadsWhileItsRequestRuns) {
  TUint32 clientId = 0;
  RunClient([&] {
    clientId = RThread().Id();
    TTestSession session;
    ASSERT_EQ(session.Connect(), KErrNone);
    EXPECT_EQ(session.SendMessageAndWait(KObserveRequest, 0, 0, 0, 0), 1);
    session.Close();
  });
  EXPECT_NE(iServer->iConnection, nullptr);
  EXPECT_EQ(iServer->iWaitingThreadId, clientId);
}

TEST_F(CurrentConnectionTest, IsNoneOnceARequestEndedOrLeft) {
  for (const TInt code : {KObserveRequest, KLeaveRequest}) {
    RunClient([&] {
      TTestSession session;
      ASSERT_EQ(session.Connect(), KErrNone);
      session.SendMessageAndWait(code, 0, 0, 0, 0);
      session.Close();
    });
    EXPECT_EQ(iServer->CurrentConnection(), nullptr);
  }
}

TEST_F(CurrentConnectionTest, IsNoneForTheInThreadClient) {
  TavoClientSession* client = static_cast<TavoClientSession*>(Dll::Tls());
  iServer->iWaitingThreadId = 99;
  TInt result = 0;
  TRAPD(error, result = client->SendMessageAndWait(KObserveRequest, 0, 0, 0, 0));
  EXPECT_EQ(error, KErrNone);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(iServer->iConnection, nullptr);
  EXPECT_EQ(iServer->iWaitingThreadId, 0u);
}

// Descriptors open in this process. A server keeps two of them (its
// transport's wake pipe) until the last session that holds it is freed.
TInt OpenDescriptors() {
  TInt count = 0;
  if (DIR* descriptors = opendir("/proc/self/fd")) {
    while (readdir(descriptors)) {
      ++count;
    }
    closedir(descriptors);
  }
  return count;
}

// A request whose handler left: the client gets 0 and the code, its session
// serves the next request, and it is freed once the client has closed it,
// taking nothing of the server along.
struct TLeaveCase {
  const char* name;
  TInt code;
  TInt reason;
};

class LeftRequestTest : public ServerThreadTest, public ::testing::WithParamInterface<TLeaveCase> {};

TEST_P(LeftRequestTest, FailsTheRequestAndKeepsTheSession) {
  const TInt descriptors = OpenDescriptors();
  TObservingServer* server = new TObservingServer;
  ASSERT_EQ(StartUnderServerName(*server), KErrNone);
  TTestSession session;
  RunClient([&] {
    ASSERT_EQ(session.Connect(), KErrNone);
    EXPECT_EQ(session.SendMessageAndWait(GetParam().code, 1, 2, 3, 4), 0);
    EXPECT_EQ(session.LastError(), GetParam().reason);
    EXPECT_EQ(session.SendMessageAndWait(KObserveRequest, 0, 0, 0, 0), 1);
    EXPECT_EQ(session.LastError(), KErrNone);
  });
  TExitCategoryName category;
  TInt reason = 0;
  EXPECT_FALSE(session.ClientPanicked(category, reason));
  session.Close();
  delete server;
  EXPECT_EQ(OpenDescriptors(), descriptors) << "the session still holds the server";
}

const TLeaveCase KLeaveCases[] = {
    {"LeavingHandler", KLeaveRequest, KErrGeneral},
    {"KindWithoutHandler", 0x000C0001, KErrNotFound},
    {"KindAboveTheLast", 0x00270001, KErrNotFound},
    {"NegativeCode", -1, KErrNotFound},
};

INSTANTIATE_TEST_SUITE_P(Kinds, LeftRequestTest, ::testing::ValuesIn(KLeaveCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// The slot of the user-interface thread across the server's life.
struct TSlotCase {
  const char* name;
  TAny* before;
};

class ServerSlotTest : public ServerThreadTest, public ::testing::WithParamInterface<TSlotCase> {};

TEST_P(ServerSlotTest, HoldsTheInThreadClientAndThenWhatItHeldBefore) {
  Dll::SetTls(GetParam().before);
  TavoServer* server = nullptr;
  TRAPD(error, server = StartTavoServerL(nullptr, nullptr, nullptr));
  ASSERT_EQ(error, KErrNone);
  TAny* const client = Dll::Tls();
  EXPECT_NE(client, GetParam().before);
  EXPECT_NE(client, nullptr);

  // A second server of the same name fails, and leaves the running one's
  // client in place.
  TavoServer* second = nullptr;
  TRAP(error, second = StartTavoServerL(nullptr, nullptr, nullptr));
  EXPECT_EQ(error, KErrAlreadyExists);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(Dll::Tls(), client);

  delete server;
  EXPECT_EQ(Dll::Tls(), GetParam().before);
  Dll::SetTls(nullptr);
}

TInt gSomeSession;

const TSlotCase KSlotCases[] = {
    {"Empty", nullptr},
    {"Occupied", &gSomeSession},
};

INSTANTIATE_TEST_SUITE_P(Slots, ServerSlotTest, ::testing::ValuesIn(KSlotCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// A widget's unregistration asked by one Java thread while another runs a
// callback of the widget: the user-interface thread waits for the callback,
// and serves meanwhile the requests the callback makes.
const TInt KUnregisterRequest = 0x7f0003;
const TInt KCallbackRequest = 0x7f0004;

// The server's connection provider, telling the test when the
// user-interface thread first starts waiting for a widget's readers.
class TWaitReportingProvider final : public MConnectionProvider {
public:
  TWaitReportingProvider(const MConnectionProvider& aServer, std::latch& aWaiting)
      : iServer(aServer), iWaiting(aWaiting) {}
  MConnection* getCurrentConnection() const override { return iServer.getCurrentConnection(); }
  void ServeUntil(TRequestStatus& aDone) const override {
    if (!iReported.exchange(true)) {
      iWaiting.count_down();
    }
    iServer.ServeUntil(aDone);
  }

private:
  const MConnectionProvider& iServer;
  std::latch& iWaiting;
  mutable std::atomic<bool> iReported{false};
};

// Unregisters the widget whose handle is the first argument.
class TRegistryServer : public TavoServer {
public:
  explicit TRegistryServer(CEventPoster& aPoster) : TavoServer(nullptr, nullptr), iPoster(aPoster) {}
  const MConnectionProvider& Provider() const { return *fConnectionProvider; }
  TInt ServiceDispatchL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) override {
    const TUint32 requester = fConnectionProvider->getWaitingThreadId();
    if (aCode == KCallbackRequest) {
      iCallbackRequester = requester;
      return 1;
    }
    if (aCode != KUnregisterRequest) {
      return TavoServer::ServiceDispatchL(aCode, a0, a1, a2, a3);
    }
    iPoster.widgetSetData(static_cast<CWidgetPeer*>(Address32::ToAddress(TUint32(a0))), nullptr);
    // The served request's pipe has been given back.
    iRequesterAfterWait = fConnectionProvider->getWaitingThreadId();
    EXPECT_EQ(iRequesterAfterWait, requester);
    return 2;
  }

  TUint32 iCallbackRequester = 0;
  TUint32 iRequesterAfterWait = 0;

private:
  CEventPoster& iPoster;
};

TEST_F(ServerThreadTest, UnregistrationWaitingForACallbackServesTheCallbacksRequest) {
  CEventPoster poster;
  TRAPD(error, poster.ConstructL());
  ASSERT_EQ(error, KErrNone);
  TTestWidget widget(0);
  CallbackTarget target = {HandleOf(&widget), "w"};
  poster.widgetSetData(&widget, &target);
  TRegistryServer server(poster);
  ASSERT_EQ(StartUnderServerName(server), KErrNone);
  std::latch waiting(1);
  TWaitReportingProvider provider(server.Provider(), waiting);
  poster.SetConnectionProvider(&provider);

  std::latch locked(1);
  TUint32 callbackThread = 0;
  TUint32 unregisteringThread = 0;
  RunClient([&] {
    // Thread B: inside a callback of the widget, holding its read lock, it
    // makes a request once the unregistration waits for it.
    std::thread callback([&] {
      callbackThread = RThread().Id();
      TTestSession session;
      ASSERT_EQ(session.Connect(), KErrNone);
      EXPECT_TRUE(poster.widgetLockIfValid(&widget));
      locked.count_down();
      waiting.wait();
      EXPECT_EQ(session.SendMessageAndWait(KCallbackRequest, 0, 0, 0, 0), 1);
      poster.widgetUnlock(&widget);
      session.Close();
    });
    // Thread A: the unregistration.
    unregisteringThread = RThread().Id();
    TTestSession session;
    ASSERT_EQ(session.Connect(), KErrNone);
    locked.wait();
    EXPECT_EQ(session.SendMessageAndWait(KUnregisterRequest, HandleOf(&widget), 0, 0, 0), 2);
    session.Close();
    callback.join();
  });
  EXPECT_EQ(server.iCallbackRequester, callbackThread);
  EXPECT_EQ(server.iRequesterAfterWait, unregisteringThread);
  EXPECT_FALSE(poster.widgetIsValid(&widget));
  poster.SetConnectionProvider(nullptr);
}

// The crossed case: thread A, inside a callback of widget X, clears Y's
// target, while the event loop's thread E, inside a callback of Y, clears
// X's. The user-interface thread waits for Y's reader E and serves E's
// request meanwhile, which cannot wait for A: A waits for the
// user-interface thread. X leaves the registry at once, Y once E's callback
// has returned.
TEST_F(ServerThreadTest, CrossedUnregistrationsInsideEachOthersCallbacksBothEnd) {
  CEventPoster poster;
  TRAPD(error, poster.ConstructL());
  ASSERT_EQ(error, KErrNone);
  TTestWidget x(0);
  TTestWidget y(0);
  CallbackTarget xTarget = {HandleOf(&x), "x"};
  CallbackTarget yTarget = {HandleOf(&y), "y"};
  poster.widgetSetData(&x, &xTarget);
  poster.widgetSetData(&y, &yTarget);
  TRegistryServer server(poster);
  ASSERT_EQ(StartUnderServerName(server), KErrNone);
  std::latch waiting(1);
  TWaitReportingProvider provider(server.Provider(), waiting);
  poster.SetConnectionProvider(&provider);

  // A hang fails the program instead of stopping it.
  std::promise<void> finished;
  std::thread watchdog([ended = finished.get_future()] {
    if (ended.wait_for(std::chrono::seconds(30)) == std::future_status::timeout) {
      ADD_FAILURE() << "the crossed unregistrations never ended";
      std::fflush(stdout);
      std::_Exit(1);
    }
  });
  std::latch locked(2);
  RunClient([&] {
    std::thread eventLoop([&] {
      TTestSession session;
      ASSERT_EQ(session.Connect(), KErrNone);
      EXPECT_TRUE(poster.widgetLockIfValid(&y));
      locked.count_down();
      waiting.wait();
      EXPECT_EQ(session.SendMessageAndWait(KUnregisterRequest, HandleOf(&x), 0, 0, 0), 2);
      EXPECT_FALSE(poster.widgetIsValid(&x));
      EXPECT_FALSE(poster.widgetLockIfValid(&x));
      poster.widgetUnlock(&y);
      session.Close();
    });
    TTestSession session;
    ASSERT_EQ(session.Connect(), KErrNone);
    EXPECT_TRUE(poster.widgetLockIfValid(&x));
    locked.arrive_and_wait();
    EXPECT_EQ(session.SendMessageAndWait(KUnregisterRequest, HandleOf(&y), 0, 0, 0), 2);
    poster.widgetUnlock(&x);
    session.Close();
    eventLoop.join();
  });
  finished.set_value();
  watchdog.join();
  EXPECT_FALSE(poster.widgetIsValid(&x));
  EXPECT_FALSE(poster.widgetIsValid(&y));
  poster.SetConnectionProvider(nullptr);
}

}  // namespace
