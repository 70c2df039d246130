// The fonts of the store: one base that answers the metrics and keeps each
// glyph once made, over the two kinds of glyph source (FreeType faces and
// the test font's table).
#ifndef GDI_FONT_H
#define GDI_FONT_H

#include <fontstore.h>

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace gdi {

struct TGlyph {
  TOpenFontCharMetrics iMetrics;
  std::vector<TUint8> iBitmap;  // Width() x Height(), 0 or 255
};

class CStoreFont : public CFont {
public:
  // aFontSpecInTwips: the name asked for, the pixel height in twips, the
  // style.
  CStoreFont(const TFontSpec& aFontSpecInTwips, TInt aAscent, TInt aDescent, TInt aMaxAdvance);

  TInt HeightInPixels() const override { return iAscent + iDescent; }
  TInt AscentInPixels() const override { return iAscent; }
  TInt DescentInPixels() const override { return iDescent; }
  TInt CharWidthInPixels(TChar aChar) const override { return Glyph(aChar).iMetrics.HorizAdvance(); }
  TInt MaxCharWidthInPixels() const override { return iMaxAdvance; }
  TFontSpec FontSpecInTwips() const override { return iFontSpecInTwips; }
  TCharacterDataAvailability GetCharacterData(TUint aCode, TOpenFontCharMetrics& aMetrics, const TUint8*& aBitmap,
                                              TSize& aBitmapSize) const override;

  // The store's count of the users of a shared font.
  TInt iUsers;

protected:
  // Makes the glyph of aCode (notdef's when the font has none). Called
  // once per code, under the font's lock.
  virtual void Render(TUint aCode, TGlyph& aGlyph) const = 0;

private:
  const TGlyph& Glyph(TUint aCode) const;

  TFontSpec iFontSpecInTwips;
  TInt iAscent;
  TInt iDescent;
  TInt iMaxAdvance;
  mutable std::mutex iLock;
  // References stay valid as the map grows.
  mutable std::unordered_map<TUint, TGlyph> iGlyphs;
  // The glyphs of the codes that most texts are made of, found without
  // hashing or the lock once made: each is set, under the lock, after its
  // glyph is complete.
  mutable std::atomic<const TGlyph*> iLatin[256];
};

// The test font, made on first use.
const CStoreFont& TheTestFont();

// A FreeType font of the face that fontconfig finds for the family in the
// font spec's weight and posture: KErrNone, KErrNotFound when the
// machine has no face at all, KErrNoMemory.
TInt NewFreeTypeFont(const std::u16string& aFamily, const TFontSpec& aFontSpecInTwips, CStoreFont*& aFont);

}  // namespace gdi

#endif
