// C interface: the message box family.
#include "request.h"

KIV_MESSAGEBOX_REQUESTS(KIV_DEFINE_REQUEST)
