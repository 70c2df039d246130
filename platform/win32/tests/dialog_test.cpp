/*
 * Tests a simulated Win32 dialog layer by running one registered dialog template through
 * DialogBoxParam with a logging dialog procedure. SetUpTestSuite registers the dialog, menu and
 * bitmap resources once. SetUp clears the simulator's records and the shared log before each test.
 * Each test queues scripted user actions with ScriptDialog before calling Run. The simulator
 * replays them while the dialog is open. The test then compares the procedure's log and the
 * simulator's records of dialogs, image lists, tooltips and popup menus against expected values.
 */
#include <gtest/gtest.h>

#include <commctrl.h>
#include <rcscript.h>
#include <win32sim.h>
#include <windowsx.h>

#include <string>
#include <vector>

namespace {

// Control IDs used in the template. KCheck is both the first control and the only one with
// WS_TABSTOP, and the first test expects WM_INITDIALOG to name it in wParam.
enum { KCheck = 10, KNumber = 11, KChoice = 12, KList = 13, KDisabled = 14 };
constexpr WORD KDialog = 200, KMenu = 300;

/* A dialog whose procedure logs what reaches it and ends with OK or
 * Cancel; the list view gets two columns and two rows. */
class DialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Three groups are registered: dialog templates, menus and bitmaps. BMP_TWO is 26 by 13 so
        // that a 13 by 13 image list cuts it into exactly two images (26 / 13 = 2).
        RegisterResources({ { { KDialog,
                                "Test",
                                "MS Sans Serif",
                                8,
                                { { "BUTTON", "Check", KCheck, BS_AUTOCHECKBOX | WS_TABSTOP, { 0, 0, 50, 10 } },
                                  { "EDIT", "", KNumber, ES_NUMBER, { 0, 20, 50, 30 } },
                                  { "COMBOBOX", "", KChoice, CBS_DROPDOWNLIST, { 0, 40, 50, 50 } },
                                  { WC_LISTVIEW, "", KList, LVS_REPORT, { 10, 60, 210, 160 } },
                                  { "BUTTON", "Off", KDisabled, WS_DISABLED, { 0, 170, 50, 180 } },
                                  { "BUTTON", "&OK", IDOK, BS_DEFPUSHBUTTON, { 0, 190, 50, 200 } } } } },
                            { { KMenu, { { "Popup", 0, { { "One", 501, {} }, { "Two", 502, {} } } } } } },
                            { { "BMP_TWO", 26, 13 } } });
    }

    void SetUp() override
    {
        // The simulator keeps records across tests, and log is static. Both must be emptied here,
        // or counts such as Dialogs().size() == 1 and log indexes would include earlier tests.
        win32sim::Reset();
        log.clear();
    }

    // Handled messages return TRUE. Every entry pushed onto log is a string that the tests compare
    // exactly, so the formats below must not change.
    static INT_PTR CALLBACK Procedure(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        switch (uMsg) {
        case WM_INITDIALOG: {
            log.push_back("init " + std::to_string(GetDlgCtrlID(reinterpret_cast<HWND>(wParam))));
            // Keeps the lParam given to Run so that an Inspect step can read it back, as 42,
            // through DWLP_USER.
            SetWindowLongPtr(hDlg, DWLP_USER, lParam);
            // Two strings are added so that Choose(KChoice, 1) has an index 1 to select.
            SendDlgItemMessage(hDlg, KChoice, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
            SendDlgItemMessage(hDlg, KChoice, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b"));
            HWND hList = GetDlgItem(hDlg, KList);
            for (int c = 0; c < 2; ++c) {
                // Fields in order are mask, fmt, cx, pszText, cchTextMax and iSubItem. Two
                // 100-wide columns span the 200-pixel list (x 10 to 210), so a cell in column 2
                // falls outside every column.
                LVCOLUMN column{ LVCF_WIDTH | LVCF_TEXT, LVCFMT_CENTER, 100, const_cast<LPTSTR>("col"), 0, c };
                ListView_InsertColumn(hList, c, &column);
            }
            for (int r = 0; r < 2; ++r) {
                // Only rows 0 and 1 exist. A cell in row 2 hits no item, which the cell cases
                // expect as -1.
                LVITEM item{ LVIF_TEXT, r, 0, 0, 0, const_cast<LPTSTR>("row"), 0, 0, 0 };
                ListView_InsertItem(hList, &item);
            }
            return TRUE;
        }
        case WM_COMMAND:
            // Logs the control ID and the notification code. For example, an OK click logs
            // "command 1 0" and the combo selection logs "command 12 1".
            log.push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
            // Only OK and Cancel end the dialog, and the ID passed to EndDialog becomes Run's
            // return value.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
                EndDialog(hDlg, LOWORD(wParam));
            return TRUE;
        case WM_NOTIFY: {
            // lParam is read as NMITEMACTIVATE. Its iItem and iSubItem are what the cell tests
            // expect at log index 1.
            const auto *pClick = reinterpret_cast<const NMITEMACTIVATE *>(lParam);
            log.push_back("click " + std::to_string(pClick->iItem) + " " + std::to_string(pClick->iSubItem));
            return TRUE;
        }
        case WM_CONTEXTMENU: {
            // The context-menu position arrives in screen coordinates. It is converted to the
            // list's client coordinates before the hit test, which works in client coordinates.
            POINT at = { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
            HWND hList = reinterpret_cast<HWND>(wParam);
            ScreenToClient(hList, &at);
            // Fields are pt, flags, iItem and iSubItem. The item fields start at -1, which is the
            // value the miss cases expect to see logged.
            LVHITTESTINFO hit{ at, 0, -1, -1 };
            const int nItem = ListView_SubItemHitTest(hList, &hit);
            log.push_back("menu over " + std::to_string(nItem) + " " + std::to_string(hit.iSubItem));
            return TRUE;
        }
        }
        // Unhandled messages return FALSE so the default dialog handling deals with them.
        return FALSE;
    }

    static INT_PTR Run(LPARAM lParam = 0)
    {
        // The owner handle value is what the first test expects to find in Dialogs()[0].hOwner.
        return DialogBoxParam(nullptr, MAKEINTRESOURCE(KDialog), reinterpret_cast<HWND>(0x5), Procedure, lParam);
    }

    // inline static, because the static Procedure callback has no object to reach and must still
    // append to one shared log.
    static inline std::vector<std::string> log;
};

TEST_F(DialogTest, ScriptedActionsReachTheProcedureAsUserInput)
{
    int state = 0;
    // Scripted steps run in order while the dialog is open. Typing "1a2" into the ES_NUMBER edit
    // is expected to leave "12", and the click on the WS_DISABLED button is expected to produce no
    // command. Inspect runs inside the open dialog, and setting state proves that it ran.
    win32sim::ScriptDialog({ win32sim::Click(KCheck), win32sim::Type(KNumber, "1a2"), win32sim::Choose(KChoice, 1),
                             win32sim::Click(KDisabled), win32sim::Inspect([&](HWND hDlg) {
                                 char text[8];
                                 GetDlgItemText(hDlg, KNumber, text, sizeof text);
                                 EXPECT_STREQ(text, "12");
                                 EXPECT_EQ(IsDlgButtonChecked(hDlg, KCheck), UINT(BST_CHECKED));
                                 EXPECT_EQ(SendDlgItemMessage(hDlg, KChoice, CB_GETCURSEL, 0, 0), 1);
                                 EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hDlg, KDisabled)));
                                 EXPECT_EQ(GetWindowLongPtr(hDlg, DWLP_USER), 42);
                                 state = 1;
                             }),
                             win32sim::Click(IDOK) });
    EXPECT_EQ(Run(42), IDOK);
    EXPECT_EQ(state, 1);
    // The typing is expected to produce exactly one EN_CHANGE entry. The disabled button has no
    // entry, and the list ends with the OK command.
    const std::vector<std::string> expected = { "init " + std::to_string(KCheck),
                                                "command " + std::to_string(KCheck) + " 0",
                                                "command " + std::to_string(KNumber) + " " + std::to_string(EN_CHANGE),
                                                "command " + std::to_string(KChoice) + " 1", "command 1 0" };
    EXPECT_EQ(log, expected);
    ASSERT_EQ(win32sim::Dialogs().size(), 1u);
    EXPECT_EQ(win32sim::Dialogs()[0].nResult, IDOK);
    EXPECT_EQ(win32sim::Dialogs()[0].caption, "Test");
    EXPECT_EQ(win32sim::Dialogs()[0].hOwner, reinterpret_cast<HWND>(0x5));
}

