// The timer service: one queue of pending timers ordered by due time,
// served by a thread on the real clock or by VirtualClock::Advance on the
// virtual one. Also RTimer, User::After, the tick counts and TTime.
#include <e32std.h>

#include "thread_record.h"

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <set>
#include <thread>

class CTimerRecord {
public:
  TInt64 iDue = 0;
  TUint64 iSequence = 0;
  CThreadRecord* iThread = nullptr;  // with a reference, while queued
  TRequestStatus* iStatus = nullptr;
};

namespace {

const TInt64 KMicroSecondsPerSecond = 1000000;
// From 1 January of year 0 to 1 January 1970: 719528 days.
const TInt64 KUnixEpochOffset = 719528LL * 86400 * KMicroSecondsPerSecond;
const TInt64 KTickPeriod = 15625;     // User::TickCount: 64 ticks a second
const TInt64 KNanoTickPeriod = 1000;  // User::NTickCount: 1 ms

TInt64 RealMonotonic() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

TInt64 RealUniversal() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() + KUnixEpochOffset;
}

struct TByDue {
  bool operator()(const CTimerRecord* aLeft, const CTimerRecord* aRight) const {
    return aLeft->iDue != aRight->iDue ? aLeft->iDue < aRight->iDue : aLeft->iSequence < aRight->iSequence;
  }
};

class TTimerService {
public:
  static TTimerService& Instance() {
    static TTimerService* service = new TTimerService;  // lives as long as the process
    return *service;
  }

  // Times in microseconds: the monotonic clock that timers run on, and the
  // universal time that TTime reads.
  TInt64 Now() {
    std::lock_guard lock(iLock);
    return NowLocked();
  }

  TInt64 Universal() {
    std::lock_guard lock(iLock);
    return iVirtual ? iVirtualUniversal + (iVirtualNow - iVirtualStart) : RealUniversal();
  }

  // Starts aTimer for aStatus of the calling thread, due aDelay after now;
  // a delay that is not positive completes at once with aEarlyReason.
  void Start(CTimerRecord& aTimer, TRequestStatus& aStatus, TInt64 aDelay, TInt aEarlyReason) {
    CThreadRecord& thread = CThreadRecord::Current();
    std::lock_guard lock(iLock);
    if (aTimer.iThread) {
      _LIT(KKernExec, "KERN-EXEC");
      User::Panic(KKernExec, 15);  // a timer carries one request at a time
    }
    aStatus = KRequestPending;
    TRequestStatus* status = &aStatus;
    if (aDelay <= 0) {
      thread.RequestComplete(status, aEarlyReason);
      return;
    }
    thread.AddRef();
    aTimer.iThread = &thread;
    aTimer.iStatus = status;
    aTimer.iDue = NowLocked() + aDelay;
    aTimer.iSequence = ++iLastSequence;
    const auto inserted = iQueue.insert(&aTimer).first;  // before begin(): the new timer may be it
    if (inserted == iQueue.begin()) {
      WakeServer();
    }
  }

  void Cancel(CTimerRecord& aTimer) {
    std::lock_guard lock(iLock);
    if (aTimer.iThread) {
      iQueue.erase(&aTimer);
      Complete(aTimer, KErrCancel);
    }
  }

  void UseVirtual(TBool aVirtual) {
    std::lock_guard lock(iLock);
    if (aVirtual == iVirtual) {
      return;
    }
    if (aVirtual) {
      iVirtualStart = iVirtualNow = RealMonotonic();
      iVirtualUniversal = RealUniversal();
    } else {
      // Pending timers keep their remaining delay on the real clock.
      const TInt64 shift = RealMonotonic() - iVirtualNow;
      std::set<CTimerRecord*, TByDue> queue;
      for (CTimerRecord* timer : iQueue) {
        timer->iDue += shift;
        queue.insert(timer);
      }
      iQueue.swap(queue);
    }
    iVirtual = aVirtual;
    WakeServer();
  }

  void Advance(TInt64 aInterval) {
    std::lock_guard lock(iLock);
    if (iVirtual && aInterval > 0) {
      iVirtualNow += aInterval;
      CompleteDue();
    }
  }

private:
  TInt64 NowLocked() const { return iVirtual ? iVirtualNow : RealMonotonic(); }

