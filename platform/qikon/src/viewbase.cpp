// CQikViewBase.
#include <fbs.h>
#include <qikviewbase.h>

CQikViewBase::CQikViewBase() : iTitle(nullptr), iIcon(nullptr), iIconMask(nullptr) {}

CQikViewBase::~CQikViewBase() {
  delete iTitle;
  delete iIcon;
  delete iIconMask;
}

void CQikViewBase::ConstructL() { CreateWindowL(); }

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
