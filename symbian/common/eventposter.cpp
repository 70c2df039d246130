// The event poster: the event queue and its sleeper, the hand-off to a
// requesting Java thread, the widget registry with its reader/writer locks,
// the event factories; the input translations are those of
// inputtranslation.cpp.
#include "eventposter.h"

#include <callbacks.h>
#include <connection.h>
#include <eventrunnable.h>
#include <requestchannel.h>

#include "inputtranslation.h"
#include "uiqkeyeventhandler.h"
#include "widgetpeer.h"

#include <algorithm>
#include <mutex>

namespace {

// The read locks one thread holds on one widget.
struct TReadLock {
  TUint32 iThreadId;
  TInt iCount;
};

TUint32 CurrentThreadId() { return RThread().Id(); }

// The live posters, newest first, and the lock under which they are
// linked, unlinked and used through a TEventPosterRef. A standard mutex,
// unlike the posters' own platform mutexes: it guards a process-wide list
// that is used before the first poster and after the last, so it must be
// ready without a creation that could fail and need no closing.
std::mutex gLivePostersLock;

// Holds a platform mutex for its scope.
class TMutexHold {
public:
  explicit TMutexHold(RMutex& aMutex) : iMutex(aMutex) { iMutex.Wait(); }
  ~TMutexHold() { iMutex.Signal(); }
  TMutexHold(const TMutexHold&) = delete;
  TMutexHold& operator=(const TMutexHold&) = delete;

private:
  RMutex& iMutex;
};
CEventPoster* gFirstLivePoster = nullptr;
TUint gLastPosterSerial = 0;

}  // namespace

// One registered widget with its read locks: the total and those of each
// thread, so that the locks of threads blocked on a request can be told apart.
class CEventPoster::WidgetLookupNode {
public:
  explicit WidgetLookupNode(CWidgetPeer* aWidget) : widget(aWidget), next(nullptr), readerCount(0) {}
  ~WidgetLookupNode() { readers.Close(); }

  // The read locks of thread aThreadId (none for thread 0), its entry's
  // index in aIndex.
  TInt ReadLocksOf(TUint32 aThreadId, TInt* aIndex = nullptr) const {
    for (TInt i = 0; aThreadId != 0 && i < readers.Count(); ++i) {
      if (readers[i].iThreadId == aThreadId) {
        if (aIndex) {
          *aIndex = i;
        }
        return readers[i].iCount;
      }
    }
    return 0;
  }

  CWidgetPeer* widget;
  WidgetLookupNode* next;
  TInt readerCount;
  RArray<TReadLock> readers;
};

// A Java thread sleeping for an event.
struct CEventPoster::TSleeper {
  RSemaphore* iSemaphore;
  TUint32 iThread;
};

// The wakes a thread had seen when it last slept.
struct CEventPoster::TWakesSeen {
  TUint32 iThread;
  TUint iWakes;
};

// An event handed to a thread whose request is being executed, from the
// hand-over until the event has finished, innermost first in gHandOvers:
// with the read locks that the thread held on this poster's widgets when it
// began, which callbacks further down its stack hold while they wait for
// that request.
class CEventPoster::THandOver {
public:
  THandOver(CEventPoster& aPoster, TUint32 aThread) : iThread(aThread), iOuter(gHandOvers) {
    {
      TMutexHold registry(aPoster.fLookupMutex);
      for (const WidgetLookupNode* node = aPoster.fLookupHead; node; node = node->next) {
        // Without room for a record the locks count as releasable, and a
        // change waits for them.
        if (const TInt held = node->ReadLocksOf(aThread)) (void)iHeld.Append(TWidgetLocks{node->widget, held});
      }
    }
    gHandOvers = this;
  }
  ~THandOver() {
    gHandOvers = iOuter;
    iHeld.Close();
  }
  THandOver(const THandOver&) = delete;
  THandOver& operator=(const THandOver&) = delete;

  // The read locks that the hand-overs in progress keep blocked of
  // aThread's on aWidget.
  static TInt HeldBefore(TUint32 aThread, const CWidgetPeer* aWidget) {
    TInt held = 0;
    for (const THandOver* handOver = gHandOvers; handOver; handOver = handOver->iOuter) {
      for (TInt i = 0; handOver->iThread == aThread && i < handOver->iHeld.Count(); ++i) {
        if (handOver->iHeld[i].iWidget == aWidget) held = std::max(held, handOver->iHeld[i].iCount);
      }
    }
    return held;
  }

private:
  struct TWidgetLocks {
    const CWidgetPeer* iWidget;
    TInt iCount;
  };
  // The hand-overs in progress, of every poster (user-interface thread).
  static inline THandOver* gHandOvers = nullptr;

