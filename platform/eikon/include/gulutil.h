// Font helpers of the Uikon utility library.
#ifndef GULUTIL_H
#define GULUTIL_H

#include <gdi.h>

class FontUtils {
public:
  // Twips of whole points and back, 20 to the point, rounded to the
  // nearest point.
  static TInt PointsFromTwips(TInt aTwips);
  static TInt TwipsFromPoints(TInt aPoints);
  // Appends the heights that the device offers of the typeface of that
  // exact name, in the device's order; leaves with KErrNotFound when the
  // device lists no such typeface, KErrNoMemory when the list cannot grow.
  static void GetAvailableHeightsInTwipsL(const CGraphicsDevice& aDevice, const TDesC& aTypefaceName,
                                          CArrayFix<TInt>& aHeightList);
};

#endif
