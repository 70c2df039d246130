// C interface: the device family.
#include <kivinterface.h>

#include "request.h"

namespace {

const TInt KDeviceDispose = 0x60004;

}  // namespace

extern "C" void Device_Dispose(int aDeviceHandle, KIV_ErrorStruct*) {
  KivRequest(KDeviceDispose, aDeviceHandle);
  ReleaseClientSession();
}
