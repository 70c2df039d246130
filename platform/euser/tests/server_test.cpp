/*
 * Tests the client–server message path. A CTestServer started under a name unique to this process
 * makes a CTestSession for each connect. Each session's ServiceL dispatches on the message's
 * function number to log, echo, hold, release, leave, panic the client or run a test-supplied
 * inspection. The ServerTest fixture creates the server before each test and deletes it
 * afterwards. Clients connect through RTestSession, mostly inside RunClient. Tests then check the
 * server's log, its session counters and the codes that each send returns, including nested
 * serving through ServeUntil and how its waits account for signals.
 */
#include <active_helpers.h>

#include <e32base.h>
#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Server names are seen by every process of the phone, so each test
// process gives its servers names of its own.
TFullName ProcessName(const char16_t* aPrefix, const char16_t* aSuffix) {
  TFullName name(aPrefix);
  // The process id keeps the name apart from any other test process, giving a name like the
  // prefix, then the id digits, then the suffix.
  name.AppendNum(TInt64(RProcess().Id().Id()));
  name.Append(TPtrC16(aSuffix));
  return name;
}

// Every test here starts its server under this one name, so a second StartL with it in the same
// test leaves with KErrAlreadyExists.
const TFullName KServerName = ProcessName(u"Euser", u"TestServer");
_LIT(KPanicCategory, "TestPanic");
const TVersion KVersion(1, 0, 0);
// ServiceL handles this number next to ERecord, so it must arrive as an ordinary function number
// even though it is negative as a TInt.
const TInt KAddressFunction = TInt(0x80001234);  // an address above 2 GB, negative as TInt

// The length comes from the terminating zero of aText, so Des8("ab") has length 2.
TPtrC8 Des8(const char* aText) { return TPtrC8(reinterpret_cast<const TText8*>(aText)); }

enum TTestFunction {
  ERecord = 1,        // logs Int0, completes with 0
  EEcho,              // completes with Int0
  EPanicAndComplete,  // panics the client, then completes with KErrDied to wake it
  EHold,              // keeps the message without completing it
  EReleaseHeld,       // completes the held message, then this one
  ELeaveWith,         // leaves with Int0
  EInspect,           // runs the test's inspection of the message
};

class CTestServer : public CServer2 {
public:
  CTestServer() : CServer2(CActive::EPriorityStandard, ESharableSessions) {}
  CSession2* NewSessionL(const TVersion& aVersion, const RMessage2& aMessage) const override;

  // Mutable because NewSessionL is const; it counts only accepted connects, so a refused version
  // leaves it at 0.
  mutable TInt iSessionsMade = 0;
  // Shared with the sessions: those still open when the server goes are
  // deleted by the CServer2 part of it, after this part has ended.
  std::shared_ptr<TInt> iSessionsDeleted = std::make_shared<TInt>(0);
  // Set for the whole of each ServiceL call. The nested-serving test clears it around ServeUntil
  // so that the nested messages do not trip the "two messages at once" check.
  TBool iServicing = EFalse;
  std::vector<TInt> iLog;
  // The EHold message stays uncompleted here, keeping its session's message slot in use until
  // EReleaseHeld completes it.
  RMessage2 iHeld;
  // An EInspect message calls this, so a test must set it before sending one; calling an empty
  // std::function throws std::bad_function_call.
  std::function<void(const RMessage2&)> iInspect;
};

class CTestSession : public CSession2 {
public:
  // The session keeps its own share of the counter, so its destructor can still count after the
  // CTestServer part of the server has ended.
  explicit CTestSession(CTestServer& aServer) : iServer(aServer), iDeleted(aServer.iSessionsDeleted) {}
  ~CTestSession() { ++*iDeleted; }

