// Borders and the bordered control.
#include <eikbctrl.h>

// A border gives a one-pixel margin on every side, and no border gives none; SizeDelta and every
// layout that insets by these margins follow from this.
TMargins TGulBorder::Margins() const {
  const TInt margin = HasBorder() ? 1 : 0;
  return TMargins{margin, margin, margin, margin};
}

TSize TGulBorder::SizeDelta() const {
  const TMargins margins = Margins();
  // Opposite margins are summed, so a border gives a delta of (2, 2) and no border gives (0, 0).
  return TSize(margins.iLeft + margins.iRight, margins.iTop + margins.iBottom);
}

// Outlines the rectangle without filling it, so what was drawn inside stays; black for the focused
// outline, grey for any other type.
void TGulBorder::Draw(CGraphicsContext& aGc, const TRect& aRect) const {
  if (!HasBorder()) return;
  aGc.SetPenStyle(CGraphicsContext::ESolidPen);
  aGc.SetPenColor(iType == EFocusedOutline ? KRgbBlack : KRgbGray);
  aGc.SetBrushStyle(CGraphicsContext::ENullBrush);
  aGc.DrawRect(aRect);
}

void CEikBorderedControl::HandlePointerEventL(const TPointerEvent& aPointerEvent) {
  CCoeControl::HandlePointerEventL(aPointerEvent);
}

// The border follows the control's whole rectangle, whatever area is being redrawn.
void CEikBorderedControl::Draw(const TRect&) const { iBorder.Draw(SystemGc(), Rect()); }
