/*
 * Drives ShowOptionsDialog through scripted win32sim actions and checks both what the dialog shows
 * and what it writes back to SExportOptions. Each test queues clicks, typing, menu answers and
 * Inspect callbacks, then Show runs the dialog against the fixture's options. Inspect callbacks
 * read the live controls mid-script: the vector list rows and cells, the edit fields, the combo
 * boxes and the tool tips. The option values are compared after the dialog returns. The dialog
 * returns true only after an OK click; Cancel, a script that ends without OK, and a declined
 * failure prompt all leave it returning false.
 */
#include <gtest/gtest.h>

#include <commctrl.h>
#include <win32sim.h>

#include <string>
#include <vector>

#include "options_dialog.h"
#include "resource.h"

namespace {

using win32sim::Click;
using win32sim::Inspect;

// Sub-item indices in the vector list: column 0 holds the row name, KColumnType the data type, and
// the component switches start at KColumnA0. KCross and KTick are indices into the list's small
// image list.
constexpr int KColumnType = 1, KColumnA0 = 2;
constexpr int KCross = 1, KTick = 2;

// Reads the text of one list cell through LVIF_TEXT; a missing row or cell leaves the
// zero-initialised buffer, so the result is "".
std::string CellText(HWND hDlg, int nRow, int nColumn)
{
    char text[64] = "";
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.iItem = nRow;
    item.iSubItem = nColumn;
    item.pszText = text;
    // sizeof gives 64 characters, so longer cell texts come back cut to 63.
    item.cchTextMax = sizeof text;
    ListView_GetItem(GetDlgItem(hDlg, IDC_VECTOR_LIST), &item);
    return text;
}

// Returns the image index of one cell: KTick or KCross for an offered component, I_IMAGENONE for
// one that is not offered.
int CellImage(HWND hDlg, int nRow, int nColumn)
{
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = nRow;
    item.iSubItem = nColumn;
    ListView_GetItem(GetDlgItem(hDlg, IDC_VECTOR_LIST), &item);
    return item.iImage;
}

// Collects the column-0 names of all rows, top to bottom, re-reading the item count on each pass.
std::vector<std::string> RowNames(HWND hDlg)
{
    std::vector<std::string> names;
    for (int r = 0; r < ListView_GetItemCount(GetDlgItem(hDlg, IDC_VECTOR_LIST)); ++r)
        names.push_back(CellText(hDlg, r, 0));
    return names;
}

// Appends the eight mapping-channel rows UVW0 to UVW7 that follow the fixed rows whenever mapping
// channels are on.
std::vector<std::string> WithChannels(std::vector<std::string> names)
{
    for (int i = 0; i < 8; ++i)
        names.push_back("UVW" + std::to_string(i));
    return names;
}

// Sizes the buffer to the reported length plus one for the terminator, then shrinks it to the
// count GetDlgItemText actually copied.
std::string FieldText(HWND hDlg, int nId)
{
    std::string text(GetWindowTextLength(GetDlgItem(hDlg, nId)) + 1, '\0');
    text.resize(GetDlgItemText(hDlg, nId, text.data(), int(text.size())));
    return text;
}

class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override { win32sim::Reset(); }

    // Queues the given actions behind any already scripted and runs the dialog modally with owner
    // 0x77, which the tests check as the recorded owner; the two strings become the caption and
    // the About text.
    bool Show(std::initializer_list<win32sim::DialogAction> actions)
    {
        win32sim::ScriptDialog(actions);
        return ShowOptionsDialog(options, reinterpret_cast<HWND>(0x77), nullptr, "ZorMAXExport", "1.04");
    }

    SExportOptions options;
};

