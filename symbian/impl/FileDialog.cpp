// C interface: the file dialog family. The chosen path is the dialog's
// own string; its name and folder are copied out of it.
#include "request.h"

KIV_FILEDIALOG_REQUESTS(KIV_DEFINE_REQUEST)

namespace {

// The chosen path, or null when there is none.
const TDesC16* ChosenPath(TInt aDialogHandle, KIV_ErrorStruct* aError) {
  return aDialogHandle ? AddressOf<const TDesC16>(KivRequest(aError, EFileDialog_GetFile, aDialogHandle)) : nullptr;
}

// The position of the path's last backslash, or -1.
TInt LastBackslash(const TDesC16& aPath) {
  TInt at = aPath.Length() - 1;
  while (at >= 0 && aPath[at] != '\\') {
    --at;
  }
  return at;
}

// A list of one entry, made in this thread: appending needs a cleanup
// stack, which a Java thread does not have.
CDesC16Array* NewListOf(const TDesC16& aEntry) {
  CDesC16Array* list = new CDesC16ArrayFlat(1);
  CTrapCleanup* cleanup = list ? CTrapCleanup::New() : nullptr;
  TInt error = KErrNoMemory;
  if (cleanup) {
    TRAP(error, list->AppendL(aEntry));
    delete cleanup;
  }
  if (error != KErrNone) {
    delete list;
    return nullptr;
  }
  return list;
}

}  // namespace

extern "C" {

CDesC16Array* FileDialog_GetFileNames(int aPeerHandle, int* aShouldFree, KIV_ErrorStruct* aError) {
  if (!CanSend(aPeerHandle)) {
    return nullptr;
  }
  const TDesC16* path = ChosenPath(aPeerHandle, aError);
  CDesC16Array* names = path ? NewListOf(path->Mid(LastBackslash(*path) + 1)) : nullptr;
  *aShouldFree = names ? 1 : 0;
  return names;
}

TDesC16* FileDialog_GetFilterPath(int aDialogHandle, int* aShouldFreeResult, KIV_ErrorStruct* aError) {
  if (!CanSend(aDialogHandle)) {
    return nullptr;
  }
  const TDesC16* path = ChosenPath(aDialogHandle, aError);
  HBufC16* folder = path ? path->Left(Count(LastBackslash(*path))).Alloc() : nullptr;
  *aShouldFreeResult = folder ? 1 : 0;
  return folder;
}
}
