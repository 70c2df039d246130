// The UIQ list box: a column of items, each a data entry with a text in a
// slot, shown by a layout; single selection (selecting an item replaces the
// selection) or multiple selection, a highlight on the current item and a
// top item. The user's taps and keys reach the observer; calls from code
// report nothing.
#ifndef QIKLISTBOX_H
#define QIKLISTBOX_H

#include <badesca.h>
#include <coecntrl.h>
#include <eikscrlb.h>

#include <vector>

class CQikListBox;

enum TQikListBoxEvent {
  EEventItemConfirmed = 0,    // a tap or a confirm in single selection
  EEventSelectionChanged = 3  // the user toggled an item in multiple selection, or moved the single one
};

class MQikListBoxObserver {
public:
  virtual void HandleListBoxEventL(CQikListBox* aListBox, TQikListBoxEvent aEventType, TInt aItemIndex,
                                   TInt aSlotId) = 0;
};

// One item of the model, lent between NewDataL or RetrieveDataL and Close.
class MQikListBoxData {
public:
  // The texts take ownership of aText, also when they leave.
  virtual void AddTextL(HBufC* aText, TInt aSlotId) = 0;
  virtual void SetTextL(HBufC* aText, TInt aSlotId) = 0;
  // The slot's text; empty when the slot has none.
  virtual TPtrC Text(TInt aSlotId) const = 0;
  virtual void Close() = 0;
};

// The items. Changes are made between ModelBeginUpdateLC and
// ModelEndUpdateL; the list box catches up with them when the outermost
// update closes.
class MQikListBoxModel {
public:
  enum { ENormalDataType = 0 };
  // Pushes the update's end on the cleanup stack.
  virtual void ModelBeginUpdateLC() = 0;
  // Pops it and closes the update.
  virtual void ModelEndUpdateL() = 0;
  // A new item of the type before item aIndex (Count() appends); null for
  // another type or an index outside 0 to Count().
  virtual MQikListBoxData* NewDataL(TInt aDataType, TInt aIndex) = 0;
  // Leaves with KErrArgument for an index outside the items.
  virtual MQikListBoxData* RetrieveDataL(TInt aIndex) = 0;
  virtual void DataUpdatedL(TInt aIndex) = 0;
  // Leaves with KErrArgument for an index outside the items.
  virtual void RemoveDataL(TInt aIndex) = 0;
  virtual void RemoveAllDataL() = 0;
  virtual TInt Count() const = 0;
};

// How a slot's text shows: a font size class, 0 (smallest) to 4, and style
// bits, 1 italic and 2 bold.
class TQikListBoxTextProperties {
public:
  enum { EStyleItalic = 1, EStyleBold = 2 };
  TQikListBoxTextProperties() : iFontSizeClass(2), iStyle(0) {}
  TInt FontSizeClass() const { return iFontSizeClass; }
  void SetFontSizeClass(TInt aSizeClass) { iFontSizeClass = aSizeClass < 0 ? 0 : aSizeClass > 4 ? 4 : aSizeClass; }
  TInt Style() const { return iStyle; }
  void SetStyle(TInt aStyle) { iStyle = aStyle & (EStyleItalic | EStyleBold); }

private:
  TInt iFontSizeClass;
  TInt iStyle;
};

// The part of a layout that shows one slot.
class CQikListBoxLayoutElement : public CBase {
public:
  explicit CQikListBoxLayoutElement(TInt aSlotId) : iSlotId(aSlotId) {}
  TInt SlotId() const { return iSlotId; }
  const TQikListBoxTextProperties& TextProperties() const { return iTextProperties; }
  void SetTextProperties(const TQikListBoxTextProperties& aProperties) { iTextProperties = aProperties; }

private:
  TInt iSlotId;
  TQikListBoxTextProperties iTextProperties;
};

// The elements of one state of a layout (the normal one: an item that is
// not highlighted).
class CQikListBoxLayoutData : public CBase {
public:
  ~CQikListBoxLayoutData();
  // The element of the slot; null when the layout shows no such slot.
  CQikListBoxLayoutElement* LayoutElement(TInt aSlotId) const;
  void AddElementL(TInt aSlotId);

private:
  RPointerArray<CQikListBoxLayoutElement> iElements;
};

class CQikListBoxLayout : public CBase {
public:
  enum { EStandardLayout = 1 };
  // The standard layout: one text slot.
  static CQikListBoxLayout* NewStandardL();
  ~CQikListBoxLayout();
  CQikListBoxLayoutData& NormalLayout() const { return *iNormal; }

private:
  CQikListBoxLayoutData* iNormal = nullptr;
};

class CQikListBox : public CCoeControl, public MEikScrollBarObserver {
public:
  enum { ETextSlot = 400 };
  CQikListBox();
  ~CQikListBox();

  // The model, and the vertical scroll bar in the control's window when
  // it has one (made beforehand).
  void ConstructL();
  void SetListBoxObserver(MQikListBoxObserver* aObserver) { iObserver = aObserver; }
  MQikListBoxModel& Model() const;