  const TUint32 iThread;
  RArray<TWidgetLocks> iHeld;
  THandOver* const iOuter;
};

// One wait of the user-interface thread for the readers of a widget. The
// requests it serves meanwhile may wait in turn; the thread whose request
// this wait is in stays blocked until the wait has ended.
struct CEventPoster::TReaderWait {
  TSignal iReadersChanged;
  TBool iSignalled;  // iReadersChanged is completed only once
  TUint32 iRequester;
  TReaderWait* iOuter;
};

CEventPoster::CEventPoster()
    : fConnectionProvider(nullptr),
      fWakes(0),
      fFirstEvent(nullptr),
      fLastEvent(nullptr),
      fLookupHead(nullptr),
      fLookupTail(nullptr),
      fKeyEventHandler(nullptr),
      fReaderWait(nullptr) {
  std::lock_guard lock(gLivePostersLock);
  fSerial = ++gLastPosterSerial;
  fNextLive = gFirstLivePoster;
  gFirstLivePoster = this;
}

void CEventPoster::ConstructL() {
  User::LeaveIfError(fLookupMutex.CreateLocal());
  User::LeaveIfError(fEventQueueLock.CreateLocal());
  fKeyEventHandler = new (ELeave) UiqKeyEventHandler(this);
}

CEventPoster::~CEventPoster() {
  // First out of the live list: an event running in a Java thread then no
  // longer finds this poster, and one using it now is done with it.
  {
    std::lock_guard lock(gLivePostersLock);
    CEventPoster** link = &gFirstLivePoster;
    while (*link != this) {
      link = &(*link)->fNextLive;
    }
    *link = fNextLive;
  }
  delete fKeyEventHandler;
  // No Java thread sleeping for an event may sleep on; out of the live
  // list, the poster takes no new sleeper.
  {
    TMutexHold queue(fEventQueueLock);
    WakeSleepers();
    fSleepers.Close();
    fWakesSeen.Close();
  }
  if (TEventPosterTestHook::OnSleepersWoken()) TEventPosterTestHook::OnSleepersWoken()();
  EventRunnable* event = fFirstEvent;
  fFirstEvent = fLastEvent = nullptr;
  while (event) {
    EventRunnable* next = event->NextEvent();
    delete event;
    event = next;
  }
  while (WidgetLookupNode* node = fLookupHead) {
    fLookupHead = node->next;
    delete node;
  }
  fLookupMutex.Close();
  fEventQueueLock.Close();
}

void CEventPoster::SetConnectionProvider(const MConnectionProvider* aConnectionProvider) {
  fConnectionProvider = aConnectionProvider;
}

MConnection* CEventPoster::CurrentConnection() const {
  return fConnectionProvider ? fConnectionProvider->getCurrentConnection() : nullptr;
}

// The queue

void CEventPoster::PostEvent(EventRunnable* aEvent) {
  aEvent->setEventPoster(this);
  if (MConnection* connection = CurrentConnection()) {
    // The requesting thread runs the event, and the requests it makes are
    // executed, before Send returns; that thread deletes the event.
    THandOver handOver(*this, connection->getWaitingThreadId());
    connection->Send(aEvent);
    return;
  }
  TMutexHold queue(fEventQueueLock);
  if (fLastEvent) {
    aEvent->InsertAfter(fLastEvent);
  } else {
    fFirstEvent = aEvent;
  }
  fLastEvent = aEvent;
  WakeSleepers();
}

void CEventPoster::WakeSleepers(TBool aWake) {
  // A sleeper waits for this signal alone and closes its semaphore after
  // it: none is signalled twice, so each is forgotten as it is signalled.
  for (TInt i = 0; i < fSleepers.Count(); ++i) {
    if (TUint* seen = aWake ? WakesSeenBy(fSleepers[i].iThread) : nullptr) *seen = fWakes;
    fSleepers[i].iSemaphore->Signal();
  }
  fSleepers.Reset();
}