  // Lets the service thread see a new earliest timer or a change of clock;
  // started with the first timer on the real clock. Lock held.
  void WakeServer() {
    if (iVirtual) {
      return;
    }
    if (!iThreadStarted) {
      iThreadStarted = true;
      std::thread(&TTimerService::Serve, this).detach();
    } else {
      iChanged.notify_one();
    }
  }

  void Complete(CTimerRecord& aTimer, TInt aReason) {
    CThreadRecord* thread = aTimer.iThread;
    aTimer.iThread = nullptr;
    thread->RequestComplete(aTimer.iStatus, aReason);
    thread->Release();
  }

  // Completes the timers due by now, earliest first. Lock held.
  void CompleteDue() {
    const TInt64 now = NowLocked();
    while (!iQueue.empty() && (*iQueue.begin())->iDue <= now) {
      CTimerRecord& timer = **iQueue.begin();
      iQueue.erase(iQueue.begin());
      Complete(timer, KErrNone);
    }
  }

  // The service thread: completes due timers on the real clock and sleeps
  // until the next one falls due; idle while the virtual clock is in use.
  void Serve() {
    std::unique_lock lock(iLock);
    for (;;) {
      if (iVirtual || iQueue.empty()) {
        iChanged.wait(lock);
        continue;
      }
      CompleteDue();
      if (!iQueue.empty()) {
        const std::chrono::steady_clock::time_point due{std::chrono::microseconds((*iQueue.begin())->iDue)};
        iChanged.wait_until(lock, due);
      }
    }
  }

  std::mutex iLock;
  std::condition_variable iChanged;
  std::set<CTimerRecord*, TByDue> iQueue;
  TUint64 iLastSequence = 0;
  bool iThreadStarted = false;
  TBool iVirtual = EFalse;
  TInt64 iVirtualNow = 0;
  TInt64 iVirtualStart = 0;
  TInt64 iVirtualUniversal = 0;
};

TInt64 LocalOffset(TInt64 aUniversal) {
  const std::time_t seconds = std::time_t((aUniversal - KUnixEpochOffset) / KMicroSecondsPerSecond);
  std::tm local;
  localtime_r(&seconds, &local);
  return TInt64(local.tm_gmtoff) * KMicroSecondsPerSecond;
}

}  // namespace

// RTimer

TInt RTimer::CreateLocal() {
  iRecord = new (std::nothrow) CTimerRecord;
  return iRecord ? KErrNone : KErrNoMemory;
}

void RTimer::After(TRequestStatus& aStatus, TTimeIntervalMicroSeconds32 aInterval) {
  TTimerService::Instance().Start(*iRecord, aStatus, aInterval.Int(), KErrNone);
}

void RTimer::At(TRequestStatus& aStatus, const TTime& aTime) {
  TTime now;
  now.HomeTime();
  TTimerService::Instance().Start(*iRecord, aStatus, aTime.MicroSecondsFrom(now).Int64(), KErrUnderflow);
}

void RTimer::Cancel() { TTimerService::Instance().Cancel(*iRecord); }

void RTimer::Close() {
  if (iRecord) {
    Cancel();
    delete iRecord;
    iRecord = nullptr;
  }
}

// TTime

void TTime::UniversalTime() { iTime = TTimerService::Instance().Universal(); }

void TTime::HomeTime() {
  const TInt64 universal = TTimerService::Instance().Universal();
  iTime = universal + LocalOffset(universal);
}

// User

void User::After(TTimeIntervalMicroSeconds32 aInterval) {
  CTimerRecord timer;
  TRequestStatus status;
  TTimerService::Instance().Start(timer, status, aInterval.Int(), KErrNone);
  User::WaitForRequest(status);
}

TUint User::TickCount() { return TUint(TTimerService::Instance().Now() / KTickPeriod); }

TUint32 User::NTickCount() { return TUint32(TTimerService::Instance().Now() / KNanoTickPeriod); }

// VirtualClock

void VirtualClock::Install() { TTimerService::Instance().UseVirtual(ETrue); }

void VirtualClock::Uninstall() { TTimerService::Instance().UseVirtual(EFalse); }

void VirtualClock::Advance(TTimeIntervalMicroSeconds aInterval) {
  TTimerService::Instance().Advance(aInterval.Int64());
}
