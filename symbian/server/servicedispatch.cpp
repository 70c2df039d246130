// The request dispatcher: one handler per object kind, chosen by the upper
// half of the request code, and the handlers of the core kinds. Each
// handler selects the operation by the lower half, takes the addressed
// object from the first argument and calls one operation of it; an
// operation it does not know answers 0.
#include <tavoserver.h>

#include <badesca.h>
#include <coemain.h>
#include <eikappui.h>
#include <eikenv.h>
#include <kivaddress.h>

#include "colorpeer.h"
#include "containerpeer.h"
#include "cursorpeer.h"
#include "display.h"
#include "fontpeer.h"
#include "framepeer.h"
#include "graphicspeer.h"
#include "imagepeer.h"
#include "menupeer.h"
#include "scrollbarpeer.h"
#include "serversideconnectionprovider.h"

#include <array>

namespace {

typedef TInt (TavoServer::*TServiceL)(TInt, TInt, TInt, TInt, TInt);

const TInt KLastKind = 0x26;

// The image operations that decode: their decoder answers the request.
const TInt KImageNewFromFile = 1;
const TInt KImageNewFromFileData = 4;

TInt Operation(TInt aCode) { return aCode & 0xFFFF; }

template <typename T> T* Arg(TInt aValue) { return AddressOf<T>(aValue); }

// A new peer, set up by its second phase; one whose set-up leaves is torn
// down again and never reaches Java.
template <typename TPeer, typename... TArgs> TInt NewPeerL(TArgs... aArgs) {
  TPeer* peer = new (ELeave) TPeer(aArgs...);
  TRAPD(error, peer->ConstructL());
  if (error != KErrNone) {
    peer->Destruct();
    delete peer;
    User::Leave(error);
  }
  return AddressValue(peer);
}

}  // namespace

TInt TavoServer::ServiceDispatchL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  // Kinds without a handler (0x0c, and images, which never come this way)
  // are left empty. The kinds whose handlers are not built yet answer 0 to
  // every operation, as to one they do not know.
  static constexpr std::array<TServiceL, KLastKind + 1> KHandlers = [] {
    std::array<TServiceL, KLastKind + 1> handlers{};
    for (TInt kind = 1; kind <= KLastKind; ++kind) handlers[kind] = &TavoServer::ServiceDialogL;
    handlers[0x0c] = nullptr;
    handlers[0x17] = nullptr;
    handlers[0x02] = &TavoServer::ServiceContainerL;
    handlers[0x03] = &TavoServer::ServiceComponentL;
    handlers[0x04] = &TavoServer::ServiceFrameL;
    handlers[0x05] = &TavoServer::ServiceDisplayL;
    handlers[0x06] = &TavoServer::ServiceDeviceL;
    handlers[0x0a] = &TavoServer::ServiceScrollableL;
    handlers[0x0b] = &TavoServer::ServiceWidgetL;
    handlers[0x0d] = &TavoServer::ServiceOSL;
    handlers[0x22] = &TavoServer::ServiceDialogL;
    return handlers;
  }();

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

TInt TavoServer::ServiceContainerL(TInt aCode, TInt a0, TInt a1, TInt, TInt) {
  switch (Operation(aCode)) {
    case 1:
      return NewPeerL<CContainerPeer>(Arg<CContainerPeer>(a0), TInt(a1));
    default:
      return 0;
  }
}

