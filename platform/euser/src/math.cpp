// Math over the C library.
#include <e32math.h>

#include <cmath>

namespace {
// Outside the domain the function is not called, and the target gets NaN with KErrArgument; for
// example, Sqrt of -1 or Sin of infinity.
TInt Apply(double (*aFunction)(double), TBool aInDomain, TReal& aTrg, TReal aSrc) {
  if (!aInDomain) {
    aTrg = NAN;
    return KErrArgument;
  }
  aTrg = aFunction(aSrc);
  return KErrNone;
}
}  // namespace

TInt Math::Sin(TReal& aTrg, const TReal& aSrc) { return Apply(std::sin, std::isfinite(aSrc), aTrg, aSrc); }
TInt Math::Cos(TReal& aTrg, const TReal& aSrc) { return Apply(std::cos, std::isfinite(aSrc), aTrg, aSrc); }
TInt Math::Sqrt(TReal& aTrg, const TReal& aSrc) { return Apply(std::sqrt, aSrc >= 0, aTrg, aSrc); }
