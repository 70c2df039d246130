// Semaphores, recursive mutexes and condition variables.
#include <e32std.h>

#include "global_semaphore.h"
#include "semaphore.h"

#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

class CMutexState {
public:
  std::mutex iLock;
  std::condition_variable iFree;
  std::thread::id iHolder;
  TInt iDepth = 0;

  void Acquire(std::unique_lock<std::mutex>& aLock, TInt aDepth) {
    const std::thread::id self = std::this_thread::get_id();
    if (iDepth > 0 && iHolder == self) {
      iDepth += aDepth;
      return;
    }
    iFree.wait(aLock, [this] { return iDepth == 0; });
    iHolder = self;
    iDepth = aDepth;
  }

  // Gives up the whole hold and answers its depth.
  TInt ReleaseAll() {
    const TInt depth = iDepth;
    iDepth = 0;
    iFree.notify_one();
    return depth;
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
  std::unique_lock lock(iState->iLock);
  iState->Acquire(lock, 1);
}

void RMutex::Signal() {
  std::lock_guard lock(iState->iLock);
  if (--iState->iDepth == 0) {
    iState->iFree.notify_one();
  }
}

TBool RMutex::IsHeld() const {
  std::lock_guard lock(iState->iLock);
  return iState->iDepth > 0 && iState->iHolder == std::this_thread::get_id();
}

void RMutex::Close() { CloseState(iState); }

TInt RCondVar::CreateLocal(TOwnerType) { return CreateState(iState); }

TInt RCondVar::Wait(RMutex& aMutex) {
  CMutexState& mutex = *aMutex.iState;
  std::unique_lock lock(mutex.iLock);
  // Releasing the mutex and starting the wait happen under the mutex's own
  // lock, which a signaller holding the mutex has passed through: no signal
  // given after the release is missed.
  const TInt depth = mutex.ReleaseAll();
  iState->iCondition.wait(lock);
  mutex.Acquire(lock, depth);
  return KErrNone;
}

void RCondVar::Signal() { iState->iCondition.notify_one(); }
void RCondVar::Broadcast() { iState->iCondition.notify_all(); }
void RCondVar::Close() { CloseState(iState); }
