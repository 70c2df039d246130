#ifndef EUSER_SYNC_H
#define EUSER_SYNC_H

#include <e32def.h>

#endif
