// C interface: the toggle button.
#include "request.h"

KIV_TOGGLEBUTTON_REQUESTS(KIV_DEFINE_REQUEST)
