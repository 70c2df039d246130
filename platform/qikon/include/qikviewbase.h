// The base of a UIQ view: a control that receives the commands of its own
// command list and shows the application's title text and icon.
#ifndef QIKVIEWBASE_H
#define QIKVIEWBASE_H

#include <coecntrl.h>
#include <qikcommand.h>

class CFbsBitmap;

class CQikViewBase : public CCoeControl, public MQikCommandHandler {
public:
  CQikViewBase();
  ~CQikViewBase();
  // A window of its own in the environment's window group, over the
  // application UI's client rectangle.
  void ConstructL();
  void HandleCommandL(CQikCommand&) override {}

  void SetAppTitleNameL(const TDesC& aName);
  const TDesC& AppTitleName() const;
  // Takes both bitmaps; nulls clear the icon.
  void SetAppTitleIconL(CFbsBitmap* aBitmap, CFbsBitmap* aMask);
  const CFbsBitmap* AppTitleIcon() const { return iIcon; }
  const CFbsBitmap* AppTitleIconMask() const { return iIconMask; }

private:
  HBufC* iTitle;
  CFbsBitmap* iIcon;
  CFbsBitmap* iIconMask;
};

#endif
