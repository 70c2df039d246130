/*
 * Keeps windows as heap objects in one set, with each handle being the object's address; calls
 * check a handle against the set and ignore unknown ones. DialogBoxParam builds a dialog's
 * controls from the registered template and sends WM_INITDIALOG. It then runs queued script
 * actions until one ends the dialog; if the script runs out, it cancels. Messages to a dialog go
 * to its dialog procedure, while controls answer by class from the one Window struct. Each
 * finished dialog is recorded with its template number, owner, caption and result, then destroyed
 * with its children.
 */
#include <commctrl.h>
#include <win32sim.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

#include "resources_internal.h"

namespace {

/* Where a dialog's client area sits on the screen, and the list view's
 * header and row heights: enough geometry for hit tests. */
constexpr POINT kDialogOrigin = { 100, 100 };
// Rows start below the header: y from 20 to 35 is row 0, and 36 to 51 is row 1.
constexpr int kHeaderHeight = 20;
constexpr int kRowHeight = 16;

struct Column {
    std::string text;
    int cx;
    int fmt;
};

struct Cell {
    std::string text;
    int iImage = I_IMAGENONE;
};

struct Row {
    std::vector<Cell> cells;
    // Set only through subitem 0.
    LPARAM lParam = 0;
};

struct Tool {
    HWND hTool;
    std::string text;
};

// One struct serves every class; only the fields for the window's own class are used.
struct Window {
    std::string className;
    std::string text;
    int nId = 0;
    DWORD dwStyle = 0;
    DWORD dwExStyle = 0;
    bool bEnabled = true;
    RECT rect{};               /* in the parent's client coordinates */
    Window *pParent = nullptr; /* parent of a control, owner of a pop-up */

    /* A dialog. */
    DLGPROC pfnDialog = nullptr;
    // The DWLP_USER slot, the only one that SetWindowLongPtr and GetWindowLongPtr keep.
    LONG_PTR nUser = 0;
    // Set by EndDialog; DialogBoxParam's loop checks it after each action.
    bool bEnded = false;
    INT_PTR nResult = 0;

    /* A button. */
    int nCheck = BST_UNCHECKED;

    /* A drop-down list. */
    std::vector<std::string> entries;
    // CB_ERR means no selection.
    int nSelection = CB_ERR;

    /* A list view. */
    DWORD dwListStyle = 0;
    // Destroyed with the list view unless LVS_SHAREIMAGELISTS is in its style.
    HIMAGELIST hImages = nullptr;
    std::vector<Column> columns;
    std::vector<Row> rows;

