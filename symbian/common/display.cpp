// CDisplay: creation and destruction, frames and their order, activation,
// focus, pointer state and capture.
#include "display.h"

#include <callbacks.h>

#include <coeaui.h>
#include <coemain.h>
#include <eikappui.h>
#include <eikenv.h>
#include <qikcommandmanager.h>

#include "componentpeer.h"
#include "containerpeer.h"
#include "displayhost.h"
#include "displaymenus.h"
#include "displaytimer.h"
#include "displaytypeface.h"
#include "filedialogpeer.h"
#include "framepeer.h"

#include <vector>

namespace {

_LIT(KToolkitResourceFile, "Z:\\Resource\\Apps\\kivpeer10.rsc");

// The displays made so far: a peer without a parent belongs to the one
// there is.
std::vector<CDisplay*> gDisplays;

void DeleteCommandList(const CCoeControl& aClient) {
  CQikCommandManager::Static().DeleteCommandList(aClient, CQUiConfigClient::SystemDefaultUiConfigMode());
}

void CreateCommandListL(const CCoeControl& aClient) {
  CQikCommandManager::Static().CreateCommandListL(aClient, CQUiConfigClient::SystemDefaultUiConfigMode());
}

}  // namespace

MView* HostView() {
  CCoeEnv* env = CCoeEnv::Static();
  MViewOwner* owner = env ? dynamic_cast<MViewOwner*>(env->AppUi()) : nullptr;
  return owner ? owner->getView() : nullptr;
}

CDisplay::CDisplay(CEikAppUi* aAppUi, MDisplayObserver* aObserver, RFileLogger* aLogger)
    : fBounds(nullptr),
      fDpi(nullptr),
      fCallbackLookup(nullptr),
      fDisplayObserver(aObserver),
      fAppUi(aAppUi),
      fLogger(aLogger),
      fFocusedPeer(nullptr),
      fPointerFocusedPeer(nullptr),
      fLastPointerEvent(),
      fActiveFrame(nullptr),
      fCommandClientFrame(nullptr),
      fCaptureControl(nullptr),
      fToneUtility(nullptr),
      fBeepCount(0),
      fGlobalMenu(nullptr),
      fFontsInitialized(0),
      fTypefaceInfoOrder(nullptr),
      fResourceFileOffset(0) {}

// Deleting the timers still running cancels them; the poster, a member,
// goes last and takes its queued events and registry with it.
CDisplay::~CDisplay() {
  // Widgets may outlive the display (Java disposes it before its menus):
  // their targets go now, once no other thread runs a callback of theirs,
  // as they would with the widgets. No later call can reach them through
  // a display.
  CallbackTarget* target = nullptr;
  while (fEventPoster.widgetTakeRegistered(target)) {
    if (target) releaseCallbackTarget(fCallbackLookup, target);
  }
  // The command lists made here name this display as their handler: none
  // may be chosen afterwards, from a pane that still shows or later.
  if (fCommandClientFrame && CCoeEnv::Static()) DeleteCommandList(*fCommandClientFrame->getControl());
  if (MView* view = HostView(); view && fViewCommandList) DeleteCommandList(*view);
  CEikStatusPaneBase* statusPane = CEikStatusPaneBase::Current();
  if (statusPane && statusPane->Observer() == this) statusPane->SetObserver(nullptr);
  if (fDisplayObserver) fDisplayObserver->DisplayChanged(nullptr);
  fTimers.ResetAndDestroy();
  fTypefaceList.ResetAndDestroy();
  delete fTypefaceInfoOrder;
  delete fToneUtility;
  delete fBounds;
  delete fDpi;
  delete fGlobalMenu;
  fFrames.Close();
  if (fResourceFileOffset && CCoeEnv::Static()) CCoeEnv::Static()->DeleteResourceFile(fResourceFileOffset);
  std::erase(gDisplays, this);
}

void CDisplay::ConstructL() {
  fEventPoster.ConstructL();
  if (fDisplayObserver) fDisplayObserver->DisplayChanged(this);
  if (CEikonEnv* env = CEikonEnv::Static()) {
    TRAPD(error, fResourceFileOffset = LoadLocalizedResourceFileL(env, KToolkitResourceFile));
    (void)error;
  }
  if (CEikStatusPaneBase* statusPane = CEikStatusPaneBase::Current()) statusPane->SetObserver(this);
  fLastPointerEvent.iType = TPointerEvent::EButton1Up;
  gDisplays.push_back(this);
}

