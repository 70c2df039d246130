/* The Windows types, constants and calls that the exporter plug-in uses.
 * Text is 8-bit: TCHAR is char. */
#ifndef KIV_WINDOWS_H
#define KIV_WINDOWS_H

#include <cstdint>

typedef int BOOL;
typedef uint32_t DWORD;
typedef uint32_t ULONG;
typedef uint16_t WORD;
typedef unsigned char BYTE;
typedef unsigned int UINT;
typedef void *LPVOID;
typedef const void *LPCVOID;
typedef int32_t LONG;
typedef LONG HRESULT;
typedef char TCHAR;
typedef const char *LPCSTR;
typedef const char *LPCTSTR;
typedef char *LPSTR;
typedef char *LPTSTR;

typedef int INT;
typedef uintptr_t UINT_PTR;
typedef intptr_t INT_PTR;
typedef intptr_t LONG_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef DWORD COLORREF;

typedef struct HWND__ *HWND;
typedef struct HINSTANCE__ *HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct HMENU__ *HMENU;
typedef struct HBITMAP__ *HBITMAP;
typedef void *HGDIOBJ;

/* COM results: negative values are failures. */
#define S_OK ((HRESULT)0)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

#define TRUE 1
#define FALSE 0
#define WINAPI
#define CALLBACK
#define _T(x) x

/* Exported functions of a library: __declspec(dllexport) makes a symbol
 * visible in a library built with hidden visibility. */
#define __declspec(x) KIV_DECLSPEC_##x
#define KIV_DECLSPEC_dllexport __attribute__((visibility("default")))

/* Reasons of a library entry call. */
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

/* Message box buttons (low 4 bits), icons and behaviour. */
#define MB_OK 0x0u
#define MB_OKCANCEL 0x1u
#define MB_ABORTRETRYIGNORE 0x2u
#define MB_YESNOCANCEL 0x3u
#define MB_YESNO 0x4u
#define MB_RETRYCANCEL 0x5u
#define MB_TYPEMASK 0xFu
#define MB_ICONERROR 0x10u
#define MB_ICONQUESTION 0x20u
#define MB_ICONWARNING 0x30u
#define MB_ICONINFORMATION 0x40u
#define MB_SETFOREGROUND 0x10000u
#define MB_TOPMOST 0x40000u

/* Message box answers. */
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

/* ---- Windows, dialogs and menus ------------------------------------------- */

#define LOWORD(l) ((WORD)((UINT_PTR)(l)&0xffff))
#define HIWORD(l) ((WORD)(((UINT_PTR)(l) >> 16) & 0xffff))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)(((DWORD)(WORD)(l)) | ((DWORD)(WORD)(h) << 16)))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)(((DWORD)(WORD)(l)) | ((DWORD)(WORD)(h) << 16)))
#define RGB(r, g, b) ((COLORREF)((BYTE)(r) | ((WORD)(BYTE)(g) << 8) | ((DWORD)(BYTE)(b) << 16)))

/* A resource named by number. */
#define MAKEINTRESOURCE(i) ((LPTSTR)(UINT_PTR)(WORD)(i))
#define IS_INTRESOURCE(p) (((UINT_PTR)(p) >> 16) == 0)

struct POINT {
    LONG x, y;
};
struct RECT {
    LONG left, top, right, bottom;
};

/* The header of a WM_NOTIFY message. */
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

typedef INT_PTR(CALLBACK *DLGPROC)(HWND, UINT, WPARAM, LPARAM);

#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_CLOSE 0x0010
#define WM_NOTIFY 0x004E
#define WM_CONTEXTMENU 0x007B
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_USER 0x0400

/* Window styles. */
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_VISIBLE 0x10000000u
#define WS_DISABLED 0x08000000u
#define WS_BORDER 0x00800000u
#define WS_TABSTOP 0x00010000u
#define WS_EX_TOPMOST 0x00000008u
#define CW_USEDEFAULT ((int)0x80000000)