  void ServiceL(const RMessage2& aMessage) override {
    EXPECT_FALSE(iServer.iServicing) << "two messages at once";
    iServer.iServicing = ETrue;
    // The guard clears iServicing when ServiceL's scope ends, on every break path alike.
    struct TDone {
      TBool& iFlag;
      ~TDone() { iFlag = EFalse; }
    } done{iServer.iServicing};
    switch (aMessage.Function()) {
      case ERecord:
      case KAddressFunction:
        // ERecord logs its argument, while KAddressFunction logs its own function number, so the
        // log shows which case ran.
        iServer.iLog.push_back(aMessage.Function() == ERecord ? aMessage.Int0() : aMessage.Function());
        aMessage.Complete(KErrNone);
        break;
      case EEcho:
        aMessage.Complete(aMessage.Int0());
        break;
      case EPanicAndComplete:
        aMessage.Panic(KPanicCategory, 7);
        // The panic alone does not wake the client; this completion makes its SendReceive return
        // KErrDied, after which ClientPanicked reports the category and reason 7.
        aMessage.Complete(KErrDied);
        break;
      case EHold:
        // No Complete here: the message stays outstanding until EReleaseHeld.
        iServer.iHeld = aMessage;
        break;
      case EReleaseHeld:
        iServer.iHeld.Complete(KErrNone);
        aMessage.Complete(KErrNone);
        break;
      case ELeaveWith:
        // Leave does not return, so no break follows. The leave code becomes the message's
        // completion value, as ALeaveInServiceL checks.
        User::Leave(aMessage.Int0());
      case EInspect:
        iServer.iInspect(aMessage);
        aMessage.Complete(KErrNone);
        break;
    }
  }

private:
  CTestServer& iServer;
  const std::shared_ptr<TInt> iDeleted;
};

CSession2* CTestServer::NewSessionL(const TVersion& aVersion, const RMessage2&) const {
  // Only the major number is compared, so TVersion(2, 0, 0) is refused. The client's Connect then
  // returns this KErrNotSupported.
  if (aVersion.iMajor != KVersion.iMajor) {
    User::Leave(KErrNotSupported);
  }
  ++iSessionsMade;
  // The const_cast is needed because sessions change the server's log, held message and flag from
  // a const NewSessionL.
  return new (ELeave) CTestSession(*const_cast<CTestServer*>(this));
}

class RTestSession : public RSessionBase {
public:
  // aSlots bounds the asynchronous messages a session may have outstanding; with 1 slot and a held
  // message, a further Send fails with KErrServerBusy.
  TInt Connect(TInt aSlots = 4, const TVersion& aVersion = KVersion, const TDesC16& aName = KServerName) {
    return CreateSession(aName, aVersion, aSlots);
  }
  using RSessionBase::Send;
  using RSessionBase::SendReceive;
};

class ServerTest : public SchedulerTest {
protected:
  void SetUp() override {
    SchedulerTest::SetUp();
    iServer = new CTestServer;
    // A failing StartL leaves from SetUp, before the test body runs.
    iServer->StartL(KServerName);
  }
  void TearDown() override {
    // DestroyingTheServer deletes the server itself and sets iServer to null, and deleting null
    // does nothing.
    delete iServer;
    SchedulerTest::TearDown();
  }

  CTestServer* iServer = nullptr;
};

TEST_F(ServerTest, ConnectToAMissingNameFails) {
  _LIT(KMissing, "NoSuchServer");
  RTestSession session;
  EXPECT_EQ(session.Connect(4, KVersion, KMissing), KErrNotFound);
}

TEST_F(ServerTest, StartWithATakenNameLeavesWithAlreadyExists) {
  CTestServer second;
  // TRAPD catches the leave of the second StartL under the name the fixture's server already
  // holds.
  TRAPD(error, second.StartL(KServerName));
  EXPECT_EQ(error, KErrAlreadyExists);
}

TEST_F(ServerTest, ARefusedVersionGivesTheLeaveCodeOfNewSessionL) {
  RunClient([] {
    RTestSession session;
    EXPECT_EQ(session.Connect(4, TVersion(2, 0, 0)), KErrNotSupported);
  });
  EXPECT_EQ(iServer->iSessionsMade, 0);
}

TEST_F(ServerTest, SendReceiveAnswersSynchronouslyAndAsynchronously) {
  RunClient([] {
    RTestSession session;
    ASSERT_EQ(session.Connect(), KErrNone);
    // A synchronous SendReceive returns the completion code, which EEcho sets to its argument,
    // -123.
    EXPECT_EQ(session.SendReceive(EEcho, TIpcArgs(-123)), -123);
    TRequestStatus status;
    session.SendReceive(EEcho, TIpcArgs(55), status);
    User::WaitForRequest(status);
    EXPECT_EQ(status.Int(), 55);
    session.Close();
  });
}

