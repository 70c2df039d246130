/*
 * Checks the layout and behaviour of basic euser types: integer and character widths, _FOFF
 * offsets under multiple inheritance, TPoint, TSize and TRect as plain ints, TRect geometry with
 * an exclusive bottom-right corner, TUid names and version support. Most tests are tables of rows
 * run in a loop under SCOPED_TRACE with the row's index, so a failure names its row.
 */
#include <e32std.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <type_traits>

namespace {

TEST(Types, IntegersAndCharactersHaveThePhonesWidths) {
  EXPECT_EQ(sizeof(TInt), 4u);
  // TText is 16-bit, two bytes per character.
  EXPECT_EQ(sizeof(TText), 2u);
}

// _FOFF in a class with a virtual table, through its first and its second
// base, and in a plain one.
class TFirstBase {
public:
  // The virtual destructor gives TBothBases a virtual table pointer, so the offsets are checked
  // with one present.
  virtual ~TFirstBase() {}
  TInt iFirst = 0;
};
class TSecondBase {
public:
  TInt16 iSecond = 0;
};
class TBothBases : public TFirstBase, public TSecondBase {
public:
  TInt iOwn = 0;
  TUint8 iLast = 0;
};

TEST(Types, MemberOffsets) {
  TBothBases object;
  const struct {
    TInt iOffset;
    const TAny* iMember;
    const TAny* iObject;
  } rows[] = {
      {_FOFF(TBothBases, iFirst), &object.iFirst, &object},
      {_FOFF(TBothBases, iSecond), &object.iSecond, &object},
      {_FOFF(TBothBases, iOwn), &object.iOwn, &object},
      {_FOFF(TBothBases, iLast), &object.iLast, &object},
      {_FOFF(TSecondBase, iSecond), &object.iSecond, static_cast<TSecondBase*>(&object)},
  };
  for (const auto& row : rows) {
    // The pointer difference is the row's index in the table.
    SCOPED_TRACE(&row - rows);
    // Each offset must equal the byte distance from the object, or from its TSecondBase part in
    // the last row, to the member.
    EXPECT_EQ(row.iOffset, static_cast<const TUint8*>(row.iMember) - static_cast<const TUint8*>(row.iObject));
  }
  EXPECT_GT(_FOFF(TBothBases, iSecond), _FOFF(TBothBases, iFirst));  // the second base comes after the first
}

// Geometry is handed over as arrays of ints.
TEST(Types, GeometryIsPlainInts) {
  static_assert(std::is_standard_layout_v<TPoint> && sizeof(TPoint) == 2 * sizeof(TInt));
  static_assert(std::is_standard_layout_v<TSize> && sizeof(TSize) == 2 * sizeof(TInt));
  static_assert(std::is_standard_layout_v<TRect> && sizeof(TRect) == 4 * sizeof(TInt));
  TRect rect(1, 2, 3, 4);
  // Read as ints, a TRect is iTl.iX, iTl.iY, iBr.iX, iBr.iY in that order.
  const TInt* ints = reinterpret_cast<const TInt*>(&rect);
  EXPECT_EQ(ints[0], 1);
  EXPECT_EQ(ints[1], 2);
  EXPECT_EQ(ints[2], 3);
  EXPECT_EQ(ints[3], 4);
  TSize size(5, 6);
  EXPECT_EQ(reinterpret_cast<const TInt*>(&size)[1], 6);
}

TEST(Types, RectBottomRightIsExclusive) {
  // Top-left (10,20) plus size (30,40) gives iBr (40,60), and Width is 40 − 10 = 30.
  const TRect rect(TPoint(10, 20), TSize(30, 40));
  EXPECT_EQ(rect.iBr, TPoint(40, 60));
  EXPECT_EQ(rect.Width(), 30);
  EXPECT_EQ(rect.Height(), 40);
  // A TRect built from a size starts at the origin.
  EXPECT_EQ(TRect(TSize(3, 4)), TRect(0, 0, 3, 4));
}

struct IntersectRow {
  TRect iFirst;
  TRect iSecond;
  TBool iIntersects;
  // Compared only in rows where iIntersects is true.
  TRect iIntersection;  // when they intersect
};

TEST(Types, RectIntersection) {
  const IntersectRow rows[] = {
      {TRect(0, 0, 10, 10), TRect(5, 5, 15, 15), ETrue, TRect(5, 5, 10, 10)},
      {TRect(0, 0, 10, 10), TRect(2, 3, 4, 5), ETrue, TRect(2, 3, 4, 5)},
      {TRect(0, 0, 10, 10), TRect(10, 0, 20, 10), EFalse, {}},  // touching edges share no pixel
      {TRect(0, 0, 10, 10), TRect(0, 10, 10, 20), EFalse, {}},
      {TRect(0, 0, 10, 10), TRect(9, 9, 20, 20), ETrue, TRect(9, 9, 10, 10)},
      {TRect(0, 0, 10, 10), TRect(3, 3, 3, 8), EFalse, {}},  // empty
      {TRect(-5, -5, 0, 0), TRect(-10, -10, -4, -4), ETrue, TRect(-5, -5, -4, -4)},
  };
  for (const IntersectRow& row : rows) {
    SCOPED_TRACE(&row - rows);
    EXPECT_EQ(row.iFirst.Intersects(row.iSecond), row.iIntersects);
    // Both orders are checked, since intersection must not depend on which rect is asked.
    EXPECT_EQ(row.iSecond.Intersects(row.iFirst), row.iIntersects);
    if (row.iIntersects) {
      TRect rect = row.iFirst;
      // For example (0,0,10,10) with (9,9,20,20) shares only the pixel at (9,9), giving
      // TRect(9,9,10,10).
      rect.Intersection(row.iSecond);
      EXPECT_EQ(rect, row.iIntersection);
    }
  }
}

// A default TRect and the zero-width TRect(7,7,7,9) are empty, so the bounding rect is just the
// other one.
TEST(Types, RectBoundingRectIgnoresEmptyRects) {
  const struct {
    TRect iFirst;
    TRect iSecond;
    TRect iBounding;
  } rows[] = {
      {TRect(0, 0, 2, 2), TRect(5, 5, 6, 8), TRect(0, 0, 6, 8)},
      {TRect(), TRect(5, 5, 6, 8), TRect(5, 5, 6, 8)},
      {TRect(1, 1, 2, 2), TRect(7, 7, 7, 9), TRect(1, 1, 2, 2)},
  };
  for (const auto& row : rows) {
    TRect rect = row.iFirst;
    rect.BoundingRect(row.iSecond);
    EXPECT_EQ(rect, row.iBounding);
  }
  EXPECT_TRUE(TRect(0, 0, 2, 2).Contains(TPoint(1, 1)));
  EXPECT_FALSE(TRect(0, 0, 2, 2).Contains(TPoint(2, 1)));  // the bottom-right edge is outside
}

// Names are eight lowercase hex digits in brackets; −1 comes out as all f's.
TEST(Types, UidNamesItselfInHex) {
  const TUid uid = {0x10012003};
  TUidName name = uid.Name();
  EXPECT_EQ(std::u16string(name.Ptr(), name.Length()), u"[10012003]");
  name = TUid::Uid(-1).Name();
  EXPECT_EQ(std::u16string(name.Ptr(), name.Length()), u"[ffffffff]");
  name = KNullUid.Name();
  EXPECT_EQ(std::u16string(name.Ptr(), name.Length()), u"[00000000]");
  EXPECT_TRUE(TUid::Uid(5) == TUid{5});
  EXPECT_TRUE(KNullUid != TUid::Uid(5));
}

struct VersionRow {
  TVersion iCurrent;
  TVersion iRequested;
  TBool iSupported;
};

// The rows agree with comparing major, then minor, then build. A request is supported when it is
// not above the current version, so (2,0,0) supports (1,9,9) but not the other way round.
TEST(Types, ServerSupportsItsVersionAndEarlierOnes) {
  const VersionRow rows[] = {
      {TVersion(1, 2, 3), TVersion(1, 2, 3), ETrue},  {TVersion(1, 2, 3), TVersion(1, 2, 2), ETrue},
      {TVersion(1, 2, 3), TVersion(1, 2, 4), EFalse}, {TVersion(1, 2, 3), TVersion(1, 1, 9), ETrue},
      {TVersion(1, 2, 3), TVersion(1, 3, 0), EFalse}, {TVersion(2, 0, 0), TVersion(1, 9, 9), ETrue},
      {TVersion(1, 9, 9), TVersion(2, 0, 0), EFalse}, {TVersion(0, 0, 0), TVersion(0, 0, 0), ETrue},
  };
  for (const VersionRow& row : rows) {
    SCOPED_TRACE(&row - rows);
    EXPECT_EQ(User::QueryVersionSupported(row.iCurrent, row.iRequested), row.iSupported);
  }
}

}  // namespace
