// C interface: the cursor family.
#include "request.h"

KIV_CURSOR_REQUESTS(KIV_DEFINE_REQUEST)
