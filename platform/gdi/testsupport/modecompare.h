// Checks a bitmap of any display mode against the same picture in
// EColor16M: every pixel must hold the reference pixel's colour as the
// mode stores it.
#ifndef MODECOMPARE_H
#define MODECOMPARE_H

#include <fbs.h>
#include <gdi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace modecompare {

// Every display mode with a pixel format, EColor16M among them.
inline std::vector<TDisplayMode> PixelModes() {
  std::vector<TDisplayMode> modes;
  for (TInt mode = ENone; mode <= EColor16MA; ++mode) {
    if (TDisplayModeUtils::NumDisplayModeBitsPerPixel(TDisplayMode(mode)) > 0) modes.push_back(TDisplayMode(mode));
  }
  return modes;
}

// Empty when aBitmap holds, in every pixel, the pixel value of aReference's
// colour there in aBitmap's mode (the two of one size); else the first
// pixels that differ, with the value found and the one expected.
inline std::string DifferencesFromConverted(const CFbsBitmap& aBitmap, const CFbsBitmap& aReference) {
  const TSize size = aBitmap.SizeInPixels();
  if (size != aReference.SizeInPixels()) return "the sizes differ";
  const TDisplayMode mode = aBitmap.DisplayMode();
  TBitmapUtil pixels(const_cast<CFbsBitmap*>(&aBitmap));
  std::string differences;
  TInt shown = 0;
  for (TInt y = 0; y < size.iHeight; ++y) {
    for (TInt x = 0; x < size.iWidth; ++x) {
      TRgb colour;
      aReference.GetPixel(colour, TPoint(x, y));
      const TUint32 expected = TDisplayModeUtils::PixelValue(mode, colour);
      pixels.SetPos(TPoint(x, y));
      const TUint32 found = pixels.GetPixel();
      if (found != expected && shown++ < 8) {
        char line[96];
        std::snprintf(line, sizeof line, "(%d,%d): %#x, not %#x (from %06x)\n", int(x), int(y), unsigned(found),
                      unsigned(expected), unsigned(colour.Value() & 0xFFFFFF));
        differences += line;
      }
    }
  }
  return differences;
}

}  // namespace modecompare

#endif
