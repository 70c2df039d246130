// CFontPeer: construction from a typeface or the normal font, metrics and
// text measurement with the text flags of text drawing.
#include "fontpeer.h"

#include <coemain.h>
#include <eiklabel.h>

#include "device.h"
#include "graphicsutils.h"

namespace {

const int KMinSizeInPoints = 2;
// Larger sizes would overflow the height in twips; 1000 points is also the
// largest font the platform makes.
const int KMaxSizeInPoints = 1000;
// A point is 20 twips: a 12-point request is stored as an iHeight of 240, and getSizeInPoints
// divides it back to 12.
const int KTwipsPerPoint = 20;

const TText16* const KLogicalFaces[] = {u"System", u"Arial", u"SwissA", u"NewTimes", u"NewCourier", u"Arial"};

}  // namespace

CFontPeer::CFontPeer(CDevice* aDevice)
    : fDevice(aDevice), fFont(nullptr), fUnderlined(0), fFontProvider(nullptr), fCoeFont(nullptr) {}

// The spec is copied from the given font so that getStyle and getName describe it. fFontProvider
// and fCoeFont stay null, so the destructor frees nothing and setLabelFont hands the label this
// CFont itself.
CFontPeer::CFontPeer(CDevice* aDevice, const CFont* aFont) : CFontPeer(aDevice) {
  fFont = aFont;
  fFontSpec = aFont->FontSpecInTwips();
}

CFontPeer::~CFontPeer() {
  delete fFontProvider;
  delete fCoeFont;
}

// Only the italic and bold bits map to a TFontStyle. Underline has no counterpart there and is
// kept in fUnderlined instead.
TFontStyle CFontPeer::convertToNativeStyle(int aStyle) {
  return TFontStyle(aStyle & KFontStyleItalic ? EPostureItalic : EPostureUpright,
                    aStyle & KFontStyleBold ? EStrokeWeightBold : EStrokeWeightNormal, EPrintPosNormal);
}

void CFontPeer::ConstructL(const TDesC16* aName, int aSize, int aStyle) {
  // Clamping happens before the twips product, so the largest stored height is 1000 * 20 = 20000.
  if (aSize < KMinSizeInPoints) aSize = KMinSizeInPoints;
  if (aSize > KMaxSizeInPoints) aSize = KMaxSizeInPoints;
  fFontSpec.iTypeface = fDevice->convertToNativeTypefaceL(aName);
  fFontSpec.iHeight = aSize * KTwipsPerPoint;
  fFontSpec.iFontStyle = convertToNativeStyle(aStyle);
  fUnderlined = (aStyle & KFontStyleUnderline) != 0;
  TInt providerStyle = TCoeFont::EPlain;
  if (fFontSpec.iFontStyle.Posture() == EPostureItalic) providerStyle |= TCoeFont::EItalic;
  if (fFontSpec.iFontStyle.StrokeWeight() == EStrokeWeightBold) providerStyle |= TCoeFont::EBold;
  const TInt height = fFontSpec.iHeight;
  // TCoeFont takes a size in pixels, so the twips height goes through the screen device's vertical
  // conversion.
  const TInt pixels = CCoeEnv::Static()->ScreenDevice()->TwipsToPixels(TPoint(height, height)).iY;
  fCoeFont = new (ELeave) TCoeFont(pixels, providerStyle, TCoeFont::ENoFlags);
  // fFont points at a font the provider returns, and stays usable only while fFontProvider lives.
  // If NewL leaves, fCoeFont is already a member, so the destructor still deletes it.
  fFontProvider = CCoeFontProvider::NewL(fFontSpec.iTypeface.iName);
  fFont = &fFontProvider->Font(*fCoeFont, TZoomFactor(fDevice->getGraphicsDevice()));
}

void CFontPeer::ConstructL(int aFace, int aSize, int aStyle) {
  // The range check keeps the index inside the six-entry table: a face of 0, 6 or -1 takes entry
  // 0.
  const TPtrC name(aFace >= 1 && aFace <= 5 ? KLogicalFaces[aFace] : KLogicalFaces[0]);
  ConstructL(&name, aSize, aStyle);
}

void CFontPeer::ConstructFromNormalFontL() {
  fFont =
      &CCoeEnv::Static()->DefaultFontProvider().Font(TCoeFont::NormalFont(), TZoomFactor(fDevice->getGraphicsDevice()));
  // fUnderlined stays 0 here, so getStyle never reports underline for the normal font.
  fFontSpec = fFont->FontSpecInTwips();
}

int CFontPeer::getAscent() const { return fFont->AscentInPixels(); }

int CFontPeer::getDescent() const { return fFont->DescentInPixels(); }

int CFontPeer::getAverageCharWidth() const { return fFont->WidthZeroInPixels(); }

