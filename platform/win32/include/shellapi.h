/* The shell's open operation. */
#ifndef KIV_SHELLAPI_H
#define KIV_SHELLAPI_H

#include <windows.h>

#define SW_HIDE 0
#define SW_SHOWNORMAL 1

/* Results of ShellExecute at or below 32 are errors. */
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

/* Opens a file with a verb (null: the default, "open"): a program is
 * started with the parameters in the folder (null: the current one), a
 * document is opened by the program that opens its kind. Does not wait. */
HINSTANCE ShellExecute(HWND hOwner, LPCTSTR pszVerb, LPCTSTR pszFile, LPCTSTR pszParameters, LPCTSTR pszDirectory,
                       INT nShowCmd);

#endif
