/*
 * Checks the list peer: what list box events and taps post in single and multiple selection,
 * Enter, selection calls made from Java, out-of-range item indexes, the top item, minimum sizes
 * and the text properties a font peer sets. ListPeerTest makes each list in the visible container
 * at (10, 10), 100x100 with four rows of 25, binds it as "list" and adds "item N" texts. It runs
 * the pending redraws and drops the calls made so far, so each test's Events sees only its own
 * list callbacks. Tests that make several lists dispose of each and pop it from iPeers, so the
 * fixture does not dispose of it again.
 */
#include <eikscrlb.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "fontpeer.h"
#include "listhelpers.h"
#include "listpeer.h"
#include "peerfixture.h"

namespace {

// A list in a visible container at (10, 10), 100x100: four rows of 25.
class ListPeerTest : public ContainedPeerTest {
protected:
  // Style 0x20000 turns on the vertical scroll bar and 0x10000 the horizontal one, as MinimumSize
  // checks. Item texts use i % 10, so lists longer than ten repeat digits.
  CQikListPeer* List(long aStyle = 0, TInt aItems = 5) {
    CQikListPeer* list = new CQikListPeer(iContainer, aStyle);
    list->ConstructL();
    list->setBounds(10, 10, 100, 100);
    list->setVisible(1);
    Bind(list, "list");
    iPeers.push_back(list);
    for (TInt i = 0; i < aItems; ++i) {
      const std::u16string text = u"item " + std::u16string(1, char16_t(u'0' + i % 10));
      const TPtrC item(text.data(), TInt(text.size()));
      list->add(&item, i);
    }
    RunReady();
    TakeCalls();
    return list;
  }
  // The list events posted since the last time.
  std::string Events() { return CallsOf(TakeCalls(), {"ListCallback("}); }
  // Slots start at -7, so any slot the peer does not write shows as -7. For a zero or negative
  // length the vector is empty, and the length still reaches the peer unchanged, which must then
  // write nothing.
  static std::string Indices(const CQikListPeer& aList, int aLength) {
    std::vector<int> out(aLength > 0 ? aLength : 0, -7);
    aList.getSelectionIndices(out.data(), aLength);
    std::string text;
    for (int index : out) text += std::to_string(index) + " ";
    return text;
  }
};

// What the list box's events make of the list in each mode: the posted
// events, the selection and the current item afterwards.
TEST_F(ListPeerTest, ListBoxEventsInEachMode) {
  const struct {
    int iMultiple;
    TQikListBoxEvent iEvent;
    const char* iPosted;
    int iSelected;
    int iCurrent;
  } rows[] = {
      {0, EEventItemConfirmed, "ListCallback(list,2,1) ", 1, 2},
      {1, EEventItemConfirmed, "", 0, 0},
      {0, EEventSelectionChanged, "ListCallback(list,2,1) ", 0, 0},
      {1, EEventSelectionChanged, "ListCallback(list,2,1) ", 0, 0},
      {0, TQikListBoxEvent(1), "", 0, 0},
  };
  for (const auto& row : rows) {
    // The trace value mode × 10 + event tells the rows apart.
    SCOPED_TRACE(row.iMultiple * 10 + row.iEvent);
    CQikListPeer* list = List();
    list->setMultipleMode(row.iMultiple);
    list->HandleListBoxEventL(list, row.iEvent, 2, 400);
    EXPECT_EQ(Events(), row.iPosted);
    EXPECT_EQ(list->isSelected(2), row.iSelected);
    EXPECT_EQ(list->getCurrentItemIndex(), row.iCurrent);
    if (row.iSelected) {
      EXPECT_EQ(list->getSelectionIndex(), 2);
    }
    Dispose(list);
    iPeers.pop_back();
  }
}

// Taps through the window server: single selection posts and selects,
// multiple selection toggles and posts; Enter posts the default selection
// after the list box has had the key, at its key event only.
TEST_F(ListPeerTest, TapsAndEnter) {
  CQikListPeer* list = List();
  // Rows start at y = 10 and are 25 high, so y = 70 falls in row (70 − 10) / 25 = 2.
  Pen(TRawEvent::EButton1Down, 20, 10 + 60);  // row 2
  Pen(TRawEvent::EButton1Up, 20, 10 + 60);
  Dispatch();
  EXPECT_EQ(Events(), "ListCallback(list,2,1) ");
  EXPECT_EQ(list->getSelectionIndex(), 2);
  EXPECT_TRUE(list->IsHighlighted());
  const TKeyEvent enter = {0x0D, 3, 0, 0};
  list->processKeyEventL(enter, EEventKey);
  list->processKeyEventL(enter, EEventKeyUp);
  // At the key event, the list box's handling of Enter posts (2,1) and then the peer posts (2,2).
  // The key-up event posts nothing.
  EXPECT_EQ(Events(), "ListCallback(list,2,1) ListCallback(list,2,2) ");
  list->setMultipleMode(1);
  // The taps fall at y = 15, 40 and 15, rows 0, 1 and 0. Each toggles its row and posts it with 1.
  // Row 0 ends unselected and row 2 stays selected from before, giving "1 2".
  for (TInt row : {0, 1, 0}) {
    Pen(TRawEvent::EButton1Down, 20, 10 + 25 * row + 5);
    Pen(TRawEvent::EButton1Up, 20, 10 + 25 * row + 5);
  }
  Dispatch();
  EXPECT_EQ(Events(), "ListCallback(list,0,1) ListCallback(list,1,1) ListCallback(list,0,1) ");
  EXPECT_EQ(Indices(*list, 3), "1 2 -7 ");
}

TEST_F(ListPeerTest, SelectionInEachMode) {
  CQikListPeer* list = List();
  EXPECT_EQ(list->getSelectionIndex(), -1);
  EXPECT_FALSE(list->IsHighlighted());
  list->select(3);
  list->select(1);  // replaces the selection
  EXPECT_EQ(list->getSelectionCount(), 1);
  EXPECT_EQ(list->getSelectionIndex(), 1);
  EXPECT_EQ(Indices(*list, 2), "1 -7 ");
  EXPECT_TRUE(list->IsHighlighted());
  list->deselect(1);
  EXPECT_FALSE(list->IsHighlighted());
  list->setMultipleMode(1);
  EXPECT_TRUE(list->IsHighlighted());  // always in multiple selection
  // 5 is past the five items and -1 is negative, so only 0, 4 and 2 are selected.
  // getSelectionIndex gives -1 in multiple selection, and getSelectionIndices writes the indices
  // in ascending order.
  for (long index : {0L, 4L, 2L, 5L, -1L}) list->select(index);
  EXPECT_EQ(list->getSelectionCount(), 3);
  EXPECT_EQ(list->getSelectionIndex(), -1);
  EXPECT_EQ(Indices(*list, 5), "0 2 4 -7 -7 ");
  EXPECT_EQ(Indices(*list, 2), "0 2 ");
  EXPECT_EQ(Indices(*list, 0), "");
  EXPECT_EQ(Indices(*list, -3), "");
  list->getSelectionIndices(nullptr, 4);
  list->setMultipleMode(0);  // three stay selected; single selection counts one
  EXPECT_EQ(list->getSelectionCount(), 1);
  EXPECT_EQ(list->getSelectionIndex(), list->getCurrentItemIndex());
  list->setMultipleMode(1);
  // The array form replaces the selection: 9 and -2 are skipped and the repeated 3 counts once. A
  // null array or a negative length leaves nothing selected.
  const int indices[] = {3, 9, -2, 1, 3};
  list->select(indices, 5);
  EXPECT_EQ(Indices(*list, 3), "1 3 -7 ");
  list->select(nullptr, 3);
  EXPECT_EQ(list->getSelectionCount(), 0);
  list->select(indices, -1);
  EXPECT_EQ(list->getSelectionCount(), 0);
  list->select(indices, 1);
  EXPECT_EQ(list->getSelectionIndex(), 3);
  list->deselectAll();
  EXPECT_EQ(list->getSelectionCount(), 0);
  EXPECT_EQ(list->isSelected(-1), 0);
  EXPECT_EQ(list->isSelected(5), 0);
  EXPECT_EQ(Events(), "");  // calls from Java post nothing
}

TEST_F(ListPeerTest, ItemsAndIndexesOutsideThem) {
  CQikListPeer* list = List(0, 3);
  const TPtrC text(u"new");
  // Of three items, valid add positions are 0 to 3. Only the null text at 3 is added, as an empty
  // item.
  list->add(&text, -1);  // outside 0 to count: nothing
  list->add(&text, 4);
  list->add(nullptr, 3);  // the empty text
  EXPECT_EQ(list->Model().Count(), 4);
  // With four items, index 4 is past the end and is ignored, as is -1.
  list->setItem(4, &text);
  list->setItem(-1, &text);
  list->setItem(1, &text);
  MQikListBoxData* data = list->Model().RetrieveDataL(1);
  EXPECT_TRUE(data->Text(400) == text);
  data->Close();
  for (long index : {-1L, 4L}) {
    list->select(index);
    list->deselect(index);
    list->remove(index);
  }
  EXPECT_EQ(list->Model().Count(), 4);
  list->select(3);
  // Removing the selected item clears the selection and the highlight.
  list->remove(3);
  EXPECT_EQ(list->getSelectionCount(), 0);
  EXPECT_FALSE(list->IsHighlighted());
  // An emptied list reports current item -1, item height 0 and top item 0.
  list->removeAll();
  EXPECT_EQ(list->Model().Count(), 0);
  EXPECT_EQ(list->getCurrentItemIndex(), -1);
  EXPECT_EQ(list->getItemHeight(), 0);
  EXPECT_EQ(list->getTopItemIndex(), 0);
}

TEST_F(ListPeerTest, TopItem) {
  CQikListPeer* list = List(0, 8);
  list->select(1);
  for (long index : {0L, 8L, -1L}) {
    list->setTopItemIndex(index);  // the top item already, or no item: nothing
    EXPECT_EQ(list->TopItemIndex(), 0) << index;
  }
  list->setTopItemIndex(3);
  EXPECT_EQ(list->TopItemIndex(), 3);
  // Four rows shown: the top of the last full page is item 4.
  list->setTopItemIndex(6);
  EXPECT_EQ(list->TopItemIndex(), 4);
  EXPECT_EQ(list->getCurrentItemIndex(), 1);
  EXPECT_EQ(list->getTopItemIndex(), 0);  // Java hears 0 always
}

TEST_F(ListPeerTest, MinimumSize) {
  const TInt breadth = CEikScrollBar::DefaultScrollBarBreadth();
  const struct {
    long iStyle;
    int iRows;
    TInt iWidth;
    TInt iHeight;
  } rows[] = {
      {0, 4, 12, 100}, {0x20000, 4, 12 + breadth, 100}, {0x10000, 0, 12, 0}, {0, -3, 12, 0}, {0, INT_MAX, 12, INT_MAX}};
  for (const auto& row : rows) {
    CQikListPeer* list = List(row.iStyle, 0);
    EXPECT_EQ(list->ScrollBarVisibility(CEikScrollBar::EVertical) == CEikScrollBarFrame::EOn,
              (row.iStyle & 0x20000) != 0);
    EXPECT_EQ(list->ScrollBarVisibility(CEikScrollBar::EHorizontal) == CEikScrollBarFrame::EOn,
              (row.iStyle & 0x10000) != 0);
    TPoint size;
    list->getMinimumSize(&size, row.iRows);
    EXPECT_EQ(size, TPoint(row.iWidth, row.iHeight)) << row.iStyle << "," << row.iRows;
    Dispose(list);
    iPeers.pop_back();
  }
  CQikListPeer* list = List(0, 0);
  const TPtrC wide(u"a much wider item"), narrow(u"i");
  list->add(&narrow, 0);
  list->add(&wide, 1);
  TPoint size;
  list->getMinimumSize(&size, 1);
  const CFont& font = iEnv->DefaultFontProvider().Font(TCoeFont(TCoeFont::EMedium, 0), TZoomFactor());
  // The widest item's text in the default medium font, plus the same 12 as the empty list.
  EXPECT_EQ(size.iX, font.TextWidthInPixels(wide) + 12);
}

// The widest item measured in the list's own font: the text slot's size
// class (1 for 12 points) through the font provider that setFont gave the
// control, not the environment's default.
TEST_F(ListPeerTest, MinimumSizeMeasuresInTheListsFont) {
  CQikListPeer* list = List(0, 0);
  const TPtrC item(u"TEXT TATTOO TEST TXT"), shorter(u"TEXT");
  list->add(&shorter, 0);
  list->add(&item, 1);
  const struct {
    const char16_t* iName;
    TInt iWidth;
  } rows[] = {{u"NewCourier", 152}, {u"NewTimes", 152}, {u"SwissA", 132}};
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    std::unique_ptr<CFontPeer> font(new CFontPeer(iDisplay));
    const TPtrC name(row.iName);
    font->ConstructL(&name, 12, 0);
    list->setFont(font.get());
    TPoint size;
    list->getMinimumSize(&size, 2);
    // Two rows of 25 give a height of 50. Only the width changes with the typeface.
    EXPECT_EQ(size, TPoint(row.iWidth, 50));
    list->setFont(nullptr);
  }
}

