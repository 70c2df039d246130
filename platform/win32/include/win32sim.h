/* Control of the Windows stand-in for tests and hosts: what the program
 * showed, how the user answers, the clock and the files' versions. */
#ifndef KIV_WIN32SIM_H
#define KIV_WIN32SIM_H

#include <commctrl.h>
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace win32sim {

struct MessageBoxRecord {
    HWND hOwner;
    std::string text;
    std::string caption;
    UINT uType;
};

/* Every message box shown, in order. */
const std::vector<MessageBoxRecord> &MessageBoxes();

/* Answers for the next message boxes, in order. A box without a scripted
 * answer is dismissed as with Escape: Cancel where there is one, else No,
 * Abort or OK. */
void AnswerMessageBoxes(std::initializer_list<int> answers);

/* The tick count runs in real time from the start of the process until a
 * test sets it; from then on each reading answers the set value and
 * advances it by the step. */
void SetTickCount(DWORD dwMilliseconds, DWORD dwStep = 0);

/* The version that the version information of a file reports; a file that
 * was never given one, or was forgotten, has no readable version. */
void SetFileVersion(const std::string &file, DWORD dwMS, DWORD dwLS);
void ForgetFileVersion(const std::string &file);

/* How often the common controls were initialised. */
int CommonControlsInitialisations();

/* ---- Dialogs ---------------------------------------------------------------- */

/* One user action on an open dialog. Actions on a disabled control do
 * nothing, as a user cannot reach it. */
struct DialogAction {
    std::function<void(HWND hDlg)> perform;
};

/* A click on a button; a check box toggles first. */
DialogAction Click(int nId);
/* Typing a field's whole text (a number field keeps only the digits). */
DialogAction Type(int nId, const std::string &text);
/* Choosing an entry of a drop-down list. */
DialogAction Choose(int nId, int nIndex);
/* A left click on a cell of a list view, or a right click there, which
 * asks for a context menu at that point. */
DialogAction ClickCell(int nId, int nRow, int nColumn);
DialogAction RightClickCell(int nId, int nRow, int nColumn);
/* Runs a check on the open dialog. */
DialogAction Inspect(std::function<void(HWND hDlg)> check);

/* Actions for the dialogs to come, in order. A dialog that is still open
 * when the actions run out is dismissed as with Escape (IDCANCEL). */
void ScriptDialog(std::initializer_list<DialogAction> actions);
/* The next dialog cannot be made: DialogBoxParam answers -1. */
void FailNextDialog();

struct DialogRecord {
    int nTemplate;
    HWND hOwner;
    std::string caption;
    INT_PTR nResult;
};
/* Every dialog run, in order, with its caption when it closed. */
const std::vector<DialogRecord> &Dialogs();

/* ---- Menus, tooltips, image lists ------------------------------------------ */

/* Choices for the next pop-up menus, in order; 0 dismisses a menu, as does
 * a menu without a scripted choice or a choice that it does not hold. */
void AnswerMenus(std::initializer_list<UINT> commands);

struct PopupMenuRecord {
    struct Item {
        std::string text;
        UINT uId;
        bool bChecked;
    };
    std::vector<Item> items;
    POINT at;
    UINT uChosen;
};
/* Every pop-up menu shown, with its items' state at the time. */
const std::vector<PopupMenuRecord> &PopupMenus();

struct ToolTip {
    std::string text;
    int nAutoPop;  /* milliseconds; -1 for the default */
    int nMaxWidth; /* -1 for none */
    bool bTopmost;
};
/* The tooltip of a control, from any tooltip window. */
std::optional<ToolTip> ToolTipOf(HWND hControl);

/* The bitmap name that an image of an image list came from. */
std::string ImageName(HIMAGELIST hList, int nImage);

/* ---- The shell's open operation -------------------------------------------- */

struct ShellExecution {
    std::string verb, file, parameters, directory;
    int nShow;
    std::vector<std::string> argv; /* of the started program; empty when none */
    pid_t pid;                     /* 0 when nothing started */
    INT_PTR nResult;
    std::string problem; /* why nothing started, for the user */
};
/* Every ShellExecute call, in order. */
const std::vector<ShellExecution> &ShellExecutions();

/* Splits an argument text as Windows programs split their command line:
 * white space separates, double quotes group, backslashes escape a quote
 * only in front of one, and "" inside quotes is one quote. */
std::vector<std::string> SplitArguments(const std::string &text);

/* Forgets boxes, answers, versions, counts, dialogs, menus and shell
 * records; the clock is set to 0. */
void Reset();

} // namespace win32sim

#endif
