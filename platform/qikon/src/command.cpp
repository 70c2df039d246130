// CQikCommand.
#include <fbs.h>
#include <qikcommand.h>

// The new command is left on the cleanup stack, so a leave before the caller pops it deletes it.
CQikCommand* CQikCommand::NewLC(TInt aId) {
  CQikCommand* self = new (ELeave) CQikCommand(aId);
  CleanupStack::PushL(self);
  return self;
}

CQikCommand::CQikCommand(TInt aId)
    : iId(aId),
      iType(EQikCommandTypeScreen),
      iText(nullptr),
      iBitmap(nullptr),
      iMask(nullptr),
      iHandler(nullptr),
      iGroupId(0),
      iNamedGroupId(0),
      iNamedGroupLinkId(0),
      iStateFlags(0),
      iDimmed(EFalse),
      iCheckBox(EFalse),
      iChecked(EFalse) {}

CQikCommand::~CQikCommand() {
  delete iText;
  delete iBitmap;
  delete iMask;
}

// The copy is made before the old text is freed, so a failed AllocL leaves the command's text as
// it was.
void CQikCommand::SetTextL(const TDesC& aText) {
  HBufC* text = aText.AllocL();
  delete iText;
  iText = text;
}

const TDesC& CQikCommand::Text() const {
  _LIT(KEmpty, "");
  return iText ? static_cast<const TDesC&>(*iText) : static_cast<const TDesC&>(KEmpty);
}

// A bitmap passed again is kept rather than deleted. Any other bitmap held before is deleted, and
// the command owns the new ones.
void CQikCommand::SetIcon(CFbsBitmap* aBitmap, CFbsBitmap* aMask) {
  if (aBitmap != iBitmap) delete iBitmap;
  if (aMask != iMask) delete iMask;
  iBitmap = aBitmap;
  iMask = aMask;
}
