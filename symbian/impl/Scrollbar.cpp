// C interface: the scroll bar family.
#include "request.h"

KIV_SCROLLBAR_REQUESTS(KIV_DEFINE_REQUEST)
