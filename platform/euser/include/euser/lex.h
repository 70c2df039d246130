#ifndef EUSER_LEX_H
#define EUSER_LEX_H

#include <e32def.h>

#endif
