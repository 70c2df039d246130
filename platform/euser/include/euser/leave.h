#ifndef EUSER_LEAVE_H
#define EUSER_LEAVE_H

#include <e32def.h>

#endif
