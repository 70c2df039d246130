// Scroll bars and the scroll-bar frame.
#include <e32keys.h>
#include <eikenv.h>
#include <eikscrlb.h>

#include <algorithm>

namespace {

// The bar's thickness in pixels, and the longest an arrow can be.
const TInt KBreadth = 10;

// Falls back to gray when there is no environment to look the colour up in.
TRgb Logical(TLogicalColor aColor) { return CEikonEnv::Static() ? CEikonEnv::Static()->Color(aColor) : KRgbGray; }

}  // namespace

CEikScrollBar::CEikScrollBar() : iObserver(nullptr), iOrientation(EVertical), iDragging(EFalse), iDragOffset(0) {}

TInt CEikScrollBar::DefaultScrollBarBreadth() { return KBreadth; }

// Uses the parent's window when given and a new one otherwise; a window the control already has is
// kept. The last argument is ignored.
void CEikScrollBar::ConstructL(MEikScrollBarObserver* aObserver, const CCoeControl* aParent, TOrientation aOrientation,
                               TInt aLength, TInt) {
  if (!DrawableWindow()) {
    if (aParent) {
      SetContainerWindowL(*aParent);
    } else {
      CreateWindowL();
    }
  }
  iObserver = aObserver;
  iOrientation = aOrientation;
  SetLengthL(aLength);
}

void CEikScrollBar::SetLengthL(TInt aLength) {
  // Only the length varies; the breadth is always KBreadth.
  SetSize(iOrientation == EVertical ? TSize(KBreadth, aLength) : TSize(aLength, KBreadth));
}

// The thumb stays in [0, scroll span], whatever it is given. A new model
// draws the bar again only when its thumb shows elsewhere.
void CEikScrollBar::SetModelL(const TEikScrollBarModel* aModel) {
  // A null model leaves the bar as it was.
  if (!aModel) return;
  TInt start, length;
  // The old thumb is measured before the model is replaced, so the two can be compared.
  Thumb(start, length);
  iModel = *aModel;
  // The upper bound is raised to 0 for a negative span, so std::clamp always gets lo <= hi.
  iModel.iThumbPosition = std::clamp(iModel.iThumbPosition, 0, std::max(iModel.iScrollSpan, 0));
  TInt newStart, newLength;
  Thumb(newStart, newLength);
  if (newStart != start || newLength != length) DrawDeferred();
}

void CEikScrollBar::SetModelThumbPosition(TInt aThumbPos) {
  // Unlike SetModelL, this always asks for a redraw.
  iModel.iThumbPosition = std::clamp(aThumbPos, 0, std::max(iModel.iScrollSpan, 0));
  DrawDeferred();
}

TSize CEikScrollBar::MinimumSize() {
  // Room for two full arrows and nothing else.
  return iOrientation == EVertical ? TSize(KBreadth, 2 * KBreadth) : TSize(2 * KBreadth, KBreadth);
}

TInt CEikScrollBar::Length() const { return iOrientation == EVertical ? Size().iHeight : Size().iWidth; }

TInt CEikScrollBar::Along(const TPoint& aPoint) const {
  // Measured from the control's own top-left, so the position must be in the same coordinates as
  // Rect().
  return iOrientation == EVertical ? aPoint.iY - Rect().iTl.iY : aPoint.iX - Rect().iTl.iX;
}

// A bar shorter than two arrows splits itself between them. For example, a length of 14 gives
// 7-pixel arrows and no shaft.
TInt CEikScrollBar::ArrowLength() const { return std::min(KBreadth, Length() / 2); }

// The thumb's start and length along the bar: in proportion to the span in
// view, at least a few pixels, at the model's position clamped to the span.
void CEikScrollBar::Thumb(TInt& aStart, TInt& aLength) const {
  const TInt shaft = Length() - 2 * ArrowLength();
  aLength = shaft;
  if (iModel.iScrollSpan > 0) {
    // TInt64 keeps the product from overflowing, and a negative thumb span counts as none.
    const TInt64 proportional = TInt64(shaft) * std::max(iModel.iThumbSpan, 0) / iModel.iScrollSpan;
    // At least 4 pixels unless the shaft is shorter. For example, a 100-pixel shaft showing 10 of
    // 1000 gives 1, raised to 4.
    aLength = TInt(std::clamp<TInt64>(proportional, std::min(4, shaft), shaft));
  }
  const TInt maxPos = iModel.MaxThumbPos();
  const TInt position = std::clamp(iModel.iThumbPosition, 0, maxPos);
  // The thumb travels over shaft minus its own length. For example, with a shaft of 100, a thumb
  // of 20, a maxPos of 80 and position 40, the start is 10 + 80*40/80 = 50.
  aStart = ArrowLength() + (maxPos > 0 ? TInt(TInt64(shaft - aLength) * position / maxPos) : 0);
}

// The strip between two offsets along the bar, across its full breadth.
TRect CEikScrollBar::Span(TInt aStart, TInt aEnd) const {
  const TRect rect = Rect();
  return iOrientation == EVertical ? TRect(rect.iTl.iX, rect.iTl.iY + aStart, rect.iBr.iX, rect.iTl.iY + aEnd)
                                   : TRect(rect.iTl.iX + aStart, rect.iTl.iY, rect.iTl.iX + aEnd, rect.iBr.iY);
}

