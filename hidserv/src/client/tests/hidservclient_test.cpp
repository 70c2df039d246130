// The HID host client session against the test peer (fixtures/hidserv_peer.cpp)
// through the library's ordinals. Each test runs on an emulated phone of
// its own: an emulator root whose sys/bin links the programs the test
// needs, so that the server name, the start-up semaphore and the peer's
// log are the test's alone.
#include <hidservclient.h>

#include <active_helpers.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using VoskHidServ::RHidServSession;

namespace fs = std::filesystem;

// The peer's path is the same one the client checks the serving process against, so TearDown kills
// only a process running that program and not another one that got a logged id.
_LIT(KClientLibrary, "hidservclient.dll");
_LIT(KTestClient, "HidServTestClient.exe");
_LIT(KPeerFileName, "Z:\\sys\\bin\\hidserv.exe");

// Widens each byte of aText to one character without decoding, so a multi-byte UTF-8 character
// becomes several characters; enough for the ASCII arguments passed to the test client.
TFileName Text(const std::string& aText) {
  TFileName text;
  for (const char c : aText) {
    text.Append(TChar(static_cast<unsigned char>(c)));
  }
  return text;
}

class HidServTest : public ::testing::Test {
public:
  // The root is named by process id, so every test in this process reuses one path: remove_all
  // clears whatever an earlier run left there. Only the client library and test client are linked;
  // each test links the peer itself, so ExecutableMissing can run without it. EMULATOR_ROOT must
  // point at the private root before the library is loaded, and the test mode is cleared so no
  // mode carries over from another test.
  void SetUp() override {
    const char* root = std::getenv("EMULATOR_ROOT");
    ASSERT_NE(root, nullptr);
    iSharedRoot = root;
    iRoot = fs::temp_directory_path() / ("hidserv-test-" + std::to_string(getpid()));
    fs::remove_all(iRoot);
    fs::create_directories(iRoot / "sys" / "bin");
    fs::create_directories(iRoot / "c");
    for (const char* program : {"hidservclient.dll", "HidServTestClient.exe"}) {
      Install(program);
    }
    setenv("EMULATOR_ROOT", iRoot.c_str(), 1);
    unsetenv("HIDSERV_TEST_MODE");
    ASSERT_EQ(iLibrary.Load(KClientLibrary), KErrNone);
  }

  // Each "start <process id>" line in the peer's log names a peer to end; the shared root and an
  // empty mode are restored only after that, so the next test sees the shared environment.
  void TearDown() override {
    // The peer keeps running once started: it goes with its test, and the
    // next test starts only once it has ended and its server name is free.
    for (const std::string& line : Log()) {
      if (line.starts_with("start ")) {
        RProcess peer;
        // substr(6) skips "start "; the file name check keeps a reused id of another program from
        // being killed.
        if (peer.Open(TProcessId(std::stoull(line.substr(6)))) == KErrNone && peer.FileName() == KPeerFileName) {
          peer.Kill(0);
          EXPECT_TRUE(Ended(peer)) << line;
        }
        peer.Close();
      }
    }
    setenv("EMULATOR_ROOT", iSharedRoot.c_str(), 1);
    unsetenv("HIDSERV_TEST_MODE");
    fs::remove_all(iRoot);
  }

  // Whether the process of aProcess, an opened handle, whose end is not
  // reported to it, ends within a few seconds.
  static TBool Ended(const RProcess& aProcess) {
    // Polls every KEndPoll until the exit type is no longer pending: with 10 ms polls and a 10 s
    // limit that is at most 1000 sleeps before giving up.
    for (TInt waited = 0; aProcess.ExitType() == EExitPending; waited += KEndPoll) {
      if (waited >= KEndWait) {
        return EFalse;
      }
      User::After(KEndPoll);
    }
    return ETrue;
  }
  static constexpr TInt KEndPoll = 10000;  // microseconds
  static constexpr TInt KEndWait = 10000000;

