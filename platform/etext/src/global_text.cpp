/*
 * Copies masked character attributes between formats and keeps one character format for a whole
 * global text. A CGlobalText copies its character layer's effective format when it is built and
 * when it is given a new layer. Later ApplyCharFormatL calls change only that copy, never the
 * layer. Ranges are checked by position only, since every character shares the one format.
 */
#include <txtglobl.h>

void ApplyCharFormat(TCharFormat& aTo, const TCharFormat& aFrom, const TCharFormatMask& aMask) {
  // Only these four attributes are copied; a mask bit for any other attribute has no effect.
  if (aMask.AttribIsSet(EAttFontHeight)) aTo.iFontSpec.iHeight = aFrom.iFontSpec.iHeight;
  if (aMask.AttribIsSet(EAttFontPosture)) aTo.iFontSpec.iFontStyle.SetPosture(aFrom.iFontSpec.iFontStyle.Posture());
  if (aMask.AttribIsSet(EAttFontStrokeWeight)) {
    aTo.iFontSpec.iFontStyle.SetStrokeWeight(aFrom.iFontSpec.iFontStyle.StrokeWeight());
  }
  if (aMask.AttribIsSet(EAttFontTypeface)) aTo.iFontSpec.iTypeface = aFrom.iFontSpec.iTypeface;
}

CParaFormatLayer* CParaFormatLayer::NewL() { return new (ELeave) CParaFormatLayer; }

CCharFormatLayer* CCharFormatLayer::NewL() { return new (ELeave) CCharFormatLayer; }

CCharFormatLayer* CCharFormatLayer::NewL(const TCharFormat& aFormat, const TCharFormatMask& aMask) {
  CCharFormatLayer* layer = NewL();
  ApplyCharFormat(layer->iFormat, aFormat, aMask);
  return layer;
}

CGlobalText::CGlobalText(const CParaFormatLayer* aGlobalParaLayer, const CCharFormatLayer* aGlobalCharLayer)
    : iParaLayer(aGlobalParaLayer), iCharLayer(aGlobalCharLayer) {
  // A null layer leaves the default-constructed format.
  if (iCharLayer) iCharLayer->SenseEffective(iFormat);
}

CGlobalText* CGlobalText::NewL(const CParaFormatLayer* aGlobalParaLayer, const CCharFormatLayer* aGlobalCharLayer,
                               TDocumentStorage aStorage, TInt aDefaultTextGranularity) {
  CGlobalText* text = new (ELeave) CGlobalText(aGlobalParaLayer, aGlobalCharLayer);
  CleanupStack::PushL(text);
  text->ConstructL(aStorage, aDefaultTextGranularity);
  CleanupStack::Pop(text);
  return text;
}

void CGlobalText::SetGlobalCharFormat(const CCharFormatLayer* aLayer) {
  iCharLayer = aLayer;
  // The reset makes a null layer give the default format instead of keeping the old one, and it
  // drops any attributes applied earlier.
  iFormat = TCharFormat();
  if (iCharLayer) iCharLayer->SenseEffective(iFormat);
}

void CGlobalText::GetCharFormat(TCharFormat& aFormat, TCharFormatMask& aVaries, TInt aPos, TInt) const {
  CheckPosition(aPos);
  aFormat = iFormat;
  // Nothing varies, because one format covers every character in any range.
  aVaries.ClearAll();
}

void CGlobalText::ApplyCharFormatL(const TCharFormat& aFormat, const TCharFormatMask& aMask, TInt aPos, TInt) {
  CheckPosition(aPos);
  ApplyCharFormat(iFormat, aFormat, aMask);
}