TEST_F(ServerTest, MessagesAreServedOneAtATimeInTheOrderSentAcrossSessions) {
  RunClient([] {
    RTestSession first;
    RTestSession second;
    ASSERT_EQ(first.Connect(), KErrNone);
    ASSERT_EQ(second.Connect(), KErrNone);
    for (TInt i = 0; i < 4; ++i) {
      // i = 0 and 2 go on first, and 1 and 3 on second; the log 0, 1, 2, 3, 4 shows that the order
      // holds across sessions.
      ASSERT_EQ((i % 2 ? second : first).Send(ERecord, TIpcArgs(i)), KErrNone);
    }
    // This reply comes only after message 4 is served; in the order sent, 0 to 3 have been served
    // before it.
    EXPECT_EQ(first.SendReceive(ERecord, TIpcArgs(4)), KErrNone);
    first.Close();
    second.Close();
  });
  EXPECT_EQ(iServer->iLog, (std::vector<TInt>{0, 1, 2, 3, 4}));
}

TEST_F(ServerTest, ServeUntilHandlesOtherSessionsMessagesInsideAMessage) {
  const TInt KOuter = 42;
  const TInt KEnd = 1;
  TRequestStatus done(KRequestPending);
  std::latch entered(1);
  // The KOuter message serves others inside its own handling, and the KEnd message completes done,
  // which ends that nested wait.
  iServer->iInspect = [&](const RMessage2& aMessage) {
    if (aMessage.Int0() == KEnd) {
      TRequestStatus* status = &done;
      User::RequestComplete(status, KErrNone);
      return;
    }
    // The other thread connects only once the outer message is being handled, so its messages can
    // only be served by the nested ServeUntil.
    entered.count_down();
    iServer->iServicing = EFalse;
    iServer->ServeUntil(done);
    iServer->iServicing = ETrue;
    // ELeaveWith logs nothing, so 7 is the only entry. After nesting, both the argument and the
    // server's Message() still refer to the outer message.
    EXPECT_EQ(iServer->iLog, std::vector<TInt>{7}) << "the nested message was not served";
    EXPECT_EQ(aMessage.Int0(), KOuter);
    EXPECT_EQ(iServer->Message().Int0(), KOuter);
  };
  RunClient([&] {
    RTestSession outer;
    ASSERT_EQ(outer.Connect(), KErrNone);
    // Connects, records and ends the wait while the outer message is being
    // handled.
    std::thread other([&] {
      entered.wait();
      RTestSession session;
      ASSERT_EQ(session.Connect(), KErrNone);
      EXPECT_EQ(session.SendReceive(ERecord, TIpcArgs(7)), KErrNone);
      // A leave inside nested serving completes just that message, and ServeUntil goes on to the
      // KEnd message.
      EXPECT_EQ(session.SendReceive(ELeaveWith, TIpcArgs(KErrGeneral)), KErrGeneral);
      EXPECT_EQ(session.SendReceive(EInspect, TIpcArgs(KEnd)), KErrNone);
      session.Close();
    });
    // This returns only after the inspection returns, which needs the other thread's KEnd message.
    EXPECT_EQ(outer.SendReceive(EInspect, TIpcArgs(KOuter)), KErrNone);
    other.join();
    outer.Close();
  });
  // Two sessions are counted: outer and the one made on the other thread.
  EXPECT_EQ(iServer->iSessionsMade, 2);
}

// A message's handling that waits for something the thread's own active
// objects bring about (a decoder, a timer) ends.
TEST_F(ServerTest, ServeUntilRunsTheThreadsOtherActiveObjects) {
  TRequestStatus done(KRequestPending);
  TInt runs = 0;
  iServer->iInspect = [&](const RMessage2&) {
    CFunctionActive other(CActive::EPriorityStandard, [&] {
      TRequestStatus* status = &done;
      User::RequestComplete(status, KErrNone);
    });
    // The object is ready at once, but only a ServeUntil that runs the thread's other active
    // objects can run it and complete done.
    other.ArmAndComplete();
    iServer->ServeUntil(done);
    // Read before other goes out of scope at the end of the inspection.
    runs = other.iRuns;
  };
  RunClient([] {
    RTestSession session;
    ASSERT_EQ(session.Connect(), KErrNone);
    EXPECT_EQ(session.SendReceive(EInspect, TIpcArgs(0)), KErrNone);
    session.Close();
  });
  EXPECT_EQ(runs, 1);
}

