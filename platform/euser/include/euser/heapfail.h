#ifndef EUSER_HEAPFAIL_H
#define EUSER_HEAPFAIL_H

#include <e32def.h>

#endif
