/*
 * Reset runs each area's reset, clearing recorded calls and queued answers.
 */
#include <win32sim.h>

#include "resources_internal.h"
#include "sim_internal.h"

void win32sim::Reset()
{
    ResetMessageBoxes();
    ResetClock();
    ResetFileVersions();
    ResetCommonControls();
    ResetWindows();
    ResetMenus();
    ResetShell();
}
