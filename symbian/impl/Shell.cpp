// C interface: the frame (shell) family.
#include "request.h"

KIV_SHELL_REQUESTS(KIV_DEFINE_REQUEST)
