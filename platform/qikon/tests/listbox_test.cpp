/*
 * Tests CQikListBox in two fixtures: a windowless one that drives the model, selection, keys and
 * taps directly and records observer events as strings, and a windowed one in a control
 * environment that checks fonts and which screen areas a change redraws. Items are added inside
 * model update brackets opened with ModelBeginUpdateLC and closed with ModelEndUpdateL, after
 * which the list box is expected to have brought its current item, top item and selection in line.
 * Rows are 25 pixels high at the default text size, so a list 100 pixels high shows four rows, and
 * most expected indexes below follow from that.
 */
#include <cleanup_fixture.h>
#include <coefontprovider.h>
#include <e32keys.h>
#include <eikenv_fixture.h>
#include <gtest/gtest.h>
#include <qiklistbox.h>
#include <screen_helpers.h>
#include <w32std.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

// A windowless list box of rows 25 pixels high whose observer records what
// it hears.
class ListBoxTest : public CleanupStackTest, public MQikListBoxObserver {
protected:
  void SetUp() override {
    CleanupStackTest::SetUp();
    // Every test starts from a fresh list box.
    NewListBox();
  }
  void NewListBox() {
    // NewListBox is also called between table rows, so it deletes the previous box first.
    delete iListBox;
    iListBox = new CQikListBox;
    iListBox->ConstructL();
    // The standard layout is added and applied before sizing; the tests expect rows 25 pixels high
    // once it is applied.
    iListBox->AddLayoutL(CQikListBoxLayout::EStandardLayout);
    iListBox->LayoutUpdatedL();
    iListBox->SetSize(TSize(100, 100));
    // The fixture itself is the observer, so every event lands in iEvents.
    iListBox->SetListBoxObserver(this);
    // Clearing drops anything reported while the box was being set up.
    iEvents.clear();
  }
  void TearDown() override {
    delete iListBox;
    CleanupStackTest::TearDown();
  }
  void HandleListBoxEventL(CQikListBox*, TQikListBoxEvent aEventType, TInt aItemIndex, TInt aSlotId) override {
    // Each event is written as "type:index:slot " with a trailing space, e.g. "0:2:400 " for type
    // 0 on item 2 in slot 400.
    iEvents += std::to_string(aEventType) + ":" + std::to_string(aItemIndex) + ":" + std::to_string(aSlotId) + " ";
  }
  // Adds aCount items named by their index, as the list's users do.
  void Add(TInt aCount) {
    MQikListBoxModel& model = iListBox->Model();
    for (TInt i = 0; i < aCount; ++i) {
      // Each item gets its own update bracket; NewDataL at Count() appends, and Count() already
      // includes the new item right after, so item i shows the text "i".
      model.ModelBeginUpdateLC();
      MQikListBoxData* data = model.NewDataL(MQikListBoxModel::ENormalDataType, model.Count());
      TBuf<8> text;
      text.AppendNum(model.Count() - 1);
      data->AddTextL(text.AllocL(), CQikListBox::ETextSlot);
      // Closing releases the test's handle; the item stays in the model.
      data->Close();
      model.ModelEndUpdateL();
    }
  }
  std::string Selection() {
    RArray<TInt> indexes;
    // The indexes come back in ascending order, which the expected strings rely on.
    iListBox->SelectionIndexesL(indexes);
    std::string text;
    for (TInt i = 0; i < indexes.Count(); ++i) text += std::to_string(indexes[i]) + " ";
    indexes.Close();
    return text;
  }
  std::string TakeEvents() {
    std::string events;
    // Swapping hands the record over and leaves it empty for the next check.
    events.swap(iEvents);
    return events;
  }
  void Tap(TInt aY) {
    // Only the type and position are set on a zeroed event; x = 10 lies inside the box, and y
    // picks row y / 25 counted from the top item, e.g. y = 60 gives row 2.
    TPointerEvent event{};
    event.iType = TPointerEvent::EButton1Down;
    event.iPosition = TPoint(10, aY);
    iListBox->HandlePointerEventL(event);
  }

public:
  // Removes aCount items from aLast down.
  void RemoveItems(TInt aLast, TInt aCount) {
    // Removing from the end downwards keeps each index valid as the count shrinks, e.g.
    // RemoveItems(9, 5) removes 9, 8, 7, 6 and 5.
    for (TInt i = 0; i < aCount; ++i) iListBox->Model().RemoveDataL(aLast - i);
  }

protected:
  void Key(TUint aCode, TInt aScanCode = 0) {
    // The fields are code, scan code, modifiers and repeats; tests pass either a key code or, with
    // code 0, a scan code.
    const TKeyEvent key = {aCode, aScanCode, 0, 0};
    iListBox->OfferKeyEventL(key, EEventKey);
  }

