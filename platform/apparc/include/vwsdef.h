// The identity of an application's view.
#ifndef VWSDEF_H
#define VWSDEF_H

#include <e32std.h>

class TVwsViewId {
public:
  TVwsViewId() : iAppUid(KNullUid), iViewUid(KNullUid) {}
  TVwsViewId(TUid aAppUid, TUid aViewUid) : iAppUid(aAppUid), iViewUid(aViewUid) {}
  TBool operator==(const TVwsViewId& aId) const { return iAppUid == aId.iAppUid && iViewUid == aId.iViewUid; }
  TUid iAppUid;
  TUid iViewUid;
};

// Both UIDs are KNullUid, so it equals every default-constructed TVwsViewId.
const TVwsViewId KNullViewId;

#endif
