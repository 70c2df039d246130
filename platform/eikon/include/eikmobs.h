// The observer of a menu: it runs the commands chosen and may fill a pane
// before it is shown.
#ifndef EIKMOBS_H
#define EIKMOBS_H

#include <e32def.h>

class CCoeControl;
class CEikMenuPane;

class MEikMenuObserver {
public:
  enum TMenuType { EMenuPane, EMenuBar };

  virtual void ProcessCommandL(TInt aCommandId) = 0;
  virtual void SetEmphasis(CCoeControl* aMenuControl, TBool aEmphasis) = 0;
  // A dimmed item was chosen; nothing by default.
  virtual void HandleAttemptDimmedSelectionL(TInt) {}
  // The pane of aResourceId is about to be shown; nothing by default.
  virtual void DynInitMenuPaneL(TInt, CEikMenuPane*) {}
  // A cascade pane (or bar) of aResourceId is to be filled; the platform
  // reads it from a resource, which the emulator has none of, so by default
  // it stays empty.
  virtual void RestoreMenuL(CCoeControl*, TInt, TMenuType) {}

protected:
  ~MEikMenuObserver() = default;
};

#endif
