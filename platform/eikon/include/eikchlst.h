// The choice list: one line showing the current item of a list of texts
// that it does not own. A tap or a confirm opens the pop-out; up and down
// move its highlight, and a tap or a confirm picks the highlighted item,
// which becomes the current one before HandleInteractionConfirmedL.
#ifndef EIKCHLST_H
#define EIKCHLST_H

#include <badesca.h>
#include <eikbctrl.h>

class CEikChoiceList : public CEikBorderedControl {
public:
  CEikChoiceList();

  // Joins aParent's window unless the list has a window already.
  void ConstructL(const CCoeControl* aParent, TInt aFlags, TInt aMaxDisplayChars);
  void SetArrayL(MDesCArray* aArray);
  MDesCArray* Array() const { return iArray; }
  // -1: no item.
  TInt CurrentItem() const { return iCurrentItem; }
  void SetCurrentItem(TInt aItem) { iCurrentItem = aItem; }

  TBool IsPopoutOpen() const { return iPopoutOpen; }
  // The pop-out's highlighted item while it is open.
  TInt PopoutItem() const { return iPopoutItem; }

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
  void ConfirmL();

  MDesCArray* iArray;
  TInt iCurrentItem;
  TBool iPopoutOpen;
  TInt iPopoutItem;
};

#endif
