/* Common controls: the list view, image lists and tooltips. */
#ifndef KIV_COMMCTRL_H
#define KIV_COMMCTRL_H

#include <windows.h>

void InitCommonControls();

/* ---- Image lists ----------------------------------------------------------- */

typedef struct HIMAGELIST__ *HIMAGELIST;

/* Combined with | in the uFlags of ImageList_Create, e.g. ILC_COLOR24 | ILC_MASK. */
#define ILC_MASK 0x0001u
#define ILC_COLOR24 0x0018u

/* Images are cx by cy pixels; as AddMasked counts a bitmap's width in image widths, a
   48-pixel-wide bitmap in a list of 16-pixel images adds three. */
HIMAGELIST ImageList_Create(int cx, int cy, UINT uFlags, int nInitial, int nGrow);
/* Adds the bitmap's images (its width in image widths); the index of the
 * first, -1 when the bitmap does not fit the list. */
int ImageList_AddMasked(HIMAGELIST hList, HBITMAP hBitmap, COLORREF crMask);
int ImageList_GetImageCount(HIMAGELIST hList);
BOOL ImageList_Destroy(HIMAGELIST hList);

/* ---- List view ------------------------------------------------------------- */

#define WC_LISTVIEW "SysListView32"

/* Bits for the dwStyle of the list view window at creation, not for the extended style. */
#define LVS_REPORT 0x0001u
#define LVS_SINGLESEL 0x0004u
#define LVS_SHAREIMAGELISTS 0x0040u

/* Set through ListView_SetExtendedListViewStyle, which keeps them apart from the window style
   bits. */
#define LVS_EX_GRIDLINES 0x00000001u
#define LVS_EX_SUBITEMIMAGES 0x00000002u
#define LVS_EX_FULLROWSELECT 0x00000020u

/* The nType argument of ListView_SetImageList and ListView_GetImageList. */
#define LVSIL_SMALL 1

/* LVCOLUMN.mask bits that say which of its fields are meant. */
#define LVCF_FMT 0x0001u
#define LVCF_WIDTH 0x0002u
#define LVCF_TEXT 0x0004u
#define LVCF_SUBITEM 0x0008u
#define LVCFMT_LEFT 0x0000
#define LVCFMT_CENTER 0x0002

/* LVITEM.mask bits; I_IMAGENONE is an iImage value, not a mask bit. */
#define LVIF_TEXT 0x0001u
#define LVIF_IMAGE 0x0002u
#define LVIF_PARAM 0x0004u
#define I_IMAGENONE (-2)

/* LVHT_ONITEM spans three bits (2, 4 and 8), so a hit on any part of an item is found by ANDing
   flags with it. */
#define LVHT_NOWHERE 0x0001u
#define LVHT_ONITEM 0x000Eu

struct LVCOLUMN {
    UINT mask;
    int fmt;
    int cx;
    LPTSTR pszText;
    int cchTextMax;
    int iSubItem;
};

/* iItem is the row and iSubItem the column, 0 being the item itself; lParam carries a caller value
   when LVIF_PARAM is set. */
struct LVITEM {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPTSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};

/* The caller fills pt; the hit test fills flags, iItem and iSubItem. */
struct LVHITTESTINFO {
    POINT pt; /* client coordinates of the list view */
    UINT flags;
    int iItem;
    int iSubItem;
};

/* What a click on a list view reports. */
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};

/* (UINT)-2 is 0xFFFFFFFE, the form that NMHDR.code, a UINT, holds. */
#define NM_CLICK ((UINT)-2)

/* Each list view message is LVM_FIRST plus an offset, e.g. LVM_HITTEST is 0x1012. */
#define LVM_FIRST 0x1000
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_GETITEM (LVM_FIRST + 5)
#define LVM_SETITEM (LVM_FIRST + 6)
#define LVM_INSERTITEM (LVM_FIRST + 7)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_GETCOLUMN (LVM_FIRST + 25)
#define LVM_INSERTCOLUMN (LVM_FIRST + 27)
#define LVM_SUBITEMHITTEST (LVM_FIRST + 57)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)

