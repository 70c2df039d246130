// The tables of the control kinds that carry content: labels, separators,
// scroll bars, text fields and areas with the operations common to both,
// lists, choices and combos.
#include <tavoserver.h>

#include "requesttable.h"

using namespace RequestRows;
using namespace RequestSlots;

namespace {

constexpr TRequestTable KLabelRequests{};
constexpr TRequestTable KSeparatorRequests{};
constexpr TRequestTable KScrollbarRequests{};
constexpr TRequestTable KTextFieldRequests{};
constexpr TRequestTable KTextAreaRequests{};
constexpr TRequestTable KAbstractTextComponentRequests{};
constexpr TRequestTable KChoiceRequests{};
constexpr TRequestTable KListRequests{};
constexpr TRequestTable KComboRequests{};

}  // namespace

TInt TavoServer::ServiceLabelL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KLabelRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceSeparatorL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KSeparatorRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceScrollbarL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KScrollbarRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceTextFieldL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KTextFieldRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceTextAreaL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KTextAreaRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceAbstractTextComponentL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KAbstractTextComponentRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceChoiceL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KChoiceRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceListL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KListRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceComboL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KComboRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}
