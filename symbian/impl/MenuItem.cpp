// C interface: the menu item family.
#include "request.h"

KIV_MENUITEM_REQUESTS(KIV_DEFINE_REQUEST)
