// Sessions: the client handle RSessionBase, the server's CSession2, the
// owner of a client end, and the link between the two ends within one
// process with the session's message slots.
#include "ipc.h"

#include "transport.h"

#include <unistd.h>

namespace {

// The upper bound on a session's message slots: CreateSession rejects any count above it, or below
// zero, with KErrArgument.
const TInt KMaxMessageSlots = 255;

}  // namespace

// CClientSessionEnd

// The exit list holds a reference on the end: whoever takes the end off
// the list (the ending thread, or Close) releases it.
void CClientSessionEnd::SetOwner(CThreadRecord& aOwner) {
  // Two references are taken: one on the owner's record, given back by whichever of ForgetOwner
  // and ThreadExiting takes iOwner first, and one on this end for the exit list.
  aOwner.AddRef();
  iOwner = &aOwner;
  AddRef();
  aOwner.AddExitObserver(*this);
}

void CClientSessionEnd::ForgetOwner() {
  // The exchange lets only one of ForgetOwner and ThreadExiting get the owner; the other sees null
  // and leaves the owner reference alone.
  if (CThreadRecord* owner = iOwner.exchange(nullptr)) {
    // The list's reference is released here only when the end was still on the list; once Exited
    // has taken it off, ThreadExiting releases it.
    if (owner->RemoveExitObserver(*this)) {
      Release();
    }
    owner->Release();
  }
}

// Called by the owner's Exited after it has taken this end off the list: the session is
// disconnected as the thread ends, and the list's reference is released last.
void CClientSessionEnd::ThreadExiting() {
  Disconnect();
  if (CThreadRecord* owner = iOwner.exchange(nullptr)) {
    owner->Release();
  }
  Release();
}

// CSessionLink

CSessionLink::CSessionLink(CServerLink& aServer, TInt aSlots) : iServer(aServer), iSlots(aSlots) {
  // Every slot starts on the free list; iInSlot tells Complete to return the record to that list.
  for (CMessageRecord& slot : iSlots) {
    slot.iInSlot = ETrue;
    slot.iSession = this;
    slot.iNextFree = iFreeSlots;
    iFreeSlots = &slot;
  }
  // The disconnect message lives in the link itself, so disconnecting needs no allocation and
  // cannot fail for lack of memory.
  iDisconnect.iKind = EMessageDisconnect;
  iDisconnect.iSession = this;
}

// The link keeps the reference on the server link that ConnectInProcess got from
// CServerLink::Find.
CSessionLink::~CSessionLink() { iServer.Release(); }

// With no free slot the send fails with KErrServerBusy; a session created with zero slots
// therefore always gets it. Each slot in use holds a reference on the link until it is freed.
TInt CSessionLink::SendInSlot(TInt aFunction, const TIpcArgs& aArgs, TRequestStatus* aStatus) {
  CMessageRecord* slot;
  {
    std::lock_guard lock(iLock);
    if (iPanicked) {
      return KErrServerTerminated;
    }
    slot = iFreeSlots;
    if (!slot) {
      return KErrServerBusy;
    }
    iFreeSlots = slot->iNextFree;
  }
  AddRef();  // the slot's, until the message is completed
  slot->iFunction = aFunction;
  slot->iArgs = aArgs;
  slot->iClientStatus = aStatus;
  slot->iClient = &CThreadRecord::Current();
  slot->iClient->AddRef();
  const TInt error = iServer.Deliver(*slot);
  // On a failed delivery the client reference is dropped and the slot goes back to the free list,
  // which also drops the slot's link reference.
  if (error != KErrNone) {
    slot->iClient->Release();
    slot->iClient = nullptr;
    FreeSlot(*slot);
  }
  return error;
}

// Sends a record the caller owns rather than a slot: SendReceive and the connect message use
// records on the caller's stack.
TInt CSessionLink::Send(CMessageRecord& aMessage) {
  {
    std::lock_guard lock(iLock);
    if (iPanicked) {
      return KErrServerTerminated;
    }
  }
  aMessage.iSession = this;
  aMessage.iClient = &CThreadRecord::Current();
  aMessage.iClient->AddRef();
  const TInt error = iServer.Deliver(aMessage);
  if (error != KErrNone) {
    aMessage.iClient->Release();
    aMessage.iClient = nullptr;
  }
  return error;
}

TInt CSessionLink::SendReceive(TInt aFunction, const TIpcArgs& aArgs) {
  CMessageRecord message;
  message.iFunction = aFunction;
  message.iArgs = aArgs;
  TRequestStatus status = KRequestPending;
  message.iClientStatus = &status;
  const TInt error = Send(message);
  if (error != KErrNone) {
    return error;
  }
  // Complete reads all it needs from the record before waking this thread, so the stack record can
  // go once the wait returns.
  User::WaitForRequest(status);
  return status.Int();
}

void CSessionLink::Complete(CMessageRecord& aMessage, TInt aReason) {
  // Everything is read before the slot is freed or the client woken: the
  // record may be reused, or leave the client's stack, after either.
  CThreadRecord* client = aMessage.iClient;
  TRequestStatus* status = aMessage.iClientStatus;
  aMessage.iClient = nullptr;
  aMessage.iClientStatus = nullptr;
  // Only slot records go back to the free list; a caller's own record is left as it is.
  if (aMessage.iInSlot) {
    FreeSlot(aMessage);
  }
  // For a send made without a status the status is null, and RequestComplete then writes nothing;
  // the client reference is dropped either way.
  if (client) {
    client->RequestComplete(status, aReason);
    client->Release();
  }
}