  CQikListBox* iListBox = nullptr;
  std::string iEvents;
};

TEST_F(ListBoxTest, NewItemsOnlyOfTheNormalTypeWithinTheItems) {
  MQikListBoxModel& model = iListBox->Model();
  // An empty list has no current item.
  EXPECT_EQ(iListBox->CurrentItemIndex(), -1);
  const struct {
    TInt iType;
    TInt iIndex;
    bool iMade;
  } rows[] = {{0, -1, false}, {0, 1, false}, {1, 0, false}, {0, 0, true}, {0, 1, true}, {0, 3, false}, {0, 0, true}};
  for (const auto& row : rows) {
    model.ModelBeginUpdateLC();
    MQikListBoxData* data = model.NewDataL(row.iType, row.iIndex);
    EXPECT_EQ(data != nullptr, row.iMade) << row.iType << "," << row.iIndex;
    if (data) data->Close();
    model.ModelEndUpdateL();
  }
  EXPECT_EQ(model.Count(), 3);
  EXPECT_EQ(iListBox->CurrentItemIndex(), 1);  // the first item, moved by the insert before it
  // Indexes past the last item or below zero leave with KErrArgument rather than returning null.
  TRAPD(error, model.RetrieveDataL(3));
  EXPECT_EQ(error, KErrArgument);
  TRAP(error, model.RemoveDataL(-1));
  EXPECT_EQ(error, KErrArgument);
}

TEST_F(ListBoxTest, TextsBySlot) {
  Add(2);
  MQikListBoxData* data = iListBox->Model().RetrieveDataL(1);
  EXPECT_TRUE(data->Text(CQikListBox::ETextSlot) == TPtrC(u"1"));
  data->SetTextL(TPtrC(u"new").AllocL(), CQikListBox::ETextSlot);
  EXPECT_TRUE(data->Text(CQikListBox::ETextSlot) == TPtrC(u"new"));
  // A slot that holds no text gives an empty text, not a leave.
  EXPECT_EQ(data->Text(401).Length(), 0);
  data->Close();
}

// A leave inside an update closes it: the list box catches up all the same.
TEST_F(ListBoxTest, UpdateClosesOnALeave) {
  Add(3);
  iListBox->SetCurrentItemIndexL(2, EFalse);
  // The LC call puts the bracket's closing on the cleanup stack, so the leave still closes it; the
  // box then sees the emptied list and drops the current item from 2 to -1.
  TRAPD(error, {
    MQikListBoxModel& model = iListBox->Model();
    model.ModelBeginUpdateLC();
    model.RemoveAllDataL();
    User::Leave(KErrGeneral);
  });
  EXPECT_EQ(error, KErrGeneral);
  EXPECT_EQ(iListBox->CurrentItemIndex(), -1);
  Add(1);
  // The first item added to an empty list becomes current.
  EXPECT_EQ(iListBox->CurrentItemIndex(), 0);
}

