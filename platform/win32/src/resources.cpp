/*
 * Holds the registered resource script and hands out bitmaps and image lists as heap objects
 * tracked in sets; any handle not in its set is refused. Registering again replaces a dialog or
 * menu with the same number, or a bitmap with the same name, and appends anything new. An image
 * list stores, for each image, only the name of the bitmap it came from, and ImageName reads that
 * name back.
 */
#include <commctrl.h>
#include <win32sim.h>

#include <memory>
#include <set>

#include "resources_internal.h"

namespace {

RcScript g_resources;

// Returns the first match in order of registration.
template <typename T, typename Match> const T *Find(const std::vector<T> &items, Match match)
{
    for (const T &item : items)
        if (match(item))
            return &item;
    return nullptr;
}

template <typename T> void Replace(std::vector<T> &items, const T &item, bool (*same)(const T &, const T &))
{
    for (T &old : items)
        if (same(old, item)) {
            old = item;
            return;
        }
    items.push_back(item);
}

bool HasNumber(LPCTSTR pszName, WORD wId)
{
    // Only numbered names match a number, with the id taken from the low word of the pointer
    // value; a string pointer is never compared with wId.
    return IS_INTRESOURCE(pszName) && LOWORD(reinterpret_cast<UINT_PTR>(pszName)) == wId;
}

struct Bitmap {
    std::string name;
    int nWidth, nHeight;
};

} // namespace

struct HIMAGELIST__ {
    int cx, cy;
    std::vector<std::string> images;
};

namespace {
std::set<Bitmap *> g_bitmaps;
std::set<HIMAGELIST> g_imageLists;

Bitmap *LiveBitmap(HBITMAP hBitmap)
{
    auto *p = reinterpret_cast<Bitmap *>(hBitmap);
    return g_bitmaps.count(p) ? p : nullptr;
}
} // namespace

void RegisterResources(const RcScript &script)
{
    for (const RcDialog &dialog : script.dialogs)
        Replace<RcDialog>(g_resources.dialogs, dialog,
                          [](const RcDialog &a, const RcDialog &b) { return a.wId == b.wId; });
    for (const RcMenu &menu : script.menus)
        Replace<RcMenu>(g_resources.menus, menu, [](const RcMenu &a, const RcMenu &b) { return a.wId == b.wId; });
    for (const RcBitmap &bitmap : script.bitmaps)
        Replace<RcBitmap>(g_resources.bitmaps, bitmap,
                          [](const RcBitmap &a, const RcBitmap &b) { return a.name == b.name; });
}

const RcDialog *win32sim::FindDialog(LPCTSTR pszName)
{
    return Find(g_resources.dialogs, [&](const RcDialog &d) { return HasNumber(pszName, d.wId); });
}

const RcMenu *win32sim::FindMenu(LPCTSTR pszName)
{
    return Find(g_resources.menus, [&](const RcMenu &m) { return HasNumber(pszName, m.wId); });
}

const RcBitmap *win32sim::FindBitmap(LPCTSTR pszName)
{
    // Bitmaps are found by name only, never by number.
    return Find(g_resources.bitmaps, [&](const RcBitmap &b) { return !IS_INTRESOURCE(pszName) && b.name == pszName; });
}

HBITMAP LoadBitmap(HINSTANCE, LPCTSTR pszName)
{
    const RcBitmap *pResource = win32sim::FindBitmap(pszName);
    if (!pResource)
        return nullptr;
    // Each load makes a separate object, so two loads of one bitmap give two handles that must
    // each be deleted.
    auto *pBitmap = new Bitmap{ pResource->name, pResource->nWidth, pResource->nHeight };
    g_bitmaps.insert(pBitmap);
    return reinterpret_cast<HBITMAP>(pBitmap);
}

BOOL DeleteObject(HGDIOBJ hObject)
{
    Bitmap *pBitmap = LiveBitmap(static_cast<HBITMAP>(hObject));
    if (!pBitmap)
        return FALSE;
    g_bitmaps.erase(pBitmap);
    delete pBitmap;
    return TRUE;
}

HIMAGELIST ImageList_Create(int cx, int cy, UINT, int, int)
{
    if (cx <= 0 || cy <= 0)
        return nullptr;
    HIMAGELIST hList = new HIMAGELIST__{ cx, cy, {} };
    g_imageLists.insert(hList);
    return hList;
}

int ImageList_AddMasked(HIMAGELIST hList, HBITMAP hBitmap, COLORREF)
{
    const Bitmap *pBitmap = LiveBitmap(hBitmap);
    // The bitmap must be exactly as tall as the list and at least one image wide.
    if (!g_imageLists.count(hList) || !pBitmap || pBitmap->nHeight != hList->cy || pBitmap->nWidth < hList->cx)
        return -1;
    const int nFirst = static_cast<int>(hList->images.size());
    // Cuts the strip into whole images. A 50-wide bitmap in a 16-wide list adds 3 images and drops
    // the 2 leftover columns. Returns the index of the first new image.
    for (int n = 0; n < pBitmap->nWidth / hList->cx; ++n)
        hList->images.push_back(pBitmap->name);
    return nFirst;
}

int ImageList_GetImageCount(HIMAGELIST hList)
{
    // An unknown list counts as empty.
    return g_imageLists.count(hList) ? static_cast<int>(hList->images.size()) : 0;
}

BOOL ImageList_Destroy(HIMAGELIST hList)
{
    if (!g_imageLists.erase(hList))
        return FALSE;
    delete hList;
    return TRUE;
}

std::string win32sim::ImageName(HIMAGELIST hList, int nImage)
{
    // An unknown list or an out-of-range index gives an empty name.
    if (!g_imageLists.count(hList) || nImage < 0 || size_t(nImage) >= hList->images.size())
        return {};
    return hList->images[nImage];
}
