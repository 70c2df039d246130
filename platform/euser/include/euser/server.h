// The client-server framework: servers, sessions and messages. A session
// with a server of the same process passes its messages as they are; one
// with a server of another process of the phone (of the same user, with
// the same emulator root) goes through a socket, and its descriptor
// arguments travel by value (at most 1 MB of them per message, counting a
// writable one at its maximum length; more fails with KErrTooBig).
#ifndef EUSER_SERVER_H
#define EUSER_SERVER_H

#include <e32def.h>
#include <euser/active.h>
#include <euser/address.h>
#include <euser/descriptor.h>
#include <euser/thread.h>
#include <euser/types.h>

class CSession2;
class CMessageRecord;
class CServerLink;
class CServerSessionEnd;
class CClientSessionEnd;

// Up to four message arguments, each an integer, an address or a
// descriptor; the descriptors are remembered with their kind for
// RMessagePtr2's Read and Write.
class TIpcArgs {
public:
  enum TNothing { ENothing };
  enum TArgType { EUnspecified, EDesC8, EDes8, EDesC16, EDes16 };
  static const TInt KMaxMessageArguments = 4;

  TIpcArgs() : iArgs(), iTypes() {}
  template <typename... TArg>
  requires(sizeof...(TArg) <= KMaxMessageArguments) explicit TIpcArgs(TArg... aArgs) : iArgs(), iTypes() {
    TInt index = 0;
    (Set(index++, aArgs), ...);
  }

  void Set(TInt aIndex, TNothing) { Assign(aIndex, 0, EUnspecified); }
  void Set(TInt aIndex, TInt aValue) { Assign(aIndex, aValue, EUnspecified); }
  void Set(TInt aIndex, const TAny* aValue) { Assign(aIndex, Address(aValue), EUnspecified); }
  void Set(TInt aIndex, const TDesC8* aValue) { Assign(aIndex, Address(aValue), EDesC8); }
  void Set(TInt aIndex, TDes8* aValue) { Assign(aIndex, Address(aValue), EDes8); }
  void Set(TInt aIndex, const TDesC16* aValue) { Assign(aIndex, Address(aValue), EDesC16); }
  void Set(TInt aIndex, TDes16* aValue) { Assign(aIndex, Address(aValue), EDes16); }

  TInt iArgs[KMaxMessageArguments];
  TArgType iTypes[KMaxMessageArguments];

private:
  static TInt Address(const TAny* aValue) { return TInt(Address32::ToValue(aValue)); }
  void Assign(TInt aIndex, TInt aValue, TArgType aType) {
    iArgs[aIndex] = aValue;
    iTypes[aIndex] = aType;
  }
};

// A message delivered to a server. Completing it (or panicking its client)
// through any copy ends this copy's hold on it.
class RMessagePtr2 {
public:
  RMessagePtr2() : iRecord(nullptr) {}
  TBool IsNull() const { return iRecord == nullptr; }
  // Completes the client's request with aReason.
  void Complete(TInt aReason) const;
  // The client thread cannot be killed here (it may be a thread of the Java
  // VM): the panic is recorded on its session, which is dead from then on,
  // so that the client's later sends fail at once. The message stays
  // open: the server may still complete it to wake the client.
  void Panic(const TDesC16& aCategory, TInt aReason) const;

  // The process of the session's client.
  TProcessId ClientProcessId() const;

  // The client's descriptor arguments. KErrBadDescriptor
  // when the argument is not a descriptor of that width (or not writable,
  // for Write); KErrOverflow when the target is too short (Read copies what
  // fits); KErrArgument for a negative offset.
  TInt Read(TInt aParam, TDes8& aDes, TInt aOffset = 0) const;
  TInt Read(TInt aParam, TDes16& aDes, TInt aOffset = 0) const;
  TInt Write(TInt aParam, const TDesC8& aDes, TInt aOffset = 0) const;
  TInt Write(TInt aParam, const TDesC16& aDes, TInt aOffset = 0) const;
  TInt GetDesLength(TInt aParam) const;
  TInt GetDesMaxLength(TInt aParam) const;

protected:
  mutable CMessageRecord* iRecord;
};

class RMessage2 : public RMessagePtr2 {
public:
  RMessage2();
  explicit RMessage2(CMessageRecord& aRecord);
  // The function number: any 32-bit value, an address too (connect and
  // disconnect travel as messages of their own kind, never as a function).
  TInt Function() const { return iFunction; }
  TInt Int0() const { return iArgs[0]; }
  TInt Int1() const { return iArgs[1]; }
  TInt Int2() const { return iArgs[2]; }
  TInt Int3() const { return iArgs[3]; }
  TAny* Ptr0() const { return Address(iArgs[0]); }
  TAny* Ptr1() const { return Address(iArgs[1]); }
  TAny* Ptr2() const { return Address(iArgs[2]); }
  TAny* Ptr3() const { return Address(iArgs[3]); }

private:
  static TAny* Address(TInt aArg) { return Address32::ToAddress(TUint32(aArg)); }

  TInt iFunction;
  TInt iArgs[TIpcArgs::KMaxMessageArguments];
};

