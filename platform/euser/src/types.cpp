// UIDs, versions and rectangles.
#include <e32std.h>

TUidName TUid::Name() const {
  _LIT(KUidFormat, "[%08x]");
  TUidName name;
  name.Format(KUidFormat, iUid);
  return name;
}

TBool TRect::Intersects(const TRect& aRect) const {
  return !IsEmpty() && !aRect.IsEmpty() && iTl.iX < aRect.iBr.iX && aRect.iTl.iX < iBr.iX && iTl.iY < aRect.iBr.iY &&
         aRect.iTl.iY < iBr.iY;
}

void TRect::Intersection(const TRect& aRect) {
  if (aRect.iTl.iX > iTl.iX) iTl.iX = aRect.iTl.iX;
  if (aRect.iTl.iY > iTl.iY) iTl.iY = aRect.iTl.iY;
  if (aRect.iBr.iX < iBr.iX) iBr.iX = aRect.iBr.iX;
  if (aRect.iBr.iY < iBr.iY) iBr.iY = aRect.iBr.iY;
}

void TRect::BoundingRect(const TRect& aRect) {
  if (aRect.IsEmpty()) return;
  if (IsEmpty()) {
    *this = aRect;
    return;
  }
  if (aRect.iTl.iX < iTl.iX) iTl.iX = aRect.iTl.iX;
  if (aRect.iTl.iY < iTl.iY) iTl.iY = aRect.iTl.iY;
  if (aRect.iBr.iX > iBr.iX) iBr.iX = aRect.iBr.iX;
  if (aRect.iBr.iY > iBr.iY) iBr.iY = aRect.iBr.iY;
}

// A server of version aCurrent serves clients that ask for that version or
// an earlier one.
TBool User::QueryVersionSupported(const TVersion& aCurrent, const TVersion& aRequested) {
  if (aRequested.iMajor != aCurrent.iMajor) return aRequested.iMajor < aCurrent.iMajor;
  if (aRequested.iMinor != aCurrent.iMinor) return aRequested.iMinor < aCurrent.iMinor;
  return aRequested.iBuild <= aCurrent.iBuild;
}
