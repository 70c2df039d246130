// C interface: the clipboard family; neither function takes a handle.
#include <txtetext.h>

#include "request.h"

KIV_CLIPBOARD_REQUESTS(KIV_DEFINE_REQUEST)

// The plain-text object is made and deleted in the user-interface thread;
// this thread only reads it between the two requests.
extern "C" TDesC16* Clipboard_GetText(int* aShouldFreeResult, KIV_ErrorStruct* aError) {
  *aShouldFreeResult = 0;
  const CPlainText* text = AddressOf<CPlainText>(KivRequest(aError, EClipboard_GetText));
  if (!text) {
    return nullptr;
  }
  HBufC16* result = HBufC16::New(text->DocumentLength());
  if (result) {
    TPtr16 view = result->Des();
    text->Extract(view, 0);
    *aShouldFreeResult = 1;
  }
  KivRequest(aError, EClipboard_FreeText, AddressValue(text));
  return result;
}
