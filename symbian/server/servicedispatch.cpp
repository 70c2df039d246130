// The request dispatcher: one handler per object kind, chosen by the upper
// half of the request code, and the tables of the core kinds. Each handler
// serves the operation in the lower half from its kind's table, which calls
// one operation of the object that the first argument addresses; an
// operation without a row answers 0.
#include <tavoserver.h>

#include <badesca.h>
#include <coemain.h>
#include <eikappui.h>
#include <eikenv.h>
#include <kivaddress.h>
#include <w32std.h>

#include "colorpeer.h"
#include "containerpeer.h"
#include "cursorpeer.h"
#include "display.h"
#include "fontpeer.h"
#include "framepeer.h"
#include "graphicspeer.h"
#include "imagepeer.h"
#include "menupeer.h"
#include "requesttable.h"
#include "scrollbarpeer.h"
#include "serversideconnectionprovider.h"
#include "uiqkeyeventhandler.h"

#include <array>
#include <span>

using namespace RequestRows;
using namespace RequestSlots;

namespace {

typedef TInt (TavoServer::*TServiceL)(TInt, TInt, TInt, TInt, TInt);

// A kind's handler.
struct THandlerRow {
  TRequestKind iKind;
  TServiceL iHandler;
};

// The handlers by kind. Not constant: a kind listed twice does not compile.
constexpr std::array<TServiceL, EKindLast + 1> HandlersByKind(std::initializer_list<THandlerRow> aRows) {
  std::array<TServiceL, EKindLast + 1> handlers{};
  for (const THandlerRow& row : aRows) {
    if (handlers[row.iKind]) throw "a kind with two handlers";
    handlers[row.iKind] = row.iHandler;
  }
  return handlers;
}

// A window-server event code. Java sends any int; one that names no event
// code stops the row, as an int outside the enumeration is no TEventCode.
template <TInt N> struct EventCode {
  static bool Present(const TRequest& aRequest) {
    const TInt code = aRequest.iArg[N];
    return (code >= EEventNull && code <= EEventFocusGained) || code == EEventUser;
  }
  static TEventCode Get(const TRequest& aRequest) { return TEventCode(aRequest.iArg[N]); }
};

// ---- rows with steps of their own

void SetBounds(CComponentPeer* aPeer, const TPoint& aPosition, const TSize& aSize) {
  aPeer->setBounds(aPosition.iX, aPosition.iY, aSize.iWidth, aSize.iHeight);
}

void RedrawArea(CComponentPeer* aPeer, const TPoint& aPosition, const TSize& aSize) {
  aPeer->redraw(aPosition.iX, aPosition.iY, aSize.iWidth, aSize.iHeight);
}

// A key that Java left comes back under Java's event code, and goes to
// the control as the platform event it was posted at.
void ProcessKey(CComponentPeer* aPeer, const TKeyEvent& aEvent, TEventCode aJavaEventCode) {
  aPeer->processKeyEventL(aEvent, UiqKeyEventHandler::postedEventCode(aEvent, aJavaEventCode));
}

// Not a device: a name list that an earlier request handed out.
void FreeNameList(CDesC16Array* aNames) {
  if (aNames) {
    aNames->Reset();
    delete aNames;
  }
}

void DisposeDevice(CDisplay* aDisplay) { delete static_cast<CDevice*>(aDisplay); }

void SetVirtualCursorL(TBool aOn) {
  if (CEikonEnv* env = CEikonEnv::Static()) {
    env->VirtualCursor().SetCursorStateL(aOn ? TEikVirtualCursor::EOn : TEikVirtualCursor::EOff, *env);
  }
}

void GetClientRect(TavoServer& aServer, TRect& aRect) {
  CEikAppUi* appUi = aServer.AppUi();
  if (!appUi && CCoeEnv::Static()) appUi = dynamic_cast<CEikAppUi*>(CCoeEnv::Static()->AppUi());
  if (appUi) aRect = appUi->ClientRect();
}

// ---- the core kinds' tables

// A container lives in a parent container, whose display is its own;
// without a parent it would have none to post to, and is not made.
constexpr TRequestTable<EKindContainer> KContainerRequests{
    {EComposite_New, NewL<CContainerPeer, Handle<CContainerPeer, 0>, Int<1>>},
};

constexpr TRequestTable<EKindComponent> KComponentRequests{
    {EControl_SetBounds,
     Function<&SetBounds, Handle<CComponentPeer, 0>, Record<const TPoint, 1>, Record<const TSize, 2>>},
    {EControl_SetEnabled, Member<&CComponentPeer::setEnabled, Int<1>>},
    {EControl_SetForeground, Member<&CComponentPeer::setForeground, HandleOr0<CColorPeer, 1>>},
    {EControl_SetBackground, Member<&CComponentPeer::setBackground, HandleOr0<CColorPeer, 1>>},
    {EControl_SetFont, Member<&CComponentPeer::setFont, HandleOr0<CFontPeer, 1>>},
    {EControl_SetVisible, Member<&CComponentPeer::setVisible, Int<1>>},
    {EControl_SetCursor, Member<&CComponentPeer::setCursor, HandleOr0<CCursorPeer, 1>>},
    {EControl_ForceFocus, Member<&CComponentPeer::forceFocus>},
    {EControl_GetMinimumSize, Member<&CComponentPeer::getMinimumSize, Record<TPoint, 1>>},
    {EControl_GetBounds, Member<&CComponentPeer::getBounds, Record<TRect, 1>>},
    {EControl_MoveAbove, Member<&CComponentPeer::moveAbove, HandleOr0<CComponentPeer, 1>>},
    {EControl_NewGraphics, Function<&TavoServer::NewControlGraphicsL, Server, Handle<CComponentPeer, 0>>},
    {EControl_GetBackgroundRGB, Member<&CComponentPeer::getBackgroundRGB>},
    {EControl_CopyArea, Member<&CComponentPeer::copyArea, Handle<CImagePeer, 1>, Record<const TRect, 2>>},
    {EControl_GetBorderWidth, Member<&CComponentPeer::getBorderWidth>},
    {EControl_SetRedraw, Member<&CComponentPeer::SetRedraw, Int<1>>},
    {EControl_GetForegroundRGB, Member<&CComponentPeer::getForegroundRGB>},
    {EControl_ProcessKeyEvent,
     Function<&ProcessKey, Handle<CComponentPeer, 0>, Record<const TKeyEvent, 1>, EventCode<2>>},
    {EControl_Redraw, Member<static_cast<void (CComponentPeer::*)()>(&CComponentPeer::redraw)>},
    {EControl_RedrawRegion,
     Function<&RedrawArea, Handle<CComponentPeer, 0>, Record<const TPoint, 1>, Record<const TSize, 2>>},
    {EControl_SetPointerCapture, Member<&CComponentPeer::setPointerCapture, Int<1>>},
    {EControl_Update, Member<&CComponentPeer::update, Int<1>>},
    {EControl_MoveBelow, Member<&CComponentPeer::moveBelow, HandleOr0<CComponentPeer, 1>>},
    {EControl_GetDefaultFont, Member<&CComponentPeer::getDefaultFont>},
    {EControl_InheritsBackground, Truth<Member<&CComponentPeer::InheritsBackground>>},
};

constexpr TRequestTable<EKindFrame> KFrameRequests{
    {EShell_New, NewL<CFramePeer, Handle<CDisplay, 0>, Int<1>>},
    {EShell_NewChild, NewL<CFramePeer, Handle<CFramePeer, 0>, Int<1>>},
    {EShell_SetMenuBar, Member<&CFramePeer::setMenuBar, HandleOr0<CMenuBarPeer, 1>>},
    {EShell_GetMinimized, Truth<Member<&CFramePeer::getMinimized>>},
    {EShell_SetMinimized, Member<&CFramePeer::setMinimized, Int<1>>},
    {EShell_SetMaximized, Member<&CFramePeer::setMaximized, Int<1>>},
    {EShell_SetImage, Member<&CFramePeer::setImage, HandleOr0<CImagePeer, 1>>},
    {EShell_SetText, Member<&CFramePeer::setText, Record<const TDesC16, 1>>},
    {EShell_GetMaximized, Truth<Member<&CFramePeer::getMaximized>>},
};

constexpr TRequestTable<EKindDisplay> KDisplayRequests{
    {EDisplay_New, Function<&TavoServer::NewDisplayL, Server>},
    {EDisplay_Beep, Member<&CDisplay::beep>},
    {EDisplay_GetSystemColor, Member<&CDisplay::getSystemColor, Int<1>>},
    {EDisplay_SetCallbacks, Member<&CDisplay::SetCallbacks, HandleOr0<CallbackLookup, 1>>},
    {EDisplay_RemoveEvent, Member<&CDisplay::RemoveEvent, Handle<EventRunnable, 1>>},
    {EDisplay_ReadNextEvent, Member<&CDisplay::ReadNextEvent>},
    {EDisplay_WaitForEvent, Member<&CDisplay::WaitForEvent, Handle<RSemaphore, 1>>},
    {EDisplay_Wake, Member<&CDisplay::Wake>},
    {EDisplay_GetCallbacks, Member<&CDisplay::GetCallbacks>},
    {EDisplay_StartTimer, Member<&CDisplay::startTimer, Int<1>, Int<2>>},
    {EDisplay_GetDoubleClickTime, Member<&CDisplay::getDoubleClickTime>},
    {EDisplay_SetAppName, Function<&CDisplay::setCaption, Record<const TDesC16, 0>>},
    {EDisplay_PostKeyEvent, Member<&CDisplay::postKeyEvent, Int<1>, Int<2>, Char<3>>},
    {EDisplay_PostPointerEvent, Member<&CDisplay::postPointerEvent, Int<1>, Int<2>>},
    {EDisplay_PostPointerMoveEvent, Member<&CDisplay::postPointerMoveEvent, Record<const TPoint, 1>>},
};

// The display in its device role.
constexpr TRequestTable<EKindDevice> KDeviceRequests{
    {EDevice_GetDPI, Member<&CDisplay::getDPI>},
    {EDevice_GetSystemFont, Member<&CDisplay::getSystemFont>},
    {EDevice_GetTypefaces, Member<&CDisplay::getTypefaces, Int<1>>},
    {EDevice_Dispose, Function<&DisposeDevice, Handle<CDisplay, 0>>},
    {EDevice_GetDepth, Member<&CDisplay::getDefaultColorModel>},
    {EDevice_GetTypefaceVariants, Member<&CDisplay::getTypefaceVariants, Record<TDesC16, 1>, Int<2>>},
    {EDevice_FreeStringArray, Function<&FreeNameList, HandleOr0<CDesC16Array, 0>>},
    {EDevice_GetBounds, Member<&CDisplay::getBounds>},
    {EDevice_GetVerticalPixelsPerInch, Member<&CDisplay::getVerticalPixelsPerInch>},
    {EDevice_CopyArea, Member<&CDisplay::copyArea, Handle<CImagePeer, 1>, Record<const TRect, 2>>},
};

constexpr TRequestTable<EKindScrollable> KScrollableRequests{
    {EScrollable_GetInsets, Member<&CScrollablePeer::getInsets, Record<TRect, 1>>},
    {EScrollable_GetHorizontalBar, Member<&CScrollablePeer::getHorizontalBar>},
    {EScrollable_GetVerticalBar, Member<&CScrollablePeer::getVerticalBar>},
};

constexpr TRequestTable<EKindWidget> KWidgetRequests{
    {EWidget_SetCallbackTarget, Member<&CWidgetPeer::setData, HandleOr0<CallbackTarget, 1>>},
    {EWidget_Dispose, Function<&TavoServer::DisposeWidget, Server, Handle<CWidgetPeer, 0>>},
    {EWidget_GetDisplay, Member<&CWidgetPeer::getDisplay>},
};

// Platform services: i0 is not a handle.
constexpr TRequestTable<EKindOS> KOSRequests{
    {EOS_SetVirtualCursor, Function<&SetVirtualCursorL, Bool<0>>},
    {EOS_GetClientRect, Function<&GetClientRect, Server, Record<TRect, 0>>},
};

// No operations: every request of the kind answers 0.
constexpr TRequestTable<EKindDialog> KDialogRequests{};

}  // namespace