/* Buttons. */
#define BS_PUSHBUTTON 0x0u
#define BS_DEFPUSHBUTTON 0x1u
#define BS_AUTOCHECKBOX 0x3u
#define BS_GROUPBOX 0x7u
#define BS_TYPEMASK 0xFu
#define BN_CLICKED 0
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BST_UNCHECKED 0
#define BST_CHECKED 1

/* Edit fields. */
#define ES_AUTOHSCROLL 0x0080u
#define ES_NUMBER 0x2000u
#define EN_CHANGE 0x0300

/* Drop-down lists. */
#define CBS_DROPDOWNLIST 0x0003u
#define CB_ERR (-1)
#define CB_ADDSTRING 0x0143
#define CB_RESETCONTENT 0x014B
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_SETCURSEL 0x014E
#define CBN_SELCHANGE 1

/* The dialog's own word for its procedure's use. */
#define DWLP_USER 8

/* Runs a dialog template of the module modally with the procedure; the
 * value given to EndDialog, or -1 when the dialog cannot be made. */
INT_PTR DialogBoxParam(HINSTANCE hInstance, LPCTSTR pszTemplate, HWND hOwner, DLGPROC pfnDialog, LPARAM lParam);
BOOL EndDialog(HWND hDlg, INT_PTR nResult);
HWND GetDlgItem(HWND hDlg, int nId);
int GetDlgCtrlID(HWND hWnd);
LRESULT SendMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
LRESULT SendDlgItemMessage(HWND hDlg, int nId, UINT uMsg, WPARAM wParam, LPARAM lParam);
BOOL SetWindowText(HWND hWnd, LPCTSTR pszText);
int GetWindowText(HWND hWnd, LPTSTR pszBuffer, int nBufferMax);
int GetWindowTextLength(HWND hWnd);
BOOL SetDlgItemText(HWND hDlg, int nId, LPCTSTR pszText);
UINT GetDlgItemText(HWND hDlg, int nId, LPTSTR pszBuffer, int nBufferMax);
BOOL SetDlgItemInt(HWND hDlg, int nId, UINT uValue, BOOL bSigned);
BOOL CheckDlgButton(HWND hDlg, int nId, UINT uCheck);
UINT IsDlgButtonChecked(HWND hDlg, int nId);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);
LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR nValue);
LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex);
BOOL ScreenToClient(HWND hWnd, POINT *pPoint);
BOOL ClientToScreen(HWND hWnd, POINT *pPoint);
HWND CreateWindowEx(DWORD dwExStyle, LPCTSTR pszClass, LPCTSTR pszName, DWORD dwStyle, int x, int y, int nWidth,
                    int nHeight, HWND hParent, HMENU hMenu, HINSTANCE hInstance, LPVOID pParam);
BOOL DestroyWindow(HWND hWnd);

/* Menus. */
#define MF_BYCOMMAND 0x0000u
#define MF_UNCHECKED 0x0000u
#define MF_CHECKED 0x0008u
#define TPM_LEFTALIGN 0x0000u
#define TPM_RIGHTBUTTON 0x0002u
#define TPM_RETURNCMD 0x0100u

HMENU LoadMenu(HINSTANCE hInstance, LPCTSTR pszMenu);
HMENU GetSubMenu(HMENU hMenu, int nPos);
/* The previous state (MF_CHECKED or MF_UNCHECKED), -1 without the item. */
DWORD CheckMenuItem(HMENU hMenu, UINT uId, UINT uCheck);
/* Shows a pop-up menu at a screen point; with TPM_RETURNCMD the chosen
 * command (0 when dismissed), else the command goes to the window. */
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT *pRect);
BOOL DestroyMenu(HMENU hMenu);

/* Bitmaps of a module. */
HBITMAP LoadBitmap(HINSTANCE hInstance, LPCTSTR pszName);
BOOL DeleteObject(HGDIOBJ hObject);

int MessageBox(HWND hOwner, LPCTSTR pszText, LPCTSTR pszCaption, UINT uType);

/* Copies string resource uId of a module into the buffer; the number of
 * characters copied, 0 when the module has no such string. */
int LoadString(HINSTANCE hInstance, UINT uId, LPTSTR pszBuffer, int nBufferMax);

/* Milliseconds since start-up. */
DWORD GetTickCount();

#include <winver.h>

#endif
