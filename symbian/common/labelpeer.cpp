// CLabelPeer.
#include "labelpeer.h"

#include "bitmapduplicate.h"
#include "colorpeer.h"
#include "containerpeer.h"
#include "fontpeer.h"
#include "imagepeer.h"
#include "labelwrap.h"
#include "stylebits.h"

namespace {

// Adapts a CFont to the measuring interface that WrapLabelText needs. It holds only a reference,
// so it is built as a temporary for the one wrapping call, while the font is known to exist.
class TFontMeasure : public MTextMeasure {
public:
  explicit TFontMeasure(const CFont& aFont) : iFont(aFont) {}
  TInt TextWidth(const TText16* aText, TInt aLength) const override {
    return iFont.TextWidthInPixels(TPtrC16(aText, aLength));
  }

private:
  const CFont& iFont;
};

}  // namespace

CLabelPeer::CLabelPeer(CContainerPeer* aParent, int aStyle)
    : CComponentPeer(nullptr, aParent, aStyle),
      fDimmedColor(nullptr),
      fForegroundColor(nullptr),
      fImageBitmap(nullptr),
      fImageMask(nullptr) {
  // The component peer's control is the label itself, so calls made through the peer reach this
  // window.
  fControl = this;
}

// The label owns the dimmed colour it made in ConstructL and the two duplicated bitmaps.
// fForegroundColor is not deleted here.
CLabelPeer::~CLabelPeer() {
  delete fDimmedColor;
  delete fImageBitmap;
  delete fImageMask;
}

// The window is created inside the parent's control before anything draws. The empty text is set
// early so that Text() is non-null when wrapTextAndSetL later falls back to it. The grey dimmed
// colour exists before the component peer's construction runs.
void CLabelPeer::ConstructL() {
  CreateWindowL(fParent ? fParent->getControl() : nullptr);
  SetTextL(KNullDesC);
  fDimmedColor = new (ELeave) CColorPeer(TRgb(192, 192, 192));
  CComponentPeer::ConstructL();
}

void CLabelPeer::setText(const TDesC16* aText) { wrapTextAndSetL(aText ? aText : &KNullDesC()); }

void CLabelPeer::setAlignment(long aAlignment) {
  // 2 gives centred and 4 right-aligned; any other value is left-aligned. Text is always centred
  // vertically.
  SetAlignment(aAlignment == 2 ? EHCenterVCenter : aAlignment == 4 ? EHRightVCenter : EHLeftVCenter);
  DrawDeferred();
}

void CLabelPeer::setImage(CImagePeer* aImage) {
  CFbsBitmap* bitmap = nullptr;
  CFbsBitmap* mask = nullptr;
  TRect bounds;
  if (aImage) {
    // Both copies are made before the current image is touched, so a failure keeps whatever the
    // label showed.
    TInt error = DuplicateBitmap(aImage->Bitmap(), bitmap);
    if (error == KErrNone) error = DuplicateBitmap(aImage->Mask(), mask);
    // Only the bitmap is required; a label with no mask draws its bitmap unmasked.
    if (error != KErrNone || !bitmap) {
      delete bitmap;
      delete mask;
      return;
    }
    aImage->getBounds(&bounds);
  }
  delete fImageBitmap;
  delete fImageMask;
  fImageBitmap = bitmap;
  fImageMask = mask;
  // With a null image the bounds stay a default TRect, so the size is 0x0 and Draw shows the text
  // again.
  fImageSize = bounds.Size();
  DrawDeferred();
}