// Besides returning the slot, drops the link reference that SendInSlot took for it.
void CSessionLink::FreeSlot(CMessageRecord& aMessage) {
  {
    std::lock_guard lock(iLock);
    aMessage.iNextFree = iFreeSlots;
    iFreeSlots = &aMessage;
  }
  Release();
}

void CSessionLink::Disconnect() {
  // The exchange delivers the disconnect at most once, whether it comes from Close or from the
  // owner thread's end.
  if (!iDisconnected.exchange(true)) {
    iServer.Deliver(iDisconnect);  // a server that is gone has deleted the session
  }
}

void CSessionLink::SetPanicked(const TDesC16& aCategory, TInt aReason) {
  std::lock_guard lock(iLock);
  // From here on Send and SendInSlot fail with KErrServerTerminated.
  iPanicked = ETrue;
  iPanicCategory = ToString(aCategory);
  iPanicReason = aReason;
}

TBool CSessionLink::Panicked(TDes16& aCategory, TInt& aReason) {
  std::lock_guard lock(iLock);
  if (iPanicked) {
    // The category is cut to fit the caller's buffer.
    aCategory.Copy(ToDes(iPanicCategory).Left(aCategory.MaxLength()));
    aReason = iPanicReason;
  }
  return iPanicked;
}

// Both ends of this link are in the calling process, so both ids are its process id.
TProcessId CSessionLink::ServerProcessId() const { return TProcessId(TUint64(getpid())); }
TProcessId CSessionLink::ClientProcessId() const { return TProcessId(TUint64(getpid())); }

// RSessionBase

namespace {

// A session with a server of this process.
TInt ConnectInProcess(CServerLink& aServer, const TVersion& aVersion, TInt aSlots, CClientSessionEnd*& aEnd) {
  // Takes over aServer's reference from CServerLink::Find: it is released here if the link cannot
  // be made, and otherwise the link holds it.
  CSessionLink* link = new (std::nothrow) CSessionLink(aServer, aSlots);
  if (!link) {
    aServer.Release();
    return KErrNoMemory;
  }
  CMessageRecord connect;
  connect.iKind = EMessageConnect;
  connect.iVersion = aVersion;
  TRequestStatus status = KRequestPending;
  connect.iClientStatus = &status;
  TInt error = link->Send(connect);
  if (error == KErrNone) {
    User::WaitForRequest(status);
    error = status.Int();
  }
  // On a failed connect the link is released and aEnd is left as it was.
  if (error != KErrNone) {
    link->Release();
    return error;
  }
  aEnd = link;
  return KErrNone;
}

}  // namespace

TInt RSessionBase::CreateSession(const TDesC16& aServer, const TVersion& aVersion, TInt aAsyncMessageSlots) {
  if (aAsyncMessageSlots < 0 || aAsyncMessageSlots > KMaxMessageSlots) {
    return KErrArgument;
  }
  CClientSessionEnd* end = nullptr;
  // A server of this process is looked up by name first; only when none is found is the server
  // reached through ConnectToServer.
  CServerLink* server = CServerLink::Find(aServer);
  const TInt error = server ? ConnectInProcess(*server, aVersion, aAsyncMessageSlots, end)
                            : ConnectToServer(aServer, aVersion, aAsyncMessageSlots, end);
  if (error != KErrNone) {
    return error;
  }
  // The calling thread becomes the owner only after a successful connect; if it ends before Close,
  // its exit disconnects the session.
  end->SetOwner(CThreadRecord::Current());
  iLink = end;
  return KErrNone;
}

void RSessionBase::Close() {
  // iLink is cleared first, so a second Close does nothing. The end is taken off its owner's exit
  // list before the disconnect, and the handle's reference is released last.
  if (CClientSessionEnd* link = iLink) {
    iLink = nullptr;
    link->ForgetOwner();
    link->Disconnect();
    link->Release();
  }
}

TBool RSessionBase::ClientPanicked(TExitCategoryName& aCategory, TInt& aReason) const {
  return iLink && iLink->Panicked(aCategory, aReason);
}

TProcessId RSessionBase::ServerProcessId() const { return iLink ? iLink->ServerProcessId() : TProcessId(); }

TInt RSessionBase::Send(TInt aFunction, const TIpcArgs& aArgs) const {
  return iLink ? iLink->SendInSlot(aFunction, aArgs, nullptr) : KErrBadHandle;
}

TInt RSessionBase::SendReceive(TInt aFunction, const TIpcArgs& aArgs) const {
  return iLink ? iLink->SendReceive(aFunction, aArgs) : KErrBadHandle;
}

void RSessionBase::SendReceive(TInt aFunction, const TIpcArgs& aArgs, TRequestStatus& aStatus) const {
  aStatus = KRequestPending;
  const TInt error = iLink ? iLink->SendInSlot(aFunction, aArgs, &aStatus) : KErrBadHandle;
  // Failures are reported through aStatus, so the caller gets a single completion and a signal
  // whether or not the send went out.
  if (error != KErrNone) {
    TRequestStatus* status = &aStatus;
    User::RequestComplete(status, error);
  }
}

// CSession2

CSession2::CSession2() : iServer(nullptr), iLink(nullptr), iNextSession(nullptr) {}

// Walks the server's singly linked session list by pointer to pointer to unlink this session.
CSession2::~CSession2() {
  if (iServer) {
    CSession2** link = &iServer->iSessions;
    while (*link != this) {
      link = &(*link)->iNextSession;
    }
    *link = iNextSession;
  }
  if (iLink) {
    // Clears the link's pointer to this session and releases the reference the link got in
    // Connect.
    iLink->iSession = nullptr;
    iLink->Release();
  }
}