/* Each wrapper passes its arguments as wParam and lParam of SendMessage, pointers through
   reinterpret_cast, and casts the LRESULT back to the type the caller expects. */
inline DWORD ListView_SetExtendedListViewStyle(HWND hWnd, DWORD dwStyle)
{
    return static_cast<DWORD>(SendMessage(hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwStyle)));
}
inline DWORD ListView_GetExtendedListViewStyle(HWND hWnd)
{
    return static_cast<DWORD>(SendMessage(hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}
inline HIMAGELIST ListView_SetImageList(HWND hWnd, HIMAGELIST hList, int nType)
{
    return reinterpret_cast<HIMAGELIST>(
        SendMessage(hWnd, LVM_SETIMAGELIST, static_cast<WPARAM>(nType), reinterpret_cast<LPARAM>(hList)));
}
inline HIMAGELIST ListView_GetImageList(HWND hWnd, int nType)
{
    return reinterpret_cast<HIMAGELIST>(SendMessage(hWnd, LVM_GETIMAGELIST, static_cast<WPARAM>(nType), 0));
}
inline int ListView_GetItemCount(HWND hWnd)
{
    return static_cast<int>(SendMessage(hWnd, LVM_GETITEMCOUNT, 0, 0));
}
inline BOOL ListView_GetItem(HWND hWnd, LVITEM *pItem)
{
    return static_cast<BOOL>(SendMessage(hWnd, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(pItem)));
}
inline BOOL ListView_SetItem(HWND hWnd, const LVITEM *pItem)
{
    return static_cast<BOOL>(SendMessage(hWnd, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(pItem)));
}
/* The answer is the new item's index. */
inline int ListView_InsertItem(HWND hWnd, const LVITEM *pItem)
{
    return static_cast<int>(SendMessage(hWnd, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(pItem)));
}
inline BOOL ListView_DeleteAllItems(HWND hWnd)
{
    return static_cast<BOOL>(SendMessage(hWnd, LVM_DELETEALLITEMS, 0, 0));
}
inline int ListView_HitTest(HWND hWnd, LVHITTESTINFO *pInfo)
{
    return static_cast<int>(SendMessage(hWnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pInfo)));
}
inline int ListView_SubItemHitTest(HWND hWnd, LVHITTESTINFO *pInfo)
{
    return static_cast<int>(SendMessage(hWnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(pInfo)));
}
/* The column number travels in wParam and the structure in lParam. */
inline BOOL ListView_GetColumn(HWND hWnd, int nColumn, LVCOLUMN *pColumn)
{
    return static_cast<BOOL>(
        SendMessage(hWnd, LVM_GETCOLUMN, static_cast<WPARAM>(nColumn), reinterpret_cast<LPARAM>(pColumn)));
}
inline int ListView_InsertColumn(HWND hWnd, int nColumn, const LVCOLUMN *pColumn)
{
    return static_cast<int>(
        SendMessage(hWnd, LVM_INSERTCOLUMN, static_cast<WPARAM>(nColumn), reinterpret_cast<LPARAM>(pColumn)));
}

/* ---- Tooltips -------------------------------------------------------------- */

#define TOOLTIPS_CLASS "tooltips_class32"
#define TTS_ALWAYSTIP 0x01u

/* Flags for TOOLINFO.uFlags; with TTF_IDISHWND, uId holds the tool's window handle. */
#define TTF_IDISHWND 0x0001u
#define TTF_SUBCLASS 0x0010u

/* The wParam of TTM_SETDELAYTIME that selects the autopop delay. */
#define TTDT_AUTOPOP 2

/* Tooltip messages count from WM_USER (0x0400), so TTM_ADDTOOL is 0x0404. */
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_ADDTOOL (WM_USER + 4)
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)

struct TOOLINFO {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;    /* the window that holds the tool */
    UINT_PTR uId; /* with TTF_IDISHWND, the tool's own window */
    RECT rect;
    HINSTANCE hinst;
    LPTSTR lpszText;
    LPARAM lParam;
};

#endif
