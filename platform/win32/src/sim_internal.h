/* Resets of the stand-in's records, one per concept, called by
 * win32sim::Reset. */
#ifndef KIV_WIN32_SIM_INTERNAL_H
#define KIV_WIN32_SIM_INTERNAL_H

namespace win32sim {
void ResetMessageBoxes();
void ResetClock();
void ResetFileVersions();
void ResetCommonControls();
} // namespace win32sim

#endif
