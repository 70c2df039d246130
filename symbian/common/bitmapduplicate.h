// Widgets that show an image keep bitmaps of their own that share the
// image's pixels, so that the image may go before them.
#ifndef BITMAPDUPLICATE_H
#define BITMAPDUPLICATE_H

#include <fbs.h>

// A new bitmap sharing aSource's pixels in aDuplicate; null when aSource
// is. On an error aDuplicate is null and nothing is left allocated.
TInt DuplicateBitmap(const CFbsBitmap* aSource, CFbsBitmap*& aDuplicate);

#endif
