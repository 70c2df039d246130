// The toolkit server: runs in the application's user-interface thread and
// executes there every request of the Java threads.
#ifndef TAVOSERVER_H
#define TAVOSERVER_H

#include <e32base.h>
#include <e32std.h>

class CComponentPeer;
class CDisplay;
class CEikAppUi;
class CGraphicsPeer;
class CWidgetPeer;
class MDisplayObserver;
class RFileLogger;
class TMessagePipe;
class TSignal;
class TServerSideConnectionProvider;
class TavoClientSessionForServer;

class TavoServer : public CServer2 {
public:
  TavoServer(CEikAppUi* aAppUi, MDisplayObserver* aDisplayObserver);
  ~TavoServer();

  // Appends "TavoServer_" and the decimal number of the process id (its low
  // 32 bits as a signed number): the name client sessions connect to.
  static void GetServerName(TDes16& aName);
  static void GetServerName(TDes16& aName, TProcessId aProcessId);

  // Makes the connection provider, puts the in-thread client into this
  // thread's slot of the library and starts serving under aName.
  void StartL(const TDesC16& aName);

  // Executes the outer request of aPipe, with every event it hands back and
  // every nested request, while the pipe is the current connection; the
  // pipe current before is current again afterwards.
  void HandleMessage(TMessagePipe* aPipe);
  // Executes one request of the current pipe and answers it; aNextSignal is
  // the server's signal to wait on afterwards, null for an outer request.
  // A handler that leaves fails the request alone: the requesting thread
  // is answered 0 with the leave code on the pipe.
  void HandleMessage(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3, TSignal* aNextSignal);

  // Runs the handler of the request's kind and returns its result: kind 0
  // answers 0, a kind without a handler leaves with KErrNotFound.
  virtual TInt ServiceDispatchL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  // Image requests, which answer the requesting thread themselves.
  virtual void ServiceImageL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3, TSignal* aNextSignal);

protected:
  CSession2* NewSessionL(const TVersion& aVersion, const RMessage2& aMessage) const override;
  // A request handler left: the requesting thread has been told through its
  // pipe; its session is panicked, the message is completed with the leave
  // code and the server receives the next message.
  TInt RunError(TInt aError) override;

  // The handlers of the kinds, each serving its kind's table of operations.
  // Core kinds:
  TInt ServiceContainerL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceComponentL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceFrameL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceDisplayL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceDeviceL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceScrollableL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceWidgetL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceOSL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceDialogL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  // Menus and buttons:
  TInt ServiceMenuL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceMenuItemL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceMenuBarL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServicePopupMenuL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceAbstractMenuL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServicePushButtonL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceToggleButtonL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceCheckboxL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceRadioButtonL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceAbstractButtonL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  // Controls with content:
  TInt ServiceLabelL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceSeparatorL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceScrollbarL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceTextFieldL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceTextAreaL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceAbstractTextComponentL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceChoiceL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceListL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceComboL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  // Graphics and resources:
  TInt ServiceColorL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceFontL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceCursorL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceGraphicsL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceClipboardL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceFileDialogL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceMessageBoxL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  TInt ServiceSoundL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);

public:
  // The steps that the operation tables share.

  CEikAppUi* AppUi() const { return fAppUi; }
  // A new display of the server's application UI and observer, whose
  // events reach Java through the server's current connection.
  CDisplay* NewDisplayL();
  // A new graphics context of the control, entered in the validity list.
  CGraphicsPeer* NewControlGraphicsL(CComponentPeer* aPeer);
  // Whether the context is one that a request made and that still lives.
  TBool IsListedGraphics(const CGraphicsPeer* aGraphics) const;
  // Enters the context in the validity list; one that cannot be entered is
  // deleted and the leave goes on.
  CGraphicsPeer* ListGraphicsL(CGraphicsPeer* aGraphics);
  // Takes the contexts out of the validity list; they stay with their
  // owner, which deletes them.
  void DelistGraphics(const RPointerArray<CGraphicsPeer>& aContexts);
  // Takes a listed context out of the list and deletes it; one not listed
  // is left alone.
  void DisposeGraphics(CGraphicsPeer* aGraphics);
  // Takes the widget and the bars it owns out of the event registry, which
  // waits for their callbacks running in other threads, then their
  // contexts out of the validity list; tears the widget down and deletes
  // it.
  void DisposeWidget(CWidgetPeer* aWidget);

protected:
  TServerSideConnectionProvider* fConnectionProvider;
  MDisplayObserver* fDisplayObserver;
  CEikAppUi* fAppUi;
  RPointerArray<CGraphicsPeer> fGraphicsPeerArray;

private:
  // Runs the request's handler; every kind but images is answered here.
  void ExecuteL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3, TSignal* aNextSignal);

  // The in-thread client this server installed, and what the slot held
  // before it, given back when the server goes.
  TavoClientSessionForServer* fInThreadClient;
  TAny* fPreviousTls;
};

// Export ordinal 2 of the library: creates and starts the toolkit server
// for the application UI and its display observer. The caller owns the
// server and deletes it in this thread. The logger is not kept.
extern "C" TavoServer* StartTavoServerL(CEikAppUi* aAppUi, MDisplayObserver* aDisplayObserver, RFileLogger* aLogger);

#endif
