// The status pane: the strip above the application's client area, whose
// size changes are reported to one observer.
#ifndef EIKSPANE_H
#define EIKSPANE_H

#include <e32base.h>

class MEikStatusPaneObserver {
public:
  virtual void HandleStatusPaneSizeChange() = 0;

protected:
  ~MEikStatusPaneObserver() = default;
};

class CEikStatusPaneBase : public CBase {
public:
  // The status pane of the application, null when it has none.
  static CEikStatusPaneBase* Current();
  void SetObserver(MEikStatusPaneObserver* aObserver) { iObserver = aObserver; }
  MEikStatusPaneObserver* Observer() const { return iObserver; }

protected:
  CEikStatusPaneBase();
  ~CEikStatusPaneBase();

private:
  MEikStatusPaneObserver* iObserver;
};

class CEikStatusPane : public CEikStatusPaneBase {
public:
  // Becomes the current status pane until it is deleted.
  CEikStatusPane() {}
  // A new layout: the observer hears of the new size.
  void SwitchLayoutL(TInt aLayoutResourceId);
  TInt CurrentLayoutResId() const { return iLayout; }

private:
  TInt iLayout = 0;
};

#endif
