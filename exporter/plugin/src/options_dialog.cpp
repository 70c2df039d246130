/*
 * Runs the modal export-options dialog over a working copy of the options, and copies that copy
 * back to the caller's options only on OK. Tables pair control ids with option members, so
 * Initialise loads the controls and StoreControls reads them back through the same entries. A list
 * view shows one row per vertex vector, and each row's lParam points into the working copy. A left
 * click on a row toggles a component, and the context menu sets the row's data type. Check boxes
 * that change the vectors rebuild the rows, and ApplyEnableRules then refreshes the enabled
 * controls and the cells.
 */
#include "options_dialog.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "plugin_settings.h"
#include "resource.h"

namespace {

/* The dialog edits a copy, which OK stores in the caller's options. */
struct SDialogState {
    // The caller's options, written only by StoreControls when OK is pressed.
    SExportOptions &options;
    // The options being edited. List rows hold pointers into it, so it has to live as long as the
    // dialog; it is a local of ShowOptionsDialog, which waits for the dialog to close.
    SExportOptions working;
    HINSTANCE hModule;
    const char *pszPluginName;
    const char *pszVersion;
};

// A control id and the int member it edits, used for both check boxes and number fields.
struct SIntOption {
    int nId;
    int SExportOptions::*pOption;
};
// A checked box stores 1 and an unchecked one 0; on load, any nonzero value checks the box.
constexpr SIntOption kChecks[] = {
    { IDC_EXP_GEOMETRY, &SExportOptions::exportGeom },
    { IDC_EXP_SPLINES, &SExportOptions::exportSplines },
    { IDC_EXP_MATERIALS, &SExportOptions::exportMaterials },
    { IDC_BONE_GEOMETRY, &SExportOptions::exportBoneGeometry },
    { IDC_FIXED_POINT, &SExportOptions::bFixedPoint },
    { IDC_EXP_CONTROLLERS, &SExportOptions::exportControllers },
    { IDC_MODEL_SPACE, &SExportOptions::exportObjectSpace },
    { IDC_NORMALS, &SExportOptions::exportNormals },
    { IDC_VERTEX_COLORS, &SExportOptions::exportVertexColor },
    { IDC_MAPPING_CHANNELS, &SExportOptions::exportMappingChannel },
    { IDC_TANGENT_SPACE, &SExportOptions::bTangentSpace },
    { IDC_INTERLEAVE, &SExportOptions::bInterleaved },
    { IDC_EXP_SKIN, &SExportOptions::exportSkin },
    { IDC_INDEXED, &SExportOptions::bIndexed },
    { IDC_SORT_VERTICES, &SExportOptions::bSortVtx },
};

/* Drop-down lists: the selection index is the option's value. */
struct SChoiceOption {
    int nId;
    int SExportOptions::*pOption;
    std::vector<const char *> entries;
};
// The position of an entry is the value stored: DirectX is 1 for the coordinate system, and
// Triangle strips is 1 for the primitive type.
const SChoiceOption kChoices[] = {
    { IDC_COORD_SYSTEM, &SExportOptions::cS, { "MAX", "DirectX", "OpenGL" } },
    { IDC_TRI_SORT, &SExportOptions::eTriSort, { "None", "ZorTGeometrySort", "D3DX", "ZorTTriStrip" } },
    { IDC_PRIM_TYPE, &SExportOptions::ePrimType, { "Triangle list", "Triangle strips" } },
};

// Shown as signed numbers, and read back by NumberField with clamping to int.
constexpr SIntOption kNumbers[] = {
    { IDC_STATIC_FRAME, &SExportOptions::staticFrame },
    { IDC_BONE_LIMIT, &SExportOptions::dwBoneLimit },
};

struct STextOption {
    int nId;
    std::string SExportOptions::*pOption;
};
// Fields for the command launched after the export, stored exactly as typed.
constexpr STextOption kCommands[] = {
    { IDC_POST_COMMAND, &SExportOptions::sClPostTarget },
    { IDC_POST_ARGUMENTS, &SExportOptions::sClPostArgs },
    { IDC_POST_DIRECTORY, &SExportOptions::sClPostCWD },
};

struct SToolTip {
    int nId;
    const char *pszText;
};
// CreateToolTips attaches each text to the control with that id.
constexpr SToolTip kToolTips[] = {
    { IDC_FIXED_POINT, "Generate fixed-point values (rather than floating point) for all data - e.g. node positions "
                       "and rotations - does not affect vertices" },
    { IDC_EXP_GEOMETRY, "Export the meshes - vertex and triangle data" },
    { IDC_NORMALS, "Export per-vertex normals" },
    { IDC_EXP_CONTROLLERS, "Export node animation arrays" },
    { IDC_VERTEX_COLORS, "Export per-vertex colours" },
    { IDC_MAPPING_CHANNELS, "Export mapping channels (texture coordinates)" },
    { IDC_EXP_MATERIALS, "Export materials" },
    { IDC_EXP_SKIN, "Export bone weights and indices for skinned meshes" },
    { IDC_EXP_SPLINES, "Export splines" },
    { IDC_MODEL_SPACE, "Use model space for all coordinates (otherwise world space)" },
    { IDC_BONE_GEOMETRY, "Export the visible representations of any exported bones as geometry" },
    { IDC_TRI_SORT, "Sort triangle-indices to improve the performance of a post-TnL cache" },
    { IDC_SORT_VERTICES, "Sort vertices to improve the performance of a vertex-read memory cache" },
    { IDC_TANGENT_SPACE, "Calculate and export tangents and binormals for vertices; uses mapping channel 0" },
    { IDC_PRIM_TYPE, "Export a triangle list, or a list of triangle strips" },
    { IDC_INDEXED, "Use indexed geometry; if not selected, geometry will be de-indexed, producing larger vertex "
                   "arrays and no index array" },
    { IDC_VECTOR_LIST, "Data formats and axis-enables for each vector of the vertices" },
    { IDC_INTERLEAVE, "Interleave vertex data: use Array of Structures rather than Structure of Arrays" },
    { IDC_COORD_SYSTEM, "Select which coordinate system exported data should occupy" },
    { IDC_STATIC_FRAME, "Select a frame of animation to use as the basic position of all objects" },
    { IDC_BONE_LIMIT, "Enter how large a palette of bones may be indexed into when rendering" },
    { IDC_POST_COMMAND, "This file will be launched after the export is complete" },
    { IDC_POST_ARGUMENTS, "These command-line parameters will be used when launching the above file" },
    { IDC_POST_DIRECTORY, "The command will be executed in this directory" },
};

/* The data types that a vector may take: its menu command and the name
 * that the list shows. */
struct SDataType {
    EZorTDataType eType;
    UINT uCommand;
    const char *pszName;
};
// The lookup works in both directions: a vector's type finds its name and menu item, and a chosen
// menu command finds its type.
constexpr SDataType kDataTypes[] = {
    { EZorTDataFloat, ID_FORMAT_FLOAT, "float" },
    { EZorTDataInt, ID_FORMAT_INT, "int" },
    { EZorTDataUShort, ID_FORMAT_USHORT, "unsigned short" },
    { EZorTDataRGBA, ID_FORMAT_RGBA, "RGBA" },
    { EZorTDataARGB, ID_FORMAT_ARGB, "ARGB" },
    { EZorTDataD3DColor, ID_FORMAT_D3DCOLOR, "D3DCOLOR" },
    { EZorTDataUByte4, ID_FORMAT_UBYTE4, "UBYTE4" },
    { EZorTDataDec3N, ID_FORMAT_DEC3N, "DEC3N" },
    { EZorTDataFixed, ID_FORMAT_FIXED, "fixed 16.16" },
    { EZorTDataUByte, ID_FORMAT_UBYTE, "unsigned byte" },
    { EZorTDataShort, ID_FORMAT_SHORT, "short" },
    { EZorTDataShortNorm, ID_FORMAT_SHORT_NORM, "short, normalised" },
    { EZorTDataByte, ID_FORMAT_BYTE, "byte" },
    { EZorTDataByteNorm, ID_FORMAT_BYTE_NORM, "byte, normalised" },
};

// Returns the first entry the predicate accepts, or null when none does, for example for a type
// that is not in the table.
template <typename Match> const SDataType *FindType(Match match)
{
    const SDataType *pType = std::find_if(std::begin(kDataTypes), std::end(kDataTypes), match);
    return pType == std::end(kDataTypes) ? nullptr : pType;
}

/* The rows of the vector list and the check box that shows each (0: shown
 * whenever geometry is exported). */
struct SVectorRow {
    const char *pszName;
    SVcOpt SExportOptions::*pVector;
    int nShownBy;
};
// Position is always shown while geometry is exported. Tangent and Binormal share the
// tangent-space box, and the two bone rows share the skin box.
constexpr SVectorRow kVectorRows[] = {
    { "Position", &SExportOptions::sVcOptPos, 0 },
    { "Normal", &SExportOptions::sVcOptNor, IDC_NORMALS },
    { "Tangent", &SExportOptions::sVcOptTan, IDC_TANGENT_SPACE },
    { "Binormal", &SExportOptions::sVcOptBin, IDC_TANGENT_SPACE },
    { "Colour", &SExportOptions::sVcOptCol, IDC_VERTEX_COLORS },
    { "Bone indices", &SExportOptions::sVcOptBoneInd, IDC_EXP_SKIN },
    { "Bone weights", &SExportOptions::sVcOptBoneWt, IDC_EXP_SKIN },
};

/* Images of the list, and its columns: the vector, its type and the four
 * component switches. */
enum { kImageCube, kImageCross, kImageTick };
// The bitmaps are added in enum order, so kImageCube, kImageCross and kImageTick index them.
const char *const kImageBitmaps[] = { "BMP_CUBE13", "BMP_CROSS13", "BMP_TICK13" };
constexpr int kImageSize = 13;
struct SColumn {
    const char *pszTitle;
    int cx;
};
// Columns 0 and 1 show the vector and its type; columns 2 to 5 show components 0 to 3.
constexpr SColumn kColumns[] = { { "Vector", 100 }, { "Type", 100 }, { "a0", 30 },
                                 { "a1", 30 },      { "a2", 30 },    { "a3", 30 } };
constexpr int kTypeColumn = 1, kFirstComponentColumn = 2;

/* Controls that exist for geometry only. */
constexpr int kGeometryControls[] = { IDC_NORMALS,    IDC_VERTEX_COLORS, IDC_MAPPING_CHANNELS, IDC_TANGENT_SPACE,
                                      IDC_INTERLEAVE, IDC_VECTOR_LIST,   IDC_EXP_SKIN,         IDC_PRIM_TYPE,
                                      IDC_INDEXED,    IDC_TRI_SORT,      IDC_SORT_VERTICES };
/* Check boxes that change which rows the list holds. */
constexpr int kRowSwitches[] = { IDC_NORMALS,          IDC_EXP_GEOMETRY, IDC_VERTEX_COLORS,
                                 IDC_MAPPING_CHANNELS, IDC_EXP_SKIN,     IDC_TANGENT_SPACE };
// NumberField reads at most 2047 characters plus the NUL.
constexpr size_t kNumberTextMax = 2048;

// Valid only after Initialise has stored the state pointer in DWLP_USER.
SDialogState &State(HWND hDlg)
{
    return *reinterpret_cast<SDialogState *>(GetWindowLongPtr(hDlg, DWLP_USER));
}

bool Checked(HWND hDlg, int nId)
{
    return IsDlgButtonChecked(hDlg, nId) == BST_CHECKED;
}

HWND List(HWND hDlg)
{
    return GetDlgItem(hDlg, IDC_VECTOR_LIST);
}

// uMask picks whether the text or the image is written, so either can change without touching the
// other.
void SetCell(HWND hList, int nRow, int nColumn, const char *pszText, int iImage, UINT uMask)
{
    LVITEM item{};
    item.mask = uMask;
    item.iItem = nRow;
    item.iSubItem = nColumn;
    item.pszText = const_cast<LPTSTR>(pszText);
    item.iImage = iImage;
    ListView_SetItem(hList, &item);
}

// The row's lParam is the SVcOpt pointer that AddRow stored; the result is null when the row
// cannot be read.
SVcOpt *RowVector(HWND hList, int nRow)
{
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = nRow;
    return ListView_GetItem(hList, &item) ? reinterpret_cast<SVcOpt *>(item.lParam) : nullptr;
}

// Rows are appended at the end, so the order of the calls is the order shown.
void AddRow(HWND hList, const std::string &name, SVcOpt &vector)
{
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = ListView_GetItemCount(hList);
    item.pszText = const_cast<LPTSTR>(name.c_str());
    item.iImage = kImageCube;
    item.lParam = reinterpret_cast<LPARAM>(&vector);
    ListView_InsertItem(hList, &item);
}

// Rows follow the check boxes rather than the working options, so a box's new state shows before
// OK stores it. With geometry off, the list is left empty.
void RebuildRows(HWND hDlg)
{
    HWND hList = List(hDlg);
    SExportOptions &working = State(hDlg).working;
    ListView_DeleteAllItems(hList);
    if (!Checked(hDlg, IDC_EXP_GEOMETRY))
        return;
    for (const SVectorRow &row : kVectorRows)
        if (row.nShownBy == 0 || Checked(hDlg, row.nShownBy))
            AddRow(hList, row.pszName, working.*row.pVector);
    // Mapping channels add eight rows, UVW0 to UVW7, one for each psVcOptUVW entry.
    if (Checked(hDlg, IDC_MAPPING_CHANNELS))
        for (int i = 0; i < 8; ++i)
            AddRow(hList, "UVW" + std::to_string(i), working.psVcOptUVW[i]);
}

// Only the type and component cells are rewritten; the vector names stay as AddRow set them.
void RefreshCells(HWND hDlg)
{
    HWND hList = List(hDlg);
    for (int r = 0; r < ListView_GetItemCount(hList); ++r) {
        const SVcOpt *pVector = RowVector(hList, r);
        const SDataType *pType = FindType([&](const SDataType &t) { return t.eType == pVector->eType; });
        SetCell(hList, r, kTypeColumn, pType ? pType->pszName : "", 0, LVIF_TEXT);
        for (int k = 0; k < 4; ++k) {
            // Bits 4 to 7 of nEnable hide components and bits 0 to 3 switch them on. With 0x83,
            // components 0 and 1 show a tick, component 2 a cross and component 3 no image.
            const bool bOffered = !(pVector->nEnable & (0x10 << k));
            const int iImage = !bOffered ? I_IMAGENONE : (pVector->nEnable & (1 << k)) ? kImageTick : kImageCross;
            SetCell(hList, r, kFirstComponentColumn + k, "", iImage, LVIF_IMAGE);
        }
    }
}

// The geometry controls follow the geometry box; the bone limit and its label also need the skin
// box.
void ApplyEnableRules(HWND hDlg)
{
    const bool bGeometry = Checked(hDlg, IDC_EXP_GEOMETRY);
    for (int nId : kGeometryControls)
        EnableWindow(GetDlgItem(hDlg, nId), bGeometry);
    const bool bBones = bGeometry && Checked(hDlg, IDC_EXP_SKIN);
    EnableWindow(GetDlgItem(hDlg, IDC_BONE_LIMIT), bBones);
    EnableWindow(GetDlgItem(hDlg, IDC_BONE_LIMIT_LABEL), bBones);
    const SExportOptions &working = State(hDlg).working;
    // The command fields are rewritten from the working options on every call.
    for (const STextOption &command : kCommands)
        SetDlgItemText(hDlg, command.nId, (working.*command.pOption).c_str());
    RefreshCells(hDlg);
}

void SetUpList(HWND hDlg)
{
    HWND hList = List(hDlg);
    // Sub-item images are needed so the component columns can show the tick and cross.
    ListView_SetExtendedListViewStyle(hList, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES);
    // The images are 13 by 13 pixels, with magenta (255, 0, 255) as the transparent colour.
    HIMAGELIST hImages = ImageList_Create(kImageSize, kImageSize, ILC_COLOR24 | ILC_MASK, 3, 0);
    for (const char *pszBitmap : kImageBitmaps) {
        HBITMAP hBitmap = LoadBitmap(State(hDlg).hModule, pszBitmap);
        ImageList_AddMasked(hImages, hBitmap, RGB(255, 0, 255));
        DeleteObject(hBitmap);
    }
    ListView_SetImageList(hList, hImages, LVSIL_SMALL);
    // Each column is centred, and its sub-item number equals its position.
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        LVCOLUMN column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_CENTER;
        column.cx = kColumns[c].cx;
        column.pszText = const_cast<LPTSTR>(kColumns[c].pszTitle);
        column.iSubItem = c;
        ListView_InsertColumn(hList, c, &column);
    }
    // The rows are added last, once the columns and images exist.
    RebuildRows(hDlg);
}

