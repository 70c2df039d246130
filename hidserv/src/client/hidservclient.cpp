// The HID host server's client session: start-up of the server and the
// messages of the session.
#include <hidservclient.h>

namespace VoskHidServ {

namespace {

const TInt KMajorVersion = 1;
const TInt KMinorVersion = 1;
const TInt KBuildVersion = 1;
const TInt KMessageSlots = 4;
// Two first clients may both find no semaphore; the one whose creation
// then loses opens the other's. A few rounds cover any interleaving of a
// creation with the last holder's close.
const TInt KSemaphoreAttempts = 5;

_LIT(KSvrFileName, "Z:\\sys\\bin\\hidserv.exe");

// The start-up semaphore, opened or created.
TInt OpenStartUpSemaphore(RSemaphore& aSemaphore) {
  const TUidName name = KSvrUid3.Name();
  TInt error = KErrNone;
  for (TInt attempt = 0; attempt < KSemaphoreAttempts; ++attempt) {
    error = aSemaphore.OpenGlobal(name, EOwnerProcess);
    if (error == KErrNotFound) {
      error = aSemaphore.CreateGlobal(name, 1, EOwnerProcess);
    }
    if (error != KErrAlreadyExists) {
      break;
    }
  }
  return error;
}

// Starts "hidserv.exe" and waits until it has registered, or ended.
TInt StartServerProcess() {
  RProcess server;
  TInt error = server.Create(KSvrExe, KNullDesC, TUidType(KNullUid, KNullUid, KSvrUid3));
  if (error != KErrNone) {
    return error;
  }
  TRequestStatus status;
  server.Rendezvous(status);
  if (status != KRequestPending) {
    server.Kill(0);
  } else {
    server.Resume();
  }
  User::WaitForRequest(status);
  // A server that panicked, or ended with a positive reason, has not
  // started: that is no success, whatever the number.
  error = server.ExitType() == EExitPanic || status.Int() > 0 ? KErrServerTerminated : status.Int();
  server.Close();
  return error;
}

// Makes sure the server runs. The start-up semaphore lets one client of
// the whole phone at a time look for the server and start it; the kernel
// gives it back when a client dies holding it.
TInt StartServer() {
  RSemaphore semaphore;
  TInt error = OpenStartUpSemaphore(semaphore);
  if (error != KErrNone) {
    return error;
  }
  semaphore.Wait();
  TFindServer find(KSvrName);
  TFullName name;
  error = find.Next(name);
  if (error == KErrNotFound) {
    error = StartServerProcess();
  }
  semaphore.Signal();
  semaphore.Close();
  return error;
}

// Whether the session's server is the HID host server's program, and not
// some other process that took its name.
TBool ServedByServerProgram(const RSessionBase& aSession) {
  RProcess server;
  if (server.Open(aSession.ServerProcessId()) != KErrNone) {
    return EFalse;
  }
  const TBool genuine = server.FileName() == KSvrFileName;
  server.Close();
  return genuine;
}

// An object as an 8-bit descriptor of its bytes.
template <typename T> TPtrC8 ConstPackage(const T& aObject) {
  return TPtrC8(reinterpret_cast<const TUint8*>(&aObject), sizeof aObject);
}

template <typename T> TPtr8 Package(T& aObject) {
  return TPtr8(reinterpret_cast<TUint8*>(&aObject), sizeof aObject, sizeof aObject);
}

}  // namespace

EXPORT_C TInt RHidServSession::Connect() {
  TInt error = StartServer();
  if (error == KErrNone) {
    error = CreateSession(KSvrName, Version(), KMessageSlots);
  }
  if (error == KErrNone && !ServedByServerProgram(*this)) {
    Close();
    error = KErrPermissionDenied;
  }
  return error;
}

EXPORT_C TVersion RHidServSession::Version() const { return TVersion(KMajorVersion, KMinorVersion, KBuildVersion); }

EXPORT_C TInt RHidServSession::Start(TService aService) const { return Send(EHidServStart, TIpcArgs(aService)); }

EXPORT_C TInt RHidServSession::Stop(TService aService) const { return Send(EHidServStop, TIpcArgs(aService)); }

EXPORT_C TInt RHidServSession::CancelReceiveRequest() const { return Send(EHidServCancelReceiveRequest); }

EXPORT_C TInt RHidServSession::CancelNotifyEvents() const { return Send(EHidServCancelNotifyEvents); }

EXPORT_C TInt RHidServSession::ConnectDevice(const TBTDevAddr& aAddr) const {
  const TPtrC8 address = ConstPackage(aAddr);
  return SendReceive(EHidServConnectDevice, TIpcArgs(&address));
}

EXPORT_C TInt RHidServSession::DisconnectDevice(const TBTDevAddr& aAddr) const {
  const TPtrC8 address = ConstPackage(aAddr);
  return SendReceive(EHidServDisconnectDevice, TIpcArgs(&address));
}

EXPORT_C TInt RHidServSession::Plugin(TUid& aUid) const {
  TPtr8 uid = Package(aUid);
  return SendReceive(EHidServPlugin, TIpcArgs(&uid));
}

EXPORT_C TInt RHidServSession::DeviceAddr(TBTDevAddr& aAddr) const {
  TPtr8 address = Package(aAddr);
  return SendReceive(EHidServDeviceAddr, TIpcArgs(&address));
}

EXPORT_C void RHidServSession::EnableHidAutoConnectOnBonding(TBool aEnable) const {
  SendReceive(EHidServEnableHidAutoConnectOnBonding, TIpcArgs(aEnable ? 1 : 0));
}

EXPORT_C void RHidServSession::SendPluginData(TRequestStatus& aStatus, TInt aOperation, const TDesC8& aData) const {
  SendReceive(EHidServSendPluginData, TIpcArgs(aOperation, aData.Length(), &aData), aStatus);
}

EXPORT_C void RHidServSession::ReceivePluginData(TRequestStatus& aStatus, TInt aOperation, TDes8& aBuffer) const {
  SendReceive(EHidServReceivePluginData, TIpcArgs(aOperation, aBuffer.MaxLength(), &aBuffer), aStatus);
}

EXPORT_C void RHidServSession::NotifyEvents(TRequestStatus& aStatus, TDes8& aBuffer) const {
  SendReceive(EHidServNotifyEvents, TIpcArgs(aBuffer.MaxLength(), &aBuffer), aStatus);
}

}  // namespace VoskHidServ

using VoskHidServ::RHidServSession;

EXPORT_ORDINAL_TABLE(EXPORT_MEMBER(&RHidServSession::CancelReceiveRequest), EXPORT_MEMBER(&RHidServSession::Connect),
                     EXPORT_MEMBER(&RHidServSession::ConnectDevice), EXPORT_MEMBER(&RHidServSession::DisconnectDevice),
                     EXPORT_MEMBER(&RHidServSession::NotifyEvents), EXPORT_MEMBER(&RHidServSession::Plugin),
                     EXPORT_MEMBER(&RHidServSession::ReceivePluginData),
                     EXPORT_MEMBER(&RHidServSession::SendPluginData), EXPORT_MEMBER(&RHidServSession::Start),
                     EXPORT_MEMBER(&RHidServSession::Stop), EXPORT_MEMBER(&RHidServSession::Version),
                     EXPORT_MEMBER(&RHidServSession::CancelNotifyEvents), EXPORT_MEMBER(&RHidServSession::DeviceAddr),
                     EXPORT_MEMBER(&RHidServSession::EnableHidAutoConnectOnBonding));
