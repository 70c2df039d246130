// Labels: text that Java sizes, wrapped at spaces to the label's width
// when the style asks for it, or an image shown instead of the text.
#ifndef LABELPEER_H
#define LABELPEER_H

#include <eiklabel.h>

#include "componentpeer.h"

class CLabelPeer : public CComponentPeer, public CEikLabel {
public:
  CLabelPeer(CContainerPeer* aParent, int aStyle);
  ~CLabelPeer();

  void ConstructL() override;
  // A null text is the empty one.
  void setText(const TDesC16* aText);
  void setAlignment(long aAlignment);
  // The label shows bitmaps of its own that share the image's pixels, and
  // keeps the image's size, so that the image may go first; null returns
  // to the text. An image whose bitmaps cannot be shared changes nothing.
  void setImage(CImagePeer* aImage);
  // Sets aText (null: the label's own text), broken into lines when the
  // style asks for wrapping and the label and its font have a size; a
  // text that cannot be set is dropped.
  void wrapTextAndSetL(const TDesC16* aText);

  // Remembered whatever the dimming; shown while the label is not dimmed.
  void setForeground(CColorPeer* aColor) override;
  void getMinimumSize(TPoint* aSize) override;
  void setFont(CFontPeer* aFont) override;
  void setBounds(TInt aX, TInt aY, TInt aWidth, TInt aHeight) override;
  int isActivated() const override { return IsActivated(); }
  void initPointerImpl() override { SetAllowStrayPointers(); }

  void SetDimmed(TBool aDimmed) override;
  void HandlePointerEventL(const TPointerEvent& aPointerEvent) override { dispatchPointerEvent(aPointerEvent); }
  void HandlePointerBufferReadyL() override;
  TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;
  void GetTextDrawer(CCoeTextDrawerBase*& aTextDrawer, const CCoeControl*, TInt) const override {
    getTextDrawer(aTextDrawer);
  }

  const CFbsBitmap* imageBitmap() const { return fImageBitmap; }

protected:
  void Draw(const TRect& aRect) const override;

private:
  using CComponentPeer::Draw;

  CColorPeer* fDimmedColor;
  // The Java foreground; the component's own is the dimmed one while the
  // label is dimmed.
  CColorPeer* fForegroundColor;
  CFbsBitmap* fImageBitmap;
  CFbsBitmap* fImageMask;
  TSize fImageSize;
};

#endif
