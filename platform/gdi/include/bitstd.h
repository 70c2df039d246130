// The bitmap graphics context: the platform's rasteriser, which the window
// graphics context draws through as well.
#ifndef BITSTD_H
#define BITSTD_H

#include <fbs.h>

class CFbsBitmapDevice;

class CFbsBitGc : public CBitmapContext {
public:
  static CFbsBitGc* NewL();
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
  void DrawRect(const TRect& aRect) override;
  void DrawBitmap(const TRect& aDestRect, const CFbsBitmap* aSource) override;
  void DrawBitmap(const TRect& aDestRect, const CFbsBitmap* aSource, const TRect& aSourceRect) override;
  void DrawBitmapMasked(const TRect& aDestRect, const CFbsBitmap* aSource, const TRect& aSourceRect,
                        const CFbsBitmap* aMask, TBool aInvertMask) override;
  void Clear() override;
  void Clear(const TRect& aRect) override;
  void BitBlt(const TPoint& aPoint, const CFbsBitmap* aBitmap) override;
  void BitBlt(const TPoint& aPoint, const CFbsBitmap* aBitmap, const TRect& aSourceRect) override;
  void BitBltMasked(const TPoint& aPoint, const CFbsBitmap* aBitmap, const TRect& aSourceRect, const CFbsBitmap* aMask,
                    TBool aInvertMask) override;

  // The context's own limit besides the clipping rectangle, in target
  // pixels: the window graphics context keeps drawing inside the area
  // being redrawn.
  void SetDrawLimit(const TRect& aRect);

private:
  CFbsBitGc();
  void Reset();
  // The target pixels that a rectangle in context coordinates may touch.
  TRect Visible(const TRect& aRect) const;
  void Fill(const TRect& aRect, const TRgb& aColor);
  void Scale(const TRect& aDestRect, const CFbsBitmap* aSource, const TRect& aSourceRect, const CFbsBitmap* aMask,
             TBool aInvertMask);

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
};

#endif
