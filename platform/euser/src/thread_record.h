// The platform's record of one thread: its id, request semaphore, priority
// and the hooks that run when it ends. Every thread that touches the
// platform has one: threads created with RThread from the start, any other
// thread (the main thread, the Java VM's threads) from its first call.
#ifndef EUSER_SRC_THREAD_RECORD_H
#define EUSER_SRC_THREAD_RECORD_H

#include <e32def.h>
#include <euser/request.h>
#include <euser/thread.h>

#include "semaphore.h"

#include <atomic>
#include <mutex>
#include <vector>

// Told when its thread ends, in that thread, before the thread's id is
// released.
class MThreadExitObserver {
public:
  virtual void ThreadExiting() = 0;

protected:
  ~MThreadExitObserver() = default;
};

class CThreadRecord {
public:
  // The calling thread's record, made on first use.
  static CThreadRecord& Current();
  // The record of a live thread with a reference taken, or null.
  static CThreadRecord* OpenById(TUint64 aId);

  TUint64 Id() const { return iId; }

  void AddRef() { iRefs.fetch_add(1, std::memory_order_relaxed); }
  void AddHandle() { iHandles.fetch_add(1, std::memory_order_relaxed); }
  void Release();

  void RequestComplete(TRequestStatus*& aStatus, TInt aReason);
  TCountingSemaphore& RequestSemaphore() { return iRequestSemaphore; }

  void SetPriority(TThreadPriority aPriority) { iPriority.store(aPriority, std::memory_order_relaxed); }
  TThreadPriority Priority() const { return iPriority.load(std::memory_order_relaxed); }

  // Any thread may add and remove observers; an observer is told once and
  // taken off the list as it is told. EFalse when it was no longer listed.
  void AddExitObserver(MThreadExitObserver& aObserver);
  TBool RemoveExitObserver(MThreadExitObserver& aObserver);

  // RThread::Create and Resume.
  static TInt Create(TThreadFunction aFunction, TAny* aPtr, TInt aStackSize, const char* aName,
                     CThreadRecord*& aRecord);
  void Resume();
  // A handle closes: a thread that was never resumed ends with its last one.
  void CloseHandle();

private:
  CThreadRecord();
  ~CThreadRecord() = default;
  static void* Run(void* aRecord);
  void Exited();
  friend class TCurrentThread;

  const TUint64 iId;
  std::atomic<TInt> iRefs;
  std::atomic<TInt> iHandles;
  std::atomic<TThreadPriority> iPriority;
  TCountingSemaphore iRequestSemaphore;

  std::mutex iLock;  // guards the fields below
  TBool iEnded;
  TBool iResumed;
  std::vector<MThreadExitObserver*> iExitObservers;
  TThreadFunction iFunction;
  TAny* iArgument;
  TInt iStackSize;
  char iName[16];
};

#endif
