// The base of buttons: a state, whether the button is held down, and
// whether a click springs back or latches.
#ifndef EIKBUTB_H
#define EIKBUTB_H

#include <eikbctrl.h>

// A press makes the button pressed and reports a state change; releasing
// it inside ends the click (a latching button flips its state) and
// reports again, releasing it outside only lets go. The confirm key is a
// whole click.
class CEikButtonBase : public CEikBorderedControl {
public:
  enum TState { EClear, ESet, EIndeterminate };
  enum { EBehaviorSpringsBack = 0, EBehaviorLatches = 0x200 };

  CEikButtonBase();
  void SetBehavior(TInt aBehavior) { iBehavior = aBehavior; }
  TInt Behavior() const { return iBehavior; }
  TState State() const { return iState; }
  // Sets the state without reporting it.
  void SetState(TState aState) { iState = aState; }
  TBool IsPressed() const { return iPressed; }

  void HandlePointerEventL(const TPointerEvent& aPointerEvent) override;
  TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;

protected:
  // Reports EEventStateChanged to the observer.
  virtual void StateChanged();
  // The face: the set colour while pressed or set, else the clear one.
  TRgb FaceColor() const;

private:
  void PressL();
  void ReleaseL(TBool aInside);

  TState iState;
  TBool iPressed;
  TInt iBehavior;
};

#endif
