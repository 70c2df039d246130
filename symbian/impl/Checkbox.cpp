// C interface: the check box.
#include "request.h"

KIV_CHECKBOX_REQUESTS(KIV_DEFINE_REQUEST)
