// Synchronisation objects: semaphores (local, or global to the processes of
// the phone), mutexes, condition variables and critical sections. Each
// handle points to an object shared by its copies, so a handle may be
// handed to another thread of the process.
#ifndef EUSER_SYNC_H
#define EUSER_SYNC_H

#include <e32def.h>
#include <euser/thread.h>

class TDesC16;
class TCountingSemaphore;
class CGlobalSemaphore;
class CMutexState;
class CCondVarState;

class RSemaphore {
public:
  RSemaphore() : iState(nullptr), iGlobal(nullptr) {}
  TInt CreateLocal(TInt aCount, TOwnerType aType = EOwnerProcess);
  // A named semaphore that the processes of the current user share. It is
  // a lock: its count is 1 (free) or 0 (held by the handle that created it),
  // Wait takes it and Signal gives it back, and the kernel gives it back
  // when the process that holds it ends. It exists while any process has
  // it open. CreateGlobal: KErrAlreadyExists when the name exists,
  // KErrArgument for another count; OpenGlobal: KErrNotFound when it does
  // not; both KErrBadName for an empty or overlong (64) name.
  TInt CreateGlobal(const TDesC16& aName, TInt aCount, TOwnerType aType = EOwnerProcess);
  TInt OpenGlobal(const TDesC16& aName, TOwnerType aType = EOwnerProcess);
  // A signal given before the wait is kept (by a local semaphore).
  void Wait();
  void Signal();
  void Signal(TInt aCount);
  void Close();

private:
  TCountingSemaphore* iState;
  CGlobalSemaphore* iGlobal;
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
