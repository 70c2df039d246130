// Drop-down widgets: the common item interface of choices and combos, and
// the choice, a pop-out list of fixed texts over the Uikon choice list.
// Only the user's pick reaches Java, as a choice event with the new index.
#ifndef CHOICEPEER_H
#define CHOICEPEER_H

#include <eikchlst.h>

#include "componentpeer.h"

class CAbstractChoiceComponentPeer : public CComponentPeer {
public:
  CAbstractChoiceComponentPeer(CCoeControl* aControl, CContainerPeer* aParent, TInt aStyle)
      : CComponentPeer(aControl, aParent, aStyle) {}

  // The item operations, in slot order after the component's. Indexes
  // outside the items are ignored (an insertion may append).
  virtual int getSelectionIndex() = 0;
  virtual void add(const TDesC16* aText, int aIndex) = 0;
  virtual void remove(int aIndex) = 0;
  virtual void select(int aIndex) = 0;
  virtual void removeAll() = 0;
};

class CChoicePeer : public CAbstractChoiceComponentPeer, public CEikChoiceList {
public:
  explicit CChoicePeer(CContainerPeer* aParent);
  ~CChoicePeer();

  void ConstructL() override;

  int getSelectionIndex() override { return CurrentItem(); }
  // A null text inserts nothing; the choice redraws in every case.
  void add(const TDesC16* aText, int aIndex) override;
  // The selected item removed: the first item becomes the selection, or
  // none when it was the only one; an earlier item keeps the same text
  // selected.
  void remove(int aIndex) override;
  // -1 selects nothing; posts no event.
  void select(int aIndex) override;
  void removeAll() override;

  void setFont(CFontPeer* aFont) override;
  // Every key but tab (scan code 2) goes to the choice list.
  void processKeyEventL(const TKeyEvent& aKey, TEventCode aType) override;
  int isActivated() const override { return IsActivated(); }
  void initPointerImpl() override { SetAllowStrayPointers(); }

  TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;
  void HandleInteractionConfirmedL() override;
  void HandlePointerEventL(const TPointerEvent& aPointerEvent) override;
  void HandlePointerBufferReadyL() override;
  void InitializeListBoxL() override { CEikChoiceList::InitializeListBoxL(); }
  void GetTextDrawer(CCoeTextDrawerBase*& aTextDrawer, const CCoeControl*, TInt) const override {
    getTextDrawer(aTextDrawer);
  }

  CDesC16Array* items() const { return fArray; }

private:
  // After the items changed: a pop-out that shows closes, the box redraws.
  void ItemsChangedL();

protected:
  void Draw(const TRect& aRect) const override;
  void FocusChanged(TDrawNow aDrawNow) override;

private:
  using CAbstractChoiceComponentPeer::Draw;

  CDesC16Array* fArray;
};

#endif
