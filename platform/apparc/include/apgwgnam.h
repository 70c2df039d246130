// The name of an application's window group, as the task list reads it:
// its application UID, caption and document name in one text, the fields
// separated by a zero character.
#ifndef APGWGNAM_H
#define APGWGNAM_H

#include <e32base.h>
#include <w32std.h>

class CApaWindowGroupName : public CBase {
public:
  // Empty fields and UID 0.
  static CApaWindowGroupName* NewL(const RWsSession& aWsSession);
  // The fields of the named window group's name; empty ones when the group
  // has no name in this form (or there is no such group).
  static CApaWindowGroupName* NewL(const RWsSession& aWsSession, TInt aWgId);
  ~CApaWindowGroupName();

  void SetCaptionL(const TDesC& aCaption);
  TPtrC Caption() const;
  void SetDocNameL(const TDesC& aDocName);
  TPtrC DocName() const;
  void SetAppUid(TUid aUid);
  TUid AppUid() const;
  // The whole text.
  TPtrC WindowGroupName() const { return *iName; }
  // Gives the text to the window group.
  TInt SetWindowGroupName(RWindowGroup& aGroup) const;

private:
  enum TField { EUid, ECaption, EDocName, ENumFields };
  CApaWindowGroupName() : iName(nullptr) {}
  void ConstructL(const TDesC& aName);
  TPtrC Field(TField aField) const;
  void SetFieldL(TField aField, const TDesC& aValue);

  HBufC* iName;
};

#endif
