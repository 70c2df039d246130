// Semaphores, recursive mutexes and condition variables.
#include <e32std.h>

#include "global_semaphore.h"
#include "semaphore.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

// The mutex is a plain lock held for as long as the RMutex is, whoever
// holds it also noting itself and its depth: a wait or signal is then one
// atomic operation on the lock, and a nested one none. Only the holder
// writes the holder word while it holds the lock, so a thread that reads
// itself there holds it.
class CMutexState {
public:
  std::mutex iLock;
  std::atomic<std::thread::id> iHolder;
  TInt iDepth = 0;  // the holder's

  TBool HeldByMe() const { return iHolder.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

  // Takes over a hold of the lock at aDepth.
  void Held(TInt aDepth) {
    iHolder.store(std::this_thread::get_id(), std::memory_order_relaxed);
    iDepth = aDepth;
  }

  // Gives up the holder's note and answers its depth; the lock stays held.
  TInt Release() {
    iHolder.store(std::thread::id(), std::memory_order_relaxed);
    return std::exchange(iDepth, 0);
  }
};

class CCondVarState {
public:
  std::condition_variable iCondition;
};

namespace {

template <typename TState> TInt CreateState(TState*& aState) {
  aState = new (std::nothrow) TState;
  return aState ? KErrNone : KErrNoMemory;
}

template <typename TState> void CloseState(TState*& aState) {
  delete aState;
  aState = nullptr;
}

}  // namespace

TInt RSemaphore::CreateLocal(TInt aCount, TOwnerType) {
  if (aCount < 0) {
    return KErrArgument;
  }
  iState = new (std::nothrow) TCountingSemaphore(aCount);
  return iState ? KErrNone : KErrNoMemory;
}

void RSemaphore::Wait() {
  if (iGlobal) {
    iGlobal->Wait();
  } else {
    iState->Wait();
  }
}

void RSemaphore::Signal() { Signal(1); }

void RSemaphore::Signal(TInt aCount) {
  if (iGlobal) {
    iGlobal->Signal();
  } else {
    iState->Signal(aCount);
  }
}

void RSemaphore::Close() {
  CloseState(iState);
  CloseState(iGlobal);
}

TInt RMutex::CreateLocal(TOwnerType) { return CreateState(iState); }

void RMutex::Wait() {
  if (iState->HeldByMe()) {
    ++iState->iDepth;
    return;
  }
  iState->iLock.lock();
  iState->Held(1);
}

// A signal of a thread that does not hold the mutex does nothing.
void RMutex::Signal() {
  if (iState->HeldByMe() && --iState->iDepth == 0) {
    iState->Release();
    iState->iLock.unlock();
  }
}

TBool RMutex::IsHeld() const { return iState->HeldByMe(); }

void RMutex::Close() { CloseState(iState); }

TInt RCondVar::CreateLocal(TOwnerType) { return CreateState(iState); }

TInt RCondVar::Wait(RMutex& aMutex) {
  CMutexState& mutex = *aMutex.iState;
  // The condition variable releases the lock and starts the wait at once,
  // so no signal given after the release is missed.
  const TInt depth = mutex.Release();
  std::unique_lock lock(mutex.iLock, std::adopt_lock);
  iState->iCondition.wait(lock);
  lock.release();
  mutex.Held(depth);
  return KErrNone;
}

void RCondVar::Signal() { iState->iCondition.notify_one(); }
void RCondVar::Broadcast() { iState->iCondition.notify_all(); }
void RCondVar::Close() { CloseState(iState); }
