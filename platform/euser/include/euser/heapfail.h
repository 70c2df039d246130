// Heap failure injection for tests: makes an allocation of the calling
// thread fail, to drive code through its out-of-memory paths. It counts
// the allocations made through User::Alloc and its relatives, which carry
// new (ELeave), CBase's new, HBufC::New and the growth of the arrays.
#ifndef EUSER_HEAPFAIL_H
#define EUSER_HEAPFAIL_H

#include <e32def.h>

class HeapFailure {
public:
  // The aCount-th allocation from now fails (1: the next one); later ones
  // succeed again.
  static void FailNext(TInt aCount);
  // No failure pending.
  static void Reset();
  // Whether the allocation being made now is to fail; counts it.
  static TBool AllocationFails();
};

#define __UHEAP_FAILNEXT(aCount) HeapFailure::FailNext(aCount)
#define __UHEAP_RESET HeapFailure::Reset()

#endif
