// The combo box: a one-line editor over a list of texts that it owns or
// not, with a button at its right end that drops the list down. The editor
// holds the text, the selection, the text limit and the read-only state;
// it lies inside the box's border, left of the button, and takes the box's
// keys and focus. The drop-down list opens on a tap of the button or on
// Enter; while it shows, it holds the focus, the keys and the pen, and a
// pick sets the text to the item picked.
#ifndef EIKCMBOX_H
#define EIKCMBOX_H

#include <badesca.h>
#include <eikbctrl.h>
#include <eikchlst.h>
#include <eikedwin.h>

class CEikComboBox : public CEikBorderedControl, private MEikPopoutListObserver {
public:
  enum TArrayOwnership { EArrayOwned, EArrayNotOwned };
  CEikComboBox();
  ~CEikComboBox();

  // The editor and the button share the box's window, which the box has
  // by now (or gets later, when it has none yet).
  void ConstructL(TInt aMaxWidth, TInt aTextLimit, TInt aMaxItems);
  void SetArray(MDesCArray* aArray, TArrayOwnership aOwnership = EArrayOwned);
  MDesCArray* Array() const { return iArray; }
  CEikEdwin* Edwin() const { return iEdwin; }
  void GetText(TDes& aBuffer) const { iEdwin->GetText(aBuffer); }
  void SetTextL(const TDesC* aText) { iEdwin->SetTextL(aText); }

  TBool IsDropDownOpen() const { return iDropDown && iDropDown->IsShown(); }
  // The drop-down list while it shows, else null.
  const CEikPopoutList* DropDown() const { return IsDropDownOpen() ? iDropDown : nullptr; }

  // Keys go to the editor; Enter, which it does not take, opens the list.
  TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;
  // The focus moving on from the box closes its list for good.
  void PrepareForFocusLossL() override;
  TInt CountComponentControls() const override { return iEdwin ? 2 : 0; }
  CCoeControl* ComponentControl(TInt aIndex) const override;

  static constexpr TInt KButtonWidth = 16;

protected:
  void FocusChanged(TDrawNow aDrawNow) override;
  void SizeChanged() override;
  void PositionChanged() override;
  void Draw(const TRect& aRect) const override;

private:
  class CButton;

  // The editor fills the box within its border, the button at its right.
  void LayoutComponents();
  // Shows the items with the one of the text highlighted (the first when
  // none is) and hands the list the focus.
  void OpenDropDownL();
  void HandlePopoutPickL(TInt aIndex) override;
  void HandlePopoutDismissL() override;
  // Closes the list and takes the focus back from it.
  void CloseDropDown();

  CEikEdwin* iEdwin;
  CButton* iButton;
  MDesCArray* iArray;
  TArrayOwnership iOwnership;
  CEikPopoutList* iDropDown;  // owned, made on the first opening
  TBool iFocusWithDropDown;   // the box's focus is the list's while it shows
};

#endif
