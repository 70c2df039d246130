// C interface: the clipboard family; neither function takes a handle.
#include <txtetext.h>

#include "request.h"

KIV_CLIPBOARD_REQUESTS(KIV_DEFINE_REQUEST)

namespace {

// The server reads the clipboard into a new plain-text object and answers
// it; the second request deletes it.
const TInt KClipboardRead = 0x200001;
const TInt KClipboardFreeText = 0x200003;

}  // namespace

// The plain-text object is made and deleted in the user-interface thread;
// this thread only reads it between the two requests.
extern "C" TDesC16* Clipboard_GetText(int* aShouldFreeResult, KIV_ErrorStruct* aError) {
  *aShouldFreeResult = 0;
  const CPlainText* text = AddressOf<CPlainText>(KivRequest(aError, KClipboardRead));
  if (!text) {
    return nullptr;
  }
  HBufC16* result = HBufC16::New(text->DocumentLength());
  if (result) {
    TPtr16 view = result->Des();
    text->Extract(view, 0);
    *aShouldFreeResult = 1;
  }
  KivRequest(aError, KClipboardFreeText, AddressValue(text));
  return result;
}