TEST_F(DialogTest, ADialogLeftOpenIsDismissedWithEscape)
{
    // With no script the simulator dismisses the dialog as if by Escape. IDCANCEL reaches the
    // procedure as "command 2 0" and becomes the result.
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(log.back(), "command 2 0");
}

TEST_F(DialogTest, ADialogThatCannotBeMadeAnswersMinusOne)
{
    // FailNextDialog makes the next dialog fail to be created, and a template ID that was never
    // registered fails the same way. In both cases -1 is returned and the procedure never runs, so
    // log stays empty.
    win32sim::FailNextDialog();
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(999), nullptr, Procedure, 0), -1);
    EXPECT_TRUE(log.empty());
}

// nRow and nColumn name the cell that is clicked. nItem and nSubItem are the item and subitem the
// procedure is expected to log for it.
struct CellCase {
    int nRow, nColumn;
    int nItem, nSubItem;
};

class ListViewClickTest : public DialogTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(ListViewClickTest, ClicksAndContextMenusFindTheCellUnderThePoint)
{
    const CellCase &c = GetParam();
    win32sim::ScriptDialog({ win32sim::ClickCell(KList, c.nRow, c.nColumn),
                             win32sim::RightClickCell(KList, c.nRow, c.nColumn), win32sim::Click(IDOK) });
    Run();
    // log[0] is the init entry, so the left-click lands at index 1 and the right-click at index 2.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[1], "click " + std::to_string(c.nItem) + " " + std::to_string(c.nSubItem));
    EXPECT_EQ(log[2], "menu over " + std::to_string(c.nItem) + " " + std::to_string(c.nSubItem));
}

