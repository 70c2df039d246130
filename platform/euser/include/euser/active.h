#ifndef EUSER_ACTIVE_H
#define EUSER_ACTIVE_H

#include <e32def.h>

#endif