TUint* CEventPoster::WakesSeenBy(TUint32 aThread) {
  for (TInt i = 0; i < fWakesSeen.Count(); ++i) {
    if (fWakesSeen[i].iThread == aThread) return &fWakesSeen[i].iWakes;
  }
  if (fWakesSeen.Append(TWakesSeen{aThread, 0}) != KErrNone) return nullptr;
  return &fWakesSeen[fWakesSeen.Count() - 1].iWakes;
}

void CEventPoster::PostWidgetEvent(EventRunnable* aEvent, CallbackTarget* aTarget) {
  // An event without a widget is queued; it is skipped when it runs.
  CWidgetPeer* widget =
      aTarget ? static_cast<CWidgetPeer*>(Address32::ToAddress(TUint32(getWidgetHandle(aTarget)))) : nullptr;
  if (!aTarget || (widget && !widgetIsValid(widget))) {
    delete aEvent;
    return;
  }
  PostEvent(aEvent);
}

EventRunnable* CEventPoster::NextEvent() {
  TMutexHold queue(fEventQueueLock);
  return fFirstEvent;
}

void CEventPoster::RemoveEvent(EventRunnable* aEvent) {
  if (!aEvent) {
    return;
  }
  {
    TMutexHold queue(fEventQueueLock);
    Unlink(aEvent);
  }
  delete aEvent;
}

EventRunnable* CEventPoster::TakeNextEvent() {
  TMutexHold queue(fEventQueueLock);
  EventRunnable* first = fFirstEvent;
  if (first) {
    Unlink(first);
  }
  return first;
}

void CEventPoster::Unlink(EventRunnable* aEvent) {
  if (aEvent == fFirstEvent) {
    fFirstEvent = aEvent->NextEvent();
  }
  if (aEvent == fLastEvent) {
    fLastEvent = aEvent->PrevEvent();
  }
  aEvent->Remove();
}

void CEventPoster::WaitForEvent(RSemaphore* aSemaphore) {
  if (!aSemaphore) {
    return;
  }
  const TUint32 self = CurrentThreadId();
  TBool wakeNow = ETrue;
  {
    // Registered under the live list's lock: the destructor, which leaves
    // that list first and then wakes the sleepers, either finds this one
    // or keeps it from registering. Nothing of a poster that has gone is
    // touched.
    std::lock_guard live(gLivePostersLock);
    if (IsLive(this)) {
      TMutexHold queue(fEventQueueLock);
      // A sleeper that cannot be recorded returns at once, as a woken one.
      TUint* seen = WakesSeenBy(self);
      wakeNow = fFirstEvent || !seen || *seen != fWakes || fSleepers.Append(TSleeper{aSemaphore, self}) != KErrNone;
      if (seen) *seen = fWakes;
    }
  }
  if (TEventPosterTestHook::OnSleep()) {
    TEventPosterTestHook::OnSleep()(wakeNow ? TEventPosterTestHook::EReturnsAtOnce : TEventPosterTestHook::ESleeps);
  }
  if (wakeNow) {
    aSemaphore->Signal();
  }
}

void CEventPoster::Wake() {
  TMutexHold queue(fEventQueueLock);
  ++fWakes;
  WakeSleepers(ETrue);
}

// The registry

CallbackTarget* CEventPoster::widgetSetData(CWidgetPeer* aWidget, CallbackTarget* aTarget) {
  // Made before the mutex is taken, so that a failure leaves with nothing
  // held and nothing changed; not needed when the widget is registered.
  WidgetLookupNode* spare = aTarget ? new (ELeave) WidgetLookupNode(aWidget) : nullptr;
  CallbackTarget* previous;
  {
    TMutexHold registry(fLookupMutex);
    WidgetLookupNode* node = writerLock(aWidget);
    if (!node && aTarget) {
      widgetAdd(spare);
      spare = nullptr;
    } else if (node && !aTarget) {
      widgetRemove(node);
    }
    // No other thread runs a callback of the widget now, and none can start
    // one before the mutex is released.
    previous = aWidget->fData;
    aWidget->fData = aTarget;
  }
  delete spare;
  return previous;
}

TBool CEventPoster::widgetTakeRegistered(CallbackTarget*& aTarget) {
  TMutexHold registry(fLookupMutex);
  // The first one whose readers have all left; the requests served while
  // waiting may change the registry, so it is looked at anew each time.
  for (;;) {
    WidgetLookupNode* node = fLookupHead;
    while (node && node->readerCount != BlockedReadLocks(*node)) node = node->next;
    if (node) {
      CWidgetPeer* widget = node->widget;
      widgetRemove(node);
      aTarget = widget->fData;
      widget->fData = nullptr;
      return ETrue;
    }
    if (!fLookupHead) return EFalse;
    WaitForReaders();
  }
}

