// The library's one entry: ordinal 1 creates the configuration API.
#include "wlanconfigapiwrapper.h"

EXPORT_ORDINAL_TABLE(Brevik::CWlanConfigApiWrapper::NewL);
