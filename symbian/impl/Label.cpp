// C interface: the label family.
#include "request.h"

KIV_LABEL_REQUESTS(KIV_DEFINE_REQUEST)

extern "C" void Label_GetMinimumSize(int aHandle, int, int* aReturnX, int* aReturnY, KIV_ErrorStruct* aError) {
  Control_GetMinimumSize(aHandle, aReturnX, aReturnY, aError);
}