CEventPoster::WidgetLookupNode* CEventPoster::Find(const CWidgetPeer* aWidget, WidgetLookupNode** aPrevious) const {
  WidgetLookupNode* previous = nullptr;
  for (WidgetLookupNode* node = fLookupHead; node; previous = node, node = node->next) {
    if (node->widget == aWidget) {
      if (aPrevious) {
        *aPrevious = previous;
      }
      return node;
    }
  }
  return nullptr;
}

void CEventPoster::widgetAdd(WidgetLookupNode* aNode) {
  if (fLookupTail) {
    fLookupTail->next = aNode;
  } else {
    fLookupHead = aNode;
  }
  fLookupTail = aNode;
}

void CEventPoster::widgetRemove(WidgetLookupNode* aNode) {
  WidgetLookupNode* previous = nullptr;
  Find(aNode->widget, &previous);
  if (previous) {
    previous->next = aNode->next;
  } else {
    fLookupHead = aNode->next;
  }
  if (aNode == fLookupTail) {
    fLookupTail = previous;
  }
  // Read locks that blocked threads still hold are released by address
  // later and find no node.
  delete aNode;
}

CEventPoster::WidgetLookupNode* CEventPoster::writerLock(CWidgetPeer* aWidget) {
  for (;;) {
    WidgetLookupNode* node = Find(aWidget);
    if (!node || node->readerCount == BlockedReadLocks(*node)) {
      return node;
    }
    WaitForReaders();
  }
}

TInt CEventPoster::BlockedReadLocks(const WidgetLookupNode& aNode) const {
  // The requesting thread's own read locks, however deeply its events nest
  // (a widget changed from inside its own callback), and those of every
  // thread whose request waits for readers further out (a widget changed
  // from inside a callback of the widget that such a request waits for):
  // waiting for any of them would never end. Their later releases find no
  // node.
  // A thread to which an event is handed further out holds, besides the
  // locks taken before (blocked), those of the events handed to it since,
  // which it releases as they finish: waiting for those ends.
  MConnection* connection = CurrentConnection();
  const TUint32 requester = connection ? connection->getWaitingThreadId() : 0;
  TInt locks = 0;
  for (TInt i = 0; i < aNode.readers.Count(); ++i) {
    const TReadLock& lock = aNode.readers[i];
    TBool waits = lock.iThreadId == requester;
    for (const TReaderWait* wait = fReaderWait; wait && !waits; wait = wait->iOuter) {
      waits = wait->iRequester == lock.iThreadId;
    }
    locks += waits ? lock.iCount : std::min(lock.iCount, THandOver::HeldBefore(lock.iThreadId, aNode.widget));
  }
  return locks;
}

void CEventPoster::WaitForReaders() {
  MConnection* connection = CurrentConnection();
  TReaderWait wait = {TSignal(), EFalse, connection ? connection->getWaitingThreadId() : 0, fReaderWait};
  fReaderWait = &wait;
  // The one place that gives the registry mutex up inside a scope that
  // holds it: the readers need it to release their locks.
  mutexExit();
  if (TEventPosterTestHook::OnWaitForReaders()) TEventPosterTestHook::OnWaitForReaders()();
  // The readers' callbacks may need requests of their own executed before
  // they can finish.
  if (fConnectionProvider) {
    fConnectionProvider->ServeUntil(wait.iReadersChanged.status);
  } else {
    wait.iReadersChanged.WaitFor();
  }
  mutexEnter();
  // A wait nested in a served request has taken the releases meant for an
  // outer one: that one looks again.
  fReaderWait = wait.iOuter;
  if (TReaderWait* outer = fReaderWait; outer && !outer->iSignalled) {
    outer->iSignalled = ETrue;
    outer->iReadersChanged.Signal(KErrNone);
  }
}

TBool CEventPoster::widgetIsValid(CWidgetPeer* aWidget) {
  TMutexHold registry(fLookupMutex);
  return Find(aWidget) != nullptr;
}

