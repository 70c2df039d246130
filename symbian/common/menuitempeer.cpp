// CMenuItemPeer, as far as the display's command list reads it.
#include "menuitempeer.h"

#include <eikmenup.h>
#include <kivaddress.h>

#include "displaymenus.h"

namespace {

_LIT(KNoText, " ");

}  // namespace

CMenuItemPeer::~CMenuItemPeer() { delete fMenuItem; }

void CMenuItemPeer::ConstructL() {
  fMenuItem = PortUtils_NewMenuPaneItemL();
  fMenuItem->iData.iCommandId = AddressValue(this);
  fMenuItem->iData.iText = KNoText;
}

void CMenuItemPeer::SetMenu(CAbstractMenuPeer* aMenu) {
  fMenu = aMenu;
  fMenuItem->iData.iCascadeId = aMenu ? AddressValue(aMenu) : 0;
}

void CMenuItemPeer::SetText(const TDesC16& aText) {
  fMenuItem->iData.iText.Copy(aText.Left(fMenuItem->iData.iText.MaxLength()));
}