    /* A tooltip window. */
    std::vector<Tool> tools;
    // -1 means never set.
    int nAutoPop = -1;
    int nMaxWidth = -1;
};

std::set<Window *> g_windows;
// Actions queued by ScriptDialog, used in order by whichever dialog is running; leftovers carry
// over to the next dialog.
std::deque<win32sim::DialogAction> g_script;
std::vector<win32sim::DialogRecord> g_dialogs;
// Makes the next DialogBoxParam return -1, then clears itself.
bool g_bFailNextDialog = false;

Window *Live(HWND hWnd)
{
    auto *p = reinterpret_cast<Window *>(hWnd);
    // Only addresses still in the set are turned back into windows.
    return g_windows.count(p) ? p : nullptr;
}

HWND Handle(Window *p)
{
    return reinterpret_cast<HWND>(p);
}

/* Window classes compare without regard to case. */
bool Is(const Window *p, std::string_view className)
{
    // Sizes are compared first so that std::equal never reads past either string.
    return p->className.size() == className.size() &&
           std::equal(className.begin(), className.end(), p->className.begin(),
                      [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
}

Window *Create(const std::string &className, const std::string &text, int nId, DWORD dwStyle, const RECT &rect,
               Window *pParent)
{
    auto *p = new Window;
    p->className = className;
    p->text = text;
    p->nId = nId;
    p->dwStyle = dwStyle;
    // WS_DISABLED in the style starts the window disabled.
    p->bEnabled = !(dwStyle & WS_DISABLED);
    p->rect = rect;
    p->pParent = pParent;
    g_windows.insert(p);
    return p;
}

/* Destroys a window with its children and the windows it owns; a list
 * view takes its image list with it unless it shares it. */
void Destroy(Window *p)
{
    // Children and owned windows are collected first, because Destroy erases from g_windows while
    // the loop would still be iterating it.
    std::vector<Window *> owned;
    for (Window *w : g_windows)
        if (w->pParent == p)
            owned.push_back(w);
    for (Window *w : owned)
        Destroy(w);
    if (p->hImages && !(p->dwStyle & LVS_SHAREIMAGELISTS))
        ImageList_Destroy(p->hImages);
    g_windows.erase(p);
    delete p;
}

Window *Child(Window *pDialog, int nId)
{
    for (Window *w : g_windows)
        if (w->pParent == pDialog && w->nId == nId && !Is(w, TOOLTIPS_CLASS))
            return w;
    return nullptr;
}

POINT ScreenOrigin(const Window *p)
{
    // A top-level or owned pop-up window sits at the fixed dialog origin, and a child adds its
    // rect's top-left to its parent's origin. A control at (10, 20) in a dialog is at (110, 120)
    // on the screen.
    if (!p->pParent || !(p->dwStyle & WS_CHILD))
        return kDialogOrigin;
    POINT origin = ScreenOrigin(p->pParent);
    return { origin.x + p->rect.left, origin.y + p->rect.top };
}

int CopyText(const std::string &text, LPTSTR pszBuffer, int nBufferMax)
{
    if (!pszBuffer || nBufferMax <= 0)
        return 0;
    // Copies at most nBufferMax - 1 characters and always adds a terminator. Returns the count
    // copied without the terminator: "hello" with a buffer of 4 gives "hel" and 3.
    const int n = std::min(static_cast<int>(text.size()), nBufferMax - 1);
    std::memcpy(pszBuffer, text.data(), n);
    pszBuffer[n] = '\0';
    return n;
}

/* ---- List view -------------------------------------------------------------- */

void HitTest(const Window *p, LVHITTESTINFO &info)
{
    // A miss leaves iItem and iSubItem at -1 and flags at LVHT_NOWHERE.
    info.iItem = info.iSubItem = -1;
    info.flags = LVHT_NOWHERE;
    if (info.pt.y < kHeaderHeight || info.pt.x < 0)
        return;
    // A point below the last row or right of the last column is a miss; y = 60 gives row (60 - 20)
    // / 16 = 2.
    const size_t nRow = (info.pt.y - kHeaderHeight) / kRowHeight;
    int x = 0;
    for (size_t c = 0; c < p->columns.size(); ++c) {
        // Columns are laid out left to right by width: with widths 100 and 50, x = 120 falls in
        // column 1.
        if (info.pt.x < x + p->columns[c].cx) {
            if (nRow < p->rows.size()) {
                info.iItem = static_cast<int>(nRow);
                info.iSubItem = static_cast<int>(c);
                info.flags = LVHT_ONITEM;
            }
            return;
        }
        x += p->columns[c].cx;
    }
}

/* The middle of a cell, in the list view's client coordinates. */
POINT CellPoint(const Window *p, int nRow, int nColumn)
{
    int x = 0;
    // Columns past the last one are not counted, and a column that does not exist is taken as 10
    // wide.
    for (int c = 0; c < nColumn && size_t(c) < p->columns.size(); ++c)
        x += p->columns[c].cx;
    const int cx = nColumn >= 0 && size_t(nColumn) < p->columns.size() ? p->columns[nColumn].cx : 10;
    return { x + cx / 2, kHeaderHeight + nRow * kRowHeight + kRowHeight / 2 };
}

bool SetCell(Window *p, Row &row, const LVITEM &item)
{
    // With no columns, subitem 0 is still allowed, since every row keeps at least one cell.
    if (item.iSubItem < 0 || size_t(item.iSubItem) >= std::max<size_t>(p->columns.size(), 1))
        return false;
    // Rows created before later columns were added may be short, and they grow on demand.
    if (row.cells.size() <= size_t(item.iSubItem))
        row.cells.resize(item.iSubItem + 1);
    Cell &cell = row.cells[item.iSubItem];
    if ((item.mask & LVIF_TEXT) && item.pszText)
        cell.text = item.pszText;
    if (item.mask & LVIF_IMAGE)
        cell.iImage = item.iImage;
    // The row's lParam is only taken with subitem 0.
    if ((item.mask & LVIF_PARAM) && item.iSubItem == 0)
        row.lParam = item.lParam;
    return true;
}

LRESULT ListViewMessage(Window *p, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD dwOld = p->dwListStyle;
        // A zero mask means every bit, so lParam replaces the whole style.
        const DWORD dwMask = wParam ? DWORD(wParam) : ~0u;
        p->dwListStyle = (p->dwListStyle & ~dwMask) | (DWORD(lParam) & dwMask);
        return dwOld;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return p->dwListStyle;
    case LVM_SETIMAGELIST:
        // Returns the old list, which is then no longer destroyed with the view.
        return reinterpret_cast<LRESULT>(std::exchange(p->hImages, reinterpret_cast<HIMAGELIST>(lParam)));
    case LVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(p->hImages);
    case LVM_INSERTCOLUMN: {
        const auto *pColumn = reinterpret_cast<const LVCOLUMN *>(lParam);
        if (!pColumn)
            return -1;
        // An index past the end appends; the result is where the column went.
        const size_t n = std::min(size_t(wParam), p->columns.size());
        p->columns.insert(p->columns.begin() + n,
                          { (pColumn->mask & LVCF_TEXT) && pColumn->pszText ? pColumn->pszText : "",
                            (pColumn->mask & LVCF_WIDTH) ? pColumn->cx : 0,
                            (pColumn->mask & LVCF_FMT) ? pColumn->fmt : LVCFMT_LEFT });
        return static_cast<LRESULT>(n);
    }
    case LVM_GETCOLUMN: {
        auto *pColumn = reinterpret_cast<LVCOLUMN *>(lParam);
        // wParam is unsigned, so a negative index converted to WPARAM is also out of range.
        if (!pColumn || wParam >= p->columns.size())
            return FALSE;
        const Column &column = p->columns[wParam];
        pColumn->fmt = column.fmt;
        pColumn->cx = column.cx;
        if (pColumn->mask & LVCF_TEXT)
            CopyText(column.text, pColumn->pszText, pColumn->cchTextMax);
        return TRUE;
    }
    case LVM_DELETEALLITEMS:
        p->rows.clear();
        return TRUE;
    case LVM_GETITEMCOUNT:
        return static_cast<LRESULT>(p->rows.size());
    case LVM_INSERTITEM: {
        const auto *pItem = reinterpret_cast<const LVITEM *>(lParam);
        // Only subitem 0 may create a row.
        if (!pItem || pItem->iSubItem != 0)
            return -1;
        // A negative index inserts at the front and a too-large one appends; the new row gets one
        // cell per column, and at least one.
        const size_t n = std::min(size_t(std::max(pItem->iItem, 0)), p->rows.size());
        Row &row =
            *p->rows.insert(p->rows.begin() + n, Row{ std::vector<Cell>(std::max<size_t>(p->columns.size(), 1)) });
        SetCell(p, row, *pItem);
        return static_cast<LRESULT>(n);
    }
    case LVM_SETITEM: {
        const auto *pItem = reinterpret_cast<const LVITEM *>(lParam);
        if (!pItem || pItem->iItem < 0 || size_t(pItem->iItem) >= p->rows.size())
            return FALSE;
        return SetCell(p, p->rows[pItem->iItem], *pItem);
    }
    case LVM_GETITEM: {
        auto *pItem = reinterpret_cast<LVITEM *>(lParam);
        if (!pItem || pItem->iItem < 0 || size_t(pItem->iItem) >= p->rows.size() || pItem->iSubItem < 0)
            return FALSE;
        const Row &row = p->rows[pItem->iItem];
        // A subitem past the row's cells reads as empty text with no image.
        const Cell cell = size_t(pItem->iSubItem) < row.cells.size() ? row.cells[pItem->iSubItem] : Cell{};
        if (pItem->mask & LVIF_TEXT)
            CopyText(cell.text, pItem->pszText, pItem->cchTextMax);
        if (pItem->mask & LVIF_IMAGE)
            pItem->iImage = cell.iImage;
        if (pItem->mask & LVIF_PARAM)
            pItem->lParam = row.lParam;
        return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto *pInfo = reinterpret_cast<LVHITTESTINFO *>(lParam);
        if (!pInfo)
            return -1;
        HitTest(p, *pInfo);
        // Both hit tests return the row, or -1 on a miss.
        return pInfo->iItem;
    }
    default:
        return 0;
    }
}

/* ---- Other controls --------------------------------------------------------- */

LRESULT ComboMessage(Window *p, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case CB_ADDSTRING:
        // Entries are appended, never sorted; the result is the new index.
        p->entries.push_back(lParam ? reinterpret_cast<LPCTSTR>(lParam) : "");
        return static_cast<LRESULT>(p->entries.size() - 1);
    case CB_RESETCONTENT:
        p->entries.clear();
        p->nSelection = CB_ERR;
        return 0;
    case CB_GETCOUNT:
        return static_cast<LRESULT>(p->entries.size());
    case CB_GETCURSEL:
        return p->nSelection;
    case CB_SETCURSEL:
        // An out-of-range index, -1 included, clears the selection.
        if (static_cast<int>(wParam) < 0 || wParam >= p->entries.size()) {
            p->nSelection = CB_ERR;
            return CB_ERR;
        }
        return p->nSelection = static_cast<int>(wParam);
    case CB_GETLBTEXT:
        if (wParam >= p->entries.size())
            return CB_ERR;
        // CB_GETLBTEXT passes no buffer size, so the whole entry is copied; the caller's buffer
        // must hold it and the terminator.
        return CopyText(p->entries[wParam], reinterpret_cast<LPTSTR>(lParam), INT32_MAX);
    default:
        return 0;
    }
}

LRESULT ToolTipMessage(Window *p, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case TTM_ADDTOOL: {
        const auto *pInfo = reinterpret_cast<const TOOLINFO *>(lParam);
        // Only tools that name a window in uId with TTF_IDISHWND are kept; others fail.
        if (!pInfo || !(pInfo->uFlags & TTF_IDISHWND))
            return FALSE;
        p->tools.push_back({ reinterpret_cast<HWND>(pInfo->uId), pInfo->lpszText ? pInfo->lpszText : "" });
        return TRUE;
    }
    case TTM_SETDELAYTIME:
        // Only the auto-pop delay is kept, taken from the low word of lParam.
        if (wParam == TTDT_AUTOPOP)
            p->nAutoPop = static_cast<int>(LOWORD(lParam));
        return 0;
    case TTM_SETMAXTIPWIDTH:
        // Returns the previous width, or -1 if it was never set.
        return std::exchange(p->nMaxWidth, static_cast<int>(lParam));
    default:
        return 0;
    }
}

