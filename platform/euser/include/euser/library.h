#ifndef EUSER_LIBRARY_H
#define EUSER_LIBRARY_H

#include <e32def.h>

#endif
