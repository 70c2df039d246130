// Colours, display modes and the graphics context and device interfaces.
#ifndef GDI_H
#define GDI_H

#include <e32base.h>
#include <e32std.h>

// A colour: red in bits 16 to 23, green 8 to 15, blue 0 to 7 and alpha 24
// to 31 (255 opaque). The default is opaque white.
class TRgb {
public:
  TRgb() : iValue(0xFFFFFFFFu) {}
  explicit TRgb(TUint32 aValue) : iValue(aValue) {}
  TRgb(TInt aRed, TInt aGreen, TInt aBlue, TInt aAlpha = 255)
      : iValue(TUint32(aAlpha & 0xFF) << 24 | TUint32(aRed & 0xFF) << 16 | TUint32(aGreen & 0xFF) << 8 |
               TUint32(aBlue & 0xFF)) {}

  TInt Red() const { return (iValue >> 16) & 0xFF; }
  TInt Green() const { return (iValue >> 8) & 0xFF; }
  TInt Blue() const { return iValue & 0xFF; }
  TInt Alpha() const { return iValue >> 24; }
  TUint32 Value() const { return iValue; }
  TUint32 Internal() const { return iValue; }
  TBool operator==(const TRgb& aColor) const { return iValue == aColor.iValue; }
  TBool operator!=(const TRgb& aColor) const { return iValue != aColor.iValue; }

  // The colour in the pixel formats of the display modes, and back. Each
  // conversion to an index takes the nearest colour of the mode (the lower
  // index on a tie), so that every index converts back to itself.
  // Gray levels weigh red, green and blue 2:5:1.
  TInt Gray2() const { return Gray256() >= 128 ? 1 : 0; }
  TInt Gray4() const { return (Gray256() + 42) / 85; }
  TInt Gray16() const { return (Gray256() + 8) / 17; }
  TInt Gray256() const { return (2 * Red() + 5 * Green() + Blue()) / 8; }
  TInt Color16() const;
  TInt Color256() const;
  // 0x0RGB, four bits a channel.
  TInt Color4K() const;
  // 5:6:5.
  TInt Color64K() const;
  TUint32 Color16M() const { return iValue & 0xFFFFFF; }
  TUint32 Color16MU() const { return iValue | 0xFF000000u; }
  TUint32 Color16MA() const { return iValue; }
  static TRgb Gray2(TInt aGray) { return Gray256(aGray & 1 ? 255 : 0); }
  static TRgb Gray4(TInt aGray) { return Gray256((aGray & 3) * 85); }
  static TRgb Gray16(TInt aGray) { return Gray256((aGray & 15) * 17); }
  static TRgb Gray256(TInt aGray) { return TRgb(aGray, aGray, aGray); }
  // Indices beyond the table wrap around.
  static TRgb Color16(TInt aColor16);
  static TRgb Color256(TInt aColor256);
  static TRgb Color4K(TInt aColor4K);
  // 5 and 6 bits widened by repeating their top bits, so that full
  // intensity stays 255.
  static TRgb Color64K(TInt aColor64K);
  static TRgb Color16M(TUint32 aColor) { return TRgb(aColor | 0xFF000000u); }
  static TRgb Color16MU(TUint32 aColor) { return TRgb(aColor | 0xFF000000u); }
  static TRgb Color16MA(TUint32 aColor) { return TRgb(aColor); }

private:
  TUint32 iValue;
};

const TRgb KRgbBlack(0, 0, 0);
const TRgb KRgbWhite(255, 255, 255);
const TRgb KRgbGray(170, 170, 170);
const TRgb KRgbDarkGray(85, 85, 85);
const TRgb KRgbRed(255, 0, 0);
const TRgb KRgbGreen(0, 255, 0);
const TRgb KRgbBlue(0, 0, 255);

enum TDisplayMode {
  ENone,
  EGray2,
  EGray4,
  EGray16,
  EGray256,
  EColor16,
  EColor256,
  EColor64K,
  EColor16M,
  ERgb,
  EColor4K,
  EColor16MU,
  EColor16MA,
};

class TDisplayModeUtils {
public:
  // 0 for a mode that has no pixel format here.
  static TInt NumDisplayModeBitsPerPixel(TDisplayMode aMode);
};

class CFbsBitmap;
class CFont;

// Drawing state and primitives common to every graphics context. Points
// name pixels by their top-left corners; a pixel's centre is half a pixel
// further. Coordinates and sizes may be any 32-bit values: the context cuts
// a primitive to what it may paint before stepping through it.
class CGraphicsContext : public CBase {
public:
  enum TBrushStyle { ENullBrush, ESolidBrush };
  // The dashed styles repeat fixed patterns along a line, each element as
  // long as the pen's larger side.
  enum TPenStyle { ENullPen, ESolidPen, EDottedPen, EDashedPen, EDotDashPen, EDotDotDashPen };
  // XOR flips the bits of each painted pixel's value by the colour's value
  // in the target's mode, once per primitive, however often the primitive
  // covers the pixel.
  enum TDrawMode { EDrawModePEN, EDrawModeXOR };
  enum TFillRule { EAlternate, EWinding };

