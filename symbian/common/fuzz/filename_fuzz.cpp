// libFuzzer target for images decoded from a file name: the bytes, as
// UTF-16 code units (little-endian), are the name handed to the image
// peer's file-name path, which normalises it, opens the file through the
// file server and decodes it as a nested request (on a private scheduler,
// answered before the call returns). The emulated drives (EMULATOR_ROOT)
// hold the decoder's fixtures under C:\images (run_filename_fuzz.sh), so
// that names which reach a real image decode it. Every answer is taken, the
// image and the error record freed, so that LeakSanitizer sees any leak.
#include <e32base.h>
#include <kivaddress.h>
#include <requestchannel.h>
#include <typeconverter.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../imagepeer.h"

namespace {

struct TThreadState {
  TThreadState() : iCleanup(CTrapCleanup::New()), iScheduler(new CActiveScheduler) {
    CActiveScheduler::Install(iScheduler);
  }
  CTrapCleanup* iCleanup;
  CActiveScheduler* iScheduler;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  static TThreadState state;
  // In a buffer of exactly its length, so that a read past the name is seen.
  std::vector<TText16> units(aSize / 2);
  for (size_t i = 0; i < units.size(); ++i) units[i] = TText16(aData[2 * i] | aData[2 * i + 1] << 8);
  const TPtrC16 name(units.data(), TInt(units.size()));
  TSignal waiter;
  TSignal next;
  TMessagePipe pipe{nullptr, nullptr, &waiter, 0, KErrNone};
  KIV_ErrorStruct error{0, nullptr, 0};
  CImagePeer::createMutableCopy(&name, &pipe, &next, &error);
  if (waiter.status.Int() == KRequestPending) abort();  // a nested request answers before it returns
  User::WaitForRequest(waiter.status);
  delete AddressOf<CImagePeer>(waiter.Value());
  if (error.error_string && error.free_error_string) freeNativeString(error.error_string);
  return 0;
}
