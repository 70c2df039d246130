// C interface: the choice family; its operations 2 to 7 serve combos as well.
#include "request.h"

KIV_CHOICE_REQUESTS(KIV_DEFINE_REQUEST)
