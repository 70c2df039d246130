// The application UI's side of the control environment: the control stack
// and the routing of window server events.
#ifndef COEAUI_H
#define COEAUI_H

#include <coecntrl.h>

#include <vector>

class CCoeAppUi : public CBase {
public:
  CCoeAppUi();
  ~CCoeAppUi();
  // Becomes the environment's application UI.
  void ConstructL();

  // Key events are offered to the stack's controls, highest priority first
  // and, among equals, the latest added first, until one consumes them.
  // Adding a control that is on the stack moves it.
  void AddToStackL(CCoeControl* aControl, TInt aPriority = ECoeStackPriorityDefault,
                   TInt aStackingFlags = ECoeStackFlagStandard);
  void RemoveFromStack(CCoeControl* aControl);
  TBool IsOnStack(const CCoeControl* aControl) const;
  // The stacked controls in the order they are offered keys; null past
  // the last.
  CCoeControl* StackedControl(TInt aIndex) const;

  // A window server event; aDestination is the control whose window it
  // names, null for none. Pointer events go to the control, keys to the
  // stack, then to HandleKeyEventL.
  virtual void HandleWsEventL(const TWsEvent& aEvent, CCoeControl* aDestination);
  // A user event that another client sent to the application's window
  // group (the application framework's system events).
  virtual void HandleSystemEventL(const TWsEvent&) {}
  virtual void HandleForegroundEventL(TBool) {}

protected:
  virtual TKeyResponse HandleKeyEventL(const TKeyEvent&, TEventCode) { return EKeyWasNotConsumed; }

  CCoeEnv* iCoeEnv;

private:
  struct TStacked {
    CCoeControl* iControl;
    TInt iPriority;
    TInt iFlags;
  };
  std::vector<TStacked> iStack;
};

#endif
