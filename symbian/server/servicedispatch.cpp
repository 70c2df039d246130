// The request dispatcher: one handler per object kind, chosen by the upper
// half of the request code.
#include <tavoserver.h>

#include <kivaddress.h>

#include "imagepeer.h"
#include "serversideconnectionprovider.h"

#include <array>

namespace {

typedef TInt (TavoServer::*TServiceL)(TInt, TInt, TInt, TInt, TInt);

const TInt KLastKind = 0x26;
const TInt KDialogKind = 0x22;

// The image operations that decode: their decoder answers the request.
const TInt KImageNewFromFile = 1;
const TInt KImageNewFromFileData = 4;

}  // namespace

TInt TavoServer::ServiceDispatchL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  // Kinds without a handler (0x0c, images, which never come this way) are
  // left empty.
  static constexpr std::array<TServiceL, KLastKind + 1> KHandlers = [] {
    std::array<TServiceL, KLastKind + 1> handlers{};
    handlers[KDialogKind] = &TavoServer::ServiceDialogL;
    return handlers;
  }();

  const TInt kind = aCode >> 16;
  if (kind == 0) {
    return 0;
  }
  const TServiceL handler = kind > 0 && kind <= KLastKind ? KHandlers[kind] : nullptr;
  if (!handler) {
    User::Leave(KErrNotFound);
  }
  return (this->*handler)(aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceDialogL(TInt, TInt, TInt, TInt, TInt) { return 0; }

void TavoServer::ServiceImageL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt, TSignal* aNextSignal) {
  switch (aCode & 0xFFFF) {
    case KImageNewFromFile:
      CImagePeer::createMutableCopy(AddressOf<const TDesC16>(a0), fConnectionProvider->GetPipe(), aNextSignal,
                                    AddressOf<KIV_ErrorStruct>(a1));
      return;
    case KImageNewFromFileData:
      CImagePeer::createMutableCopy(AddressOf<unsigned char>(a0), a1, fConnectionProvider->GetPipe(), aNextSignal,
                                    AddressOf<KIV_ErrorStruct>(a2));
      return;
    default:
      fConnectionProvider->Answer(0, aNextSignal);
      return;
  }
}
