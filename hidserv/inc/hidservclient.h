// The client session of the HID host server "hidserv.exe", the process that
// hosts the Bluetooth HID plug-ins and talks to HID devices.
//
// The library hidservclient.dll exports the members of RHidServSession by
// ordinal, each called with the session first:
//   1 CancelReceiveRequest  2 Connect  3 ConnectDevice  4 DisconnectDevice
//   5 NotifyEvents  6 Plugin  7 ReceivePluginData  8 SendPluginData
//   9 Start  10 Stop  11 Version  12 CancelNotifyEvents  13 DeviceAddr
//   14 EnableHidAutoConnectOnBonding
//   typedef TInt (*TConnect)(VoskHidServ::RHidServSession*);
//   TInt error = LibraryFunctionCast<TConnect>(lib.Lookup(2))(&session);
#ifndef HIDSERVCLIENT_H
#define HIDSERVCLIENT_H

#include <bttypes.h>
#include <e32base.h>

namespace VoskHidServ {

_LIT(KSvrExe, "hidserv.exe");
_LIT(KSvrName, "hidserv");
// The server's third UID; its name also names the start-up semaphore.
const TUid KSvrUid3 = {0x1020E264};
// The ECom interface of Bluetooth HID plug-ins.
const TUid KBtHidServPluginInterfaceUid = {0x1020E288};

enum TService { EHidServBtBootProtocol = 0 };

// The function numbers of the session's messages.
enum THidServRequest {
  EHidServStart = 0,
  EHidServStop,
  EHidServConnectDevice,
  EHidServDisconnectDevice,
  EHidServSendPluginData,
  EHidServReceivePluginData,
  EHidServCancelReceiveRequest,
  EHidServPlugin,
  EHidServNotifyEvents,
  EHidServCancelNotifyEvents,
  EHidServDeviceAddr,
  EHidServEnableHidAutoConnectOnBonding,
};

// A session with the HID host server. Buffers and addresses given to an
// operation stay the caller's and must stay valid until its message is
// completed (for the asynchronous ones, until aStatus is).
class RHidServSession : public RSessionBase {
public:
  // Starts the server unless it runs, and connects: 0 or a platform error
  // (KErrPermissionDenied when the process serving "hidserv" is not the
  // server's program).
  IMPORT_C TInt Connect();
  IMPORT_C TVersion Version() const;

  // Sent without waiting: the result is whether the message went.
  IMPORT_C TInt Start(TService aService) const;
  IMPORT_C TInt Stop(TService aService) const;
  IMPORT_C TInt CancelReceiveRequest() const;
  IMPORT_C TInt CancelNotifyEvents() const;

  // The server's completion code.
  IMPORT_C TInt ConnectDevice(const TBTDevAddr& aAddr) const;
  IMPORT_C TInt DisconnectDevice(const TBTDevAddr& aAddr) const;
  IMPORT_C TInt Plugin(TUid& aUid) const;
  IMPORT_C TInt DeviceAddr(TBTDevAddr& aAddr) const;
  // Waits for the server, whose answer does not matter.
  IMPORT_C void EnableHidAutoConnectOnBonding(TBool aEnable) const;

  // The server completes aStatus.
  IMPORT_C void SendPluginData(TRequestStatus& aStatus, TInt aOperation, const TDesC8& aData) const;
  IMPORT_C void ReceivePluginData(TRequestStatus& aStatus, TInt aOperation, TDes8& aBuffer) const;
  IMPORT_C void NotifyEvents(TRequestStatus& aStatus, TDes8& aBuffer) const;
};

}  // namespace VoskHidServ

#endif
