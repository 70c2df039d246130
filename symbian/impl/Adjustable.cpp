// C interface: the adjustable family, any scroll bar.
#include "request.h"

KIV_ADJUSTABLE_REQUESTS(KIV_DEFINE_REQUEST)