// Options set beforehand must show in the controls on opening, and all 24 listed controls must
// carry a tool tip.
TEST_F(OptionsDialogTest, ShowsTheOptionsWithCaptionAndToolTips)
{
    options.staticFrame = 12;
    options.cS = 2;
    options.eTriSort = 3;
    options.bFixedPoint = 1;
    options.sClPostArgs = "-v";
    bool bInspected = false;
    EXPECT_FALSE(Show({ Inspect([&](HWND hDlg) {
        char caption[64];
        GetWindowText(hDlg, caption, sizeof caption);
        EXPECT_STREQ(caption, "ZorMAXExport - 1.04");
        EXPECT_EQ(FieldText(hDlg, IDC_STATIC_FRAME), "12");
        // The bone limit was not set here, so 8 is the default of SExportOptions.
        EXPECT_EQ(FieldText(hDlg, IDC_BONE_LIMIT), "8");
        EXPECT_EQ(FieldText(hDlg, IDC_POST_ARGUMENTS), "-v");
        EXPECT_EQ(IsDlgButtonChecked(hDlg, IDC_FIXED_POINT), UINT(BST_CHECKED));
        EXPECT_EQ(IsDlgButtonChecked(hDlg, IDC_EXP_SKIN), UINT(BST_UNCHECKED));
        // cS and eTriSort are shown as combo selections, so cS = 2 selects entry 2; the
        // triangle-sort combo offers four entries, so 3 is its last.
        EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_COORD_SYSTEM, CB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_TRI_SORT, CB_GETCURSEL, 0, 0), 3);
        EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_TRI_SORT, CB_GETCOUNT, 0, 0), 4);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hDlg, IDC_HELP_BUTTON)));
        const auto tip = win32sim::ToolTipOf(GetDlgItem(hDlg, IDC_POST_DIRECTORY));
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->text, "The command will be executed in this directory");
        EXPECT_EQ(tip->nAutoPop, 5000);
        EXPECT_EQ(tip->nMaxWidth, 300);
        EXPECT_TRUE(tip->bTopmost);
        for (int nId :
             { IDC_FIXED_POINT,      IDC_EXP_GEOMETRY,  IDC_NORMALS,        IDC_EXP_CONTROLLERS, IDC_VERTEX_COLORS,
               IDC_MAPPING_CHANNELS, IDC_EXP_MATERIALS, IDC_EXP_SKIN,       IDC_EXP_SPLINES,     IDC_MODEL_SPACE,
               IDC_BONE_GEOMETRY,    IDC_TRI_SORT,      IDC_SORT_VERTICES,  IDC_TANGENT_SPACE,   IDC_PRIM_TYPE,
               IDC_INDEXED,          IDC_VECTOR_LIST,   IDC_INTERLEAVE,     IDC_COORD_SYSTEM,    IDC_STATIC_FRAME,
               IDC_BONE_LIMIT,       IDC_POST_COMMAND,  IDC_POST_ARGUMENTS, IDC_POST_DIRECTORY })
            EXPECT_TRUE(win32sim::ToolTipOf(GetDlgItem(hDlg, nId))) << nId;
        bInspected = true;
    }) }));
    EXPECT_TRUE(bInspected);
    EXPECT_EQ(win32sim::Dialogs().at(0).hOwner, reinterpret_cast<HWND>(0x77));
}

struct RowCase {
    const char *name;
    std::vector<int> clicks;
    std::vector<std::string> rows;
};

// Each case clicks the listed check boxes in order from the defaults and expects exactly the given
// row names.
class VectorRowsTest : public OptionsDialogTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(VectorRowsTest, FollowTheCheckBoxes)
{
    std::vector<std::string> rows;
    for (int nId : GetParam().clicks)
        win32sim::ScriptDialog({ Click(nId) });
    Show({ Inspect([&](HWND hDlg) { rows = RowNames(hDlg); }) });
    EXPECT_EQ(rows, GetParam().rows);
}

// Defaults give Position, Normal and eight channel rows; unticking Normals or Mapping channels
// removes those rows, ticking tangent space, vertex colours and skin adds five rows in a fixed
// order, and unticking geometry empties the list.
INSTANTIATE_TEST_SUITE_P(Clicks, VectorRowsTest,
                         ::testing::Values(RowCase{ "Defaults", {}, WithChannels({ "Position", "Normal" }) },
                                           RowCase{ "NoNormals", { IDC_NORMALS }, WithChannels({ "Position" }) },
                                           RowCase{ "NoChannels", { IDC_MAPPING_CHANNELS }, { "Position", "Normal" } },
                                           RowCase{ "Everything",
                                                    { IDC_TANGENT_SPACE, IDC_VERTEX_COLORS, IDC_EXP_SKIN },
                                                    WithChannels({ "Position", "Normal", "Tangent", "Binormal",
                                                                   "Colour", "Bone indices", "Bone weights" }) },
                                           RowCase{ "NoGeometry", { IDC_EXP_GEOMETRY }, {} }),
                         [](const auto &info) { return std::string(info.param.name); });

