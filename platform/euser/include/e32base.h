// CBase, leave and cleanup, array classes, active objects, timers and the
// client-server framework.
#ifndef E32BASE_H
#define E32BASE_H

#include <e32std.h>
#include <euser/active.h>
#include <euser/cbase.h>
#include <euser/leave.h>
#include <euser/server.h>

#endif
