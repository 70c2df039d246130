// Controls shown in a window of their own at the front of the
// application's window group: menu panes and pop-out lists.
#ifndef EIKON_FRONTWINDOW_H
#define EIKON_FRONTWINDOW_H

#include <coecntrl.h>
#include <coemain.h>
#include <w32std.h>

#include <algorithm>

// Shows aControl, whose window is its own, with aSize at aAt kept on the
// screen (moved left and up as far as it sticks out, never past the
// top-left corner), in front of every window of its group.
inline void ShowAtFrontL(CCoeControl& aControl, TPoint aAt, const TSize& aSize) {
  const TInt KFrontPriority = 1000;
  const TSize screen = aControl.ControlEnv()->ScreenDevice()->SizeInPixels();
  aAt.iX = std::max(0, std::min(aAt.iX, screen.iWidth - aSize.iWidth));
  aAt.iY = std::max(0, std::min(aAt.iY, screen.iHeight - aSize.iHeight));
  aControl.SetExtent(aAt, aSize);
  aControl.Window().SetOrdinalPosition(0, KFrontPriority);
  aControl.ActivateL();
  aControl.MakeVisible(ETrue);
}

// Their face: white within a black frame, the pen left black and solid.
inline void DrawFrontWindowFace(CWindowGc& aGc, const TRect& aRect) {
  aGc.SetPenStyle(CGraphicsContext::ESolidPen);
  aGc.SetPenColor(KRgbBlack);
  aGc.SetBrushStyle(CGraphicsContext::ESolidBrush);
  aGc.SetBrushColor(KRgbWhite);
  aGc.DrawRect(aRect);
}

#endif