  // Links one program from the shared sys/bin into the test's own; create_symlink throws if the
  // link already exists, so each program is installed once per test.
  void Install(const char* aProgram) {
    fs::create_symlink(iSharedRoot / "sys" / "bin" / aProgram, iRoot / "sys" / "bin" / aProgram);
  }
  void InstallPeer() { Install("hidserv.exe"); }

  // The peer's log under the test's root, one entry per line; empty when the peer never wrote it,
  // since the failed stream yields no lines.
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    std::ifstream log(iRoot / "c" / "hidserv.log");
    for (std::string line; std::getline(log, line);) {
      lines.push_back(line);
    }
    return lines;
  }

  // Counts the log's "start " lines, the same lines TearDown reads as process ids.
  TInt Starts() const {
    TInt starts = 0;
    for (const std::string& line : Log()) {
      starts += line.starts_with("start ") ? 1 : 0;
    }
    return starts;
  }

  // Export aOrdinal of the library, as the function type TFunction.
  template <typename TFunction> TFunction* Export(TInt aOrdinal) const {
    return LibraryFunctionCast<TFunction*>(iLibrary.Lookup(aOrdinal));
  }

  // Ordinal 2 is Connect in the header's table.
  TInt Connect(RHidServSession& aSession) const { return Export<TInt(RHidServSession*)>(2)(&aSession); }

  fs::path iSharedRoot;
  fs::path iRoot;
  RLibrary iLibrary;
};

// Start-up, by how the peer behaves.
struct TStartCase {
  // iResult is what Connect returns, or each client process's exit reason when iClients is not 0;
  // iStarts is the expected count of "start " lines.
  const char* iName;
  const char* iMode;  // HIDSERV_TEST_MODE, or null
  TBool iInstalled;
  TBool iRunning;  // a first client started the server and went
  TInt iClients;   // Connect in so many processes at once; 0: in this one
  TInt iResult;
  TInt iStarts;
};

class StartUpTest : public HidServTest, public ::testing::WithParamInterface<TStartCase> {};

// The mode is set only after the optional first client, so that client's server starts normally
// and the mode affects only the connects under test.
TEST_P(StartUpTest, ConnectStartsTheServerOnceAndReportsItsFailures) {
  const TStartCase& row = GetParam();
  if (row.iInstalled) {
    InstallPeer();
  }
  if (row.iRunning) {
    RHidServSession first;
    ASSERT_EQ(Connect(first), KErrNone);
    first.Close();
  }
  if (row.iMode) {
    setenv("HIDSERV_TEST_MODE", row.iMode, 1);
  }
  if (row.iClients == 0) {
    RHidServSession session;
    EXPECT_EQ(Connect(session), row.iResult);
    session.Close();
  } else {
    // All clients are created, with their rendezvous requested, before any is resumed, so their
    // Connect calls race for the start-up semaphore.
    std::vector<RProcess> clients(row.iClients);
    std::vector<TRequestStatus> ends(row.iClients);
    for (TInt i = 0; i < row.iClients; ++i) {
      ASSERT_EQ(clients[i].Create(KTestClient, Text("connect")), KErrNone);
      clients[i].Rendezvous(ends[i]);
    }
    for (RProcess& client : clients) {
      client.Resume();
    }
    for (TInt i = 0; i < row.iClients; ++i) {
      User::WaitForRequest(ends[i]);
      EXPECT_EQ(clients[i].ExitType(), EExitKill);
      EXPECT_EQ(clients[i].ExitReason(), row.iResult) << "client " << i;
      clients[i].Close();
    }
  }
  EXPECT_EQ(Starts(), row.iStarts);
}

