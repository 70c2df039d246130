/* The registered resources, for the loaders of dialogs, menus and
 * bitmaps. */
#ifndef KIV_WIN32_RESOURCES_INTERNAL_H
#define KIV_WIN32_RESOURCES_INTERNAL_H

#include <rcscript.h>

namespace win32sim {

/* A resource by number (MAKEINTRESOURCE) or by name; null when there is
 * none. */
const RcDialog *FindDialog(LPCTSTR pszName);
const RcMenu *FindMenu(LPCTSTR pszName);
const RcBitmap *FindBitmap(LPCTSTR pszName);

void ResetWindows();
void ResetMenus();
void ResetShell();

} // namespace win32sim

#endif
