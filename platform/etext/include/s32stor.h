// Stores: numbered streams of UTF-16 units in memory, and dictionaries
// that name them by UID.
#ifndef S32STOR_H
#define S32STOR_H

#include <e32base.h>

#include <map>
#include <string>
#include <vector>

class TStreamId {
public:
  TStreamId() : iValue(0) {}
  explicit TStreamId(TUint32 aValue) : iValue(aValue) {}
  TUint32 Value() const { return iValue; }
  TBool operator==(TStreamId aId) const { return iValue == aId.iValue; }
  TBool operator!=(TStreamId aId) const { return iValue != aId.iValue; }

private:
  TUint32 iValue;
};

const TStreamId KNullStreamId;

class CStreamStore : public CBase {
public:
  static CStreamStore* NewL();
  // A new stream holding aData; leaves with KErrNoMemory.
  TStreamId WriteL(const TDesC16& aData);
  // The stream's units; empty for a stream the store lacks.
  TPtrC16 Read(TStreamId aId) const;
  void CopyFromL(const CStreamStore& aStore);

private:
  std::vector<std::u16string> iStreams;
};

class CStreamDictionary : public CBase {
public:
  static CStreamDictionary* NewL();
  void AssignL(TUid aUid, TStreamId aId);
  // KNullStreamId for a UID not assigned.
  TStreamId At(TUid aUid) const;
  void CopyFromL(const CStreamDictionary& aDictionary);

private:
  std::map<TInt32, TStreamId> iEntries;
};

#endif
