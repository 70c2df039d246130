// CCoeControl.
#include <coeaui.h>
#include <coecntrl.h>
#include <coemain.h>

#include "handle.h"

#include <algorithm>

// Pushes the watch onto the head of the control's list of watches. A null control gives a watch
// that links nowhere and has nothing to unlink.
CCoeControl::TDeletionWatch::TDeletionWatch(const CCoeControl* aControl) : iControl(aControl), iNext(nullptr) {
  if (!aControl) return;
  iNext = aControl->iDeletionWatches;
  aControl->iDeletionWatches = this;
}

// Watches end in any order: the one ending is unlinked wherever it is.
CCoeControl::TDeletionWatch::~TDeletionWatch() {
  if (!iControl) return;
  // Walking by the address of each link lets the head and a middle entry be removed the same way.
  for (TDeletionWatch** link = &iControl->iDeletionWatches; *link; link = &(*link)->iNext) {
    if (*link != this) continue;
    *link = iNext;
    return;
  }
}

CCoeControl::CCoeControl()
    : iCoeEnv(CCoeEnv::Static()),
      iWin(nullptr),
      iOwnsWindow(EFalse),
      iParent(nullptr),
      iGrabbing(nullptr),
      iActivated(EFalse),
      iVisible(ETrue),
      iDimmed(EFalse),
      iFocused(EFalse),
      iNonFocusing(EFalse),
      iAllowStrayPointers(EFalse),
      iPressed(EFalse),
      iBackground(nullptr),
      iObserver(nullptr) {}

// Nothing that stays refers to the control afterwards: the stack, its
// parent and the controls that depend on it forget it.
CCoeControl::~CCoeControl() {
  // Clears every live watch's control first, so a watch still on some caller's stack skips its
  // unlink when it ends.
  for (TDeletionWatch* watch = iDeletionWatches; watch; watch = watch->iNext) watch->iControl = nullptr;
  if (iCoeEnv && iCoeEnv->AppUi()) iCoeEnv->AppUi()->RemoveFromStack(this);
  for (CCoeControl* dependant : iDependants) {
    dependant->iParent = nullptr;
    // A dependant that borrows this control's window loses it, with its own borrowers, only when
    // this control owned that window.
    if (!dependant->iOwnsWindow && iOwnsWindow) dependant->LoseWindow();
  }
  iDependants.clear();
  Detach();
  CloseWindow();
}

// Clears the borrowed window down through dependants that borrow it too; a dependant with its own
// window keeps it and stops the walk.
void CCoeControl::LoseWindow() {
  iWin = nullptr;
  for (CCoeControl* dependant : iDependants) {
    if (!dependant->iOwnsWindow) dependant->LoseWindow();
  }
}

// Detaching first keeps a control in at most one parent's dependants. A null parent only detaches.
void CCoeControl::Attach(CCoeControl* aParent) {
  Detach();
  iParent = aParent;
  if (iParent) iParent->iDependants.push_back(this);
}

void CCoeControl::Detach() {
  if (!iParent) return;
  std::erase(iParent->iDependants, this);
  // The former parent stops routing pointer events to it.
  if (iParent->iGrabbing == this) iParent->iGrabbing = nullptr;
  iParent = nullptr;
}

void CCoeControl::CreateWindowL() { CreateWindowL(nullptr); }

// The window's parent is aParent's window when it has one, else the root window group. The handle
// is the control's address, so events come back to this control. If Construct fails, the leave
// comes after CloseWindow has run, leaving no window.
void CCoeControl::CreateWindowL(const CCoeControl* aParent) {
  CloseWindow();
  RWindow* window = new (ELeave) RWindow(iCoeEnv->WsSession());
  const RWindowTreeNode* parentNode =
      aParent && aParent->iWin ? static_cast<const RWindowTreeNode*>(aParent->iWin) : &iCoeEnv->RootWin();
  const TInt error = window->Construct(*parentNode, HandleOf(this));
  if (error != KErrNone) {
    delete window;
    User::Leave(error);
  }
  iWin = window;
  iOwnsWindow = ETrue;
  Attach(const_cast<CCoeControl*>(aParent));
  iWin->SetExtent(iPosition, iSize);
}

// Only an owned window is closed and deleted; a borrowed one is just forgotten.
void CCoeControl::CloseWindow() {
  if (iOwnsWindow && iWin) {
    iWin->Close();
    delete iWin;
  }
  iWin = nullptr;
  iOwnsWindow = EFalse;
}

// Borrows the container's window, which is null when the container has none.
void CCoeControl::SetContainerWindowL(const CCoeControl& aContainer) {
  CloseWindow();
  iWin = aContainer.iWin;
  Attach(const_cast<CCoeControl*>(&aContainer));
}

