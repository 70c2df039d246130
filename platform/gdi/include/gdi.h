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

  // The colour in the pixel formats of the display modes, and back.
  TInt Gray2() const { return Gray256() >> 7; }
  TInt Gray4() const { return Gray256() >> 6; }
  TInt Gray16() const { return Gray256() >> 4; }
  // Luminance weighted 2:5:1 for red, green and blue.
  TInt Gray256() const { return (2 * Red() + 5 * Green() + Blue()) / 8; }
  TInt Color64K() const { return (Red() >> 3) << 11 | (Green() >> 2) << 5 | Blue() >> 3; }
  // The index of the nearest colour of the 256-colour palette.
  TInt Color256() const;
  TUint32 Color16M() const { return iValue & 0xFFFFFF; }
  TUint32 Color16MU() const { return iValue | 0xFF000000u; }
  TUint32 Color16MA() const { return iValue; }
  static TRgb Gray2(TInt aGray) { return Gray256(aGray ? 255 : 0); }
  static TRgb Gray4(TInt aGray) { return Gray256((aGray & 3) * 85); }
  static TRgb Gray16(TInt aGray) { return Gray256((aGray & 15) * 17); }
  static TRgb Gray256(TInt aGray) { return TRgb(aGray, aGray, aGray); }
  // 5 and 6 bits widened by repeating their top bits, so that full
  // intensity stays 255.
  static TRgb Color64K(TInt aColor64K);
  // The 256-colour palette, so far a 6x6x6 cube of the levels 0, 51, ...,
  // 255, red counting fastest, in entries 0 to 215; the rest are black.
  static TRgb Color256(TInt aColor256);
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

// Drawing state and primitives common to every graphics context.
class CGraphicsContext : public CBase {
public:
  enum TBrushStyle { ENullBrush, ESolidBrush };
  enum TPenStyle { ENullPen, ESolidPen };

  virtual void SetOrigin(const TPoint& aPos = TPoint(0, 0)) = 0;
  virtual void SetClippingRect(const TRect& aRect) = 0;
  virtual void CancelClippingRect() = 0;
  virtual void SetPenColor(const TRgb& aColor) = 0;
  virtual void SetPenStyle(TPenStyle aStyle) = 0;
  virtual void SetBrushColor(const TRgb& aColor) = 0;
  virtual void SetBrushStyle(TBrushStyle aStyle) = 0;
  // The outline with the pen, the inside with the brush; with a null pen
  // the brush fills exactly the rectangle.
  virtual void DrawRect(const TRect& aRect) = 0;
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
};

class CGraphicsDevice : public CBase {
public:
  virtual TDisplayMode DisplayMode() const = 0;
  virtual TSize SizeInPixels() const = 0;
  virtual TInt CreateContext(CGraphicsContext*& aGc) = 0;
};

class CBitmapDevice : public CGraphicsDevice {};

// A font, so far as far as text is measured: widths of texts and the
// height of a line, in pixels.
class CFont : public CBase {
public:
  virtual TInt TextWidthInPixels(const TDesC16& aText) const = 0;
  virtual TInt HeightInPixels() const = 0;
  virtual TInt AscentInPixels() const = 0;
};

#endif
