// C interface: the widget family: the callback target, dispose and the widget's display.
#include "request.h"

KIV_WIDGET_REQUESTS(KIV_DEFINE_REQUEST)