// An object that has work for a while (an idle object, a decoder's band
// passes) is ready again on every round: the wait still ends once its own
// completion has come, and the object goes on afterwards.
TEST_F(ServerTest, ServeUntilEndsAtItsCompletionWhileAnObjectIsReadyOnEveryRound) {
  TRequestStatus done(KRequestPending);
  TBool waiting = ETrue;
  TInt runsInside = 0;
  std::latch working(1);
  // At idle priority it re-arms on each run while waiting is true, so it is ready on every round
  // of the wait.
  CFunctionActive idle(CActive::EPriorityIdle);
  idle.iRunL = [&] {
    if (!waiting) return;
    // Only the first run lets the reader go, so done is completed while the object is busy.
    if (++runsInside == 1) working.count_down();
    idle.ArmAndComplete();
  };
  idle.ArmAndComplete();
  const TThreadId self = RThread().Id();
  std::thread reader([&] {
    working.wait();
    CompleteInThread(self, done);
  });
  // It must return once done completes, even though idle is always ready.
  iServer->ServeUntil(done);
  // From here on a run of idle does not re-arm.
  waiting = EFalse;
  reader.join();
  EXPECT_GE(runsInside, 1);
  RunReady();
  // The last run inside the wait re-armed once more, so exactly one run follows. That run sees
  // waiting false and stops, leaving the object inactive.
  EXPECT_EQ(idle.iRuns, runsInside + 1);
  EXPECT_FALSE(idle.IsActive());
}

// The caller's own further completions, which only it can tell apart, are
// handed to it on the round their signal is taken, and not given back;
// every other signal is given back when the wait ends.
TEST_F(ServerTest, ServeUntilHandsTheCallersOwnCompletionsToItAndGivesOthersBack) {
  struct TCaller {
    TRequestStatus iDone = KRequestPending;
    TRequestStatus iOwn = KRequestPending;
    TBool iOwnHandled = EFalse;
    TInt iCalls = 0;
    static TInt Serve(TAny* aCaller) {
      TCaller& caller = *static_cast<TCaller*>(aCaller);
      // Call 1 comes for the outer signal, completed before the wait; completing iOwn here adds
      // the caller's own signal for the next round.
      if (++caller.iCalls == 1) {
        // The first signal is the outer completion's: the caller's own
        // comes after it.
        TRequestStatus* own = &caller.iOwn;
        User::RequestComplete(own, KErrNone);
        return 0;
      }
      // Returning 0 tells ServeUntil the signal was not the caller's; iOwnHandled stops the own
      // completion from being claimed twice.
      if (caller.iOwnHandled || caller.iOwn == KRequestPending) return 0;
      caller.iOwnHandled = ETrue;
      // Its handling ends the wait.
      TRequestStatus* done = &caller.iDone;
      User::RequestComplete(done, KErrNone);
      // Returning 1 claims the signal as the caller's own, so it is not given back.
      return 1;
    }
  } caller;
  TRequestStatus outer(KRequestPending);
  TRequestStatus* status = &outer;
  // This signal is pending before the wait starts, and neither done nor iOwn accounts for it.
  User::RequestComplete(status, 3);  // a completion the wait does not know
  iServer->ServeUntil(caller.iDone, TCallBack(&TCaller::Serve, &caller));
  EXPECT_TRUE(caller.iOwnHandled);
  // Two calls: one for the outer signal and one for iOwn's.
  EXPECT_EQ(caller.iCalls, 2) << "one call for each signal but aDone's";
  // It returns at once only because ServeUntil gave the outer signal back, and the value 3 is
  // intact.
  User::WaitForRequest(outer);
  EXPECT_EQ(outer.Int(), 3);
}

