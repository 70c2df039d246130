// The display's command list and the routing of commands: the
// application command, the menu bar's titles, the global menu with the
// close command and the window list, and commands from the host.
#include <gtest/gtest.h>

#include <eikmenup.h>
#include <kivaddress.h>

#include <string>

#include "displayfixture.h"
#include "displaymenus.h"

namespace {

_LIT(KFile, "File");
_LIT(KEdit, "Edit");

class DisplayMenusTest : public DisplayTest {
protected:
  // The view becomes the command client with a list made anew.
  void RebuildViewList() {
    iDisplay->giveFocus(Child(nullptr, "loose"), 0);
    iDisplay->giveFocus(nullptr, 0);
  }
  TInt G() { return AddressValue(iDisplay->GetGlobalMenuL()); }
  const CQikCommand* CommandOf(const CCoeControl& aClient, TInt aId) {
    const RPointerArray<CQikCommand>* commands = TQikCommandTestHook::Commands(aClient);
    for (TInt i = 0; commands && i < commands->Count(); ++i) {
      if ((*commands)[i]->Id() == aId) return (*commands)[i];
    }
    return nullptr;
  }
  void NameGlobalMenu() {
    iNames[G()] = "G";
    iNames[G() + 1] = "G+1";
    iNames[G() + 2] = "G+2";
  }
  TInt Process(TInt aCommandId) {
    TRAPD(error, iDisplay->ProcessCommandL(aCommandId));
    return error;
  }
};

TEST_F(DisplayMenusTest, WithNoFrameOnlyTheApplicationCommand) {
  RebuildViewList();
  EXPECT_EQ(Commands(*iView), "2080:64:Exit,icon=16,mask=4,view");
}

TEST_F(DisplayMenusTest, TheGlobalMenuFollowsTheApplicationCommand) {
  Frame("A");
  Frame("B", 0, EFalse);
  RebuildViewList();
  NameGlobalMenu();
  EXPECT_EQ(Commands(*iView),
            "2080:64:Exit,icon=16,mask=4,view | G:1:Window,link=G,display | "
            "G+1:1:Close,named=G,flags=0x40000000,display | G+2:1:Windows,named=G,link=G+2,display | "
            "A:1:,named=G+2,display");
}

struct TDimCase {
  const char* name;
  TInt frontStyle;
  TBool frontVisible;
  TInt backStyle;
  TBool dimmed;
};

class WindowListDimTest : public DisplayMenusTest, public ::testing::WithParamInterface<TDimCase> {};

TEST_P(WindowListDimTest, FollowsTheTopmostVisibleFrame) {
  const TDimCase& row = GetParam();
  Frame("back", row.backStyle);
  TTestFrame* front = Frame("front", row.frontStyle);
  if (!row.frontVisible) front->setVisible(0);
  RebuildViewList();
  const CQikCommand* windows = CommandOf(*iView, G() + 2);
  ASSERT_NE(windows, nullptr);
  EXPECT_EQ(windows->IsDimmed(), row.dimmed);
}

INSTANTIATE_TEST_SUITE_P(Frames, WindowListDimTest,
                         ::testing::Values(TDimCase{"TopmostPlain", 0, ETrue, 0, EFalse},
                                           TDimCase{"TopmostModal", 0x40, ETrue, 0, ETrue},
                                           TDimCase{"ModalBehindPlain", 0, ETrue, 0x40, EFalse},
                                           TDimCase{"ModalVisibleBehindHidden", 0, EFalse, 0x40, ETrue}),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(DisplayMenusTest, NoVisibleFrameDimsTheWindowList) {
  Frame("A", 0, EFalse);
  RebuildViewList();
  ASSERT_NE(CommandOf(*iView, G() + 2), nullptr);
  EXPECT_TRUE(CommandOf(*iView, G() + 2)->IsDimmed());
  EXPECT_EQ(CommandOf(*iView, AddressValue(iFrames[0])), nullptr);  // a hidden frame has no entry
}

// Titles link to their menus' groups when the menus hold items; each title
// lets the frame register its menu's commands.
TEST_F(DisplayMenusTest, EachMenuBarTitleBecomesACommand) {
  TTestFrame* a = Frame("A", 0, EFalse);
  CMenuItemPeer file(nullptr, 0, -1), edit(nullptr, 0, -1), help(nullptr, 0, -1);
  CMenuPeer fileMenu(nullptr), emptyMenu(nullptr);
  CMenuItemPeer open(&fileMenu, 0, -1);
  for (CMenuItemPeer* item : {&file, &edit, &help, &open}) item->ConstructL();
  file.SetMenu(&fileMenu);
  edit.SetMenu(&emptyMenu);
  const TPtrC16 fileText(KFile), editText(KEdit);
  file.SetText(&fileText);
  edit.SetText(&editText);
  a->iTitles = {&file, &edit, &help};
  iNames[AddressValue(&file)] = "file";
  iNames[AddressValue(&edit)] = "edit";
  iNames[AddressValue(&help)] = "help";
  iNames[AddressValue(&fileMenu)] = "fileMenu";
  a->setVisible(1);  // activation focuses it: it becomes the command client
  ASSERT_EQ(iDisplay->GetCommandClientFrame(), a);
  NameGlobalMenu();
  EXPECT_EQ(Commands(*a),
            "2080:64:Exit,icon=16,mask=4,view | file:1:File,link=fileMenu,display | edit:1:Edit,display | "
            "help:1: ,display | G:1:Window,link=G,display | G+1:1:Close,named=G,flags=0x40000000,display | "
            "G+2:1:Windows,named=G,link=G+2,display | A:1:,named=G+2,display");
  const std::string log = TakeLog();
  EXPECT_NE(log.find("A.pane(0) A.pane(1) activated(A)"), std::string::npos) << log;
  for (CMenuItemPeer* item : {&file, &edit, &help}) {
    ASSERT_NE(CommandOf(*a, AddressValue(item)), nullptr);
    EXPECT_EQ(CommandOf(*a, AddressValue(item))->Handler(), static_cast<MQikCommandHandler*>(iDisplay));
  }
  a->iTitles.clear();
  iDisplay->MenuChanged(a);
  EXPECT_EQ(CommandOf(*a, AddressValue(&file)), nullptr);  // made anew without the titles
  EXPECT_NE(CommandOf(*a, KApplicationCommandId), nullptr);
}

TEST_F(DisplayMenusTest, AMenuChangeOfAnotherFrameRebuildsNothing) {
  TTestFrame* a = Frame("A");
  TTestFrame* b = Frame("B", 0, EFalse);
  const RPointerArray<CQikCommand>* list = TQikCommandTestHook::Commands(*a);
  ASSERT_NE(list, nullptr);
  const CQikCommand* first = (*list)[0];
  iDisplay->MenuChanged(b);
  iDisplay->MenuChanged(nullptr);
  EXPECT_EQ((*list)[0], first);
  EXPECT_EQ(TQikCommandTestHook::Commands(*b), nullptr);
}

// ---- routing

struct TFocusKeyCase {
  TInt command;
  const char* javaEvents;
};

class FocusKeyTest : public DisplayMenusTest, public ::testing::WithParamInterface<TFocusKeyCase> {};

TEST_P(FocusKeyTest, BecomesAKeyEventOfTheFocusedPeer) {
  TTestFrame* a = Frame("A");
  CContainerPeer* field = Child(a, "field");
  a->giveFocus(field);
  TakeCalls();
  TakeLog();
  EXPECT_EQ(Process(GetParam().command), KErrNone);
  const std::string calls = TakeCalls();
  EXPECT_EQ(calls.substr(0, calls.find(" Paint")), GetParam().javaEvents);
  EXPECT_EQ(TakeLog(), "");  // nobody else hears of it
}

// Scan codes 0xA4 to 0xA7 with no key code: 0xA5 and 0xA6 are the key
// table's device keys, the others reach Java as their scan codes.
INSTANTIATE_TEST_SUITE_P(
    Commands, FocusKeyTest,
    ::testing::Values(TFocusKeyCase{1, "ControlKeyCallback(field,1,0,164,0) ControlKeyCallback(field,2,0,164,0)"},
                      TFocusKeyCase{2, "ControlKeyCallback(field,1,0,1015,0) ControlKeyCallback(field,2,0,1015,0)"},
                      TFocusKeyCase{3, "ControlKeyCallback(field,1,0,1016,0) ControlKeyCallback(field,2,0,1016,0)"},
                      TFocusKeyCase{4, "ControlKeyCallback(field,1,0,167,0) ControlKeyCallback(field,2,0,167,0)"}));

TEST_F(DisplayMenusTest, AFocusKeyWithoutFocusDoesNothing) {
  Frame("A", 0, EFalse);
  TakeCalls();
  TakeLog();
  EXPECT_EQ(Process(3), KErrNone);
  EXPECT_EQ(TakeCalls(), "");
  EXPECT_EQ(TakeLog(), "");
}

// A frame's identity is taken as a window selection before the topmost
// frame sees it.
TEST_F(DisplayMenusTest, AFramesIdSelectsItsWindow) {
  TTestFrame* a = Frame("A");
  Frame("B");
  ASSERT_EQ(Order(), "B A");
  TakeLog();
  EXPECT_EQ(Process(AddressValue(a)), KErrNone);
  EXPECT_EQ(Order(), "A B");
  EXPECT_EQ(iDisplay->GetActiveFrame(), a);
  EXPECT_EQ(TakeLog().find(".command"), std::string::npos);
}

TEST_F(DisplayMenusTest, CloseAsksTheTopmostVisibleFrame) {
  Frame("A");
  Frame("B", 0, EFalse);
  TakeCalls();
  EXPECT_EQ(Process(G() + 1), KErrNone);
  EXPECT_EQ(TakeCalls(), "ShellCallback(A,201)");
}

TEST_F(DisplayMenusTest, CloseWithoutAVisibleFrameLeavesNotFound) {
  Frame("A", 0, EFalse);
  TakeLog();
  EXPECT_EQ(Process(G() + 1), KErrNotFound);
  EXPECT_EQ(TakeLog(), "");
}

struct TRouteCase {
  const char* name;
  TBool visibleFrame;
  TInt frameTakes;  // what the frame's menu bar takes: 0 nothing, 1 the command
  TInt error;
  const char* log;
};

class CommandRouteTest : public DisplayMenusTest, public ::testing::WithParamInterface<TRouteCase> {};

// A command of no frame and not the global menu's goes to the topmost
// visible frame, which takes it or declines; with none it is not found.
TEST_P(CommandRouteTest, OtherCommandsGoToTheTopmostFrame) {
  const TRouteCase& row = GetParam();
  const TInt command = 0x7777;
  TTestFrame* a = Frame("A", 0, row.visibleFrame);
  a->iTakesCommand = row.frameTakes ? command : 0;
  TakeLog();
  EXPECT_EQ(Process(command), row.error);
  EXPECT_EQ(TakeLog(), row.log);
}

INSTANTIATE_TEST_SUITE_P(Routes, CommandRouteTest,
                         ::testing::Values(TRouteCase{"TakenByTheFrame", ETrue, 1, KErrNone, "A.command"},
                                           TRouteCase{"DeclinedByTheFrame", ETrue, 0, KErrNotFound, "A.command"},
                                           TRouteCase{"NoVisibleFrame", EFalse, 1, KErrNotFound, ""}),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(DisplayMenusTest, TheCommandManagersCommandsComeThroughTheDisplay) {
  Frame("A");
  CQikCommand* command = CQikCommand::NewLC(G() + 1);
  TakeCalls();
  TRAPD(error, iDisplay->HandleCommandL(*command));
  EXPECT_EQ(error, KErrNone);
  EXPECT_EQ(TakeCalls(), "ShellCallback(A,201)");
  CleanupStack::PopAndDestroy(command);
}

}  // namespace
