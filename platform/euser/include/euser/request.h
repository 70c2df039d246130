// TRequestStatus: the completion word of an asynchronous request.
#ifndef EUSER_REQUEST_H
#define EUSER_REQUEST_H

#include <e32def.h>
#include <e32err.h>

const TInt KRequestPending = TInt(0x80000001);

// The status is written by the completing thread and read by the requesting
// one, so every access is atomic: the completion stores with release order
// before it signals the requester's request semaphore, and a read sees the
// value that the signal announced.
class TRequestStatus {
public:
  TRequestStatus() : iStatus(KErrNone) {}
  TRequestStatus(TInt aVal) : iStatus(aVal) {}
  TInt operator=(TInt aVal) {
    __atomic_store_n(&iStatus, aVal, __ATOMIC_RELEASE);
    return aVal;
  }
  TInt Int() const { return __atomic_load_n(&iStatus, __ATOMIC_ACQUIRE); }
  TBool operator==(TInt aVal) const { return Int() == aVal; }
  TBool operator!=(TInt aVal) const { return Int() != aVal; }
  TBool operator<(TInt aVal) const { return Int() < aVal; }
  TBool operator>(TInt aVal) const { return Int() > aVal; }
  TBool operator<=(TInt aVal) const { return Int() <= aVal; }
  TBool operator>=(TInt aVal) const { return Int() >= aVal; }

private:
  TInt iStatus;
};

#endif