LRESULT ControlMessage(Window *p, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    // Any control answers the text messages; the check messages only keep state on buttons.
    case WM_SETTEXT:
        p->text = lParam ? reinterpret_cast<LPCTSTR>(lParam) : "";
        return TRUE;
    case WM_GETTEXT:
        return CopyText(p->text, reinterpret_cast<LPTSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(p->text.size());
    case BM_GETCHECK:
        return Is(p, "BUTTON") ? p->nCheck : 0;
    case BM_SETCHECK:
        if (Is(p, "BUTTON"))
            p->nCheck = static_cast<int>(wParam);
        return 0;
    }
    // Class names compare ignoring case, so "ComboBox" in a template still matches.
    if (Is(p, "COMBOBOX"))
        return ComboMessage(p, uMsg, wParam, lParam);
    if (Is(p, WC_LISTVIEW))
        return ListViewMessage(p, uMsg, wParam, lParam);
    if (Is(p, TOOLTIPS_CLASS))
        return ToolTipMessage(p, uMsg, wParam, lParam);
    return 0;
}

/* A control of the open dialog that a user can reach. */
Window *Reachable(HWND hDlg, int nId, std::string_view className)
{
    // Missing controls, disabled ones and ones of another class are all skipped, so a scripted
    // action aimed at them does nothing.
    Window *p = Live(GetDlgItem(hDlg, nId));
    return p && p->bEnabled && Is(p, className) ? p : nullptr;
}

