// The toolkit server: start-up, sessions, and the execution of one request
// that came through a pipe.
#include <tavoserver.h>

#include <requestchannel.h>

#include "convertcallback.h"
#include "display.h"

#include "serversideconnectionprovider.h"
#include "tavoclientsessionforserver.h"
#include "tavoserversession.h"

namespace {

_LIT(KServerNamePrefix, "TavoServer_");
_LIT(KServerPanic, "TavoServer");

const TInt KVersionMajor = 0;
const TInt KVersionMinor = 0;
const TInt KVersionBuild = 1;

// The object kind of a request code, in its upper 16 bits.
const TInt KKindMask = TInt(0xFFFF0000);
const TInt KImageKind = 0x170000;

}  // namespace

TavoServer::TavoServer(CEikAppUi* aAppUi, MDisplayObserver* aDisplayObserver)
    : CServer2(0, ESharableSessions),
      fConnectionProvider(nullptr),
      fDisplayObserver(aDisplayObserver),
      fAppUi(aAppUi),
      fInThreadClient(nullptr),
      fPreviousTls(nullptr) {}

TavoServer::~TavoServer() {
  // Java threads still waiting for an image are answered (failed) first.
  CConvertCallBack::CancelPending();
  // Only the client this server installed goes, and the slot gets back
  // what it held before (a server that failed to start must not take the
  // running server's client with it).
  if (fInThreadClient) {
    if (Dll::Tls() == fInThreadClient) {
      Dll::SetTls(fPreviousTls);
    }
    delete fInThreadClient;
  }
  // A display that Java never disposed outlives the server: its poster
  // must not reach the provider any more.
  CDisplay::ConnectionProviderGone(fConnectionProvider);
  delete fConnectionProvider;
  // The graphics peers belong to their widgets and images.
  fGraphicsPeerArray.Reset();
}

void TavoServer::GetServerName(TDes16& aName) { GetServerName(aName, RProcess().Id()); }

void TavoServer::GetServerName(TDes16& aName, TProcessId aProcessId) {
  aName.Append(KServerNamePrefix);
  aName.AppendNum(TInt(TUint(aProcessId)));
}

void TavoServer::StartL(const TDesC16& aName) {
  fConnectionProvider = new (ELeave) TServerSideConnectionProvider(this);
  fInThreadClient = new (ELeave) TavoClientSessionForServer(this);
  fPreviousTls = Dll::Tls();
  User::LeaveIfError(Dll::SetTls(fInThreadClient));
  CServer2::StartL(aName);
}

CSession2* TavoServer::NewSessionL(const TVersion& aVersion, const RMessage2& aMessage) const {
  // Requests carry addresses in the client's memory: only the threads of
  // this process can be clients.
  if (aMessage.ClientProcessId() != RProcess().Id()) {
    User::Leave(KErrPermissionDenied);
  }
  if (aVersion.iMajor != KVersionMajor || aVersion.iMinor != KVersionMinor || aVersion.iBuild != KVersionBuild) {
    User::Leave(KErrNotSupported);
  }
  return new (ELeave) TavoServerSession(const_cast<TavoServer*>(this));
}

TInt TavoServer::RunError(TInt aError) {
  // The panic is recorded first; the completion then wakes nobody (the
  // client's Send has no status) and frees the message's slot, which holds
  // the session.
  const RMessage2& message = Message();
  message.Panic(KServerPanic, aError);
  if (!message.IsNull()) {
    message.Complete(aError);
  }
  ReStart();
  return KErrNone;
}

void TavoServer::HandleMessage(TMessagePipe* aPipe) {
  // A request served while an outer one waits for Java threads gives the
  // outer pipe back; otherwise there is none.
  TMessagePipe* outer = fConnectionProvider->GetPipe();
  fConnectionProvider->SetPipe(aPipe);
  const TMessage& message = *aPipe->message;
  HandleMessage(message.msg, message.i0, message.i1, message.i2, message.i3, nullptr);
  // An image request that its decoder answers later leaves the pipe set.
  fConnectionProvider->SetPipe(outer);
}

void TavoServer::HandleMessage(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3, TSignal* aNextSignal) {
  // A handler that leaves fails its own request, nothing more: the
  // requesting thread gets 0 and the leave code, and both the thread's
  // session and the code that posted the event it runs (for a nested
  // request) go on.
  TRAPD(error, ExecuteL(aCode, a0, a1, a2, a3, aNextSignal));
  if (error != KErrNone) {
    fConnectionProvider->Fail(error, aNextSignal);
  }
}

void TavoServer::ExecuteL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3, TSignal* aNextSignal) {
  if ((aCode & KKindMask) == KImageKind) {
    ServiceImageL(aCode, a0, a1, a2, a3, aNextSignal);
  } else {
    fConnectionProvider->Answer(ServiceDispatchL(aCode, a0, a1, a2, a3), aNextSignal);
  }
}

void TavoServerSession::ServiceL(const RMessage2& aMessage) {
  fServer->HandleMessage(static_cast<TMessagePipe*>(Address32::ToAddress(TUint32(aMessage.Function()))));
  aMessage.Complete(KErrNone);
}

// Export 2 (exports.cpp), apart from the table of exports, which names
// every native through the lookup.
extern "C" TavoServer* StartTavoServerL(CEikAppUi* aAppUi, MDisplayObserver* aDisplayObserver, RFileLogger*) {
  TavoServer* server = new (ELeave) TavoServer(aAppUi, aDisplayObserver);
  CleanupStack::PushL(server);
  TFullName name;
  TavoServer::GetServerName(name);
  server->StartL(name);
  CleanupStack::Pop(server);
  return server;
}