void CreateToolTips(HWND hDlg)
{
    // The tool-tip window is owned by the dialog, so it is destroyed along with the dialog.
    HWND hTip =
        CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                       CW_USEDEFAULT, CW_USEDEFAULT, hDlg, nullptr, State(hDlg).hModule, nullptr);
    for (const SToolTip &tip : kToolTips) {
        TOOLINFO tool{};
        tool.cbSize = sizeof tool;
        // TTF_IDISHWND makes uId the control's window, and TTF_SUBCLASS lets the tool tip watch
        // that control's mouse messages itself, so the dialog relays none.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = hDlg;
        tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(hDlg, tip.nId));
        tool.lpszText = const_cast<LPTSTR>(tip.pszText);
        SendMessage(hTip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // Tips stay for 5000 ms, and the 300-pixel maximum width makes long texts wrap.
    SendMessage(hTip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 5000);
    SendMessage(hTip, TTM_SETMAXTIPWIDTH, 0, 300);
}

void Initialise(HWND hDlg, SDialogState &state)
{
    // Stored first, since every later step reaches the state through State(hDlg).
    SetWindowLongPtr(hDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
    SetWindowText(hDlg, (std::string(state.pszPluginName) + " - " + state.pszVersion).c_str());
    const SExportOptions &working = state.working;
    for (const SIntOption &number : kNumbers)
        SetDlgItemInt(hDlg, number.nId, static_cast<UINT>(working.*number.pOption), TRUE);
    for (const SIntOption &check : kChecks)
        CheckDlgButton(hDlg, check.nId, working.*check.pOption ? BST_CHECKED : BST_UNCHECKED);
    for (const SChoiceOption &choice : kChoices) {
        for (const char *pszEntry : choice.entries)
            SendDlgItemMessage(hDlg, choice.nId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszEntry));
        // The stored value is used directly as the selection index.
        SendDlgItemMessage(hDlg, choice.nId, CB_SETCURSEL, static_cast<WPARAM>(working.*choice.pOption), 0);
    }
    SetUpList(hDlg);
    CreateToolTips(hDlg);
    // Run after the list and the tool tips exist, since it refreshes the list cells.
    ApplyEnableRules(hDlg);
}