TEST_F(ListBoxTest, SingleSelectionReplacesMultipleAdds) {
  Add(5);
  // In single selection, selecting 3 replaces 1.
  iListBox->SetItemSelectedL(1, ETrue, EFalse);
  iListBox->SetItemSelectedL(3, ETrue, EFalse);
  EXPECT_EQ(Selection(), "3 ");
  iListBox->SetMultipleSelection(ETrue);
  // Switching to multiple selection keeps 3 and adds to it; selecting 4 twice keeps one entry and
  // index 9 is ignored.
  iListBox->SetItemSelectedL(0, ETrue, EFalse);
  iListBox->SetItemSelectedL(4, ETrue, EFalse);
  iListBox->SetItemSelectedL(4, ETrue, EFalse);
  iListBox->SetItemSelectedL(9, ETrue, EFalse);  // no such item
  EXPECT_EQ(Selection(), "0 3 4 ");
  EXPECT_EQ(iListBox->SelectionCount(), 3);
  iListBox->SetMultipleSelection(EFalse);  // the selection stays over the switch
  EXPECT_EQ(Selection(), "0 3 4 ");
  // Back in single selection, one new selection replaces all three.
  iListBox->SetItemSelectedL(2, ETrue, EFalse);
  EXPECT_EQ(Selection(), "2 ");
  EXPECT_FALSE(iListBox->IsItemSelected(-1));
  EXPECT_FALSE(iListBox->IsItemSelected(5));
  EXPECT_EQ(TakeEvents(), "");  // calls from code report nothing
}

TEST_F(ListBoxTest, SelectionFollowsRemovals) {
  Add(5);
  iListBox->SetMultipleSelection(ETrue);
  RArray<TInt> indexes;
  // The out-of-range 7 and -2 and the repeated 1 are dropped, leaving "1 2 4".
  for (TInt index : {4, 1, 7, 1, -2, 2}) indexes.Append(index);
  iListBox->SetSelectionIndexesL(indexes);
  indexes.Close();
  EXPECT_EQ(Selection(), "1 2 4 ");
  // Removing a selected item drops it and moves the later ones down: removing 2 turns 4 into 3,
  // then removing 0 turns 1 and 3 into 0 and 2.
  iListBox->Model().RemoveDataL(2);
  EXPECT_EQ(Selection(), "1 3 ");
  iListBox->Model().RemoveDataL(0);
  EXPECT_EQ(Selection(), "0 2 ");
  EXPECT_EQ(iListBox->SelectionCount(), 2);
  iListBox->SetMultipleSelection(EFalse);
  // After this, removing item 0 moves the selected item down to 0.
  iListBox->SetItemSelectedL(1, ETrue, EFalse);
  iListBox->Model().RemoveDataL(0);
  iListBox->SetItemSelectedL(1, ETrue, EFalse);  // the earlier one moved down and still goes
  EXPECT_EQ(Selection(), "1 ");
  // Emptying the list clears both the selection and the current item.
  iListBox->Model().RemoveAllDataL();
  EXPECT_EQ(iListBox->SelectionCount(), 0);
  EXPECT_EQ(iListBox->CurrentItemIndex(), -1);
}

TEST_F(ListBoxTest, TapsAndKeysReportToTheObserver) {
  Add(6);
  // y = 60 falls in row 2 (60 / 25), which becomes current and is reported with event type 0.
  Tap(60);  // row 2
  EXPECT_EQ(iListBox->CurrentItemIndex(), 2);
  EXPECT_EQ(TakeEvents(), "0:2:400 ");
  EXPECT_EQ(Selection(), "");  // single selection leaves the choice to the observer
  // A key that moves the current item in single selection selects it
  // and reports the change.
  Key(EKeyDownArrow);
  EXPECT_EQ(Selection(), "3 ");
  Key(0, 3);  // Enter by its scan code
  // Both events name item 3, because the down arrow moved there before Enter.
  EXPECT_EQ(TakeEvents(), "3:3:400 0:3:400 ");
  iListBox->SetMultipleSelection(ETrue);
  // In multiple selection each tap toggles its row: y 10 is row 0 (on), y 35 row 1 (on), y 10
  // again row 0 (off).
  Tap(10);
  Tap(35);
  Tap(10);
  EXPECT_EQ(TakeEvents(), "3:0:400 3:1:400 3:0:400 ");
  EXPECT_EQ(Selection(), "1 3 ") << "the single selection kept over the switch";
  Key(EKeyUpArrow);
  Key(EKeyUpArrow);  // stays on the first item
  EXPECT_EQ(iListBox->CurrentItemIndex(), 0);
  EXPECT_EQ(TakeEvents(), "") << "keys move only the highlight in multiple selection";
  EXPECT_EQ(Selection(), "1 3 ");
  // Enter reports on the current item, 0.
  Key(EKeyEnter);
  EXPECT_EQ(TakeEvents(), "3:0:400 ");
  // y = 174 lies below the box's 100 pixels, so no row is hit and nothing is reported.
  Tap(99 + 25 * 3);  // below the items
  EXPECT_EQ(TakeEvents(), "");
}

