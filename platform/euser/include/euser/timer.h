// Time: intervals, TTime, RTimer, CTimer, CPeriodic, and the virtual clock
// that tests put in place of the real one.
#ifndef EUSER_TIMER_H
#define EUSER_TIMER_H

#include <e32def.h>
#include <euser/active.h>
#include <euser/request.h>

class CTimerRecord;

class TTimeIntervalMicroSeconds32 {
public:
  TTimeIntervalMicroSeconds32() : iInterval(0) {}
  TTimeIntervalMicroSeconds32(TInt aInterval) : iInterval(aInterval) {}
  TInt Int() const { return iInterval; }

private:
  TInt iInterval;
};

class TTimeIntervalMicroSeconds {
public:
  TTimeIntervalMicroSeconds() : iInterval(0) {}
  TTimeIntervalMicroSeconds(TInt64 aInterval) : iInterval(aInterval) {}
  TInt64 Int64() const { return iInterval; }

private:
  TInt64 iInterval;
};

// Microseconds since midnight, 1 January of year 0 (Gregorian).
class TTime {
public:
  TTime() : iTime(0) {}
  TTime(TInt64 aTime) : iTime(aTime) {}
  void HomeTime();
  void UniversalTime();
  TInt64 Int64() const { return iTime; }
  TTimeIntervalMicroSeconds MicroSecondsFrom(TTime aTime) const { return iTime - aTime.iTime; }
  TTime operator+(TTimeIntervalMicroSeconds32 aInterval) const { return iTime + aInterval.Int(); }
  TTime operator+(TTimeIntervalMicroSeconds aInterval) const { return iTime + aInterval.Int64(); }

private:
  TInt64 iTime;
};

// A timer of the calling thread: the request it starts completes in the
// thread that started it. One request at a time.
class RTimer {
public:
  RTimer() : iRecord(nullptr) {}
  TInt CreateLocal();
  // Completes with KErrNone once the interval has passed on the timer
  // service's clock; 0 and negative intervals complete at once.
  void After(TRequestStatus& aStatus, TTimeIntervalMicroSeconds32 aInterval);
  // Completes with KErrNone at the home time aTime, or at once with
  // KErrUnderflow when that time has passed.
  void At(TRequestStatus& aStatus, const TTime& aTime);
  // Completes a pending request with KErrCancel; nothing when none.
  void Cancel();
  void Close();

private:
  CTimerRecord* iRecord;
};

class CTimer : public CActive {
public:
  ~CTimer();
  void After(TTimeIntervalMicroSeconds32 aInterval);
  void At(const TTime& aTime);

protected:
  explicit CTimer(TInt aPriority);
  void ConstructL();
  void DoCancel();

private:
  RTimer iTimer;
};

// Calls back after a delay and then at every interval. The next tick is
// armed before the callback runs, so a Cancel in the callback stops all
// later ticks.
class CPeriodic : public CTimer {
public:
  static CPeriodic* NewL(TInt aPriority);
  ~CPeriodic();
  void Start(TTimeIntervalMicroSeconds32 aDelay, TTimeIntervalMicroSeconds32 aInterval, TCallBack aCallBack);

protected:
  explicit CPeriodic(TInt aPriority);
  void RunL();

private:
  TTimeIntervalMicroSeconds32 iInterval;
  TCallBack iCallBack;
};

// Test support: puts a virtual clock under the timer service (timers,
// User::After, tick counts, TTime). Virtual time starts at the real time of
// Install and moves only with Advance, which completes every timer that
// falls due, in order of due time, before it returns. Timers pending at a
// switch keep their remaining delay.
class VirtualClock {
public:
  static void Install();
  static void Uninstall();
  static void Advance(TTimeIntervalMicroSeconds aInterval);
};

#endif
