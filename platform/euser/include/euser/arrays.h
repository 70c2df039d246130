#ifndef EUSER_ARRAYS_H
#define EUSER_ARRAYS_H

#include <e32def.h>

#endif
