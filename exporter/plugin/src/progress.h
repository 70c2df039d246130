/* The export's progress report, shown by the 3ds Max progress display. */
#ifndef ZORMAXEXPORT_PROGRESS_H
#define ZORMAXEXPORT_PROGRESS_H

#include <windows.h>

/* Reports progress through the selected build; nothing without one. */
void ReportProgress(int nPercent, const TCHAR *pszTitle);

#endif
