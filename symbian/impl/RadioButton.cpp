// C interface: the radio button.
#include "request.h"

KIV_RADIOBUTTON_REQUESTS(KIV_DEFINE_REQUEST)
