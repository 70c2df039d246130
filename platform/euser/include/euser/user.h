// User: the static services of the user library.
#ifndef EUSER_USER_H
#define EUSER_USER_H

#include <e32def.h>

class TDesC16;
class TRequestStatus;
class TTimeIntervalMicroSeconds32;
class TVersion;

class User {
public:
  // Leave and panic
  [[noreturn]] static void Leave(TInt aReason);
  static TInt LeaveIfError(TInt aReason);  // leaves when negative, else returns aReason
  static TAny* LeaveIfNull(TAny* aPtr);
  [[noreturn]] static void Panic(const TDesC16& aCategory, TInt aReason);

  // Heap (counted by the failure injection, see euser/heapfail.h)
  static TAny* Alloc(TInt aSize);
  static TAny* AllocL(TInt aSize);
  static TAny* AllocZ(TInt aSize);
  static TAny* AllocZL(TInt aSize);
  static TAny* ReAlloc(TAny* aPtr, TInt aSize);
  static void Free(TAny* aPtr);

  // Requests
  static void WaitForRequest(TRequestStatus& aStatus);
  static void WaitForRequest(TRequestStatus& aStatus1, TRequestStatus& aStatus2);
  static void WaitForAnyRequest();
  static void RequestComplete(TRequestStatus*& aStatus, TInt aReason);

  // Time
  static void After(TTimeIntervalMicroSeconds32 aInterval);
  static TUint TickCount();
  static TUint32 NTickCount();

  // Processes and versions
  static TInt RenameProcess(const TDesC16& aName);
  static TBool QueryVersionSupported(const TVersion& aCurrent, const TVersion& aRequested);
};

#endif
