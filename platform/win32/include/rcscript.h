/* A module's resource script: its dialog templates, menus and bitmaps.
 * Where a resource compiler would link them into the module, a module here
 * registers them with the resource loader, which copies them; the loader
 * finds them by number or name for LoadMenu, LoadBitmap and DialogBoxParam
 * of any module (one resource set per process, as one plug-in is loaded). */
#ifndef KIV_RCSCRIPT_H
#define KIV_RCSCRIPT_H

#include <windows.h>

#include <string>
#include <vector>

/* One control of a dialog template; positions in pixels. */
struct RcControl {
    std::string className; /* "BUTTON", "EDIT", "COMBOBOX", "STATIC", WC_LISTVIEW */
    std::string text;
    int nId;
    DWORD dwStyle;
    RECT rect;
};

struct RcDialog {
    WORD wId;
    std::string caption;
    std::string font;
    WORD wPointSize;
    std::vector<RcControl> controls;
};

struct RcMenuItem {
    std::string text;
    UINT uId; /* 0 for a pop-up */
    std::vector<RcMenuItem> popup;
};

struct RcMenu {
    WORD wId;
    std::vector<RcMenuItem> items;
};

struct RcBitmap {
    std::string name;
    int nWidth;
    int nHeight;
};

struct RcScript {
    std::vector<RcDialog> dialogs;
    std::vector<RcMenu> menus;
    std::vector<RcBitmap> bitmaps;
};

/* Makes the script's resources loadable; a later script replaces resources
 * of the same number or name. */
void RegisterResources(const RcScript &script);

#endif
