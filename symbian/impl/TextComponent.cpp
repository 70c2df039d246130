// C interface: operations of every text field and text area. The text is
// read in the Java form (line breaks as Java's line separator) from
// positions and lengths in the control's own form (one U+2028 a break).
#include "request.h"

KIV_TEXTCOMPONENT_REQUESTS(KIV_DEFINE_REQUEST)

namespace {

const TInt KDefaultTextLimit = 0x7FFF;
const TText16 KLineSeparator = 0x2028;

// A selection as (start, end), start first.
TPoint OrderedSelection(const TPoint& aSelection) {
  return aSelection.iX > aSelection.iY ? TPoint(aSelection.iY, aSelection.iX) : aSelection;
}

// The length of an ordered selection, held at the largest int.
TInt Span(const TPoint& aSelection) {
  const TInt64 span = TInt64(aSelection.iY) - aSelection.iX;
  return span > KMaxTInt ? KMaxTInt : TInt(span);
}

}  // namespace

extern "C" {

TDesC16* AbstractTextComponent_GetText(int aTextComponentHandle, int* aShouldFreeResult, KIV_ErrorStruct* aError) {
  if (!CanSend(aTextComponentHandle)) {
    return nullptr;
  }
  const TInt javaLength = AbstractTextComponent_GetCharCount(aTextComponentHandle, aError);
  const TInt nativeLength = KivRequest(aError, EAbstractTextComponent_GetNativeLength, aTextComponentHandle);
  return FilledString(javaLength, aShouldFreeResult, [&](TInt aView) {
    KivRequest(aError, EAbstractTextComponent_GetText, aTextComponentHandle, aView, 0, Count(nativeLength));
  });
}

TDesC16* AbstractTextComponent_GetSelectionText(int aTextComponentHandle, int* aShouldFreeResult,
                                                KIV_ErrorStruct* aError) {
  if (!CanSend(aTextComponentHandle)) {
    return nullptr;
  }
  TPoint java;
  AbstractTextComponent_GetSelection(aTextComponentHandle, &java.iX, &java.iY, aError);
  TPoint native;
  KivRequest(aError, EAbstractTextComponent_GetNativeSelection, aTextComponentHandle, AddressValue(&native));
  java = OrderedSelection(java);
  native = OrderedSelection(native);
  return FilledString(Span(java), aShouldFreeResult, [&](TInt aView) {
    KivRequest(aError, EAbstractTextComponent_GetText, aTextComponentHandle, aView, native.iX, Span(native));
  });
}

TDesC16* AbstractTextComponent_GetDelimiter(int* aShouldFreeResult, KIV_ErrorStruct*) {
  HBufC16* delimiter = HBufC16::New(1);
  *aShouldFreeResult = delimiter ? 1 : 0;
  if (delimiter) {
    delimiter->Des().Append(KLineSeparator);
  }
  return delimiter;
}

int AbstractTextComponent_GetDefaultTextLimit(KIV_ErrorStruct*) { return KDefaultTextLimit; }

void AbstractTextComponent_GetMinimumSize(int aHandle, int, int* aReturnX, int* aReturnY, KIV_ErrorStruct* aError) {
  Control_GetMinimumSize(aHandle, aReturnX, aReturnY, aError);
}
}
