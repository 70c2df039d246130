// CQikViewBase.
#include <coemain.h>
#include <eikappui.h>
#include <fbs.h>
#include <qikviewbase.h>

CQikViewBase::CQikViewBase() : iTitle(nullptr), iIcon(nullptr), iIconMask(nullptr) {}

CQikViewBase::~CQikViewBase() {
  delete iTitle;
  delete iIcon;
  delete iIconMask;
}

// The framework gives a view the application's client rectangle.
void CQikViewBase::ConstructL() {
  CreateWindowL();
  CCoeEnv* env = CCoeEnv::Static();
  if (CEikAppUi* appUi = env ? dynamic_cast<CEikAppUi*>(env->AppUi()) : nullptr) SetRect(appUi->ClientRect());
}

void CQikViewBase::SetAppTitleNameL(const TDesC& aName) {
  HBufC* title = aName.AllocL();
  delete iTitle;
  iTitle = title;
}

const TDesC& CQikViewBase::AppTitleName() const {
  _LIT(KEmpty, "");
  return iTitle ? static_cast<const TDesC&>(*iTitle) : static_cast<const TDesC&>(KEmpty);
}

void CQikViewBase::SetAppTitleIconL(CFbsBitmap* aBitmap, CFbsBitmap* aMask) {
  if (aBitmap != iIcon) delete iIcon;
  if (aMask != iIconMask) delete iIconMask;
  iIcon = aBitmap;
  iIconMask = aMask;
}
