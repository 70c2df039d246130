// Lists: a column of text items over the UIQ list box, with single or
// multiple selection. The items, the selection, the current and the top
// item all live in the list box; the user's choices reach Java as list
// events (index, 1 selection or 2 default selection).
#ifndef LISTPEER_H
#define LISTPEER_H

#include <qiklistbox.h>

#include "containerpeer.h"

class CQikListPeer : public CScrollablePeer, public CQikListBox, public MQikListBoxObserver {
public:
  CQikListPeer(CContainerPeer* aParent, long aStyle);

  void ConstructL() override;

  // The list operations. Indexes outside the items are ignored; a null
  // text is the empty one.
  void add(const TDesC16* aText, long aIndex);
  void setItem(long aIndex, const TDesC16* aText);
  void deselect(long aIndex);
  void deselectAll();
  int getSelectionCount() const;
  int getSelectionIndex() const;
  // Writes at most aLength indexes (none for a negative length).
  void getSelectionIndices(int* aOut, int aLength) const;
  int isSelected(long aIndex) const;
  void select(long aIndex);
  // Exactly the given indexes selected; those outside the items dropped.
  void select(const int* aIndices, int aCount);
  void remove(long aIndex);
  void removeAll();
  void setMultipleMode(int aMultiple);
  void setTopItemIndex(long aIndex);
  // The widest item text plus a margin (and the vertical bar), aRows rows
  // of 25 pixels (no rows for a negative count); saturated at KMaxTInt.
  void getMinimumSize(TPoint* aSize, int aRows);
  using CScrollablePeer::getMinimumSize;
  int getCurrentItemIndex() const { return CurrentItemIndex(); }
  int getItemHeight() const { return 0; }
  int getTopItemIndex() const { return 0; }
  void makeSelectionVisible() {}

  // Component and scrollable slots.
  // The list box's text font: size class and style from the font peer.
  void setFont(CFontPeer* aFont) override;
  int getBorderWidth() override { return 0; }
  int isScrollKey(int, int*, int*) override { return 0; }
  void processKeyEventL(const TKeyEvent& aKey, TEventCode aType) override;
  int isActivated() const override { return IsActivated(); }
  void initPointerImpl() override { SetAllowStrayPointers(); }
  // The list box keeps its own bars.
  CScrollbarPeer* getHorizontalBar() override { return nullptr; }
  CScrollbarPeer* getVerticalBar() override { return nullptr; }
  TGulBorder getBorder() override { return TGulBorder(); }

  void HandleListBoxEventL(CQikListBox* aListBox, TQikListBoxEvent aEvent, TInt aItemIndex, TInt aSlotId) override;
  void HandlePointerEventL(const TPointerEvent& aPointerEvent) override;
  void HandlePointerBufferReadyL() override;
  TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;

protected:
  void FocusChanged(TDrawNow aDrawNow) override;

private:
  // Multiple selection: a highlight always; single: exactly while an item
  // is selected.
  void adjustHighlightState();
  void postListEvent(TInt aIndex, TInt aType);
  // The text slot's element of the default layout's normal state.
  CQikListBoxLayoutElement* textElement() const;
};

#endif