  virtual void SetOrigin(const TPoint& aPos = TPoint(0, 0)) = 0;
  virtual void SetClippingRect(const TRect& aRect) = 0;
  virtual void CancelClippingRect() = 0;
  virtual void SetPenColor(const TRgb& aColor) = 0;
  virtual void SetPenStyle(TPenStyle aStyle) = 0;
  virtual void SetBrushColor(const TRgb& aColor) = 0;
  virtual void SetBrushStyle(TBrushStyle aStyle) = 0;
  // A size below 1 counts as 1.
  virtual void SetPenSize(const TSize& aSize) = 0;
  virtual void SetDrawMode(TDrawMode aDrawMode) = 0;
  // The font of text drawing, kept until DiscardFont or the next UseFont.
  virtual void UseFont(const CFont* aFont) = 0;
  virtual void DiscardFont() = 0;

  // Bresenham's pixels from aPoint1 up to, not including, aPoint2; a wider
  // pen lays its ellipse along the segment, both ends included.
  virtual void DrawLine(const TPoint& aPoint1, const TPoint& aPoint2) = 0;
  // Lines through the points; each vertex is painted once, the last too.
  virtual void DrawPolyLine(const TPoint* aPointList, TInt aNumPoints) = 0;
  // The brush fills the pixels whose centres lie inside, the pen draws the
  // closed outline.
  virtual void DrawPolygon(const TPoint* aPointList, TInt aNumPoints, TFillRule aFillRule = EAlternate) = 0;
  // Closed shapes: the pen paints the pixels of the shape that a pen laid on
  // them would reach out of it (for a 1-pixel pen, those with a neighbour
  // outside), the brush the rest.
  // The outline on the rectangle's edge rows and columns; with a null pen
  // the brush fills exactly the rectangle.
  virtual void DrawRect(const TRect& aRect) = 0;
  // The pixels whose centres lie inside the ellipse inscribed in aRect.
  virtual void DrawEllipse(const TRect& aRect) = 0;
  // A rectangle whose corners are quarters of ellipses of aCornerSize (the
  // corner ellipses' diameters), held within the rectangle's size.
  virtual void DrawRoundRect(const TRect& aRect, const TSize& aCornerSize) = 0;
  // The part of the ellipse's outline that runs counter-clockwise from the
  // ray from the centre through aStart to the ray through aEnd, both ends
  // drawn; equal rays draw the whole outline.
  virtual void DrawArc(const TRect& aRect, const TPoint& aStart, const TPoint& aEnd) = 0;
  // The same sector filled with the brush, outlined by the arc and the two
  // radii.
  virtual void DrawPie(const TRect& aRect, const TPoint& aStart, const TPoint& aEnd) = 0;
  // The bitmap, or its source rectangle, scaled into the destination.
  virtual void DrawBitmap(const TRect& aDestRect, const CFbsBitmap* aSource) = 0;
  virtual void DrawBitmap(const TRect& aDestRect, const CFbsBitmap* aSource, const TRect& aSourceRect) = 0;
  // As DrawBitmap, blending through an EGray256 mask of the source's size:
  // 255 draws the source, 0 keeps the destination; aInvertMask swaps them.
  virtual void DrawBitmapMasked(const TRect& aDestRect, const CFbsBitmap* aSource, const TRect& aSourceRect,
                                const CFbsBitmap* aMask, TBool aInvertMask) = 0;
};

// A context that draws into pixels it can also copy from.
class CBitmapContext : public CGraphicsContext {
public:
  // Fills the whole target, or a rectangle, with the brush colour whatever
  // the brush style.
  virtual void Clear() = 0;
  virtual void Clear(const TRect& aRect) = 0;
  virtual void BitBlt(const TPoint& aPoint, const CFbsBitmap* aBitmap) = 0;
  virtual void BitBlt(const TPoint& aPoint, const CFbsBitmap* aBitmap, const TRect& aSourceRect) = 0;
  virtual void BitBltMasked(const TPoint& aPoint, const CFbsBitmap* aBitmap, const TRect& aSourceRect,
                            const CFbsBitmap* aMask, TBool aInvertMask) = 0;
  // Copies aRect to aRect moved by aOffset; overlapping areas come out as
  // if copied through a buffer. Only the destination is clipped.
  virtual void CopyRect(const TPoint& aOffset, const TRect& aRect) = 0;
};

class CGraphicsDevice : public CBase {
public:
  virtual TDisplayMode DisplayMode() const = 0;
  virtual TSize SizeInPixels() const = 0;
  virtual TInt CreateContext(CGraphicsContext*& aGc) = 0;
};

class CBitmapDevice : public CGraphicsDevice {};

#endif
