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
  // One component set from the low 8 bits of the argument.
  void SetRed(TInt aRed) { iValue = (iValue & 0xFF00FFFFu) | TUint32(aRed & 0xFF) << 16; }
  void SetGreen(TInt aGreen) { iValue = (iValue & 0xFFFF00FFu) | TUint32(aGreen & 0xFF) << 8; }
  void SetBlue(TInt aBlue) { iValue = (iValue & 0xFFFFFF00u) | TUint32(aBlue & 0xFF); }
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
  // A colour as a pixel of the mode: a gray level, an index into the
  // mode's colour table, 12 or 16 bits of packed colour, or the colour's
  // 24 or 32 bits; 0 for a mode that has no pixel format here.
  static TUint32 PixelValue(TDisplayMode aMode, const TRgb& aColor);
};

// Typefaces and fonts. Heights are in twips (1/20 of a point) or pixels;
// every device here maps KTwipsPerPixel twips to one pixel, 72 pixels to the
// inch, so that points, pixels and twips convert back and forth exactly.
const TInt KTwipsPerPixel = 20;
const TInt KMaxTypefaceNameLength = 24;

class TTypeface {
public:
  enum { EProportional = 1, ESerif = 2, ESymbol = 4 };
  TTypeface() : iFlags(0) {}
  TBool operator==(const TTypeface& aTypeface) const { return iName == aTypeface.iName && iFlags == aTypeface.iFlags; }
  TBool IsProportional() const { return iFlags & EProportional; }
  TBool IsSerif() const { return iFlags & ESerif; }
  TBool IsSymbol() const { return iFlags & ESymbol; }
  void SetIsProportional(TBool aIsProportional) { SetFlag(EProportional, aIsProportional); }
  void SetIsSerif(TBool aIsSerif) { SetFlag(ESerif, aIsSerif); }
  void SetIsSymbol(TBool aIsSymbol) { SetFlag(ESymbol, aIsSymbol); }

  TBufC<KMaxTypefaceNameLength> iName;

private:
  void SetFlag(TInt aFlag, TBool aOn) { iFlags = aOn ? iFlags | aFlag : iFlags & ~aFlag; }
  TInt iFlags;
};

enum TFontPosture { EPostureUpright, EPostureItalic };
enum TFontStrokeWeight { EStrokeWeightNormal, EStrokeWeightBold };
enum TFontPrintPosition { EPrintPosNormal, EPrintPosSuperscript, EPrintPosSubscript };

class TFontStyle {
public:
  TFontStyle() : iPosture(EPostureUpright), iStrokeWeight(EStrokeWeightNormal), iPrintPosition(EPrintPosNormal) {}
  TFontStyle(TFontPosture aPosture, TFontStrokeWeight aStrokeWeight, TFontPrintPosition aPrintPosition)
      : iPosture(aPosture), iStrokeWeight(aStrokeWeight), iPrintPosition(aPrintPosition) {}
  TFontPosture Posture() const { return iPosture; }
  TFontStrokeWeight StrokeWeight() const { return iStrokeWeight; }
  TFontPrintPosition PrintPosition() const { return iPrintPosition; }
  void SetPosture(TFontPosture aPosture) { iPosture = aPosture; }
  void SetStrokeWeight(TFontStrokeWeight aStrokeWeight) { iStrokeWeight = aStrokeWeight; }
  void SetPrintPosition(TFontPrintPosition aPrintPosition) { iPrintPosition = aPrintPosition; }
  TBool operator==(const TFontStyle& aStyle) const {
    return iPosture == aStyle.iPosture && iStrokeWeight == aStyle.iStrokeWeight &&
           iPrintPosition == aStyle.iPrintPosition;
  }

private:
  TFontPosture iPosture;
  TFontStrokeWeight iStrokeWeight;
  TFontPrintPosition iPrintPosition;
};

// A font asked for: typeface, height (in twips or pixels, as the call says)
// and style.
class TFontSpec {
public:
  TFontSpec() : iHeight(0) {}
  TFontSpec(const TDesC& aTypefaceName, TInt aHeight) : iHeight(aHeight) {
    iTypeface.iName = aTypefaceName.Left(KMaxTypefaceNameLength);
  }
  TBool operator==(const TFontSpec& aSpec) const {
    return iTypeface == aSpec.iTypeface && iHeight == aSpec.iHeight && iFontStyle == aSpec.iFontStyle;
  }

  TTypeface iTypeface;
  TInt iHeight;
  TFontStyle iFontStyle;
};

