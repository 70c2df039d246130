// Positions and sizes that Java hands over unchecked: their sums and
// differences are held within the TInt range, at its ends, so that a
// rectangle's far corner never comes before its near one.
#ifndef SATURATE_H
#define SATURATE_H

#include <e32std.h>

inline TInt Saturate(TInt64 aValue) {
  return aValue > KMaxTInt ? KMaxTInt : aValue < KMinTInt ? KMinTInt : TInt(aValue);
}

inline TPoint SaturatedSum(const TPoint& aFirst, const TPoint& aSecond) {
  return TPoint(Saturate(TInt64(aFirst.iX) + aSecond.iX), Saturate(TInt64(aFirst.iY) + aSecond.iY));
}

inline TPoint SaturatedDifference(const TPoint& aFirst, const TPoint& aSecond) {
  return TPoint(Saturate(TInt64(aFirst.iX) - aSecond.iX), Saturate(TInt64(aFirst.iY) - aSecond.iY));
}

// The rectangle of the size from the position.
inline TRect SaturatedRect(const TPoint& aPosition, const TSize& aSize) {
  return TRect(aPosition, SaturatedSum(aPosition, TPoint(aSize.iWidth, aSize.iHeight)));
}

#endif
