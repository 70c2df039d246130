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

const TInt KLastKind = 0x26;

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
constexpr TRequestTable KContainerRequests{
    {0x01, NewL<CContainerPeer, Handle<CContainerPeer, 0>, Int<1>>},
};

constexpr TRequestTable KComponentRequests{
    {0x01, Function<&SetBounds, Handle<CComponentPeer, 0>, Record<const TPoint, 1>, Record<const TSize, 2>>},
    {0x02, Member<&CComponentPeer::setEnabled, Int<1>>},
    {0x03, Member<&CComponentPeer::setForeground, HandleOr0<CColorPeer, 1>>},
    {0x04, Member<&CComponentPeer::setBackground, HandleOr0<CColorPeer, 1>>},
    {0x05, Member<&CComponentPeer::setFont, HandleOr0<CFontPeer, 1>>},
    {0x06, Member<&CComponentPeer::setVisible, Int<1>>},
    {0x07, Member<&CComponentPeer::setCursor, HandleOr0<CCursorPeer, 1>>},
    {0x08, Member<&CComponentPeer::forceFocus>},
    {0x0a, Member<&CComponentPeer::getMinimumSize, Record<TPoint, 1>>},
    {0x0b, Member<&CComponentPeer::getBounds, Record<TRect, 1>>},
    {0x0c, Member<&CComponentPeer::moveAbove, HandleOr0<CComponentPeer, 1>>},
    {0x0d, Function<&TavoServer::NewControlGraphicsL, Server, Handle<CComponentPeer, 0>>},
    {0x0e, Member<&CComponentPeer::getBackgroundRGB>},
    {0x0f, Member<&CComponentPeer::copyArea, Handle<CImagePeer, 1>, Record<const TRect, 2>>},
    {0x11, Member<&CComponentPeer::getBorderWidth>},
    {0x12, Member<&CComponentPeer::SetRedraw, Int<1>>},
    {0x13, Member<&CComponentPeer::getForegroundRGB>},
    {0x14, Function<&ProcessKey, Handle<CComponentPeer, 0>, Record<const TKeyEvent, 1>, EventCode<2>>},
    {0x15, Member<static_cast<void (CComponentPeer::*)()>(&CComponentPeer::redraw)>},
    {0x16, Function<&RedrawArea, Handle<CComponentPeer, 0>, Record<const TPoint, 1>, Record<const TSize, 2>>},
    {0x17, Member<&CComponentPeer::setPointerCapture, Int<1>>},
    {0x18, Member<&CComponentPeer::update, Int<1>>},
    {0x19, Member<&CComponentPeer::moveBelow, HandleOr0<CComponentPeer, 1>>},
    {0x1a, Member<&CComponentPeer::getDefaultFont>},
    {0x1b, Truth<Member<&CComponentPeer::InheritsBackground>>},
};

constexpr TRequestTable KFrameRequests{
    {0x01, NewL<CFramePeer, Handle<CDisplay, 0>, Int<1>>},
    {0x02, NewL<CFramePeer, Handle<CFramePeer, 0>, Int<1>>},
    {0x03, Member<&CFramePeer::setMenuBar, HandleOr0<CMenuBarPeer, 1>>},
    {0x04, Truth<Member<&CFramePeer::getMinimized>>},
    {0x05, Member<&CFramePeer::setMinimized, Int<1>>},
    {0x06, Member<&CFramePeer::setMaximized, Int<1>>},
    {0x07, Member<&CFramePeer::setImage, HandleOr0<CImagePeer, 1>>},
    {0x08, Member<&CFramePeer::setText, Record<const TDesC16, 1>>},
    {0x0a, Truth<Member<&CFramePeer::getMaximized>>},
};

constexpr TRequestTable KDisplayRequests{
    {0x01, Function<&TavoServer::NewDisplayL, Server>},
    {0x03, Member<&CDisplay::beep>},
    {0x04, Member<&CDisplay::getSystemColor, Int<1>>},
    {0x05, Member<&CDisplay::SetCallbacks, HandleOr0<CallbackLookup, 1>>},
    {0x06, Member<&CDisplay::RemoveEvent, Handle<EventRunnable, 1>>},
    {0x07, Member<&CDisplay::ReadNextEvent>},
    {0x08, Member<&CDisplay::WaitForEvent, Handle<RSemaphore, 1>>},
    {0x09, Member<&CDisplay::Wake>},
    {0x0a, Member<&CDisplay::GetCallbacks>},
    {0x0b, Member<&CDisplay::startTimer, Int<1>, Int<2>>},
    {0x0c, Member<&CDisplay::getDoubleClickTime>},
    {0x0d, Function<&CDisplay::setCaption, Record<const TDesC16, 0>>},
    {0x0e, Member<&CDisplay::postKeyEvent, Int<1>, Int<2>, Char<3>>},
    {0x0f, Member<&CDisplay::postPointerEvent, Int<1>, Int<2>>},
    {0x10, Member<&CDisplay::postPointerMoveEvent, Record<const TPoint, 1>>},
};

