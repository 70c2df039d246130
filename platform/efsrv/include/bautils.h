// Helpers of the base application framework over the file server.
#ifndef BAUTILS_H
#define BAUTILS_H

#include <f32file.h>

class BaflUtils {
public:
  static TBool FileExists(const RFs& aFs, const TDesC16& aName);
  // Replaces a resource file name ending in ".rsc" by its variant for the
  // phone's language (English, ".r01") when that variant exists; otherwise
  // the name stays as it is.
  static void NearestLanguageFile(const RFs& aFs, TDes16& aName);
};

#endif