// What a device offers of one typeface: iNumHeights heights, read one by
// one with CGraphicsDevice::FontHeightInTwips.
class TTypefaceSupport {
public:
  TTypefaceSupport() : iNumHeights(0), iMinHeightInTwips(0), iMaxHeightInTwips(0), iIsScalable(EFalse) {}

  TTypeface iTypeface;
  TInt iNumHeights;
  TInt iMinHeightInTwips;
  TInt iMaxHeightInTwips;
  TBool iIsScalable;
};

// The metrics of one glyph, in pixels: its bitmap is Width() x Height(),
// its top-left corner HorizBearingX() right of the pen position and
// HorizBearingY() above the baseline; the pen then moves HorizAdvance().
class TOpenFontCharMetrics {
public:
  TOpenFontCharMetrics() : iWidth(0), iHeight(0), iBearingX(0), iBearingY(0), iAdvance(0) {}
  TOpenFontCharMetrics(TInt aWidth, TInt aHeight, TInt aBearingX, TInt aBearingY, TInt aAdvance)
      : iWidth(aWidth), iHeight(aHeight), iBearingX(aBearingX), iBearingY(aBearingY), iAdvance(aAdvance) {}
  TInt Width() const { return iWidth; }
  TInt Height() const { return iHeight; }
  TInt HorizBearingX() const { return iBearingX; }
  TInt HorizBearingY() const { return iBearingY; }
  TInt HorizAdvance() const { return iAdvance; }

private:
  TInt iWidth;
  TInt iHeight;
  TInt iBearingX;
  TInt iBearingY;
  TInt iAdvance;
};

// The part of a text that CFont::MeasureText measures: characters
// [iStartInputChar, iEndInputChar), cut to the text.
class TMeasureTextInput {
public:
  TMeasureTextInput() : iStartInputChar(0), iEndInputChar(KMaxTInt) {}
  TInt iStartInputChar;
  TInt iEndInputChar;
};

// What CFont::MeasureText found besides the advance: iBounds, the box of
// the ink of every glyph relative to the start of the baseline (empty when
// nothing is inked, as for spaces); iChars, the characters measured.
class TMeasureTextOutput {
public:
  TMeasureTextOutput() : iChars(0) {}
  TInt iChars;
  TRect iBounds;
};

// A font of a given typeface, pixel height and style. Fonts come from a
// device (GetNearestFontInTwips) or a font provider and go back to it
// (ReleaseFont); they are shared, so never delete one. Glyphs have no
// kerning: a text's advance is the sum of its characters' advances.
class CFont : public CBase {
public:
  enum TCharacterDataAvailability { ENoCharacterData, ECharacterWidthOnly, EAllCharacterData };

  // The cell: ascent + descent = height; the baseline offset is always 0.
  virtual TInt HeightInPixels() const = 0;
  virtual TInt AscentInPixels() const = 0;
  virtual TInt DescentInPixels() const = 0;
  TInt BaselineOffsetInPixels() const { return 0; }
  // The advance of a character (notdef's when the font has none for it).
  virtual TInt CharWidthInPixels(TChar aChar) const = 0;
  TInt TextWidthInPixels(const TDesC& aText) const;
  TInt WidthZeroInPixels() const { return CharWidthInPixels('0'); }
  virtual TInt MaxCharWidthInPixels() const = 0;
  // The typeface name asked for, the height in twips (the pixel height x
  // KTwipsPerPixel) and the style.
  virtual TFontSpec FontSpecInTwips() const = 0;
  // The advance of the text (or of its part given in aInput); with
  // aOutput also the ink bounds.
  TInt MeasureText(const TDesC& aText, const TMeasureTextInput* aInput = nullptr,
                   TMeasureTextOutput* aOutput = nullptr) const;
  // The glyph of aCode (the notdef glyph for a character the font lacks):
  // its metrics and its bitmap, Width() x Height() bytes row after row,
  // 255 for ink and 0 for none, cut to the ink. The bitmap belongs to the
  // font and stays valid while the font lives. Always EAllCharacterData.
  virtual TCharacterDataAvailability GetCharacterData(TUint aCode, TOpenFontCharMetrics& aMetrics,
                                                      const TUint8*& aBitmap, TSize& aBitmapSize) const = 0;
};

