// C interface: the container family.
#include "request.h"

KIV_COMPOSITE_REQUESTS(KIV_DEFINE_REQUEST)