TInt TavoServer::ServiceDispatchL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  // Kinds without a handler: 0x0c, and images, which never come this way.
  static constexpr std::array<TServiceL, EKindLast + 1> KHandlers = HandlersByKind({
      {EKindLabel, &TavoServer::ServiceLabelL},
      {EKindContainer, &TavoServer::ServiceContainerL},
      {EKindComponent, &TavoServer::ServiceComponentL},
      {EKindFrame, &TavoServer::ServiceFrameL},
      {EKindDisplay, &TavoServer::ServiceDisplayL},
      {EKindDevice, &TavoServer::ServiceDeviceL},
      {EKindColor, &TavoServer::ServiceColorL},
      {EKindFont, &TavoServer::ServiceFontL},
      {EKindMessageBox, &TavoServer::ServiceMessageBoxL},
      {EKindScrollable, &TavoServer::ServiceScrollableL},
      {EKindWidget, &TavoServer::ServiceWidgetL},
      {EKindOS, &TavoServer::ServiceOSL},
      {EKindMenu, &TavoServer::ServiceMenuL},
      {EKindMenuItem, &TavoServer::ServiceMenuItemL},
      {EKindMenuBar, &TavoServer::ServiceMenuBarL},
      {EKindGraphics, &TavoServer::ServiceGraphicsL},
      {EKindCursor, &TavoServer::ServiceCursorL},
      {EKindPushButton, &TavoServer::ServicePushButtonL},
      {EKindAbstractButton, &TavoServer::ServiceAbstractButtonL},
      {EKindScrollbar, &TavoServer::ServiceScrollbarL},
      {EKindToggleButton, &TavoServer::ServiceToggleButtonL},
      {EKindTextField, &TavoServer::ServiceTextFieldL},
      {EKindAbstractTextComponent, &TavoServer::ServiceAbstractTextComponentL},
      {EKindChoice, &TavoServer::ServiceChoiceL},
      {EKindList, &TavoServer::ServiceListL},
      {EKindCheckbox, &TavoServer::ServiceCheckboxL},
      {EKindTextArea, &TavoServer::ServiceTextAreaL},
      {EKindRadioButton, &TavoServer::ServiceRadioButtonL},
      {EKindAbstractMenu, &TavoServer::ServiceAbstractMenuL},
      {EKindClipboard, &TavoServer::ServiceClipboardL},
      {EKindFileDialog, &TavoServer::ServiceFileDialogL},
      {EKindDialog, &TavoServer::ServiceDialogL},
      {EKindSound, &TavoServer::ServiceSoundL},
      {EKindSeparator, &TavoServer::ServiceSeparatorL},
      {EKindCombo, &TavoServer::ServiceComboL},
      {EKindPopupMenu, &TavoServer::ServicePopupMenuL},
  });

  const TInt kind = aCode >> 16;
  if (kind == 0) {
    return 0;
  }
  const TServiceL handler = kind > 0 && kind <= EKindLast ? KHandlers[kind] : nullptr;
  if (!handler) {
    User::Leave(KErrNotFound);
  }
  return (this->*handler)(aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceContainerL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KContainerRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceComponentL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KComponentRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceFrameL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KFrameRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceDisplayL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KDisplayRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceDeviceL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KDeviceRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceScrollableL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KScrollableRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceWidgetL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KWidgetRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceOSL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KOSRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceDialogL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KDialogRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

// ---- displays, graphics contexts and disposal

CDisplay* TavoServer::NewDisplayL() {
  CDisplay* display = new (ELeave) CDisplay(fAppUi, fDisplayObserver, nullptr);
  CleanupStack::PushL(display);
  display->ConstructL();
  CleanupStack::Pop(display);
  display->getEventPoster()->SetConnectionProvider(fConnectionProvider);
  return display;
}

CGraphicsPeer* TavoServer::NewControlGraphicsL(CComponentPeer* aPeer) {
  return ListGraphicsL(aPeer->newGraphicsPeer());
}

TBool TavoServer::IsListedGraphics(const CGraphicsPeer* aGraphics) const {
  return fGraphicsPeerArray.FindInAddressOrder(aGraphics) >= 0;
}

void TavoServer::DisposeWidget(CWidgetPeer* aWidget) {
  if (aWidget->isOwnedByPeer()) return;  // it goes with its owner
  // The scroll bars that a peer owns go with it.
  CWidgetPeer* widgets[3] = {aWidget};
  size_t count = 1;
  if (CScrollablePeer* scrollable = dynamic_cast<CScrollablePeer*>(aWidget)) {
    for (CScrollbarPeer* bar : {scrollable->getHorizontalBar(), scrollable->getVerticalBar()}) {
      if (bar && bar->isOwnedByPeer()) widgets[count++] = bar;
    }
  }
  const std::span<CWidgetPeer*> going(widgets, count);
  // Out of the registry first: an event still queued then finds its widget
  // gone and is deleted without running. That waits for the callbacks that
  // other threads run, serving their requests, which may open contexts; so
  // the contexts leave the validity list only afterwards.
  for (CWidgetPeer* widget : going) {
    if (CDisplay* display = widget->getDisplay()) display->widgetDisposed(widget);
  }
  for (CWidgetPeer* widget : going) {
    if (RPointerArray<CGraphicsPeer>* contexts = widget->getGraphicsPeerArray()) DelistGraphics(*contexts);
  }
  // A dispose always ends with the peer gone: a step of its release that
  // fails leaves the rest to the destructor.
  TRAPD(error, aWidget->Destruct());
  (void)error;
  delete aWidget;
}
