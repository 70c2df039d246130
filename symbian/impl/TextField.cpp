// C interface: the text field family.
#include "request.h"

KIV_TEXTFIELD_REQUESTS(KIV_DEFINE_REQUEST)
