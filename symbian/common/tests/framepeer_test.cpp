// The frame peer: the geometry of top-level and child frames, the child
// frame's shadow, stacking and activation, the title in the host's view,
// closing, the window list, and what a disposed frame leaves behind.
#include <gtest/gtest.h>

#include <eikmenup.h>
#include <kivaddress.h>
#include <qikcommandmanager.h>

#include <string>

#include "displayfixture.h"
#include "framepeer.h"
#include "menupeer.h"

namespace {

// Name of the property the shadow test's fake answers; every other property name is left
// unanswered.
const char KShadowProperty[] = "com.vyx.qop.awt.symbian.WindowShadowDisabled";

// Fixture for frame peers on the display: child frames are bound to named callback targets, so the
// recorded shell calls and the window-list commands read back as names.
class FrameTest : public DisplayTest {
protected:
  // A child frame with a callback target of its name, disposed before the
  // top-level frames.
  CFramePeer* ChildFrame(CFramePeer* aParent, const char* aName, TInt aStyle = 0, TBool aVisible = ETrue) {
    // Construction order matters: the frame is bound and registered under its name before
    // setVisible. Showing it then restacks and reports events that already carry the name. A
    // ConstructL leave is only recorded as a failure, and the frame is still returned.
    CFramePeer* frame = new CFramePeer(aParent, aStyle);
    TRAPD(error, frame->ConstructL());
    EXPECT_EQ(error, KErrNone);
    Bind(frame, aName);
    iChildren.push_back(frame);
    // Maps the frame's address to its name, so that Children and Commands can turn child-window
    // pointers and command ids back into names.
    iNames[AddressValue(frame)] = aName;
    frame->setVisible(aVisible);
    return frame;
  }
  // Disposes of a peer the test made, as the dispose request does.
  void DisposeNow(CComponentPeer* aPeer) {
    // Takes the peer out of both fixture lists before disposing of it, so those lists never hold a
    // disposed peer.
    std::erase(iChildren, aPeer);
    std::erase(iFrames, aPeer);
    Dispose(aPeer);
  }
  // The window events since the last time, "name:code" each.
  std::string WindowEvents() {
    std::string events;
    const std::string calls = TakeCalls();
    // Searches from at + 1 so each ShellCallback is found once. Calls of other kinds, such as
    // ShellMoveCallback, do not contain this text and are skipped.
    for (size_t at = calls.find("ShellCallback("); at != std::string::npos; at = calls.find("ShellCallback(", at + 1)) {
      // "ShellCallback(" is 14 characters long, so open is the first argument. For example,
      // "ShellCallback(b,205)" becomes "b:205".
      const size_t open = at + 14;
      const std::string call = calls.substr(open, calls.find(')', open) - open);
      events += (events.empty() ? "" : " ") + call.substr(0, call.find(',')) + ":" + call.substr(call.find(',') + 1);
    }
    return events;
  }
  std::string Text(const TDesC16& aText) {
    std::string text;
    // Narrows each UTF-16 unit to a char, which is enough for the ASCII titles these tests use.
    for (TInt i = 0; i < aText.Length(); ++i) text += char(aText[i]);
    return text;
  }
  std::string Children(const CFramePeer* aFrame) {
    std::string names;
    // Lists the names in the parent's own child-window order; every entry must have been made by
    // ChildFrame, or its name is not known.
    for (TInt i = 0; i < aFrame->GetChildWindows().Count(); ++i) {
      names += (names.empty() ? "" : " ") + Name(AddressValue(aFrame->GetChildWindows()[i]));
    }
    return names;
  }
};

// The top-level client area is 240 x 294 at (0, 26). Five-eighths of it is 150 x 183 (294 * 5 / 8
// = 183.75, truncated). Centring gives x = (240 - 150) / 2 = 45 and y = 26 + (294 - 183) / 2 = 81.
TEST_F(FrameTest, AChildFrameIsCentredAtFiveEighthsOfTheClientArea) {
  TTestFrame* top = Frame("top");
  CFramePeer* child = ChildFrame(top, "child");
  EXPECT_EQ(child->Size(), TSize(150, 183));
  EXPECT_EQ(child->PositionRelativeToScreen(), TPoint(45, 81));
  EXPECT_EQ(child->getDisplay(), iDisplay);
  EXPECT_FALSE(child->IsTopLevel());
  EXPECT_EQ(Children(top), "child");
  EXPECT_EQ(iDisplay->GetOpenFrames().Count(), 1) << "child frames are not the display's";
}

TEST_F(FrameTest, ATopLevelFrameKeepsTheViewsRectangleWhateverJavaSets) {
  CFramePeer* frame = new CFramePeer(iDisplay, 0);
  frame->ConstructL();
  iChildren.push_back(frame);
  Bind(frame, "frame");
  // Drops the calls made during construction, so that only setBounds's callbacks are compared.
  TakeCalls();
  frame->setBounds(3, 4, 50, 60);
  // The requested bounds are ignored: the move and resize report the view's rectangle, which is
  // the same one the default top-level frames get.
  EXPECT_EQ(TakeCalls(), "ShellMoveCallback(frame,0,26) ShellResizeCallback(frame,240,294)");
  EXPECT_EQ(frame->PositionRelativeToScreen(), TPoint(0, 26));
  EXPECT_EQ(frame->Size(), TSize(240, 294));
}

TEST_F(FrameTest, AChildFrameMovesAndReportsWhatJavaSet) {
  CFramePeer* child = ChildFrame(Frame("top"), "child");
  TakeCalls();
  child->setBounds(10, 40, 100, 80);
  // The expected sequence is resize, move, move, resize, all carrying the requested values
  // exactly.
  EXPECT_EQ(TakeCalls(),
            "ShellResizeCallback(child,100,80) ShellMoveCallback(child,10,40) ShellMoveCallback(child,10,40) "
            "ShellResizeCallback(child,100,80)");
  EXPECT_EQ(child->PositionRelativeToScreen(), TPoint(10, 40));
}

struct TShadowCase {
  const char* name;
  const char* value;  // null: the property is not answered
  TBool isNull;
  TInt shadow;
};

class ChildShadowTest : public FrameTest, public ::testing::WithParamInterface<TShadowCase> {};

// Only the exact text "true" turns the shadow off (height 0). Case, a trailing space, a null
// answer and no answer all leave it at 5.
TEST_P(ChildShadowTest, IsOffOnlyForExactlyTrue) {
  const TShadowCase& row = GetParam();
  Fakes().property = [&row](const TDesC16& aName, TStringCallback aCallback, void* aUserData) {
    std::string name;
    for (TInt i = 0; i < aName.Length(); ++i) name += char(aName[i]);
    // Only the shadow property is answered. Cases without a value and without isNull never call
    // the callback, which models an absent property.
    if (name != KShadowProperty) return;
    if (row.isNull) {
      aCallback(nullptr, 1, aUserData);
    } else if (row.value) {
      TBuf16<16> value;
      // Widens each ASCII character into a 16-unit buffer; the longest case value has five
      // characters.
      for (const char* c = row.value; *c; ++c) value.Append(TChar(*c));
      aCallback(&value, 0, aUserData);
    }
  };
  // The property must be answered while the frame is constructed, so the fake is installed before
  // ChildFrame.
  CFramePeer* child = ChildFrame(Frame("top"), "child");
  EXPECT_EQ(child->DrawableWindow()->ShadowHeight(), row.shadow);
}

const TShadowCase KShadowCases[] = {
    {"True", "true", EFalse, 0},    {"Capitalised", "True", EFalse, 5}, {"False", "false", EFalse, 5},
    {"Absent", nullptr, EFalse, 5}, {"Null", nullptr, ETrue, 5},        {"Longer", "true ", EFalse, 5},
};

INSTANTIATE_TEST_SUITE_P(Values, ChildShadowTest, ::testing::ValuesIn(KShadowCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(FrameTest, ABorderedChildFrameGetsTheBorder) {
  // The two child frames sit under separate top-level frames. The border type follows the style
  // argument: the plain child with style 0 gets type 0.
  CFramePeer* child = ChildFrame(Frame("top"), "child", 0x800);
  EXPECT_EQ(child->Border().Type(), 0x80001);
  CFramePeer* plain = ChildFrame(Frame("other"), "plain");
  EXPECT_EQ(plain->Border().Type(), 0);
}

// Restacking makes the front-most visible frame the active one, child
// frames in front of their parent.
TEST_F(FrameTest, RestackingActivatesTheFrontMostVisibleFrame) {
  TTestFrame* a = Frame("a");
  EXPECT_EQ(iDisplay->GetActiveFrame(), a);
  WindowEvents();
  TTestFrame* b = Frame("b");
  EXPECT_EQ(iDisplay->GetActiveFrame(), b);
  // Codes are compared as the peer reports them. The event for the frame that loses activation
  // comes before the event for the one that gains it.
  EXPECT_EQ(WindowEvents(), "a:206 b:205");
  CFramePeer* child = ChildFrame(a, "child");
  EXPECT_EQ(iDisplay->GetActiveFrame(), child) << "a came to the front for its child";
  // Order lists the front-most frame first. Adding a child to a brings a back in front of b.
  EXPECT_EQ(Order(), "a b");
  EXPECT_EQ(WindowEvents(), "b:206 child:205");
  EXPECT_EQ(child->DrawableWindow()->OrdinalPosition(), 0);
  child->setVisible(0);
  EXPECT_EQ(iDisplay->GetActiveFrame(), a);
  EXPECT_EQ(WindowEvents(), "child:206 a:205");
  b->setVisible(0);
  a->setVisible(0);
  // With every frame hidden, no frame is active. b was hidden before a, so only a's event remains
  // in the last batch.
  EXPECT_EQ(iDisplay->GetActiveFrame(), nullptr);
  EXPECT_EQ(WindowEvents(), "a:206");
}

TEST_F(FrameTest, MovingAChildAboveReordersItsParentsListAndRaisesTheParent) {
  TTestFrame* a = Frame("a");
  TTestFrame* b = Frame("b");
  CFramePeer* first = ChildFrame(a, "first");
  CFramePeer* second = ChildFrame(a, "second");
  // Each new child frame goes to the front of its parent's list.
  EXPECT_EQ(Children(a), "second first");
  b->moveAbove(nullptr);
  EXPECT_EQ(Order(), "b a");
  // Raising a child reorders its parent's list and also brings the parent in front of b. The
  // raised child becomes active.
  first->moveAbove(nullptr);
  EXPECT_EQ(Children(a), "first second");
  EXPECT_EQ(Order(), "a b");
  EXPECT_EQ(iDisplay->GetActiveFrame(), first);
  // second is already last, so moving it below changes nothing.
  second->moveBelow(nullptr);
  EXPECT_EQ(Children(a), "first second");
  first->moveBelow(nullptr);
  EXPECT_EQ(Children(a), "second first");
  EXPECT_EQ(Order(), "b a");
}

TEST_F(FrameTest, TheTitleShowsInTheViewAndChildFramesBorrowTheirTopLevelOnes) {
  TTestFrame* top = Frame("top");
  const TPtrC title(u"Main");
  top->setText(title);
  EXPECT_EQ(Text(iView->iText), "Main");
  EXPECT_EQ(Text(*top->GetText()), "Main");
  CFramePeer* child = ChildFrame(top, "child");
  EXPECT_EQ(iDisplay->GetActiveFrame(), child);
  // A child without its own title leaves the top-level title showing in the view.
  EXPECT_EQ(Text(iView->iText), "Main");
  const TPtrC own(u"Dialog");
  child->setText(own);
  child->setVisible(0);
  // The child's own title only shows while the child is visible and active; it takes over once the
  // child is shown again.
  EXPECT_EQ(Text(iView->iText), "Main");
  child->setVisible(1);
  EXPECT_EQ(Text(iView->iText), "Dialog");
}

struct TCloseCase {
  const char* name;
  TBool hiddenChild;
  TBool visibleChild;
  const char* events;
};

class CloseTest : public FrameTest, public ::testing::WithParamInterface<TCloseCase> {};

// The close request always returns 1. The window event goes to the first visible child frame, or
// to the frame itself when there is none.
TEST_P(CloseTest, GoesToTheFirstVisibleChildElseToTheFrame) {
  const TCloseCase& row = GetParam();
  TTestFrame* top = Frame("top");
  if (row.visibleChild) ChildFrame(top, "shown");
  // Made after the visible child, the hidden one stands in front of it in the list. The
  // HiddenInFrontOfVisible case shows that close skips over it.
  if (row.hiddenChild) ChildFrame(top, "hidden", 0, EFalse);
  WindowEvents();
  EXPECT_EQ(top->UserRequestedClose(), 1);
  EXPECT_EQ(WindowEvents(), row.events);
}

const TCloseCase KCloseCases[] = {
    {"NoChild", EFalse, EFalse, "top:201"},
    {"HiddenChild", ETrue, EFalse, "top:201"},
    {"HiddenInFrontOfVisible", ETrue, ETrue, "shown:201"},
};

INSTANTIATE_TEST_SUITE_P(Children, CloseTest, ::testing::ValuesIn(KCloseCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(FrameTest, ModalityComesFromTheStyleOrTheFirstVisibleChild) {
  TTestFrame* top = Frame("top");
  EXPECT_FALSE(top->IsModal());
  // The style given here makes the child modal. That makes its parent modal and lets the child
  // capture input globally, until the child is hidden.
  CFramePeer* modal = ChildFrame(top, "modal", 0x40);
  EXPECT_TRUE(top->IsModal());
  EXPECT_TRUE(modal->IsGloballyCapturing());
  EXPECT_EQ(iDisplay->getCaptureControl(), modal);
  modal->setVisible(0);
  EXPECT_FALSE(top->IsModal());
}

TEST_F(FrameTest, TheWindowListNamesTheVisibleChildFramesUnderTheirParent) {
  TTestFrame* top = Frame("top");
  CFramePeer* child = ChildFrame(top, "child");
  const TPtrC text(u"Child");
  child->setText(text);
  CFramePeer* grandchild = ChildFrame(child, "grandchild");
  ChildFrame(top, "hidden", 0, EFalse);
  CCoeControl* client = iView;
  // The command list is deleted and rebuilt, so that only the entries from DynInitWindowListL are
  // compared.
  CQikCommandManager::Static().DeleteCommandList(*client, CQUiConfigClient::SystemDefaultUiConfigMode());
  CQikCommandManager::Static().CreateCommandListL(*client, CQUiConfigClient::SystemDefaultUiConfigMode());
  top->DynInitWindowListL(client);
  // The hidden child is left out of the list. The untitled grandchild gets an empty label and is
  // named under its own parent.
  EXPECT_EQ(Commands(*client), "child:1:Child,named=top,link=child,display | grandchild:1:,named=child,display");

  CEikMenuPaneItem* item = top->CreateMenuPaneItemL();
  // A frame's item uses its address for both the command id and the cascade id. The grandchild,
  // which has no child frames, has a cascade id of 0.
  EXPECT_EQ(item->iData.iCommandId, AddressValue(top));
  EXPECT_EQ(item->iData.iCascadeId, AddressValue(top));
  delete item;
  item = grandchild->CreateMenuPaneItemL();
  EXPECT_EQ(item->iData.iCascadeId, 0);
  delete item;
}

TEST_F(FrameTest, SelectingAWindowBringsItsFrameForwardAndAGoneOneLeaves) {
  TTestFrame* a = Frame("a");
  CFramePeer* child = ChildFrame(a, "child");
  Frame("b");
  // The id is taken before disposal, so the second selection asks for a frame that no longer
  // exists.
  const TInt gone = AddressValue(child);
  TRAPD(error, a->ProcessWindowSelectionL(gone));
  EXPECT_EQ(error, KErrNone);
  EXPECT_EQ(Order(), "a b");
  EXPECT_EQ(iDisplay->GetActiveFrame(), child);
  DisposeNow(child);
  TRAP(error, a->ProcessWindowSelectionL(gone));
  EXPECT_EQ(error, KErrNotFound);
  TRAP(error, a->ProcessCommandL(1));
  // A plain command on a frame without a menu bar also leaves with KErrNotFound.
  EXPECT_EQ(error, KErrNotFound) << "no menu bar";
}

TEST_F(FrameTest, ADisposedFrameOrphansAndHidesItsChildFrames) {
  TTestFrame* top = Frame("top");
  CFramePeer* child = ChildFrame(top, "child");
  CFramePeer* grandchild = ChildFrame(child, "grandchild");
  EXPECT_EQ(iDisplay->GetActiveFrame(), grandchild);
  DisposeNow(child);
  // Disposing of the middle frame cuts the grandchild loose and hides it. Activation falls back to
  // the top-level frame.
  EXPECT_EQ(grandchild->GetFrameParent(), nullptr);
  EXPECT_FALSE(grandchild->IsVisible());
  EXPECT_EQ(Children(top), "");
  EXPECT_EQ(iDisplay->GetActiveFrame(), top);
  // The orphan still works and goes on its own.
  grandchild->setBounds(1, 2, 3, 4);
  EXPECT_FALSE(grandchild->IsModal());
  DisposeNow(grandchild);
}

TEST_F(FrameTest, ADisposedFrameClearsItsMenuBarsReferenceAndItsCommandModel) {
  TTestFrame* top = Frame("top");
  CFramePeer* child = ChildFrame(top, "child");
  EXPECT_EQ(TQikCommandTestHook::ModelOwner(*child), iView);
  // The menu bar lives on the stack, so disposing of the frame must clear the bar's parent
  // reference to the frame.
  CMenuBarPeer bar(child);
  child->setMenuBar(&bar);
  EXPECT_EQ(child->getMenuBar(), &bar);
  EXPECT_EQ(iDisplay->GetCommandClientFrame(), child);
  // The pointer is kept as a CCoeControl, so the command hooks can be queried after DisposeNow.
  CCoeControl* control = child;
  DisposeNow(child);
  EXPECT_EQ(bar.getParent(), nullptr);
  EXPECT_EQ(TQikCommandTestHook::ModelOwner(*control), nullptr);
  EXPECT_EQ(TQikCommandTestHook::Commands(*control), nullptr);
  // The command client passes to the disposed frame's parent.
  EXPECT_EQ(iDisplay->GetCommandClientFrame(), top) << "the focus went to the parent";
}

TEST_F(FrameTest, ADestroyedControlIsNoLongerTheOneToFocus) {
  TTestFrame* a = Frame("a");
  CContainerPeer* field = Child(a, "field");
  a->giveFocus(field);
  EXPECT_EQ(a->GetLastFocusedControl(), field);
  Frame("b");
  EXPECT_EQ(a->GetLastFocusedControl(), field);
  // field is only in iChildren, so it is removed from there before Dispose.
  std::erase(iChildren, field);
  Dispose(field);
  EXPECT_EQ(a->GetLastFocusedControl(), nullptr);
  // With the remembered control gone, raising a puts focus on the frame itself.
  a->moveAbove(nullptr);
  EXPECT_EQ(iDisplay->GetActiveFrame(), a);
  EXPECT_EQ(iDisplay->getFocusedPeer(), a);
}

TEST_F(FrameTest, MinimisedAndMaximisedAreAlwaysOff) {
  TTestFrame* top = Frame("top");
  // Both setters are accepted, and both getters still report 0.
  top->setMinimized(1);
  top->setMaximized(1);
  EXPECT_EQ(top->getMinimized(), 0);
  EXPECT_EQ(top->getMaximized(), 0);
}

}  // namespace