/* A number field's value by the C rule of atoi, kept within int. */
int NumberField(HWND hDlg, int nId)
{
    char text[kNumberTextMax];
    GetDlgItemText(hDlg, nId, text, sizeof text);
    // strtoll skips leading blanks and stops at the first non-digit: " -42x" gives -42, "abc"
    // gives 0, and 5000000000 is clamped to INT_MAX.
    return static_cast<int>(std::clamp<long long>(std::strtoll(text, nullptr, 10), INT_MIN, INT_MAX));
}

std::string TextField(HWND hDlg, int nId)
{
    HWND hField = GetDlgItem(hDlg, nId);
    // One extra character for the NUL that GetWindowText writes; the string is then cut to the
    // count actually copied.
    std::string text(static_cast<size_t>(GetWindowTextLength(hField)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowText(hField, text.data(), static_cast<int>(text.size()))));
    return text;
}

void StoreControls(HWND hDlg, SDialogState &state)
{
    SExportOptions &working = state.working;
    // Every value goes into the working copy first; the caller's options change only in the last
    // step.
    for (const SIntOption &check : kChecks)
        working.*check.pOption = Checked(hDlg, check.nId) ? 1 : 0;
    for (const SChoiceOption &choice : kChoices) {
        const LRESULT nSelection = SendDlgItemMessage(hDlg, choice.nId, CB_GETCURSEL, 0, 0);
        // With no selection, the working value stays as it was.
        if (nSelection != CB_ERR)
            working.*choice.pOption = static_cast<int>(nSelection);
    }
    for (const SIntOption &number : kNumbers)
        working.*number.pOption = NumberField(hDlg, number.nId);
    for (const STextOption &command : kCommands)
        working.*command.pOption = TextField(hDlg, command.nId);
    state.options = working;
}

