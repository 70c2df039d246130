// C interface: the menu family: drop-down menus, menu bars and popup menus.
#include "request.h"

KIV_MENU_REQUESTS(KIV_DEFINE_REQUEST)