// The display in its device role.
constexpr TRequestTable KDeviceRequests{
    {0x01, Member<&CDisplay::getDPI>},
    {0x02, Member<&CDisplay::getSystemFont>},
    {0x03, Member<&CDisplay::getTypefaces, Int<1>>},
    {0x04, Function<&DisposeDevice, Handle<CDisplay, 0>>},
    {0x05, Member<&CDisplay::getDefaultColorModel>},
    {0x07, Member<&CDisplay::getTypefaceVariants, Record<TDesC16, 1>, Int<2>>},
    {0x08, Function<&FreeNameList, HandleOr0<CDesC16Array, 0>>},
    {0x09, Member<&CDisplay::getBounds>},
    {0x0a, Member<&CDisplay::getVerticalPixelsPerInch>},
    {0x0b, Member<&CDisplay::copyArea, Handle<CImagePeer, 1>, Record<const TRect, 2>>},
};

constexpr TRequestTable KScrollableRequests{
    {0x01, Member<&CScrollablePeer::getInsets, Record<TRect, 1>>},
    {0x03, Member<&CScrollablePeer::getHorizontalBar>},
    {0x04, Member<&CScrollablePeer::getVerticalBar>},
};

constexpr TRequestTable KWidgetRequests{
    {0x01, Member<&CWidgetPeer::setData, HandleOr0<CallbackTarget, 1>>},
    {0x02, Function<&TavoServer::DisposeWidget, Server, Handle<CWidgetPeer, 0>>},
    {0x03, Member<&CWidgetPeer::getDisplay>},
};

// Platform services: i0 is not a handle.
constexpr TRequestTable KOSRequests{
    {0x01, Function<&SetVirtualCursorL, Bool<0>>},
    {0x03, Function<&GetClientRect, Server, Record<TRect, 0>>},
};

// No operations: every request of the kind answers 0.
constexpr TRequestTable KDialogRequests{};

}  // namespace

TInt TavoServer::ServiceDispatchL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  // Kinds without a handler: 0x0c, and images, which never come this way.
  static constexpr std::array<TServiceL, KLastKind + 1> KHandlers = {
      nullptr,
      &TavoServer::ServiceLabelL,
      &TavoServer::ServiceContainerL,
      &TavoServer::ServiceComponentL,
      &TavoServer::ServiceFrameL,
      &TavoServer::ServiceDisplayL,
      &TavoServer::ServiceDeviceL,
      &TavoServer::ServiceColorL,
      &TavoServer::ServiceFontL,
      &TavoServer::ServiceMessageBoxL,
      &TavoServer::ServiceScrollableL,
      &TavoServer::ServiceWidgetL,
      nullptr,
      &TavoServer::ServiceOSL,
      &TavoServer::ServiceMenuL,
      &TavoServer::ServiceMenuItemL,
      &TavoServer::ServiceMenuBarL,
      &TavoServer::ServiceGraphicsL,
      &TavoServer::ServiceCursorL,
      &TavoServer::ServicePushButtonL,
      &TavoServer::ServiceAbstractButtonL,
      &TavoServer::ServiceScrollbarL,
      &TavoServer::ServiceToggleButtonL,
      nullptr,
      &TavoServer::ServiceTextFieldL,
      &TavoServer::ServiceAbstractTextComponentL,
      &TavoServer::ServiceChoiceL,
      &TavoServer::ServiceListL,
      &TavoServer::ServiceCheckboxL,
      &TavoServer::ServiceTextAreaL,
      &TavoServer::ServiceRadioButtonL,
      &TavoServer::ServiceAbstractMenuL,
      &TavoServer::ServiceClipboardL,
      &TavoServer::ServiceFileDialogL,
      &TavoServer::ServiceDialogL,
      &TavoServer::ServiceSoundL,
      &TavoServer::ServiceSeparatorL,
      &TavoServer::ServiceComboL,
      &TavoServer::ServicePopupMenuL,
  };

  const TInt kind = aCode >> 16;
  if (kind == 0) {
    return 0;
  }
  const TServiceL handler = kind > 0 && kind <= KLastKind ? KHandlers[kind] : nullptr;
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