void Notify(HWND hDlg, Window *p, WORD wCode)
{
    // WM_COMMAND carries the control's id and code in wParam and its handle in lParam.
    SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(p->nId, wCode), reinterpret_cast<LPARAM>(Handle(p)));
}

} // namespace

/* ---- Windows ------------------------------------------------------------------ */

LRESULT SendMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    Window *p = Live(hWnd);
    if (!p)
        return 0;
    // A window with a dialog procedure is a dialog: every message goes to that procedure, and its
    // return value is the result.
    if (p->pfnDialog)
        return p->pfnDialog(hWnd, uMsg, wParam, lParam);
    return ControlMessage(p, uMsg, wParam, lParam);
}

LRESULT SendDlgItemMessage(HWND hDlg, int nId, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(GetDlgItem(hDlg, nId), uMsg, wParam, lParam);
}

HWND GetDlgItem(HWND hDlg, int nId)
{
    Window *p = Live(hDlg);
    return p ? Handle(Child(p, nId)) : nullptr;
}

int GetDlgCtrlID(HWND hWnd)
{
    Window *p = Live(hWnd);
    return p ? p->nId : 0;
}

BOOL SetWindowText(HWND hWnd, LPCTSTR pszText)
{
    Window *p = Live(hWnd);
    if (!p)
        return FALSE;
    p->text = pszText ? pszText : "";
    return TRUE;
}