TEST_F(ListBoxTest, CurrentItemStaysInView) {
  Add(10);
  // Five downs from item 0 reach item 5; keeping it as the bottom of four rows puts the top at 5 -
  // 3 = 2.
  for (TInt i = 0; i < 5; ++i) Key(EKeyDownArrow);
  EXPECT_EQ(iListBox->CurrentItemIndex(), 5);
  EXPECT_EQ(iListBox->TopItemIndex(), 2);  // four rows of 25 in view
  TakeEvents();
  // A top of 5 is accepted, since items 5 to 8 fill the view.
  iListBox->SetCurrentAndTopItemIndexL(5, 5, EFalse);
  EXPECT_EQ(iListBox->TopItemIndex(), 5);
  // A top of 9 is held to 10 - 4 = 6.
  iListBox->SetCurrentAndTopItemIndexL(5, 9, EFalse);
  EXPECT_EQ(iListBox->TopItemIndex(), 6) << "the last full page: items 6 to 9";
  // Index 10 is past items 0 to 9, so the call changes neither index.
  iListBox->SetCurrentAndTopItemIndexL(10, 10, EFalse);  // past the items: nothing
  EXPECT_EQ(iListBox->TopItemIndex(), 6);
  EXPECT_EQ(iListBox->CurrentItemIndex(), 5);
  Tap(0);  // the top row is item 6
  EXPECT_EQ(TakeEvents(), "0:6:400 ");
}

// One rule for the top item, whatever moves it: never past the top of the
// last full page (count - rows shown), so that no row shows empty while
// items lie hidden above.
TEST_F(ListBoxTest, TheTopItemNeverPassesTheLastFullPage) {
  // Each row starts from a top of items - 4: removing 5 of 10 leaves a top of 5 - 4 = 1, removing
  // 6 leaves 0, a height of 150 shows 6 rows so 10 - 6 = 4, and 18-pixel rows fit 5 in 100 pixels
  // (100 / 18 = 5) so 10 - 5 = 5.
  const struct {
    const char* iName;
    TInt iItems;
    std::function<void(CQikListBox&, ListBoxTest&)> iChange;
    TInt iTop;
  } rows[] = {
      {"removed near the end", 10, [](CQikListBox&, ListBoxTest& aTest) { aTest.RemoveItems(9, 5); }, 1},
      {"removed all but the rows", 10, [](CQikListBox&, ListBoxTest& aTest) { aTest.RemoveItems(9, 6); }, 0},
      {"set past the last page", 10,
       [](CQikListBox& aListBox, ListBoxTest&) { aListBox.SetCurrentAndTopItemIndexL(0, 8, EFalse); }, 6},
      {"shown rows grow", 10, [](CQikListBox& aListBox, ListBoxTest&) { aListBox.SetSize(TSize(100, 150)); }, 4},
      {"rows grow shorter", 10,
       [](CQikListBox& aListBox, ListBoxTest&) {
         CQikListBoxLayoutElement* element =
             aListBox.DefaultLayout()->NormalLayout().LayoutElement(CQikListBox::ETextSlot);
         TQikListBoxTextProperties properties = element->TextProperties();
         properties.SetFontSizeClass(0);  // 18 pixels: five rows
         element->SetTextProperties(properties);
         // The changed properties take effect through LayoutUpdatedL, as in the row height test.
         aListBox.LayoutUpdatedL();
       },
       5},
  };
  for (const auto& row : rows) {
    // A fresh box for each row, so no row's change carries into the next.
    NewListBox();
    Add(row.iItems);
    // Current on the last item and top on the last full page, 6 for ten items, before each change.
    iListBox->SetCurrentAndTopItemIndexL(row.iItems - 1, row.iItems - 4, EFalse);
    ASSERT_EQ(iListBox->TopItemIndex(), row.iItems - 4) << row.iName;
    row.iChange(*iListBox, *this);
    EXPECT_EQ(iListBox->TopItemIndex(), row.iTop) << row.iName;
  }
}