// Unticking geometry must grey out every control that depends on it and empty the list, while
// materials stay enabled; Cancel then keeps exportGeom at 1.
TEST_F(OptionsDialogTest, ClearingGeometryDisablesItsControlsAndKeepsTheOptions)
{
    options.exportSkin = 1;
    EXPECT_FALSE(Show({ Inspect([](HWND hDlg) {
                            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hDlg, IDC_BONE_LIMIT)));
                            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hDlg, IDC_BONE_LIMIT_LABEL)));
                        }),
                        Click(IDC_EXP_GEOMETRY), Inspect([](HWND hDlg) {
                            for (int nId : { IDC_NORMALS, IDC_VERTEX_COLORS, IDC_MAPPING_CHANNELS, IDC_TANGENT_SPACE,
                                             IDC_INTERLEAVE, IDC_VECTOR_LIST, IDC_EXP_SKIN, IDC_PRIM_TYPE, IDC_INDEXED,
                                             IDC_TRI_SORT, IDC_SORT_VERTICES, IDC_BONE_LIMIT, IDC_BONE_LIMIT_LABEL })
                                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hDlg, nId))) << nId;
                            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hDlg, IDC_EXP_MATERIALS)));
                            EXPECT_EQ(ListView_GetItemCount(GetDlgItem(hDlg, IDC_VECTOR_LIST)), 0);
                        }),
                        Click(IDCANCEL) }));
    EXPECT_EQ(options.exportGeom, 1);
}

// Row 0 is Position and row 2 is UVW0, the first channel row after Normal. Position ticks x, y and
// z and has no fourth component; UVW0 ticks u and v, crosses w and has no fourth.
TEST_F(OptionsDialogTest, CellsShowTheComponentSwitches)
{
    Show({ Inspect([](HWND hDlg) {
        EXPECT_EQ(CellText(hDlg, 0, KColumnType), "float");
        const int position[] = { KTick, KTick, KTick, I_IMAGENONE };
        const int uvw[] = { KTick, KTick, KCross, I_IMAGENONE };
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(CellImage(hDlg, 0, KColumnA0 + k), position[k]) << k;
            EXPECT_EQ(CellImage(hDlg, 2, KColumnA0 + k), uvw[k]) << k;
        }
        // The tick image in the small image list is loaded from the bitmap resource BMP_TICK13.
        EXPECT_EQ(win32sim::ImageName(ListView_GetImageList(GetDlgItem(hDlg, IDC_VECTOR_LIST), LVSIL_SMALL), KTick),
                  "BMP_TICK13");
    }) });
}

// Row 0's A1 cell goes from tick to cross and row 2's A2 cell from cross to tick. Row 0's A3 cell
// shows no image and row 2's type column is not a switch, so those clicks must change nothing; OK
// then stores the resulting masks.
TEST_F(OptionsDialogTest, ClicksToggleOfferedComponentsOnly)
{
    EXPECT_TRUE(Show({ win32sim::ClickCell(IDC_VECTOR_LIST, 0, KColumnA0 + 1),
                       win32sim::ClickCell(IDC_VECTOR_LIST, 0, KColumnA0 + 3),
                       win32sim::ClickCell(IDC_VECTOR_LIST, 2, KColumnA0 + 2),
                       win32sim::ClickCell(IDC_VECTOR_LIST, 2, KColumnType), Inspect([](HWND hDlg) {
                           EXPECT_EQ(CellImage(hDlg, 0, KColumnA0 + 1), KCross);
                           EXPECT_EQ(CellImage(hDlg, 2, KColumnA0 + 2), KTick);
                       }),
                       Click(IDOK) }));
    EXPECT_EQ(options.sVcOptPos.nEnable, 0x85);
    EXPECT_EQ(options.psVcOptUVW[0].nEnable, 0x87);
}

