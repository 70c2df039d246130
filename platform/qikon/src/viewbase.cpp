// CQikViewBase.
#include <coemain.h>
#include <eikappui.h>
#include <fbs.h>
#include <qikviewbase.h>

#include "titlebar.h"

// All four pointers start null, so the destructor and the null checks in ConstructL, ActivateL and
// the setters hold before anything is set.
CQikViewBase::CQikViewBase() : iTitle(nullptr), iIcon(nullptr), iIconMask(nullptr), iTitleBar(nullptr) {}

// The view owns the title bar, the title text and both bitmaps, and deletes each.
CQikViewBase::~CQikViewBase() {
  delete iTitleBar;
  delete iTitle;
  delete iIcon;
  delete iIconMask;
}

// The framework gives a view the application's client rectangle.
void CQikViewBase::ConstructL() {
  CreateWindowL();
  CCoeEnv* env = CCoeEnv::Static();
  // Without an environment, or with an app UI that is not a CEikAppUi, construction stops after
  // the window: no rect is set and no title bar is made.
  CEikAppUi* appUi = env ? dynamic_cast<CEikAppUi*>(env->AppUi()) : nullptr;
  if (!appUi) return;
  SetRect(appUi->ClientRect());
  // Calling ConstructL again keeps the title bar already made.
  if (iTitleBar) return;
  CQikTitleBar* titleBar = new (ELeave) CQikTitleBar(*this);
  // The bar stays on the cleanup stack until its own ConstructL returns, so a leave there deletes
  // it; only then does the view take ownership.
  CleanupStack::PushL(titleBar);
  titleBar->ConstructL();
  CleanupStack::Pop(titleBar);
  iTitleBar = titleBar;
}

void CQikViewBase::ActivateL() {
  CCoeControl::ActivateL();
  if (iTitleBar) iTitleBar->ActivateL();
}

void CQikViewBase::SetAppTitleNameL(const TDesC& aName) {
  // The copy is made before the old title is deleted, so a leave in AllocL keeps the old title.
  HBufC* title = aName.AllocL();
  delete iTitle;
  iTitle = title;
  if (iTitleBar) iTitleBar->DrawDeferred();
}

const TDesC& CQikViewBase::AppTitleName() const {
  _LIT(KEmpty, "");
  return iTitle ? static_cast<const TDesC&>(*iTitle) : static_cast<const TDesC&>(KEmpty);
}

void CQikViewBase::SetAppTitleIconL(CFbsBitmap* aBitmap, CFbsBitmap* aMask) {
  // The view takes ownership of both bitmaps; passing the one already held keeps it instead of
  // deleting it and then storing a freed pointer.
  if (aBitmap != iIcon) delete iIcon;
  if (aMask != iIconMask) delete iIconMask;
  iIcon = aBitmap;
  iIconMask = aMask;
  if (iTitleBar) iTitleBar->DrawDeferred();
}

// ---- test support

TRect TQikViewTestHook::TitleRect(const CQikViewBase& aView) {
  if (!aView.iTitleBar) return TRect();
  // The bar's title rect is moved by the bar's position on screen, giving screen coordinates.
  TRect rect = aView.iTitleBar->TitleRect();
  rect.Move(aView.iTitleBar->PositionRelativeToScreen());
  return rect;
}

TRect TQikViewTestHook::CommandRect(const CQikViewBase& aView, TInt aCommandId) {
  if (!aView.iTitleBar) return TRect();
  // The first cell whose command has the id decides; with no match the result is an empty rect.
  for (const CQikTitleBar::TCell& cell : aView.iTitleBar->CommandCells()) {
    if (cell.iCommand->Id() != aCommandId) continue;
    TRect rect = cell.iRect;
    rect.Move(aView.iTitleBar->PositionRelativeToScreen());
    return rect;
  }
  return TRect();
}