// For example, in TwoClientsDuringASlowStart the semaphore lets only one client look and start;
// the other finds the server registered, so one start. exit:3 ends with positive 3, which
// StartServerProcess maps to KErrServerTerminated; panic:0 also maps there although reason 0 alone
// would read as success. ExecutableMissing fails in RProcess::Create, so nothing starts.
const TStartCase KStartCases[] = {
    {"NoServer", nullptr, ETrue, EFalse, 0, KErrNone, 1},
    {"ServerRunning", nullptr, ETrue, ETrue, 0, KErrNone, 1},
    {"TwoClientsDuringASlowStart", "slow", ETrue, EFalse, 2, KErrNone, 1},
    {"ExitBeforeRendezvous", "exit:-1", ETrue, EFalse, 0, KErrNotFound, 1},
    {"ExitWithAPositiveReason", "exit:3", ETrue, EFalse, 0, KErrServerTerminated, 1},
    {"PanicWithReason0", "panic:0", ETrue, EFalse, 0, KErrServerTerminated, 1},
    {"PanicWithReason7", "panic:7", ETrue, EFalse, 0, KErrServerTerminated, 1},
    {"RendezvousWithAnError", "rendezvous:-14", ETrue, EFalse, 0, KErrInUse, 1},
    {"NameTaken", "taken", ETrue, EFalse, 0, KErrAlreadyExists, 1},
    {"ExecutableMissing", nullptr, EFalse, EFalse, 0, KErrNotFound, 0},
    {"VersionRefused", "old", ETrue, EFalse, 0, KErrNotSupported, 1},
};

