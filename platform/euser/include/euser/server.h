#ifndef EUSER_SERVER_H
#define EUSER_SERVER_H

#include <e32def.h>

#endif