// Only an owned window is activated; components are activated recursively either way.
void CCoeControl::ActivateL() {
  iActivated = ETrue;
  if (iOwnsWindow && iWin) iWin->Activate();
  for (TInt i = 0; i < CountComponentControls(); ++i) {
    if (CCoeControl* component = ComponentControl(i)) component->ActivateL();
  }
}

// Nothing happens when the visibility does not change.
void CCoeControl::MakeVisible(TBool aVisible) {
  if (iVisible == aVisible) return;
  iVisible = aVisible;
  if (!iWin) return;
  if (iOwnsWindow) {
    iWin->SetVisible(aVisible);
  } else {
    iWin->Invalidate(Rect());  // the container shows again where it was
  }
}

void CCoeControl::SetExtent(const TPoint& aPosition, const TSize& aSize) {
  // Negative sizes clamp to zero: (-5, 10) becomes (0, 10).
  const TSize size(std::max(aSize.iWidth, 0), std::max(aSize.iHeight, 0));
  const TBool moved = aPosition != iPosition;
  const TBool resized = size != iSize;
  // On a borrowed window the old area is invalidated before the move and the new one after, so
  // both are redrawn.
  if (iWin && !iOwnsWindow) iWin->Invalidate(Rect());
  iPosition = aPosition;
  iSize = size;
  if (iWin && iOwnsWindow) {
    iWin->SetExtent(iPosition, iSize);
  } else if (iWin) {
    iWin->Invalidate(Rect());
  }
  // The hooks run only on a real change, after the fields hold the new values.
  if (moved) PositionChanged();
  if (resized) SizeChanged();
}

// An owned window's absolute position is the control's. On a borrowed one the offset is added:
// window at (100,50), control at (10,20) gives (110,70). With no window, the bare position.
TPoint CCoeControl::PositionRelativeToScreen() const {
  if (!iWin) return iPosition;
  return iOwnsWindow ? iWin->AbsPosition() : iWin->AbsPosition() + iPosition;
}

// With its own window the control starts at the window's origin; on a borrowed one it sits at its
// position inside it.
TRect CCoeControl::Rect() const { return iOwnsWindow ? TRect(iSize) : TRect(iPosition, iSize); }

// The nearest background up the parent chain wins.
const MCoeControlBackground* CCoeControl::FindBackground() const {
  for (const CCoeControl* control = this; control; control = control->iParent) {
    if (control->iBackground) return control->iBackground;
  }
  return nullptr;
}

// Falls back to the environment's provider; it is null only when there is no environment.
const CCoeFontProvider* CCoeControl::FindFontProvider() const {
  for (const CCoeControl* control = this; control; control = control->iParent) {
    if (control->iFontProvider) return control->iFontProvider;
  }
  return iCoeEnv ? &iCoeEnv->DefaultFontProvider() : nullptr;
}

// Drawing is clipped to the part of aRect inside the control. The watch stops the work when the
// background or Draw deletes the control. Components with their own windows are skipped, and each
// component clips aRect itself.
void CCoeControl::DrawWithComponents(CWindowGc& aGc, const TRect& aRect) const {
  TRect area = Rect();
  if (!iVisible || !area.Intersects(aRect)) return;
  area.Intersection(aRect);
  const TDeletionWatch self(this);
  aGc.SetClippingRect(area);
  if (const MCoeControlBackground* background = FindBackground()) background->Draw(aGc, *this, area);
  if (self.Gone()) return;
  Draw(area);
  for (TInt i = 0; !self.Gone() && i < CountComponentControls(); ++i) {
    const CCoeControl* component = ComponentControl(i);
    if (component && !component->iOwnsWindow) component->DrawWithComponents(aGc, aRect);
  }
}

const CCoeControl* CCoeControl::WindowOwner() const {
  const CCoeControl* owner = this;
  while (!owner->iOwnsWindow && owner->iParent) owner = owner->iParent;
  return owner;
}

// The watch is on the window owner because deleting it deletes the window, and EndRedraw would
// then reach a freed window.
void CCoeControl::HandleRedrawEvent(const TRect& aRect) const {
  if (!iWin) return;
  RWindow& window = *iWin;
  const TDeletionWatch owner(WindowOwner());
  CWindowGc& gc = SystemGc();
  window.BeginRedraw(aRect);
  gc.Activate(window);
  DrawWithComponents(gc, aRect);
  gc.Deactivate();
  // The window goes with the control that owns it.
  if (!owner.Gone()) window.EndRedraw();
}

// Owned-window components need their own redraw here; borrowing ones are drawn inside
// DrawWithComponents.
void CCoeControl::DrawNow() const {
  if (!iActivated || !iVisible || !iWin) return;
  const TDeletionWatch self(this);
  HandleRedrawEvent(Rect());
  for (TInt i = 0; !self.Gone() && i < CountComponentControls(); ++i) {
    const CCoeControl* component = ComponentControl(i);
    if (component && component->iOwnsWindow) component->DrawNow();
  }
}

