#ifndef EUSER_THREAD_H
#define EUSER_THREAD_H

#include <e32def.h>

#endif
