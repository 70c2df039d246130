// C interface: the list family.
#include "request.h"

#include <algorithm>

KIV_LIST_REQUESTS(KIV_DEFINE_REQUEST)

namespace {

// A selection entry the server has not written.
const int KUnwritten = -1;

}  // namespace

// The count and the indices are two requests: the selection may shrink in
// between, so the array starts unwritten and its length is the entries the
// server wrote (indices are never negative).
extern "C" int* List_GetSelectionIndices(int aHandle, int* aLength, int* aShouldFree, KIV_ErrorStruct* aError) {
  if (!CanSend(aHandle)) {
    return nullptr;
  }
  const TInt count = Count(List_GetSelectionCount(aHandle, aError));
  int* indices = count <= KMaxTInt / TInt(sizeof(int)) ? static_cast<int*>(User::Alloc(count * sizeof(int))) : nullptr;
  *aLength = 0;
  *aShouldFree = indices ? 1 : 0;
  if (!indices) {
    return nullptr;
  }
  std::fill(indices, indices + count, KUnwritten);
  if (count > 0) {
    KivRequest(aError, EList_GetSelectionIndices, aHandle, AddressValue(indices), count);
  }
  *aLength = TInt(std::find(indices, indices + count, KUnwritten) - indices);
  return indices;
}
