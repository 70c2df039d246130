// CComponentPeer: bounds, visibility, colours, fonts, z-order, redraw
// control, graphics contexts and the control's state.
#include "componentpeer.h"

#include <coemain.h>
#include <eikenv.h>

#include "colorpeer.h"
#include "containerpeer.h"
#include "display.h"
#include "fontpeer.h"
#include "framepeer.h"
#include "imagepeer.h"
#include "saturate.h"

#include <algorithm>

namespace {

// Keeps the low 24 bits of the colour value. Both RGB getters return their colour through here.
TInt ToJavaRgb(const TRgb& aColor) { return TInt(aColor.Value() & 0xFFFFFF); }

}  // namespace

// fData starts null. setData installs a callback target through the display's event poster.
CWidgetPeer::CWidgetPeer(TInt aStyle, CDisplay* aDisplay) : fStyle(aStyle), fDisplay(aDisplay), fData(nullptr) {}

// Without a display (it was deleted before the widget, releasing the
// target the widget had) nothing is installed: the new target comes back
// as the one to free.
CallbackTarget* CWidgetPeer::setData(CallbackTarget* aTarget) {
  CDisplay* display = getDisplay();
  return display ? display->getEventPoster()->widgetSetData(this, aTarget) : aTarget;
}

// A peer without a parent takes CDisplay::Single(). fRedraw starts at 1, so a new peer repaints
// unless an ancestor has redraw off. The peer joins its parent's child list here; its control
// joins the parent's control list only in ConstructL.
CComponentPeer::CComponentPeer(CCoeControl* aControl, CContainerPeer* aParent, TInt aStyle)
    : CWidgetPeer(aStyle, aParent ? aParent->getDisplay() : CDisplay::Single()),
      fParent(aParent),
      fControl(aControl),
      fFont(nullptr),
      fForegroundColor(nullptr),
      fRedraw(1),
      fLastKeyEventType(EEventKeyUp),
      fCapture(0),
      fDefaultFont(nullptr) {
  if (fParent) fParent->addChildPeer(this);
}

// Destruct may already have emptied the graphics array, and then this deletes nothing. The parent
// is touched only while fParent is set, and parentDestroyed clears it when the container goes
// first.
CComponentPeer::~CComponentPeer() {
  DeleteGraphicsPeers();
  fGraphicsPeerArray.Close();
  delete fDefaultFont;
  if (fParent) {
    fParent->removeControl(fControl);
    fParent->removeChildPeer(this);
  }
}

RDrawableWindow* CComponentPeer::OwnWindow() const {
  return fControl && fControl->OwnsWindow() ? fControl->DrawableWindow() : nullptr;
}

void CComponentPeer::Destruct() {
  if (RDrawableWindow* window = OwnWindow()) {
    window->DisablePointerMoveBuffer();
    window->DiscardPointerMoveBuffer();
  }
  // The frame forgets this control, or one inside it (which loses its
  // frame with this parent), as the control to focus again.
  if (CFramePeer* frame = getFrame()) {
    // Walks up from the last focused peer through its parents, so the frame's record is cleared
    // whether it names this peer or any peer inside it.
    for (CComponentPeer* last = frame->GetLastFocusedControl(); last; last = last->getParent()) {
      if (last != this) continue;
      frame->SetLastFocusedControl(nullptr);
      break;
    }
  }
  CDisplay* display = getDisplay();
  TLifeWatch shown(display);
  if (display) display->componentDestroyed(this);  // the focus moves on, posting events
  // From here on, a display that Java disposed counts as none, so the capture release and the menu
  // refresh are skipped.
  if (shown.Gone()) display = nullptr;
  // The capture is released only if this peer set one through setPointerCapture.
  if (fCapture && display) setPointerCapture(0);
  if (display) display->MenuChanged(getFrame());
  // The contexts draw into the control's window, which a container that is
  // its own control closes before this base is destroyed.
  DeleteGraphicsPeers();
  CWidgetPeer::Destruct();
}

void CComponentPeer::DeleteGraphicsPeers() {
  // Each context takes itself out of the array as it goes.
  while (fGraphicsPeerArray.Count() > 0) delete fGraphicsPeerArray[fGraphicsPeerArray.Count() - 1];
}

CDisplay* CComponentPeer::getDisplay() const { return fDisplay; }

void CComponentPeer::parentDestroyed() { fParent = nullptr; }

