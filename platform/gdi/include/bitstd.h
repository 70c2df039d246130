// The bitmap graphics context: the platform's rasteriser, which the window
// graphics context draws through as well.
#ifndef BITSTD_H
#define BITSTD_H

#include <fbs.h>

class CFbsBitmapDevice;
namespace gdi {
class TPainter;
}

class CFbsBitGc : public CBitmapContext {
public:
  static CFbsBitGc* NewL();
  // Gives back the font in use.
  ~CFbsBitGc();
  // Draws into the device's bitmap from now on; the state is reset.
  void Activate(CFbsBitmapDevice* aDevice);
  // Draws into aBitmap (kept by the caller) with the origin and clipping
  // reset.
  void ActivateBitmap(CFbsBitmap* aBitmap);
  // The device given to the last Activate; null before any.
  CFbsBitmapDevice* Device() const { return iDevice; }

  void SetOrigin(const TPoint& aPos = TPoint(0, 0)) override;
  void SetClippingRect(const TRect& aRect) override;
  void CancelClippingRect() override;
  void SetPenColor(const TRgb& aColor) override { iPenColor = aColor; }
  void SetPenStyle(TPenStyle aStyle) override { iPenStyle = aStyle; }
  void SetBrushColor(const TRgb& aColor) override { iBrushColor = aColor; }
  void SetBrushStyle(TBrushStyle aStyle) override { iBrushStyle = aStyle; }
  void SetPenSize(const TSize& aSize) override;
  void SetDrawMode(TDrawMode aDrawMode) override { iDrawMode = aDrawMode; }
  void UseFont(const CFont* aFont) override;
  void DiscardFont() override;
  void DrawLine(const TPoint& aPoint1, const TPoint& aPoint2) override;
  void DrawPolyLine(const TPoint* aPointList, TInt aNumPoints) override;
  void DrawPolygon(const TPoint* aPointList, TInt aNumPoints, TFillRule aFillRule = EAlternate) override;
  void DrawRect(const TRect& aRect) override;
  void DrawEllipse(const TRect& aRect) override;
  void DrawRoundRect(const TRect& aRect, const TSize& aCornerSize) override;
  void DrawArc(const TRect& aRect, const TPoint& aStart, const TPoint& aEnd) override;
  void DrawPie(const TRect& aRect, const TPoint& aStart, const TPoint& aEnd) override;
  void DrawBitmap(const TRect& aDestRect, const CFbsBitmap* aSource) override;
  void DrawBitmap(const TRect& aDestRect, const CFbsBitmap* aSource, const TRect& aSourceRect) override;
  void DrawBitmapMasked(const TRect& aDestRect, const CFbsBitmap* aSource, const TRect& aSourceRect,
                        const CFbsBitmap* aMask, TBool aInvertMask) override;
  void DrawText(const TDesC& aText, const TPoint& aPosition) override;
  void DrawText(const TDesC& aText, const TRect& aBox, TInt aBaselineOffset, TTextAlign aHoriz = ELeft,
                TInt aLeftMargin = 0) override;
  void Clear() override;
  void Clear(const TRect& aRect) override;
  void BitBlt(const TPoint& aPoint, const CFbsBitmap* aBitmap) override;
  void BitBlt(const TPoint& aPoint, const CFbsBitmap* aBitmap, const TRect& aSourceRect) override;
  void BitBltMasked(const TPoint& aPoint, const CFbsBitmap* aBitmap, const TRect& aSourceRect, const CFbsBitmap* aMask,
                    TBool aInvertMask) override;
  void CopyRect(const TPoint& aOffset, const TRect& aRect) override;

  // The context's own limit besides the clipping rectangle, in target
  // pixels: the window graphics context keeps drawing inside the area
  // being redrawn.
  void SetDrawLimit(const TRect& aRect);

protected:
  CFbsBitGc();

private:
  enum TShapeKind { EShapeClosed, EShapeArc, EShapePie };
  void Reset();
  // The target pixels the context may paint at all.
  TRect Drawable() const;
  // A closed shape (an ellipse, or a rounded rectangle with corners of
  // aCornerSize), an arc of its outline or a pie of it.
  void DrawShape(const TRect& aRect, TShapeKind aKind, TBool aEllipse, const TSize& aCornerSize, const TPoint& aStart,
                 const TPoint& aEnd);
  // The pen's lines through the points, closed back to the first or with
  // the last point painted; aStep counts the pixels for the dash pattern.
  void Lines(gdi::TPainter& aPainter, const TPoint* aPointList, TInt aNumPoints, TBool aClosed) const;
  void Segment(gdi::TPainter& aPainter, const TPoint& aFrom, const TPoint& aTo, TInt64& aStep) const;
  // A thin solid line drawn plainly into EColor64K with both ends inside
  // what the context may paint, drawn at once; false for any other line.
  TBool ScreenLine(const TPoint& aPoint1, const TPoint& aPoint2) const;
  TBool PenVisible() const { return iPenStyle != ENullPen; }
  TSize PenSize() const;
  // The target pixels that a rectangle in context coordinates may touch.
  TRect Visible(const TRect& aRect) const;
  void Fill(const TRect& aRect, const TRgb& aColor);
  void Scale(const TRect& aDestRect, const CFbsBitmap* aSource, const TRect& aSourceRect, const CFbsBitmap* aMask,
             TBool aInvertMask);
  // The ink of the text's glyphs that falls in the painter's area, the pen
  // starting at (aX, aBaseline) in target pixels.
  void Glyphs(gdi::TPainter& aPainter, const TDesC& aText, TInt64 aX, TInt64 aBaseline) const;

  CFbsBitmap* iTarget;
  CFbsBitmapDevice* iDevice = nullptr;
  TPoint iOrigin;
  TRect iClip;  // in target pixels
  TBool iClipping;
  TRect iLimit;  // in target pixels
  TRgb iPenColor;
  TPenStyle iPenStyle;
  TRgb iBrushColor;
  TBrushStyle iBrushStyle;
  TSize iPenSize;
  TDrawMode iDrawMode;
  const CFont* iFont;
};

#endif