void ShowAbout(HWND hDlg)
{
    const SDialogState &state = State(hDlg);
    const std::string text = std::string(state.pszPluginName) + "  Version " + state.pszVersion +
                             "\n\nData exporter from Vexar.\n" + kAuthorContact + "\n" + kMakerWebAddress;
    // The caption is joined at compile time, so kPluginName is a string literal here.
    MessageBox(hDlg, text.c_str(), "About " kPluginName, MB_OK | MB_ICONINFORMATION);
}

/* A click on a component switch that the vector offers. */
void ClickList(HWND hDlg, const NMITEMACTIVATE &click)
{
    // k is the component of the clicked column: column 2 is component 0 and column 5 is component
    // 3.
    const int k = click.iSubItem - kFirstComponentColumn;
    SVcOpt *pVector = click.iItem >= 0 ? RowVector(List(hDlg), click.iItem) : nullptr;
    // Clicks on the name or type columns, below the rows, or on a hidden component change nothing.
    if (!pVector || k < 0 || k > 3 || (pVector->nEnable & (0x10 << k)))
        return;
    // XOR flips the component's bit: for component 0, 0x83 becomes 0x82.
    pVector->nEnable ^= 1 << k;
    ApplyEnableRules(hDlg);
}

void ShowTypeMenu(HWND hDlg, LPARAM lParam)
{
    HWND hList = List(hDlg);
    // The point arrives in screen coordinates. It is converted to the list's client coordinates
    // only for the hit test; the menu opens at the screen point.
    POINT at = { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    LVHITTESTINFO hit{};
    hit.pt = at;
    ScreenToClient(hList, &hit.pt);
    const int nRow = ListView_HitTest(hList, &hit);
    SVcOpt *pVector = nRow >= 0 ? RowVector(hList, nRow) : nullptr;
    if (!pVector)
        return;
    HMENU hMenu = LoadMenu(State(hDlg).hModule, MAKEINTRESOURCE(IDR_FORMAT_MENU));
    HMENU hPopup = GetSubMenu(hMenu, 0);
    // The vector's current type is ticked in the menu.
    if (const SDataType *pType = FindType([&](const SDataType &t) { return t.eType == pVector->eType; }))
        CheckMenuItem(hPopup, pType->uCommand, MF_BYCOMMAND | MF_CHECKED);
    // TPM_RETURNCMD returns the chosen command instead of posting it. A dismissed menu returns 0,
    // which matches no type, so nothing changes.
    const UINT uCommand = static_cast<UINT>(
        TrackPopupMenu(hPopup, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, hDlg, nullptr));
    // The popup belongs to hMenu, so destroying hMenu frees both.
    DestroyMenu(hMenu);
    if (const SDataType *pType = FindType([&](const SDataType &t) { return t.uCommand == uCommand; })) {
        pVector->eType = pType->eType;
        RefreshCells(hDlg);
    }
}

bool SwitchesRows(int nId)
{
    return std::find(std::begin(kRowSwitches), std::end(kRowSwitches), nId) != std::end(kRowSwitches);
}

} // namespace

