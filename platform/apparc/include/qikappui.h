// The UIQ application UI: the views it shows.
#ifndef QIKAPPUI_H
#define QIKAPPUI_H

#include <eikappui.h>

class CQikViewBase;

class CQikAppUi : public CEikAppUi {
public:
  CQikAppUi();
  ~CQikAppUi();
  void ConstructL() override { BaseConstructL(); }
  // Registers a view and takes it (the application UI deletes its views);
  // the first one registered is the default view, which is activated.
  void AddViewL(CQikViewBase& aView);
  // Gives the view back to the caller.
  void RemoveView(CQikViewBase& aView);
  CQikViewBase* DefaultView() const { return iViews.Count() ? iViews[0] : nullptr; }

private:
  RPointerArray<CQikViewBase> iViews;
};

#endif
