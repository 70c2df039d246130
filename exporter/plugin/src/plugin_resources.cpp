/* The resource script: the options dialog, the data-type menu and the list
 * view's bitmaps. */
#include <commctrl.h>
#include <rcscript.h>

#include "resource.h"

namespace {

// Every style includes WS_TABSTOP so Tab reaches the control. ES_NUMBER limits the static-frame
// and bone-limit fields to digits. ES_AUTOHSCROLL lets text run past the field's width.
constexpr DWORD kCheckBox = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kDropDown = CBS_DROPDOWNLIST | WS_TABSTOP;
constexpr DWORD kNumberField = ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kTextField = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// Turns a position and size into a rectangle, and adds WS_VISIBLE to every control. For example,
// the OK button at 542, 8 with size 80 by 24 becomes {542, 8, 622, 32}.
RcControl Control(const char *pszClass, const char *pszText, int nId, DWORD dwStyle, LONG x, LONG y, LONG cx, LONG cy)
{
    return { pszClass, pszText, nId, dwStyle | WS_VISIBLE, { x, y, x + cx, y + cy } };
}

RcControl Group(const char *pszText, LONG x, LONG y, LONG cx, LONG cy)
{
    // Group boxes get id -1; they only frame other controls and are never looked up.
    return Control("BUTTON", pszText, -1, BS_GROUPBOX, x, y, cx, cy);
}

RcControl Label(const char *pszText, int nId, LONG x, LONG y, LONG cx)
{
    // Labels have a fixed height of 14, so a label's y sits 2 below its field's y to line up with
    // the 18-high edit boxes.
    return Control("STATIC", pszText, nId, 0, x, y, cx, 14);
}

RcControl Check(const char *pszText, int nId, LONG x, LONG y)
{
    // Check boxes share one size, 150 by 16, and are stacked 18 apart inside their groups.
    return Control("BUTTON", pszText, nId, kCheckBox, x, y, 150, 16);
}

RcDialog OptionsDialog()
{
    // The layout has three columns 170 wide at x 8, 186 and 364, so each starts 178 after the
    // last, plus a button column at 542. The vector list and command groups are 526 wide, so they
    // end at 534, the right edge of the third column. Combo box heights of 100 include the open
    // list. Help is disabled and has no tab stop.
    return { IDD_PANEL,
             "",
             "MS Sans Serif",
             8,
             { Group("Export options", 8, 8, 170, 124),
               Check("Export geometry", IDC_EXP_GEOMETRY, 16, 24),
               Check("Export splines", IDC_EXP_SPLINES, 16, 42),
               Check("Export materials", IDC_EXP_MATERIALS, 16, 60),
               Check("Bone geometry", IDC_BONE_GEOMETRY, 16, 78),
               Check("Fixed point", IDC_FIXED_POINT, 16, 96),
               Group("Animation", 8, 136, 170, 64),
               Check("Export controllers", IDC_EXP_CONTROLLERS, 16, 152),
               Label("Static frame", IDC_STATIC_FRAME_LABEL, 16, 174, 80),
               Control("EDIT", "", IDC_STATIC_FRAME, kNumberField, 100, 172, 60, 18),
               Group("Coordinate system", 8, 204, 170, 44),
               Control("COMBOBOX", "", IDC_COORD_SYSTEM, kDropDown, 16, 220, 150, 100),
               Group("Geometry options", 186, 8, 170, 140),
               Check("Model space", IDC_MODEL_SPACE, 194, 24),
               Check("Normals", IDC_NORMALS, 194, 42),
               Check("Vertex colours", IDC_VERTEX_COLORS, 194, 60),
               Check("Mapping channels", IDC_MAPPING_CHANNELS, 194, 78),
               Check("Generate tangent-space", IDC_TANGENT_SPACE, 194, 96),
               Check("Interleave vectors", IDC_INTERLEAVE, 194, 114),
               Group("Skin", 186, 152, 170, 64),
               Check("Export skin modifiers", IDC_EXP_SKIN, 194, 168),
               Label("Max simultaneous matrices", IDC_BONE_LIMIT_LABEL, 194, 190, 110),
               Control("EDIT", "", IDC_BONE_LIMIT, kNumberField, 306, 188, 40, 18),
               Group("Primitive type", 364, 8, 170, 64),
               Control("COMBOBOX", "", IDC_PRIM_TYPE, kDropDown, 372, 24, 150, 100),
               Check("Indexed", IDC_INDEXED, 372, 48),
               Group("Triangle sorting method", 364, 76, 170, 64),
               Control("COMBOBOX", "", IDC_TRI_SORT, kDropDown, 372, 92, 150, 100),
               Check("Sort vertices", IDC_SORT_VERTICES, 372, 116),
               Group("Vertex vector formats", 8, 252, 526, 150),
               Control(WC_LISTVIEW, "", IDC_VECTOR_LIST, LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP, 16, 268,
                       510, 126),
               Group("Post-export command-line", 8, 406, 526, 86),
               Label("Command", -1, 16, 424, 110),
               Control("EDIT", "", IDC_POST_COMMAND, kTextField, 130, 422, 396, 18),
               Label("Command arguments", -1, 16, 446, 110),
               Control("EDIT", "", IDC_POST_ARGUMENTS, kTextField, 130, 444, 396, 18),
               Label("Working directory", -1, 16, 468, 110),
               Control("EDIT", "", IDC_POST_DIRECTORY, kTextField, 130, 466, 396, 18),
               Control("BUTTON", "&OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 542, 8, 80, 24),
               Control("BUTTON", "&Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 542, 38, 80, 24),
               Control("BUTTON", "&About", IDC_ABOUT, BS_PUSHBUTTON | WS_TABSTOP, 542, 68, 80, 24),
               Control("BUTTON", "&Help", IDC_HELP_BUTTON, BS_PUSHBUTTON | WS_DISABLED, 542, 98, 80, 24) } };
}

RcMenu FormatMenu()
{
    // The menu ids are matched against command ids elsewhere, so renaming or reordering the items
    // changes only the text and position shown.
    return { IDR_FORMAT_MENU,
             { { "Format",
                 0,
                 { { "Float", ID_FORMAT_FLOAT, {} },
                   { "Fixed 16.16", ID_FORMAT_FIXED, {} },
                   { "Int", ID_FORMAT_INT, {} },
                   { "Byte", ID_FORMAT_BYTE, {} },
                   { "Byte, normalised", ID_FORMAT_BYTE_NORM, {} },
                   { "Unsigned Byte", ID_FORMAT_UBYTE, {} },
                   { "Short", ID_FORMAT_SHORT, {} },
                   { "Short, normalised", ID_FORMAT_SHORT_NORM, {} },
                   { "Unsigned Short", ID_FORMAT_USHORT, {} },
                   { "RGBA", ID_FORMAT_RGBA, {} },
                   { "ARGB", ID_FORMAT_ARGB, {} },
                   { "D3DCOLOR", ID_FORMAT_D3DCOLOR, {} },
                   { "UBYTE4", ID_FORMAT_UBYTE4, {} },
                   { "DEC3N", ID_FORMAT_DEC3N, {} } } } } };
}

} // namespace

void RegisterPluginResources()
{
    // The lambda runs once, during the first initialisation of the function-local static; later
    // calls find it already set and register nothing more. The (void) cast only marks the flag as
    // used.
    static const bool bRegistered = [] {
        RegisterResources({ { OptionsDialog() },
                            { FormatMenu() },
                            { { "BMP_CUBE13", 13, 13 }, { "BMP_CROSS13", 13, 13 }, { "BMP_TICK13", 13, 13 } } });
        return true;
    }();
    (void)bRegistered;
}
