// Conversions between the natives and the toolkit's C interface: native
// strings (UTF-16 descriptors) over Java characters, string lists and
// integer arrays returned by the C interface.
#ifndef TYPECONVERTER_H
#define TYPECONVERTER_H

#include <badesca.h>
#include <e32cmn.h>

extern "C" {

// A new view over aLength characters at aData, which are not copied; sets
// *aShouldFree to 1 (the caller frees the view with freeNativeString). Null
// when the view cannot be allocated (the flag is then 0).
TDesC16* convertToNativeString(const TText16* aData, int aLength, int* aShouldFree);
// The string's characters, not copied (*aShouldFree 0); null for null.
const TText16* getNativeStringData(const TDesC16* aString, int* aShouldFree);
int getNativeStringLength(const TDesC16* aString);
// Deletes a string the C interface returned or a view made above: a buffer
// with its characters, a view without them.
void freeNativeString(TDesC16* aString);
// Nothing: the characters of getNativeStringData are never the caller's.
void freeNativeStringData(const TText16* aData);
void freeNativeIntArray(int* aIntArray);
// 0 for a null list.
int getNativeStringArrayLength(const CDesC16Array* aNativeArray);
// A new view over one element (*aShouldFreeResult 1); null with the flag 0
// for a null list, an index outside the list or a view that cannot be
// allocated.
TDesC16* getNativeStringArrayElement(const CDesC16Array* aNativeArray, int aIndex, int* aShouldFreeResult);
// Hands the list back to the user-interface thread, which deletes it.
void freeNativeStringArray(CDesC16Array* aArray);
}

#endif
