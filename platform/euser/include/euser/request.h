#ifndef EUSER_REQUEST_H
#define EUSER_REQUEST_H

#include <e32def.h>

#endif
