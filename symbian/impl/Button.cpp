// C interface: operations of every button.
#include "request.h"

KIV_BUTTON_REQUESTS(KIV_DEFINE_REQUEST)