TEST_F(ServerTest, AFunctionNumberThatIsNegativeAsAnIntIsAnOrdinaryMessage) {
  RunClient([] {
    RTestSession session;
    ASSERT_EQ(session.Connect(), KErrNone);
    EXPECT_EQ(session.SendReceive(KAddressFunction), KErrNone);
    session.Close();
  });
  EXPECT_EQ(iServer->iLog, (std::vector<TInt>{KAddressFunction}));
  EXPECT_EQ(iServer->iSessionsMade, 1);
}

TEST_F(ServerTest, CloseDisconnectsTheSession) {
  RunClient([] {
    RTestSession session;
    ASSERT_EQ(session.Connect(), KErrNone);
    session.Close();
  });
  EXPECT_EQ(iServer->iSessionsMade, 1);
  // Close reaches the server as a disconnect, which deletes the one session made.
  EXPECT_EQ(*iServer->iSessionsDeleted, 1);
}

TEST_F(ServerTest, TheEndOfTheClientThreadDisconnectsItsSessions) {
  RTestSession session;  // outlives the thread, never closed by it
  RunClient([&session] { ASSERT_EQ(session.Connect(), KErrNone); });
  // The client thread has ended without Close, and running the scheduler lets the server handle
  // the disconnect that this brings about.
  RunReady();
  EXPECT_EQ(*iServer->iSessionsDeleted, 1);
  session.Close();  // the handle is dropped without a second disconnect
  RunReady();
  // The count stays 1: the later Close does not delete the session a second time.
  EXPECT_EQ(*iServer->iSessionsDeleted, 1);
}

TEST_F(ServerTest, APanickedClientIsRecordedAndItsLaterSendsFail) {
  RunClient([] {
    RTestSession session;
    ASSERT_EQ(session.Connect(), KErrNone);
    TExitCategoryName category;
    TInt reason = 0;
    EXPECT_FALSE(session.ClientPanicked(category, reason));
    EXPECT_EQ(session.SendReceive(EPanicAndComplete), KErrDied);
    ASSERT_TRUE(session.ClientPanicked(category, reason));
    EXPECT_TRUE(category == KPanicCategory);
    EXPECT_EQ(reason, 7);
    // Once the client is panicked, Send, SendReceive and asynchronous SendReceive all fail with
    // KErrServerTerminated, and none reach the log.
    EXPECT_EQ(session.Send(ERecord, TIpcArgs(1)), KErrServerTerminated);
    EXPECT_EQ(session.SendReceive(ERecord, TIpcArgs(2)), KErrServerTerminated);
    TRequestStatus status;
    session.SendReceive(ERecord, TIpcArgs(3), status);
    User::WaitForRequest(status);
    EXPECT_EQ(status.Int(), KErrServerTerminated);
    session.Close();
  });
  EXPECT_TRUE(iServer->iLog.empty());
}

TEST_F(ServerTest, SendWithoutAFreeSlotFailsWithServerBusy) {
  RunClient([] {
    RTestSession session;
    ASSERT_EQ(session.Connect(1), KErrNone);
    // EHold takes the only slot and is never completed by itself.
    EXPECT_EQ(session.Send(EHold), KErrNone);
    // Both the plain Send and the asynchronous SendReceive find no free slot.
    EXPECT_EQ(session.Send(ERecord, TIpcArgs(1)), KErrServerBusy);
    TRequestStatus status;
    session.SendReceive(ERecord, TIpcArgs(2), status);
    User::WaitForRequest(status);
    EXPECT_EQ(status.Int(), KErrServerBusy);
    EXPECT_EQ(session.SendReceive(EReleaseHeld), KErrNone);  // synchronous: needs no slot
    // The released slot is free again, so only 3 is logged.
    EXPECT_EQ(session.Send(ERecord, TIpcArgs(3)), KErrNone);
    session.Close();
  });
  EXPECT_EQ(iServer->iLog, (std::vector<TInt>{3}));
}

TEST_F(ServerTest, ALeaveInServiceLCompletesTheMessageWithTheLeaveCode) {
  RunClient([] {
    RTestSession session;
    ASSERT_EQ(session.Connect(), KErrNone);
    EXPECT_EQ(session.SendReceive(ELeaveWith, TIpcArgs(-21)), -21);
    // After a leave, the server still receives and answers the next message.
    EXPECT_EQ(session.SendReceive(EEcho, TIpcArgs(3)), 3);  // the server goes on receiving
    session.Close();
  });
}

