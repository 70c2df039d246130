// Keys and the pen as a user gives them to a Java program's controls, on
// the real server and peers. A key press goes into the window server as
// its key-down, key and key-up events, a tap as the display's input
// synthesis makes it; a Java thread runs the events in its event loop and
// leaves every key to the control. One press types one character, posts
// one combo event, moves a choice or a list once; one Enter on a list is
// one default selection; a tap opens a choice's or a combo's list and a
// tap on one of its rows picks that item. A tap on a menu title in the
// title strip opens its pane, a tap or Enter on an item chooses it.
#include <gtest/gtest.h>

#include <coemain.h>
#include <e32keys.h>
#include <eikchlst.h>
#include <eikcmbox.h>
#include <eikenv.h>
#include <eikenv_fixture.h>
#include <eikhkeyt.h>
#include <eikmenup.h>
#include <kivaddress.h>
#include <kivinterface.h>
#include <qikcommandmanager.h>
#include <qiklistbox.h>
#include <qikviewbase.h>
#include <screen_helpers.h>
#include <tavoclientsession.h>
#include <w32std.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "buttonpeer.h"
#include "choicepeer.h"
#include "combopeer.h"
#include "framepeer.h"
#include "listhelpers.h"
#include "listpeer.h"
#include "requestserver.h"
#include "scrollbarpeer.h"
#include "stylebits.h"
#include "textpeers.h"
#include "toolkitfakes.h"

namespace {

// A test's own request, not a toolkit kind: the window server takes a key
// press (i0 the character code, i1 the scan code, i2 the modifiers), its
// down, key and up events, which reach the controls after the request, as
// a user's do.
const TInt KPressKey = 0x7f0002;
// Another: runs a check (i0 the address of a std::function<TInt()>) in
// the server's thread, between the events it handles, and answers its
// result.
const TInt KInServer = 0x7f0003;
// Java's key event types, as the display's input synthesis takes them.
const int KJavaKeyDown = 1;
const int KJavaKeyUp = 2;
// Ends a wait that the input never ended.
const int KWatchdogMilliseconds = 120000;
const int KWatchdogId = 77;
// The shell's client area starts this far down the screen.
const int KClientTop = 26;

class TKeyPressServer : public TavoServer {
public:
  using TavoServer::TavoServer;
  TInt ServiceDispatchL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) override {
    if (aCode == KInServer) return (*AddressOf<std::function<TInt()>>(a0))();
    if (aCode != KPressKey) return TavoServer::ServiceDispatchL(aCode, a0, a1, a2, a3);
    RWsSession& ws = CCoeEnv::Static()->WsSession();
    TRawEvent raw;
    raw.Set(TRawEvent::EKeyDown, a1);
    ws.SimulateRawEvent(raw);
    ws.SimulateKeyEvent(TKeyEvent{TUint(a0), a1, TUint(a2), 0});
    raw.Set(TRawEvent::EKeyUp, a1);
    ws.SimulateRawEvent(raw);
    return 0;
  }
};

class UserInputTest : public RequestServerTest {
protected:
  TavoServer* StartServerL() override { return StartOwnServerL<TKeyPressServer>(); }
};

size_t Count(const std::string& aCalls, const std::string& aCall) {
  size_t count = 0;
  for (size_t at = aCalls.find(aCall); at != std::string::npos; at = aCalls.find(aCall, at + 1)) ++count;
  return count;
}

// A Java program: a display and a shown shell, its controls with callback
// targets of their names, the user's input and the event loop, which
// leaves every key to its control.
class TProgram {
public:
  TProgram() {
    Fakes().keyConsumed = 0;
    iDisplay = Display_New(&iError);
    iShell = Shell_New(iDisplay, 0, &iError);
    Bind(iShell, "shell");
    Display_StartTimer(iDisplay, KWatchdogMilliseconds, KWatchdogId, &iError);
  }
  ~TProgram() {
    DisposeWidgets();
    if (iDisplay) Device_Dispose(iDisplay, &iError);
  }
  // The shell with its menus and controls disposed, as Java disposes them
  // before their display.
  void DisposeWidgets() {
    if (!iShell) return;
    Shell_SetMenuBar(iShell, 0, &iError);
    for (auto& item : iItems) {
      Widget_SetCallbackTarget(item.second, nullptr);
      Widget_Dispose(item.second, &iError);
    }
    for (int menu : iMenus) Widget_Dispose(menu, &iError);
    // The last added first: a shell added goes after its controls.
    for (auto control = iControls.rbegin(); control != iControls.rend(); ++control) {
      Widget_SetCallbackTarget(*control, nullptr);
      Widget_Dispose(*control, &iError);
    }
    Widget_SetCallbackTarget(iShell, nullptr);
    Widget_Dispose(iShell, &iError);
    iItems.clear();
    iMenus.clear();
    iControls.clear();
    iShell = 0;
  }

  // A control at (aX, aY) of the shell's client area, aWidth by aHeight.
  int Add(int aControl, const char* aName, int aX, int aY, int aWidth, int aHeight) {
    Bind(aControl, aName);
    Control_SetBounds(aControl, aX, aY, aWidth, aHeight, &iError);
    Control_SetVisible(aControl, 1, &iError);
    iControls.push_back(aControl);
    return aControl;
  }
  // A single-selection list "list" at (20, 20), 150 by 100, of the items.
  int List(std::initializer_list<const char16_t*> aItems) {
    const int list = Add(List_New(iShell, 0, &iError), "list", 20, 20, 150, 100);
    int index = 0;
    for (const char16_t* item : aItems) {
      TPtrC text(item);
      List_Add(list, &text, index++, &iError);
    }
    return list;
  }
  // A choice "choice" of red, green and blue at (20, 20), 100 by 20, with
  // the shell shown and the choice's pop-out opened by a tap on it.
  int OpenChoice() {
    const int choice = Add(Choice_New(iShell, &iError), "choice", 20, 20, 100, 20);
    AddItems(choice, {u"red", u"green", u"blue"});
    Show(0);
    Tap(50, KClientTop + 30);
    Until("PointerCallback(choice,2,");
    return choice;
  }
  // A combo "combo" of one, two and three at (20, 20), 100 by 24, with the
  // shell shown and its list dropped down by a tap on its button.
  int OpenCombo() {
    const int combo = Add(Combo_New(iShell, 0, &iError), "combo", 20, 20, 100, 24);
    AddItems(combo, {u"one", u"two", u"three"});
    Show(0);
    Tap(120 - CEikComboBox::KButtonWidth / 2, KClientTop + 32);
    Until("FocusCallback(combo,2)");
    return combo;
  }
  void AddItems(int aChoice, std::initializer_list<const char16_t*> aItems) {
    int index = 0;
    for (const char16_t* item : aItems) {
      TPtrC text(item);
      Choice_AddItem(aChoice, &text, index++, &iError);
    }
  }
  // A list "list" at (20, 20) with the items, the first selected, shown
  // with the focus.
  int ShowList(std::initializer_list<const char16_t*> aItems) {
    const int list = List(aItems);
    List_Select(list, 0, &iError);
    Show(list);
    return list;
  }
  // Shows the shell and gives aControl the keyboard focus.
  void Show(int aFocused) {
    Control_SetVisible(iShell, 1, &iError);
    if (aFocused) Control_ForceFocus(aFocused, &iError);
  }
  void Press(TUint aCode, TInt aScanCode, TUint aModifiers = 0) {
    GetClientSession()->SendMessageAndWait(KPressKey, aCode, aScanCode, aModifiers, 0);
  }
  // aCheck's result, run in the server's thread.
  TInt InServer(std::function<TInt()> aCheck) {
    return GetClientSession()->SendMessageAndWait(KInServer, AddressValue(&aCheck), 0, 0, 0);
  }
  // Runs the events until aCheck, run in the server's thread, holds; fails
  // when the watchdog comes first.
  bool WaitFor(const std::function<bool()>& aCheck, const char* aWhat) {
    const size_t from = Fakes().calls.size();
    while (!InServer([&aCheck] { return TInt(aCheck()); })) {
      for (size_t i = from; i < Fakes().calls.size(); ++i) {
        if (Fakes().calls[i].rfind("DisplayTimerCallback(", 0) == 0) {
          ADD_FAILURE() << "never " << aWhat;
          return false;
        }
      }
      if (!Display_ReadAndDispatch(iDisplay, &iError)) User::After(1000);
    }
    return true;
  }
  // The cell of the shown command with the text in the title strip, on
  // the screen; empty when none shows.
  TRect TitleCell(const TDesC& aText) {
    TRect cell;
    InServer([&] {
      const RPointerArray<CQikCommand>* list = CQikCommandManager::Static().ShownCommands(*iView);
      for (TInt i = 0; list && i < list->Count(); ++i) {
        if ((*list)[i]->NamedGroupId() == 0 && (*list)[i]->Text() == aText) {
          cell = TQikViewTestHook::CommandRect(*iView, (*list)[i]->Id());
        }
      }
      return 0;
    });
    return cell;
  }
  // The rectangle of item aIndex of the innermost pane shown; empty when
  // no pane shows.
  TRect PaneItem(TInt aIndex) {
    TRect item;
    InServer([&] {
      const RPointerArray<CEikMenuPane>& shown = TEikMenuPaneLayout::Shown();
      if (shown.Count() > 0) item = TEikMenuPaneLayout::ItemRect(*shown[shown.Count() - 1], aIndex);
      return 0;
    });
    return item;
  }
  // The rectangle of the pane shown aDepth deep (0 the root); empty when
  // none shows there.
  TRect Pane(TInt aDepth) {
    TRect pane;
    InServer([&] {
      const RPointerArray<CEikMenuPane>& shown = TEikMenuPaneLayout::Shown();
      if (aDepth < shown.Count()) pane = TRect(shown[aDepth]->PositionRelativeToScreen(), shown[aDepth]->Size());
      return 0;
    });
    return pane;
  }
  // Whether the screen shows item aIndex's text in its row of the pane
  // aDepth deep, on the background.
  bool PaneShowsText(TInt aDepth, TInt aIndex, const TDesC& aText, TRgb aBackground) {
    return WaitFor(
        [&] {
          const RPointerArray<CEikMenuPane>& shown = TEikMenuPaneLayout::Shown();
          return aDepth < shown.Count() &&
                 bool(ScreenShowsText(TEikMenuPaneLayout::TextRect(*shown[aDepth], aIndex), aText,
                                      *CCoeEnv::Static()->NormalFont(), KRgbBlack, aBackground));
        },
        "the item's text");
  }
  TInt PanesShown() {
    return InServer([] { return TEikMenuPaneLayout::Shown().Count(); });
  }
  // The pen pressed at a point of the screen, dragged to another and
  // lifted there.
  void Drag(int aX, int aY, int aToX, int aToY) {
    Display_PostPointerMoveEvent(iDisplay, aX, aY, &iError);
    Display_PostPointerEvent(iDisplay, KJavaKeyDown, 8, &iError);
    Display_PostPointerMoveEvent(iDisplay, aToX, aToY, &iError);
    Display_PostPointerEvent(iDisplay, KJavaKeyUp, 8, &iError);
  }
  // A key as the display's input synthesis takes it from Java: inside
  // this thread's request, so that what the control posts is handed to
  // this thread at once.
  void Post(int aJavaKey, TText16 aCharacter) {
    Display_PostKeyEvent(iDisplay, KJavaKeyDown, aJavaKey, aCharacter, &iError);
    Display_PostKeyEvent(iDisplay, KJavaKeyUp, aJavaKey, aCharacter, &iError);
  }
  // Inside the first callback whose call starts with aCall, posts the key
  // once: it reaches the control while the control's report of the first
  // key still runs.
  void PostInside(const std::string& aCall, int aJavaKey, TText16 aCharacter) {
    Fakes().onCallback = [this, aCall, aJavaKey, aCharacter, posted = false]() mutable {
      if (posted || LastCall().rfind(aCall, 0) != 0) return;
      posted = true;
      Post(aJavaKey, aCharacter);
    };
  }
  // A text component's selection, (start, end).
  std::pair<int, int> Selection(int aText) {
    int start = -1;
    int end = -1;
    AbstractTextComponent_GetSelection(aText, &start, &end, &iError);
    return {start, end};
  }
  // What a text component shows: its text's rectangle on the screen, a
  // line's height and the number of whole lines in the rectangle.
  struct TTextView {
    TRect iText;
    TInt iLineHeight = 0;
    TInt iLines = 0;
  };
  TTextView View(int aText) {
    TTextView view;
    InServer([&] {
      const CEikEdwin* editor = AddressOf<CAbstractTextComponentPeer>(aText);
      const TMargins margins = editor->Border().Margins();
      const TRect whole(editor->PositionRelativeToScreen(), editor->Size());
      view.iText =
          TRect(whole.iTl + TPoint(margins.iLeft, margins.iTop), whole.iBr - TPoint(margins.iRight, margins.iBottom));
      const CEikScrollBar* bar =
          editor->ScrollBarFrame() ? editor->ScrollBarFrame()->GetScrollBarHandle(CEikScrollBar::EVertical) : nullptr;
      if (bar && bar->IsVisible()) view.iText.iBr.iX -= CEikScrollBar::DefaultScrollBarBreadth();
      view.iLineHeight = editor->TextLayout()->LineHeight();
      view.iLines = view.iLineHeight > 0 ? view.iText.Height() / view.iLineHeight : 0;
      return 0;
    });
    return view;
  }
  // Whether the text's row aRow of the view shows aText from its left
  // end, black on white, the caret's column at the left end left out.
  bool ShowsRow(const TTextView& aView, TInt aRow, const TDesC& aText) {
    const TInt top = aView.iText.iTl.iY + aRow * aView.iLineHeight;
    const TRect row(aView.iText.iTl.iX + 1, top, aView.iText.iBr.iX, top + aView.iLineHeight);
    return WaitFor(
        [&] { return bool(ScreenShowsText(row, aText, *CCoeEnv::Static()->NormalFont(), KRgbBlack, KRgbWhite, -1)); },
        "the row's text");
  }
  // A text area with a vertical bar, 150 by 80 at (20, 20), focused and
  // bound to "area", into which aLines lines are typed, line i the letter
  // 'a' + i (from 'a' again after 'z') and a line break: the caret ends on
  // the empty line after them.
  int AreaWithTypedLines(int aLines) {
    const int area = Add(TextArea_New(iShell, KStyleVerticalBar, &iError), "area", 20, 20, 150, 80);
    Show(area);
    for (int line = 0; line < aLines; ++line) {
      Press('a' + line % 26, 'A' + line % 26);
      Press(EKeyEnter, 3);
    }
    Until("ControlKeyCallback(area,2,", 2 * aLines);
    return area;
  }
  static TBuf<1> LineText(int aLine) {
    TBuf<1> text;
    text.Append(TChar('a' + aLine % 26));
    return text;
  }
  void SetValue(int aText, const char16_t* aValue) {
    TPtrC text(aValue);
    AbstractTextComponent_SetText(aText, &text, &iError);
  }
  void TapCentre(const TRect& aRect) { Tap((aRect.iTl.iX + aRect.iBr.iX) / 2, (aRect.iTl.iY + aRect.iBr.iY) / 2); }
  // A menu bar on the shell whose titles open drop-down menus of the
  // items; each item bound to its text's name, lower case.
  void MenuBar(std::initializer_list<std::pair<const char16_t*, std::vector<const char16_t*>>> aTitles) {
    const int bar = MenuBar_New(iShell, &iError);
    for (const auto& title : aTitles) {
      const int cascade = CascadeMenuItem_New(bar, -1, &iError);
      SetText(cascade, title.first);
      const int menu = DropDownMenu_New(iShell, &iError);
      AddPushItems(menu, title.second);
      CascadeMenuItem_SetMenu(cascade, menu, &iError);
      iTitleMenus[title.first] = menu;
      iMenus.push_back(menu);
      iMenus.push_back(cascade);
    }
    Shell_SetMenuBar(iShell, bar, &iError);
    iMenus.push_back(bar);
  }
  // A shown shell with a File menu of Open, whose accelerator is Ctrl+O,
  // and Quit, and a focused text field "field" at (20, 20), the field's
  // handle.
  int FieldUnderOpenWithCtrlO() {
    const int KJavaCtrl = 4;
    MenuBar({{u"File", {u"Open", u"Quit"}}});
    LabeledMenuItem_SetAccelerator(Item(u"Open"), (KJavaCtrl << 16) | 'O', &iError);
    const int field = Add(TextField_New(iShell, 0, &iError), "field", 20, 20, 150, 24);
    Show(field);
    return field;
  }
  // The item with the text; 0 when there is none.
  int Item(const char16_t* aText) {
    const auto item = iItems.find(aText);
    return item == iItems.end() ? 0 : item->second;
  }
  // A cascade item at the end of a title's menu, whose submenu holds the
  // items; the cascade's handle, 0 without such a title.
  int Cascade(const char16_t* aTitle, const char16_t* aText, std::initializer_list<const char16_t*> aItems) {
    const auto title = iTitleMenus.find(aTitle);
    return title == iTitleMenus.end() ? 0 : Cascade(title->second, aText, aItems);
  }
  // The same at the end of a menu of the program.
  int Cascade(int aMenu, const char16_t* aText, std::initializer_list<const char16_t*> aItems) {
    const int cascade = CascadeMenuItem_New(aMenu, -1, &iError);
    SetText(cascade, aText);
    iItems[aText] = cascade;
    const int submenu = Menu(aItems);
    CascadeMenuItem_SetMenu(cascade, submenu, &iError);
    return cascade;
  }
  // A popup menu of the shell with the items, bound as the menu bar's.
  int Popup(std::initializer_list<const char16_t*> aItems) {
    const int popup = PopupMenu_New(iShell, &iError);
    AddPushItems(popup, aItems);
    iMenus.push_back(popup);
    return popup;
  }
  // A drop-down menu of the shell, shown nowhere, with the items.
  int Menu(std::initializer_list<const char16_t*> aItems) {
    const int menu = DropDownMenu_New(iShell, &iError);
    AddPushItems(menu, aItems);
    iMenus.push_back(menu);
    return menu;
  }
  // Disposes a menu or an item of the program now; nothing for one it
  // disposed before.
  void Dispose(int aWidget) {
    const bool item =
        std::any_of(iItems.begin(), iItems.end(), [aWidget](const auto& aItem) { return aItem.second == aWidget; });
    if (!item && std::find(iMenus.begin(), iMenus.end(), aWidget) == iMenus.end()) return;
    Widget_SetCallbackTarget(aWidget, nullptr);
    Widget_Dispose(aWidget, &iError);
    std::erase_if(iItems, [aWidget](const auto& aItem) { return aItem.second == aWidget; });
    std::erase(iMenus, aWidget);
  }

