// CDisplay: focus, pointer state and capture.
#include "display.h"

#include <coeaui.h>
#include <coemain.h>
#include <eikappui.h>

#include "componentpeer.h"
#include "containerpeer.h"
#include "framepeer.h"

#include <vector>

namespace {

// The displays made so far: a peer without a parent belongs to the one
// there is.
std::vector<CDisplay*> gDisplays;

}  // namespace

CDisplay::CDisplay(CEikAppUi* aAppUi, MDisplayObserver* aObserver, RFileLogger* aLogger)
    : fDisplayObserver(aObserver),
      fAppUi(aAppUi),
      fLogger(aLogger),
      fFocusedPeer(nullptr),
      fPointerFocusedPeer(nullptr),
      fLastPointerEvent(),
      fCaptureControl(nullptr) {}

CDisplay::~CDisplay() { std::erase(gDisplays, this); }

void CDisplay::ConstructL() {
  fEventPoster.ConstructL();
  fLastPointerEvent.iType = TPointerEvent::EButton1Up;
  gDisplays.push_back(this);
}

CDisplay* CDisplay::Single() { return gDisplays.size() == 1 ? gDisplays.front() : nullptr; }

CWsScreenDevice* CDisplay::getScreenDevice() const {
  return CCoeEnv::Static() ? CCoeEnv::Static()->ScreenDevice() : nullptr;
}

void CDisplay::giveFocus(CComponentPeer* aPeer, int aScroll) {
  if (aPeer == fFocusedPeer) return;
  CCoeAppUi* appUi = fAppUi;
  if (CComponentPeer* old = fFocusedPeer) {
    CCoeControl* control = old->getControl();
    control->PrepareForFocusLossL();
    control->SetFocus(EFalse, EDrawNow);
    if (appUi) appUi->RemoveFromStack(control);
    fFocusedPeer = nullptr;
  }
  if (!aPeer || !aPeer->getControl()) return;
  CCoeControl* control = aPeer->getControl();
  control->PrepareForFocusGainL();
  control->SetFocus(ETrue, ENoDrawNow);
  if (appUi) appUi->AddToStackL(control, 0, 0);
  fFocusedPeer = aPeer;
  if (aScroll) scrollFocusedPeerIntoView();
}

void CDisplay::scrollFocusedPeerIntoView() {
  if (fFocusedPeer) fFocusedPeer->scrollIntoView();
}

// Nothing the display keeps may name the peer or its control afterwards.
void CDisplay::componentDestroyed(CComponentPeer* aPeer) {
  if (aPeer == fFocusedPeer) {
    if (CContainerPeer* parent = aPeer->getParent()) {
      parent->forceFocus();
    } else if (CFramePeer* frame = aPeer->getFrame()) {
      frame->giveFocus(nullptr);
    }
    if (fFocusedPeer == aPeer) giveFocus(nullptr, 0);
  }
  if (aPeer == fPointerFocusedPeer) fPointerFocusedPeer = nullptr;
  if (aPeer->getControl() && aPeer->getControl() == fCaptureControl) fCaptureControl = nullptr;
}

void CDisplay::setPointerCapture(CCoeControl* aControl, int aCapture) {
  if (!aControl) return;
  if (aCapture) {
    if (aControl == fCaptureControl) return;
    if (fCaptureControl) fCaptureControl->SetPointerCapture(EFalse);
    fCaptureControl = aControl;
    aControl->SetPointerCapture(ETrue);
    return;
  }
  if (aControl == fCaptureControl) fCaptureControl = nullptr;
  aControl->SetPointerCapture(EFalse);
}