// Row 2 lies below the two inserted rows and column 2 lies right of the two columns. Both
// therefore expect -1 for item and subitem.
INSTANTIATE_TEST_SUITE_P(Cells, ListViewClickTest,
                         ::testing::Values(CellCase{ 0, 0, 0, 0 }, CellCase{ 1, 1, 1, 1 }, CellCase{ 2, 0, -1, -1 },
                                           CellCase{ 0, 2, -1, -1 }),
                         [](const auto &info) {
                             return "Row" + std::to_string(info.param.nRow) + "Column" +
                                    std::to_string(info.param.nColumn);
                         });

TEST_F(DialogTest, ListViewKeepsCellsAndDestroysItsImageList)
{
    // The list holds 13 by 13 images. Adding the 26 by 13 bitmap yields two images, and the call
    // returns 0, the index of the first one added.
    HIMAGELIST hImages = ImageList_Create(13, 13, ILC_COLOR24 | ILC_MASK, 2, 0);
    HBITMAP hBitmap = LoadBitmap(nullptr, "BMP_TWO");
    EXPECT_EQ(ImageList_AddMasked(hImages, hBitmap, RGB(255, 0, 255)), 0);
    EXPECT_EQ(ImageList_GetImageCount(hImages), 2);
    // ImageName reports which bitmap image 1 came from.
    EXPECT_EQ(win32sim::ImageName(hImages, 1), "BMP_TWO");
    DeleteObject(hBitmap);
    EXPECT_EQ(LoadBitmap(nullptr, "BMP_NONE"), nullptr);

    win32sim::ScriptDialog({ win32sim::Inspect([&](HWND hDlg) {
                                 HWND hList = GetDlgItem(hDlg, KList);
                                 // The return value is the previous small image list, and there is
                                 // none yet.
                                 EXPECT_EQ(ListView_SetImageList(hList, hImages, LVSIL_SMALL), nullptr);
                                 // Fields are mask, iItem, iSubItem, state, stateMask, pszText,
                                 // cchTextMax, iImage and lParam. This sets row 1, subitem 1 to
                                 // text "x" and image 1.
                                 LVITEM set{ LVIF_TEXT | LVIF_IMAGE, 1, 1, 0, 0, const_cast<LPTSTR>("x"), 0, 1, 0 };
                                 EXPECT_TRUE(ListView_SetItem(hList, &set));
                                 char text[8] = "";
                                 LVITEM get{ LVIF_TEXT | LVIF_IMAGE, 1, 1, 0, 0, text, sizeof text, 0, 0 };
                                 EXPECT_TRUE(ListView_GetItem(hList, &get));
                                 EXPECT_STREQ(text, "x");
                                 EXPECT_EQ(get.iImage, 1);
                                 // Subitem 0 of the same row was never given an image, so it is
                                 // expected to report I_IMAGENONE.
                                 get.iSubItem = 0;
                                 ListView_GetItem(hList, &get);
                                 EXPECT_EQ(get.iImage, I_IMAGENONE);
                                 // Subitem 2 lies past the two columns, so setting it fails.
                                 set.iSubItem = 2;
                                 EXPECT_FALSE(ListView_SetItem(hList, &set));
                             }),
                             win32sim::Click(IDOK) });
    Run();
    // Once the dialog closes, the test expects the list view to have destroyed the image list it
    // was given. The count then reads 0 and a second destroy fails.
    EXPECT_EQ(ImageList_GetImageCount(hImages), 0);
    EXPECT_FALSE(ImageList_Destroy(hImages));
}