void CDisplay::widgetDisposed(CWidgetPeer* aWidget) {
  if (CallbackTarget* target = fEventPoster.widgetDispose(aWidget)) releaseCallbackTarget(fCallbackLookup, target);
}

CDisplay* CDisplay::Single() { return gDisplays.size() == 1 ? gDisplays.front() : nullptr; }

void CDisplay::ConnectionProviderGone(const MConnectionProvider* aProvider) {
  for (CDisplay* display : gDisplays) {
    if (display->fEventPoster.ConnectionProvider() == aProvider) display->fEventPoster.SetConnectionProvider(nullptr);
  }
}

CWsScreenDevice* CDisplay::getScreenDevice() const {
  return CCoeEnv::Static() ? CCoeEnv::Static()->ScreenDevice() : nullptr;
}

// ---- frames

void CDisplay::AddFrame(const CFramePeer* aFrame) {
  const TInt error = fFrames.Append(aFrame);
  (void)error;
}

// Nothing the display keeps may name the frame afterwards: an active frame
// hands activation on, a command-client frame's list goes.
void CDisplay::RemoveFrame(const CFramePeer* aFrame) {
  const TInt index = fFrames.Find(aFrame);
  if (index >= 0) fFrames.Remove(index);
  if (aFrame == fActiveFrame) {
    TLifeWatch self(this);
    SetActiveFrame(nullptr);
    if (self.Gone()) return;
  }
  if (aFrame == fCommandClientFrame) {
    DeleteCommandList(*fCommandClientFrame->getControl());
    fCommandClientFrame = nullptr;
  }
}

int CDisplay::ToFront(const CFramePeer* aFrame) {
  const TInt index = fFrames.Find(aFrame);
  if (index <= 0) return 0;
  fFrames.Remove(index);
  const TInt error = fFrames.Insert(aFrame, 0);
  (void)error;  // the slot just freed holds it
  return 1;
}

int CDisplay::ToBack(const CFramePeer* aFrame) {
  if (fFrames.Count() == 1) return 0;
  const TInt index = fFrames.Find(aFrame);
  if (index < 0) return 0;
  fFrames.Remove(index);
  const TInt error = fFrames.Append(aFrame);
  (void)error;
  return 1;
}

void CDisplay::AdjustWindowPositions() {
  int position = 0;
  const TBool shown =
      ForEachListedFrame(this, fFrames, [&](CFramePeer& aFrame) { position = aFrame.AdjustOrdinalPosition(position); });
  if (!shown || !fDisplayObserver) return;
  const CCoeControl* background = fDisplayObserver->BackgroundWindow();
  if (background && background->OwnsWindow() && background->DrawableWindow()) {
    background->DrawableWindow()->SetOrdinalPosition(-1);
  }
}

CFramePeer* CDisplay::TopmostFrame() const {
  for (TInt i = 0; i < fFrames.Count(); ++i) {
    if (fFrames[i]->IsVisible()) return fFrames[i];
  }
  return nullptr;
}

void CDisplay::HandleStatusPaneSizeChange() {
  ForEachListedFrame(this, fFrames, [](CFramePeer& aFrame) { aFrame.HandleStatusPaneSizeChange(); });
}

// ---- activation

// Java may dispose the display or either frame in the events of the
// deactivation and of the activation, and its disposals restack and
// activate on their own: an activation that Java settled meanwhile stands.
void CDisplay::SetActiveFrame(CFramePeer* aFrame) {
  if (aFrame == fActiveFrame) return;
  TLifeWatch self(this);
  TLifeWatch frame(aFrame);
  if (CFramePeer* old = fActiveFrame) {
    old->SignalDeactive();
    if (self.Gone() || frame.Gone() || fActiveFrame != old) return;
  }
  fActiveFrame = aFrame;
  if (!aFrame) {
    AdjustWindowPositions();
    return;
  }
  aFrame->SignalActive();
  if (self.Gone() || frame.Gone() || fActiveFrame != aFrame) return;
  if (fDisplayObserver) fDisplayObserver->FrameActivated(aFrame);
}