// Adds the control to the parent's list and gives an own window ordinal position -1. It then sets
// up pointer handling and installs this peer as the control's background, so Draw below paints it.
void CComponentPeer::ConstructL() {
  if (fParent) fParent->addControl(fControl);
  if (RDrawableWindow* window = OwnWindow()) window->SetOrdinalPosition(-1);
  initPointer(fControl);
  fControl->SetBackground(this);
}

CContainerPeer* CComponentPeer::getTopLevelParent() {
  CContainerPeer* top = nullptr;
  // Keeps the last parent it reaches. A peer without a parent gets null; a direct child of a root
  // container gets that root.
  for (CContainerPeer* parent = fParent; parent; parent = parent->getParent()) top = parent;
  return top;
}

// Colours

void CComponentPeer::SetColorL(CCoeControl* aControl, TLogicalColor aLogicalColor, CColorPeer* aColor) {
  // Without a colour peer, the logical colour's value from the environment is used, or black when
  // there is no environment. Either way the colour is set as an override.
  TRgb rgb = aColor ? aColor->getRgb() : KRgbBlack;
  if (!aColor && CEikonEnv::Static()) rgb = CEikonEnv::Static()->Color(aLogicalColor);
  aControl->OverrideColorL(aLogicalColor, rgb);
}

void CComponentPeer::SetColorL(TLogicalColor aLogicalColor, CColorPeer* aColor) {
  SetColorL(fControl, aLogicalColor, aColor);
}

void CComponentPeer::setForeground(CColorPeer* aColor) {
  fForegroundColor = aColor;
  // fForegroundColor is stored even if the override leaves. The leave is dropped and the control
  // is still redrawn.
  TRAPD(error, SetColorL(EColorControlText, aColor));
  (void)error;
  fControl->DrawDeferred();
}

void CComponentPeer::setBackground(CColorPeer* aColor) {
  TRAPD(error, SetColorL(EColorControlBackground, aColor));
  (void)error;
  fControl->DrawDeferred();
}

int CComponentPeer::getBackgroundRGB() {
  TRgb color;
  // Looks up the colour under the subclass's background constant. When GetColor finds none, the
  // result is 0xFFFFFF.
  return fControl->GetColor(GetBackgroundColorConstant(), color) ? ToJavaRgb(color) : 0xFFFFFF;
}

// Only a colour set through setForeground is reported; without one the result is 0.
int CComponentPeer::getForegroundRGB() { return fForegroundColor ? ToJavaRgb(fForegroundColor->getRgb()) : 0; }

void CComponentPeer::Draw(CWindowGc& aGc, const CCoeControl&, const TRect& aRect) const {
  TRgb color;
  // Nothing is painted when GetColor finds no background colour for the control.
  if (!fControl->GetColor(EColorControlBackground, color)) return;
  aGc.SetBrushColor(color);
  aGc.Clear(aRect);
}

void CComponentPeer::getTextDrawer(CCoeTextDrawerBase*& aTextDrawer) const {
  // Without a foreground colour the drawer passed in is left as it is.
  if (fForegroundColor) aTextDrawer = CCoePlainTextDrawer::New(fForegroundColor->getRgb());
}

// Fonts

// The control's fonts come from the font peer's provider; a peer without
// one (the normal font) leaves them to the container's.
void CComponentPeer::setFont(CFontPeer* aFont) {
  fFont = aFont;
  fControl->SetFontProviderL(aFont ? aFont->getFontProvider() : nullptr);
}

// Built on the first call from the normal font. If construction leaves, the cleanup stack destroys
// the font and fDefaultFont stays null, so a later call tries again.
CFontPeer* CComponentPeer::getDefaultFont() {
  if (!fDefaultFont) {
    CFontPeer* font = new (ELeave) CFontPeer(getDisplay());
    CleanupStack::PushL(font);
    font->ConstructFromNormalFontL();
    CleanupStack::Pop(font);
    // Java gets its handle, but the font stays the control's: it answers
    // as long as the control lives and is freed once, with the control.
    font->setOwnedByPeer();
    fDefaultFont = font;
  }
  return fDefaultFont;
}

// Bounds

TBool CComponentPeer::adjustBounds() {
  if (!fParent) return EFalse;
  CFramePeer* frame = getFrame();
  // False for a top-level peer and for the frame's own control. Every other peer's coordinates are
  // offset by its parent's insets.
  return !frame || frame->getControl() != fControl;
}

