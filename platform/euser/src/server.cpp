// Servers: the process's server names, CServerLink's message queue,
// CServer2 and TFindServer.
#include "ipc.h"
#include "thread_record.h"

#include "transport.h"

#include <map>

namespace {

struct TServerNames {
  std::mutex iLock;
  std::map<std::u16string, CServerLink*> iServers;
};

TServerNames& ServerNames() {
  static TServerNames* names = new TServerNames;  // lives as long as the process
  return *names;
}

// Whether aName matches aPattern, where * stands for any run of characters
// and ? for any one.
TBool Matches(std::u16string_view aPattern, std::u16string_view aName) {
  if (aPattern.empty()) {
    return aName.empty();
  }
  if (aPattern[0] == u'*') {
    for (size_t skip = 0; skip <= aName.size(); ++skip) {
      if (Matches(aPattern.substr(1), aName.substr(skip))) {
        return ETrue;
      }
    }
    return EFalse;
  }
  return !aName.empty() && (aPattern[0] == u'?' || aPattern[0] == aName[0]) &&
         Matches(aPattern.substr(1), aName.substr(1));
}

}  // namespace

// CServerLink

CServerLink* CServerLink::Register(const TDesC16& aName, TInt& aError) {
  const std::u16string name = ToString(aName);
  TServerNames& names = ServerNames();
  std::lock_guard lock(names.iLock);
  if (names.iServers.contains(name)) {
    aError = KErrAlreadyExists;
    return nullptr;
  }
  CServerLink* link = new (ELeave) CServerLink(name);
  aError = CServerTransport::Listen(aName, *link, link->iTransport);
  if (aError != KErrNone) {
    link->Release();
    return nullptr;
  }
  names.iServers.emplace(name, link);
  return link;
}

CServerLink* CServerLink::Find(const TDesC16& aName) {
  TServerNames& names = ServerNames();
  std::lock_guard lock(names.iLock);
  auto found = names.iServers.find(ToString(aName));
  if (found == names.iServers.end()) {
    return nullptr;
  }
  found->second->AddRef();
  return found->second;
}

TInt CServerLink::Deliver(CMessageRecord& aMessage) {
  std::lock_guard lock(iLock);
  if (!iAlive) {
    return KErrServerTerminated;
  }
  if (iReceiver) {
    iDelivered = &aMessage;
    CThreadRecord* receiver = iReceiver;
    iReceiver = nullptr;
    receiver->RequestComplete(iReceiveStatus, KErrNone);
    receiver->Release();
  } else {
    aMessage.iNextQueued = nullptr;
    (iQueueTail ? iQueueTail->iNextQueued : iQueueHead) = &aMessage;
    iQueueTail = &aMessage;
  }
  return KErrNone;
}

void CServerLink::Receive(TRequestStatus& aStatus) {
  std::lock_guard lock(iLock);
  aStatus = KRequestPending;
  iReceiveStatus = &aStatus;
  CThreadRecord& self = CThreadRecord::Current();
  if (!iQueueHead) {
    self.AddRef();
    iReceiver = &self;
  } else {
    iDelivered = iQueueHead;
    iQueueHead = iQueueHead->iNextQueued;
    if (!iQueueHead) {
      iQueueTail = nullptr;
    }
    iDelivered->iNextQueued = nullptr;
    self.RequestComplete(iReceiveStatus, KErrNone);
  }
}

CMessageRecord* CServerLink::TakeDelivered() {
  std::lock_guard lock(iLock);
  CMessageRecord* message = iDelivered;
  iDelivered = nullptr;
  return message;
}

void CServerLink::CancelReceive() {
  std::lock_guard lock(iLock);
  if (CThreadRecord* receiver = iReceiver) {
    iReceiver = nullptr;
    receiver->RequestComplete(iReceiveStatus, KErrCancel);
    receiver->Release();
  }
}

CServerLink::~CServerLink() { delete iTransport; }

