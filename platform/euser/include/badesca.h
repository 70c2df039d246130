// Descriptor arrays.
#ifndef BADESCA_H
#define BADESCA_H

#include <e32base.h>
#include <euser/desarray.h>

#endif
