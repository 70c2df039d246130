// Sessions between processes: a server in a child process, and a client
// in a child process of a server here.
#include "../src/transport.h"
#include <active_helpers.h>
#include "fixtures/child_process.h"

#include <e32base.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

TFileName Text(const std::string& aText) {
  TFileName text;
  for (const char c : aText) {
    text.Append(TChar(static_cast<unsigned char>(c)));
  }
  return text;
}

TPtrC8 Des8(const char* aText) { return TPtrC8(reinterpret_cast<const TText8*>(aText)); }

// Names are seen by every process of the phone: each test process uses
// names of its own.
TFileName Name(const char* aSuffix) { return Text("EuserIpc" + std::to_string(getpid()) + aSuffix); }

// Starts the child in aCommand and waits for its rendezvous.
TInt StartChild(RProcess& aChild, const TDesC16& aCommand) {
  TInt error = aChild.Create(KChildProgram, aCommand);
  if (error == KErrNone) {
    TRequestStatus status;
    aChild.Rendezvous(status);
    aChild.Resume();
    User::WaitForRequest(status);
    error = status.Int();
  }
  return error;
}

class RChildSession : public RSessionBase {
public:
  TInt Connect(const TDesC16& aName, TInt aSlots = 2) { return CreateSession(aName, TVersion(1, 0, 0), aSlots); }
  using RSessionBase::Send;
  using RSessionBase::SendReceive;
};

class RemoteServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    iName = Name("Server");
    TFileName command(u"server ");
    command.Append(iName);
    ASSERT_EQ(StartChild(iServer, command), KErrNone);
    ASSERT_EQ(iSession.Connect(iName), KErrNone);
  }
  void TearDown() override {
    // The next test's server takes the same name: this one must have ended
    // first, so its end is waited for.
    iSession.Close();
    TRequestStatus ended;
    iServer.Rendezvous(ended);
    iServer.Kill(0);
    User::WaitForRequest(ended);
    iServer.Close();
  }

  TFileName iName;
  RProcess iServer;
  RChildSession iSession;
};

TEST_F(RemoteServerTest, AnswersSynchronouslyAsynchronouslyAndForSends) {
  EXPECT_EQ(iSession.SendReceive(EEcho, TIpcArgs(-123)), -123);
  TRequestStatus status;
  iSession.SendReceive(EEcho, TIpcArgs(55), status);
  User::WaitForRequest(status);
  EXPECT_EQ(status.Int(), 55);
  EXPECT_EQ(iSession.Send(EEcho, TIpcArgs(1)), KErrNone);
  EXPECT_EQ(iSession.SendReceive(EEcho, TIpcArgs(2)), 2);
}

TEST_F(RemoteServerTest, BothSidesKnowTheOthersProcess) {
  EXPECT_EQ(iSession.ServerProcessId(), iServer.Id());
  EXPECT_EQ(iSession.SendReceive(EClientProcess), TInt(TUint(RProcess().Id())));
}

TEST_F(RemoteServerTest, TheNameIsTakenForEveryProcess) {
  TFindServer find(iName);
  TFullName found;
  ASSERT_EQ(find.Next(found), KErrNone);
  EXPECT_TRUE(found == iName);
  EXPECT_EQ(find.Next(found), KErrNotFound);

  CTrapCleanup* cleanup = CTrapCleanup::New();
  CActiveScheduler* scheduler = new CActiveScheduler;
  CActiveScheduler::Install(scheduler);
  class CNoSessions : public CServer2 {
  public:
    CNoSessions() : CServer2(0) {}
    CSession2* NewSessionL(const TVersion&, const RMessage2&) const override {
      User::Leave(KErrNotSupported);
      return nullptr;
    }
  } second;
  TRAPD(error, second.StartL(iName));
  EXPECT_EQ(error, KErrAlreadyExists);
  delete scheduler;
  delete cleanup;
}

