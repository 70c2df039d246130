// Mathematical functions.
#ifndef E32MATH_H
#define E32MATH_H

#include <e32std.h>

#endif