// Conversions between twips and a device's pixels, and the device's fonts.
class MGraphicsDeviceMap {
public:
  TPoint TwipsToPixels(const TPoint& aTwipPoint) const {
    return TPoint(HorizontalTwipsToPixels(aTwipPoint.iX), VerticalTwipsToPixels(aTwipPoint.iY));
  }
  TPoint PixelsToTwips(const TPoint& aPixelPoint) const {
    return TPoint(HorizontalPixelsToTwips(aPixelPoint.iX), VerticalPixelsToTwips(aPixelPoint.iY));
  }
  virtual TInt HorizontalTwipsToPixels(TInt aTwips) const = 0;
  virtual TInt VerticalTwipsToPixels(TInt aTwips) const = 0;
  virtual TInt HorizontalPixelsToTwips(TInt aPixels) const = 0;
  virtual TInt VerticalPixelsToTwips(TInt aPixels) const = 0;
  // The font nearest to the font spec (height in twips); KErrNone, or
  // KErrNoMemory with aFont null. Give it back with ReleaseFont.
  virtual TInt GetNearestFontInTwips(CFont*& aFont, const TFontSpec& aFontSpec) = 0;
  virtual void ReleaseFont(CFont* aFont) = 0;

protected:
  ~MGraphicsDeviceMap() {}
};

// A zoom over a device map: twips are scaled by ZoomFactor() / 1000
// before the device converts them. One to one unless set.
class TZoomFactor : public MGraphicsDeviceMap {
public:
  enum { EZoomOneToOne = 1000 };
  TZoomFactor() : iZoomFactor(EZoomOneToOne), iDevice(nullptr) {}
  explicit TZoomFactor(const MGraphicsDeviceMap* aDevice) : iZoomFactor(EZoomOneToOne), iDevice(aDevice) {}
  virtual ~TZoomFactor() {}
  TInt ZoomFactor() const { return iZoomFactor; }
  void SetZoomFactor(TInt aZoomFactor) { iZoomFactor = aZoomFactor; }
  void SetGraphicsDeviceMap(const MGraphicsDeviceMap* aDevice) { iDevice = aDevice; }
  const MGraphicsDeviceMap* GraphicsDeviceMap() const { return iDevice; }

  TInt HorizontalTwipsToPixels(TInt aTwips) const override;
  TInt VerticalTwipsToPixels(TInt aTwips) const override;
  TInt HorizontalPixelsToTwips(TInt aPixels) const override;
  TInt VerticalPixelsToTwips(TInt aPixels) const override;
  TInt GetNearestFontInTwips(CFont*& aFont, const TFontSpec& aFontSpec) override;
  void ReleaseFont(CFont* aFont) override;

private:
  TInt iZoomFactor;
  const MGraphicsDeviceMap* iDevice;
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
  enum TTextAlign { ELeft, ECenter, ERight };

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
  // The font of text drawing, kept until DiscardFont or the next UseFont:
  // a shared font stays alive for the context while its owner gives it
  // back.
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
  // Text in the font in use, nothing without one: the ink of its glyphs,
  // monochrome, in the pen colour whatever the pen's dash pattern (none
  // with a null pen). The pen starts at aPosition, the left end of the
  // baseline, and moves on by each character's advance.
  virtual void DrawText(const TDesC& aText, const TPoint& aPosition) = 0;
  // A solid brush fills aBox; then the text, clipped to the box, on the
  // baseline aBaselineOffset below its top, aLeftMargin in from its left
  // (ELeft) or right (ERight) side, or centred and then moved aLeftMargin
  // right (ECenter).
  virtual void DrawText(const TDesC& aText, const TRect& aBox, TInt aBaselineOffset, TTextAlign aHoriz = ELeft,
                        TInt aLeftMargin = 0) = 0;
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

class CGraphicsDevice : public CBase, public MGraphicsDeviceMap {
public:
  virtual TDisplayMode DisplayMode() const = 0;
  virtual TSize SizeInPixels() const = 0;
  virtual TInt CreateContext(CGraphicsContext*& aGc) = 0;

  // Fonts: every device offers the process's typefaces (<fontstore.h>)
  // at KTwipsPerPixel twips to the pixel.
  virtual TInt NumTypefaces() const;
  // aTypefaceIndex from 0 to NumTypefaces() - 1; any other gives an empty
  // support.
  virtual void TypefaceSupport(TTypefaceSupport& aTypefaceSupport, TInt aTypefaceIndex) const;
  // 0 for an index that names no typeface or height.
  virtual TInt FontHeightInTwips(TInt aTypefaceIndex, TInt aHeightIndex) const;
  TInt HorizontalTwipsToPixels(TInt aTwips) const override;
  TInt VerticalTwipsToPixels(TInt aTwips) const override;
  TInt HorizontalPixelsToTwips(TInt aPixels) const override;
  TInt VerticalPixelsToTwips(TInt aPixels) const override;
  TInt GetNearestFontInTwips(CFont*& aFont, const TFontSpec& aFontSpec) override;
  void ReleaseFont(CFont* aFont) override;
};

class CBitmapDevice : public CGraphicsDevice {};

#endif
