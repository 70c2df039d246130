// The menu and button kinds' tables: menus, menu items, menu bars, popup
// menus and the operations of every menu; push and toggle buttons, check
// boxes, radio buttons and the operations of every button.
#include <tavoserver.h>

#include "requesttable.h"

using namespace RequestRows;
using namespace RequestSlots;

namespace {

constexpr TRequestTable KMenuRequests{};
constexpr TRequestTable KMenuItemRequests{};
constexpr TRequestTable KMenuBarRequests{};
constexpr TRequestTable KPopupMenuRequests{};
constexpr TRequestTable KAbstractMenuRequests{};
constexpr TRequestTable KPushButtonRequests{};
constexpr TRequestTable KToggleButtonRequests{};
constexpr TRequestTable KCheckboxRequests{};
constexpr TRequestTable KRadioButtonRequests{};
constexpr TRequestTable KAbstractButtonRequests{};

}  // namespace

TInt TavoServer::ServiceMenuL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KMenuRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceMenuItemL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KMenuItemRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceMenuBarL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KMenuBarRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServicePopupMenuL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KPopupMenuRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceAbstractMenuL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KAbstractMenuRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServicePushButtonL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KPushButtonRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceToggleButtonL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KToggleButtonRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceCheckboxL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KCheckboxRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceRadioButtonL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KRadioButtonRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceAbstractButtonL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KAbstractButtonRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}