// The font peer's size in points picks the text slot's size class, its
// style the style bits.
TEST_F(ListPeerTest, FontSetsTheTextProperties) {
  CQikListPeer* list = List();
  const struct {
    int iSize;
    int iStyle;
    int iSizeClass;
  } rows[] = {{6, 0, 0},
              {8, 0, 0},
              {9, 0, 1},
              {12, KFontStyleItalic, 1},
              {13, KFontStyleBold, 2},
              {20, 0, 2},
              {21, 0, 3},
              {30, 0, 3},
              {31, 0, 4},
              {24, KFontStyleBold | KFontStyleItalic, 3}};
  for (const auto& row : rows) {
    std::unique_ptr<CFontPeer> font(new CFontPeer(iDisplay));
    const TPtrC name(u"DejaVu Sans");
    font->ConstructL(&name, row.iSize, row.iStyle);
    list->setFont(font.get());
    ASSERT_EQ(font->getSizeInPoints(), row.iSize);
    const TQikListBoxTextProperties& properties =
        list->DefaultLayout()->NormalLayout().LayoutElement(400)->TextProperties();
    EXPECT_EQ(properties.FontSizeClass(), row.iSizeClass) << row.iSize;
    // Italic becomes style bit 1 and bold bit 2. Bold italic at 24 points is style 3 in size class
    // 3.
    EXPECT_EQ(properties.Style(), (row.iStyle & KFontStyleItalic ? 1 : 0) | (row.iStyle & KFontStyleBold ? 2 : 0));
    list->setFont(nullptr);
  }
}

}  // namespace
