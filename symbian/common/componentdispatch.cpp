// CComponentPeer: the wrapped control's pointer, key, draw and focus
// callbacks turned into Java events, and scrolling into view.
#include <coemain.h>

#include "componentpeer.h"
#include "containerpeer.h"
#include "display.h"
#include "displaymenus.h"
#include "menupeer.h"

namespace {

// Native pointer types of the toolkit's own: the pointer entered or left
// the control.
const int KPointerEnter = 10;
const int KPointerExit = 11;
// Up to this many move points are fetched per buffer-ready callback. The window's buffer is
// allocated with the same count, so the stack array in handlePointerBufferReadyL always fits what
// it returns.
const TInt KMoveBufferPoints = 10;

// True for a button-down of any of the three buttons. A stored last event of this kind means a
// button is held, which makes buffered moves drags and holds back the exit on an enter.
TBool ButtonHeld(TPointerEvent::TType aType) {
  return aType == TPointerEvent::EButton1Down || aType == TPointerEvent::EButton2Down ||
         aType == TPointerEvent::EButton3Down;
}

// One scroll-key entry: a scan code and the orientation and action handed to scroll(). The
// container's scroll takes orientation 0 as its horizontal bar and any other value as its vertical
// one.
struct TScrollKey {
  int iScanCode;
  int iOrientation;
  int iAction;
};

// isScrollKey searches this table from the top and stops at the first matching scan code.
const TScrollKey KScrollKeys[] = {
    {0x0a, 1, 2},  // page up
    {0x0b, 1, 3},  // page down
    {0x0e, 0, 0},  // left arrow
    {0x0f, 0, 1},  // right arrow
    {0x10, 1, 0},  // up arrow
    {0x11, 1, 1},  // down arrow
};

const int KMenuScanCode = 0x94;

}  // namespace

// The window's filter and move buffer belong to a control that owns its
// window; one that shares its container's leaves them as they are.
void CComponentPeer::initPointer(CCoeControl* aControl) {
  // The buffer is enabled only when its allocation returns KErrNone. initPointerImpl runs after
  // the filter is set, so a subclass's setup sees the new filter.
  RDrawableWindow* window = aControl && aControl->OwnsWindow() ? aControl->DrawableWindow() : nullptr;
  if (window) window->PointerFilter(0xF, EPointerGenerateSimulatedMove);
  initPointerImpl();
  if (window && window->AllocPointerMoveBuffer(KMoveBufferPoints, 0) == KErrNone) window->EnablePointerMoveBuffer();
}

// Each event reaches Java at once, which may dispose this peer, the peer
// the pointer was over (the display then forgets it) or the display: each
// step goes on only while they are there.
void CComponentPeer::dispatchPointerEvent(const TPointerEvent& aEvent) {
  CDisplay* display = getDisplay();
  if (!display) return;
  TLifeWatch self(this);
  TLifeWatch shown(display);
  // post sends nothing and returns EFalse when this peer or the display has gone, or when there is
  // no target peer. A chained exit-then-enter therefore stops at the first post that fails.
  const auto post = [&](CComponentPeer* aPeer, int aType) {
    if (self.Gone() || shown.Gone() || !aPeer) return EFalse;
    generatePointerEvent(aPeer, aType, aEvent.iModifiers);
    return ETrue;
  };
  // Reads the display's pointer-focus peer again on each call, because a Java handler may dispose
  // that peer and the display then forgets it. It yields null once this peer or the display is
  // gone.
  const auto focus = [&] { return self.Gone() || shown.Gone() ? nullptr : display->getPointerFocus(); };
  // Copied before the update at the end, so it holds the previous event.
  const TPointerEvent last = display->getPointerEvent();
  const int type = aEvent.iType;
  const TUint modifiers = aEvent.iModifiers;
  // On a press, with no pointer-focus peer this peer gets an enter. If another peer has focus,
  // that one gets an exit, and this one gets an enter only if the exit was posted. Example:
  // pressing on B while A has focus posts exit(A), then enter(B).
  if (type == TPointerEvent::EButton1Down) {
    if (!focus()) {
      post(this, KPointerEnter);
    } else if (focus() != this && post(focus(), KPointerExit)) {
      post(this, KPointerEnter);
    }
    if (self.Gone() || shown.Gone()) return;
    // A press also moves keyboard focus here, unless the control already has it or never takes
    // focus.
    if (!fControl->IsFocused() && !fControl->IsNonFocusing()) display->giveFocus(this, 0);
  } else if (type == TPointerEvent::EButton1Up) {
    // A release first posts a move at the current cursor position, then an exit/enter pair if
    // another peer held pointer focus.
    post(this, TPointerEvent::EMove);
    if (focus() != this && post(focus(), KPointerExit)) post(this, KPointerEnter);
  } else if (type == KPointerEnter && !ButtonHeld(last.iType)) {
    post(focus(), KPointerExit);
  }
  if (self.Gone() || shown.Gone()) return;
  display->setPointerFocus(this);
  // Enter and exit are never stored as the last event, so the held-button test only sees real
  // pointer events.
  if (type != KPointerEnter && type != KPointerExit) display->setPointerEvent(aEvent);
  TPoint position = aEvent.iPosition;
  // A subclass makes the position relative to its client area (a scrollable peer subtracts its
  // insets) before the event goes out with its original type.
  translatePointerCoordinates(position);
  display->getEventPoster()->postComponentMouseEvent(getData(), type, position.iX, position.iY, modifiers, 0);
}

