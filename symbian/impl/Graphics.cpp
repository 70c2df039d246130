// C interface: the graphics context family.
#include "request.h"

#include <new>

KIV_GRAPHICS_REQUESTS(KIV_DEFINE_REQUEST)

namespace {

// The points of a Java array of x, y pairs: an odd last int is ignored.
TInt PointCount(const int* aPointPairArray, TInt aLength) { return aPointPairArray ? Count(aLength) / 2 : 0; }

// Draws the points, converted for the request and freed after it; nothing
// when they cannot be converted.
void DrawPoints(TInt aCode, TInt aGraphicsHandle, const int* aPointPairArray, TInt aLength, TInt aCheckRange,
                KIV_ErrorStruct* aError) {
  if (!aGraphicsHandle) {
    return;
  }
  TPoint* points = convertToPointArray(aPointPairArray, aLength, aCheckRange);
  if (points) {
    KivRequest(aError, aCode, aGraphicsHandle, AddressValue(points), PointCount(aPointPairArray, aLength));
    User::Free(points);
  }
}

}  // namespace

extern "C" {

// With aCheckRange, a point whose x is the largest or smallest int makes
// the whole array fail: a polygon with such a point is not drawn.
TPoint* convertToPointArray(const int* aPointPairArray, int aLength, int aCheckRange) {
  const TInt count = PointCount(aPointPairArray, aLength);
  TPoint* points =
      count <= KMaxTInt / TInt(sizeof(TPoint)) ? static_cast<TPoint*>(User::Alloc(count * sizeof(TPoint))) : nullptr;
  for (TInt i = 0; points && i < count; ++i) {
    const int x = aPointPairArray[2 * i];
    if (aCheckRange && (x == KMaxTInt || x == KMinTInt)) {
      User::Free(points);
      return nullptr;
    }
    new (&points[i]) TPoint(x, aPointPairArray[2 * i + 1]);
  }
  return points;
}

void Graphics_DrawPolyline(int aGraphicsHandle, int* aPointPairArray, int aLength, KIV_ErrorStruct* aError) {
  DrawPoints(EGraphics_DrawPolyline, aGraphicsHandle, aPointPairArray, aLength, 0, aError);
}

void Graphics_DrawPolygon(int aGraphicsHandle, int* aPointPairArray, int aLength, KIV_ErrorStruct* aError) {
  DrawPoints(EGraphics_DrawPolygon, aGraphicsHandle, aPointPairArray, aLength, 1, aError);
}

void Graphics_FillPolygon(int aGraphicsHandle, int* aPointPairArray, int aLength, KIV_ErrorStruct* aError) {
  DrawPoints(EGraphics_FillPolygon, aGraphicsHandle, aPointPairArray, aLength, 1, aError);
}
}
