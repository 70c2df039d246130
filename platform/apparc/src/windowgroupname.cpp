// CApaWindowGroupName.
#include <apgwgnam.h>

namespace {

const TInt KMaxWindowGroupName = 256;
const TText KSeparator = 0;
const TInt KUidDigits = 8;
_LIT(KUidFormat, "%08x");

}  // namespace

CApaWindowGroupName* CApaWindowGroupName::NewL(const RWsSession&) {
  CApaWindowGroupName* self = new (ELeave) CApaWindowGroupName;
  CleanupStack::PushL(self);
  self->ConstructL(TPtrC());
  CleanupStack::Pop(self);
  return self;
}

CApaWindowGroupName* CApaWindowGroupName::NewL(const RWsSession& aWsSession, TInt aWgId) {
  TBuf<KMaxWindowGroupName> name;
  if (aWsSession.GetWindowGroupNameFromIdentifier(aWgId, name) != KErrNone) name.Zero();
  CApaWindowGroupName* self = new (ELeave) CApaWindowGroupName;
  CleanupStack::PushL(self);
  self->ConstructL(name);
  CleanupStack::Pop(self);
  return self;
}

CApaWindowGroupName::~CApaWindowGroupName() { delete iName; }

// A text with fewer than three separators is not a name of this form: the
// fields start empty.
void CApaWindowGroupName::ConstructL(const TDesC& aName) {
  TInt separators = 0;
  for (TInt i = 0; i < aName.Length(); ++i) separators += aName[i] == KSeparator;
  if (separators == ENumFields - 1) {
    iName = aName.AllocL();
    return;
  }
  iName = HBufC::NewL(KUidDigits + ENumFields - 1);
  TPtr name = iName->Des();
  name.Format(KUidFormat, 0);
  for (TInt i = 1; i < ENumFields; ++i) name.Append(KSeparator);
}

TPtrC CApaWindowGroupName::Field(TField aField) const {
  TPtrC rest = *iName;
  for (TInt field = 0;; ++field) {
    const TInt end = rest.Locate(KSeparator);
    if (field == aField) return end < 0 ? rest : rest.Left(end);
    if (end < 0) return TPtrC();
    rest.Set(rest.Mid(end + 1));
  }
}

void CApaWindowGroupName::SetFieldL(TField aField, const TDesC& aValue) {
  TPtrC fields[ENumFields];
  TInt length = 0;
  for (TInt i = 0; i < ENumFields; ++i) {
    if (i == aField) {
      fields[i].Set(aValue);
    } else {
      fields[i].Set(Field(TField(i)));
    }
    length += fields[i].Length() + (i > 0);
  }
  HBufC* name = HBufC::NewL(length);
  TPtr text = name->Des();
  for (TInt i = 0; i < ENumFields; ++i) {
    if (i > 0) text.Append(KSeparator);
    text.Append(fields[i]);
  }
  delete iName;
  iName = name;
}

void CApaWindowGroupName::SetCaptionL(const TDesC& aCaption) { SetFieldL(ECaption, aCaption); }
TPtrC CApaWindowGroupName::Caption() const { return Field(ECaption); }
void CApaWindowGroupName::SetDocNameL(const TDesC& aDocName) { SetFieldL(EDocName, aDocName); }
TPtrC CApaWindowGroupName::DocName() const { return Field(EDocName); }

void CApaWindowGroupName::SetAppUid(TUid aUid) {
  TBuf<KUidDigits> uid;
  uid.Format(KUidFormat, TUint(aUid.iUid));
  // The UID field has a fixed width: the new name is no longer than a
  // buffer that already holds the old one.
  TRAPD(error, SetFieldL(EUid, uid));
  (void)error;
}

TUid CApaWindowGroupName::AppUid() const {
  TUint value = 0;
  const TPtrC uid = Field(EUid);
  for (TInt i = 0; i < uid.Length(); ++i) {
    const TText c = uid[i] | 0x20;
    const TInt digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return TUid::Uid(0);
    value = value << 4 | TUint(digit);
  }
  return TUid::Uid(TInt(value));
}

TInt CApaWindowGroupName::SetWindowGroupName(RWindowGroup& aGroup) const { return aGroup.SetName(*iName); }