TBool CEventPoster::widgetLockIfValid(CWidgetPeer* aWidget) {
  TMutexHold registry(fLookupMutex);
  WidgetLookupNode* node = Find(aWidget);
  return node && readerLock(node);
}

void CEventPoster::widgetUnlock(CWidgetPeer* aWidget) {
  TMutexHold registry(fLookupMutex);
  if (WidgetLookupNode* node = Find(aWidget)) {
    readerUnlock(node);
  }
}

TBool CEventPoster::readerLock(WidgetLookupNode* aNode) {
  // A writer never holds the lock beyond the mutex, so a reader never
  // waits. Without room to count the lock, the event does not run.
  const TUint32 self = CurrentThreadId();
  TInt index;
  if (aNode->ReadLocksOf(self, &index) > 0) {
    ++aNode->readers[index].iCount;
  } else if (aNode->readers.Append(TReadLock{self, 1}) != KErrNone) {
    return EFalse;
  }
  ++aNode->readerCount;
  return ETrue;
}

void CEventPoster::readerUnlock(WidgetLookupNode* aNode) {
  // Only a lock this thread took on this node: a node made for another
  // widget at the same address holds none of this thread's.
  TInt index;
  if (aNode->ReadLocksOf(CurrentThreadId(), &index) == 0) {
    return;
  }
  if (--aNode->readers[index].iCount == 0) {
    aNode->readers.Remove(index);
  }
  --aNode->readerCount;
  if (TReaderWait* writer = fReaderWait; writer && !writer->iSignalled) {
    writer->iSignalled = ETrue;
    writer->iReadersChanged.Signal(KErrNone);
  }
}

// Uses through a reference

TBool CEventPoster::IsLive(const CEventPoster* aPoster) {
  for (const CEventPoster* live = gFirstLivePoster; live; live = live->fNextLive) {
    if (live == aPoster) return ETrue;
  }
  return EFalse;
}

std::function<void(TEventPosterTestHook::TSleep)>& TEventPosterTestHook::OnSleep() {
  static std::function<void(TSleep)> hook;
  return hook;
}

std::function<void()>& TEventPosterTestHook::OnSleepersWoken() {
  static std::function<void()> hook;
  return hook;
}

std::function<void()>& TEventPosterTestHook::OnWaitForReaders() {
  static std::function<void()> hook;
  return hook;
}

TEventPosterRef::TEventPosterRef(CEventPoster* aPoster) : iPoster(aPoster), iSerial(aPoster ? aPoster->fSerial : 0) {}

template <typename TUse> TBool TEventPosterRef::UseIfLive(TUse aUse) const {
  std::lock_guard lock(gLivePostersLock);
  for (CEventPoster* live = gFirstLivePoster; live; live = live->fNextLive) {
    if (live == iPoster) {
      return live->fSerial == iSerial && aUse(*live);
    }
  }
  return EFalse;
}

TBool TEventPosterRef::IsLive() const {
  return UseIfLive([](CEventPoster&) { return ETrue; });
}

TBool TEventPosterRef::widgetLockIfValid(CWidgetPeer* aWidget) const {
  return UseIfLive([aWidget](CEventPoster& aPoster) { return aPoster.widgetLockIfValid(aWidget); });
}

void TEventPosterRef::widgetUnlock(CWidgetPeer* aWidget) const {
  UseIfLive([aWidget](CEventPoster& aPoster) {
    aPoster.widgetUnlock(aWidget);
    return ETrue;
  });
}

TBool TEventPosterRef::widgetHasTarget(CWidgetPeer* aWidget, const CallbackTarget* aTarget) const {
  return UseIfLive([aWidget, aTarget](CEventPoster& aPoster) {
    return aPoster.widgetIsValid(aWidget) && aWidget->getData() == aTarget;
  });
}

// The factories

template <typename... TArgs>
TInt CEventPoster::PostIntegerEvent(CallbackTarget* aTarget, void (*aCallback)(CallbackTarget*, TArgs...),
                                    TArgs... aArgs) {
  if (!aTarget) {
    return 0;
  }
  PostWidgetEvent(new (ELeave) IntegerCallbackRunnable(aTarget, aCallback, aArgs...), aTarget);
  return 1;
}

TInt CEventPoster::postButtonActionEvent(CallbackTarget* aTarget) { return PostIntegerEvent(aTarget, &ButtonCallback); }

