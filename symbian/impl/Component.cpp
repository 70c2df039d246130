// C interface: the control family, operations every control peer understands.
#include "request.h"

KIV_CONTROL_REQUESTS(KIV_DEFINE_REQUEST)
