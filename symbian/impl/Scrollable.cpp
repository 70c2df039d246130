// C interface: the scrollable family and the scroll bars of a scrollable.
#include "request.h"

KIV_SCROLLABLE_REQUESTS(KIV_DEFINE_REQUEST)
