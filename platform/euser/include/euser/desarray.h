#ifndef EUSER_DESARRAY_H
#define EUSER_DESARRAY_H

#include <e32def.h>

#endif