// A server: an active object that takes its sessions' messages one at a
// time, in the order they were sent. RunL handles exactly one message and
// then receives the next: a connect creates the session through
// NewSessionL and completes with 0 or NewSessionL's leave code, a
// disconnect deletes the session, any other message goes to the session's
// ServiceL.
class CServer2 : public CActive {
public:
  enum TServerType { EUnsharableSessions, ESharableSessions };

  // Deletes the sessions, frees the name; messages not yet taken are
  // completed with KErrServerTerminated, and later sends fail with it.
  ~CServer2();
  // Adds the server to the thread's scheduler under aName; leaves with
  // KErrAlreadyExists when a server of any process of the phone has the
  // name, KErrBadName when it is empty or longer than 64 characters.
  void StartL(const TDesC16& aName);
  // Receives the next message: for a RunError that handled the failed one.
  void ReStart();
  const RMessage2& Message() const { return iMessage; }
  // This emulator's addition to the platform, which has no such function:
  // with it the toolkit's user-interface thread goes on serving the other
  // threads' requests while it waits for one of them.
  // Runs the thread's active scheduler until aDone completes: the messages
  // of any session that arrive are handled through RunL (its RunError
  // taking a leave), and the thread's other active objects (timers,
  // decoders, window-server events) run as they complete, the highest
  // priority first. aDone is looked at on every round, before anything
  // else runs, so that objects that complete again and again cannot keep
  // the wait going. aServe, when given, is called next on every round:
  // it answers non-zero when the signal taken was for a completion of the
  // caller's own that it has handled (further waits of the caller's,
  // which only it can tell apart). A signal that is none of these belongs
  // to whoever waits further out and is given back, once, when the wait
  // ends. Inside the handling of a message (RunL, a ServiceL) the server
  // receives again meanwhile; Message() is the nested message while it is
  // handled and the one being handled before afterwards.
  void ServeUntil(TRequestStatus& aDone, const TCallBack& aServe = TCallBack());

protected:
  CServer2(TInt aPriority, TServerType aType = EUnsharableSessions);
  virtual CSession2* NewSessionL(const TVersion& aVersion, const RMessage2& aMessage) const = 0;
  void RunL();
  // ServiceL left: completes the message with the error and receives the
  // next one.
  TInt RunError(TInt aError);
  void DoCancel();

private:
  // Hands a received message to its session, or connects or disconnects.
  void HandleL(CMessageRecord& aMessage);
  void Connect(CServerSessionEnd& aLink, const TVersion& aVersion);
  friend class CSession2;

  CServerLink* iLink;
  CSession2* iSessions;
  RMessage2 iMessage;
};

class CSession2 : public CBase {
public:
  // Leaves the server; the session's client gets KErrServerTerminated for
  // later sends.
  ~CSession2();
  virtual void ServiceL(const RMessage2& aMessage) = 0;

protected:
  CSession2();

private:
  friend class CServer2;
  CServer2* iServer;
  CServerSessionEnd* iLink;
  CSession2* iNextSession;
};

// The client end of a session. A session that its creating thread still
// holds when that thread ends is closed then.
class RSessionBase {
public:
  RSessionBase() : iLink(nullptr) {}
  // Sends the disconnect (without waiting for it) and drops the handle.
  void Close();
  // ETrue once the server has panicked this session's client, with the
  // panic's category and reason.
  TBool ClientPanicked(TExitCategoryName& aCategory, TInt& aReason) const;
  // The process of the server: the calling one for a server of this
  // process, else the one the operating system reports as the socket's
  // peer.
  TProcessId ServerProcessId() const;

protected:
  // Connects synchronously: KErrNotFound when no server has the name,
  // KErrPermissionDenied when another user's process has it, else the
  // server's answer (NewSessionL's leave code on refusal). A session ends
  // with KErrServerTerminated for its open and later requests when the
  // server's process ends.
  // aAsyncMessageSlots, 0 to 255, is the number of messages that may be
  // outstanding without a synchronous wait (Send and asynchronous
  // SendReceive).
  TInt CreateSession(const TDesC16& aServer, const TVersion& aVersion, TInt aAsyncMessageSlots);
  // Sends without a completion status, in one of the session's slots:
  // KErrServerBusy when every slot is taken, KErrServerTerminated when the
  // server is gone or has panicked this client.
  TInt Send(TInt aFunction, const TIpcArgs& aArgs = TIpcArgs()) const;
  // Waits for the server's completion and answers it, or a send error.
  TInt SendReceive(TInt aFunction, const TIpcArgs& aArgs = TIpcArgs()) const;
  // aStatus completes with the server's answer, or with a send error.
  void SendReceive(TInt aFunction, const TIpcArgs& aArgs, TRequestStatus& aStatus) const;

private:
  CClientSessionEnd* iLink;
};

// Finds the names of the phone's servers, in every process, that match a
// pattern (with * and ? wildcards), one per call of Next, in name order.
class TFindServer {
public:
  explicit TFindServer(const TDesC16& aMatch);
  // KErrNotFound when no further name matches.
  TInt Next(TFullName& aResult);

private:
  TFullName iMatch;
  TFullName iLast;  // the name Next gave last
  TBool iStarted;
};

#endif
