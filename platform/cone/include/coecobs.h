// The observer of a control's state changes.
#ifndef COECOBS_H
#define COECOBS_H

class CCoeControl;

class MCoeControlObserver {
public:
  enum TCoeEvent {
    EEventRequestExit,
    EEventRequestCancel,
    EEventRequestFocus,
    EEventPrepareFocusTransition,
    EEventStateChanged,
    EEventInteractionRefused,
  };
  virtual void HandleControlEventL(CCoeControl* aControl, TCoeEvent aEventType) = 0;

protected:
  // Protected and non-virtual, so an observer cannot be deleted through this interface; its owner
  // deletes it through its own type.
  ~MCoeControlObserver() = default;
};

#endif