void CLabelPeer::wrapTextAndSetL(const TDesC16* aText) {
  // The text is copied because wrapping writes line feeds into it in place. The source may also be
  // the label's own text, which SetTextL replaces.
  const TDesC16& text = aText ? *aText : Text() ? *Text() : KNullDesC();
  HBufC16* copy = text.Alloc();
  if (!copy) return;
  const CFont* font = Font();
  const TSize size = Size();
  // Example: before the first setBounds the label is 0 wide, so the text is set unwrapped.
  // setBounds re-wraps it once a size arrives.
  if ((fStyle & KStyleWrap) && font && font->HeightInPixels() > 0 && size.iWidth > 0 && size.iHeight > 0) {
    TPtr16 wrapped = copy->Des();
    WrapLabelText(const_cast<TText16*>(wrapped.Ptr()), wrapped.Length(), TFontMeasure(*font), size.iWidth);
  }
  // If SetTextL leaves, the label keeps its previous text. The copy is freed either way.
  TRAPD(error, SetTextL(*copy));
  (void)error;
  delete copy;
  DrawDeferred();
}

void CLabelPeer::setForeground(CColorPeer* aColor) {
  // While dimmed, the colour is only recorded; SetDimmed(EFalse) applies it later through this
  // method.
  if (!IsDimmed()) {
    CComponentPeer::setForeground(aColor);
    TRAPD(error, SetColorL(EColorLabelText, aColor));
    (void)error;
  }
  fForegroundColor = aColor;
}

void CLabelPeer::SetDimmed(TBool aDimmed) {
  CEikLabel::SetDimmed(aDimmed);
  if (!aDimmed) {
    setForeground(fForegroundColor);
    return;
  }
  // The component's foreground is switched as well as the label colour, so both draw paths use the
  // grey.
  CComponentPeer::setForeground(fDimmedColor);
  TRAPD(error, SetColorL(EColorLabelText, fDimmedColor));
  (void)error;
  // The component's foreground now is the dimmed colour; the Java one
  // stays remembered.
}

void CLabelPeer::getMinimumSize(TPoint* aSize) {
  if (!aSize) return;
  TSize size;
  if (fImageBitmap) {
    size = fImageSize;
  } else if (Text() && Text()->Length() > 0) {
    size = MinimumSize();
  }
  *aSize = TPoint(size.iWidth, size.iHeight);
}

void CLabelPeer::setFont(CFontPeer* aFont) {
  if (!aFont) return;
  const CFont* before = Font();
  CComponentPeer::setFont(aFont);
  setLabelFont(*this, aFont);
  // Widths depend on the font, so the current text is re-wrapped only when the font really
  // changed.
  if (Font() != before) wrapTextAndSetL(nullptr);
  DrawDeferred();
}

void CLabelPeer::setBounds(TInt aX, TInt aY, TInt aWidth, TInt aHeight) {
  const TSize before = Size();
  CComponentPeer::setBounds(aX, aY, aWidth, aHeight);
  // A pure move keeps the size, so the text is not re-wrapped then.
  if (TSize(aWidth, aHeight) != before) wrapTextAndSetL(nullptr);
}

// The image sits unscaled at the label's top-left.
void CLabelPeer::Draw(const TRect& aRect) const {
  if (fImageBitmap) {
    // The same rectangle serves as destination and source, so the bitmap is drawn at its own scale
    // from the top-left. When aRect misses the label, the whole label rectangle is drawn.
    TRect rect(Size());
    if (rect.Intersects(aRect)) rect.Intersection(aRect);
    CWindowGc& gc = SystemGc();
    if (fImageMask) {
      gc.DrawBitmapMasked(rect, fImageBitmap, rect, fImageMask, EFalse);
    } else {
      gc.DrawBitmap(rect, fImageBitmap, rect);
    }
  } else {
    CEikLabel::Draw(aRect);
  }
  // The Java draw event comes after the platform drawing, so Java paints on top of it.
  dispatchDrawEvent(aRect);
}

void CLabelPeer::HandlePointerBufferReadyL() {
  CEikLabel::HandlePointerBufferReadyL();
  handlePointerBufferReadyL();
}

TKeyResponse CLabelPeer::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  // Every key goes to Java and is reported consumed, so neither the platform label nor the
  // controls behind it see it.
  dispatchKeyEvent(aKeyEvent, aType);
  return EKeyWasConsumed;
}