TEST_F(ListBoxTest, RowHeightFollowsTheTextSizeClass) {
  CQikListBoxLayoutElement* element = iListBox->DefaultLayout()->NormalLayout().LayoutElement(CQikListBox::ETextSlot);
  ASSERT_NE(element, nullptr);
  // No layout with id 1 has been added.
  EXPECT_EQ(iListBox->Layout(1), nullptr);
  const TInt heights[] = {18, 22, 25, 30, 36};
  // Size classes -1 and 5 lie outside the table's 0 to 4 and are expected to clamp to its ends, 18
  // and 36.
  for (TInt sizeClass = -1; sizeClass <= 5; ++sizeClass) {
    TQikListBoxTextProperties properties = element->TextProperties();
    properties.SetFontSizeClass(sizeClass);
    // The style is set to 7 on every pass and expected back as 3, whatever the size class.
    properties.SetStyle(7);
    element->SetTextProperties(properties);
    iListBox->LayoutUpdatedL();
    EXPECT_EQ(iListBox->RowHeight(), heights[sizeClass < 0 ? 0 : sizeClass > 4 ? 4 : sizeClass]) << sizeClass;
    EXPECT_EQ(element->TextProperties().Style(), 3);
  }
  // Adding layout 2 leaves with KErrNotSupported.
  TRAPD(error, iListBox->AddLayoutL(2));
  EXPECT_EQ(error, KErrNotSupported);
}

// A list box with a window of its own, in a control environment; it
// records the area of each drawing.
class CWindowListBox : public CQikListBox {
public:
  // CreateWindowL comes before the base construction, giving this list box a window of its own
  // that draws to the screen the tests copy.
  void ConstructL() {
    CreateWindowL();
    CQikListBox::ConstructL();
  }
  void Draw(const TRect& aRect) const override {
    // iDrawn grows to the bounding rect of every area drawn since it was last reset; an empty
    // iDrawn takes the first area as it is.
    iDrawn = iDrawn.IsEmpty() ? aRect
                              : TRect(std::min(iDrawn.iTl.iX, aRect.iTl.iX), std::min(iDrawn.iTl.iY, aRect.iTl.iY),
                                      std::max(iDrawn.iBr.iX, aRect.iBr.iX), std::max(iDrawn.iBr.iY, aRect.iBr.iY));
    CQikListBox::Draw(aRect);
  }
  // Mutable because Draw is const.
  mutable TRect iDrawn;
};

class ListBoxDrawing : public EikonEnvTest {};

