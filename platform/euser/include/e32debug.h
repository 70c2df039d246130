// Debug output.
#ifndef E32DEBUG_H
#define E32DEBUG_H

#include <e32std.h>

#endif
