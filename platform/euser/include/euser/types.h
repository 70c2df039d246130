#ifndef EUSER_TYPES_H
#define EUSER_TYPES_H

#include <e32def.h>

#endif
