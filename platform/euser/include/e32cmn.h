// Common value types: UIDs, versions, geometry, descriptors, arrays.
#ifndef E32CMN_H
#define E32CMN_H

#include <e32def.h>
#include <e32err.h>
#include <euser/address.h>
#include <euser/arrays.h>
#include <euser/descriptor.h>
#include <euser/types.h>

#endif