// Instances are named by iName so failures read as the case name.
INSTANTIATE_TEST_SUITE_P(Peers, StartUpTest, ::testing::ValuesIn(KStartCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// A client that dies holding the start-up semaphore does not block the
// clients after it.
TEST_F(HidServTest, AClientKilledDuringStartUpBlocksNobody) {
  // The holder rendezvouses once it holds the semaphore and is then killed; if the count were not
  // returned, StartServer's Wait would block and this test would hang rather than fail.
  InstallPeer();
  RProcess holder;
  ASSERT_EQ(holder.Create(KTestClient, Text("hold")), KErrNone);
  TRequestStatus status;
  holder.Rendezvous(status);
  holder.Resume();
  User::WaitForRequest(status);
  ASSERT_EQ(status.Int(), KErrNone);
  holder.Kill(0);
  holder.Close();
  RHidServSession session;
  EXPECT_EQ(Connect(session), KErrNone);
  session.Close();
}

// A server that took the server's name but is not the server's program
// gets no session, and so no device address or plug-in data.
class CImpostor : public CServer2 {
public:
  // NewSessionL ignores the version, so CreateSession succeeds and the refusal can only come from
  // the check of the serving program's file name.
  CImpostor() : CServer2(0) {}
  CSession2* NewSessionL(const TVersion&, const RMessage2&) const override {
    class CSilentSession : public CSession2 {
      void ServiceL(const RMessage2& aMessage) override { aMessage.Complete(KErrNone); }
    };
    return new (ELeave) CSilentSession;
  }
};

// This thread serves the impostor: the scheduler, the cleanup stack and the
// impostor, which holds the server's name, go with the test even when an
// assertion ends it early.
class ImpostorTest : public HidServTest {
public:
  // CServer2::StartL and serving need an installed active scheduler and a cleanup stack in this
  // thread.
  void SetUp() override {
    HidServTest::SetUp();
    iCleanup = CTrapCleanup::New();
    CActiveScheduler::Install(iScheduler = new CActiveScheduler);
  }
  // The impostor goes first, while its scheduler still exists, and releases the server name before
  // the base TearDown ends the peers.
  void TearDown() override {
    delete iImpostor;
    delete iScheduler;
    delete iCleanup;
    HidServTest::TearDown();
  }

  CTrapCleanup* iCleanup = nullptr;
  CActiveScheduler* iScheduler = nullptr;
  CImpostor* iImpostor = nullptr;
};

TEST_F(ImpostorTest, AServerThatIsNotTheServerProgramIsRefused) {
  InstallPeer();
  // The impostor registers KSvrName, so the client's TFindServer finds it and starts nothing: zero
  // starts even with the peer installed.
  iImpostor = new CImpostor;
  TRAPD(error, iImpostor->StartL(VoskHidServ::KSvrName));
  ASSERT_EQ(error, KErrNone);
  // This thread serves while another one connects.
  TInt result = KErrNone;
  RunClient([&] {
    RHidServSession session;
    result = Connect(session);
    session.Close();
  });
  EXPECT_EQ(result, KErrPermissionDenied);
  EXPECT_EQ(Starts(), 0);
}

// The expected logs show eight bytes for a packaged address: these six followed by two zero bytes.
TBTDevAddr Address() {
  const TUint8 bytes[] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
  return TBTDevAddr(TPtrC8(bytes, 6));
}

// A connected session and the typed exports of the library.
class HidServSessionTest : public HidServTest {
public:
  // Connecting here starts the peer, which logs its start so TearDown ends it.
  void SetUp() override {
    HidServTest::SetUp();
    InstallPeer();
    ASSERT_EQ(Connect(iSession), KErrNone);
  }
  void TearDown() override {
    iSession.Close();
    HidServTest::TearDown();
  }

  // The exports, by ordinal.
  TInt CancelReceiveRequest() { return Export<TInt(const RHidServSession*)>(1)(&iSession); }
  TInt ConnectDevice(const TBTDevAddr& aAddr) {
    return Export<TInt(const RHidServSession*, const TBTDevAddr&)>(3)(&iSession, aAddr);
  }
  TInt DisconnectDevice(const TBTDevAddr& aAddr) {
    return Export<TInt(const RHidServSession*, const TBTDevAddr&)>(4)(&iSession, aAddr);
  }
  void NotifyEvents(TRequestStatus& aStatus, TDes8& aBuffer) {
    Export<void(const RHidServSession*, TRequestStatus&, TDes8&)>(5)(&iSession, aStatus, aBuffer);
  }
  TInt Plugin(TUid& aUid) { return Export<TInt(const RHidServSession*, TUid&)>(6)(&iSession, aUid); }
  void ReceivePluginData(TRequestStatus& aStatus, TInt aOperation, TDes8& aBuffer) {
    Export<void(const RHidServSession*, TRequestStatus&, TInt, TDes8&)>(7)(&iSession, aStatus, aOperation, aBuffer);
  }
  void SendPluginData(TRequestStatus& aStatus, TInt aOperation, const TDesC8& aData) {
    Export<void(const RHidServSession*, TRequestStatus&, TInt, const TDesC8&)>(8)(&iSession, aStatus, aOperation,
                                                                                  aData);
  }
  TInt Start() {
    return Export<TInt(const RHidServSession*, VoskHidServ::TService)>(9)(&iSession,
                                                                          VoskHidServ::EHidServBtBootProtocol);
  }
  TInt Stop() {
    return Export<TInt(const RHidServSession*, VoskHidServ::TService)>(10)(&iSession,
                                                                           VoskHidServ::EHidServBtBootProtocol);
  }
  TVersion Version() { return Export<TVersion(const RHidServSession*)>(11)(&iSession); }
  TInt CancelNotifyEvents() { return Export<TInt(const RHidServSession*)>(12)(&iSession); }
  TInt DeviceAddr(TBTDevAddr& aAddr) { return Export<TInt(const RHidServSession*, TBTDevAddr&)>(13)(&iSession, aAddr); }
  void EnableHidAutoConnectOnBonding(TBool aEnable) {
    Export<void(const RHidServSession*, TBool)>(14)(&iSession, aEnable);
  }

  RHidServSession iSession;
};

// One operation: what it answers and the message the peer logs for it.
struct TWireCase {
  // iMessage is the first log line the operation adds.
  const char* iName;
  std::function<TInt(HidServSessionTest&)> iCall;
  TInt iResult;
  const char* iMessage;  // null: the operation sends nothing
};

class WireTest : public HidServSessionTest, public ::testing::WithParamInterface<TWireCase> {};

// Waits for a held request after cancelling it; aCancel is the cancel's result.
TInt Cancelled(TRequestStatus& aStatus, TInt aCancel) {
  EXPECT_EQ(aCancel, KErrNone);
  User::WaitForRequest(aStatus);
  return aStatus.Int();
}

// Sizes in the expected lines come from the client: NotifyEvents sends the buffer's MaxLength 32,
// SendPluginData sends the length 3 of "abc" and its bytes 616263. Any nonzero TBool, such as 5,
// goes as i:1.
const TWireCase KWireCases[] = {
    {"CancelReceiveRequest", [](HidServSessionTest& aTest) { return aTest.CancelReceiveRequest(); }, KErrNone,
     "6 i:0 i:0 i:0 i:0"},
    {"Connect",
     [](HidServSessionTest& aTest) {
       RHidServSession second;
       const TInt error = aTest.Connect(second);
       second.Close();
       return error;
     },
     KErrNone, "connect 1.1.1"},
    {"ConnectDevice", [](HidServSessionTest& aTest) { return aTest.ConnectDevice(Address()); }, 2,
     "2 r:1122334455660000 i:0 i:0 i:0"},
    {"DisconnectDevice", [](HidServSessionTest& aTest) { return aTest.DisconnectDevice(Address()); }, 3,
     "3 r:1122334455660000 i:0 i:0 i:0"},
    {"NotifyEvents",
     [](HidServSessionTest& aTest) {
       TBuf8<32> event;
       TRequestStatus status;
       aTest.NotifyEvents(status, event);
       return Cancelled(status, aTest.CancelNotifyEvents());
     },
     KErrCancel, "8 i:32 w32: i:0 i:0"},
    {"Plugin",
     [](HidServSessionTest& aTest) {
       TUid uid = KNullUid;
       const TInt result = aTest.Plugin(uid);
       EXPECT_EQ(uid, TUid::Uid(0x1020E299));
       return result;
     },
     7, "7 w4:00000000 i:0 i:0 i:0"},
    {"ReceivePluginData",
     [](HidServSessionTest& aTest) {
       TBuf8<64> data;
       TRequestStatus status;
       aTest.ReceivePluginData(status, 9, data);
       return Cancelled(status, aTest.CancelReceiveRequest());
     },
     KErrCancel, "5 i:9 i:64 w64: i:0"},
    {"SendPluginData",
     [](HidServSessionTest& aTest) {
       _LIT8(KData, "abc");
       TRequestStatus status;
       aTest.SendPluginData(status, 3, KData);
       User::WaitForRequest(status);
       return status.Int();
     },
     4, "4 i:3 i:3 r:616263 i:0"},
    // A send's result is whether it went, not the server's answer (an error).
    {"Start", [](HidServSessionTest& aTest) { return aTest.Start(); }, KErrNone, "0 i:0 i:0 i:0 i:0"},
    {"Stop", [](HidServSessionTest& aTest) { return aTest.Stop(); }, KErrNone, "1 i:0 i:0 i:0 i:0"},
    {"Version",
     [](HidServSessionTest& aTest) {
       const TVersion version = aTest.Version();
       // Packs 1.1.1 as 1*10000 + 1*100 + 1 = 10101; Version sends no message.
       return version.iMajor * 10000 + version.iMinor * 100 + version.iBuild;
     },
     10101, nullptr},
    {"CancelNotifyEvents", [](HidServSessionTest& aTest) { return aTest.CancelNotifyEvents(); }, KErrNone,
     "9 i:0 i:0 i:0 i:0"},
    {"DeviceAddr",
     [](HidServSessionTest& aTest) {
       TBTDevAddr address;
       const TInt result = aTest.DeviceAddr(address);
       const TUint8 expected[] = {1, 2, 3, 4, 5, 6};
       EXPECT_TRUE(address.Des() == TPtrC8(expected, 6));
       return result;
     },
     10, "10 w8:0000000000000000 i:0 i:0 i:0"},
    {"EnableHidAutoConnectOnBonding",
     [](HidServSessionTest& aTest) {
       aTest.EnableHidAutoConnectOnBonding(ETrue);
       return 0;
     },
     0, "11 i:1 i:0 i:0 i:0"},
    {"EnableHidAutoConnectOnBondingWithAnyTrue",
     [](HidServSessionTest& aTest) {
       aTest.EnableHidAutoConnectOnBonding(5);
       return 0;
     },
     0, "11 i:1 i:0 i:0 i:0"},
    {"DisableHidAutoConnectOnBonding",
     [](HidServSessionTest& aTest) {
       aTest.EnableHidAutoConnectOnBonding(EFalse);
       return 0;
     },
     0, "11 i:0 i:0 i:0 i:0"},
};

// The Plugin call after the operation is synchronous; a case with no message therefore expects
// Plugin's own line at log[before].
TEST_P(WireTest, SendsTheMessageOfTheOperation) {
  const size_t before = Log().size();
  EXPECT_EQ(GetParam().iCall(*this), GetParam().iResult);
  // The session's messages are served in order: once a synchronous one
  // has been answered, every earlier one is in the log.
  TUid uid = KNullUid;
  Plugin(uid);
  const std::vector<std::string> log = Log();
  ASSERT_GT(log.size(), before);
  EXPECT_EQ(log[before], GetParam().iMessage ? GetParam().iMessage : "7 w4:00000000 i:0 i:0 i:0");
}

INSTANTIATE_TEST_SUITE_P(Operations, WireTest, ::testing::ValuesIn(KWireCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// The test expects the send to complete with 4 and to fill the held receive with exactly the sent
// bytes.
TEST_F(HidServSessionTest, AHeldReceiveGetsTheServersDataWhenItCompletes) {
  TBuf8<64> received;
  TRequestStatus receive;
  ReceivePluginData(receive, 9, received);
  _LIT8(KData, "plug-in data");
  TRequestStatus send;
  SendPluginData(send, 1, KData);
  User::WaitForRequest(send);
  User::WaitForRequest(receive);
  EXPECT_EQ(send.Int(), 4);
  EXPECT_EQ(receive.Int(), KErrNone);
  EXPECT_TRUE(received == KData);
}

// The expected event is 'C' followed by the six address bytes given to ConnectDevice, seven bytes
// in all.
TEST_F(HidServSessionTest, AHeldNotifyGetsTheServersEventWhenItCompletes) {
  TBuf8<16> event;
  TRequestStatus notify;
  NotifyEvents(notify, event);
  EXPECT_EQ(ConnectDevice(Address()), 2);
  User::WaitForRequest(notify);
  EXPECT_EQ(notify.Int(), KErrNone);
  const TUint8 expected[] = {'C', 0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
  EXPECT_TRUE(event == TPtrC8(expected, 7));
}

// The server is found through the session's ServerProcessId; after its death the held,
// synchronous, sent and asynchronous requests all report KErrServerTerminated, including Start,
// whose Send result can no longer be that the message went.
TEST_F(HidServSessionTest, AfterTheServerIsKilledEveryRequestFailsWithServerTerminated) {
  TBuf8<64> data;
  TRequestStatus receive;
  ReceivePluginData(receive, 9, data);
  RProcess server;
  ASSERT_EQ(server.Open(iSession.ServerProcessId()), KErrNone);
  server.Kill(0);
  server.Close();
  User::WaitForRequest(receive);
  EXPECT_EQ(receive.Int(), KErrServerTerminated);
  EXPECT_EQ(ConnectDevice(Address()), KErrServerTerminated);
  EXPECT_EQ(Start(), KErrServerTerminated);
  TRequestStatus send;
  SendPluginData(send, 1, data);
  User::WaitForRequest(send);
  EXPECT_EQ(send.Int(), KErrServerTerminated);
}

}  // namespace