// What the server reads and writes through the message, in the client's
// descriptors.
TEST_F(RemoteServerTest, ReadAndWriteReachTheClientsDescriptors) {
  struct TCopyCase {
    const char* iSource;
    TInt iTargetMax;
    TInt iResult;
    const char* iTarget;  // afterwards
  };
  const TCopyCase copies[] = {
      {"hello", 8, KErrNone, "hello"},
      {"", 8, KErrNone, ""},
      {"toolong", 4, KErrOverflow, "ab"},
  };
  for (const TCopyCase& row : copies) {
    TBuf8<8> target(Des8("ab"));
    TPtr8 view(const_cast<TText8*>(target.Ptr()), 2, row.iTargetMax);
    const TPtrC8 source = Des8(row.iSource);
    EXPECT_EQ(iSession.SendReceive(ECopy8, TIpcArgs(&source, &view)), row.iResult) << row.iSource;
    EXPECT_TRUE(view == Des8(row.iTarget)) << row.iSource;
  }
  TBuf16<8> wide(u"..");
  const TPtrC16 source16(u"wide");
  EXPECT_EQ(iSession.SendReceive(ECopy16, TIpcArgs(&source16, &wide)), KErrNone);
  EXPECT_TRUE(wide == source16);

  // The wrong kind: 8-bit where 16 is read, a constant descriptor where one
  // is written, an integer where a descriptor is expected.
  TBuf8<8> narrow;
  const TPtrC8 constant = Des8("const");
  EXPECT_EQ(iSession.SendReceive(ECopy16, TIpcArgs(&constant, &wide)), KErrBadDescriptor);
  EXPECT_EQ(iSession.SendReceive(ECopy8, TIpcArgs(&constant, &constant)), KErrBadDescriptor);
  EXPECT_EQ(iSession.SendReceive(ECopy8, TIpcArgs(&constant, 7)), KErrBadDescriptor);
  EXPECT_EQ(iSession.SendReceive(ECopy8, TIpcArgs(&constant, &narrow)), KErrNone);
  EXPECT_TRUE(narrow == constant);
}

// The size the client claims in another argument does not matter: the
// server writes no further than the descriptor's own maximum length.
TEST_F(RemoteServerTest, AWriteStopsAtTheDescriptorsRealMaximum) {
  struct {
    TBuf8<4> iBuffer;
    TUint8 iGuard[8];
  } target = {{}, {1, 2, 3, 4, 5, 6, 7, 8}};
  EXPECT_EQ(iSession.SendReceive(EFill, TIpcArgs(64, &target.iBuffer)), KErrOverflow);
  EXPECT_EQ(target.iBuffer.Length(), 0);
  EXPECT_EQ(iSession.SendReceive(EFill, TIpcArgs(4, &target.iBuffer)), KErrNone);
  EXPECT_TRUE(target.iBuffer == Des8("xxxx"));
  for (TInt i = 0; i < 8; ++i) {
    EXPECT_EQ(target.iGuard[i], i + 1);
  }
}

TEST_F(RemoteServerTest, TooMuchDataFailsWithTooBig) {
  HBufC8* big = HBufC8::New((1 << 20) + 1);
  ASSERT_NE(big, nullptr);
  TPtr8 buffer = big->Des();
  EXPECT_EQ(iSession.SendReceive(EFill, TIpcArgs(1, &buffer)), KErrTooBig);
  EXPECT_EQ(iSession.SendReceive(EEcho, TIpcArgs(3)), 3);
  delete big;
}

TEST_F(RemoteServerTest, SlotsAreCountedAcrossTheProcesses) {
  TRequestStatus held[2];
  iSession.SendReceive(EHold, TIpcArgs(), held[0]);
  iSession.SendReceive(EHold, TIpcArgs(), held[1]);
  EXPECT_EQ(iSession.Send(EEcho), KErrServerBusy);
  EXPECT_EQ(iSession.SendReceive(EEcho, TIpcArgs(8)), 8);  // synchronous: needs no slot
  iServer.Kill(0);
  User::WaitForRequest(held[0]);
  User::WaitForRequest(held[1]);
}

TEST_F(RemoteServerTest, APanicOfTheClientIsRecordedAndItsLaterSendsFail) {
  EXPECT_EQ(iSession.SendReceive(EPanicClient), KErrDied);
  TExitCategoryName category;
  TInt reason = 0;
  ASSERT_TRUE(iSession.ClientPanicked(category, reason));
  EXPECT_TRUE(category == KChildServerPanic);
  EXPECT_EQ(reason, 5);
  EXPECT_EQ(iSession.SendReceive(EEcho, TIpcArgs(1)), KErrServerTerminated);
}

// The server's process dies with a request open.
TEST_F(RemoteServerTest, TheEndOfTheServerFailsOpenAndLaterRequests) {
  TRequestStatus held;
  iSession.SendReceive(EHold, TIpcArgs(), held);
  TRequestStatus end;
  iServer.Rendezvous(end);
  iServer.Kill(0);
  User::WaitForRequest(end);
  User::WaitForRequest(held);
  EXPECT_EQ(held.Int(), KErrServerTerminated);
  EXPECT_EQ(iSession.SendReceive(EEcho, TIpcArgs(1)), KErrServerTerminated);
  EXPECT_EQ(iSession.Send(EEcho, TIpcArgs(1)), KErrServerTerminated);
  TRequestStatus later;
  iSession.SendReceive(EEcho, TIpcArgs(1), later);
  User::WaitForRequest(later);
  EXPECT_EQ(later.Int(), KErrServerTerminated);

  RChildSession again;
  EXPECT_EQ(again.Connect(iName), KErrNotFound);  // the name went with the process
}

