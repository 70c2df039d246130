// FontUtils: points and twips, and a typeface's heights on a device.
#include <gulutil.h>

// Converts between twips and points at 20 twips per point, and lists a named typeface's heights on
// a device. Rounding here is half away from zero in 64-bit arithmetic: 30 twips give (30+10)/20 =
// 2, and -30 give -2.
TInt FontUtils::PointsFromTwips(TInt aTwips) {
  const TInt64 twips = aTwips;
  return TInt(twips >= 0 ? (twips + 10) / 20 : -((-twips + 10) / 20));
}

TInt FontUtils::TwipsFromPoints(TInt aPoints) {
  // Done in 64 bits so that large point values saturate at the TInt limits rather than wrapping.
  const TInt64 twips = TInt64(aPoints) * 20;
  return twips > KMaxTInt ? KMaxTInt : twips < KMinTInt ? KMinTInt : TInt(twips);
}

void FontUtils::GetAvailableHeightsInTwipsL(const CGraphicsDevice& aDevice, const TDesC& aTypefaceName,
                                            CArrayFix<TInt>& aHeightList) {
  const TInt count = aDevice.NumTypefaces();
  for (TInt index = 0; index < count; ++index) {
    TTypefaceSupport support;
    aDevice.TypefaceSupport(support, index);
    // Only the first typeface whose name matches exactly is used; a device with no such typeface
    // leaves with KErrNotFound.
    if (support.iTypeface.iName != aTypefaceName) continue;
    for (TInt height = 0; height < support.iNumHeights; ++height) {
      aHeightList.AppendL(aDevice.FontHeightInTwips(index, height));
    }
    return;
  }
  User::Leave(KErrNotFound);
}
