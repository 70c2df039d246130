// Sessions: the client handle RSessionBase, the server's CSession2, and
// the link between them with the session's message slots.
#include "ipc.h"

// CSessionLink

CSessionLink::CSessionLink(CServerLink& aServer, TInt aSlots) : iServer(aServer), iSlots(aSlots) {
  for (CMessageRecord& slot : iSlots) {
    slot.iInSlot = ETrue;
    slot.iSession = this;
    slot.iNextFree = iFreeSlots;
    iFreeSlots = &slot;
  }
  iDisconnect.iKind = EMessageDisconnect;
  iDisconnect.iSession = this;
}

CSessionLink::~CSessionLink() { iServer.Release(); }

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
  if (error != KErrNone) {
    slot->iClient->Release();
    slot->iClient = nullptr;
    FreeSlot(*slot);
  }
  return error;
}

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

void CSessionLink::FreeSlot(CMessageRecord& aMessage) {
  {
    std::lock_guard lock(iLock);
    aMessage.iNextFree = iFreeSlots;
    iFreeSlots = &aMessage;
  }
  Release();
}

void CSessionLink::Disconnect() {
  if (!iDisconnected.exchange(true)) {
    iServer.Deliver(iDisconnect);  // a server that is gone has deleted the session
  }
}

// The exit list holds a reference on the link: whoever takes the link off
// the list (the ending thread, or Close) releases it.
void CSessionLink::SetOwner(CThreadRecord& aOwner) {
  aOwner.AddRef();
  iOwner = &aOwner;
  AddRef();
  aOwner.AddExitObserver(*this);
}

void CSessionLink::ForgetOwner() {
  if (CThreadRecord* owner = iOwner.exchange(nullptr)) {
    if (owner->RemoveExitObserver(*this)) {
      Release();
    }
    owner->Release();
  }
}

void CSessionLink::ThreadExiting() {
  Disconnect();
  if (CThreadRecord* owner = iOwner.exchange(nullptr)) {
    owner->Release();
  }
  Release();
}

void CSessionLink::SetPanicked(const TDesC16& aCategory, TInt aReason) {
  std::lock_guard lock(iLock);
  iPanicked = ETrue;
  iPanicCategory = ToString(aCategory);
  iPanicReason = aReason;
}

TBool CSessionLink::Panicked(TDes16& aCategory, TInt& aReason) {
  std::lock_guard lock(iLock);
  if (iPanicked) {
    const TPtrC16 category(reinterpret_cast<const TText*>(iPanicCategory.data()), TInt(iPanicCategory.size()));
    aCategory.Copy(category.Left(aCategory.MaxLength()));
    aReason = iPanicReason;
  }
  return iPanicked;
}

// RSessionBase

TInt RSessionBase::CreateSession(const TDesC16& aServer, const TVersion& aVersion, TInt aAsyncMessageSlots) {
  if (aAsyncMessageSlots < 0) {
    return KErrArgument;
  }
  CServerLink* server = CServerLink::Find(ToString(aServer));
  if (!server) {
    return KErrNotFound;
  }
  CSessionLink* link = new (std::nothrow) CSessionLink(*server, aAsyncMessageSlots);
  if (!link) {
    server->Release();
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
  if (error != KErrNone) {
    link->Release();
    return error;
  }
  link->SetOwner(CThreadRecord::Current());
  iLink = link;
  return KErrNone;
}

void RSessionBase::Close() {
  if (CSessionLink* link = iLink) {
    iLink = nullptr;
    link->ForgetOwner();
    link->Disconnect();
    link->Release();
  }
}

TBool RSessionBase::ClientPanicked(TExitCategoryName& aCategory, TInt& aReason) const {
  return iLink && iLink->Panicked(aCategory, aReason);
}

TInt RSessionBase::Send(TInt aFunction, const TIpcArgs& aArgs) const {
  return iLink ? iLink->SendInSlot(aFunction, aArgs, nullptr) : KErrBadHandle;
}

TInt RSessionBase::SendReceive(TInt aFunction, const TIpcArgs& aArgs) const {
  if (!iLink) {
    return KErrBadHandle;
  }
  CMessageRecord message;
  message.iFunction = aFunction;
  message.iArgs = aArgs;
  TRequestStatus status = KRequestPending;
  message.iClientStatus = &status;
  const TInt error = iLink->Send(message);
  if (error != KErrNone) {
    return error;
  }
  User::WaitForRequest(status);
  return status.Int();
}

void RSessionBase::SendReceive(TInt aFunction, const TIpcArgs& aArgs, TRequestStatus& aStatus) const {
  aStatus = KRequestPending;
  const TInt error = iLink ? iLink->SendInSlot(aFunction, aArgs, &aStatus) : KErrBadHandle;
  if (error != KErrNone) {
    TRequestStatus* status = &aStatus;
    User::RequestComplete(status, error);
  }
}

// CSession2

CSession2::CSession2() : iServer(nullptr), iLink(nullptr), iNextSession(nullptr) {}

CSession2::~CSession2() {
  if (iServer) {
    CSession2** link = &iServer->iSessions;
    while (*link != this) {
      link = &(*link)->iNextSession;
    }
    *link = iNextSession;
  }
  if (iLink) {
    iLink->iSession = nullptr;
    iLink->Release();
  }
}
