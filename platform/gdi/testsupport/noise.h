// Every byte of a bitmap from a seeded generator: pixel values of every
// kind, with the bits a mode does not use and the bytes past a row's last
// pixel set too. The same seed gives the same bytes on every build.
#ifndef GDI_TESTSUPPORT_NOISE_H
#define GDI_TESTSUPPORT_NOISE_H

#include <fbs.h>

inline void Noise(CFbsBitmap& aBitmap, TUint32 aSeed) {
  TUint8* data = reinterpret_cast<TUint8*>(aBitmap.DataAddress());
  for (TInt i = 0; i < aBitmap.DataStride() * aBitmap.SizeInPixels().iHeight; ++i) {
    aSeed = aSeed * 1103515245u + 12345u;
    data[i] = TUint8(aSeed >> 23);
  }
}

#endif
