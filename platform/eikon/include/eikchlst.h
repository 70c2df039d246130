// The choice list: one line showing the current item of a list of texts
// that it does not own. A tap or a confirm opens the pop-out; up and down
// move its highlight, and a tap on one of its rows, or a confirm, picks
// an item, which becomes the current one before
// HandleInteractionConfirmedL.
#ifndef EIKCHLST_H
#define EIKCHLST_H

#include <badesca.h>
#include <eikbctrl.h>

// What a pop-out list tells the control that opened it. Either call may be
// the list's last act: the control may delete it.
class MEikPopoutListObserver {
public:
  // The item of aIndex picked: its row tapped, or Enter on the highlight.
  virtual void HandlePopoutPickL(TInt aIndex) = 0;
  // Closed without a pick: Escape, or a tap outside a list that holds the
  // pen.
  virtual void HandlePopoutDismissL() = 0;

protected:
  ~MEikPopoutListObserver() = default;
};

// The list that a choice list pops out and a combo box drops down: the
// owner's texts, one row each, in a window of its own in front of the
// application's windows, under the owner's box (over it where the screen
// ends below), at most KMaxRows of them about the highlight. Up and down
// move the highlight. A list that holds the input (the combo box's) is on
// the control stack, takes every key and captures the pen while it shows;
// the choice list keeps both and passes its keys on.
class CEikPopoutList : public CCoeControl {
public:
  explicit CEikPopoutList(MEikPopoutListObserver& aObserver);
  ~CEikPopoutList();

  // Shows aItems (borrowed, at least one) with aHighlight highlighted by
  // aBox, a rectangle of the screen. Without a window server only the
  // state changes.
  void ShowL(const MDesCArray& aItems, TInt aHighlight, const TRect& aBox, TBool aHoldsInput);
  void Hide();
  TBool IsShown() const { return iShown; }
  TInt Highlight() const { return iHighlight; }
  // Row aRow (from 0, the top one) in the list's window; the rows start
  // inside its frame.
  TRect RowRect(TInt aRow) const;

  // Up and down; Enter picks, Escape dismisses.
  TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;
  // A tap picks on the pen's lifting.
  void HandlePointerEventL(const TPointerEvent& aPointerEvent) override;

  // The highlighted row's colour.
  static TRgb HighlightColor() { return TRgb(0x99, 0xCC, 0xFF); }
  static constexpr TInt KRowHeight = 20;
  static constexpr TInt KMaxRows = 6;
  // The frame around the rows.
  static constexpr TInt KFrame = 1;

protected:
  void Draw(const TRect& aRect) const override;

private:
  TInt ItemCount() const { return iItems ? iItems->MdcaCount() : 0; }
  TInt RowCount() const;
  // The highlight moved by aStep, held to the items, and shown.
  void MoveHighlight(TInt aStep);

  MEikPopoutListObserver& iObserver;
  const MDesCArray* iItems;
  TInt iHighlight;
  TInt iTop;  // the item in the first row
  TBool iShown;
  TBool iHoldsInput;
};

class CEikChoiceList : public CEikBorderedControl, private MEikPopoutListObserver {
public:
  CEikChoiceList();
  ~CEikChoiceList();

  // Joins aParent's window unless the list has a window already.
  void ConstructL(const CCoeControl* aParent, TInt aFlags, TInt aMaxDisplayChars);
  void SetArrayL(MDesCArray* aArray);
  MDesCArray* Array() const { return iArray; }
  // -1: no item.
  TInt CurrentItem() const { return iCurrentItem; }
  void SetCurrentItem(TInt aItem) { iCurrentItem = aItem; }

  TBool IsPopoutOpen() const { return iPopout && iPopout->IsShown(); }
  // The pop-out's highlighted item while it is open.
  TInt PopoutItem() const { return IsPopoutOpen() ? iPopout->Highlight() : -1; }
  // The pop-out while it is open, else null.
  const CEikPopoutList* Popout() const { return IsPopoutOpen() ? iPopout : nullptr; }

  TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;
  void HandlePointerEventL(const TPointerEvent& aPointerEvent) override;
  // After a pick; tells the observer that the state changed.
  virtual void HandleInteractionConfirmedL();
  // Prepares the pop-out as it opens.
  virtual void InitializeListBoxL() {}

protected:
  void Draw(const TRect& aRect) const override;
  void FocusChanged(TDrawNow) override;

private:
  // Opens the pop-out, or picks its highlighted item.
  void ConfirmL();
  void ClosePopout();
  void HandlePopoutPickL(TInt aIndex) override;
  void HandlePopoutDismissL() override { ClosePopout(); }

  MDesCArray* iArray;
  TInt iCurrentItem;
  CEikPopoutList* iPopout;  // owned, made on the first opening
};

#endif
