// Character formats: the font of a text, its height in twips.
#ifndef TXTFRMAT_H
#define TXTFRMAT_H

#include <gdi.h>

enum TTextFormatAttribute {
  EAttFontHeight = 28,
  EAttFontPosture = 29,
  EAttFontStrokeWeight = 30,
  EAttFontTypeface = 34,
  ETextFormatAttributeCount = 64
};

class TCharFormat {
public:
  TCharFormat() = default;
  TCharFormat(const TDesC& aTypefaceName, TInt aHeight) : iFontSpec(aTypefaceName, aHeight) {}

  TFontSpec iFontSpec;
};

// Which attributes of a format count.
class TCharFormatMask {
public:
  void SetAttrib(TTextFormatAttribute aAttribute) { iBits |= TUint64(1) << aAttribute; }
  void ClearAttrib(TTextFormatAttribute aAttribute) { iBits &= ~(TUint64(1) << aAttribute); }
  TBool AttribIsSet(TTextFormatAttribute aAttribute) const { return (iBits >> aAttribute) & 1; }
  void SetAll() { iBits = ~TUint64(0); }
  void ClearAll() { iBits = 0; }

private:
  TUint64 iBits = 0;
};

// Copies the attributes of aFrom that aMask sets into aTo.
void ApplyCharFormat(TCharFormat& aTo, const TCharFormat& aFrom, const TCharFormatMask& aMask);

#endif