// Returns TRUE for messages it handles and FALSE to let the default dialog handling run.
INT_PTR CALLBACK OptionsDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_INITDIALOG:
        // lParam is the SDialogState that ShowOptionsDialog passed to DialogBoxParam.
        Initialise(hDlg, *reinterpret_cast<SDialogState *>(lParam));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // OK stores the controls before closing. Cancel closes without storing, so the
            // caller's options stay as they were.
            StoreControls(hDlg, State(hDlg));
            EndDialog(hDlg, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(hDlg, IDCANCEL);
            return TRUE;
        case IDC_ABOUT:
            ShowAbout(hDlg);
            return TRUE;
        default:
            // Only clicks on row-switching boxes are handled here: the rows change first, then the
            // enable rules and cells follow the new rows.
            if (HIWORD(wParam) == BN_CLICKED && SwitchesRows(LOWORD(wParam))) {
                RebuildRows(hDlg);
                ApplyEnableRules(hDlg);
                return TRUE;
            }
            return FALSE;
        }
    case WM_NOTIFY: {
        const auto *pHeader = reinterpret_cast<const NMHDR *>(lParam);
        // Only left clicks on the vector list act; the notification carries the clicked row and
        // column.
        if (pHeader->idFrom == IDC_VECTOR_LIST && pHeader->code == NM_CLICK)
            ClickList(hDlg, *reinterpret_cast<const NMITEMACTIVATE *>(lParam));
        return TRUE;
    }
    case WM_CONTEXTMENU:
        // wParam is the window that was clicked, so the menu opens only over the vector list.
        if (reinterpret_cast<HWND>(wParam) == List(hDlg))
            ShowTypeMenu(hDlg, lParam);
        return TRUE;
    default:
        return FALSE;
    }
}

bool ShowOptionsDialog(SExportOptions &options, HWND hOwner, HINSTANCE hModule, const char *pszPluginName,
                       const char *pszVersion)
{
    RegisterPluginResources();
    // The reference and the working copy both start from the caller's options.
    SDialogState state{ options, options, hModule, pszPluginName, pszVersion };
    const INT_PTR nResult = DialogBoxParam(hModule, MAKEINTRESOURCE(IDD_PANEL), hOwner, OptionsDialogProc,
                                           reinterpret_cast<LPARAM>(&state));
    // -1 means the dialog could not be created; the user then chooses whether to export with the
    // options as they are.
    if (nResult == -1)
        return MessageBox(nullptr, "Error displaying exporter dialog box!\n\nContinue with export?", pszPluginName,
                          MB_YESNO | MB_ICONQUESTION) == IDYES;
    // True only when OK closed the dialog.
    return nResult == IDOK;
}
