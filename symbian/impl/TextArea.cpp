// C interface: the text area family.
#include "request.h"

KIV_TEXTAREA_REQUESTS(KIV_DEFINE_REQUEST)