struct TypeCase {
    UINT uCommand;
    EZorTDataType eType;
    const char *name;
};

class DataTypeMenuTest : public OptionsDialogTest, public ::testing::WithParamInterface<TypeCase> {};

// Right-clicking row 1 (Normal) in the type column opens a 14-item popup with Float, the current
// type, as the only checked item. The answered command renames the cell and, on OK, sets
// sVcOptNor.eType.
TEST_P(DataTypeMenuTest, SetsTheRowsType)
{
    std::string shown;
    win32sim::AnswerMenus({ GetParam().uCommand });
    EXPECT_TRUE(Show({ win32sim::RightClickCell(IDC_VECTOR_LIST, 1, KColumnType),
                       Inspect([&](HWND hDlg) { shown = CellText(hDlg, 1, KColumnType); }), Click(IDOK) }));
    EXPECT_EQ(shown, GetParam().name);
    EXPECT_EQ(options.sVcOptNor.eType, GetParam().eType);

    const auto &menus = win32sim::PopupMenus();
    ASSERT_EQ(menus.size(), 1u);
    ASSERT_EQ(menus[0].items.size(), 14u);
    EXPECT_EQ(menus[0].items[0].text, "Float");
    EXPECT_TRUE(menus[0].items[0].bChecked);
    for (size_t i = 1; i < menus[0].items.size(); ++i)
        EXPECT_FALSE(menus[0].items[i].bChecked);
}

INSTANTIATE_TEST_SUITE_P(Commands, DataTypeMenuTest,
                         ::testing::Values(TypeCase{ ID_FORMAT_DEC3N, EZorTDataDec3N, "DEC3N" },
                                           TypeCase{ ID_FORMAT_FIXED, EZorTDataFixed, "fixed 16.16" },
                                           TypeCase{ ID_FORMAT_RGBA, EZorTDataRGBA, "RGBA" },
                                           TypeCase{ ID_FORMAT_USHORT, EZorTDataUShort, "unsigned short" },
                                           TypeCase{ ID_FORMAT_BYTE, EZorTDataByte, "byte" },
                                           TypeCase{ ID_FORMAT_SHORT_NORM, EZorTDataShortNorm, "short, normalised" }),
                         [](const auto &info) { return "Command" + std::to_string(info.param.uCommand); });

// Row 30 does not exist, so no popup opens; the popup for row 0 is dismissed with 0, so exactly
// one menu is recorded and the position type stays Float.
TEST_F(OptionsDialogTest, AMenuOverNoRowOrDismissedChangesNothing)
{
    win32sim::AnswerMenus({ 0 });
    EXPECT_TRUE(Show({ win32sim::RightClickCell(IDC_VECTOR_LIST, 30, KColumnType),
                       win32sim::RightClickCell(IDC_VECTOR_LIST, 0, KColumnType), Click(IDOK) }));
    EXPECT_EQ(win32sim::PopupMenus().size(), 1u);
    EXPECT_EQ(options.sVcOptPos.eType, EZorTDataFloat);
}

// Materials starts on and is toggled off, skin and vertex sorting are toggled on. "4x" is stored
// as 4, so parsing stops at the first non-digit. The 3000-character command must come back whole.
TEST_F(OptionsDialogTest, OkStoresEveryControl)
{
    const std::string longCommand(3000, 'c');
    EXPECT_TRUE(Show({ Click(IDC_EXP_MATERIALS), Click(IDC_EXP_SKIN), Click(IDC_SORT_VERTICES),
                       win32sim::Type(IDC_STATIC_FRAME, "42"), win32sim::Type(IDC_BONE_LIMIT, "4x"),
                       win32sim::Choose(IDC_COORD_SYSTEM, 1), win32sim::Choose(IDC_PRIM_TYPE, 1),
                       win32sim::Choose(IDC_TRI_SORT, 2), win32sim::Type(IDC_POST_COMMAND, longCommand),
                       win32sim::Type(IDC_POST_ARGUMENTS, "\"%s\" -x"), Click(IDOK) }));
    EXPECT_EQ(options.exportMaterials, 0);
    EXPECT_EQ(options.exportSkin, 1);
    EXPECT_EQ(options.bSortVtx, 1);
    EXPECT_EQ(options.staticFrame, 42);
    EXPECT_EQ(options.dwBoneLimit, 4);
    EXPECT_EQ(options.cS, 1);
    EXPECT_EQ(options.ePrimType, 1);
    EXPECT_EQ(options.eTriSort, 2);
    EXPECT_EQ(options.sClPostTarget, longCommand);
    EXPECT_EQ(options.sClPostArgs, "\"%s\" -x");
}