int GetWindowText(HWND hWnd, LPTSTR pszBuffer, int nBufferMax)
{
    Window *p = Live(hWnd);
    return p ? CopyText(p->text, pszBuffer, nBufferMax) : 0;
}

int GetWindowTextLength(HWND hWnd)
{
    Window *p = Live(hWnd);
    return p ? static_cast<int>(p->text.size()) : 0;
}

BOOL SetDlgItemText(HWND hDlg, int nId, LPCTSTR pszText)
{
    return SetWindowText(GetDlgItem(hDlg, nId), pszText);
}

UINT GetDlgItemText(HWND hDlg, int nId, LPTSTR pszBuffer, int nBufferMax)
{
    return static_cast<UINT>(GetWindowText(GetDlgItem(hDlg, nId), pszBuffer, nBufferMax));
}

BOOL SetDlgItemInt(HWND hDlg, int nId, UINT uValue, BOOL bSigned)
{
    // Signed values print through int, so 0xFFFFFFFF shows as -1.
    const std::string text = bSigned ? std::to_string(static_cast<int>(uValue)) : std::to_string(uValue);
    return SetDlgItemText(hDlg, nId, text.c_str());
}

BOOL CheckDlgButton(HWND hDlg, int nId, UINT uCheck)
{
    // Fails only for a missing control; a non-button accepts the call but keeps no state.
    if (!GetDlgItem(hDlg, nId))
        return FALSE;
    SendDlgItemMessage(hDlg, nId, BM_SETCHECK, uCheck, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nId)
{
    return static_cast<UINT>(SendDlgItemMessage(hDlg, nId, BM_GETCHECK, 0, 0));
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    Window *p = Live(hWnd);
    if (!p)
        return FALSE;
    // Returns whether the window was disabled before the call.
    const bool bWasDisabled = !p->bEnabled;
    p->bEnabled = bEnable != FALSE;
    return bWasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd)
{
    Window *p = Live(hWnd);
    return p && p->bEnabled;
}

LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR nValue)
{
    Window *p = Live(hWnd);
    // Other indexes read and write nothing and give 0.
    return p && nIndex == DWLP_USER ? std::exchange(p->nUser, nValue) : 0;
}

LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex)
{
    Window *p = Live(hWnd);
    return p && nIndex == DWLP_USER ? p->nUser : 0;
}

BOOL ScreenToClient(HWND hWnd, POINT *pPoint)
{
    Window *p = Live(hWnd);
    if (!p || !pPoint)
        return FALSE;
    // A control's client point (0, 0) is (100 + left, 100 + top) on the screen.
    const POINT origin = ScreenOrigin(p);
    pPoint->x -= origin.x;
    pPoint->y -= origin.y;
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, POINT *pPoint)
{
    Window *p = Live(hWnd);
    if (!p || !pPoint)
        return FALSE;
    const POINT origin = ScreenOrigin(p);
    pPoint->x += origin.x;
    pPoint->y += origin.y;
    return TRUE;
}

