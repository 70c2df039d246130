// Threads: the registry of thread records, thread ids, RThread.
#include "thread_record.h"

#include <pthread.h>
#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// Live threads by id. Never destroyed: threads may end while the process
// runs its exit handlers.
struct TRegistry {
  std::mutex iLock;
  std::unordered_map<TUint64, CThreadRecord*> iThreads;
  // The last id handed out; ids are drawn from it without the registry lock.
  std::atomic<TUint64> iLastId{0};
};

TRegistry& Registry() {
  static TRegistry* registry = new TRegistry;
  return *registry;
}

// Ids whose low 32 bits are zero are skipped: after 0xFFFFFFFF comes 0x100000001, never
// 0x100000000, and 0 is never handed out.
TUint64 NextThreadId() {
  TUint64 id;
  do {
    id = Registry().iLastId.fetch_add(1, std::memory_order_relaxed) + 1;
  } while (TUint32(id) == 0);
  return id;
}

}  // namespace

// The calling thread's record; its destructor runs when the thread ends,
// for threads the platform did not create as well.
class TCurrentThread {
public:
  // Runs when the thread ends; Exited then drops the reference the thread holds on its own record.
  ~TCurrentThread() {
    if (iRecord) {
      iRecord->Exited();
      iRecord = nullptr;
    }
  }
  CThreadRecord* iRecord = nullptr;
};

namespace {
thread_local TCurrentThread tCurrent;
}

// iRefs starts at 1, the thread's own reference, which Exited releases; the record is in the
// registry from construction until Exited.
CThreadRecord::CThreadRecord()
    : iId(NextThreadId()),
      iRefs(1),
      iHandles(0),
      iPriority(EPriorityNormal),
      iEnded(EFalse),
      iResumed(EFalse),
      iFunction(nullptr),
      iArgument(nullptr),
      iStackSize(0),
      iName() {
  std::lock_guard lock(Registry().iLock);
  Registry().iThreads.emplace(iId, this);
}

// A thread the platform did not start gets its record on first use, marked as resumed since it is
// already running.
CThreadRecord& CThreadRecord::Current() {
  if (!tCurrent.iRecord) {
    CThreadRecord* record = new CThreadRecord;
    record->iResumed = ETrue;
    tCurrent.iRecord = record;
  }
  return *tCurrent.iRecord;
}

CThreadRecord* CThreadRecord::OpenById(TUint64 aId) {
  std::lock_guard lock(Registry().iLock);
  auto found = Registry().iThreads.find(aId);
  if (found == Registry().iThreads.end()) {
    return nullptr;
  }
  // The reference is added under the registry lock; Exited removes the record from the registry
  // under the same lock before dropping its reference, so a record found here cannot be deleted in
  // between.
  found->second->AddRef();
  return found->second;
}

void CThreadRecord::Release() {
  if (iRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    delete this;
  }
}

void CThreadRecord::RequestComplete(TRequestStatus*& aStatus, TInt aReason) {
  TRequestStatus* status = aStatus;
  // Cleared before anything else, so a second completion through the same pointer does nothing.
  aStatus = nullptr;
  if (!status) {
    return;
  }
  // Under the lock, so that the thread cannot end between the check and
  // the write, nor its record go before the signal is over; the status is
  // not touched after the signal.
  std::lock_guard lock(iLock);
  // A thread that has ended waits no more: its status is left unwritten and no signal is given.
  if (iEnded) {
    return;
  }
  *status = aReason;
  iRequestSemaphore.SignalOutsideLock();
}

void CThreadRecord::AddExitObserver(MThreadExitObserver& aObserver) {
  std::lock_guard lock(iLock);
  iExitObservers.push_back(&aObserver);
}

TBool CThreadRecord::RemoveExitObserver(MThreadExitObserver& aObserver) {
  std::lock_guard lock(iLock);
  return std::erase(iExitObservers, &aObserver) != 0;
}

void CThreadRecord::Exited() {
  // Observers are taken off one at a time, newest first, and called outside the lock, so an
  // observer may call back into this record. The loop ends only when the list is empty, with
  // iEnded set under the same lock as that last check.
  for (;;) {
    MThreadExitObserver* observer;
    {
      std::lock_guard lock(iLock);
      if (iExitObservers.empty()) {
        iEnded = ETrue;
        break;
      }
      observer = iExitObservers.back();
      iExitObservers.pop_back();
    }
    observer->ThreadExiting();
  }
  {
    std::lock_guard lock(Registry().iLock);
    Registry().iThreads.erase(iId);
  }
  // Drops the thread's own reference, taken at construction.
  Release();
}