void CComponentPeer::generatePointerEvent(CComponentPeer* aPeer, int aType, TUint aModifiers) {
  CDisplay* display = getDisplay();
  if (!display || !CCoeEnv::Static()) return;
  // Uses the cursor's current position relative to the target control's screen origin, because the
  // target may be a different peer from the one the event arrived at.
  TPoint position =
      CCoeEnv::Static()->WsSession().PointerCursorPosition() - aPeer->getControl()->PositionRelativeToScreen();
  aPeer->translatePointerCoordinates(position);
  display->getEventPoster()->postComponentMouseEvent(aPeer->getData(), aType, position.iX, position.iY, aModifiers, 0);
}

void CComponentPeer::handlePointerBufferReadyL() { handlePointerBufferReadyL(fControl->DrawableWindow()); }

void CComponentPeer::handlePointerBufferReadyL(RDrawableWindow* aWindow) {
  CDisplay* display = getDisplay();
  if (!aWindow || !display) return;
  // The TPtr8 lets the window write at most as many points as the array holds.
  TPoint points[KMoveBufferPoints];
  TPtr8 buffer(reinterpret_cast<TUint8*>(points), sizeof(points));
  // count is the number of points read. Zero or a negative error returns without posting anything.
  const TInt count = aWindow->RetrievePointerMoveBuffer(buffer);
  if (count <= 0) return;
  const TPointerEvent last = display->getPointerEvent();
  // Every buffered point shares one type and the last event's modifiers: a drag when that event
  // was a button-down, otherwise a move.
  const int type = ButtonHeld(last.iType) ? TPointerEvent::EDrag : TPointerEvent::EMove;
  TLifeWatch self(this);
  TLifeWatch shown(display);
  // Stops partway through the buffer if a Java handler disposes this peer or the display.
  for (TInt i = 0; i < count && !self.Gone() && !shown.Gone(); ++i) {
    TPoint position = points[i];
    translatePointerCoordinates(position);
    display->getEventPoster()->postComponentMouseEvent(getData(), type, position.iX, position.iY, last.iModifiers,
                                                       last.iType);
  }
}

void CComponentPeer::dispatchKeyEvent(const TKeyEvent& aEvent, TEventCode aType) {
  // Scroll keys act only on autorepeatable key events. The default orientation and action are
  // replaced on a match and are unused otherwise.
  if (aType == EEventKey && (aEvent.iModifiers & EModifierAutorepeatable)) {
    int orientation = 1;
    int action = 0;
    if (isScrollKey(aEvent.iScanCode, &orientation, &action)) scroll(orientation, action);
  } else if (aType == EEventKeyDown) {
    if (isDebugKey(aEvent.iScanCode, aEvent.iModifiers)) debug();
    if (isGlobalMenuKey(aEvent.iScanCode, aEvent.iModifiers)) ShowGlobalMenu();
  }
  // Every key event is posted to Java, scroll key or not, after its type is recorded.
  fLastKeyEventType = aType;
  if (CDisplay* display = getDisplay()) display->getEventPoster()->postComponentKeyEvent(getData(), aEvent, aType, 1);
}

