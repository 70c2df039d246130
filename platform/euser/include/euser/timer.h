#ifndef EUSER_TIMER_H
#define EUSER_TIMER_H

#include <e32def.h>

#endif
