// The observer of a menu: it runs the commands chosen and may fill a pane
// before it is shown.
#ifndef EIKMOBS_H
#define EIKMOBS_H

#include <e32def.h>

class CCoeControl;
class CEikMenuPane;

class MEikMenuObserver {
public:
  virtual void ProcessCommandL(TInt aCommandId) = 0;
  virtual void SetEmphasis(CCoeControl* aMenuControl, TBool aEmphasis) = 0;
  // The pane of aResourceId is about to be shown; nothing by default.
  virtual void DynInitMenuPaneL(TInt, CEikMenuPane*) {}

protected:
  ~MEikMenuObserver() = default;
};

#endif