  // A push item with the text at aIndex of a title's menu, bound by its
  // text; 0 without such a title.
  int AddItem(const char16_t* aTitle, const char16_t* aText, int aIndex) {
    const auto title = iTitleMenus.find(aTitle);
    if (title == iTitleMenus.end()) return 0;
    const int item = PushMenuItem_New(title->second, aIndex, &iError);
    SetText(item, aText);
    iItems[aText] = item;
    return item;
  }
  // A new display with a shell, once the last went.
  void NewDisplay() {
    iDisplay = Display_New(&iError);
    iShell = Shell_New(iDisplay, 0, &iError);
    Bind(iShell, "shell");
    Display_StartTimer(iDisplay, KWatchdogMilliseconds, KWatchdogId, &iError);
  }
  // What the innermost shown pane shows: each row's text, "(dimmed)"
  // after a dimmed one; empty when no pane shows.
  std::u16string PaneRows() {
    std::u16string rows;
    InServer([&] {
      const RPointerArray<CEikMenuPane>& shown = TEikMenuPaneLayout::Shown();
      if (shown.Count() == 0) return 0;
      CEikMenuPane& pane = *shown[shown.Count() - 1];
      for (TInt i = 0; i < pane.NumberOfItemsInPane(); ++i) {
        const CEikMenuPaneItem::SData& item = pane.ItemDataByIndexL(i);
        rows += std::u16string(reinterpret_cast<const char16_t*>(item.iText.Ptr()), size_t(item.iText.Length()));
        if (item.iFlags & CEikMenuPaneItem::EDimmed) rows += u"(dimmed)";
        rows += u"|";
      }
      return 0;
    });
    return rows;
  }

  const CQikViewBase* iView = nullptr;
  // A tap at a point of the screen.
  void Tap(int aX, int aY) {
    Display_PostPointerMoveEvent(iDisplay, aX, aY, &iError);
    Display_PostPointerEvent(iDisplay, KJavaKeyDown, 8, &iError);
    Display_PostPointerEvent(iDisplay, KJavaKeyUp, 8, &iError);
  }
  // Runs the events until the calls made since the last wait hold aCall
  // aCount times; the calls of the wait, or what they were when the
  // watchdog ended it.
  std::string Until(const std::string& aCall, size_t aCount = 1) {
    const size_t from = Fakes().calls.size();
    std::string calls;
    while (true) {
      calls.clear();
      for (size_t i = from; i < Fakes().calls.size(); ++i) calls += Fakes().calls[i] + " ";
      if (Count(calls, aCall) >= aCount) return calls;
      if (Count(calls, "DisplayTimerCallback(") > 0) {
        ADD_FAILURE() << "no " << aCall << " in " << calls;
        return calls;
      }
      if (!Display_ReadAndDispatch(iDisplay, &iError)) Display_Sleep(iDisplay, &iError);
    }
  }
  // The text of a combo (Combo_GetText) or a text component.
  std::u16string Text(TDesC16* (*aGetText)(int, int*, KIV_ErrorStruct*), int aControl) {
    int free = 0;
    TDesC16* text = aGetText(aControl, &free, &iError);
    return Taken(text, free);
  }

  KIV_ErrorStruct iError{};
  int iDisplay = 0;
  int iShell = 0;

private:
  void Bind(int aWidget, const char* aName) {
    iTargets.push_back({aWidget, aName});
    Widget_SetCallbackTarget(aWidget, &iTargets.back());
  }
  // Push items with the texts at the end of the menu, each bound by its
  // text.
  template <typename TTexts> void AddPushItems(int aMenu, const TTexts& aTexts) {
    for (const char16_t* text : aTexts) {
      const int item = PushMenuItem_New(aMenu, -1, &iError);
      SetText(item, text);
      iItems[text] = item;
    }
  }
  void SetText(int aItem, const char16_t* aText) {
    TPtrC text(aText);
    LabeledMenuItem_SetText(aItem, &text, nullptr, &iError);
    std::string name;
    for (const char16_t* c = aText; *c; ++c) name += char(*c >= u'A' && *c <= u'Z' ? *c + 0x20 : *c);
    iNames.push_back(name);
    Bind(aItem, iNames.back().c_str());
  }

  std::deque<CallbackTarget> iTargets;
  std::deque<std::string> iNames;
  std::vector<int> iControls;
  std::map<std::u16string, int> iItems;
  std::map<std::u16string, int> iTitleMenus;  // the menu of each title
  std::vector<int> iMenus;
};

// The program runs in a client thread of the server that shows aView; it
// ends with no toolkit error.
void RunProgram(const CQikViewBase* aView, const std::function<void(TProgram&)>& aProgram) {
  RunClient([&] {
    {
      TProgram program;
      program.iView = aView;
      aProgram(program);
      EXPECT_EQ(program.iError.error_code, 0);
    }
    ReleaseClientSession();
  });
}

struct TInputCase {
  const char* iName;
  void (*iProgram)(TProgram& aProgram);
};

void PrintTo(const TInputCase& aCase, std::ostream* aOut) { *aOut << aCase.iName; }

class UserInputRowTest : public UserInputTest, public ::testing::WithParamInterface<TInputCase> {};

TEST_P(UserInputRowTest, ReachesTheControlOncePerPressOrTap) { RunProgram(iView, GetParam().iProgram); }

// A pane of the shell's File menu opened from the title strip; the shell
// with its menus and the display disposed (the display first when
// aDisplayFirst), then a tap on the pane's second item.
void TapAfterTheDisplayWent(TProgram& aProgram, bool aDisplayFirst) {
  aProgram.MenuBar({{u"File", {u"Open", u"Quit"}}});
  aProgram.Show(0);
  aProgram.TapCentre(aProgram.TitleCell(TPtrC(u"File")));
  ASSERT_TRUE(aProgram.WaitFor([] { return TEikMenuPaneLayout::Shown().Count() == 1; }, "a pane"));
  const TRect item = aProgram.PaneItem(1);
  if (!aDisplayFirst) aProgram.DisposeWidgets();
  Device_Dispose(aProgram.iDisplay, &aProgram.iError);
  aProgram.iDisplay = 0;
  aProgram.DisposeWidgets();
  const TPoint centre((item.iTl.iX + item.iBr.iX) / 2, (item.iTl.iY + item.iBr.iY) / 2);
  aProgram.InServer([centre] {
    RWsSession& ws = CCoeEnv::Static()->WsSession();
    SimulatePen(ws, TRawEvent::EButton1Down, centre.iX, centre.iY);
    SimulatePen(ws, TRawEvent::EButton1Up, centre.iX, centre.iY);
    return 0;
  });
  for (int i = 0; i < 1000 && aProgram.PanesShown() > 0; ++i) User::After(1000);
  EXPECT_EQ(aProgram.PanesShown(), 0);
  EXPECT_EQ(CallsOf(Calls(), {"MenuSelectionCallback("}), "");
}

