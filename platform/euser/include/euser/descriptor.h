#ifndef EUSER_DESCRIPTOR_H
#define EUSER_DESCRIPTOR_H

#include <e32def.h>

#endif
