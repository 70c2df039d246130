// Local synchronisation objects: semaphores, mutexes, condition variables
// and critical sections. Each handle points to an object shared by its
// copies, so a handle may be handed to another thread of the process.
#ifndef EUSER_SYNC_H
#define EUSER_SYNC_H

#include <e32def.h>
#include <euser/thread.h>

class TCountingSemaphore;
class CMutexState;
class CCondVarState;

class RSemaphore {
public:
  RSemaphore() : iState(nullptr) {}
  TInt CreateLocal(TInt aCount, TOwnerType aType = EOwnerProcess);
  // A signal given before the wait is kept.
  void Wait();
  void Signal();
  void Signal(TInt aCount);
  void Close();

private:
  TCountingSemaphore* iState;
};

// Recursive: the holding thread may wait again; the mutex is free when
// every wait has been signalled.
class RMutex {
public:
  RMutex() : iState(nullptr) {}
  TInt CreateLocal(TOwnerType aType = EOwnerProcess);
  void Wait();
  void Signal();
  TBool IsHeld() const;
  void Close();

private:
  friend class RCondVar;
  CMutexState* iState;
};

// Waiters may wake without a signal; they re-check their condition.
class RCondVar {
public:
  RCondVar() : iState(nullptr) {}
  TInt CreateLocal(TOwnerType aType = EOwnerProcess);
  // Releases aMutex (however deeply it is held), waits, and holds it again
  // as deeply as before.
  TInt Wait(RMutex& aMutex);
  void Signal();
  void Broadcast();
  void Close();

private:
  CCondVarState* iState;
};

// Not recursive: a second wait by the holder blocks.
class RCriticalSection : private RSemaphore {
public:
  TInt CreateLocal(TOwnerType aType = EOwnerProcess) { return RSemaphore::CreateLocal(1, aType); }
  void Wait() { RSemaphore::Wait(); }
  void Signal() { RSemaphore::Signal(); }
  void Close() { RSemaphore::Close(); }
};

#endif
