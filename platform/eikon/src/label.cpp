// Labels and the image control.
#include <eikenv.h>
#include <eikimage.h>
#include <eiklabel.h>

#include <algorithm>

CEikLabel::CEikLabel() : iText(nullptr), iFont(nullptr) {}

CEikLabel::~CEikLabel() { delete iText; }

void CEikLabel::SetTextL(const TDesC& aText) {
  HBufC* text = aText.AllocL();
  delete iText;
  iText = text;
}

TInt CEikLabel::NumberOfLines() const {
  if (!iText) return 1;
  TInt lines = 1;
  for (TInt i = 0; i < iText->Length(); ++i) lines += (*iText)[i] == '\n';
  return lines;
}

TSize CEikLabel::MinimumSize() {
  if (!iFont || !iText) return TSize();
  TInt widest = 0;
  TPtrC rest(*iText);
  for (;;) {
    const TInt end = rest.Locate('\n');
    widest = std::max(widest, iFont->TextWidthInPixels(end < 0 ? rest : rest.Left(end)));
    if (end < 0) break;
    rest.Set(rest.Mid(end + 1));
  }
  return TSize(widest, NumberOfLines() * iFont->HeightInPixels());
}

TRgb CEikLabel::TextColor() const {
  TRgb color;
  if (GetColor(EColorLabelText, color)) return color;
  // The label, or the control it is part of, may hand out a text drawer.
  CCoeTextDrawerBase* drawer = nullptr;
  for (const CCoeControl* control = this; control && !drawer; control = control->Parent()) {
    control->GetTextDrawer(drawer, this, 0);
  }
  if (drawer) {
    color = drawer->TextColor();
    delete drawer;
    return color;
  }
  return CEikonEnv::Static() ? CEikonEnv::Static()->Color(EColorLabelText) : KRgbBlack;
}

// The text's glyphs come with the fonts; until then a label shows its
// background only.
void CEikLabel::Draw(const TRect&) const {}

CEikImage::~CEikImage() {
  delete iBitmap;
  delete iMaskBitmap;
}

void CEikImage::SetPicture(const CFbsBitmap* aBitmap, const CFbsBitmap* aMaskBitmap) {
  if (aBitmap != iBitmap) delete iBitmap;
  if (aMaskBitmap != iMaskBitmap) delete iMaskBitmap;
  iBitmap = aBitmap;
  iMaskBitmap = aMaskBitmap;
  DrawDeferred();
}

void CEikImage::Draw(const TRect&) const {
  if (!iBitmap) return;
  const TSize size = iBitmap->SizeInPixels();
  const TRect rect = Rect();
  const TPoint at(rect.iTl.iX + (rect.Width() - size.iWidth) / 2, rect.iTl.iY + (rect.Height() - size.iHeight) / 2);
  CWindowGc& gc = SystemGc();
  if (iMaskBitmap) {
    gc.BitBltMasked(at, iBitmap, TRect(size), iMaskBitmap, EFalse);
  } else {
    gc.BitBlt(at, iBitmap);
  }
}
