// Threads and processes: RThread, RProcess and their ids.
#ifndef EUSER_THREAD_H
#define EUSER_THREAD_H

#include <e32def.h>
#include <euser/descriptor.h>

class TDesC16;
class TRequestStatus;
class TUidType;
class RAllocator;
class CThreadRecord;
class CProcessRecord;

typedef TInt (*TThreadFunction)(TAny*);

typedef TBuf16<16> TExitCategoryName;
typedef TBuf16<256> TFullName;
typedef TBuf16<256> TFileName;

// How a thread or process ended, or EExitPending while it runs. A process
// that returns from its main function ends with EExitKill and its return
// value as the reason.
enum TExitType { EExitKill, EExitTerminate, EExitPanic, EExitPending };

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
  TInt Create(const TDesC16& aName, TThreadFunction aFunction, TInt aStackSize, RAllocator* aHeap, TAny* aPtr,
              TOwnerType aType = EOwnerProcess);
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

// A handle on a process. A default-constructed handle names the calling
// process. Copies share the handle; Close releases it once.
class RProcess {
public:
  RProcess() : iRecord(nullptr) {}

  // Starts the program aFileName of the emulator's sys/bin folder (the
  // file part of a platform name, matched in any case; no other folder is
  // searched) suspended: it runs once Resume is called, and ends when the
  // handle is closed before that. aCommand, when not empty, is its one
  // argument. KErrNotFound when sys/bin has no such program. The UIDs are
  // not checked: programs here carry none.
  TInt Create(const TDesC16& aFileName, const TDesC16& aCommand, TOwnerType aType = EOwnerProcess);
  TInt Create(const TDesC16& aFileName, const TDesC16& aCommand, const TUidType& aUidType,
              TOwnerType aType = EOwnerProcess);
  // A running process of the current user: KErrNotFound when there is none
  // with that id, KErrPermissionDenied when it belongs to another user. Its
  // end is not reported to this handle.
  TInt Open(TProcessId aId, TOwnerType aType = EOwnerProcess);
  void Resume();
  // Completes aStatus when the process calls the static Rendezvous, with its
  // reason, or when it ends, with its exit reason.
  void Rendezvous(TRequestStatus& aStatus) const;
  // The calling process signals the process that created it.
  static void Rendezvous(TInt aReason);
  // Ends the process; a process this handle created ends with EExitKill
  // and aReason.
  void Kill(TInt aReason);
  // A User::Panic of the process gives EExitPanic with its category and
  // reason; a signal that ends it EExitTerminate with the signal number.
  TExitType ExitType() const;
  TInt ExitReason() const;
  TExitCategoryName ExitCategory() const;
  void Close();

  TProcessId Id() const;
  // The name given with User::RenameProcess, else the program's file name;
  // of the calling process only.
  TFullName Name() const;
  // "Z:\sys\bin\<name>" for a process that runs a program of sys/bin,
  // else the host's path of its executable.
  TFileName FileName() const;

private:
  CProcessRecord* iRecord;
};

#endif
