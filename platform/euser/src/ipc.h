// The shared state of servers, sessions and messages within one process.
//
// A server's CServerLink carries its name and its queue of messages not
// yet taken; a session's CSessionLink is shared by the client handle and
// the server's CSession2, and holds the session's message slots. Both are
// reference counted, since either end may go first.
#ifndef EUSER_SRC_IPC_H
#define EUSER_SRC_IPC_H

#include <e32base.h>

#include "thread_record.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

enum TMessageKind { EMessageConnect, EMessageDisconnect, EMessageRequest };

class CMessageRecord {
public:
  TMessageKind iKind = EMessageRequest;
  TInt iFunction = 0;
  TIpcArgs iArgs;
  TVersion iVersion;  // of a connect
  CSessionLink* iSession = nullptr;
  CThreadRecord* iClient = nullptr;  // with a reference, until completed
  TRequestStatus* iClientStatus = nullptr;  // null for Send and disconnect
  TBool iInSlot = EFalse;  // one of the session's slots, which it holds a reference for
  CMessageRecord* iNextFree = nullptr;
};

// Completes the client's request (if it has one) and frees the message.
void CompleteMessage(CMessageRecord& aMessage, TInt aReason);

template <typename TSelf>
class TRefCounted {
public:
  void AddRef() { iRefs.fetch_add(1, std::memory_order_relaxed); }
  void Release() {
    if (iRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      delete static_cast<TSelf*>(this);
    }
  }

private:
  std::atomic<TInt> iRefs{1};
};

class CServerLink : public TRefCounted<CServerLink> {
public:
  // Registers a server name of this process; null with KErrAlreadyExists
  // when it is taken.
  static CServerLink* Register(const std::u16string& aName, TInt& aError);
  // The live server of that name with a reference taken, or null.
  static CServerLink* Find(const std::u16string& aName);

  // Any thread: hands the message to the server, or queues it.
  // KErrServerTerminated once the server is gone.
  TInt Deliver(CMessageRecord& aMessage);
  // The server's thread: completes aStatus when a message is there.
  void Receive(TRequestStatus& aStatus);
  CMessageRecord* TakeDelivered();
  void CancelReceive();
  // The server is destroyed: frees the name and completes every message
  // not taken with KErrServerTerminated.
  void Close();

private:
  friend class TRefCounted<CServerLink>;
  explicit CServerLink(const std::u16string& aName) : iName(aName) {}
  ~CServerLink() = default;

  const std::u16string iName;
  std::mutex iLock;  // guards the fields below
  TBool iAlive = ETrue;
  std::deque<CMessageRecord*> iQueue;
  CMessageRecord* iDelivered = nullptr;  // completed the receive, not yet taken
  CThreadRecord* iReceiver = nullptr;  // while a receive is pending
  TRequestStatus* iReceiveStatus = nullptr;
};

class CSessionLink final : public TRefCounted<CSessionLink>, public MThreadExitObserver {
public:
  CSessionLink(CServerLink& aServer, TInt aSlots);

  // A message in one of the slots (asynchronous), or in a record of the
  // caller's (synchronous); both fail at once on a dead session.
  TInt SendInSlot(TInt aFunction, const TIpcArgs& aArgs, TRequestStatus* aStatus);
  TInt Send(CMessageRecord& aMessage);
  void FreeSlot(CMessageRecord& aMessage);

  // The client's end is closed, by Close or when its thread ends: the
  // server gets the disconnect, once.
  void Disconnect();
  void ThreadExiting() override;
  // The thread that created the session, whose end closes it.
  void SetOwner(CThreadRecord& aOwner);
  void ForgetOwner();

  void SetPanicked(const TDesC16& aCategory, TInt aReason);
  TBool Panicked(TDes16& aCategory, TInt& aReason);

  CSession2* iSession = nullptr;  // the server's thread only

private:
  friend class TRefCounted<CSessionLink>;
  ~CSessionLink();

  CServerLink& iServer;  // with a reference
  std::vector<CMessageRecord> iSlots;
  CMessageRecord iDisconnect;
  std::atomic<bool> iDisconnected{false};
  std::atomic<CThreadRecord*> iOwner{nullptr};  // with a reference
  std::mutex iLock;  // guards the fields below
  CMessageRecord* iFreeSlots = nullptr;
  TBool iPanicked = EFalse;
  std::u16string iPanicCategory;
  TInt iPanicReason = 0;
};

inline std::u16string ToString(const TDesC16& aDes) {
  return std::u16string(reinterpret_cast<const char16_t*>(aDes.Ptr()), aDes.Length());
}

#endif