TInt TavoServer::ServiceComponentL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt) {
  CComponentPeer* peer = Arg<CComponentPeer>(a0);
  switch (Operation(aCode)) {
    case 0x01: {
      const TPoint& position = *Arg<TPoint>(a1);
      const TSize& size = *Arg<TSize>(a2);
      peer->setBounds(position.iX, position.iY, size.iWidth, size.iHeight);
      return 0;
    }
    case 0x02:
      peer->setEnabled(a1);
      return 0;
    case 0x03:
      peer->setForeground(Arg<CColorPeer>(a1));
      return 0;
    case 0x04:
      peer->setBackground(Arg<CColorPeer>(a1));
      return 0;
    case 0x05:
      peer->setFont(Arg<CFontPeer>(a1));
      return 0;
    case 0x06:
      peer->setVisible(a1);
      return 0;
    case 0x07:
      peer->setCursor(Arg<CCursorPeer>(a1));
      return 0;
    case 0x08:
      return peer->forceFocus();
    case 0x0a:
      peer->getMinimumSize(Arg<TPoint>(a1));
      return 0;
    case 0x0b:
      peer->getBounds(Arg<TRect>(a1));
      return 0;
    case 0x0c:
      peer->moveAbove(Arg<CComponentPeer>(a1));
      return 0;
    case 0x0d:
      return AddressValue(NewControlGraphicsL(peer));
    case 0x0e:
      return peer->getBackgroundRGB();
    case 0x0f:
      peer->copyArea(Arg<CImagePeer>(a1), *Arg<TRect>(a2));
      return 0;
    case 0x11:
      return peer->getBorderWidth();
    case 0x12:
      peer->SetRedraw(a1);
      return 0;
    case 0x13:
      return peer->getForegroundRGB();
    case 0x14:
      peer->processKeyEventL(*Arg<TKeyEvent>(a1), TEventCode(a2));
      return 0;
    case 0x15:
      peer->redraw();
      return 0;
    case 0x16: {
      const TPoint& position = *Arg<TPoint>(a1);
      const TSize& size = *Arg<TSize>(a2);
      peer->redraw(position.iX, position.iY, size.iWidth, size.iHeight);
      return 0;
    }
    case 0x17:
      peer->setPointerCapture(a1);
      return 0;
    case 0x18:
      peer->update(a1);
      return 0;
    case 0x19:
      peer->moveBelow(Arg<CComponentPeer>(a1));
      return 0;
    case 0x1a:
      return AddressValue(peer->getDefaultFont());
    case 0x1b:
      return peer->InheritsBackground() ? 1 : 0;
    default:
      return 0;
  }
}

TInt TavoServer::ServiceFrameL(TInt aCode, TInt a0, TInt a1, TInt, TInt) {
  switch (Operation(aCode)) {
    case 1:
      return NewPeerL<CFramePeer>(Arg<CDisplay>(a0), TInt(a1));
    case 2:
      return NewPeerL<CFramePeer>(Arg<CFramePeer>(a0), TInt(a1));
    default:
      break;
  }
  CFramePeer* frame = Arg<CFramePeer>(a0);
  switch (Operation(aCode)) {
    case 3:
      frame->setMenuBar(Arg<CMenuBarPeer>(a1));
      return 0;
    case 4:
      return frame->getMinimized() ? 1 : 0;
    case 5:
      frame->setMinimized(a1);
      return 0;
    case 6:
      frame->setMaximized(a1);
      return 0;
    case 7:
      frame->setImage(Arg<CImagePeer>(a1));
      return 0;
    case 8:
      frame->setText(*Arg<const TDesC16>(a1));
      return 0;
    case 0x0a:
      return frame->getMaximized() ? 1 : 0;
    default:
      return 0;
  }
}

TInt TavoServer::ServiceDisplayL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  switch (Operation(aCode)) {
    case 0x01:
      return AddressValue(NewDisplayL());
    case 0x0d:
      CDisplay::setCaption(*Arg<const TDesC16>(a0));
      return 0;
    default:
      break;
  }
  CDisplay* display = Arg<CDisplay>(a0);
  switch (Operation(aCode)) {
    case 0x03:
      display->beep();
      return 0;
    case 0x04:
      return AddressValue(display->getSystemColor(a1));
    case 0x05:
      display->SetCallbacks(Arg<CallbackLookup>(a1));
      return 0;
    case 0x06:
      display->RemoveEvent(Arg<EventRunnable>(a1));
      return 0;
    case 0x07:
      return AddressValue(display->ReadNextEvent());
    case 0x08:
      display->WaitForEvent(Arg<RSemaphore>(a1));
      return 0;
    case 0x09:
      display->Wake();
      return 0;
    case 0x0a:
      return AddressValue(display->GetCallbacks());
    case 0x0b:
      display->startTimer(a1, a2);
      return 0;
    case 0x0c:
      return display->getDoubleClickTime();
    case 0x0e:
      return display->postKeyEvent(a1, a2, static_cast<unsigned short>(a3));
    case 0x0f:
      return display->postPointerEvent(a1, a2);
    case 0x10:
      return display->postPointerMoveEvent(*Arg<TPoint>(a1));
    default:
      return 0;
  }
}