void CEikScrollBar::Draw(const TRect&) const {
  CWindowGc& gc = SystemGc();
  TInt thumbStart, thumbLength;
  Thumb(thumbStart, thumbLength);
  const struct {
    TRect iRect;
    TLogicalColor iColor;
  } parts[] = {
      {Rect(), EColorScrollBarShaft},
      {Span(0, ArrowLength()), EColorScrollButtonIcon},
      {Span(Length() - ArrowLength(), Length()), EColorScrollButtonIcon},
      {Span(thumbStart, thumbStart + thumbLength), EColorScrollThumbEdge},
  };
  // Parts are cleared in order, so the arrows and then the thumb paint over the shaft.
  for (const auto& part : parts) {
    gc.SetBrushColor(Logical(part.iColor));
    gc.Clear(part.iRect);
  }
}

void CEikScrollBar::Report(TEikScrollEvent aEvent) {
  // Without an observer, events are dropped.
  if (iObserver) iObserver->HandleScrollEventL(this, aEvent);
}

void CEikScrollBar::HandlePointerEventL(const TPointerEvent& aPointerEvent) {
  const TBool vertical = iOrientation == EVertical;
  const TInt at = Along(aPointerEvent.iPosition);
  TInt thumbStart, thumbLength;
  Thumb(thumbStart, thumbLength);
  switch (aPointerEvent.iType) {
    // A press is tested, in order, against the leading arrow, the trailing arrow, the shaft before
    // the thumb and the shaft after it. These only report and leave the model alone. A press on
    // the thumb starts a drag and keeps the grab point's offset within it.
    case TPointerEvent::EButton1Down:
      if (at < ArrowLength()) {
        Report(vertical ? EEikScrollUp : EEikScrollLeft);
      } else if (at >= Length() - ArrowLength()) {
        Report(vertical ? EEikScrollDown : EEikScrollRight);
      } else if (at < thumbStart) {
        Report(vertical ? EEikScrollPageUp : EEikScrollPageLeft);
      } else if (at >= thumbStart + thumbLength) {
        Report(vertical ? EEikScrollPageDown : EEikScrollPageRight);
      } else {
        iDragging = ETrue;
        iDragOffset = at - thumbStart;
      }
      return;
    case TPointerEvent::EDrag:
      DragTo(at);
      return;
    case TPointerEvent::EButton1Up:
      // A release reports only the end of a drag; other releases are ignored.
      if (!iDragging) return;
      iDragging = EFalse;
      Report(vertical ? EEikScrollThumbReleaseVert : EEikScrollThumbReleaseHoriz);
      return;
    default:
      return;
  }
}

void CEikScrollBar::DragTo(TInt aAt) {
  if (!iDragging) return;
  TInt thumbStart, thumbLength;
  Thumb(thumbStart, thumbLength);
  // travel is the shaft length the thumb can move over.
  const TInt travel = Length() - 2 * ArrowLength() - thumbLength;
  const TInt maxPos = iModel.MaxThumbPos();
  // moved is the thumb's new start along the shaft. For example, a pointer at 55 with offset 5 and
  // 10-pixel arrows gives 40; with travel 80 and maxPos 160 that is position 80.
  const TInt64 moved = TInt64(aAt) - iDragOffset - ArrowLength();
  const TInt position = travel > 0 ? TInt(std::clamp<TInt64>(moved * maxPos / travel, 0, maxPos)) : 0;
  // Moves that land on the same position are neither drawn nor reported.
  if (position == iModel.iThumbPosition) return;
  SetModelThumbPosition(position);
  Report(iOrientation == EVertical ? EEikScrollThumbDragVert : EEikScrollThumbDragHoriz);
}

// In the window's coordinates, as the pointer events' positions are.
void CEikScrollBar::HandlePointerBufferReadyL() {
  if (!iDragging || !iCoeEnv || !DrawableWindow()) return;
  // The window's absolute position is taken off the pointer cursor position, so Along measures it
  // as it measures pointer events.
  DragTo(Along(iCoeEnv->WsSession().PointerCursorPosition() - DrawableWindow()->AbsPosition()));
}

TInt CEikScrollBar::ScrolledPosition(TEikScrollEvent aEvent) const {
  // A page is the thumb span, but at least 1, so paging always moves.
  const TInt page = std::max(1, iModel.iThumbSpan);
  TInt64 position = iModel.iThumbPosition;
  switch (aEvent) {
    case EEikScrollLeft:
    case EEikScrollUp:
      --position;
      break;
    case EEikScrollRight:
    case EEikScrollDown:
      ++position;
      break;
    case EEikScrollPageLeft:
    case EEikScrollPageUp:
      position -= page;
      break;
    case EEikScrollPageRight:
    case EEikScrollPageDown:
      position += page;
      break;
    case EEikScrollHome:
    case EEikScrollTop:
      position = 0;
      break;
    case EEikScrollEnd:
    case EEikScrollBottom:
      position = iModel.MaxThumbPos();
      break;
    default:
      break;
  }
  // The result is always clamped to [0, MaxThumbPos]. For example, position 5 paged up by 10 gives
  // 0.
  return TInt(std::clamp<TInt64>(position, 0, iModel.MaxThumbPos()));
}

