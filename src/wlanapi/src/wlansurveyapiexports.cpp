// The library's one entry: ordinal 1 creates the survey API.
#include "wlansurveyapiwrapper.h"

EXPORT_ORDINAL_TABLE(Brevik::CWlanSurveyApiWrapper::NewL);
