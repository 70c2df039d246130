/*
 * GetTickCount reports milliseconds of steady time since startup. Once SetTickCount fixes a value,
 * each call returns that value and then adds the step to it.
 */
#include <win32sim.h>

#include <chrono>
#include <optional>
#include <utility>

#include "sim_internal.h"

namespace {
const std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();
std::optional<DWORD> g_setTicks;
DWORD g_dwStep = 0;
} // namespace

DWORD GetTickCount()
{
    if (g_setTicks)
        return std::exchange(*g_setTicks, *g_setTicks + g_dwStep);
    return static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - g_start).count());
}

void win32sim::SetTickCount(DWORD dwMilliseconds, DWORD dwStep)
{
    g_setTicks = dwMilliseconds;
    g_dwStep = dwStep;
}

void win32sim::ResetClock()
{
    // The count stays set, at zero, so reads keep returning 0 instead of elapsed time.
    g_setTicks = 0;
    g_dwStep = 0;
}