void CServerLink::Close() {
  {
    TServerNames& names = ServerNames();
    std::lock_guard lock(names.iLock);
    names.iServers.erase(iName);
  }
  iTransport->Stop();
  CMessageRecord* left = nullptr;
  {
    std::lock_guard lock(iLock);
    iAlive = EFalse;
    left = iQueueHead;
    iQueueHead = iQueueTail = nullptr;
    if (iDelivered) {
      iDelivered->iNextQueued = left;
      left = iDelivered;
      iDelivered = nullptr;
    }
  }
  while (CMessageRecord* message = left) {
    left = message->iNextQueued;
    message->iNextQueued = nullptr;
    CompleteMessage(*message, KErrServerTerminated);
  }
}

// CServer2

CServer2::CServer2(TInt aPriority, TServerType) : CActive(aPriority), iLink(nullptr), iSessions(nullptr) {}

CServer2::~CServer2() {
  Cancel();
  // The queue first: a disconnect still in it lives in its session's link,
  // which deleting the session may free.
  if (iLink) {
    iLink->Close();
  }
  while (iSessions) {
    delete iSessions;
  }
  if (iLink) {
    iLink->Release();
  }
}

void CServer2::StartL(const TDesC16& aName) {
  TInt error;
  iLink = CServerLink::Register(aName, error);
  User::LeaveIfError(error);
  CActiveScheduler::Add(this);
  ReStart();
}

void CServer2::ReStart() {
  if (IsActive()) return;  // a nested ServeUntil received again already
  iLink->Receive(iStatus);
  SetActive();
}

void CServer2::DoCancel() { iLink->CancelReceive(); }

void CServer2::RunL() {
  HandleL(*iLink->TakeDelivered());
  ReStart();
}

void CServer2::ServeUntil(TRequestStatus& aDone, const TCallBack& aServe) {
  const RMessage2 outer = iMessage;
  ReStart();
  // Each signal is aDone's, a completion that aServe handles, or an
  // object's; one that is none of these belongs to whoever waits further
  // out, who gets it back. aDone comes first: an object that is ready on
  // every round would otherwise take the signal of aDone's completion
  // each time, and the wait would never end.
  TInt othersSignals = 0;
  for (;;) {
    User::WaitForAnyRequest();
    if (aDone != KRequestPending) break;
    if (aServe.CallBack()) continue;
    TInt error;
    if (!CActiveScheduler::RunIfReady(error, CActive::EPriorityIdle)) ++othersSignals;
  }
  iMessage = outer;
  CThreadRecord::Current().RequestSemaphore().Signal(othersSignals);
}

void CServer2::HandleL(CMessageRecord& aMessage) {
  iMessage = RMessage2(aMessage);
  CServerSessionEnd& link = *aMessage.iSession;
  switch (aMessage.iKind) {
    case EMessageConnect:
      Connect(link, aMessage.iVersion);
      break;
    case EMessageDisconnect:
      // The disconnect message belongs to the link, which deleting the
      // session may free: it needs no completion.
      iMessage = RMessage2();
      delete link.iSession;
      break;
    case EMessageRequest:
      link.iSession->ServiceL(iMessage);
      break;
  }
}

void CServer2::Connect(CServerSessionEnd& aLink, const TVersion& aVersion) {
  CSession2* session = nullptr;
  TRAPD(error, session = NewSessionL(aVersion, iMessage));
  if (error == KErrNone) {
    session->iServer = this;
    session->iLink = &aLink;
    session->iNextSession = iSessions;
    iSessions = session;
    aLink.iSession = session;
    aLink.AddRef();  // the session's
  }
  iMessage.Complete(error);
}

TInt CServer2::RunError(TInt aError) {
  if (!iMessage.IsNull()) {
    iMessage.Complete(aError);
  }
  ReStart();
  return KErrNone;
}

// TFindServer

TFindServer::TFindServer(const TDesC16& aMatch) : iStarted(EFalse) { iMatch.Copy(aMatch.Left(iMatch.MaxLength())); }

TInt TFindServer::Next(TFullName& aResult) {
  const std::u16string pattern = ToString(iMatch);
  const std::u16string last = ToString(iLast);
  for (const std::u16string& name : PublishedServerNames()) {
    if ((!iStarted || name > last) && Matches(pattern, name) && name.size() <= size_t(aResult.MaxLength())) {
      iLast.Copy(ToDes(name));
      iStarted = ETrue;
      aResult.Copy(ToDes(name));
      return KErrNone;
    }
  }
  return KErrNotFound;
}
