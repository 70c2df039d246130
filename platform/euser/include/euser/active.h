// Active objects, the active scheduler of each thread, and TCallBack.
#ifndef EUSER_ACTIVE_H
#define EUSER_ACTIVE_H

#include <e32def.h>
#include <euser/cbase.h>
#include <euser/request.h>

class CActiveScheduler;

class TCallBack {
public:
  TCallBack() : iFunction(nullptr), iPtr(nullptr) {}
  TCallBack(TInt (*aFunction)(TAny* aPtr)) : iFunction(aFunction), iPtr(nullptr) {}
  TCallBack(TInt (*aFunction)(TAny* aPtr), TAny* aPtr) : iFunction(aFunction), iPtr(aPtr) {}
  TInt CallBack() const { return iFunction ? iFunction(iPtr) : 0; }

  TInt (*iFunction)(TAny* aPtr);
  TAny* iPtr;
};

// An active object: one outstanding request (iStatus) whose completion the
// thread's active scheduler turns into a call of RunL.
class CActive : public CBase {
public:
  enum TPriority {
    EPriorityIdle = -100,
    EPriorityLow = -20,
    EPriorityStandard = 0,
    EPriorityUserInput = 10,
    EPriorityHigh = 20,
  };

  // Destroying an object that is still active is a panic (E32USER-CBase 40).
  ~CActive();
  // When active: DoCancel, then wait for this object's completion; RunL is
  // not called.
  void Cancel();
  // Cancels and takes the object off its scheduler.
  void Deque();
  void SetPriority(TInt aPriority);
  TBool IsActive() const { return iActive; }
  TInt Priority() const { return iPriority; }

  TRequestStatus iStatus;

protected:
  explicit CActive(TInt aPriority);
  void SetActive();
  virtual void DoCancel() = 0;
  virtual void RunL() = 0;
  // Called when RunL leaves; an error returned goes to the scheduler's Error.
  virtual TInt RunError(TInt aError);

private:
  friend class CActiveScheduler;
  TBool iActive;
  TInt iPriority;
  CActiveScheduler* iScheduler;
  CActive* iNext;  // the scheduler's queue, highest priority first
  CActive* iPrev;
};

// The active scheduler of a thread. Each pass of Start waits for one
// request signal, then runs the highest-priority added object whose request
// has completed (the first added among equals). A signal for which no
// object of this scheduler is ready (an outer scheduler's object completing
// while a nested one runs) is kept and given back when Start returns.
class CActiveScheduler : public CBase {
public:
  CActiveScheduler();
  // Takes its objects off the queue and uninstalls itself when current.
  ~CActiveScheduler();

  // Installs aScheduler as the thread's scheduler; null uninstalls.
  // Installing over another scheduler is a panic.
  static void Install(CActiveScheduler* aScheduler);
  static CActiveScheduler* Current();
  // Installs aScheduler in place of the current one and returns that.
  static CActiveScheduler* Replace(CActiveScheduler* aScheduler);
  static void Add(CActive* aActive);
  // Runs the current scheduler until Stop; Start may nest.
  static void Start();
  // Ends the innermost Start once the running RunL returns.
  static void Stop();
  // Runs the highest-priority object of the current scheduler whose
  // request has completed, of at least aMinimumPriority, as Start would;
  // the caller has taken the signal of the completion. EFalse, running
  // nothing, when none is ready. aError is the leave that RunError gave
  // back, which went to Error, else KErrNone.
  static TBool RunIfReady(TInt& aError, TInt aMinimumPriority);

  // Called with an error that a RunL left with and RunError gave back;
  // panics by default.
  virtual void Error(TInt aError) const;

private:
  void Run();
  CActive* FindReady() const;
  // Runs aReady's RunL, with RunError and Error after a leave; the leave
  // that RunError gave back.
  TInt RunOne(CActive& aReady) const;
  void Enqueue(CActive& aActive);
  static void Unlink(CActive& aActive);
  friend class CActive;

  CActive* iHead;
  TBool* iStopped;  // the innermost Start's flag, null outside Start
};

#endif