// The drawing happens later, when the window server sends the redraw.
void CCoeControl::DrawDeferred() const {
  if (iWin) iWin->Invalidate(Rect());
}

// FocusChanged runs even when the focus does not change.
void CCoeControl::SetFocus(TBool aFocus, TDrawNow aDrawNow) {
  iFocused = aFocus;
  FocusChanged(aDrawNow);
}

// Replaces this control's entry for the logical colour or appends one, then overwrites the same
// colour down through every component.
void CCoeControl::OverrideColorL(TInt aLogicalColor, TRgb aColor) {
  auto own = std::find_if(iColorOverrides.begin(), iColorOverrides.end(),
                          [aLogicalColor](const auto& aOverride) { return aOverride.first == aLogicalColor; });
  if (own != iColorOverrides.end()) {
    own->second = aColor;
  } else {
    iColorOverrides.push_back({aLogicalColor, aColor});
  }
  for (TInt i = 0; i < CountComponentControls(); ++i) {
    if (CCoeControl* component = ComponentControl(i)) component->OverrideColorL(aLogicalColor, aColor);
  }
}

// Only this control's own overrides count, with no lookup in parents. On EFalse aColor is left
// unchanged.
TBool CCoeControl::GetColor(TInt aLogicalColor, TRgb& aColor) const {
  for (const auto& [logical, color] : iColorOverrides) {
    if (logical == aLogicalColor) {
      aColor = color;
      return ETrue;
    }
  }
  return EFalse;
}

void CCoeControl::GetTextDrawer(CCoeTextDrawerBase*&, const CCoeControl*, TInt) const {}

TKeyResponse CCoeControl::OfferKeyEventL(const TKeyEvent&, TEventCode) { return EKeyWasNotConsumed; }

// A release or drag with no press first is dropped unless stray pointers are allowed. A release
// clears the pressed state after that test, so the release itself is still handled.
void CCoeControl::ProcessPointerEventL(const TPointerEvent& aPointerEvent) {
  const TPointerEvent::TType type = aPointerEvent.iType;
  const TBool press =
      type == TPointerEvent::EButton1Down || type == TPointerEvent::EButton2Down || type == TPointerEvent::EButton3Down;
  const TBool release =
      type == TPointerEvent::EButton1Up || type == TPointerEvent::EButton2Up || type == TPointerEvent::EButton3Up;
  if (press) {
    iPressed = ETrue;
  } else if ((release || type == TPointerEvent::EDrag) && !iPressed && !iAllowStrayPointers) {
    return;
  }
  if (release) iPressed = EFalse;
  HandlePointerEventL(aPointerEvent);
}

// A press picks the first visible component without its own window that holds the point. Drags and
// the release go to that component; the release clears the grab only after taking the target.
void CCoeControl::HandlePointerEventL(const TPointerEvent& aPointerEvent) {
  const TPointerEvent::TType type = aPointerEvent.iType;
  if (type == TPointerEvent::EButton1Down || type == TPointerEvent::EButton2Down ||
      type == TPointerEvent::EButton3Down) {
    iGrabbing = nullptr;
    for (TInt i = 0; i < CountComponentControls(); ++i) {
      CCoeControl* component = ComponentControl(i);
      if (component && !component->iOwnsWindow && component->iVisible &&
          component->Rect().Contains(aPointerEvent.iPosition)) {
        iGrabbing = component;
        break;
      }
    }
  }
  CCoeControl* target = iGrabbing;
  if (type == TPointerEvent::EButton1Up || type == TPointerEvent::EButton2Up || type == TPointerEvent::EButton3Up) {
    iGrabbing = nullptr;
  }
  if (target) target->ProcessPointerEventL(aPointerEvent);
}

// Only the grabbing component hears that the buffer is ready.
void CCoeControl::HandlePointerBufferReadyL() {
  if (iGrabbing) iGrabbing->HandlePointerBufferReadyL();
}

// On a borrowed window this sets capture on the container's window.
void CCoeControl::SetPointerCapture(TBool aCapture) {
  if (iWin) iWin->SetPointerCapture(aCapture ? RWindowBase::ECaptureEnabled : RWindowBase::ECaptureDisabled);
}

void CCoeControl::ReportEventL(MCoeControlObserver::TCoeEvent aEvent) {
  if (iObserver) iObserver->HandleControlEventL(this, aEvent);
}

CWindowGc& CCoeControl::SystemGc() const { return iCoeEnv->SystemGc(); }

// The colour is set only when the allocation succeeded; a null result is passed to the caller.
CCoePlainTextDrawer* CCoePlainTextDrawer::New(const TRgb& aTextColor) {
  CCoePlainTextDrawer* drawer = new CCoePlainTextDrawer;
  if (drawer) drawer->SetTextColor(aTextColor);
  return drawer;
}