int CFontPeer::getLeading() const { return fFont->BaselineOffsetInPixels(); }

// This reads the platform font's own spec, not the requested one. The division drops any
// remainder, so 250 twips reads as 12.
int CFontPeer::getSizeInPoints() const { return fFont->FontSpecInTwips().iHeight / KTwipsPerPoint; }

int CFontPeer::getStyle() const {
  int style = 0;
  if (fFontSpec.iFontStyle.Posture() == EPostureItalic) style |= KFontStyleItalic;
  if (fFontSpec.iFontStyle.StrokeWeight() == EStrokeWeightBold) style |= KFontStyleBold;
  if (fUnderlined) style |= KFontStyleUnderline;
  return style;
}

void CFontPeer::getName(TDes16* aBuffer) const {
  if (aBuffer) aBuffer->Copy(fFontSpec.iTypeface.iName.Left(aBuffer->MaxLength()));
}

int CFontPeer::getAdvanceWidth(unsigned short aChar) const {
  const TText16 text = aChar;
  // The character is measured alone as a one-unit text, by its advance.
  return fFont->MeasureText(TPtrC(&text, 1));
}

int CFontPeer::getTextWidth(const TDesC16& aText, int aAdvance) const {
  // A nonzero aAdvance gives MeasureText's advance. Otherwise the width of the glyph bounds comes
  // from TMeasureTextOutput.
  if (aAdvance) return fFont->MeasureText(aText);
  TMeasureTextOutput output;
  fFont->MeasureText(aText, nullptr, &output);
  return output.iBounds.Width();
}

int CFontPeer::getLineWidth(const TDesC16& aLine, const RArray<TInt>& aTabs, int aTabWidth, int aAdvance) const {
  // walkTabStops measures each segment with the first lambda. The second lambda does nothing,
  // because only the total width is wanted, not drawing positions.
  const TInt64 width = GraphicsUtils::walkTabStops(
      aLine, &aTabs, aTabWidth, [&](const TDesC16& aSegment, TInt64) { return getTextWidth(aSegment, aAdvance); },
      [](TInt64, TInt64) {});
  // The sum is kept in 64 bits and clamped, so many wide tab gaps cannot wrap into a negative
  // width.
  return width > KMaxTInt ? KMaxTInt : int(width);
}

int CFontPeer::getStringWidth(const TDesC16& aText, int aFlags, int aAdvance, int* aLineCount) const {
  int tabWidth = 0;
  if (aFlags & KTextFlagTab) {
    // Tab stops are 20 spaces apart, by the bounds of a space; a space
    // has no ink, so its advance stands in.
    _LIT(KSpace, " ");
    tabWidth = KTabStopSpaces * getTextWidth(KSpace, EFalse);
    if (tabWidth == 0) tabWidth = KTabStopSpaces * getTextWidth(KSpace, ETrue);
  }
  // NewLC leaves the lines on the cleanup stack, so a leave during measurement still frees them;
  // the PopAndDestroy below releases them on success.
  CTextLines* lines = CTextLines::NewLC(aText, aFlags);
  int width = 0;
  for (TInt i = 0; i < lines->Count(); ++i) {
    const RArray<TInt>* tabs = lines->Tabs(i);
    const int lineWidth =
        tabs ? getLineWidth((*lines)[i], *tabs, tabWidth, aAdvance) : getTextWidth((*lines)[i], aAdvance);
    // The widest line wins. A text that yields no lines gives width 0.
    if (lineWidth > width) width = lineWidth;
  }
  if (aLineCount) *aLineCount = lines->Count();
  CleanupStack::PopAndDestroy(lines);
  return width;
}

void CFontPeer::stringExtent(const TDesC16* aText, int aFlags, TSize* aSize) const {
  if (!aSize) return;
  int lines = 0;
  const int width = getStringWidth(aText ? *aText : KNullDesC(), aFlags, EFalse, &lines);
  // The height is the line count times the font's pixel height, with the product taken in 64 bits
  // and clamped: 3 lines of 15 pixels give 45.
  const TInt64 height = TInt64(lines) * fFont->HeightInPixels();
  *aSize = TSize(width, height > KMaxTInt ? KMaxTInt : TInt(height));
}

int CFontPeer::stringAdvance(const TDesC16* aText) const {
  // With flags 0 there is no tab handling, and no line count is asked for.
  return getStringWidth(aText ? *aText : KNullDesC(), 0, ETrue, nullptr);
}

void setLabelFont(CEikLabel& aLabel, const CFontPeer* aFont) {
  if (aFont && aFont->getCoeFont()) {
    aLabel.SetFont(*aFont->getCoeFont());
  } else {
    aLabel.SetFont(aFont ? aFont->getFont() : nullptr);
  }
}
