// Threads and processes: RThread, RProcess and their ids.
#ifndef EUSER_THREAD_H
#define EUSER_THREAD_H

#include <e32def.h>
#include <euser/descriptor.h>

class TDesC16;
class TRequestStatus;
class RAllocator;
class CThreadRecord;

typedef TInt (*TThreadFunction)(TAny*);

typedef TBuf16<16> TExitCategoryName;
typedef TBuf16<256> TFullName;

enum TOwnerType { EOwnerProcess, EOwnerThread };

enum TThreadPriority {
  EPriorityNull = -30,
  EPriorityMuchLess = -20,
  EPriorityLess = -10,
  EPriorityNormal = 0,
  EPriorityMore = 10,
  EPriorityMuchMore = 20,
  EPriorityRealTime = 30,
};

// A thread's id: taken from a process-wide counter, never reused, and with
// low 32 bits that are never 0 (code keeps the low word as a thread's
// identity and uses 0 for none).
class TThreadId {
public:
  TThreadId() : iId(0) {}
  TThreadId(TUint64 aId) : iId(aId) {}
  TUint64 Id() const { return iId; }
  operator TUint() const { return TUint(iId); }
  TBool operator==(TThreadId aId) const { return iId == aId.iId; }
  TBool operator!=(TThreadId aId) const { return iId != aId.iId; }

private:
  TUint64 iId;
};

class TProcessId {
public:
  TProcessId() : iId(0) {}
  TProcessId(TUint64 aId) : iId(aId) {}
  TUint64 Id() const { return iId; }
  operator TUint() const { return TUint(iId); }
  TBool operator==(TProcessId aId) const { return iId == aId.iId; }
  TBool operator!=(TProcessId aId) const { return iId != aId.iId; }

private:
  TUint64 iId;
};

// A handle on a thread. A default-constructed handle names the calling
// thread, whatever thread that is (also one the platform did not create).
// Copies share the handle; Close releases it once.
class RThread {
public:
  RThread() : iRecord(nullptr) {}

  // Creates the thread suspended; Resume starts it. The thread allocates
  // from the process's one heap, so aHeap is not used. aStackSize is a
  // minimum: the host's default stack is kept when it is larger.
  TInt Create(const TDesC16& aName, TThreadFunction aFunction, TInt aStackSize, RAllocator* aHeap,
              TAny* aPtr, TOwnerType aType = EOwnerProcess);
  void Resume() const;
  // KErrNotFound when no running (or not yet started) thread has that id.
  TInt Open(TThreadId aId, TOwnerType aType = EOwnerProcess);
  void Close();

  TThreadId Id() const;
  void SetPriority(TThreadPriority aPriority) const;
  TThreadPriority Priority() const;

  // Completes a request of this thread: stores aReason in the status, then
  // signals the thread's request semaphore; the status is not touched after
  // the signal. aStatus is set to null. Does nothing once the thread ended.
  void RequestComplete(TRequestStatus*& aStatus, TInt aReason) const;

private:
  CThreadRecord& Record() const;

  CThreadRecord* iRecord;
};

class RProcess {
public:
  TProcessId Id() const;
  // The name given with User::RenameProcess, else the program's file name.
  TFullName Name() const;
};

#endif
