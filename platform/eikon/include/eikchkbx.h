// Check boxes, alone and with a label beside them.
#ifndef EIKCHKBX_H
#define EIKCHKBX_H

#include <eikbutb.h>

class CEikLabel;

// A box that latches: each click flips it between clear and set.
class CEikCheckBox : public CEikButtonBase {
public:
  CEikCheckBox() { SetBehavior(EBehaviorLatches); }
  TSize MinimumSize() override;

protected:
  void Draw(const TRect& aRect) const override;
};

// Component 0 is the box, component 1 its label. The box reports its
// state changes here (HandleControlEventL), which passes them on to this
// control's observer. The whole control takes the pen as the box: a tap
// on the label flips the box.
class CEikLabeledCheckBox : public CCoeControl, public MCoeControlObserver {
public:
  explicit CEikLabeledCheckBox(TInt aFlags = 0);
  ~CEikLabeledCheckBox();
  // Makes the box and the label in this control's window, which it needs.
  void ConstructL(const TDesC& aText);
  void SetTextL(const TDesC& aText);
  CEikButtonBase::TState State() const;
  // Sets the box's state without reporting it.
  void SetState(CEikButtonBase::TState aState);
  CEikCheckBox* CheckBox() const { return iCheckBox; }

  TInt CountComponentControls() const override { return iLabel ? 2 : iCheckBox ? 1 : 0; }
  CCoeControl* ComponentControl(TInt aIndex) const override;
  TSize MinimumSize() override;
  void HandlePointerEventL(const TPointerEvent& aPointerEvent) override;
  void HandleControlEventL(CCoeControl* aControl, TCoeEvent aEventType) override;

protected:
  void SizeChanged() override;

private:
  TInt iFlags;
  CEikCheckBox* iCheckBox;
  CEikLabel* iLabel;
};

#endif
