// The error record's messages made from platform descriptors.
#include <e32base.h>
#include <kiverror.h>

namespace {

// Room for the digits and sign of any 32-bit number.
const TInt KNumberLength = 12;

void SetMessage(KIV_ErrorStruct* aError, int aCode, HBufC16* aMessage) {
  if (!aMessage) {
    KIV_SetError(aError, aCode);
    return;
  }
  if (!aError) {
    User::Free(aMessage);
    return;
  }
  KIV_SetErrorMessage(aError, aCode, aMessage, 1);
}

}  // namespace

void KIV_SetError(KIV_ErrorStruct* aError, int aCode, const TDesC16& aMessage) {
  HBufC16* message = HBufC16::New(aMessage.Length());
  if (message) message->Des().Copy(aMessage);
  SetMessage(aError, aCode, message);
}

void KIV_SetError(KIV_ErrorStruct* aError, int aCode, const TDesC16& aMessage, int aNumber) {
  HBufC16* message = HBufC16::New(aMessage.Length() + KNumberLength);
  if (message) {
    TPtr16 text = message->Des();
    text.Copy(aMessage);
    text.AppendNum(TInt64(aNumber));
  }
  SetMessage(aError, aCode, message);
}