// The server goes away while a client holds a session and has messages
// outstanding.
TEST_F(ServerTest, DestroyingTheServerFailsOutstandingAndLaterMessages) {
  RSemaphore stopped;
  RSemaphore sent;
  RSemaphore serverGone;
  ASSERT_EQ(stopped.CreateLocal(0), KErrNone);
  ASSERT_EQ(sent.CreateLocal(0), KErrNone);
  ASSERT_EQ(serverGone.CreateLocal(0), KErrNone);
  // Below idle priority, it runs only when nothing else is ready. Its RunL stops the scheduler
  // once the client has signalled that it connected.
  CFunctionActive connected(CActive::EPriorityIdle - 1, [] { CActiveScheduler::Stop(); });
  // Armed without being completed: only the client thread's RequestComplete makes it ready.
  connected.Arm();
  const TThreadId serverThread = RThread().Id();
  std::thread client([&] {
    RTestSession session;
    ASSERT_EQ(session.Connect(), KErrNone);
    RThread thread;
    ASSERT_EQ(thread.Open(serverThread), KErrNone);
    TRequestStatus* status = &connected.iStatus;
    // The completion must be made through a handle to the server thread, because the active object
    // belongs to that thread.
    thread.RequestComplete(status, KErrNone);
    thread.Close();
    // stopped is signalled only after Start returns, so both messages below stay unserved.
    stopped.Wait();  // from here on the server does not run
    TRequestStatus first;
    TRequestStatus second;
    session.SendReceive(EEcho, TIpcArgs(1), first);
    session.SendReceive(EEcho, TIpcArgs(2), second);
    sent.Signal();
    serverGone.Wait();
    User::WaitForRequest(first);
    User::WaitForRequest(second);
    EXPECT_EQ(first.Int(), KErrServerTerminated);
    EXPECT_EQ(second.Int(), KErrServerTerminated);
    EXPECT_EQ(session.Send(ERecord), KErrServerTerminated);
    EXPECT_EQ(session.SendReceive(EEcho), KErrServerTerminated);
    session.Close();
  });
  // Start serves the connect and returns when the connected object stops the scheduler.
  CActiveScheduler::Start();  // serves the connect, then stops
  stopped.Signal();
  sent.Wait();
  // Deleting the server fails the two outstanding messages with KErrServerTerminated and frees the
  // name.
  delete iServer;
  iServer = nullptr;
  serverGone.Signal();
  client.join();
  stopped.Close();
  sent.Close();
  serverGone.Close();

  RTestSession late;
  EXPECT_EQ(late.Connect(), KErrNotFound);  // the name is free again
}

