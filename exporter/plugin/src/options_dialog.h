/* The options dialog: every export option with its controls, the list of
 * vertex vector formats and their data-type menu. */
#ifndef ZORMAXEXPORT_OPTIONS_DIALOG_H
#define ZORMAXEXPORT_OPTIONS_DIALOG_H

#include <windows.h>

#include "export_options.h"

/* Runs the dialog modally over the options: true after OK, which stores
 * the controls in the options; false after Cancel, which leaves them as
 * they were. When the dialog cannot be shown the user is asked whether to
 * go on with the options as they are. */
bool ShowOptionsDialog(SExportOptions &options, HWND hOwner, HINSTANCE hModule, const char *pszPluginName,
                       const char *pszVersion);

INT_PTR CALLBACK OptionsDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

#endif
