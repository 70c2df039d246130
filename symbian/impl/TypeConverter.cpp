// Conversions between the natives and the C interface. Every native string
// is one heap cell of the user library (a view made here, or a buffer a C
// function returned), so one free releases either kind.
#include <typeconverter.h>

#include <tavoclientsession.h>

#include "request.h"

#include <new>

namespace {

TDesC16* NewView(const TText16* aData, TInt aLength, int* aShouldFree) {
  TAny* cell = User::Alloc(sizeof(TPtrC16));
  *aShouldFree = cell ? 1 : 0;
  return cell ? new (cell) TPtrC16(aData, aLength) : nullptr;
}

}  // namespace

extern "C" {

TDesC16* convertToNativeString(const TText16* aData, int aLength, int* aShouldFree) {
  return NewView(aData, aLength, aShouldFree);
}

const TText16* getNativeStringData(const TDesC16* aString, int* aShouldFree) {
  *aShouldFree = 0;
  return aString ? aString->Ptr() : nullptr;
}

int getNativeStringLength(const TDesC16* aString) { return aString->Length(); }

void freeNativeString(TDesC16* aString) { User::Free(aString); }

void freeNativeStringData(const TText16*) {}

void freeNativeIntArray(int* aIntArray) { User::Free(aIntArray); }

int getNativeStringArrayLength(const CDesC16Array* aNativeArray) { return aNativeArray ? aNativeArray->Count() : 0; }

TDesC16* getNativeStringArrayElement(const CDesC16Array* aNativeArray, int aIndex, int* aShouldFreeResult) {
  *aShouldFreeResult = 0;
  if (!aNativeArray || aIndex < 0 || aIndex >= aNativeArray->Count()) {
    return nullptr;
  }
  const TPtrC16 element = (*aNativeArray)[aIndex];
  return NewView(element.Ptr(), element.Length(), aShouldFreeResult);
}

void freeNativeStringArray(CDesC16Array* aArray) {
  if (aArray) {
    KivRequest(nullptr, EDevice_FreeStringArray, AddressValue(aArray));
  }
}
}