// The rows' texts show in the text slot's font: its size class and style
// through the control's font provider (the environment's by default).
TEST_F(ListBoxDrawing, ItemsShowInTheTextSlotsFont) {
  const struct {
    const char16_t* iTypeface;  // null: no provider of the list box's own
    TInt iSizeClass;
    TInt iStyle;
  } rows[] = {
      {nullptr, 2, 0},
      {u"NewCourier", 1, 0},
      {u"NewTimes", 3, TQikListBoxTextProperties::EStyleBold},
      {u"SwissA", 0, TQikListBoxTextProperties::EStyleItalic},
      {nullptr, 4, TQikListBoxTextProperties::EStyleBold},
  };
  for (const auto& row : rows) {
    // Failures carry the row's index in the table.
    SCOPED_TRACE(&row - rows);
    // A null typeface leaves the provider null, so the box keeps to the environment's default
    // provider, which the checks below then use.
    std::unique_ptr<CCoeFontProvider> provider(row.iTypeface ? CCoeFontProvider::NewL(TPtrC(row.iTypeface)) : nullptr);
    CWindowListBox listBox;
    listBox.ConstructL();
    listBox.AddLayoutL(CQikListBoxLayout::EStandardLayout);
    TQikListBoxTextProperties properties;
    properties.SetFontSizeClass(row.iSizeClass);
    properties.SetStyle(row.iStyle);
    listBox.DefaultLayout()->NormalLayout().LayoutElement(CQikListBox::ETextSlot)->SetTextProperties(properties);
    listBox.LayoutUpdatedL();
    listBox.SetFontProviderL(provider.get());
    MQikListBoxModel& model = listBox.Model();
    model.ModelBeginUpdateLC();
    model.NewDataL(MQikListBoxModel::ENormalDataType, 0)
        ->AddTextL(TPtrC(u"Wide item").AllocL(), CQikListBox::ETextSlot);
    model.ModelEndUpdateL();
    listBox.SetRect(TRect(0, 0, 200, 100));
    listBox.ActivateL();
    // The checks below read the screen, so the drawing that activation asked for is run first.
    RunReady();
    const CCoeFontProvider& used = provider ? *provider : iEnv->DefaultFontProvider();
    // The same logical size and style are looked up from the provider in use, and the pointer
    // comparison requires the list box to hold that very font.
    const CFont& font =
        used.Font(TCoeFont(TCoeFont::TLogicalSize(row.iSizeClass), row.iStyle), TZoomFactor(iEnv->ScreenDevice()));
    EXPECT_EQ(listBox.TextFont(), &font);
    EXPECT_TRUE(
        ScreenShowsText(TRect(0, 0, 200, listBox.RowHeight()), TPtrC(u"Wide item"), font, KRgbBlack, KRgbWhite, 4));
  }
}

