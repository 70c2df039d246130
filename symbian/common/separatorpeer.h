// Separators: an etched line across the control, horizontal or vertical,
// drawn once into a bitmap whenever the size changes and copied to the
// screen on every redraw.
#ifndef SEPARATORPEER_H
#define SEPARATORPEER_H

#include <fbs.h>

#include "componentpeer.h"

class CSeparatorPeer : public CComponentPeer, public CCoeControl {
public:
  CSeparatorPeer(CContainerPeer* aParent, int aStyle);
  ~CSeparatorPeer();

  void ConstructL() override;
  void setBounds(TInt aX, TInt aY, TInt aWidth, TInt aHeight) override;
  void getMinimumSize(TPoint* aSize) override;
  int isActivated() const override { return IsActivated(); }
  void initPointerImpl() override { SetAllowStrayPointers(); }

  void HandlePointerEventL(const TPointerEvent& aPointerEvent) override { dispatchPointerEvent(aPointerEvent); }
  void HandlePointerBufferReadyL() override;
  TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;

  // Where the line lies in the control and its picture, null when the
  // control is too small for one.
  const TRect& lineRect() const { return fRect; }
  const CFbsBitmap* lineBitmap() const { return fBitmap; }

protected:
  void Draw(const TRect& aRect) const override;

private:
  using CComponentPeer::Draw;
  // Draws the line of the current style into a new bitmap of fRect's size;
  // none when that size is empty or the bitmap cannot be made.
  void drawLineBitmap();

  TRect fRect;
  CFbsBitmap* fBitmap;
};

#endif
