// Value types: characters, UIDs, versions and integer geometry.
#ifndef EUSER_TYPES_H
#define EUSER_TYPES_H

#include <e32def.h>

template <TInt S> class TBuf16;

// A character code; wide enough for any code unit of either descriptor width.
class TChar {
public:
  TChar() : iChar(0) {}
  TChar(TUint aChar) : iChar(aChar) {}
  operator TUint() const { return iChar; }

private:
  TUint iChar;
};

// "[%08x]": the form in which a UID names itself.
typedef TBuf16<10> TUidName;

// A 32-bit unique identifier. An aggregate, so that constants are written
// const TUid KUidApp = {0x10012003};
class TUid {
public:
  static TUid Uid(TInt aUid) { return TUid{aUid}; }
  TUidName Name() const;
  TBool operator==(const TUid& aUid) const { return iUid == aUid.iUid; }
  TBool operator!=(const TUid& aUid) const { return iUid != aUid.iUid; }

  TInt32 iUid;
};

const TUid KNullUid = {0};

// The three UIDs of a file or program, most derived last.
class TUidType {
public:
  TUidType() : iUid{KNullUid, KNullUid, KNullUid} {}
  explicit TUidType(TUid aUid1) : iUid{aUid1, KNullUid, KNullUid} {}
  TUidType(TUid aUid1, TUid aUid2) : iUid{aUid1, aUid2, KNullUid} {}
  TUidType(TUid aUid1, TUid aUid2, TUid aUid3) : iUid{aUid1, aUid2, aUid3} {}
  const TUid& operator[](TInt aIndex) const { return iUid[aIndex]; }

private:
  TUid iUid[3];
};

class TVersion {
public:
  TVersion() : iMajor(0), iMinor(0), iBuild(0) {}
  TVersion(TInt aMajor, TInt aMinor, TInt aBuild)
      : iMajor(TInt8(aMajor)), iMinor(TInt8(aMinor)), iBuild(TInt16(aBuild)) {}

  TInt8 iMajor;
  TInt8 iMinor;
  TInt16 iBuild;
};

// Geometry in whole pixels. The classes are standard layout, exactly two or
// four TInts in the order declared, because code hands them over as arrays
// of ints.
class TPoint {
public:
  TPoint() : iX(0), iY(0) {}
  TPoint(TInt aX, TInt aY) : iX(aX), iY(aY) {}
  TBool operator==(const TPoint& aPoint) const { return iX == aPoint.iX && iY == aPoint.iY; }
  TBool operator!=(const TPoint& aPoint) const { return !(*this == aPoint); }
  TPoint operator+(const TPoint& aPoint) const { return TPoint(iX + aPoint.iX, iY + aPoint.iY); }
  TPoint operator-(const TPoint& aPoint) const { return TPoint(iX - aPoint.iX, iY - aPoint.iY); }

  TInt iX;
  TInt iY;
};

class TSize {
public:
  TSize() : iWidth(0), iHeight(0) {}
  TSize(TInt aWidth, TInt aHeight) : iWidth(aWidth), iHeight(aHeight) {}
  TBool operator==(const TSize& aSize) const { return iWidth == aSize.iWidth && iHeight == aSize.iHeight; }
  TBool operator!=(const TSize& aSize) const { return !(*this == aSize); }

  TInt iWidth;
  TInt iHeight;
};

inline TPoint operator+(const TPoint& aPoint, const TSize& aSize) {
  return TPoint(aPoint.iX + aSize.iWidth, aPoint.iY + aSize.iHeight);
}

// A rectangle from its top-left corner, inclusive, to its bottom-right
// corner, exclusive: TRect(0, 0, 2, 2) covers four pixels.
class TRect {
public:
  TRect() {}
  TRect(TInt aAx, TInt aAy, TInt aBx, TInt aBy) : iTl(aAx, aAy), iBr(aBx, aBy) {}
  TRect(const TPoint& aTl, const TPoint& aBr) : iTl(aTl), iBr(aBr) {}
  TRect(const TPoint& aTl, const TSize& aSize) : iTl(aTl), iBr(aTl + aSize) {}
  explicit TRect(const TSize& aSize) : iBr(aSize.iWidth, aSize.iHeight) {}
  TBool operator==(const TRect& aRect) const { return iTl == aRect.iTl && iBr == aRect.iBr; }
  TBool operator!=(const TRect& aRect) const { return !(*this == aRect); }

  TInt Width() const { return iBr.iX - iTl.iX; }
  TInt Height() const { return iBr.iY - iTl.iY; }
  TSize Size() const { return TSize(Width(), Height()); }
  TBool IsEmpty() const { return iBr.iX <= iTl.iX || iBr.iY <= iTl.iY; }
  // Whether the two share at least one pixel; empty rectangles share none.
  TBool Intersects(const TRect& aRect) const;
  // Shrinks this rectangle to the area it shares with aRect; call only when
  // the two intersect.
  void Intersection(const TRect& aRect);
  // Whether the point lies inside; the bottom-right edges are outside.
  TBool Contains(const TPoint& aPoint) const {
    return aPoint.iX >= iTl.iX && aPoint.iX < iBr.iX && aPoint.iY >= iTl.iY && aPoint.iY < iBr.iY;
  }
  void Move(const TPoint& aOffset) {
    iTl = iTl + aOffset;
    iBr = iBr + aOffset;
  }
  // Grows this rectangle to cover aRect as well; an empty one takes aRect.
  void BoundingRect(const TRect& aRect);

  TPoint iTl;
  TPoint iBr;
};

#endif
