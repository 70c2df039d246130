// The shared state of servers, sessions and messages.
//
// A server's CServerLink carries its name and its queue of messages not
// yet taken; messages come into it from sessions of this process and,
// through the server's transport, from sessions of other processes.
// A session has two ends: the client's (CClientSessionEnd, held by
// RSessionBase) and the server's (CServerSessionEnd, held by CSession2 and
// named by each of its messages). Within one process both are one
// CSessionLink, which holds the session's message slots; across processes
// they are the two sides of a socket (transport.h). All are reference
// counted, since either end may go first.
#ifndef EUSER_SRC_IPC_H
#define EUSER_SRC_IPC_H

#include <e32base.h>

#include "thread_record.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class CServerSessionEnd;
class CServerTransport;

enum TMessageKind { EMessageConnect, EMessageDisconnect, EMessageRequest };

class CMessageRecord {
public:
  TMessageKind iKind = EMessageRequest;
  TInt iFunction = 0;
  TIpcArgs iArgs;
  TVersion iVersion;  // of a connect
  CServerSessionEnd* iSession = nullptr;
  // A client of this process:
  CThreadRecord* iClient = nullptr;         // with a reference, until completed
  TRequestStatus* iClientStatus = nullptr;  // null for Send and disconnect
  TBool iInSlot = EFalse;                   // one of the session's slots, which it holds a reference for
  CMessageRecord* iNextFree = nullptr;
  CMessageRecord* iNextQueued = nullptr;  // in the server's queue
};

// Hands the completion to the message's session, which wakes the client
// and frees the message. A disconnect needs none.
void CompleteMessage(CMessageRecord& aMessage, TInt aReason);

class CRefCounted {
public:
  void AddRef() { iRefs.fetch_add(1, std::memory_order_relaxed); }
  void Release() {
    if (iRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      delete this;
    }
  }

protected:
  virtual ~CRefCounted() = default;

private:
  std::atomic<TInt> iRefs{1};
};

class CServerLink : public CRefCounted {
public:
  // Registers a server name of this process, visible to the phone's other
  // processes; null with KErrAlreadyExists when any process has it.
  static CServerLink* Register(const TDesC16& aName, TInt& aError);
  // The live server of this process with that name, with a reference
  // taken, or null.
  static CServerLink* Find(const TDesC16& aName);

  // Any thread: hands the message to the server, or queues it.
  // KErrServerTerminated once the server is gone.
  TInt Deliver(CMessageRecord& aMessage);
  // The server's thread: completes aStatus when a message is there.
  void Receive(TRequestStatus& aStatus);
  CMessageRecord* TakeDelivered();
  void CancelReceive();
  // The server is destroyed: frees the name, ends the connections of other
  // processes and completes every message not taken with
  // KErrServerTerminated.
  void Close();

private:
  explicit CServerLink(const std::u16string& aName) : iName(aName) {}
  ~CServerLink();

  const std::u16string iName;
  CServerTransport* iTransport = nullptr;
  std::mutex iLock;  // guards the fields below
  TBool iAlive = ETrue;
  // The messages waiting for a receive, in order, linked through the
  // messages themselves: queueing allocates nothing.
  CMessageRecord* iQueueHead = nullptr;
  CMessageRecord* iQueueTail = nullptr;
  CMessageRecord* iDelivered = nullptr;  // completed the receive, not yet taken
  CThreadRecord* iReceiver = nullptr;    // while a receive is pending
  TRequestStatus* iReceiveStatus = nullptr;
};

// The server's end of a session.
class CServerSessionEnd : public virtual CRefCounted {
public:
  // Wakes the client with aReason (and, across processes, sends back what
  // the server wrote into its descriptors), and frees the message.
  virtual void Complete(CMessageRecord& aMessage, TInt aReason) = 0;
  virtual void SetPanicked(const TDesC16& aCategory, TInt aReason) = 0;
  virtual TProcessId ClientProcessId() const = 0;

  CSession2* iSession = nullptr;  // the server's thread only
};

// The client's end of a session: RSessionBase's.
class CClientSessionEnd : public virtual CRefCounted, public MThreadExitObserver {
public:
  // A message in one of the slots (asynchronous, or a Send when aStatus is
  // null), or one that waits for its answer; both fail at once on a dead
  // session.
  virtual TInt SendInSlot(TInt aFunction, const TIpcArgs& aArgs, TRequestStatus* aStatus) = 0;
  virtual TInt SendReceive(TInt aFunction, const TIpcArgs& aArgs) = 0;
  // The client's end is closed, by Close or when its thread ends: the
  // server gets the disconnect, once.
  virtual void Disconnect() = 0;
  virtual TBool Panicked(TDes16& aCategory, TInt& aReason) = 0;
  virtual TProcessId ServerProcessId() const = 0;

  // The thread that created the session, whose end closes it.
  void SetOwner(CThreadRecord& aOwner);
  void ForgetOwner();
  void ThreadExiting() override;

private:
  std::atomic<CThreadRecord*> iOwner{nullptr};  // with a reference
};

// Both ends of a session within one process.
class CSessionLink final : public CServerSessionEnd, public CClientSessionEnd {
public:
  CSessionLink(CServerLink& aServer, TInt aSlots);

  // Sends the connect (or any message in a record of the caller's).
  TInt Send(CMessageRecord& aMessage);

  TInt SendInSlot(TInt aFunction, const TIpcArgs& aArgs, TRequestStatus* aStatus) override;
  TInt SendReceive(TInt aFunction, const TIpcArgs& aArgs) override;
  void Disconnect() override;
  TBool Panicked(TDes16& aCategory, TInt& aReason) override;
  TProcessId ServerProcessId() const override;

  void Complete(CMessageRecord& aMessage, TInt aReason) override;
  void SetPanicked(const TDesC16& aCategory, TInt aReason) override;
  TProcessId ClientProcessId() const override;

private:
  ~CSessionLink();
  void FreeSlot(CMessageRecord& aMessage);

  CServerLink& iServer;  // with a reference
  std::vector<CMessageRecord> iSlots;
  CMessageRecord iDisconnect;
  std::atomic<bool> iDisconnected{false};
  std::mutex iLock;  // guards the fields below
  CMessageRecord* iFreeSlots = nullptr;
  TBool iPanicked = EFalse;
  std::u16string iPanicCategory;
  TInt iPanicReason = 0;
};

inline std::u16string ToString(const TDesC16& aDes) {
  return std::u16string(reinterpret_cast<const char16_t*>(aDes.Ptr()), aDes.Length());
}

inline TPtrC16 ToDes(const std::u16string& aText) {
  return TPtrC16(reinterpret_cast<const TText*>(aText.data()), TInt(aText.size()));
}

#endif