TInt CThreadRecord::Create(TThreadFunction aFunction, TAny* aPtr, TInt aStackSize, const char* aName,
                           CThreadRecord*& aRecord) {
  // The record ends up with two references: the thread's own, which Exited releases, and the
  // handle's, which CloseHandle releases. No thread runs until Resume.
  CThreadRecord* record = new (std::nothrow) CThreadRecord;
  if (!record) {
    return KErrNoMemory;
  }
  record->iFunction = aFunction;
  record->iArgument = aPtr;
  record->iStackSize = aStackSize;
  // iName is zeroed at construction and the copy stops one byte short, so the name always ends
  // with a null.
  std::strncpy(record->iName, aName, sizeof record->iName - 1);
  record->iHandles.store(1, std::memory_order_relaxed);
  record->AddRef();  // the handle's reference
  aRecord = record;
  return KErrNone;
}

void* CThreadRecord::Run(void* aRecord) {
  CThreadRecord* record = static_cast<CThreadRecord*>(aRecord);
  // Set before the thread function runs, so Current on the new thread returns this record instead
  // of making a fresh one.
  tCurrent.iRecord = record;
  record->iFunction(record->iArgument);
  return nullptr;  // tCurrent's destructor ends the record
}

void CThreadRecord::Resume() {
  {
    std::lock_guard lock(iLock);
    // iResumed is set under the lock, so only the first Resume of a record that has not ended
    // starts a thread.
    if (iResumed || iEnded) {
      return;
    }
    iResumed = ETrue;
  }
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  size_t stackSize = 0;
  pthread_attr_getstacksize(&attr, &stackSize);
  // The stack is only ever made larger than the default, never smaller.
  if (iStackSize > 0 && size_t(iStackSize) > stackSize) {
    pthread_attr_setstacksize(&attr, size_t(iStackSize));
  }
  pthread_t thread;
  const int error = pthread_create(&thread, &attr, &Run, this);
  pthread_attr_destroy(&attr);
  if (error != 0) {
    Exited();  // the thread never runs: it ends at once
    return;
  }
  pthread_setname_np(thread, iName);
}

void CThreadRecord::CloseHandle() {
  // When the last handle of a thread that never started is closed, the thread is ended at once,
  // and iResumed keeps a later Resume from starting it.
  if (iHandles.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    TBool neverStarted;
    {
      std::lock_guard lock(iLock);
      neverStarted = !iResumed && !iEnded;
      iResumed = ETrue;  // it cannot be started any more
    }
    if (neverStarted) {
      Exited();
    }
  }
  Release();
}

// RThread

CThreadRecord& RThread::Record() const { return iRecord ? *iRecord : CThreadRecord::Current(); }

TInt RThread::Create(const TDesC16& aName, TThreadFunction aFunction, TInt aStackSize, RAllocator*, TAny* aPtr,
                     TOwnerType) {
  // Linux limits thread names to 16 bytes with the null, so at most 15 characters are kept, and
  // any that are not printable ASCII become '?'.
  char name[16] = {};
  const TInt length = std::min<TInt>(aName.Length(), sizeof name - 1);
  for (TInt i = 0; i < length; ++i) {
    const TText c = aName[i];
    name[i] = c >= 0x20 && c < 0x7f ? char(c) : '?';
  }
  return CThreadRecord::Create(aFunction, aPtr, aStackSize, name, iRecord);
}

void RThread::Resume() const {
  if (iRecord) {
    iRecord->Resume();
  }
}

TInt RThread::Open(TThreadId aId, TOwnerType) {
  CThreadRecord* record = CThreadRecord::OpenById(aId.Id());
  if (!record) {
    return KErrNotFound;
  }
  // The record now holds the reference OpenById added and one more handle, both given back by
  // Close.
  record->AddHandle();
  iRecord = record;
  return KErrNone;
}

void RThread::Close() {
  if (iRecord) {
    iRecord->CloseHandle();
    iRecord = nullptr;
  }
}

// A null handle stands for the calling thread: Record falls back to the current thread's record.
TThreadId RThread::Id() const { return TThreadId(Record().Id()); }

void RThread::SetPriority(TThreadPriority aPriority) const { Record().SetPriority(aPriority); }

TThreadPriority RThread::Priority() const { return Record().Priority(); }

void RThread::RequestComplete(TRequestStatus*& aStatus, TInt aReason) const {
  Record().RequestComplete(aStatus, aReason);
}