TInt CEventPoster::postListEvent(CallbackTarget* aTarget, long aIndex, long aType) {
  return PostIntegerEvent(aTarget, &ListCallback, TInt(aIndex), TInt(aType));
}

TInt CEventPoster::postWindowEvent(CallbackTarget* aTarget, int aEvent) {
  return PostIntegerEvent(aTarget, &ShellCallback, aEvent);
}

TInt CEventPoster::postScrollbarEvent(CallbackTarget* aTarget, long aValue, long aType) {
  return PostIntegerEvent(aTarget, &ScrollbarCallback, TInt(aValue), TInt(aType));
}

TInt CEventPoster::postChoiceEvent(CallbackTarget* aTarget, long aIndex) {
  return PostIntegerEvent(aTarget, &ChoiceCallback, TInt(aIndex));
}

TInt CEventPoster::postComponentKeyEvent(CallbackTarget* aTarget, const TKeyEvent& aEvent, TEventCode aType, int) {
  if (!aTarget) {
    return 0;
  }
  fKeyEventHandler->handleEvent(aTarget, aEvent, aType);
  return 1;
}

TInt CEventPoster::postTextChangedEvent(CallbackTarget* aTarget) {
  return PostIntegerEvent(aTarget, &TextModifyCallback);
}

TInt CEventPoster::postComponentMouseEvent(CallbackTarget* aTarget, long aKind, long aX, long aY,
                                           unsigned int aModifiers, long aPointerState) {
  const InputTranslation::TJavaPointer pointer =
      InputTranslation::convertToJavaPointer(aKind, aModifiers, aPointerState);
  return PostIntegerEvent(aTarget, &PointerCallback, pointer.iType, TInt(aX), TInt(aY), pointer.iButton,
                          pointer.iModifiers);
}

TInt CEventPoster::postMenuSelectionEvent(CallbackTarget* aTarget, long aModifiers) {
  return PostIntegerEvent(aTarget, &MenuSelectionCallback, convertToJavaModifiers(TUint(aModifiers)));
}

TInt CEventPoster::postComponentFocusEvent(CallbackTarget* aTarget, int aType) {
  return PostIntegerEvent(aTarget, &FocusCallback, aType);
}

TInt CEventPoster::postComponentPaintEvent(CallbackTarget* aTarget, long aX, long aY, long aWidth, long aHeight) {
  return PostIntegerEvent(aTarget, &PaintCallback, TInt(aX), TInt(aY), TInt(aWidth), TInt(aHeight));
}

TInt CEventPoster::postComponentResizeEvent(CallbackTarget* aTarget, long aWidth, long aHeight) {
  return PostIntegerEvent(aTarget, &ShellResizeCallback, TInt(aWidth), TInt(aHeight));
}

TInt CEventPoster::postComponentMoveEvent(CallbackTarget* aTarget, long aX, long aY) {
  return PostIntegerEvent(aTarget, &ShellMoveCallback, TInt(aX), TInt(aY));
}

TInt CEventPoster::postDisplayTimerEvent(int aDisplayHandle, int aTimerId) {
  DisplayTimerRunnable* event = nullptr;
  TRAPD(error, event = new (ELeave) DisplayTimerRunnable(aDisplayHandle, aTimerId));
  if (error != KErrNone) {
    return 0;
  }
  PostEvent(event);
  return 1;
}

TInt CEventPoster::postComboEvent(CallbackTarget* aTarget, int aType) {
  return PostIntegerEvent(aTarget, &ComboCallback, aType);
}

// The translations

int CEventPoster::convertToNativeKeyCode(int aJavaKeyCode) {
  return InputTranslation::convertToNativeKeyCode(aJavaKeyCode);
}

int CEventPoster::convertToNativeScanCode(int aJavaKeyCode) {
  return InputTranslation::convertToNativeScanCode(aJavaKeyCode);
}

int CEventPoster::convertToJavaKeyCode(int aScanCode) { return InputTranslation::convertToJavaKeyCode(aScanCode); }

int CEventPoster::convertToJavaKeyCode2(int aKeyCode) { return InputTranslation::convertToJavaKeyCode2(aKeyCode); }

int CEventPoster::convertToJavaModifiers(unsigned int aModifiers) {
  return InputTranslation::convertToJavaModifiers(aModifiers);
}

int CEventPoster::convertToJavaButtonMask(long aPointerState) {
  return InputTranslation::convertToJavaButtonMask(aPointerState);
}