int CComponentPeer::isScrollKey(int aScanCode, int* aOrientation, int* aAction) {
  for (const TScrollKey& key : KScrollKeys) {
    if (key.iScanCode != aScanCode) continue;
    *aOrientation = key.iOrientation;
    *aAction = key.iAction;
    return 1;
  }
  return 0;
}

int CComponentPeer::scroll(int aOrientation, int aAction) {
  // The base peer cannot scroll, so it passes the request to its parent. A peer without a parent
  // returns 0.
  return fParent ? fParent->scroll(aOrientation, aAction) : 0;
}

int CComponentPeer::isDebugKey(int aScanCode, TUint aModifiers) {
  // With Ctrl and Shift the menu key matches this test and the global-menu test, so
  // dispatchKeyEvent runs debug() and also opens the global menu.
  return aScanCode == KMenuScanCode && (aModifiers & EModifierCtrl) && (aModifiers & EModifierShift);
}

int CComponentPeer::isGlobalMenuKey(int aScanCode, TUint aModifiers) {
  return aScanCode == KMenuScanCode && (aModifiers & EModifierCtrl);
}

// The global menu is the display's; no menu is shown until the menus
// exist.
void CComponentPeer::ShowGlobalMenu() {
  CDisplay* display = getDisplay();
  if (!display) return;
  // A pane that cannot be shown is not: the key stays Java's as well.
  TRAPD(error, {
    CGlobalMenuProvider* globalMenu = display->GetGlobalMenuL();
    ShowDynamicMenuL(globalMenu, globalMenu->Id(), TPoint(0, 0), nullptr);
  });
  (void)error;
}

// Posts the rectangle as x, y, width, height. Example: TRect(10,20,50,60) posts 10, 20, 40, 40.
void CComponentPeer::dispatchDrawEvent(const TRect& aRect) const {
  if (CDisplay* display = getDisplay()) {
    display->getEventPoster()->postComponentPaintEvent(getData(), aRect.iTl.iX, aRect.iTl.iY, aRect.Width(),
                                                       aRect.Height());
  }
}

// Reports the control's current focus state.
void CComponentPeer::dispatchFocusEvent() const { dispatchFocusEvent(fControl->IsFocused()); }

void CComponentPeer::dispatchFocusEvent(int aGained) const {
  // Posts 1 for focus gained and 2 for focus lost.
  if (CDisplay* display = getDisplay()) display->getEventPoster()->postComponentFocusEvent(getData(), aGained ? 1 : 2);
}

int CComponentPeer::scrollIntoView() {
  // Returns 0 without scrolling for a hidden control, or while redraw is off here or in any
  // ancestor.
  if (!fControl->IsVisible() || !ShouldRepaint()) return 0;
  TPoint centre;
  getScrollIntoViewPoint(&centre);
  // The target is the screen position of the scroll-into-view point, by default the centre.
  // Example: a 100x40 control at screen (200,300) targets (250,320).
  const TPoint target = fControl->PositionRelativeToScreen() + centre;
  CContainerPeer* top = getTopLevelParent();
  if (!top) return 0;
  TRect area;
  top->getClientArea(&area);
  // The top-level client area is moved into screen coordinates so it can be compared with the
  // screen-space target.
  area.Move(top->getControl()->PositionRelativeToScreen());
  if (area.Contains(target)) return 0;
  // Only the nearest ancestor that can scroll is used. It is scrolled by this control's window
  // offset from its own window, then asked to come into view itself, which moves up the chain one
  // level per call.
  for (CContainerPeer* ancestor = fParent; ancestor; ancestor = ancestor->getParent()) {
    if (!ancestor->canScroll()) continue;
    RDrawableWindow* own = fControl->DrawableWindow();
    RDrawableWindow* theirs = ancestor->getControl()->DrawableWindow();
    // If either window is missing, the offset is (0,0).
    const TPoint offset = own && theirs ? own->InquireOffset(*theirs) : TPoint();
    // Each scroll reaches Java at once, which may dispose the container.
    TLifeWatch scrolled(ancestor);
    ancestor->scrollHorizontal(offset.iX);
    if (!scrolled.Gone()) ancestor->scrollVertical(offset.iY);
    return scrolled.Gone() ? 0 : ancestor->scrollIntoView();
  }
  return 0;
}
