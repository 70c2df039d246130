/*
 * InitCommonControls only counts its calls, so tests can read the count back and clear it.
 */
#include <commctrl.h>
#include <win32sim.h>

#include "sim_internal.h"

namespace {
int g_nInitialisations = 0;
}

void InitCommonControls()
{
    ++g_nInitialisations;
}

int win32sim::CommonControlsInitialisations()
{
    return g_nInitialisations;
}

void win32sim::ResetCommonControls()
{
    g_nInitialisations = 0;
}