TInt TavoServer::ServiceDeviceL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt) {
  if (Operation(aCode) == 0x08) {
    // Not a device: a name list that an earlier request handed out.
    if (CDesC16Array* names = Arg<CDesC16Array>(a0)) {
      names->Reset();
      delete names;
    }
    return 0;
  }
  CDisplay* display = Arg<CDisplay>(a0);
  switch (Operation(aCode)) {
    case 0x01:
      return AddressValue(display->getDPI());
    case 0x02:
      return AddressValue(display->getSystemFont());
    case 0x03:
      return AddressValue(display->getTypefaces(a1));
    case 0x04:
      delete static_cast<CDevice*>(display);
      return 0;
    case 0x05:
      return display->getDefaultColorModel();
    case 0x07:
      return AddressValue(display->getTypefaceVariants(Arg<TDesC16>(a1), a2));
    case 0x09:
      return AddressValue(display->getBounds());
    case 0x0a:
      return display->getVerticalPixelsPerInch();
    case 0x0b:
      display->copyArea(Arg<CImagePeer>(a1), *Arg<TRect>(a2));
      return 0;
    default:
      return 0;
  }
}

TInt TavoServer::ServiceScrollableL(TInt aCode, TInt a0, TInt a1, TInt, TInt) {
  CScrollablePeer* peer = Arg<CScrollablePeer>(a0);
  switch (Operation(aCode)) {
    case 1:
      peer->getInsets(Arg<TRect>(a1));
      return 0;
    case 3:
      return AddressValue(peer->getHorizontalBar());
    case 4:
      return AddressValue(peer->getVerticalBar());
    default:
      return 0;
  }
}

TInt TavoServer::ServiceWidgetL(TInt aCode, TInt a0, TInt a1, TInt, TInt) {
  CWidgetPeer* widget = Arg<CWidgetPeer>(a0);
  switch (Operation(aCode)) {
    case 1:
      return AddressValue(widget->setData(Arg<CallbackTarget>(a1)));
    case 2:
      DisposeWidget(widget);
      return 0;
    case 3:
      return AddressValue(widget->getDisplay());
    default:
      return 0;
  }
}

TInt TavoServer::ServiceOSL(TInt aCode, TInt a0, TInt, TInt, TInt) {
  switch (Operation(aCode)) {
    case 1:
      if (CEikonEnv* env = CEikonEnv::Static()) {
        env->VirtualCursor().SetCursorStateL(a0 ? TEikVirtualCursor::EOn : TEikVirtualCursor::EOff, *env);
      }
      return 0;
    case 3: {
      CEikAppUi* appUi = fAppUi;
      if (!appUi && CCoeEnv::Static()) appUi = dynamic_cast<CEikAppUi*>(CCoeEnv::Static()->AppUi());
      if (appUi) *Arg<TRect>(a0) = appUi->ClientRect();
      return 0;
    }
    default:
      return 0;
  }
}

TInt TavoServer::ServiceDialogL(TInt, TInt, TInt, TInt, TInt) { return 0; }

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
  CGraphicsPeer* graphics = aPeer->newGraphicsPeer();
  const TInt error = fGraphicsPeerArray.InsertInAddressOrder(graphics);
  if (error != KErrNone) {
    delete graphics;  // its control forgets it
    User::Leave(error);
  }
  return graphics;
}

TBool TavoServer::IsListedGraphics(const CGraphicsPeer* aGraphics) const {
  return fGraphicsPeerArray.FindInAddressOrder(aGraphics) >= 0;
}

void TavoServer::DisposeWidget(CWidgetPeer* aWidget) {
  if (aWidget->isOwnedByPeer()) return;  // it goes with its owner
  if (RPointerArray<CGraphicsPeer>* contexts = aWidget->getGraphicsPeerArray()) {
    for (TInt i = 0; i < contexts->Count(); ++i) {
      const TInt index = fGraphicsPeerArray.FindInAddressOrder((*contexts)[i]);
      if (index >= 0) fGraphicsPeerArray.Remove(index);
    }
  }
  // Out of the registry first: an event of the widget still queued then
  // finds it gone and is deleted without running.
  if (CDisplay* display = aWidget->getDisplay()) display->getEventPoster()->widgetDispose(aWidget);
  aWidget->Destruct();
  delete aWidget;
}

void TavoServer::ServiceImageL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt, TSignal* aNextSignal) {
  switch (aCode & 0xFFFF) {
    case KImageNewFromFile:
      CImagePeer::createMutableCopy(AddressOf<const TDesC16>(a0), fConnectionProvider->GetPipe(), aNextSignal,
                                    AddressOf<KIV_ErrorStruct>(a1));
      return;
    case KImageNewFromFileData:
      CImagePeer::createMutableCopy(AddressOf<unsigned char>(a0), a1, fConnectionProvider->GetPipe(), aNextSignal,
                                    AddressOf<KIV_ErrorStruct>(a2));
      return;
    default:
      fConnectionProvider->Answer(0, aNextSignal);
      return;
  }
}
