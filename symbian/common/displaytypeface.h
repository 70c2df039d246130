// One typeface of the display's typeface list.
#ifndef DISPLAYTYPEFACE_H
#define DISPLAYTYPEFACE_H

#include <gdi.h>

const TInt KMaxTypefaceInfoName = 128;

struct TypefaceInfo {
  TBufC<KMaxTypefaceInfoName> name;
  int isScalable;
  TTypeface typeface;
};

// The list's order: the names, compared exactly.
TInt TypefaceInfoOrderFunc(const TypefaceInfo& aFirst, const TypefaceInfo& aSecond);

#endif
