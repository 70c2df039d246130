// C interface: the separator family.
#include "request.h"

KIV_SEPARATOR_REQUESTS(KIV_DEFINE_REQUEST)