void CComponentPeer::setBounds(TInt aX, TInt aY, TInt aWidth, TInt aHeight) {
  if (adjustBounds()) {
    TRect insets;
    fParent->getInsets(&insets);
    // Java coordinates are relative to the parent's client area, so the top-left inset is added,
    // with saturation instead of overflow. Example: (5,5) with a left inset of 2 and a top inset
    // of 3 gives (7,8).
    const TPoint position = SaturatedSum(TPoint(aX, aY), insets.iTl);
    aX = position.iX;
    aY = position.iY;
  }
  // A frame's new size reaches Java at once, which may dispose the frame.
  TLifeWatch self(this);
  // Negative sizes are clamped to zero.
  fControl->SetExtent(TPoint(aX, aY), TSize(std::max(aWidth, 0), std::max(aHeight, 0)));
  if (!self.Gone()) fControl->DrawDeferred();
}

void CComponentPeer::getBounds(TRect* aBounds) {
  TPoint position = getPosition();
  if (adjustBounds()) {
    TRect insets;
    fParent->getInsets(&insets);
    // The inverse of setBounds: the top-left inset is subtracted again, so the origin set is the
    // origin read, barring saturation.
    position = SaturatedDifference(position, insets.iTl);
  }
  *aBounds = SaturatedRect(position, fControl->Size());
}

TPoint CComponentPeer::getPosition() { return fControl->Position(); }

void CComponentPeer::getMinimumSize(TPoint* aSize) {
  const TSize size = fControl->MinimumSize();
  *aSize = TPoint(size.iWidth, size.iHeight);
}

// Visibility and activation

void CComponentPeer::setVisible(int aVisible) {
  fControl->MakeVisible(aVisible);
  // The first show activates the control and draws it at once; later shows only change visibility.
  if (aVisible && !isActivated()) ActivateControlL();
}

int CComponentPeer::getVisible() const { return fControl->IsVisible(); }

void CComponentPeer::ActivateControlL() {
  fControl->ActivateL();
  fControl->DrawNow();
}

void CComponentPeer::setEnabled(int aEnabled) {
  // Disabling both dims the control and stops it taking focus; enabling undoes both.
  fControl->SetFocusing(aEnabled);
  fControl->SetDimmed(!aEnabled);
  fControl->DrawDeferred();
}

// Z-order, among the child windows of one parent window

void CComponentPeer::moveAbove(CComponentPeer* aPeer) {
  RDrawableWindow* window = OwnWindow();
  if (!window) return;
  TInt position = 0;
  // One less than the other window's full ordinal position, but not below 0; example: 3 gives 2.
  // Without another own window, the position is 0.
  if (aPeer && aPeer->OwnWindow()) position = std::max(aPeer->OwnWindow()->FullOrdinalPosition() - 1, 0);
  window->SetOrdinalPosition(position);
}

void CComponentPeer::moveBelow(CComponentPeer* aPeer) {
  RDrawableWindow* window = OwnWindow();
  if (!window) return;
  TInt position = -1;
  // One more than the other window's full ordinal position; example: 3 gives 4. Without another
  // own window, the position is -1, the same value ConstructL uses.
  if (aPeer && aPeer->OwnWindow()) position = aPeer->OwnWindow()->FullOrdinalPosition() + 1;
  window->SetOrdinalPosition(position);
}

// Redraw control

int CComponentPeer::ShouldRepaint() const {
  // Redraw is off if it is off here or in any ancestor, because the parent chain is asked first.
  if (fParent && !fParent->ShouldRepaint()) return 0;
  return fRedraw;
}

void CComponentPeer::SetRedraw(int aRedraw) {
  fRedraw = aRedraw;
  // Turning redraw on schedules a draw only if no ancestor still has it off.
  if (ShouldRepaint()) fControl->DrawDeferred();
}

void CComponentPeer::redraw() { fControl->DrawDeferred(); }

void CComponentPeer::redraw(TInt aX, TInt aY, TInt aWidth, TInt aHeight) {
  // The control is not invalidated; the rectangle goes straight to Java as a paint event,
  // saturated so that x plus width cannot overflow.
  dispatchDrawEvent(SaturatedRect(TPoint(aX, aY), TSize(aWidth, aHeight)));
}

CFramePeer* CComponentPeer::getFrame() { return fParent ? fParent->getFrame() : nullptr; }

// Graphics contexts

