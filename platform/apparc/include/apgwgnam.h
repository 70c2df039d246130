// The name of an application's window group: what the task list knows of
// a running application (its UID, caption and document name).
#ifndef APGWGNAM_H
#define APGWGNAM_H

#include <e32base.h>
#include <w32std.h>

// The name is held as "<UID in 8 hex digits>\0<caption>\0<document name>";
// a name in any other form reads as UID 0 with itself as the document name.
class CApaWindowGroupName : public CBase {
public:
  // An empty name (UID 0, no caption, no document).
  static CApaWindowGroupName* NewL(const RWsSession& aWs);
  static CApaWindowGroupName* NewLC(const RWsSession& aWs);
  // The name the window group with that identifier has now.
  static CApaWindowGroupName* NewL(const RWsSession& aWs, TInt aWgId);
  static CApaWindowGroupName* NewLC(const RWsSession& aWs, TInt aWgId);
  ~CApaWindowGroupName();

  void SetAppUid(TUid aUid);
  void SetCaptionL(const TDesC16& aCaption);
  void SetDocNameL(const TDesC16& aDocName);
  TUid AppUid() const { return iUid; }
  TPtrC16 Caption() const;
  TPtrC16 DocName() const;
  // The whole name, and the name read back from that form.
  TPtrC16 WindowGroupName() const;
  void SetWindowGroupNameL(const TDesC16& aName);
  // Reads the name of the group with that identifier.
  void ConstructFromWgIdL(TInt aWgId);
  TInt SetWindowGroupName(RWindowGroup& aGroup) const;

private:
  explicit CApaWindowGroupName(const RWsSession& aWs);
  void RebuildL();

  RWsSession& iWs;
  TUid iUid;
  HBufC16* iCaption;
  HBufC16* iDocName;
  HBufC16* iName;
};

#endif
