/*
 * Builds menus from registered menu resources as trees of items, where each popup is owned by its
 * parent item, and keeps every live menu in a set so that calls with a handle outside it fail.
 * TrackPopupMenu records the top-level items it shows and takes its choice from a queue filled by
 * AnswerMenus. It then returns that command or sends it.
 */
#include <win32sim.h>

#include <deque>
#include <set>

#include "resources_internal.h"

struct HMENU__ {
    struct Item {
        std::string text;
        UINT uId;
        bool bChecked;
        HMENU hPopup; /* owned */
    };
    std::vector<Item> items;
};

namespace {

std::set<HMENU> g_menus;
std::deque<UINT> g_answers;
std::vector<win32sim::PopupMenuRecord> g_popups;

HMENU Build(const std::vector<RcMenuItem> &items)
{
    HMENU hMenu = new HMENU__;
    for (const RcMenuItem &item : items)
        hMenu->items.push_back({ item.text, item.uId, false, item.popup.empty() ? nullptr : Build(item.popup) });
    g_menus.insert(hMenu);
    return hMenu;
}

void Free(HMENU hMenu)
{
    // Frees popups depth first and removes each one from the set, so calls that later use a freed
    // handle fail.
    for (const HMENU__::Item &item : hMenu->items)
        if (item.hPopup)
            Free(item.hPopup);
    g_menus.erase(hMenu);
    delete hMenu;
}

HMENU__::Item *FindCommand(HMENU hMenu, UINT uId)
{
    for (HMENU__::Item &item : hMenu->items) {
        // Only leaf items count as commands. Popups are searched recursively in order, so a
        // command at any depth is found and the first match wins.
        if (!item.hPopup && item.uId == uId)
            return &item;
        if (item.hPopup)
            if (HMENU__::Item *pFound = FindCommand(item.hPopup, uId))
                return pFound;
    }
    return nullptr;
}

} // namespace

HMENU LoadMenu(HINSTANCE, LPCTSTR pszMenu)
{
    const RcMenu *pMenu = win32sim::FindMenu(pszMenu);
    return pMenu ? Build(pMenu->items) : nullptr;
}

HMENU GetSubMenu(HMENU hMenu, int nPos)
{
    if (!g_menus.count(hMenu) || nPos < 0 || size_t(nPos) >= hMenu->items.size())
        return nullptr;
    return hMenu->items[nPos].hPopup;
}

DWORD CheckMenuItem(HMENU hMenu, UINT uId, UINT uCheck)
{
    HMENU__::Item *pItem = g_menus.count(hMenu) ? FindCommand(hMenu, uId) : nullptr;
    if (!pItem)
        return DWORD(-1);
    // Returns the previous state; of uCheck only the MF_CHECKED bit is looked at.
    const DWORD dwOld = pItem->bChecked ? MF_CHECKED : MF_UNCHECKED;
    pItem->bChecked = (uCheck & MF_CHECKED) != 0;
    return dwOld;
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT *)
{
    if (!g_menus.count(hMenu))
        return FALSE;
    win32sim::PopupMenuRecord record{ {}, { x, y }, 0 };
    for (const HMENU__::Item &item : hMenu->items)
        record.items.push_back({ item.text, item.uId, item.bChecked });
    // An answer is used up even when it names no command of this menu; in that case nothing is
    // chosen and uChosen stays 0.
    if (!g_answers.empty()) {
        const UINT uAnswer = g_answers.front();
        g_answers.pop_front();
        if (FindCommand(hMenu, uAnswer))
            record.uChosen = uAnswer;
    }
    g_popups.push_back(record);
    // With TPM_RETURNCMD the command id is the result. Otherwise the command goes to hWnd as
    // WM_COMMAND, and the result only says whether one was chosen.
    if (uFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(record.uChosen);
    if (record.uChosen)
        SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(record.uChosen, 0), 0);
    return record.uChosen != 0;
}

BOOL DestroyMenu(HMENU hMenu)
{
    if (!g_menus.count(hMenu))
        return FALSE;
    Free(hMenu);
    return TRUE;
}

void win32sim::AnswerMenus(std::initializer_list<UINT> commands)
{
    g_answers.insert(g_answers.end(), commands);
}

const std::vector<win32sim::PopupMenuRecord> &win32sim::PopupMenus()
{
    return g_popups;
}

void win32sim::ResetMenus()
{
    g_answers.clear();
    g_popups.clear();
}
