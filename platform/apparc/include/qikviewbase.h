// The UIQ view: the application's title text and icon while it is shown.
#ifndef QIKVIEWBASE_H
#define QIKVIEWBASE_H

#include <coecntrl.h>
#include <vwsdef.h>

class CFbsBitmap;
class CQikAppUi;

class CQikViewBase : public CCoeControl {
public:
  CQikViewBase();
  CQikViewBase(CQikAppUi& aAppUi, const TVwsViewId aParentViewId);
  ~CQikViewBase();
  // The view draws nothing of its own: the application's controls do.
  void ConstructL() {}
  virtual TVwsViewId ViewId() const = 0;

  // The title shown for the application while the view is in front.
  void SetAppTitleNameL(const TDesC16& aName);
  // Takes both bitmaps (either may be null: no icon, no mask).
  void SetAppTitleIconL(CFbsBitmap* aIcon, CFbsBitmap* aMask);
  const TDesC16& AppTitleName() const;
  const CFbsBitmap* AppTitleIcon() const { return iTitleIcon; }
  const CFbsBitmap* AppTitleIconMask() const { return iTitleIconMask; }

protected:
  CQikAppUi* iQikAppUi;  // null for a view made without one
  TVwsViewId iParentViewId;

private:
  HBufC16* iTitleName;
  CFbsBitmap* iTitleIcon;
  CFbsBitmap* iTitleIconMask;
};

#endif