HWND CreateWindowEx(DWORD dwExStyle, LPCTSTR pszClass, LPCTSTR pszName, DWORD dwStyle, int x, int y, int nWidth,
                    int nHeight, HWND hParent, HMENU hMenu, HINSTANCE, LPVOID)
{
    if (!pszClass)
        return nullptr;
    Window *pParent = Live(hParent);
    // A child needs a live parent; a window without WS_CHILD may have no parent or an owner.
    if ((dwStyle & WS_CHILD) && !pParent)
        return nullptr;
    // CW_USEDEFAULT becomes 0 for both position and size.
    const auto fix = [](int n) { return n == CW_USEDEFAULT ? 0 : n; };
    const RECT rect = { fix(x), fix(y), fix(x) + fix(nWidth), fix(y) + fix(nHeight) };
    // For a child, the menu handle carries the control id.
    const int nId = (dwStyle & WS_CHILD) ? static_cast<int>(reinterpret_cast<UINT_PTR>(hMenu)) : 0;
    Window *p = Create(pszClass, pszName ? pszName : "", nId, dwStyle, rect, pParent);
    p->dwExStyle = dwExStyle;
    return Handle(p);
}

BOOL DestroyWindow(HWND hWnd)
{
    Window *p = Live(hWnd);
    if (!p)
        return FALSE;
    Destroy(p);
    return TRUE;
}

/* ---- Dialogs ------------------------------------------------------------------ */

INT_PTR DialogBoxParam(HINSTANCE, LPCTSTR pszTemplate, HWND hOwner, DLGPROC pfnDialog, LPARAM lParam)
{
    const RcDialog *pTemplate = win32sim::FindDialog(pszTemplate);
    // The failure flag is cleared first, even when the template or the procedure is missing.
    if (std::exchange(g_bFailNextDialog, false) || !pTemplate || !pfnDialog)
        return -1;
    // The dialog sits at the fixed origin with an empty rect and no id; its controls are placed by
    // their template rects.
    Window *pDialog = Create("#32770", pTemplate->caption, 0, WS_POPUP, {}, nullptr);
    pDialog->pfnDialog = pfnDialog;
    Window *pFirstStop = nullptr;
    for (const RcControl &control : pTemplate->controls) {
        Window *p =
            Create(control.className, control.text, control.nId, control.dwStyle | WS_CHILD, control.rect, pDialog);
        // The first control with WS_TABSTOP becomes the WPARAM of WM_INITDIALOG; it is null if
        // there is none.
        if (!pFirstStop && (control.dwStyle & WS_TABSTOP))
            pFirstStop = p;
    }
    const HWND hDlg = Handle(pDialog);
    pfnDialog(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(Handle(pFirstStop)), lParam);
    // Runs one action at a time and stops as soon as one of them ends the dialog; any remaining
    // actions stay queued.
    while (!pDialog->bEnded) {
        if (g_script.empty()) {
            // Running out of actions acts like pressing Cancel. The procedure sees IDCANCEL with
            // the Cancel button's handle, which is null if there is none, and the dialog ends with
            // IDCANCEL if the procedure leaves it open.
            SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDCANCEL)));
            if (!pDialog->bEnded)
                EndDialog(hDlg, IDCANCEL);
            break;
        }
        // The action leaves the queue before it runs, so it can queue more actions or open a
        // nested dialog that reads the same queue.
        const win32sim::DialogAction action = std::move(g_script.front());
        g_script.pop_front();
        action.perform(hDlg);
    }
    // Read before Destroy frees the dialog; the recorded caption is the final text, after any
    // SetWindowText.
    const INT_PTR nResult = pDialog->nResult;
    g_dialogs.push_back({ pTemplate->wId, hOwner, pDialog->text, nResult });
    Destroy(pDialog);
    return nResult;
}

BOOL EndDialog(HWND hDlg, INT_PTR nResult)
{
    Window *p = Live(hDlg);
    // Only dialogs can be ended, and the dialog stays open until DialogBoxParam's loop sees the
    // flag.
    if (!p || !p->pfnDialog)
        return FALSE;
    p->bEnded = true;
    p->nResult = nResult;
    return TRUE;
}

/* ---- The script ------------------------------------------------------------------ */

win32sim::DialogAction win32sim::Click(int nId)
{
    return { [nId](HWND hDlg) {
        Window *p = Reachable(hDlg, nId, "BUTTON");
        if (!p)
            return;
        // Only auto check boxes flip their state on a click; other buttons just notify.
        if ((p->dwStyle & BS_TYPEMASK) == BS_AUTOCHECKBOX)
            p->nCheck = p->nCheck == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        Notify(hDlg, p, BN_CLICKED);
    } };
}