  // Adds a layout of the id (1, the standard one); KErrNotSupported for
  // another.
  void AddLayoutL(TInt aLayoutId);
  // Layout aIndex in the order added; null past the last.
  CQikListBoxLayout* Layout(TInt aIndex) const;
  CQikListBoxLayout* DefaultLayout() const { return Layout(0); }
  // Takes up changed text properties: the row height follows the size
  // class of the text slot.
  void LayoutUpdatedL();
  TInt RowHeight() const { return iRowHeight; }
  // The font of the default layout's text slot: its size class and style
  // through the control's font provider at the screen's zoom; null without
  // a provider.
  const CFont* TextFont() const;

  // Selection. An item's flag is read and written in constant time.
  void SetMultipleSelection(TBool aMultiple) { iMultiple = aMultiple; }
  TBool IsMultipleSelection() const { return iMultiple; }
  // Single selection: selecting an item unselects the others. An index
  // outside the items: nothing.
  void SetItemSelectedL(TInt aIndex, TBool aSelected, TBool aDrawNow);
  TBool IsItemSelected(TInt aIndex) const;
  TInt SelectionCount() const { return iSelectedCount; }
  // The selected items, in item order.
  void SelectionIndexesL(RArray<TInt>& aIndexes) const;
  // Exactly these items selected (indexes outside the items are dropped).
  void SetSelectionIndexesL(const RArray<TInt>& aIndexes);

  void SetHighlight(TBool aHighlight);
  TBool IsHighlighted() const { return iHighlight; }

  // -1 for an empty list.
  TInt CurrentItemIndex() const { return iCurrent; }
  // An index outside the items: nothing.
  void SetCurrentItemIndexL(TInt aIndex, TBool aDrawNow);
  // The top item: never past the one that shows the last item on the last
  // row (count - rows shown, 0 when all show), whatever moves it.
  TInt TopItemIndex() const { return iTop; }
  void SetCurrentAndTopItemIndexL(TInt aCurrent, TInt aTop, TBool aDrawNow);

  void SetScrollBarVisibility(CEikScrollBarFrame::TScrollBarVisibility aVertical,
                              CEikScrollBarFrame::TScrollBarVisibility aHorizontal);
  CEikScrollBarFrame::TScrollBarVisibility ScrollBarVisibility(CEikScrollBar::TOrientation aOrientation) const;

  // A tap makes its item current, then in single selection reports it
  // confirmed, in multiple selection toggles it and reports the change.
  // The vertical bar (the platform's scroll bar, its model the items, the
  // rows shown and the top item), when it shows (on, or automatic with
  // more items than rows), lies along the right edge and takes the pen
  // pressed on it: an arrow scrolls a row, a tap above or below its thumb
  // the shown rows, a drag of the thumb moves the top item with it; none
  // changes the current item.
  void HandlePointerEventL(const TPointerEvent& aPointerEvent) override;
  // Buffered drags of the thumb go where the pen is.
  void HandlePointerBufferReadyL() override;
  void HandleScrollEventL(CEikScrollBar* aScrollBar, TEikScrollEvent aEventType) override;
  TInt CountComponentControls() const override;
  CCoeControl* ComponentControl(TInt aIndex) const override;
  // Up and down move the current item, in single selection the selection
  // with it (reported as a selection change); Enter is a tap on it.
  TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;

protected:
  // Rows from the top item that reach into aRect: selected ones filled, the
  // highlighted current one outlined.
  void Draw(const TRect& aRect) const override;
  void FocusChanged(TDrawNow) override {}
  void SizeChanged() override;

private:
  class CModel;
  friend class CModel;
  class CData;

  // After items came, went or changed: the current and top items kept
  // within them, and the rows that changed drawn again.
  void ItemsChanged();
  // The rows of items [aFrom, aTo) that are in view drawn again.
  void InvalidateRows(TInt aFrom, TInt aTo) const;
  void ActOnItemL(TInt aIndex);
  void ScrollToCurrent();
  TInt VisibleRows() const;
  // The one rule for the top item: within [0, LastTop()].
  TInt LastTop() const;
  void KeepTop();
  // The vertical bar's rectangle; empty when it does not show.
  TRect VerticalBarRect() const;
  // The bar shown, placed and given its model as the list is now.
  void LayoutBar();
  void SetTop(TInt aTop);

  CModel* iModel;
  MQikListBoxObserver* iObserver;
  RPointerArray<CQikListBoxLayout> iLayouts;
  TBool iMultiple;
  TBool iHighlight;
  TInt iSelectedCount;
  TInt iSingleSelected;  // the item single selection selected last, a hint
  TInt iCurrent;
  TInt iTop;
  TInt iRowHeight;
  CEikScrollBarFrame::TScrollBarVisibility iVisibility[2];
  CEikScrollBar* iVerticalBar = nullptr;  // owned
  TBool iPenOnBar = EFalse;               // pressed on the bar and not yet lifted

  friend class TQikListBoxTestHook;
};

// Test support: where a list box's vertical bar and thumb show, in its
// window's coordinates; empty when the bar does not show.
class TQikListBoxTestHook {
public:
  static TRect VerticalBar(const CQikListBox& aListBox) { return aListBox.VerticalBarRect(); }
  static TRect Thumb(const CQikListBox& aListBox) {
    return aListBox.VerticalBarRect().IsEmpty() ? TRect() : TEikScrollBarTestHook::Thumb(*aListBox.iVerticalBar);
  }
  static const CEikScrollBar* Bar(const CQikListBox& aListBox) { return aListBox.iVerticalBar; }
};

#endif
