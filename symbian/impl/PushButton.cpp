// C interface: the push button.
#include "request.h"

KIV_PUSHBUTTON_REQUESTS(KIV_DEFINE_REQUEST)
