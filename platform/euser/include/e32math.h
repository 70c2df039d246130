// Mathematical functions.
#ifndef E32MATH_H
#define E32MATH_H

#include <e32std.h>

// Each answers KErrNone, or KErrArgument (and NaN) for an argument outside
// the function's domain: an infinite angle, a negative square.
class Math {
public:
  static TInt Sin(TReal& aTrg, const TReal& aSrc);
  static TInt Cos(TReal& aTrg, const TReal& aSrc);
  static TInt Sqrt(TReal& aTrg, const TReal& aSrc);
};

#endif
