// The base of a UIQ view: a control that receives the commands of its own
// command list and shows the application's title text and icon, with the
// commands the platform shows, in the title bar above it.
#ifndef QIKVIEWBASE_H
#define QIKVIEWBASE_H

#include <coecntrl.h>
#include <qikcommand.h>

class CFbsBitmap;
class CQikTitleBar;

class CQikViewBase : public CCoeControl, public MQikCommandHandler {
public:
  CQikViewBase();
  ~CQikViewBase();
  // A window of its own in the environment's window group, over the
  // application UI's client rectangle, and the title bar over the strip of
  // the screen above it (none without an application UI).
  void ConstructL();
  // The title bar shows with the view.
  void ActivateL() override;
  void HandleCommandL(CQikCommand&) override {}

  void SetAppTitleNameL(const TDesC& aName);
  const TDesC& AppTitleName() const;
  // Takes both bitmaps; nulls clear the icon.
  void SetAppTitleIconL(CFbsBitmap* aBitmap, CFbsBitmap* aMask);
  const CFbsBitmap* AppTitleIcon() const { return iIcon; }
  const CFbsBitmap* AppTitleIconMask() const { return iIconMask; }

private:
  friend class TQikViewTestHook;
  HBufC* iTitle;
  CFbsBitmap* iIcon;
  CFbsBitmap* iIconMask;
  CQikTitleBar* iTitleBar;
};

// Test support: where the view's title bar shows its title text and a
// command, in screen coordinates; empty when it shows neither (a command
// that is not shown, or a view without a title bar).
class TQikViewTestHook {
public:
  static TRect TitleRect(const CQikViewBase& aView);
  static TRect CommandRect(const CQikViewBase& aView, TInt aCommandId);
};

#endif