TEST_F(ServerTest, RMessageReadsAndWritesTheClientsDescriptors) {
  _LIT8(KHello, "hello");
  TBuf8<4> target8;
  TBuf16<8> target16;
  target8.Copy(Des8("ab"));
  target16.Copy(TPtrC16(u"xy"));
  iServer->iInspect = [&](const RMessage2& aMessage) {
    // Argument 0: const 8-bit "hello"; 1: 8-bit "ab" of 4; 2: 16-bit "xy" of 8; 3: an integer.
    EXPECT_EQ(aMessage.GetDesLength(0), 5);
    EXPECT_EQ(aMessage.GetDesLength(1), 2);
    EXPECT_EQ(aMessage.GetDesLength(2), 2);
    EXPECT_EQ(aMessage.GetDesLength(3), KErrBadDescriptor);
    EXPECT_EQ(aMessage.GetDesMaxLength(0), 5);
    EXPECT_EQ(aMessage.GetDesMaxLength(1), 4);
    EXPECT_EQ(aMessage.GetDesMaxLength(2), 8);
    EXPECT_EQ(aMessage.GetDesMaxLength(3), KErrBadDescriptor);

    struct TReadCase {
      TInt iParam;
      TInt iOffset;
      TInt iResult;
      const char* iText;
    };
    // Offset 2 of "hello" reads "llo". Offset 6 is past the length and gives KErrArgument. A
    // 16-bit or integer argument read into an 8-bit buffer gives KErrBadDescriptor.
    const TReadCase reads8[] = {
        {0, 0, KErrNone, "hello"}, {0, 2, KErrNone, "llo"},       {0, 6, KErrArgument, ""},
        {1, 0, KErrNone, "ab"},    {2, 0, KErrBadDescriptor, ""}, {3, 0, KErrBadDescriptor, ""},
    };
    for (const TReadCase& row : reads8) {
      TBuf8<8> read;
      EXPECT_EQ(aMessage.Read(row.iParam, read, row.iOffset), row.iResult) << row.iParam << "," << row.iOffset;
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(read.Ptr()), read.Length()), row.iText);
    }
    TBuf8<3> shortRead;
    // The 3-byte buffer receives "hel" and the call still reports KErrOverflow.
    EXPECT_EQ(aMessage.Read(0, shortRead), KErrOverflow);
    EXPECT_TRUE(shortRead == Des8("hel"));
    TBuf16<8> read16;
    EXPECT_EQ(aMessage.Read(2, read16), KErrNone);
    EXPECT_TRUE(read16 == TPtrC16(u"xy"));
    EXPECT_EQ(aMessage.Read(0, read16), KErrBadDescriptor);

    // Offset 2 appends after "ab", giving "abcd", which fills the maximum length of 4.
    EXPECT_EQ(aMessage.Write(1, Des8("cd"), 2), KErrNone);
    EXPECT_TRUE(target8 == Des8("abcd"));
    // Five bytes exceed the maximum of 4, so the write fails and leaves the target as it was.
    EXPECT_EQ(aMessage.Write(1, Des8("12345")), KErrOverflow);
    EXPECT_TRUE(target8 == Des8("abcd"));
    // Offset 5 lies beyond the target's 4 bytes.
    EXPECT_EQ(aMessage.Write(1, Des8("z"), 5), KErrArgument);
    // A const descriptor cannot be written, and argument 2 is 16-bit, so an 8-bit write to either
    // fails.
    EXPECT_EQ(aMessage.Write(0, Des8("no")), KErrBadDescriptor);
    EXPECT_EQ(aMessage.Write(2, Des8("no")), KErrBadDescriptor);
    // Offset 1 into "xy" replaces the y, giving "xz".
    EXPECT_EQ(aMessage.Write(2, TPtrC16(u"z"), 1), KErrNone);
    EXPECT_TRUE(target16 == TPtrC16(u"xz"));
  };
  RunClient([&] {
    RTestSession session;
    ASSERT_EQ(session.Connect(), KErrNone);
    const TDesC8& hello = KHello;
    // Descriptors are passed by pointer and 5 as a plain integer, matching arguments 0 to 3 above.
    EXPECT_EQ(session.SendReceive(EInspect, TIpcArgs(&hello, &target8, &target16, 5)), KErrNone);
    session.Close();
  });
}

TEST_F(ServerTest, FindServerMatchesTheProcesssServerNames) {
  const TFullName KOther = ProcessName(u"Euser", u"TestOther");
  CTestServer other;
  other.StartL(KOther);
  struct TFindCase {
    TFullName iPattern;
    std::vector<TFullName> iExpected;
  };
  // The cases cover an exact name, "*" and "?" wildcards, a lower-case prefix that matches
  // nothing, and a missing name.
  const TFindCase cases[] = {
      {KServerName, {KServerName}},
      {ProcessName(u"Euser", u"Test*"), {KOther, KServerName}},
      {ProcessName(u"Euser", u"T?st*r"), {KOther, KServerName}},
      {ProcessName(u"euser", u"*"), {}},
      {ProcessName(u"NoSuch", u""), {}},
  };
  for (const TFindCase& row : cases) {
    TFindServer find(row.iPattern);
    TFullName name;
    for (const TFullName& expected : row.iExpected) {
      ASSERT_EQ(find.Next(name), KErrNone);
      EXPECT_TRUE(name == expected);
    }
    // After the expected names, one more Next reports KErrNotFound.
    EXPECT_EQ(find.Next(name), KErrNotFound);
  }
}

}  // namespace
