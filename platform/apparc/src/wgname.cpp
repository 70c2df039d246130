// CApaWindowGroupName: the UID, caption and document name of a task, held
// in its window group's name.
#include <apgwgnam.h>

namespace {

const TInt KUidDigits = 8;

HBufC16* CopyL(const TDesC16& aText) { return aText.AllocL(); }

}  // namespace

CApaWindowGroupName::CApaWindowGroupName(const RWsSession& aWs)
    : iWs(const_cast<RWsSession&>(aWs)), iUid(KNullUid), iCaption(nullptr), iDocName(nullptr), iName(nullptr) {}

CApaWindowGroupName::~CApaWindowGroupName() {
  delete iCaption;
  delete iDocName;
  delete iName;
}

CApaWindowGroupName* CApaWindowGroupName::NewLC(const RWsSession& aWs) {
  CApaWindowGroupName* self = new (ELeave) CApaWindowGroupName(aWs);
  CleanupStack::PushL(self);
  self->iCaption = HBufC16::NewL(0);
  self->iDocName = HBufC16::NewL(0);
  self->RebuildL();
  return self;
}

CApaWindowGroupName* CApaWindowGroupName::NewL(const RWsSession& aWs) {
  CApaWindowGroupName* self = NewLC(aWs);
  CleanupStack::Pop(self);
  return self;
}

CApaWindowGroupName* CApaWindowGroupName::NewLC(const RWsSession& aWs, TInt aWgId) {
  CApaWindowGroupName* self = NewLC(aWs);
  self->ConstructFromWgIdL(aWgId);
  return self;
}

CApaWindowGroupName* CApaWindowGroupName::NewL(const RWsSession& aWs, TInt aWgId) {
  CApaWindowGroupName* self = NewLC(aWs, aWgId);
  CleanupStack::Pop(self);
  return self;
}

void CApaWindowGroupName::SetAppUid(TUid aUid) {
  iUid = aUid;
  TRAPD(error, RebuildL());
  (void)error;  // the old whole name stays; the parts are right
}

void CApaWindowGroupName::SetCaptionL(const TDesC16& aCaption) {
  HBufC16* caption = CopyL(aCaption);
  delete iCaption;
  iCaption = caption;
  RebuildL();
}

void CApaWindowGroupName::SetDocNameL(const TDesC16& aDocName) {
  HBufC16* docName = CopyL(aDocName);
  delete iDocName;
  iDocName = docName;
  RebuildL();
}

TPtrC16 CApaWindowGroupName::Caption() const { return iCaption ? TPtrC16(*iCaption) : TPtrC16(); }

TPtrC16 CApaWindowGroupName::DocName() const { return iDocName ? TPtrC16(*iDocName) : TPtrC16(); }

TPtrC16 CApaWindowGroupName::WindowGroupName() const { return iName ? TPtrC16(*iName) : TPtrC16(); }

void CApaWindowGroupName::RebuildL() {
  const TInt length = KUidDigits + 2 + Caption().Length() + DocName().Length();
  HBufC16* name = HBufC16::NewL(length);
  TPtr16 text = name->Des();
  for (TInt shift = 4 * (KUidDigits - 1); shift >= 0; shift -= 4) {
    text.Append(TChar("0123456789ABCDEF"[(TUint(iUid.iUid) >> shift) & 0xF]));
  }
  text.Append(TChar(0));
  text.Append(Caption());
  text.Append(TChar(0));
  text.Append(DocName());
  delete iName;
  iName = name;
}

void CApaWindowGroupName::SetWindowGroupNameL(const TDesC16& aName) {
  // "<8 hex digits>\0<caption>\0<document>".
  TInt first = -1;
  TInt second = -1;
  for (TInt i = 0; i < aName.Length(); ++i) {
    if (aName[i] == 0) {
      if (first < 0) {
        first = i;
      } else if (second < 0) {
        second = i;
      }
    }
  }
  TUint uid = 0;
  TBool wellFormed = first == KUidDigits && second > first;
  for (TInt i = 0; wellFormed && i < KUidDigits; ++i) {
    const TText c = aName[i];
    const TInt digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    wellFormed = digit >= 0;
    uid = uid * 16 + TUint(digit);
  }
  HBufC16* caption = wellFormed ? aName.Mid(first + 1, second - first - 1).AllocLC() : HBufC16::NewLC(0);
  HBufC16* docName = wellFormed ? aName.Mid(second + 1).AllocLC() : aName.AllocLC();
  HBufC16* name = aName.AllocL();
  CleanupStack::Pop(2);
  delete iCaption;
  delete iDocName;
  delete iName;
  iCaption = caption;
  iDocName = docName;
  iName = name;
  iUid = TUid::Uid(wellFormed ? TInt(uid) : 0);
}

void CApaWindowGroupName::ConstructFromWgIdL(TInt aWgId) {
  HBufC16* buffer = HBufC16::NewLC(512);
  TPtr16 text = buffer->Des();
  User::LeaveIfError(iWs.GetWindowGroupNameFromIdentifier(aWgId, text));
  SetWindowGroupNameL(text);
  CleanupStack::PopAndDestroy(buffer);
}

TInt CApaWindowGroupName::SetWindowGroupName(RWindowGroup& aGroup) const { return aGroup.SetName(WindowGroupName()); }