void CDisplay::fileDialogAboutToOpen(CFramePeer*) {
  CFramePeer* active = fActiveFrame;
  if (!active) return;
  TLifeWatch self(this);
  active->SignalDeactive();
  if (!self.Gone() && fActiveFrame == active) fActiveFrame = nullptr;
}

void CDisplay::fileDialogClosed(CFramePeer* aFrame) {
  fActiveFrame = aFrame;
  if (aFrame) aFrame->SignalActive();
}

// ---- focus and pointer

// The focus events go to Java at once: Java may dispose either peer or the
// display in them, or move the focus itself (a focused peer that it
// disposes hands the focus on), and the focus it settled stands.
void CDisplay::giveFocus(CComponentPeer* aPeer, int aScroll) {
  if (aPeer == fFocusedPeer) return;
  TLifeWatch self(this);
  TLifeWatch peer(aPeer);
  if (CComponentPeer* old = fFocusedPeer) {
    CCoeControl* control = old->getControl();
    control->PrepareForFocusLossL();
    control->SetFocus(EFalse, EDrawNow);
    if (self.Gone() || peer.Gone() || fFocusedPeer != old) return;
    if (fAppUi) fAppUi->RemoveFromStack(control);
    if (fCommandClientFrame && (!aPeer || aPeer->getFrame() != fCommandClientFrame)) {
      DeleteCommandList(*fCommandClientFrame->getControl());
      fCommandClientFrame = nullptr;
    }
    fFocusedPeer = nullptr;
  }
  if (aPeer && aPeer->getControl()) {
    CCoeControl* control = aPeer->getControl();
    CFramePeer* frame = aPeer->getFrame();
    // The command client is the new peer's frame also when no peer had the
    // focus before: a focus given inside the focus event of another frame's
    // peer (Java showing a shell then) finds that frame the client, whose
    // list the strip would show instead of this frame's.
    if (fCommandClientFrame && fCommandClientFrame != frame) {
      DeleteCommandList(*fCommandClientFrame->getControl());
      fCommandClientFrame = nullptr;
    }
    if (!fCommandClientFrame && frame) {
      fCommandClientFrame = frame;
      MakeCommandList(*frame->getControl());
    }
    control->PrepareForFocusGainL();
    control->SetFocus(ETrue, ENoDrawNow);
    if (self.Gone() || peer.Gone() || fFocusedPeer) return;
    if (fAppUi) fAppUi->AddToStackL(control, 0, 0);
    // Its frame may have gone in the focus event, leaving the peer without.
    frame = aPeer->getFrame();
    if (frame) frame->SetLastFocusedControl(aPeer);
    fFocusedPeer = aPeer;
    if (aScroll) scrollFocusedPeerIntoView();
    return;
  }
  if (MView* view = HostView()) MakeCommandList(*view);
}

void CDisplay::MakeCommandList(const CCoeControl& aClient) {
  if (&aClient == HostView()) fViewCommandList = ETrue;
  DeleteCommandList(aClient);
  TRAPD(error, {
    CreateCommandListL(aClient);
    RebuildMenubar();
  });
  (void)error;
}

void CDisplay::scrollFocusedPeerIntoView() {
  if (fFocusedPeer) fFocusedPeer->scrollIntoView();
}

// Nothing the display keeps may name the peer or its control afterwards.
void CDisplay::componentDestroyed(CComponentPeer* aPeer) {
  if (aPeer == fFocusedPeer) {
    // Moving the focus posts focus events, in which Java may dispose the
    // display.
    TLifeWatch self(this);
    if (CContainerPeer* parent = aPeer->getParent()) {
      parent->forceFocus();
    } else if (CFramePeer* frame = aPeer->getFrame()) {
      frame->giveFocus(nullptr);
    }
    if (!self.Gone() && fFocusedPeer == aPeer) giveFocus(nullptr, 0);
    if (self.Gone()) return;
  }
  if (aPeer == fPointerFocusedPeer) fPointerFocusedPeer = nullptr;
  if (aPeer->getControl() && aPeer->getControl() == fCaptureControl) fCaptureControl = nullptr;
  // A child frame is never listed by the display, so its command list goes
  // here.
  if (fCommandClientFrame && aPeer == fCommandClientFrame) {
    DeleteCommandList(*fCommandClientFrame->getControl());
    fCommandClientFrame = nullptr;
  }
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
