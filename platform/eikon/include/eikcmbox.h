// The combo box: a one-line editor over a list of texts that it owns or
// not. The editor holds the text, the selection, the text limit and the
// read-only state; it lies inside the box's border and takes the box's keys
// and focus.
#ifndef EIKCMBOX_H
#define EIKCMBOX_H

#include <badesca.h>
#include <eikbctrl.h>
#include <eikedwin.h>

class CEikComboBox : public CEikBorderedControl {
public:
  enum TArrayOwnership { EArrayOwned, EArrayNotOwned };
  CEikComboBox();
  ~CEikComboBox();

  // The editor shares the box's window, which the box has by now (or gets
  // later, when it has none yet).
  void ConstructL(TInt aMaxWidth, TInt aTextLimit, TInt aMaxItems);
  void SetArray(MDesCArray* aArray, TArrayOwnership aOwnership = EArrayOwned);
  MDesCArray* Array() const { return iArray; }
  CEikEdwin* Edwin() const { return iEdwin; }
  void GetText(TDes& aBuffer) const { iEdwin->GetText(aBuffer); }
  void SetTextL(const TDesC* aText) { iEdwin->SetTextL(aText); }

  // Keys go to the editor.
  TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;
  TInt CountComponentControls() const override { return iEdwin ? 1 : 0; }
  CCoeControl* ComponentControl(TInt aIndex) const override { return aIndex == 0 ? iEdwin : nullptr; }

protected:
  void FocusChanged(TDrawNow aDrawNow) override;
  void SizeChanged() override;
  void PositionChanged() override;
  void Draw(const TRect& aRect) const override;

private:
  // The editor fills the box within its border.
  void LayoutEdwin();

  CEikEdwin* iEdwin;
  MDesCArray* iArray;
  TArrayOwnership iOwnership;
};

#endif