TEST_F(DialogTest, ToolTipsBelongToTheirControls)
{
    win32sim::ScriptDialog({ win32sim::Inspect([](HWND hDlg) {
                                 // The tooltip is owned by the dialog, and WS_EX_TOPMOST is
                                 // expected to show up as bTopmost.
                                 HWND hTip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP,
                                                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                                            hDlg, nullptr, nullptr, nullptr);
                                 TOOLINFO tool{};
                                 // With TTF_IDISHWND, uId holds the control's window handle. That
                                 // is why ToolTipOf can find the tool by the check box handle.
                                 tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
                                 tool.hwnd = hDlg;
                                 tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(hDlg, KCheck));
                                 tool.lpszText = const_cast<LPTSTR>("Checks");
                                 EXPECT_TRUE(SendMessage(hTip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool)));
                                 SendMessage(hTip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 5000);
                                 SendMessage(hTip, TTM_SETMAXTIPWIDTH, 0, 300);
                                 const auto tip = win32sim::ToolTipOf(GetDlgItem(hDlg, KCheck));
                                 ASSERT_TRUE(tip);
                                 EXPECT_EQ(tip->text, "Checks");
                                 EXPECT_EQ(tip->nAutoPop, 5000);
                                 EXPECT_EQ(tip->nMaxWidth, 300);
                                 EXPECT_TRUE(tip->bTopmost);
                                 // A control that never had a tool added finds no tooltip.
                                 EXPECT_FALSE(win32sim::ToolTipOf(GetDlgItem(hDlg, KNumber)));
                             }),
                             win32sim::Click(IDOK) });
    Run();
}

TEST_F(DialogTest, PopUpMenusShowTheirChecksAndReturnTheScriptedChoice)
{
    HMENU hMenu = LoadMenu(nullptr, MAKEINTRESOURCE(KMenu));
    ASSERT_NE(hMenu, nullptr);
    HMENU hPopup = GetSubMenu(hMenu, 0);
    // CheckMenuItem returns the item's previous check state, and for a command ID that is not in
    // the menu it returns -1.
    EXPECT_EQ(CheckMenuItem(hPopup, 502, MF_BYCOMMAND | MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(hPopup, 999, MF_BYCOMMAND | MF_CHECKED), DWORD(-1));
    // Answers are used one per TrackPopupMenu call. 777 is not a command in the menu and is
    // expected to give 0. Once the answers run out, the next call also gives 0.
    win32sim::AnswerMenus({ 501, 777 });
    EXPECT_EQ(TrackPopupMenu(hPopup, TPM_RETURNCMD, 3, 4, 0, nullptr, nullptr), 501);
    EXPECT_EQ(TrackPopupMenu(hPopup, TPM_RETURNCMD, 3, 4, 0, nullptr, nullptr), 0);
    EXPECT_EQ(TrackPopupMenu(hPopup, TPM_RETURNCMD, 3, 4, 0, nullptr, nullptr), 0);
    // Each TrackPopupMenu call is recorded, including its item texts and check states at that
    // moment and the x, y position passed in.
    const auto &menus = win32sim::PopupMenus();
    ASSERT_EQ(menus.size(), 3u);
    ASSERT_EQ(menus[0].items.size(), 2u);
    EXPECT_FALSE(menus[0].items[0].bChecked);
    EXPECT_TRUE(menus[0].items[1].bChecked);
    EXPECT_EQ(menus[0].items[1].text, "Two");
    EXPECT_EQ(menus[0].at.x, 3);
    EXPECT_EQ(menus[1].uChosen, 0u);
    EXPECT_TRUE(DestroyMenu(hMenu));
    // The handle is gone after the first DestroyMenu, so the second call fails.
    EXPECT_FALSE(DestroyMenu(hMenu));
}

} // namespace