CGraphicsPeer* CComponentPeer::newGraphicsPeer() {
  CWindowGc* gc = nullptr;
  // Each graphics peer gets its own window GC from the screen device. This assumes the display
  // still exists.
  User::LeaveIfError(getDisplay()->getScreenDevice()->CreateContext(gc));
  // The control's font when one is set, else the normal font.
  CGraphicsPeer* peer = fFont ? new CGraphicsPeer(this, gc, fFont->getFont()) : new CGraphicsPeer(this, gc);
  if (!peer) {
    delete gc;
    User::Leave(KErrNoMemory);
  }
  // The array is kept in address order so deactivateGc can find a peer by binary search. If the
  // insert fails, the peer is deleted and the error is left with.
  const TInt error = fGraphicsPeerArray.InsertInAddressOrder(peer);
  if (error != KErrNone) {
    delete peer;
    User::Leave(error);
  }
  return peer;
}

void CComponentPeer::activateGc(CGraphicsPeer*, CBitmapContext* aGc) {
  // Without a window the GC is not activated.
  if (fControl->DrawableWindow()) static_cast<CWindowGc*>(aGc)->Activate(*fControl->DrawableWindow());
}

TRect CComponentPeer::getTargetRect(const CBitmapContext*) const {
  return fControl->DrawableWindow() ? TRect(fControl->DrawableWindow()->Size()) : TRect();
}

// Deactivates and deletes the GC, then removes the peer if it is found. That removal is what
// shrinks the array DeleteGraphicsPeers drains.
void CComponentPeer::deactivateGc(CGraphicsPeer* aPeer, CBitmapContext* aGc) {
  static_cast<CWindowGc*>(aGc)->Deactivate();
  delete aGc;
  const TInt index = fGraphicsPeerArray.FindInAddressOrder(aPeer);
  if (index >= 0) fGraphicsPeerArray.Remove(index);
}

void CComponentPeer::copyArea(CImagePeer* aImage, const TRect& aRect) {
  TPoint corner = aRect.iTl;
  // The copy reads from the screen device, so only the corner moves into screen coordinates; the
  // size is kept.
  toDisplay(&corner);
  getDisplay()->getScreenDevice()->CopyScreenToBitmap(aImage->Bitmap(), TRect(corner, aRect.Size()));
}

void CComponentPeer::toDisplay(TPoint* aPoint) const {
  const TPoint screen = fControl->PositionRelativeToScreen();
  *aPoint = SaturatedSum(*aPoint, screen);
}

// Focus, capture, state

int CComponentPeer::forceFocus() {
  // Returns 1 even when there is no frame and nothing happens.
  if (CFramePeer* frame = getFrame()) frame->giveFocus(this);
  return 1;
}

void CComponentPeer::setPointerCapture(int aCapture) {
  // Recorded so Destruct can release a capture this peer still holds.
  fCapture = aCapture;
  if (CDisplay* display = getDisplay()) display->setPointerCapture(fControl, aCapture);
}

// Draws at once, unlike redraw's deferred draw. The argument is ignored.
void CComponentPeer::update(int) { fControl->DrawNow(); }

void CComponentPeer::saveControlState(ControlState* aState) {
  if (!aState || !fControl) return;
  aState->isVisible = fControl->IsVisible();
  aState->isDimmed = fControl->IsDimmed();
  aState->position = fControl->Position();
  aState->size = fControl->Size();
  RDrawableWindow* window = OwnWindow();
  // Only an own window supplies ordinal values; a shared window records 0 for both.
  aState->ordinalPosition = window ? window->OrdinalPosition() : 0;
  aState->ordinalPriority = window ? window->OrdinalPriority() : 0;
}

void CComponentPeer::restoreControlState(ControlState* aState) {
  if (!aState || !fControl) return;
  // Restores z-order first, then extent and dimming, then visibility. The control is drawn at once
  // only if it ends up visible.
  if (RDrawableWindow* window = OwnWindow())
    window->SetOrdinalPosition(aState->ordinalPosition, aState->ordinalPriority);
  fControl->SetExtent(aState->position, aState->size);
  fControl->SetDimmed(aState->isDimmed);
  fControl->MakeVisible(aState->isVisible);
  if (aState->isVisible) fControl->DrawNow();
}

void CComponentPeer::getScrollIntoViewPoint(TPoint* aPoint) {
  const TSize size = fControl->Size();
  *aPoint = TPoint(size.iWidth / 2, size.iHeight / 2);
}
