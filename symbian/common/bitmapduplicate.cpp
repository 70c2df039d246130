/*
 * Makes a new bitmap that shares the source's pixels through its handle, and deletes it again when
 * duplication fails.
 */
#include "bitmapduplicate.h"

TInt DuplicateBitmap(const CFbsBitmap* aSource, CFbsBitmap*& aDuplicate) {
  aDuplicate = nullptr;
  if (!aSource) return KErrNone;
  CFbsBitmap* bitmap = new CFbsBitmap;
  if (!bitmap) return KErrNoMemory;
  const TInt error = bitmap->Duplicate(aSource->Handle());
  if (error != KErrNone) {
    delete bitmap;
    return error;
  }
  aDuplicate = bitmap;
  return KErrNone;
}
