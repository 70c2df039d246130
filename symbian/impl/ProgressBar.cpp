// C interface: the progress bar family, which has no peer and sends nothing.
#include "request.h"

KIV_PROGRESSBAR_REQUESTS(KIV_DEFINE_REQUEST)