TRect TEikScrollBarTestHook::Thumb(const CEikScrollBar& aBar) {
  // Gives the thumb's rectangle in the control's coordinates, from the same Thumb and Span that
  // Draw uses.
  TInt start, length;
  aBar.Thumb(start, length);
  return aBar.Span(start, start + length);
}

TKeyResponse CEikScrollBar::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  // Key downs and ups are never consumed.
  if (aType != EEventKey) return EKeyWasNotConsumed;
  const TBool vertical = iOrientation == EVertical;
  switch (aKeyEvent.iCode) {
    case EKeyHome:
      // Home and End move the thumb themselves before reporting. Arrows and page keys only report,
      // leaving the move to the observer.
      SetModelThumbPosition(0);
      Report(vertical ? EEikScrollTop : EEikScrollHome);
      return EKeyWasConsumed;
    case EKeyEnd:
      SetModelThumbPosition(iModel.MaxThumbPos());
      Report(vertical ? EEikScrollBottom : EEikScrollEnd);
      return EKeyWasConsumed;
    case EKeyUpArrow:
    case EKeyLeftArrow:
      Report(vertical ? EEikScrollUp : EEikScrollLeft);
      return EKeyWasConsumed;
    case EKeyDownArrow:
    case EKeyRightArrow:
      Report(vertical ? EEikScrollDown : EEikScrollRight);
      return EKeyWasConsumed;
    case EKeyPageUp:
      Report(vertical ? EEikScrollPageUp : EEikScrollPageLeft);
      return EKeyWasConsumed;
    case EKeyPageDown:
      Report(vertical ? EEikScrollPageDown : EEikScrollPageRight);
      return EKeyWasConsumed;
    default:
      return EKeyWasNotConsumed;
  }
}

// Both bars start off and undimmed, and none is created yet.
CEikScrollBarFrame::CEikScrollBarFrame(CCoeControl* aParentWindow, MEikScrollBarObserver* aObserver, TBool aPreAlloc)
    : iParentWindow(aParentWindow),
      iObserver(aObserver),
      iVisibility{EOff, EOff},
      iDimmed{EFalse, EFalse},
      iPreAlloc(aPreAlloc),
      iBars{nullptr, nullptr} {}

// The frame owns both bars.
CEikScrollBarFrame::~CEikScrollBarFrame() {
  delete iBars[CEikScrollBar::EHorizontal];
  delete iBars[CEikScrollBar::EVertical];
}

void CEikScrollBarFrame::SetScrollBarVisibilityL(TScrollBarVisibility aHVisibility, TScrollBarVisibility aVVisibility) {
  iVisibility[CEikScrollBar::EHorizontal] = aHVisibility;
  iVisibility[CEikScrollBar::EVertical] = aVVisibility;
  // Without pre-allocation only the settings are kept.
  if (!iPreAlloc) return;
  for (const CEikScrollBar::TOrientation orientation : {CEikScrollBar::EVertical, CEikScrollBar::EHorizontal}) {
    // A bar is made only for an orientation not set to EOff that has none yet. A bar already made
    // is kept even when turned off.
    if (iVisibility[orientation] == EOff || iBars[orientation]) continue;
    CEikScrollBar* bar = new (ELeave) CEikScrollBar;
    // Held on the cleanup stack so a leave in ConstructL frees the bar; it is created with length
    // 0.
    CleanupStack::PushL(bar);
    bar->ConstructL(iObserver, iParentWindow, orientation, 0);
    CleanupStack::Pop(bar);
    iBars[orientation] = bar;
  }
}

CEikScrollBarFrame::TScrollBarVisibility CEikScrollBarFrame::ScrollBarVisibility(
    CEikScrollBar::TOrientation aOrientation) const {
  return iVisibility[aOrientation];
}

void CEikScrollBarFrame::SetScrollBarsDimmed(TBool aHorizontalDimmed, TBool aVerticalDimmed) {
  // Only stored; the bars themselves are not changed here.
  iDimmed[CEikScrollBar::EHorizontal] = aHorizontalDimmed;
  iDimmed[CEikScrollBar::EVertical] = aVerticalDimmed;
}

TBool CEikScrollBarFrame::ScrollBarDimmed(CEikScrollBar::TOrientation aOrientation) const {
  return iDimmed[aOrientation];
}

TBool CEikScrollBarFrame::ScrollBarShows(CEikScrollBar::TOrientation aOrientation,
                                         const TEikScrollBarModel& aModel) const {
  switch (iVisibility[aOrientation]) {
    case EOn:
      return ETrue;
    case EAuto:
      // EAuto shows the bar only when not everything is in view. For example, 10 of 30 shows it,
      // but 30 of 30 does not.
      return aModel.iThumbSpan < aModel.iScrollSpan;
    default:
      return EFalse;
  }
}