// A connection to the server of that name that sends aBytes, as far as the
// server takes them, and nothing more; -1 when it cannot connect.
int RawConnection(const TDesC16& aName, const std::string& aBytes) {
  sockaddr_un address;
  socklen_t length;
  if (ServerAddress(aName, address, length) != KErrNone) {
    return -1;
  }
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0 || connect(socket, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    close(socket);
    return -1;
  }
  send(socket, aBytes.data(), aBytes.size(), MSG_NOSIGNAL);  // a refusing server may have closed it
  return socket;
}

// What the server sends a connection until it closes it, waiting at most
// ten seconds for each part.
std::string ReadToEnd(int aSocket) {
  std::string bytes;
  for (;;) {
    pollfd ready = {aSocket, POLLIN, 0};
    char buffer[64];
    const ssize_t got = poll(&ready, 1, 10000) == 1 ? recv(aSocket, buffer, sizeof buffer, 0) : -1;
    if (got <= 0) {
      return bytes;
    }
    bytes.append(buffer, size_t(got));
  }
}

// The frame of a connect's completion with aReason, as the server sends it.
std::string ConnectAnswer(TInt aReason) {
  const TUint32 words[] = {12, 3, 0, TUint32(aReason)};
  return std::string(reinterpret_cast<const char*>(words), sizeof words);
}

size_t ThreadsOf(const RProcess& aProcess) {
  const std::filesystem::path tasks = "/proc/" + std::to_string(TUint(aProcess.Id())) + "/task";
  return size_t(std::distance(std::filesystem::directory_iterator(tasks), std::filesystem::directory_iterator()));
}

// Clients that send half a frame and wait hold a connection each: the
// server serves a bounded number of them, each with a thread, and refuses
// every connection beyond them with KErrServerBusy until one goes.
TEST_F(RemoteServerTest, ConnectionsBeyondTheLimitAreRefused) {
  const std::string halfAFrame("\x14\x00", 2);
  std::vector<int> held;  // with iSession, the limit
  for (size_t i = 1; i < KMaxConnections; ++i) {
    held.push_back(RawConnection(iName, halfAFrame));
    ASSERT_GE(held.back(), 0);
  }
  for (int i = 0; i < 100; ++i) {
    const int refused = RawConnection(iName, halfAFrame);
    ASSERT_GE(refused, 0);
    ASSERT_EQ(ReadToEnd(refused), ConnectAnswer(KErrServerBusy)) << i;
    close(refused);
  }
  EXPECT_LE(ThreadsOf(iServer), KMaxConnections + 8);
  RChildSession another;
  EXPECT_EQ(another.Connect(iName), KErrServerBusy);
  EXPECT_EQ(iSession.SendReceive(EEcho, TIpcArgs(6)), 6);  // the sessions served are served still

  close(held.back());
  held.pop_back();
  TInt error = KErrServerBusy;
  for (int tries = 0; tries < 1000 && error == KErrServerBusy; ++tries) {
    error = another.Connect(iName);
    if (error == KErrServerBusy) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  EXPECT_EQ(error, KErrNone);
  EXPECT_EQ(another.SendReceive(EEcho, TIpcArgs(7)), 7);
  another.Close();
  for (const int socket : held) {
    close(socket);
  }
}

// A server of this process with a client in another one.
class CRecordingServer : public CServer2 {
public:
  CRecordingServer() : CServer2(0) {}
  CSession2* NewSessionL(const TVersion&, const RMessage2& aMessage) const override {
    iClient = aMessage.ClientProcessId();
    class CEchoSession : public CSession2 {
      void ServiceL(const RMessage2& aMessage) override { aMessage.Complete(aMessage.Int0() + 1); }
    };
    return new (ELeave) CEchoSession;
  }
  mutable TProcessId iClient;
};

class LocalServerTest : public SchedulerTest {};

TEST_F(LocalServerTest, AClientInAnotherProcessConnects) {
  const TFileName name = Name("Local");
  CRecordingServer server;
  server.StartL(name);
  TFileName command(u"client ");
  command.Append(name);
  RProcess client;
  ASSERT_EQ(client.Create(KChildProgram, command), KErrNone);
  // The client's end stops this thread's scheduler.
  CFunctionActive ended(CActive::EPriorityIdle, [] { CActiveScheduler::Stop(); });
  ended.Arm();
  client.Rendezvous(ended.iStatus);
  client.Resume();
  CActiveScheduler::Start();
  EXPECT_EQ(client.ExitType(), EExitKill);
  EXPECT_EQ(client.ExitReason(), 43);
  EXPECT_EQ(server.iClient, client.Id());
  client.Close();
}

}  // namespace
