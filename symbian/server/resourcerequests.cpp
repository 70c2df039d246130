// The tables of colours, fonts, cursors, graphics contexts, the clipboard,
// file dialogs, message boxes and sound.
#include <tavoserver.h>

#include "requesttable.h"

using namespace RequestRows;
using namespace RequestSlots;

namespace {

constexpr TRequestTable KColorRequests{};
constexpr TRequestTable KFontRequests{};
constexpr TRequestTable KCursorRequests{};
constexpr TRequestTable KGraphicsRequests{};
constexpr TRequestTable KClipboardRequests{};
// Operations without a row answer -1.
constexpr TRequestTable KFileDialogRequests{{}, -1};
constexpr TRequestTable KMessageBoxRequests{};
constexpr TRequestTable KSoundRequests{};

}  // namespace

TInt TavoServer::ServiceColorL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KColorRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceFontL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KFontRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceCursorL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KCursorRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceGraphicsL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KGraphicsRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceClipboardL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KClipboardRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceFileDialogL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KFileDialogRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceMessageBoxL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KMessageBoxRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceSoundL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KSoundRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}
