#ifndef EUSER_CBASE_H
#define EUSER_CBASE_H

#include <e32def.h>

#endif