// A change of the items draws only the rows that show something else: the
// list's area drawn again is the changed rows' (nothing for an item that
// lands below the rows in view), and what the screen shows is what a whole
// drawing of the list shows.
TEST_F(ListBoxDrawing, ChangesDrawOnlyTheRowsThatChanged) {
  typedef std::function<void(CQikListBox&)> TChange;
  const TInt breadth = CEikScrollBar::DefaultScrollBarBreadth();
  // The vertical bar covers the rightmost breadth pixels of the 200-pixel-wide box.
  const TRect bar(200 - breadth, 0, 200, 100);
  // add(i) gives a change that inserts "new" at i; NewDataL returns null for an index past the
  // count, so "outside the items" changes nothing.
  auto add = [](TInt aIndex) {
    return [aIndex](CQikListBox& aListBox) {
      MQikListBoxModel& model = aListBox.Model();
      model.ModelBeginUpdateLC();
      if (MQikListBoxData* data = model.NewDataL(MQikListBoxModel::ENormalDataType, aIndex)) {
        data->AddTextL(TPtrC(u"new").AllocL(), CQikListBox::ETextSlot);
        data->Close();
      }
      model.ModelEndUpdateL();
    };
  };
  // Row r covers y from 25r to 25r + 25: inserting at 2 of 10 shifts items into rows 2 and 3 (y 50
  // to 100), removing item 3 changes only row 3 (y 75 to 100), and inserting above a top of 5
  // moves every row.
  const struct {
    const char* iName;
    TInt iItems;
    TInt iTop;  // the top item before the change
    TChange iChange;
    TRect iDrawn;  // empty: nothing drawn
    CEikScrollBarFrame::TScrollBarVisibility iBar = CEikScrollBarFrame::EOff;
  } rows[] = {
      {"appended below the view", 10, 0, add(10), TRect()},
      {"inserted in view", 10, 0, add(2), TRect(0, 50, 200, 100)},
      {"appended in view", 2, 0, add(2), TRect(0, 50, 200, 75)},
      {"first of an empty list", 0, 0, add(0), TRect(0, 0, 200, 25)},
      {"inserted above the view", 10, 5, add(0), TRect(0, 0, 200, 100)},
      {"outside the items", 3, 0, add(7), TRect()},
      {"text set", 10, 0,
       [](CQikListBox& aListBox) {
         MQikListBoxModel& model = aListBox.Model();
         model.ModelBeginUpdateLC();
         model.RetrieveDataL(1)->SetTextL(TPtrC(u"set").AllocL(), CQikListBox::ETextSlot);
         model.DataUpdatedL(1);
         model.ModelEndUpdateL();
       },
       TRect(0, 25, 200, 50)},
      {"removed in view", 10, 0, [](CQikListBox& aListBox) { aListBox.Model().RemoveDataL(3); },
       TRect(0, 75, 200, 100)},
      {"last removed", 3, 0, [](CQikListBox& aListBox) { aListBox.Model().RemoveDataL(2); }, TRect(0, 50, 200, 75)},
      // With a vertical bar, an item below the view draws the bar where its
      // thumb changes, comes or goes, and nothing where it stays.
      {"appended below the view, the thumb shrinks", 10, 0, add(10), bar, CEikScrollBarFrame::EAuto},
      {"appended below the view, the bar comes", 4, 0, add(4), bar, CEikScrollBarFrame::EAuto},
      {"appended below the view, the thumb stays", 100, 0, add(100), TRect(), CEikScrollBarFrame::EAuto},
      {"removed below the view, the bar goes", 5, 0, [](CQikListBox& aListBox) { aListBox.Model().RemoveDataL(4); },
       bar, CEikScrollBarFrame::EAuto},
      {"appended below the view, the bar always on", 10, 0, add(10), bar, CEikScrollBarFrame::EOn},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.iName);
    CWindowListBox listBox;
    listBox.ConstructL();
    listBox.AddLayoutL(CQikListBoxLayout::EStandardLayout);
    listBox.LayoutUpdatedL();
    // The expected rects assume rows 25 pixels high.
    ASSERT_EQ(listBox.RowHeight(), 25);
    MQikListBoxModel& model = listBox.Model();
    for (TInt i = 0; i < row.iItems; ++i) {
      model.ModelBeginUpdateLC();
      TBuf<8> text;
      text.AppendNum(i);
      model.NewDataL(MQikListBoxModel::ENormalDataType, i)->AddTextL(text.AllocL(), CQikListBox::ETextSlot);
      model.ModelEndUpdateL();
    }
    listBox.SetRect(TRect(0, 0, 200, 100));
    listBox.SetScrollBarVisibility(row.iBar, CEikScrollBarFrame::EOff);
    // Current and top items both start at iTop.
    listBox.SetCurrentAndTopItemIndexL(row.iTop, row.iTop, EFalse);
    listBox.SetHighlight(ETrue);
    listBox.ActivateL();
    RunReady();
    // Reset after the first whole drawing, so iDrawn holds only what the change draws.
    listBox.iDrawn = TRect();
    row.iChange(listBox);
    RunReady();
    EXPECT_EQ(listBox.iDrawn, row.iDrawn);
    CFbsBitmap changed;
    CFbsBitmap whole;
    ASSERT_EQ(CopyScreen(changed), KErrNone);
    listBox.DrawNow();
    ASSERT_EQ(CopyScreen(whole), KErrNone);
    // Stride times height covers the whole copied bitmap, so the partial redraw must match a full
    // DrawNow byte for byte.
    const TInt bytes = changed.DataStride() * changed.SizeInPixels().iHeight;
    EXPECT_EQ(std::memcmp(changed.DataAddress(), whole.DataAddress(), size_t(bytes)), 0);
  }
}

}  // namespace
