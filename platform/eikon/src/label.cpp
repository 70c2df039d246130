// Labels and the image control.
#include <coefontprovider.h>
#include <coemain.h>
#include <eikenv.h>
#include <eikimage.h>
#include <eiklabel.h>

#include <algorithm>

// Draws a label's text, which may be several lines split at '\n', and an image control's bitmap
// with an optional mask, centred. A label's font and colour come from its own settings first, then
// from its parent chain or the environment. MinimumSize and Draw split the text the same way, so
// the size they agree on is the widest line's width by the line height times the line count.
CEikLabel::CEikLabel() : iText(nullptr), iFont(nullptr) {}

CEikLabel::~CEikLabel() { delete iText; }

void CEikLabel::SetTextL(const TDesC& aText) {
  // Allocated before the old text is deleted, so a leaving AllocL keeps the old text.
  HBufC* text = aText.AllocL();
  delete iText;
  iText = text;
}

TInt CEikLabel::NumberOfLines() const {
  if (!iText) return 1;
  TInt lines = 1;
  // Newlines plus one: "a\nb\n" gives 3 lines, the empty last line included, matching the three
  // passes MinimumSize and Draw make.
  for (TInt i = 0; i < iText->Length(); ++i) lines += (*iText)[i] == '\n';
  return lines;
}

TSize CEikLabel::MinimumSize() {
  const CFont* font = Font();
  if (!font || !iText) return TSize();
  TInt widest = 0;
  TPtrC rest(*iText);
  for (;;) {
    const TInt end = rest.Locate('\n');
    widest = std::max(widest, font->TextWidthInPixels(end < 0 ? rest : rest.Left(end)));
    if (end < 0) break;
    rest.Set(rest.Mid(end + 1));
  }
  return TSize(widest, NumberOfLines() * font->HeightInPixels());
}

TRgb CEikLabel::TextColor() const {
  TRgb color;
  // Colour order: a colour GetColor finds for EColorLabelText, then the first text drawer found
  // walking from the label up through its parents, then the environment's table, then black when
  // there is no environment.
  if (GetColor(EColorLabelText, color)) return color;
  // The label, or the control it is part of, may hand out a text drawer.
  CCoeTextDrawerBase* drawer = nullptr;
  for (const CCoeControl* control = this; control && !drawer; control = control->Parent()) {
    control->GetTextDrawer(drawer, this, 0);
  }
  if (drawer) {
    color = drawer->TextColor();
    // The drawer is deleted here once its colour has been read.
    delete drawer;
    return color;
  }
  return CEikonEnv::Static() ? CEikonEnv::Static()->Color(EColorLabelText) : KRgbBlack;
}

const CFont* CEikLabel::Font() const {
  // An explicit iFont wins; otherwise iCoeFont is resolved through the nearest font provider at
  // the screen's zoom, and failing that the environment's normal font.
  if (iFont) return iFont;
  const CCoeFontProvider* provider = iCoeFont ? FindFontProvider() : nullptr;
  if (provider) return &provider->Font(*iCoeFont, TZoomFactor(iCoeEnv->ScreenDevice()));
  return iCoeEnv ? iCoeEnv->NormalFont() : nullptr;
}

// Each line aligned within the control, the lines together centred
// vertically.
void CEikLabel::Draw(const TRect&) const {
  const CFont* font = Font();
  if (!font || !iText) return;
  CWindowGc& gc = SystemGc();
  gc.UseFont(font);
  gc.SetPenColor(TextColor());
  gc.SetPenStyle(CGraphicsContext::ESolidPen);
  gc.SetBrushStyle(CGraphicsContext::ENullBrush);
  const TRect rect = Rect();
  const TInt height = font->HeightInPixels();
  // Example: a 40-pixel-high rect holding two 12-pixel lines starts the block (40-24)/2 = 8 pixels
  // below the top, with the first baseline one ascent below that.
  TInt baseline = rect.iTl.iY + (rect.Height() - NumberOfLines() * height) / 2 + font->AscentInPixels();
  TPtrC rest(*iText);
  for (;;) {
    const TInt end = rest.Locate('\n');
    const TPtrC line = end < 0 ? rest : rest.Left(end);
    const TInt free = rect.Width() - font->TextWidthInPixels(line);
    // Any alignment other than the two named ones draws flush left; a line wider than the rect
    // gives a negative free, which moves centred or right-aligned text past the rect's left edge.
    const TInt x = iAlignment == EHCenterVCenter ? free / 2 : iAlignment == EHRightVCenter ? free : 0;
    gc.DrawText(line, TPoint(rect.iTl.iX + x, baseline));
    if (end < 0) break;
    rest.Set(rest.Mid(end + 1));
    baseline += height;
  }
  gc.DiscardFont();
}

CEikImage::~CEikImage() {
  delete iBitmap;
  delete iMaskBitmap;
}

void CEikImage::SetPicture(const CFbsBitmap* aBitmap, const CFbsBitmap* aMaskBitmap) {
  // A pointer passed again is kept rather than deleted; the destructor deletes both, so the image
  // owns whatever it is given.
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
  // Integer halving centres the bitmap; a bitmap larger than the rect starts above and to the left
  // of it.
  const TPoint at(rect.iTl.iX + (rect.Width() - size.iWidth) / 2, rect.iTl.iY + (rect.Height() - size.iHeight) / 2);
  CWindowGc& gc = SystemGc();
  if (iMaskBitmap) {
    gc.BitBltMasked(at, iBitmap, TRect(size), iMaskBitmap, EFalse);
  } else {
    gc.BitBlt(at, iBitmap);
  }
}
