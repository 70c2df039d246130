// Combos: an edit field with a list of texts over the Uikon combo box. The
// peer is a plain container control holding the combo box, which forwards
// its input to the peer. Typing posts a combo event; regaining focus after
// Enter posts a choice event with the selection Java set.
#ifndef COMBOPEER_H
#define COMBOPEER_H

#include <eikcmbox.h>

#include "choicepeer.h"

class CComboPeer;

class CComboPeerControl : public CEikComboBox {
public:
  virtual void ConstructL(CComboPeer* aPeer, CCoeControl* aParent, CDesC16ArrayFlat* aArray, int aBorder);

  // Posts a combo event for a character, then edits.
  void processKeyEventL(const TKeyEvent& aKey, TEventCode aType);
  // Replaces the native range between the two positions (clamped to the
  // text) with aText, its CR, LF and CRLF stored as line breaks (U+2028);
  // a null text is empty. Leaves when the field has no text.
  void replaceText(const TDesC16* aText, int aStart, int aEnd);

  TKeyResponse OfferKeyEventL(const TKeyEvent& aKey, TEventCode aType) override;
  void HandlePointerEventL(const TPointerEvent& aPointerEvent) override;
  void HandlePointerBufferReadyL() override;
  TBool EnterPressed() const { return fEnterPressed; }

protected:
  void FocusChanged(TDrawNow aDrawNow) override;
  void Draw(const TRect& aRect) const override;

private:
  CComboPeer* fPeer = nullptr;
  int fHasBorder = 0;
  int fEnterPressed = 0;
};

class CComboPeer : public CAbstractChoiceComponentPeer, public CCoeControl {
public:
  CComboPeer(CContainerPeer* aParent, int aStyle);
  // The combo box, then the items, then the container.
  ~CComboPeer();

  void ConstructL() override;

  // Item operations. Indexes outside the items are ignored (an insertion
  // may append).
  int getSelectionIndex() override { return fSelectionIndex; }
  // A failed insertion is dropped.
  void add(const TDesC16* aText, int aIndex) override;
  // Removing the selected item leaves no selection; removing an earlier one
  // keeps the same item selected.
  void remove(int aIndex) override;
  void select(int aIndex) override;
  void removeAll() override;

  // Combo operations; text positions are native.
  void getTextSelection(int* aStart, int* aEnd) const;
  // As much of the text as aBuffer holds.
  void getText(TDes16* aBuffer) const;
  int getTextLength() const;
  int getTextHeight() const { return fCombo->Size().iHeight; }
  void setTextSelection(int aStart, int aEnd);
  // A failure is dropped.
  void setText(const TDesC16* aText);
  // A negative limit is 0.
  void setTextLimit(int aLimit);
  // The same for every combo: asked without one.
  static int getDefaultTextLimit();
  void setOrientation(int) {}
  void deselectItem(int aIndex);
  void deselectAllItems() { fSelectionIndex = -1; }
  int getItemHeight() const;
  // The item replaced: the new text inserted before it, the old one deleted
  // only when the insertion succeeded.
  void setItem(const TDesC16* aText, int aIndex);
  void setVisibleItemCount(int) {}
  int getVisibleItemCount() const;
  void replaceText(const TDesC16* aText, int aStart, int aEnd) { fCombo->replaceText(aText, aStart, aEnd); }

  // Component slots: the container holds the combo box at its origin.
  void setBounds(TInt aX, TInt aY, TInt aWidth, TInt aHeight) override;
  void getBounds(TRect* aRect) override;
  // Visibility and stacking act on the container, whose window holds the
  // combo box's.
  void setVisible(int aVisible) override;
  int getVisible() const override { return IsVisible(); }
  void moveAbove(CComponentPeer* aPeer) override;
  void moveBelow(CComponentPeer* aPeer) override;
  void ActivateControlL() override;
  int isActivated() const override { return IsActivated(); }
  void initPointerImpl() override;
  // Tab (character 9 or scan code 2) stays with Java.
  void processKeyEventL(const TKeyEvent& aKey, TEventCode aType) override;

  TInt CountComponentControls() const override { return 1; }
  CCoeControl* ComponentControl(TInt aIndex) const override { return aIndex == 0 ? fCombo : nullptr; }

  CComboPeerControl* combo() const { return fCombo; }
  CDesC16ArrayFlat* items() const { return fArray; }

private:
  using CComponentPeer::Draw;
  // Runs aOperation with the container as the wrapped control.
  template <typename TOperation> void onContainer(TOperation aOperation);
  TPoint parentOffset();
  // After the items changed: a drop-down list that shows closes.
  void ItemsChanged();

  CDesC16ArrayFlat* fArray;
  CComboPeerControl* fCombo;
  int fSelectionIndex;
};

#endif