const TInputCase KInputCases[] = {
    // The editor takes the key event at once; Java's answer adds nothing.
    {"TypingTypesOneCharacterPerPressIntoATextField",
     [](TProgram& aProgram) {
       const int field = aProgram.Add(TextField_New(aProgram.iShell, 0, &aProgram.iError), "field", 20, 20, 150, 24);
       aProgram.Show(field);
       aProgram.Press('h', 'H');
       aProgram.Press('i', 'I');
       const std::string calls = aProgram.Until("ControlKeyCallback(field,2,", 2);
       EXPECT_EQ(aProgram.Text(&AbstractTextComponent_GetText, field), u"hi");
       EXPECT_EQ(Count(calls, "TextModifyCallback(field)"), 2U) << calls;
     }},
    // Each key Java leaves reaches the combo box once, as its key event:
    // the combo event, then the character typed.
    {"TypingPostsOneComboEventAndOneCharacterPerPress",
     [](TProgram& aProgram) {
       const int combo = aProgram.Add(Combo_New(aProgram.iShell, 0, &aProgram.iError), "combo", 20, 20, 150, 24);
       aProgram.Show(combo);
       aProgram.Press('h', 'H');
       aProgram.Press('i', 'I');
       const std::string calls = aProgram.Until("ControlKeyCallback(combo,2,", 2);
       EXPECT_EQ(Count(calls, "ComboCallback(combo,1)"), 2U) << calls;
       EXPECT_EQ(aProgram.Text(&Combo_GetText, combo), u"hi");
     }},
    // The same through the display's input synthesis, whose events reach
    // the thread inside its own requests.
    {"SynthesisedKeysPostOneComboEventAndOneCharacterPerPress",
     [](TProgram& aProgram) {
       const int combo = aProgram.Add(Combo_New(aProgram.iShell, 0, &aProgram.iError), "combo", 20, 20, 150, 24);
       aProgram.Show(combo);
       for (const char16_t c : std::u16string(u"ok")) {
         Display_PostKeyEvent(aProgram.iDisplay, KJavaKeyDown, 0, c, &aProgram.iError);
         Display_PostKeyEvent(aProgram.iDisplay, KJavaKeyUp, 0, c, &aProgram.iError);
       }
       const std::string calls = Calls();
       EXPECT_EQ(Count(calls, "ComboCallback(combo,1)"), 2U) << calls;
       EXPECT_EQ(aProgram.Text(&Combo_GetText, combo), u"ok");
     }},
    // Enter opens the pop-out, down moves it, Enter picks: one choice
    // event, with the item picked.
    {"ArrowsAndEnterReachAChoiceOncePerPress",
     [](TProgram& aProgram) {
       const int choice = aProgram.Add(Choice_New(aProgram.iShell, &aProgram.iError), "choice", 20, 20, 100, 20);
       aProgram.AddItems(choice, {u"red", u"green", u"blue"});
       aProgram.Show(choice);
       aProgram.Press(EKeyEnter, 3);
       aProgram.Press(EKeyDownArrow, 0x11);
       aProgram.Press(EKeyEnter, 3);
       const std::string calls = aProgram.Until("ControlKeyCallback(choice,2,", 3);
       EXPECT_EQ(CallsOf(calls, {"ChoiceCallback("}), "ChoiceCallback(choice,1) ");
       EXPECT_EQ(Choice_GetSelectedItemIndex(choice, &aProgram.iError), 1);
     }},
    // Down moves the current item once; Enter confirms it (a selection)
    // and is one default selection.
    {"OneEnterOnAListIsOneDefaultSelection",
     [](TProgram& aProgram) {
       const int list = aProgram.ShowList({u"one", u"two", u"three"});
       aProgram.Press(EKeyDownArrow, 0x11);
       aProgram.Press(EKeyEnter, 3);
       const std::string calls = aProgram.Until("ControlKeyCallback(list,2,", 2);
       // The key's selection, then Enter's confirm and default selection.
       EXPECT_EQ(CallsOf(calls, {"ListCallback("}),
                 "ListCallback(list,1,1) ListCallback(list,1,1) ListCallback(list,1,2) ");
       EXPECT_EQ(List_GetSelectionIndex(list, &aProgram.iError), 1);
     }},
    {"OneEnterPressesAPushButtonOnce",
     [](TProgram& aProgram) {
       const int button = aProgram.Add(PushButton_New(aProgram.iShell, 0, &aProgram.iError), "button", 20, 20, 80, 24);
       aProgram.Show(button);
       aProgram.Press(EKeyEnter, 3);
       const std::string calls = aProgram.Until("ControlKeyCallback(button,2,");
       EXPECT_EQ(Count(calls, "ButtonCallback(button)"), 1U) << calls;
     }},
    // A tap on the box opens the pop-out under it; a tap on a row picks.
    {"ATapOnAChoiceOpensItsListATapOnARowPicksIt",
     [](TProgram& aProgram) {
       const int choice = aProgram.OpenChoice();
       const CEikPopoutList* popout = AddressOf<CChoicePeer>(choice)->Popout();
       ASSERT_NE(popout, nullptr);
       EXPECT_EQ(popout->PositionRelativeToScreen(), TPoint(20, KClientTop + 40)) << "under the box";
       const TPoint blue = PopoutRowEnd(popout, 2);
       aProgram.Tap(blue.iX, blue.iY);
       const std::string calls = aProgram.Until("ChoiceCallback(choice,");
       EXPECT_EQ(CallsOf(calls, {"ChoiceCallback("}), "ChoiceCallback(choice,2) ");
       EXPECT_EQ(Choice_GetSelectedItemIndex(choice, &aProgram.iError), 2);
       EXPECT_FALSE(AddressOf<CChoicePeer>(choice)->IsPopoutOpen());
     }},
    // A tap on the combo's button drops its list down, which takes the
    // focus; a tap on a row sets the text and gives the focus back.
    {"ATapOnAComboButtonOpensItsListATapOnARowSetsTheText",
     [](TProgram& aProgram) {
       const int combo = aProgram.OpenCombo();
       const CEikPopoutList* list = AddressOf<CComboPeer>(combo)->combo()->DropDown();
       ASSERT_NE(list, nullptr);
       EXPECT_EQ(list->PositionRelativeToScreen(), TPoint(20, KClientTop + 44)) << "under the box";
       const TPoint two = PopoutRowEnd(list, 1);
       aProgram.Tap(two.iX, two.iY);
       aProgram.Until("FocusCallback(combo,1)");
       EXPECT_EQ(CallsOf(Calls(), {"FocusCallback(combo", "ChoiceCallback(", "ComboCallback("}),
                 "FocusCallback(combo,1) FocusCallback(combo,2) FocusCallback(combo,1) ");
       EXPECT_EQ(aProgram.Text(&Combo_GetText, combo), u"two");
       EXPECT_FALSE(AddressOf<CComboPeer>(combo)->combo()->IsDropDownOpen());
     }},
    // Enter opens the list without a focus event; the list takes the keys
    // then, and its pick gives the focus back as the choice event with the
    // selection Java set.
    {"EnterOpensAComboListWhosePickPostsTheSelectionJavaSet",
     [](TProgram& aProgram) {
       const int combo = aProgram.Add(Combo_New(aProgram.iShell, 0, &aProgram.iError), "combo", 20, 20, 100, 24);
       aProgram.AddItems(combo, {u"one", u"two", u"three"});
       Choice_SelectItem(combo, 2, &aProgram.iError);
       aProgram.Show(combo);
       aProgram.Press(EKeyEnter, 3);
       aProgram.Until("ControlKeyCallback(combo,2,");
       EXPECT_TRUE(AddressOf<CComboPeer>(combo)->combo()->IsDropDownOpen());
       aProgram.Press(EKeyDownArrow, 0x11);
       aProgram.Press(EKeyEnter, 3);
       aProgram.Until("ChoiceCallback(combo,");
       EXPECT_EQ(CallsOf(Calls(), {"FocusCallback(combo", "ChoiceCallback(", "ComboCallback(", "ControlKeyCallback("}),
                 "FocusCallback(combo,1) ControlKeyCallback(combo,1,13,1002,0) ComboCallback(combo,1) "
                 "ControlKeyCallback(combo,2,13,1002,0) ChoiceCallback(combo,2) ");
       EXPECT_EQ(aProgram.Text(&Combo_GetText, combo), u"two");
     }},
    // A drag over a field selects from the press to the pen, either way,
    // and leaves the caret at the pen: Shift with an arrow then moves
    // that end. Java sees the drags and the selection.
    {"ADragOverATextFieldSelectsFromThePressToThePen",
     [](TProgram& aProgram) {
       const struct {
         const char* iName;
         int iFrom;
         int iTo;
         TUint iArrow;  // pressed with Shift after the drag
         TInt iScanCode;
         std::pair<int, int> iMoved;  // the selection then
       } rows[] = {
           {"rightwards", 24, 165, EKeyLeftArrow, 0x0e, {0, 10}},
           {"leftwards", 165, 24, EKeyRightArrow, 0x0f, {1, 11}},
       };
       const int field = aProgram.Add(TextField_New(aProgram.iShell, 0, &aProgram.iError), "field", 20, 20, 150, 24);
       aProgram.SetValue(field, u"hello world");
       aProgram.Show(field);
       const int y = KClientTop + 32;
       for (const auto& row : rows) {
         aProgram.Drag(row.iFrom, y, row.iTo, y);
         const std::string calls = aProgram.Until("PointerCallback(field,2,");
         EXPECT_NE(calls.find("PointerCallback(field,6,"), std::string::npos) << row.iName << calls;
         EXPECT_EQ(aProgram.Selection(field), std::make_pair(0, 11)) << row.iName;
         EXPECT_EQ(aProgram.InServer([field] { return AddressOf<CTextFieldPeer>(field)->CursorPos(); }),
                   row.iFrom < row.iTo ? 11 : 0)
             << row.iName << ": the caret at the pen";
         aProgram.Press(row.iArrow, row.iScanCode, EModifierShift);
         aProgram.Until("ControlKeyCallback(field,2,");
         EXPECT_EQ(aProgram.Selection(field), row.iMoved) << row.iName;
       }
     }},
    // A double tap on a word of a text area selects the word.
    {"ADoubleTapOnATextAreaSelectsAWord",
     [](TProgram& aProgram) {
       const int area = aProgram.Add(TextArea_New(aProgram.iShell, 0, &aProgram.iError), "area", 20, 20, 150, 80);
       aProgram.SetValue(area, u"hello world");
       aProgram.Show(area);
       // A day between the two taps still doubles them.
       aProgram.InServer([] { return CCoeEnv::Static()->WsSession().SetDoubleClick(86400000, 4); });
       const int x = 24 + CCoeEnv::Static()->NormalFont()->TextWidthInPixels(TPtrC(u"hello wo"));
       const int y = KClientTop + 28;
       aProgram.Tap(x, y);
       aProgram.Until("PointerCallback(area,2,");
       const int caret = aProgram.Selection(area).first;
       EXPECT_GT(caret, 6) << "the tap is inside world";
       EXPECT_LT(caret, 11) << "the tap is inside world";
       aProgram.Tap(x, y);
       aProgram.Until("PointerCallback(area,2,");
       aProgram.InServer([] { return CCoeEnv::Static()->WsSession().SetDoubleClick(500000, 4); });
       EXPECT_EQ(aProgram.Selection(area), std::make_pair(6, 11));
     }},
    // Thirty typed lines: the area shows the caret's line, the last, and
    // its scroll bar shows where the view is.
    {"ATextAreaFollowsItsCaretAndItsBarTheView",
     [](TProgram& aProgram) {
       const int lines = 30;
       const int area = aProgram.AreaWithTypedLines(lines);
       const int top = TextArea_GetTopLine(area, &aProgram.iError);
       const int caret = TextArea_GetCaretLineNumber(area, &aProgram.iError);
       EXPECT_EQ(caret, lines);
       const TProgram::TTextView view = aProgram.View(area);
       ASSERT_GT(view.iLines, 1);
       EXPECT_EQ(top, caret - view.iLines + 1) << "the caret's line is the last one shown whole";
       EXPECT_TRUE(aProgram.ShowsRow(view, view.iLines - 2, TProgram::LineText(lines - 1)))
           << "the line before the caret's above it";
       EXPECT_EQ(aProgram.InServer([area] {
         const CEikScrollBar* bar =
             AddressOf<CTextAreaPeer>(area)->ScrollBarFrame()->GetScrollBarHandle(CEikScrollBar::EVertical);
         return bar ? bar->ThumbPosition() : -1;
       }),
                 top);
       aProgram.Press(EKeyHome, 0);
       aProgram.Until("ControlKeyCallback(area,2,");
       EXPECT_EQ(TextArea_GetTopLine(area, &aProgram.iError), 0) << "back at the top with the caret";
     }},
    // Up and Down move one line wherever the view is, and the view
    // follows the caret both ways: after thirty typed lines, thirty Ups
    // reach the first line and show it at the top, thirty Downs the last.
    {"UpAndDownMoveALineAndTheViewFollowsBothWays",
     [](TProgram& aProgram) {
       const int lines = 30;
       const int area = aProgram.AreaWithTypedLines(lines);
       const TProgram::TTextView view = aProgram.View(area);
       ASSERT_GT(view.iLines, 1);
       for (int line = 0; line < lines; ++line) aProgram.Press(EKeyUpArrow, 0x10);
       aProgram.Until("ControlKeyCallback(area,2,", lines);
       EXPECT_EQ(TextArea_GetCaretLineNumber(area, &aProgram.iError), 0);
       EXPECT_EQ(TextArea_GetTopLine(area, &aProgram.iError), 0);
       EXPECT_TRUE(aProgram.ShowsRow(view, 0, TProgram::LineText(0))) << "the first line at the top";
       for (int line = 0; line < lines; ++line) aProgram.Press(EKeyDownArrow, 0x11);
       aProgram.Until("ControlKeyCallback(area,2,", lines);
       EXPECT_EQ(TextArea_GetCaretLineNumber(area, &aProgram.iError), lines);
       EXPECT_EQ(TextArea_GetTopLine(area, &aProgram.iError), lines - view.iLines + 1);
       EXPECT_TRUE(aProgram.ShowsRow(view, view.iLines - 2, TProgram::LineText(lines - 1)));
     }},
    // What Java or select-all selected comes back when the field has the
    // focus again, unless the caret or the text changed meanwhile: then
    // the next key goes in at the caret and replaces nothing.
    {"AFocusGainRestoresOnlyASelectionThatIsStillTheFields",
     [](TProgram& aProgram) {
       const struct {
         const char* iName;
         void (*iMeanwhile)(TProgram& aProgram, int aField);
         const char16_t* iTyped;  // the text after the key typed on the focus gain
       } rows[] = {
           {"a selection Java set",
            [](TProgram& aProgram, int aField) { AbstractTextComponent_SetSelection(aField, 2, 5, &aProgram.iError); },
            u"abXfghij"},
           {"select-all then a caret move",
            [](TProgram& aProgram, int aField) {
              AbstractTextComponent_SelectAll(aField, &aProgram.iError);
              AbstractTextComponent_SetCaretPosition(aField, 3, &aProgram.iError);
            },
            u"abcXdefghij"},
           {"select-all then an edit",
            [](TProgram& aProgram, int aField) {
              AbstractTextComponent_SelectAll(aField, &aProgram.iError);
              TPtrC text(u"!");
              AbstractTextComponent_Replace(aField, &text, 0, 0, &aProgram.iError);
            },
            u"X!abcdefghij"},
           {"select-all then a typed key",
            [](TProgram& aProgram, int aField) {
              AbstractTextComponent_SelectAll(aField, &aProgram.iError);
              aProgram.Press('y', 'Y');
              aProgram.Until("ControlKeyCallback(field,2,");
            },
            u"yX"},
       };
       const int field = aProgram.Add(TextField_New(aProgram.iShell, 0, &aProgram.iError), "field", 20, 20, 150, 24);
       const int other = aProgram.Add(TextField_New(aProgram.iShell, 0, &aProgram.iError), "other", 20, 60, 150, 24);
       aProgram.Show(field);
       for (const auto& row : rows) {
         aProgram.SetValue(field, u"abcdefghij");
         AbstractTextComponent_SetCaretPosition(field, 0, &aProgram.iError);
         row.iMeanwhile(aProgram, field);
         // The focus events reach Java inside the requests.
         Control_ForceFocus(other, &aProgram.iError);
         Control_ForceFocus(field, &aProgram.iError);
         aProgram.Press('X', 'X');
         aProgram.Until("ControlKeyCallback(field,2,");
         EXPECT_EQ(aProgram.Text(&AbstractTextComponent_GetText, field), row.iTyped) << row.iName;
       }
     }},
    // Ctrl+O chooses the File menu's Open, whose accelerator it is, once
    // and instead of typing; a plain o types, and once the shell has no
    // menu bar Ctrl+O chooses nothing.
    {"AMenuAcceleratorChoosesItsItemOnce",
     [](TProgram& aProgram) {
       const int field = aProgram.FieldUnderOpenWithCtrlO();
       aProgram.Press('o', 'O', EModifierCtrl);
       aProgram.Press('o', 'O');
       // The accelerator's key is the menu's: the field hears only the o.
       std::string calls = aProgram.Until("ControlKeyCallback(field,2,");
       EXPECT_EQ(Count(calls, "ControlKeyCallback(field,1,"), 1U) << calls;
       EXPECT_EQ(CallsOf(calls, {"MenuSelectionCallback("}), "MenuSelectionCallback(open,0) ");
       EXPECT_EQ(aProgram.Text(&AbstractTextComponent_GetText, field), u"o");
       const TRect file = aProgram.TitleCell(TPtrC(u"File"));
       aProgram.TapCentre(file);
       ASSERT_TRUE(aProgram.WaitFor([] { return TEikMenuPaneLayout::Shown().Count() == 1; }, "a pane"));
       EXPECT_EQ(aProgram.InServer([] {
         const CEikHotKeyTable* keys = TEikMenuPaneLayout::HotKeys(*TEikMenuPaneLayout::Shown()[0]);
         TInt code = 0;
         TInt modifiers = 0;
         return keys && keys->HotKeyFromCommandId(TEikMenuPaneLayout::Shown()[0]->ItemDataByIndexL(0).iCommandId, code,
                                                  modifiers)
                    ? modifiers
                    : 0;
       }),
                 TInt(EModifierCtrl))
           << "the pane shows the accelerator";
       aProgram.Press(EKeyEscape, 4);
       ASSERT_TRUE(aProgram.WaitFor([] { return TEikMenuPaneLayout::Shown().Count() == 0; }, "the pane closed"));
       Shell_SetMenuBar(aProgram.iShell, 0, &aProgram.iError);
       aProgram.Press('o', 'O', EModifierCtrl);
       calls = aProgram.Until("ControlKeyCallback(field,2,");
       EXPECT_EQ(CallsOf(calls, {"MenuSelectionCallback("}), "");
     }},
    // A shell behind another takes none of its menu's accelerators: with
    // a second shell in front, Ctrl+O is a key of the field there and
    // chooses nothing; in front again, the shell's Ctrl+O chooses its
    // Open.
    {"AShellBehindAnotherTakesNoneOfItsAccelerators",
     [](TProgram& aProgram) {
       const int field = aProgram.FieldUnderOpenWithCtrlO();
       const int front = aProgram.Add(Shell_New(aProgram.iDisplay, 0, &aProgram.iError), "front", 0, 0, 240, 294);
       const int other = aProgram.Add(TextField_New(front, 0, &aProgram.iError), "other", 20, 20, 150, 24);
       Control_ForceFocus(other, &aProgram.iError);
       aProgram.Press('o', 'O', EModifierCtrl);
       aProgram.Press('x', 'X');
       std::string calls = aProgram.Until("TextModifyCallback(other)");
       EXPECT_EQ(Count(calls, "ControlKeyCallback(other,1,"), 2U) << calls;
       EXPECT_EQ(CallsOf(calls, {"MenuSelectionCallback("}), "") << "the shell behind";
       Control_SetVisible(front, 0, &aProgram.iError);
       Control_ForceFocus(field, &aProgram.iError);
       aProgram.Press('o', 'O', EModifierCtrl);
       aProgram.Press('x', 'X');
       calls = aProgram.Until("ControlKeyCallback(field,2,");
       EXPECT_EQ(CallsOf(calls, {"MenuSelectionCallback("}), "MenuSelectionCallback(open,0) ") << "in front again";
     }},
    // A tap on a check box's or a radio button's text flips it, as one on
    // its box does: each tap one selection.
    {"ATapOnACheckBoxsOrARadioButtonsTextFlipsIt",
     [](TProgram& aProgram) {
       const int check = aProgram.Add(Checkbox_New(aProgram.iShell, 0, &aProgram.iError), "check", 20, 20, 150, 24);
       const int radio = aProgram.Add(RadioButton_New(aProgram.iShell, 0, &aProgram.iError), "radio", 20, 60, 150, 24);
       for (const int button : {check, radio}) {
         TPtrC text(u"Notify me");
         Button_SetLabel(button, &text, &aProgram.iError);
       }
       const auto set = [&aProgram](int aButton) {
         return aProgram.InServer(
             [aButton] { return TInt(AddressOf<CUiqCheckboxPeer>(aButton)->State() == CEikButtonBase::ESet); });
       };
       aProgram.Show(0);
       aProgram.Tap(120, KClientTop + 32);  // on the text, far from the box
       aProgram.Until("ButtonCallback(check)");
       EXPECT_EQ(set(check), 1);
       aProgram.Tap(120, KClientTop + 72);
       aProgram.Until("ButtonCallback(radio)");
       EXPECT_EQ(set(radio), 1);
       aProgram.Tap(120, KClientTop + 32);
       const std::string calls = aProgram.Until("ButtonCallback(check)");
       EXPECT_EQ(set(check), 0);
       EXPECT_EQ(Count(calls, "ButtonCallback("), 1U) << calls;
     }},
    // A list with the vertical bar style shows the bar, its thumb at the
    // top; a tap below the thumb scrolls a page, a drag of the thumb to
    // the bar's foot shows the last items, and a tap on a row then picks
    // the item it shows.
    {"AListsBarShowsAndScrollsByPen",
     [](TProgram& aProgram) {
       const int list =
           aProgram.Add(List_New(aProgram.iShell, KStyleVerticalBar, &aProgram.iError), "list", 20, 20, 150, 100);
       const int items = 20;
       for (int index = 0; index < items; ++index) {
         const std::u16string text = u"item " + std::u16string(1, char16_t(u'a' + index));
         TPtrC item(reinterpret_cast<const TText16*>(text.c_str()), TInt(text.size()));
         List_Add(list, &item, index, &aProgram.iError);
       }
       aProgram.Show(0);
       TRect bar;
       TRect thumb;
       aProgram.InServer([&] {
         const CQikListPeer* peer = AddressOf<CQikListPeer>(list);
         const TPoint at = peer->PositionRelativeToScreen();
         bar = TQikListBoxTestHook::VerticalBar(*peer);
         thumb = TQikListBoxTestHook::Thumb(*peer);
         bar.Move(at);
         thumb.Move(at);
         return 0;
       });
       ASSERT_FALSE(bar.IsEmpty());
       EXPECT_EQ(thumb.iTl, bar.iTl + TPoint(0, CEikScrollBar::DefaultScrollBarBreadth()))
           << "the thumb starts at the top, under the arrow";
       EXPECT_LT(thumb.Height(), bar.Height() / 2) << "4 rows of 20 items";
       const auto shown = [](TPoint aAt, TLogicalColor aColour) {
         return ScreenPixel(aAt.iX, aAt.iY) == TRgb::Color64K(CEikonEnv::Static()->Color(aColour).Color64K());
       };
       const TPoint inThumb((thumb.iTl.iX + thumb.iBr.iX) / 2, (thumb.iTl.iY + thumb.iBr.iY) / 2);
       // Above the arrow at the foot.
       const TPoint inShaft(inThumb.iX, bar.iBr.iY - CEikScrollBar::DefaultScrollBarBreadth() - 3);
       EXPECT_TRUE(aProgram.WaitFor(
           [&] { return shown(inThumb, EColorScrollThumbEdge) && shown(inShaft, EColorScrollBarShaft); },
           "the bar on the screen"));
       const auto top = [&aProgram, list] {
         return aProgram.InServer([list] { return AddressOf<CQikListPeer>(list)->TopItemIndex(); });
       };
       aProgram.Tap(inShaft.iX, inShaft.iY);
       aProgram.Until("PointerCallback(list,2,");
       EXPECT_EQ(top(), 4) << "a page down";
       aProgram.InServer([&] {
         thumb = TQikListBoxTestHook::Thumb(*AddressOf<CQikListPeer>(list));
         thumb.Move(AddressOf<CQikListPeer>(list)->PositionRelativeToScreen());
         return 0;
       });
       aProgram.Drag(inThumb.iX, (thumb.iTl.iY + thumb.iBr.iY) / 2, inThumb.iX, bar.iBr.iY + 40);
       aProgram.Until("PointerCallback(list,2,");
       EXPECT_EQ(top(), items - 4) << "the thumb at the foot";
       aProgram.Tap(40, KClientTop + 20 + 10);
       const std::string calls = aProgram.Until("ListCallback(list,");
       EXPECT_EQ(CallsOf(calls, {"ListCallback("}), "ListCallback(list," + std::to_string(items - 4) + ",1) ");
     }},
    // A dispose closes only the panes that show what goes: another menu's
    // item or another menu going leaves the user's popup open, and a tap
    // on its item still chooses it.
    {"ADisposeClosesOnlyThePanesShowingWhatGoes",
     [](TProgram& aProgram) {
       const struct {
         const char* iName;
         void (*iDispose)(TProgram& aProgram, int aPopup, int aOther);
         bool iStays;
       } rows[] = {
           {"another menu's item", [](TProgram& aProgram, int, int) { aProgram.Dispose(aProgram.Item(u"Other")); },
            true},
           {"another menu with items", [](TProgram& aProgram, int, int aOther) { aProgram.Dispose(aOther); }, true},
           {"an item the pane shows", [](TProgram& aProgram, int, int) { aProgram.Dispose(aProgram.Item(u"Cut")); },
            false},
           {"the popup", [](TProgram& aProgram, int aPopup, int) { aProgram.Dispose(aPopup); }, false},
       };
       aProgram.Show(0);
       for (const auto& row : rows) {
         const int popup = aProgram.Popup({u"Cut", u"Paste"});
         const int other = aProgram.Menu({u"Other"});
         PopupMenu_Show(popup, 10, 10, &aProgram.iError);
         ASSERT_EQ(aProgram.PanesShown(), 1) << row.iName;
         row.iDispose(aProgram, popup, other);
         EXPECT_EQ(aProgram.PanesShown(), row.iStays ? 1 : 0) << row.iName;
         if (row.iStays) {
           aProgram.TapCentre(aProgram.PaneItem(1));
           const std::string calls = aProgram.Until("MenuSelectionCallback(");
           EXPECT_EQ(CallsOf(calls, {"MenuSelectionCallback("}), "MenuSelectionCallback(paste,0) ") << row.iName;
         }
         for (const char16_t* item : {u"Cut", u"Paste", u"Other"}) aProgram.Dispose(aProgram.Item(item));
         for (const int menu : {popup, other}) aProgram.Dispose(menu);
       }
     }},
    // A popup shown twice shows once: one pane, and its item chosen once.
    {"APopupShownTwiceShowsOnce",
     [](TProgram& aProgram) {
       const int popup = aProgram.Popup({u"Cut", u"Paste"});
       aProgram.Show(0);
       PopupMenu_Show(popup, 10, 10, &aProgram.iError);
       PopupMenu_Show(popup, 40, 40, &aProgram.iError);
       EXPECT_EQ(aProgram.PanesShown(), 1);
       aProgram.TapCentre(aProgram.PaneItem(0));
       const std::string calls = aProgram.Until("MenuSelectionCallback(");
       EXPECT_EQ(aProgram.PanesShown(), 0);
       aProgram.Tap(200, 300);
       aProgram.Until("PointerCallback(shell,2,");
       EXPECT_EQ(CallsOf(Calls(), {"MenuSelectionCallback("}), "MenuSelectionCallback(cut,0) ");
     }},
    // A child shell floats over its parent with an edge and a shadow, so
    // that the screen shows it apart.
    {"AChildShellShowsItsEdgeAndShadow",
     [](TProgram& aProgram) {
       aProgram.Show(0);
       const int child = Shell_NewChild(aProgram.iShell, 0, &aProgram.iError);
       Control_SetVisible(child, 1, &aProgram.iError);
       TRect rect;
       aProgram.InServer([&] {
         const CCoeControl* control = AddressOf<CFramePeer>(child)->getControl();
         rect = TRect(control->PositionRelativeToScreen(), control->Size());
         return 0;
       });
       ASSERT_FALSE(rect.IsEmpty());
       const TRgb shadow = TRgb::Color64K(TRgb(0x80, 0x80, 0x80).Color64K());
       const TRgb edge = TRgb::Color64K(TRgb(0x40, 0x40, 0x40).Color64K());
       const TPoint right(rect.iBr.iX + 2, (rect.iTl.iY + rect.iBr.iY) / 2);
       const TPoint below((rect.iTl.iX + rect.iBr.iX) / 2, rect.iBr.iY + 2);
       const TPoint left(rect.iTl.iX - 1, (rect.iTl.iY + rect.iBr.iY) / 2);
       EXPECT_TRUE(aProgram.WaitFor(
           [&] {
             return ScreenPixel(right.iX, right.iY) == shadow && ScreenPixel(below.iX, below.iY) == shadow &&
                    ScreenPixel(left.iX, left.iY) == edge;
           },
           "the shadow and the edge"));
       Widget_Dispose(child, &aProgram.iError);
     }},
    // The title strip shows the menu bar's titles; a tap on one opens its
    // menu's items, a tap on an item chooses it once and closes the pane.
    {"ATapOnAMenuTitleOpensItsMenuATapOnAnItemChoosesIt",
     [](TProgram& aProgram) {
       aProgram.MenuBar({{u"File", {u"Open", u"Quit"}}, {u"Edit", {u"Copy"}}});
       aProgram.Show(0);
       const TRect file = aProgram.TitleCell(TPtrC(u"File"));
       ASSERT_FALSE(file.IsEmpty()) << "the title strip shows File";
       aProgram.TapCentre(file);
       ASSERT_TRUE(aProgram.WaitFor([] { return TEikMenuPaneLayout::Shown().Count() == 1; }, "a pane"));
       EXPECT_EQ(aProgram.InServer([] { return TEikMenuPaneLayout::Shown()[0]->NumberOfItemsInPane(); }), 2);
       aProgram.TapCentre(aProgram.PaneItem(1));
       const std::string calls = aProgram.Until("MenuSelectionCallback(quit");
       EXPECT_EQ(CallsOf(calls, {"MenuSelectionCallback("}), "MenuSelectionCallback(quit,0) ");
       EXPECT_EQ(aProgram.PanesShown(), 0);
     }},
    // A cascade item of a drop-down menu opens its submenu beside the
    // pane; a tap there chooses the submenu's item.
    {"ACascadeOfAMenuFromTheTitleStripOpensBesideIt",
     [](TProgram& aProgram) {
       aProgram.MenuBar({{u"File", {u"Open"}}});
       const int more = aProgram.Cascade(u"File", u"More", {u"Deep", u"Deeper"});
       ASSERT_NE(more, 0);
       aProgram.Show(0);
       aProgram.TapCentre(aProgram.TitleCell(TPtrC(u"File")));
       ASSERT_TRUE(aProgram.WaitFor([] { return TEikMenuPaneLayout::Shown().Count() == 1; }, "a pane"));
       aProgram.TapCentre(aProgram.PaneItem(1));
       ASSERT_TRUE(aProgram.WaitFor([] { return TEikMenuPaneLayout::Shown().Count() == 2; }, "the cascade"));
       EXPECT_FALSE(aProgram.Pane(1).Intersects(aProgram.Pane(0))) << "beside the pane, not over it";
       aProgram.TapCentre(aProgram.PaneItem(1));
       const std::string calls = aProgram.Until("MenuSelectionCallback(");
       EXPECT_EQ(CallsOf(calls, {"MenuSelectionCallback("}), "MenuSelectionCallback(deeper,0) ");
       EXPECT_EQ(aProgram.PanesShown(), 0);
     }},
    // A tap outside the pane closes it and chooses nothing.
    {"ATapOutsideAMenuClosesIt",
     [](TProgram& aProgram) {
       aProgram.MenuBar({{u"File", {u"Open"}}});
       aProgram.Show(0);
       aProgram.TapCentre(aProgram.TitleCell(TPtrC(u"File")));
       ASSERT_TRUE(aProgram.WaitFor([] { return TEikMenuPaneLayout::Shown().Count() == 1; }, "a pane"));
       aProgram.Tap(120, 300);
       ASSERT_TRUE(aProgram.WaitFor([] { return TEikMenuPaneLayout::Shown().Count() == 0; }, "the pane closed"));
       EXPECT_EQ(CallsOf(Calls(), {"MenuSelectionCallback("}), "");
     }},
    // The arrows move in the open pane and Enter chooses.
    {"KeysMoveAndChooseInAnOpenMenu",
     [](TProgram& aProgram) {
       aProgram.MenuBar({{u"File", {u"Open", u"Save", u"Quit"}}});
       aProgram.Show(0);
       aProgram.TapCentre(aProgram.TitleCell(TPtrC(u"File")));
       ASSERT_TRUE(aProgram.WaitFor([] { return TEikMenuPaneLayout::Shown().Count() == 1; }, "a pane"));
       aProgram.Press(EKeyDownArrow, 0x11);
       aProgram.Press(EKeyDownArrow, 0x11);
       aProgram.Press(EKeyEnter, 3);
       const std::string calls = aProgram.Until("MenuSelectionCallback(");
       EXPECT_EQ(CallsOf(calls, {"MenuSelectionCallback("}), "MenuSelectionCallback(save,0) ");
       EXPECT_EQ(aProgram.PanesShown(), 0);
     }},
    // A menu of more items than the screen's rows shows in a pane that
    // fits the screen; Down scrolls its rows to the highlight, and a tap
    // on the last item's row then chooses it.
    {"AMenuTallerThanTheScreenScrollsToItsHighlight",
     [](TProgram& aProgram) {
       const std::vector<const char16_t*> items = {
           u"Alpha", u"Bravo", u"Charlie", u"Delta", u"Echo",  u"Foxtrot", u"Golf",   u"Hotel", u"India",  u"Juliett",
           u"Kilo",  u"Lima",  u"Mike",    u"Nov",   u"Oscar", u"Papa",    u"Quebec", u"Romeo", u"Sierra", u"Tango"};
       aProgram.MenuBar({{u"File", items}});
       aProgram.Show(0);
       aProgram.TapCentre(aProgram.TitleCell(TPtrC(u"File")));
       ASSERT_TRUE(aProgram.WaitFor([] { return TEikMenuPaneLayout::Shown().Count() == 1; }, "a pane"));
       const TRect pane = aProgram.Pane(0);
       EXPECT_GE(pane.iTl.iY, 0);
       EXPECT_LE(pane.iBr.iY, 320) << "the pane fits the screen";
       const TInt last = TInt(items.size()) - 1;
       EXPECT_TRUE(aProgram.PaneItem(last).IsEmpty()) << "the last item's row is scrolled out";
       for (size_t i = 0; i < items.size(); ++i) aProgram.Press(EKeyDownArrow, 0x11);
       ASSERT_TRUE(aProgram.WaitFor(
           [last] { return TEikMenuPaneLayout::Highlight(*TEikMenuPaneLayout::Shown()[0]) == last; }, "the highlight"));
       const TRect row = aProgram.PaneItem(last);
       EXPECT_TRUE(pane.Contains(row.iTl) && pane.Contains(row.iBr - TPoint(1, 1))) << "its row shows in the pane";
       EXPECT_TRUE(aProgram.PaneShowsText(0, last, TPtrC(u"Tango"), CEikPopoutList::HighlightColor()));
       aProgram.TapCentre(row);
       const std::string calls = aProgram.Until("MenuSelectionCallback(");
       EXPECT_EQ(CallsOf(calls, {"MenuSelectionCallback("}), "MenuSelectionCallback(tango,0) ");
       EXPECT_EQ(aProgram.PanesShown(), 0);
     }},
    // A popup at the screen's right edge opens its cascade on its left,
    // leaving the row that opened it in view; a tap there chooses the
    // cascade's item.
    {"ACascadeAtTheScreensRightEdgeOpensOnTheLeft",
     [](TProgram& aProgram) {
       const int popup = aProgram.Popup({u"Cut"});
       aProgram.Cascade(popup, u"More", {u"Deep", u"Deeper"});
       aProgram.Show(0);
       PopupMenu_Show(popup, 230, 10, &aProgram.iError);
       ASSERT_EQ(aProgram.PanesShown(), 1);
       const TRect pane = aProgram.Pane(0);
       EXPECT_EQ(pane.iBr.iX, 240) << "at the right edge";
       aProgram.TapCentre(aProgram.PaneItem(1));
       ASSERT_TRUE(aProgram.WaitFor([] { return TEikMenuPaneLayout::Shown().Count() == 2; }, "the cascade"));
       const TRect cascade = aProgram.Pane(1);
       EXPECT_EQ(cascade.iBr.iX, pane.iTl.iX) << "on the pane's left";
       EXPECT_FALSE(cascade.Intersects(pane));
       EXPECT_TRUE(aProgram.PaneShowsText(0, 1, TPtrC(u"More"), KRgbWhite)) << "the row that opened it shows";
       aProgram.TapCentre(aProgram.PaneItem(1));
       const std::string calls = aProgram.Until("MenuSelectionCallback(");
       EXPECT_EQ(CallsOf(calls, {"MenuSelectionCallback("}), "MenuSelectionCallback(deeper,0) ");
     }},
    // Java disposes the shell and the display while a pane of the shell's
    // menus shows, in that order or the display first: the pen then lands
    // on an item that no display handles any more. It chooses nothing and
    // the pane closes.
    {"AMenuItemTappedAfterItsDisplayWentChoosesNothing",
     [](TProgram& aProgram) { TapAfterTheDisplayWent(aProgram, false); }},
    {"AMenuItemTappedAfterItsDisplayWentFirstChoosesNothing",
     [](TProgram& aProgram) { TapAfterTheDisplayWent(aProgram, true); }},
    // A display that goes leaves nothing of its menus in the title strip
    // for the next program's user to choose.
    {"TheStripShowsNoMenuOfADisplayThatWent",
     [](TProgram& aProgram) {
       aProgram.MenuBar({{u"File", {u"Open"}}});
       aProgram.Show(0);
       Control_SetVisible(aProgram.iShell, 0, &aProgram.iError);
       aProgram.DisposeWidgets();
       Device_Dispose(aProgram.iDisplay, &aProgram.iError);
       aProgram.iDisplay = Display_New(&aProgram.iError);
       EXPECT_TRUE(aProgram.TitleCell(TPtrC(u"Window")).IsEmpty());
       EXPECT_TRUE(aProgram.TitleCell(TPtrC(u"File")).IsEmpty());
     }},
    // The toolkit's global menu shows in the strip as well: its Close
    // asks the shell to close, so that a program without an exit control
    // of its own can be closed.
    {"TheGlobalMenusCloseAsksTheShellToClose",
     [](TProgram& aProgram) {
       aProgram.MenuBar({{u"File", {u"Open"}}});
       aProgram.Show(0);
       const TRect window = aProgram.TitleCell(TPtrC(u"Window"));
       ASSERT_FALSE(window.IsEmpty()) << "the title strip shows the global menu";
       aProgram.TapCentre(window);
       ASSERT_TRUE(aProgram.WaitFor([] { return TEikMenuPaneLayout::Shown().Count() == 1; }, "a pane"));
       aProgram.TapCentre(aProgram.PaneItem(0));
       const std::string calls = aProgram.Until("ShellCallback(shell,201)");
       EXPECT_EQ(aProgram.PanesShown(), 0);
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, UserInputRowTest, ::testing::ValuesIn(KInputCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// A key that a Java thread posts reaches its control inside the thread's
// request, and the control's report is handed to that thread as a
// callback; a key that the callback posts in turn reaches the control (or
// the pane it opened) while that report still runs. The control takes it
// as its own next key and stays whole: a pane reports once and closes
// once, a pick, a press or a character counts once per key.
const int KJavaEnter = 1002;
const int KJavaEscape = 1003;
const int KJavaDown = 1016;
const int KJavaBackspace = 1000;
const int KJavaDelete = 1012;
const int KJavaLeft = 1013;

class UserInputReentryTest : public UserInputRowTest {};

TEST_P(UserInputReentryTest, AKeyPostedInsideTheControlsReportIsItsNextKey) {
  RunClient([this] {
    {
      TProgram program;
      program.iView = iView;
      GetParam().iProgram(program);
      Fakes().onCallback = nullptr;
      EXPECT_EQ(program.iError.error_code, 0);
    }
    ReleaseClientSession();
  });
}

// A popup's pane, its first item chosen by keys, whose command's callback
// posts aNested.
void ChoosePopupItemPosting(TProgram& aProgram, int aNested, TText16 aCharacter) {
  const int popup = aProgram.Popup({u"Cut", u"Paste"});
  aProgram.Show(0);
  PopupMenu_Show(popup, 10, 10, &aProgram.iError);
  ASSERT_EQ(aProgram.PanesShown(), 1);
  aProgram.PostInside("MenuSelectionCallback(cut", aNested, aCharacter);
  aProgram.Post(KJavaDown, 0);
  aProgram.Post(KJavaEnter, 13);
  EXPECT_EQ(CallsOf(Calls(), {"MenuSelectionCallback("}), "MenuSelectionCallback(cut,0) ");
  EXPECT_EQ(aProgram.PanesShown(), 0);
}

// A pane of the title strip's File menu, its first item chosen by keys,
// whose command's callback posts aNested.
void ChooseStripItemPosting(TProgram& aProgram, int aNested, TText16 aCharacter) {
  aProgram.MenuBar({{u"File", {u"Open", u"Quit"}}});
  aProgram.Show(0);
  aProgram.TapCentre(aProgram.TitleCell(TPtrC(u"File")));
  ASSERT_TRUE(aProgram.WaitFor([] { return TEikMenuPaneLayout::Shown().Count() == 1; }, "a pane"));
  aProgram.PostInside("MenuSelectionCallback(open", aNested, aCharacter);
  aProgram.Post(KJavaDown, 0);
  aProgram.Post(KJavaEnter, 13);
  EXPECT_EQ(CallsOf(Calls(), {"MenuSelectionCallback("}), "MenuSelectionCallback(open,0) ");
  EXPECT_EQ(aProgram.PanesShown(), 0);
}

const TInputCase KReentryCases[] = {
    {"APopupMenusCommandPostingEscape", [](TProgram& aProgram) { ChoosePopupItemPosting(aProgram, KJavaEscape, 27); }},
    {"APopupMenusCommandPostingEnter", [](TProgram& aProgram) { ChoosePopupItemPosting(aProgram, KJavaEnter, 13); }},
    {"AStripMenusCommandPostingEscape", [](TProgram& aProgram) { ChooseStripItemPosting(aProgram, KJavaEscape, 27); }},
    {"AStripMenusCommandPostingEnter", [](TProgram& aProgram) { ChooseStripItemPosting(aProgram, KJavaEnter, 13); }},
    // The pick closes the pop-out before it reports: Escape then finds it
    // closed, Enter opens it again.
    {"AChoicesPickPostingEscapeOrEnter",
     [](TProgram& aProgram) {
       const int choice = aProgram.Add(Choice_New(aProgram.iShell, &aProgram.iError), "choice", 20, 20, 100, 20);
       aProgram.AddItems(choice, {u"red", u"green", u"blue"});
       aProgram.Show(choice);
       for (const auto& [key, character, open] : {std::tuple{KJavaEscape, 27, false}, {KJavaEnter, 13, true}}) {
         aProgram.PostInside("ChoiceCallback(choice", key, TText16(character));
         if (!AddressOf<CChoicePeer>(choice)->IsPopoutOpen()) aProgram.Post(KJavaEnter, 13);
         aProgram.Post(KJavaDown, 0);
         aProgram.Post(KJavaEnter, 13);
         EXPECT_EQ(AddressOf<CChoicePeer>(choice)->IsPopoutOpen(), open) << key;
       }
       EXPECT_EQ(CallsOf(Calls(), {"ChoiceCallback("}), "ChoiceCallback(choice,1) ChoiceCallback(choice,2) ");
       EXPECT_EQ(Choice_GetSelectedItemIndex(choice, &aProgram.iError), 2);
     }},
    {"AComboListsPickPostingEscape",
     [](TProgram& aProgram) {
       const int combo = aProgram.Add(Combo_New(aProgram.iShell, 0, &aProgram.iError), "combo", 20, 20, 100, 24);
       aProgram.AddItems(combo, {u"one", u"two", u"three"});
       aProgram.Show(combo);
       aProgram.PostInside("ChoiceCallback(combo", KJavaEscape, 27);
       aProgram.Post(KJavaEnter, 13);
       aProgram.Post(KJavaDown, 0);
       aProgram.Post(KJavaEnter, 13);
       EXPECT_EQ(CallsOf(Calls(), {"ChoiceCallback("}), "ChoiceCallback(combo,-1) ");
       EXPECT_EQ(aProgram.Text(&Combo_GetText, combo), u"two");
       EXPECT_FALSE(AddressOf<CComboPeer>(combo)->combo()->IsDropDownOpen());
     }},
    {"AListsDefaultSelectionPostingEnter",
     [](TProgram& aProgram) {
       const int list = aProgram.ShowList({u"one", u"two", u"three"});
       aProgram.PostInside("ListCallback(list,1,2", KJavaEnter, 13);
       aProgram.Post(KJavaDown, 0);
       aProgram.Post(KJavaEnter, 13);
       // Down moves the single selection (reported), then each Enter is a
       // selection and a default selection.
       EXPECT_EQ(CallsOf(Calls(), {"ListCallback("}),
                 "ListCallback(list,1,1) ListCallback(list,1,1) ListCallback(list,1,2) "
                 "ListCallback(list,1,1) ListCallback(list,1,2) ");
       EXPECT_EQ(List_GetSelectionIndex(list, &aProgram.iError), 1);
     }},
    {"AButtonsPressPostingEnter",
     [](TProgram& aProgram) {
       const int button = aProgram.Add(PushButton_New(aProgram.iShell, 0, &aProgram.iError), "button", 20, 20, 80, 24);
       aProgram.Show(button);
       aProgram.PostInside("ButtonCallback(button", KJavaEnter, 13);
       aProgram.Post(KJavaEnter, 13);
       aProgram.Post(KJavaEnter, 13);
       EXPECT_EQ(Count(Calls(), "ButtonCallback(button)"), 3U) << Calls();
     }},
    // A latching button changes state once per Enter, the one posted
    // inside its report too.
    {"AToggleButtonPostingEnter",
     [](TProgram& aProgram) {
       const int toggle =
           aProgram.Add(ToggleButton_New(aProgram.iShell, 0, &aProgram.iError), "toggle", 20, 20, 80, 24);
       const auto set = [&aProgram, toggle] {
         return aProgram.InServer([toggle] { return AddressOf<CToggleButtonPeer>(toggle)->State(); }) ==
                CEikButtonBase::ESet;
       };
       aProgram.Show(toggle);
       aProgram.PostInside("ButtonCallback(toggle", KJavaEnter, 13);
       aProgram.Post(KJavaEnter, 13);
       EXPECT_FALSE(set()) << "set and cleared again";
       aProgram.Post(KJavaEnter, 13);
       EXPECT_TRUE(set());
       EXPECT_EQ(Count(Calls(), "ButtonCallback(toggle)"), 3U) << Calls();
     }},
    // A key without a key-down (a soft keyboard's) is reported down and up
    // at once; a key posted by the down's callback, after it moved the
    // focus, leaves the up to the first key's field.
    {"ASoftKeysDownPostingAKeyElsewhere",
     [](TProgram& aProgram) {
       const int first = aProgram.Add(TextField_New(aProgram.iShell, 0, &aProgram.iError), "first", 20, 20, 150, 24);
       const int second = aProgram.Add(TextField_New(aProgram.iShell, 0, &aProgram.iError), "second", 20, 60, 150, 24);
       aProgram.Show(first);
       Fakes().onCallback = [&aProgram, second, posted = false]() mutable {
         if (posted || LastCall().rfind("ControlKeyCallback(first,1,", 0) != 0) return;
         posted = true;
         Control_ForceFocus(second, &aProgram.iError);
         aProgram.Post(0, 'b');
       };
       aProgram.InServer([] {
         TRAPD(error, CCoeEnv::Static()->SimulateKeyEventL(TKeyEvent{'a', 0, 0, 0}, EEventKey));
         return error;
       });
       EXPECT_EQ(CallsOf(Calls(), {"ControlKeyCallback("}),
                 "ControlKeyCallback(first,1,97,65,0) ControlKeyCallback(second,1,98,66,0) "
                 "ControlKeyCallback(second,2,98,0,0) ControlKeyCallback(first,2,97,65,0) ");
     }},
    // The combo event comes before the key reaches the combo's text: what
    // its callback types goes in first, and the key's own after it.
    {"AComboTypingPostingACharacter",
     [](TProgram& aProgram) {
       const int combo = aProgram.Add(Combo_New(aProgram.iShell, 0, &aProgram.iError), "combo", 20, 20, 150, 24);
       aProgram.Show(combo);
       aProgram.PostInside("ComboCallback(combo", 0, 'b');
       aProgram.Post(0, 'a');
       Fakes().onCallback = nullptr;
       aProgram.Post(0, 'c');
       EXPECT_EQ(aProgram.Text(&Combo_GetText, combo), u"bac");
     }},
    // The caret stands after what the key typed or deleted when the
    // modify callback runs: what the callback types goes there.
    {"ATextFieldsModifyPostingACharacter",
     [](TProgram& aProgram) {
       const struct {
         const char* iName;
         int iJavaKey;
         TText16 iCharacter;
         const char16_t* iText;
       } rows[] = {
           {"typed", 0, 'a', u"xyab"},
           {"backspace", KJavaBackspace, 8, u"xb"},
           {"delete", KJavaDelete, 127, u"xb"},
       };
       for (const auto& row : rows) {
         const int field = aProgram.Add(TextField_New(aProgram.iShell, 0, &aProgram.iError), "field", 20, 20, 150, 24);
         aProgram.Show(field);
         aProgram.Post(0, 'x');
         aProgram.Post(0, 'y');
         if (row.iJavaKey == KJavaDelete) aProgram.Post(KJavaLeft, 0);
         aProgram.PostInside("TextModifyCallback(field", 0, 'b');
         aProgram.Post(row.iJavaKey, row.iCharacter);
         Fakes().onCallback = nullptr;
         EXPECT_EQ(aProgram.Text(&AbstractTextComponent_GetText, field), row.iText) << row.iName;
         aProgram.Post(0, 'c');
         EXPECT_EQ(aProgram.Text(&AbstractTextComponent_GetText, field), std::u16string(row.iText) + u"c") << row.iName;
       }
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, UserInputReentryTest, ::testing::ValuesIn(KReentryCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// A pane of the File menu [Open, Quit] opened from the title strip, then
// Java changes the menu while it shows: the pane is closed or shows the
// commands as they are now, and a tap on its first row chooses only what
// that row shows.
struct TPaneChange {
  const char* iName;
  void (*iChange)(TProgram& aProgram);
  const char16_t* iRows;  // what the pane shows afterwards; empty: closed
  const char* iChosen;    // the tap's selection on the first row; empty: none
};

const TPaneChange KPaneChanges[] = {
    {"an item disposed", [](TProgram& aProgram) { aProgram.Dispose(aProgram.Item(u"Open")); }, u"", ""},
    {"an item disposed and another added",
     [](TProgram& aProgram) {
       aProgram.Dispose(aProgram.Item(u"Open"));
       aProgram.AddItem(u"File", u"Danger", 0);
     },
     u"", ""},
    {"an item renamed",
     [](TProgram& aProgram) {
       TPtrC text(u"Open...");
       LabeledMenuItem_SetText(aProgram.Item(u"Open"), &text, nullptr, &aProgram.iError);
     },
     u"Open...|Quit|", "MenuSelectionCallback(open,0) "},
    {"an item disabled",
     [](TProgram& aProgram) { AbstractMenuItem_SetEnabled(aProgram.Item(u"Open"), 0, &aProgram.iError); },
     u"Open(dimmed)|Quit|", ""},
    {"an item enabled again",
     [](TProgram& aProgram) {
       AbstractMenuItem_SetEnabled(aProgram.Item(u"Open"), 0, &aProgram.iError);
       AbstractMenuItem_SetEnabled(aProgram.Item(u"Open"), 1, &aProgram.iError);
     },
     u"Open|Quit|", "MenuSelectionCallback(open,0) "},
    {"the display disposed and another made",
     [](TProgram& aProgram) {
       aProgram.DisposeWidgets();
       Device_Dispose(aProgram.iDisplay, &aProgram.iError);
       aProgram.NewDisplay();
       aProgram.MenuBar({{u"File", {u"Danger", u"Quit"}}});
       aProgram.Show(0);
     },
     u"", ""},
};

void PrintTo(const TPaneChange& aChange, std::ostream* aOut) { *aOut << aChange.iName; }

class ShownPaneTest : public UserInputTest, public ::testing::WithParamInterface<TPaneChange> {};

TEST_P(ShownPaneTest, IsClosedOrCurrentAndATapChoosesOnlyWhatItShows) {
  RunProgram(iView, [](TProgram& program) {
    program.MenuBar({{u"File", {u"Open", u"Quit"}}});
    program.Show(0);
    program.TapCentre(program.TitleCell(TPtrC(u"File")));
    ASSERT_TRUE(program.WaitFor([] { return TEikMenuPaneLayout::Shown().Count() == 1; }, "a pane"));
    ASSERT_EQ(program.PaneRows(), u"Open|Quit|");
    const TRect first = program.PaneItem(0);
    GetParam().iChange(program);
    EXPECT_EQ(program.PaneRows(), GetParam().iRows);
    // The tap lands on the pane, or on the shell under it; a pane that
    // chose nothing is closed by Escape.
    const bool shown = program.PanesShown() > 0;
    program.TapCentre(first);
    if (*GetParam().iChosen) {
      program.Until("MenuSelectionCallback(");
    } else if (shown) {
      program.Press(EKeyEscape, 4);
      EXPECT_TRUE(program.WaitFor([] { return TEikMenuPaneLayout::Shown().Count() == 0; }, "the pane closed"));
    } else {
      program.Until("PointerCallback(shell,2,");
    }
    EXPECT_EQ(CallsOf(Calls(), {"MenuSelectionCallback("}), GetParam().iChosen);
  });
}

INSTANTIATE_TEST_SUITE_P(Changes, ShownPaneTest, ::testing::ValuesIn(KPaneChanges), [](const auto& aInfo) {
  std::string name;
  for (const char* c = aInfo.param.iName; *c; ++c) {
    if (*c != ' ') name += *c;
  }
  return name;
});

// More keys, taps and changes as a user meets them, each a row on the real server.
const TInputCase KMoreInputCases[] = {
    // In single selection Up and Down move the selection, and Java hears
    // each move; in multiple selection they move only the highlight.
    {"UpAndDownInASingleSelectionListReportTheSelection",
     [](TProgram& aProgram) {
       const int list = aProgram.ShowList({u"one", u"two", u"three"});
       aProgram.Press(EKeyDownArrow, 0x11);
       aProgram.Press(EKeyDownArrow, 0x11);
       aProgram.Press(EKeyUpArrow, 0x10);
       std::string calls = aProgram.Until("ControlKeyCallback(list,2,", 3);
       EXPECT_EQ(CallsOf(calls, {"ListCallback("}),
                 "ListCallback(list,1,1) ListCallback(list,2,1) ListCallback(list,1,1) ");
       EXPECT_EQ(List_GetSelectionIndex(list, &aProgram.iError), 1);
       List_SetMultipleMode(list, 1, &aProgram.iError);
       aProgram.Press(EKeyDownArrow, 0x11);
       calls = aProgram.Until("ControlKeyCallback(list,2,");
       EXPECT_EQ(CallsOf(calls, {"ListCallback("}), "");
       EXPECT_EQ(List_GetSelectionCount(list, &aProgram.iError), 1);
       EXPECT_EQ(List_IsSelected(list, 1, &aProgram.iError), 1);
     }},
    // After removals near the end, the list shows a full page from the
    // top item that shows the last item on the last row, and its bar's
    // thumb stands at the foot.
    {"AListShowsAFullPageAfterRemovalsNearTheEnd",
     [](TProgram& aProgram) {
       const int list =
           aProgram.Add(List_New(aProgram.iShell, KStyleVerticalBar, &aProgram.iError), "list", 20, 20, 150, 100);
       for (int index = 0; index < 8; ++index) {
         const std::u16string text = u"item " + std::u16string(1, char16_t(u'0' + index));
         TPtrC item(reinterpret_cast<const TText16*>(text.c_str()), TInt(text.size()));
         List_Add(list, &item, index, &aProgram.iError);
       }
       aProgram.Show(0);
       List_SetTopItemIndex(list, 4, &aProgram.iError);
       for (int index = 7; index >= 5; --index) List_Remove(list, index, &aProgram.iError);
       TRect lastRow;
       TRect bar;
       TRect thumb;
       const CFont* font = nullptr;
       const int top = aProgram.InServer([&] {
         const CQikListPeer* peer = AddressOf<CQikListPeer>(list);
         const TPoint at = peer->PositionRelativeToScreen();
         lastRow = TRect(at + TPoint(0, 3 * peer->RowHeight()), TSize(100, peer->RowHeight()));
         bar = TQikListBoxTestHook::VerticalBar(*peer);
         thumb = TQikListBoxTestHook::Thumb(*peer);
         bar.Move(at);
         thumb.Move(at);
         font = peer->TextFont();
         return peer->TopItemIndex();
       });
       EXPECT_EQ(top, 1) << "items 1 to 4 show";
       EXPECT_EQ(thumb.iBr.iY, bar.iBr.iY - CEikScrollBar::DefaultScrollBarBreadth()) << "the thumb at the foot";
       ASSERT_NE(font, nullptr);
       EXPECT_TRUE(aProgram.WaitFor(
           [&] { return bool(ScreenShowsText(lastRow, TPtrC(u"item 4"), *font, KRgbBlack, KRgbWhite, 4)); },
           "the last item on the last row"));
     }},
    // Enter, Backspace and Tab are keys of their own, not the accelerators
    // M, H and I: the text area gets them. The accelerator Ctrl+M still
    // chooses its item.
    {"EnterBackspaceAndTabReachATextAreaNotTheAcceleratorsMHI",
     [](TProgram& aProgram) {
       const int KJavaCtrl = 4;
       aProgram.MenuBar({{u"Edit", {u"Mark", u"Hide", u"Indent", u"Move"}}});
       LabeledMenuItem_SetAccelerator(aProgram.Item(u"Mark"), 'M', &aProgram.iError);
       LabeledMenuItem_SetAccelerator(aProgram.Item(u"Hide"), 'H', &aProgram.iError);
       LabeledMenuItem_SetAccelerator(aProgram.Item(u"Indent"), 'I', &aProgram.iError);
       LabeledMenuItem_SetAccelerator(aProgram.Item(u"Move"), (KJavaCtrl << 16) | 'M', &aProgram.iError);
       const int area = aProgram.Add(TextArea_New(aProgram.iShell, 0, &aProgram.iError), "area", 20, 20, 150, 80);
       aProgram.Show(area);
       aProgram.Press('a', 'A');
       aProgram.Press(EKeyEnter, 3);
       aProgram.Press('b', 'B');
       aProgram.Press(EKeyBackspace, 1);
       aProgram.Press(EKeyTab, 2);
       std::string calls = aProgram.Until("ControlKeyCallback(area,2,", 5);
       EXPECT_EQ(CallsOf(calls, {"MenuSelectionCallback("}), "");
       EXPECT_EQ(aProgram.Text(&AbstractTextComponent_GetText, area), u"a\n\t");
       aProgram.Press('m', 'M', EModifierCtrl);
       calls = aProgram.Until("MenuSelectionCallback(");
       EXPECT_EQ(CallsOf(calls, {"MenuSelectionCallback("}), "MenuSelectionCallback(move,0) ");
     }},
    // A strip too full for every title keeps the global menu at its right
    // end, whole, and cuts or leaves out the program's own titles: the user
    // can still close the program from the screen.
    {"AFullStripKeepsTheWindowMenuAndCutsTheProgramsTitles",
     [](TProgram& aProgram) {
       aProgram.MenuBar({{u"Documents", {u"Open"}},
                         {u"Editing", {u"Copy"}},
                         {u"Formatting", {u"Bold"}},
                         {u"Preferences", {u"Colours"}}});
       aProgram.Show(0);
       const TRect window = aProgram.TitleCell(TPtrC(u"Window"));
       ASSERT_FALSE(window.IsEmpty()) << "the strip shows the global menu";
       EXPECT_TRUE(aProgram.TitleCell(TPtrC(u"Preferences")).IsEmpty()) << "a title left out";
       const TRect first = aProgram.TitleCell(TPtrC(u"Documents"));
       EXPECT_FALSE(first.IsEmpty()) << "the first title shows";
       TRect title;
       aProgram.InServer([&] {
         title = TQikViewTestHook::TitleRect(*aProgram.iView);
         return 0;
       });
       EXPECT_LE(title.iBr.iX, first.iTl.iX) << "the titles leave the title its room";
       const CFont& font = *CCoeEnv::Static()->NormalFont();
       for (const char16_t* name : {u"Documents", u"Editing"}) {
         EXPECT_EQ(aProgram.TitleCell(TPtrC(name)).Width(), font.TextWidthInPixels(TPtrC(name))) << "whole";
       }
       const TRect cut = aProgram.TitleCell(TPtrC(u"Formatting"));
       EXPECT_GT(cut.Width(), 0) << "the title that does not fit whole is cut";
       EXPECT_LT(cut.Width(), font.TextWidthInPixels(TPtrC(u"Formatting")));
       EXPECT_LE(cut.iBr.iX, window.iTl.iX);
       const TRgb text = CEikonEnv::Static()->Color(EColorMenubarText);
       const TRgb background = CEikonEnv::Static()->Color(EColorMenubarBackground);
       EXPECT_TRUE(aProgram.WaitFor(
           [&] { return bool(ScreenShowsText(window, TPtrC(u"Window"), font, text, background)); }, "Window whole"));
       aProgram.TapCentre(window);
       ASSERT_TRUE(aProgram.WaitFor([] { return TEikMenuPaneLayout::Shown().Count() == 1; }, "a pane"));
       aProgram.TapCentre(aProgram.PaneItem(0));
       aProgram.Until("ShellCallback(shell,201)");
     }},
    // The strip shows the icon of the shell that is active: none, and no
    // room for one, for a shell without an image after one with.
    {"TheStripShowsTheActiveShellsIconOrNone",
     [](TProgram& aProgram) {
       const int image = Image_NewFromSize(aProgram.iDisplay, 16, 16, int(0xFFFF0000), &aProgram.iError);
       Shell_SetImage(aProgram.iShell, image, &aProgram.iError);
       aProgram.Show(0);
       const auto titleStart = [&aProgram] {
         return aProgram.InServer([&aProgram] { return TQikViewTestHook::TitleRect(*aProgram.iView).iTl.iX; });
       };
       const int withIcon = titleStart();
       EXPECT_GT(withIcon, 16) << "room for the icon";
       const TRgb red = TRgb::Color64K(TRgb(0xFF, 0, 0).Color64K());
       EXPECT_TRUE(aProgram.WaitFor([&] { return ScreenPixel(12, 13) == red; }, "the icon"));
       const int plain = Shell_New(aProgram.iDisplay, 0, &aProgram.iError);
       Control_SetVisible(plain, 1, &aProgram.iError);
       EXPECT_LT(titleStart(), withIcon) << "no room for an icon";
       const TRgb background = TRgb::Color64K(CEikonEnv::Static()->Color(EColorMenubarBackground).Color64K());
       EXPECT_TRUE(aProgram.WaitFor([&] { return ScreenPixel(12, 13) == background; }, "no icon"));
       Widget_Dispose(plain, &aProgram.iError);
       EXPECT_TRUE(aProgram.WaitFor([&] { return ScreenPixel(12, 13) == red; }, "the icon again"));
       Image_Dispose(image, &aProgram.iError);
     }},
    // A shell shown by Java while it hears its first shell gain the focus
    // is the active shell: the strip shows its titles.
    {"AShellShownInAFocusCallbackShowsItsTitles",
     [](TProgram& aProgram) {
       aProgram.MenuBar({{u"File", {u"Open"}}});
       const int other = Shell_New(aProgram.iDisplay, 0, &aProgram.iError);
       const int bar = MenuBar_New(other, &aProgram.iError);
       const int title = CascadeMenuItem_New(bar, -1, &aProgram.iError);
       TPtrC edit(u"Edit");
       LabeledMenuItem_SetText(title, &edit, nullptr, &aProgram.iError);
       const int menu = DropDownMenu_New(other, &aProgram.iError);
       const int copy = PushMenuItem_New(menu, -1, &aProgram.iError);
       TPtrC copyText(u"Copy");
       LabeledMenuItem_SetText(copy, &copyText, nullptr, &aProgram.iError);
       CascadeMenuItem_SetMenu(title, menu, &aProgram.iError);
       Shell_SetMenuBar(other, bar, &aProgram.iError);
       bool shown = false;
       Fakes().onCallback = [&] {
         if (shown || Fakes().calls.back().rfind("FocusCallback(shell,1)", 0) != 0) return;
         shown = true;
         Control_SetVisible(other, 1, &aProgram.iError);
       };
       aProgram.Show(0);
       Fakes().onCallback = nullptr;
       ASSERT_TRUE(shown);
       EXPECT_FALSE(aProgram.TitleCell(TPtrC(u"Edit")).IsEmpty()) << "the shown shell's title";
       EXPECT_TRUE(aProgram.TitleCell(TPtrC(u"File")).IsEmpty()) << "not the other's";
       Shell_SetMenuBar(other, 0, &aProgram.iError);
       for (const int widget : {copy, menu, title, bar, other}) Widget_Dispose(widget, &aProgram.iError);
     }},
    // A choice's pop-out that shows while Java removes an item closes: a
    // tap where a row showed "green" then picks nothing, not the item that
    // took that row's place.
    {"AChoicesPopoutClosesWhenItsItemsChange",
     [](TProgram& aProgram) {
       const int choice = aProgram.OpenChoice();
       const CEikPopoutList* popout = AddressOf<CChoicePeer>(choice)->Popout();
       ASSERT_NE(popout, nullptr);
       const TPoint green = PopoutRowEnd(popout, 1);
       Choice_RemoveItem(choice, 0, &aProgram.iError);
       EXPECT_FALSE(AddressOf<CChoicePeer>(choice)->IsPopoutOpen());
       aProgram.Tap(green.iX, green.iY);
       aProgram.Until("PointerCallback(shell,2,");
       EXPECT_EQ(CallsOf(Calls(), {"ChoiceCallback("}), "");
     }},
    // The same for a combo's drop-down list: it closes and gives the combo
    // the focus back, and a tap where "two" showed picks nothing.
    {"AComboListClosesWhenItsItemsChange",
     [](TProgram& aProgram) {
       const int combo = aProgram.OpenCombo();
       const CEikPopoutList* list = AddressOf<CComboPeer>(combo)->combo()->DropDown();
       ASSERT_NE(list, nullptr);
       const TPoint two = PopoutRowEnd(list, 1);
       Choice_RemoveItem(combo, 0, &aProgram.iError);
       EXPECT_FALSE(AddressOf<CComboPeer>(combo)->combo()->IsDropDownOpen());
       aProgram.Tap(two.iX, two.iY);
       aProgram.Until("PointerCallback(shell,2,");
       EXPECT_EQ(aProgram.Text(&Combo_GetText, combo), u"");
       // The list takes the focus, gives it back as it closes, and the tap on
       // the shell takes it.
       EXPECT_EQ(CallsOf(Calls(), {"FocusCallback(combo"}),
                 "FocusCallback(combo,1) FocusCallback(combo,2) FocusCallback(combo,1) FocusCallback(combo,2) ");
     }},
};

INSTANTIATE_TEST_SUITE_P(More, UserInputRowTest, ::testing::ValuesIn(KMoreInputCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// One scroll bar, operated the same way wherever it shows: a tap on an
// arrow moves the view one line or row, a tap in the shaft under the thumb
// one page; a list's bar and a text area's draw their parts in the same
// colours.
struct TBarCase {
  const char* iName;
  // The control, 150 by 100 at (20, 20), 30 lines or items in it.
  int (*iMake)(TProgram& aProgram);
  // The control's bar, in its window's coordinates, and its window's place.
  const CEikScrollBar* (*iBar)(int aControl);
  // The line or item at the top of the view.
  int (*iTop)(TProgram& aProgram, int aControl);
};

void PrintTo(const TBarCase& aCase, std::ostream* aOut) { *aOut << aCase.iName; }

const TBarCase KBarCases[] = {
    {"list",
     [](TProgram& aProgram) {
       const int list =
           aProgram.Add(List_New(aProgram.iShell, KStyleVerticalBar, &aProgram.iError), "list", 20, 20, 150, 100);
       for (int index = 0; index < 30; ++index) {
         TPtrC text(u"item");
         List_Add(list, &text, index, &aProgram.iError);
       }
       return list;
     },
     [](int aControl) { return TQikListBoxTestHook::Bar(*AddressOf<CQikListPeer>(aControl)); },
     [](TProgram& aProgram, int aControl) {
       return aProgram.InServer([aControl] { return AddressOf<CQikListPeer>(aControl)->TopItemIndex(); });
     }},
    {"text area",
     [](TProgram& aProgram) {
       const int area =
           aProgram.Add(TextArea_New(aProgram.iShell, KStyleVerticalBar, &aProgram.iError), "area", 20, 20, 150, 100);
       std::u16string text;
       for (int line = 0; line < 30; ++line) text += u"line\n";
       aProgram.SetValue(area, text.c_str());
       return area;
     },
     [](int aControl) -> const CEikScrollBar* {
       return AddressOf<CTextAreaPeer>(aControl)->ScrollBarFrame()->GetScrollBarHandle(CEikScrollBar::EVertical);
     },
     [](TProgram& aProgram, int aControl) { return TextArea_GetTopLine(aControl, &aProgram.iError); }},
    // Java's own bar: range 0 to 100, 10 in view, a unit of 1 and a block
    // of 10.
    {"Java bar",
     [](TProgram& aProgram) {
       return aProgram.Add(Scrollbar_New(aProgram.iShell, &aProgram.iError), "bar", 20, 20,
                           CEikScrollBar::DefaultScrollBarBreadth(), 100);
     },
     [](int aControl) { return dynamic_cast<const CEikScrollBar*>(AddressOf<CScrollbarPeer>(aControl)->getControl()); },
     [](TProgram& aProgram, int aControl) { return Adjustable_GetValue(aControl, &aProgram.iError); }},
};

class ScrollBarTest : public UserInputTest, public ::testing::WithParamInterface<TBarCase> {};

TEST_P(ScrollBarTest, AnArrowStepsAndTheShaftPages) {
  RunProgram(iView, [](TProgram& program) {
    const int control = GetParam().iMake(program);
    program.Show(0);
    TRect bar;
    TRect thumb;
    int page = 0;
    ASSERT_TRUE(program.WaitFor(
        [&] {
          const CEikScrollBar* shown = GetParam().iBar(control);
          if (!shown || !shown->IsVisible()) return false;
          const TPoint at = shown->DrawableWindow()->AbsPosition();
          bar = shown->Rect();
          thumb = TEikScrollBarTestHook::Thumb(*shown);
          bar.Move(at);
          thumb.Move(at);
          page = shown->Model()->iThumbSpan;
          return true;
        },
        "the bar"));
    ASSERT_GT(page, 1);
    const int breadth = CEikScrollBar::DefaultScrollBarBreadth();
    const int x = (bar.iTl.iX + bar.iBr.iX) / 2;
    const auto colour = [](TLogicalColor aColour) {
      return TRgb::Color64K(CEikonEnv::Static()->Color(aColour).Color64K());
    };
    EXPECT_TRUE(program.WaitFor(
        [&] {
          return ScreenPixel(x, bar.iTl.iY + breadth / 2) == colour(EColorScrollButtonIcon) &&
                 ScreenPixel(x, (thumb.iTl.iY + thumb.iBr.iY) / 2) == colour(EColorScrollThumbEdge) &&
                 ScreenPixel(x, bar.iBr.iY - breadth - 2) == colour(EColorScrollBarShaft) &&
                 ScreenPixel(x, bar.iBr.iY - breadth / 2) == colour(EColorScrollButtonIcon);
        },
        "the arrows, the thumb and the shaft"));
    program.Tap(x, bar.iBr.iY - breadth / 2);
    EXPECT_TRUE(program.WaitFor([&] { return GetParam().iTop(program, control) == 1; }, "a line down"));
    program.Tap(x, bar.iBr.iY - breadth - 2);
    EXPECT_TRUE(program.WaitFor([&] { return GetParam().iTop(program, control) == 1 + page; }, "a page down"));
    program.Tap(x, bar.iTl.iY + breadth / 2);
    EXPECT_TRUE(program.WaitFor([&] { return GetParam().iTop(program, control) == page; }, "a line up"));
    // The thumb held and dragged past the foot: the view's end.
    int last = 0;
    program.InServer([&] {
      const CEikScrollBar* shown = GetParam().iBar(control);
      thumb = TEikScrollBarTestHook::Thumb(*shown);
      thumb.Move(shown->DrawableWindow()->AbsPosition());
      last = shown->Model()->MaxThumbPos();
      return 0;
    });
    program.Drag(x, (thumb.iTl.iY + thumb.iBr.iY) / 2, x, bar.iBr.iY + 40);
    EXPECT_TRUE(program.WaitFor([&] { return GetParam().iTop(program, control) == last; }, "the end"));
  });
}

INSTANTIATE_TEST_SUITE_P(Controls, ScrollBarTest, ::testing::ValuesIn(KBarCases), [](const auto& aInfo) {
  std::string name;
  for (const char* c = aInfo.param.iName; *c; ++c) {
    if (*c != ' ') name += *c;
  }
  return name;
});

}  // namespace
