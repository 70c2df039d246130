// A Java image: a platform bitmap with an optional EGray256 mask that holds
// each pixel's alpha (255 opaque, 0 transparent). Made from a size and a
// colour, as a copy, from raw pixels or by decoding; graphics peers draw
// into it.
#ifndef IMAGEPEER_H
#define IMAGEPEER_H

#include <e32base.h>
#include <fbs.h>
#include <kiverror.h>
#include <requestrecords.h>

#include "graphicspeer.h"

class CConvertCallBack;
class CImageDecoder;
class RFileLogger;
class TBitmapUtil;
class TMessagePipe;
class TSignal;

class CImagePeer : public CBase, public CGraphicsContextManager {
public:
  CImagePeer();
  ~CImagePeer() override;

  // Creation requests; each answers null (and fills the error record) when
  // it fails, leaving nothing behind.
  static CImagePeer* createImmutableCopy(long aWidth, long aHeight, long aArgb, KIV_ErrorStruct* aError);
  static CImagePeer* createMutableCopy(CImagePeer* aSource, KIV_ErrorStruct* aError);
  static CImagePeer* New(const TSize* aSize, const unsigned char* aData, int aStride, const PaletteData* aPaletteData,
                         KIV_ErrorStruct* aError);
  static CImagePeer* New(const TSize* aSize, const int* aData, const PaletteData* aPaletteData,
                         KIV_ErrorStruct* aError);
  // Decoding requests: answer the requesting thread themselves through the
  // pipe, exactly once, with the new image or 0. aNextSignal is null for an
  // outer request.
  static void createMutableCopy(const TDesC16* aFileName, TMessagePipe* aPipe, TSignal* aNextSignal,
                                KIV_ErrorStruct* aError);
  static void createMutableCopy(unsigned char* aData, int aLength, TMessagePipe* aPipe, TSignal* aNextSignal,
                                KIV_ErrorStruct* aError);

  CGraphicsPeer* newGraphicsPeer(KIV_ErrorStruct* aError);

  // Pixels and operations.
  void getRGB(int aStartX, int aStartY, int aWidth, int aHeight, int aOffset, int aScanLength, int* aArray);
  void getBounds(TRect* aRect) const;
  int getSize() const;
  int getDepth() const;
  CImagePeer* flip(int aHorizontal, int aVertical, TRect* aRect);
  void setRgb(TPoint* aPoint, int aArgb);
  void getPixelsHighColor(int* aArray, int aLength, KIV_ErrorStruct* aError);
  void getPixelsLowColor(unsigned char* aArray, int aLength, KIV_ErrorStruct* aError);
  // Writes at most aSize entries into each array (the shortest array's
  // length), however many the palette has.
  void getPalette(unsigned char* aRed, unsigned char* aGreen, unsigned char* aBlue, TInt aSize,
                  KIV_ErrorStruct* aError);
  void copyArea(CImagePeer* aDestination, const TRect* aRect);
  int getTransparentColor();
  void getDirectPaletteMasks(int* aRed, int* aGreen, int* aBlue, int* aAlpha, KIV_ErrorStruct* aError);

  // The nearest palette index of a colour in a mode (the pixel value for
  // EColor64K and EColor4K); 0 for the other modes.
  static int getPaletteIndex(TDisplayMode aMode, const TRgb& aColor);
  int getPaletteIndex(const TRgb& aColor) const;

  // A graphics peer goes: its context's device and the context are
  // deleted; the peer leaves the list unless the image is being disposed.
  void deactivateGc(CGraphicsPeer* aPeer, CBitmapContext* aGc) override;
  // The bitmap that the context's device was made on.
  TRect getTargetRect(const CBitmapContext* aGc) const override;
  RPointerArray<CGraphicsPeer>* getGraphicsPeerArray() { return &graphicsPeerArray; }

  CFbsBitmap* Bitmap() const { return bitmap; }
  CFbsBitmap* Mask() const { return mask; }
  // Neither frees what the image held before.
  void SetBitmap(CFbsBitmap* aBitmap) { bitmap = aBitmap; }
  void SetMask(CFbsBitmap* aMask) { mask = aMask; }

  // The steps of decoding, for the decoding requests. The callback is
  // owned by the image; null when the decoder could not be made (the error
  // is set).
  CConvertCallBack* createConvertCallBack(TPtr8* aData, TMessagePipe* aPipe, TSignal* aNextSignal,
                                          KIV_ErrorStruct* aError);
  CConvertCallBack* createConvertCallBack(const TDesC16* aFileName, TMessagePipe* aPipe, TSignal* aNextSignal,
                                          KIV_ErrorStruct* aError);
  // Makes the bitmap (and mask) of the decoder's first frame and starts
  // the conversion; a platform error when the bitmaps cannot be made.
  static TInt decode(CImagePeer* aImage, CConvertCallBack* aCallBack);
  // The decoder's file name with "." and ".." components resolved, in a
  // new 256-character buffer that the caller frees; null for a longer name
  // or without memory.
  static HBufC16* normalizeFileName(const TDesC16& aFileName);

private:
  void init(CFbsBitmap* aBitmap, CFbsBitmap* aMask);
  // Creates the bitmap and mask of a raw-data image; false (with the
  // error set) when either cannot be made.
  TBool createRawBitmaps(const TSize& aSize, TDisplayMode aMode, const PaletteData* aPaletteData,
                         KIV_ErrorStruct* aError);
  // Whether the mask rule can make a pixel less than opaque.
  static TBool mayHaveAlpha(const PaletteData* aPaletteData);
  void loadBitmap(const TSize& aSize, const unsigned char* aData, TInt aStride, const PaletteData* aPaletteData,
                  TBool aConvert);
  void loadBitmap(const TSize& aSize, const int* aData, const PaletteData* aPaletteData);
  int convertToSystemPalette(int aIndex, const PaletteData* aPaletteData) const;
  // The mask rule for one pixel written with value aValue.
  // aMaskUsed tells whether some pixel was not opaque.
  void writeMask(TInt aX, TInt aY, TUint32 aSource, const TSize& aSize, const PaletteData* aPaletteData,
                 TBitmapUtil& aMaskUtil, TBool& aMaskUsed);
  // Keeps the mask only when some pixel needed it.
  void keepMask(TBool aMaskUsed);
  static TBool isGrayscale(const IndexedPalette* aPalette);
  static TBool isSystemPalette(TDisplayMode aMode, const IndexedPalette* aPalette);
  // The alpha of the mask at a point: 255 without mask.
  TInt alphaAt(const TPoint& aPoint) const;

  RFileLogger* fLogger;
  int iOverallImageWidth;
  int iOverallImageHeight;
  CFbsBitmap* bitmap;
  CFbsBitmap* mask;
  int transparentPixel;
  CConvertCallBack* convertCallBack;
  RPointerArray<CGraphicsPeer> graphicsPeerArray;
  int isDisposing;

  friend class CConvertCallBack;
};

#endif