// Toggles, typing, a cell click and a menu choice all touch the options the dialog edits, yet
// Cancel must leave each stored value equal to the copy taken beforehand.
TEST_F(OptionsDialogTest, CancelKeepsTheOptionsAfterAnyEdit)
{
    const SExportOptions before = options;
    win32sim::AnswerMenus({ ID_FORMAT_DEC3N });
    EXPECT_FALSE(Show({ Click(IDC_NORMALS), win32sim::Type(IDC_STATIC_FRAME, "9"),
                        win32sim::ClickCell(IDC_VECTOR_LIST, 0, KColumnA0),
                        win32sim::RightClickCell(IDC_VECTOR_LIST, 0, KColumnType), Click(IDCANCEL) }));
    EXPECT_EQ(options.exportNormals, before.exportNormals);
    EXPECT_EQ(options.staticFrame, before.staticFrame);
    EXPECT_EQ(options.sVcOptPos.nEnable, before.sVcOptPos.nEnable);
    EXPECT_EQ(options.sVcOptPos.eType, before.sVcOptPos.eType);
}

// Ticking a check box that rebuilds the rows reloads the command field from options.sClPostTarget,
// so the text typed before the click is replaced by "viewer".
TEST_F(OptionsDialogTest, ARowSwitchPutsTheStoredCommandBack)
{
    options.sClPostTarget = "viewer";
    std::string shown;
    Show({ win32sim::Type(IDC_POST_COMMAND, "typed"), Click(IDC_NORMALS),
           Inspect([&](HWND hDlg) { shown = FieldText(hDlg, IDC_POST_COMMAND); }) });
    EXPECT_EQ(shown, "viewer");
}

// The About box is owned by the dialog window, so its owner is not null, and its text begins with
// the name and version passed to ShowOptionsDialog.
TEST_F(OptionsDialogTest, AboutShowsTheVersionOwnedByTheDialog)
{
    Show({ Click(IDC_ABOUT) });
    const auto &boxes = win32sim::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "About ZorMAXExport");
    // rfind from position 0 matches only at the start, so the test checks a prefix.
    EXPECT_EQ(boxes[0].text.rfind("ZorMAXExport  Version 1.04\n\nData exporter from Vexar.\n", 0), 0u);
    EXPECT_EQ(boxes[0].uType, MB_OK | MB_ICONINFORMATION);
    EXPECT_NE(boxes[0].hOwner, nullptr);
}

class DialogFailureTest : public OptionsDialogTest, public ::testing::WithParamInterface<int> {};

// When the dialog cannot be created, a Yes/No prompt with no owner asks whether to go on; the call
// returns true only if the answer is IDYES.
TEST_P(DialogFailureTest, AsksWhetherToGoOn)
{
    win32sim::FailNextDialog();
    win32sim::AnswerMessageBoxes({ GetParam() });
    EXPECT_EQ(ShowOptionsDialog(options, nullptr, nullptr, "ZorMAXExport", "1.04"), GetParam() == IDYES);
    const auto &boxes = win32sim::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error displaying exporter dialog box!\n\nContinue with export?");
    EXPECT_EQ(boxes[0].caption, "ZorMAXExport");
    EXPECT_EQ(boxes[0].uType, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(boxes[0].hOwner, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Answers, DialogFailureTest, ::testing::Values(IDYES, IDNO),
                         [](const auto &info) { return std::string(info.param == IDYES ? "Yes" : "No"); });

} // namespace