win32sim::DialogAction win32sim::Type(int nId, const std::string &text)
{
    return { [nId, text](HWND hDlg) {
        Window *p = Reachable(hDlg, nId, "EDIT");
        if (!p)
            return;
        p->text.clear();
        // Typing replaces the whole text, and an ES_NUMBER edit drops non-digits, so "a1b2"
        // becomes "12".
        for (char c : text)
            if (!(p->dwStyle & ES_NUMBER) || std::isdigit(static_cast<unsigned char>(c)))
                p->text += c;
        Notify(hDlg, p, EN_CHANGE);
    } };
}

win32sim::DialogAction win32sim::Choose(int nId, int nIndex)
{
    return { [nId, nIndex](HWND hDlg) {
        Window *p = Reachable(hDlg, nId, "COMBOBOX");
        // An index outside the list is ignored and sends no notification.
        if (!p || nIndex < 0 || size_t(nIndex) >= p->entries.size())
            return;
        p->nSelection = nIndex;
        Notify(hDlg, p, CBN_SELCHANGE);
    } };
}

win32sim::DialogAction win32sim::ClickCell(int nId, int nRow, int nColumn)
{
    return { [nId, nRow, nColumn](HWND hDlg) {
        Window *p = Reachable(hDlg, nId, WC_LISTVIEW);
        if (!p)
            return;
        // Aims at the middle of the cell and hit tests that point, so a row or column that does
        // not exist gives iItem -1 in the notification.
        LVHITTESTINFO hit{ CellPoint(p, nRow, nColumn), 0, -1, -1 };
        HitTest(p, hit);
        NMITEMACTIVATE click{};
        click.hdr = { Handle(p), static_cast<UINT_PTR>(nId), NM_CLICK };
        click.iItem = hit.iItem;
        click.iSubItem = hit.iSubItem;
        click.ptAction = hit.pt;
        // The dialog receives the click as WM_NOTIFY, with the control id and an NMITEMACTIVATE
        // holding NM_CLICK and the hit.
        SendMessage(hDlg, WM_NOTIFY, static_cast<WPARAM>(nId), reinterpret_cast<LPARAM>(&click));
    } };
}

win32sim::DialogAction win32sim::RightClickCell(int nId, int nRow, int nColumn)
{
    return { [nId, nRow, nColumn](HWND hDlg) {
        Window *p = Reachable(hDlg, nId, WC_LISTVIEW);
        if (!p)
            return;
        POINT at = CellPoint(p, nRow, nColumn);
        // WM_CONTEXTMENU carries screen coordinates, so the middle of the cell is converted first.
        ClientToScreen(Handle(p), &at);
        SendMessage(hDlg, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Handle(p)), MAKELPARAM(at.x, at.y));
    } };
}

win32sim::DialogAction win32sim::Inspect(std::function<void(HWND hDlg)> check)
{
    // Runs the check against the dialog at its place in the script, without acting on any control.
    return { std::move(check) };
}

void win32sim::ScriptDialog(std::initializer_list<DialogAction> actions)
{
    g_script.insert(g_script.end(), actions);
}

void win32sim::FailNextDialog()
{
    g_bFailNextDialog = true;
}

const std::vector<win32sim::DialogRecord> &win32sim::Dialogs()
{
    return g_dialogs;
}

// Searches every tooltip window for a tool registered on the control; the first one found wins.
std::optional<win32sim::ToolTip> win32sim::ToolTipOf(HWND hControl)
{
    for (Window *p : g_windows)
        if (Is(p, TOOLTIPS_CLASS))
            for (const Tool &tool : p->tools)
                if (tool.hTool == hControl)
                    return ToolTip{ tool.text, p->nAutoPop, p->nMaxWidth, (p->dwExStyle & WS_EX_TOPMOST) != 0 };
    return std::nullopt;
}

void win32sim::ResetWindows()
{
    // Each Destroy can remove several windows, so the loop takes whichever window is first after
    // each one instead of iterating the set.
    while (!g_windows.empty())
        Destroy(*g_windows.begin());
    g_script.clear();
    g_dialogs.clear();
    g_bFailNextDialog = false;
}
