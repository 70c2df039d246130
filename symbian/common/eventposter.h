// The display's event poster: the meeting point of the user-interface
// thread, where platform controls report user input, and the Java threads
// that run the toolkit's callbacks. It keeps the event queue with the Java
// thread sleeping until an event arrives, hands events to a Java thread
// blocked in a request instead, and keeps the registry of the widgets that
// have a Java callback target, each with a reader/writer lock, so that an
// event never runs for a widget that has gone and a widget's target does
// not change while one of its callbacks runs.
//
// Two locks, never held together: the registry mutex and the queue lock.
// Neither is held while an event is handed to a requesting thread, while a
// callback runs or while the user-interface thread serves requests.
#ifndef EVENTPOSTER_H
#define EVENTPOSTER_H

#include <e32base.h>
#include <e32std.h>
#include <w32std.h>

#include <functional>

class CallbackTarget;
class CEventPoster;
class CWidgetPeer;
class EventRunnable;
class MConnection;
class MConnectionProvider;
class UiqKeyEventHandler;

// A poster as an event that runs in a Java thread, or code that goes on
// after posting, names it: the poster may be deleted meanwhile (with its
// display, by Java code that the event ran or by another thread). Every use
// goes through the process's list of live posters under that list's lock,
// and a poster that has gone, or another one made at its address since, is
// not found there.
class TEventPosterRef {
public:
  TEventPosterRef() : iPoster(nullptr), iSerial(0) {}
  explicit TEventPosterRef(CEventPoster* aPoster);

  TBool IsLive() const;
  // As the poster's operations of the same names; nothing is done, and the
  // answer is EFalse, when the poster has gone.
  TBool widgetLockIfValid(CWidgetPeer* aWidget) const;
  void widgetUnlock(CWidgetPeer* aWidget) const;
  // Whether the widget is registered with aTarget as its target (in a Java
  // thread, under a read lock of the widget).
  TBool widgetHasTarget(CWidgetPeer* aWidget, const CallbackTarget* aTarget) const;

private:
  // aUse's answer for the poster while it is live, EFalse when it has gone.
  template <typename TUse> TBool UseIfLive(TUse aUse) const;

  CEventPoster* iPoster;
  TUint iSerial;
};

class CEventPoster {
public:
  CEventPoster();
  // Creates the two locks and the key-event state machine.
  void ConstructL();
  // Deletes the queued events without running them, wakes a sleeping Java
  // thread and frees the registry.
  ~CEventPoster();

  void SetConnectionProvider(const MConnectionProvider* aConnectionProvider);
  const MConnectionProvider* ConnectionProvider() const { return fConnectionProvider; }

  // The queue. Posting runs in the user-interface thread and takes over
  // the event: it is handed to the Java thread whose request is being
  // executed, else queued, waking the sleeping Java thread. A leave of a
  // request made by a handed event comes out of here.
  void PostEvent(EventRunnable* aEvent);
  // As PostEvent, but an event without a target or whose widget is not
  // registered is deleted instead.
  void PostWidgetEvent(EventRunnable* aEvent, CallbackTarget* aTarget);
  // Java threads: the first queued event, left in the queue; removing it
  // deletes it.
  EventRunnable* NextEvent();
  void RemoveEvent(EventRunnable* aEvent);
  // Java threads: the first queued event, taken off the queue, or none.
  // The caller runs and deletes it; whatever its callback disposes, the
  // event is no longer the queue's.
  EventRunnable* TakeNextEvent();
  // Signals aSemaphore at once when an event is queued, when a wake came
  // since the calling thread last slept here, or when the poster has gone
  // (its deletion has begun); else when the next event is posted or the
  // next wake comes. Any number of threads may sleep at once: each is woken.
  void WaitForEvent(RSemaphore* aSemaphore);
  // Wakes every sleeper, and every other thread's next sleep returns at
  // once: a loop that checks its condition and then sleeps is never left
  // asleep by a wake that fell between the two, whichever thread it runs
  // in. A thread returns early at most once for any number of wakes that
  // came while it did not sleep.
  void Wake();

  // The registry. Sets the widget's target, returning the previous one: a
  // target registers the widget, none unregisters it. Changing or clearing
  // the target of a registered widget first waits until no other thread
  // than the requesting one runs a callback of the widget, serving the
  // other threads' requests meanwhile. Leaves with KErrNoMemory, changing
  // nothing, when a registration cannot be made.
  CallbackTarget* widgetSetData(CWidgetPeer* aWidget, CallbackTarget* aTarget);
  // A widget that is about to be deleted leaves the registry (waiting as
  // for a cleared target); its target, which is returned, is not released
  // here.
  CallbackTarget* widgetDispose(CWidgetPeer* aWidget) { return widgetSetData(aWidget, nullptr); }
  // The display goes: one widget still registered leaves the registry as a
  // disposed one does (waiting for the callbacks of it that other threads
  // run) and loses its target, which comes back in aTarget to be released.
  // EFalse when none is left.
  TBool widgetTakeRegistered(CallbackTarget*& aTarget);
  TBool widgetIsValid(CWidgetPeer* aWidget);
  // Java threads: when the widget is registered, takes a read lock on it
  // and answers ETrue; else EFalse, and nothing is locked.
  TBool widgetLockIfValid(CWidgetPeer* aWidget);
  // Releases one read lock of the calling thread on a registered widget.
  void widgetUnlock(CWidgetPeer* aWidget);

  // The event factories, user-interface thread. Each but the timer's posts
  // nothing without a target and answers 0; else it posts a widget event
  // (leaving when it cannot be allocated) and answers 1.
  TInt postButtonActionEvent(CallbackTarget* aTarget);
  TInt postListEvent(CallbackTarget* aTarget, long aIndex, long aType);
  TInt postWindowEvent(CallbackTarget* aTarget, int aEvent);
  TInt postScrollbarEvent(CallbackTarget* aTarget, long aValue, long aType);
  TInt postChoiceEvent(CallbackTarget* aTarget, long aIndex);
  // The key-event state machine decides which Java key events to post.
  TInt postComponentKeyEvent(CallbackTarget* aTarget, const TKeyEvent& aEvent, TEventCode aType, int aUnused);
  TInt postTextChangedEvent(CallbackTarget* aTarget);
  // aPointerState is the type of the last stored pointer event, which
  // tells the buttons held during a drag or move.
  TInt postComponentMouseEvent(CallbackTarget* aTarget, long aKind, long aX, long aY, unsigned int aModifiers,
                               long aPointerState);
  TInt postMenuSelectionEvent(CallbackTarget* aTarget, long aModifiers);
  TInt postComponentFocusEvent(CallbackTarget* aTarget, int aType);
  TInt postComponentPaintEvent(CallbackTarget* aTarget, long aX, long aY, long aWidth, long aHeight);
  TInt postComponentResizeEvent(CallbackTarget* aTarget, long aWidth, long aHeight);
  TInt postComponentMoveEvent(CallbackTarget* aTarget, long aX, long aY);
  // Needs no target; a timer event that cannot be allocated is dropped
  // (answering 0).
  TInt postDisplayTimerEvent(int aDisplayHandle, int aTimerId);
  TInt postComboEvent(CallbackTarget* aTarget, int aType);

  // Translations between platform and Java key codes, modifiers and
  // buttons.
  static int convertToNativeKeyCode(int aJavaKeyCode);
  static int convertToNativeScanCode(int aJavaKeyCode);
  static int convertToJavaKeyCode(int aScanCode);
  static int convertToJavaKeyCode2(int aKeyCode);
  static int convertToJavaModifiers(unsigned int aModifiers);
  static int convertToJavaButtonMask(long aPointerState);

private:
  friend class TEventPosterRef;
  friend class TEventPosterTestHook;
  class WidgetLookupNode;
  struct TReaderWait;
  struct TSleeper;
  struct TWakesSeen;
  class THandOver;

  template <typename... TArgs>
  TInt PostIntegerEvent(CallbackTarget* aTarget, void (*aCallback)(CallbackTarget*, TArgs...), TArgs... aArgs);
  MConnection* CurrentConnection() const;
  // Signals and forgets every sleeper, the queue lock held; aWake tells
  // that a wake signals them, which each of them has then seen.
  void WakeSleepers(TBool aWake = EFalse);
  // The wakes that thread aThread had seen when it last slept here, null
  // when it has no record and none can be made; the queue lock held.
  TUint* WakesSeenBy(TUint32 aThread);
  // Whether a poster is in the live list, that list's lock held.
  static TBool IsLive(const CEventPoster* aPoster);
  // Takes a queued event out of the queue's links, the queue lock held.
  void Unlink(EventRunnable* aEvent);

  // The registry; each with the registry mutex held.
  WidgetLookupNode* Find(const CWidgetPeer* aWidget, WidgetLookupNode** aPrevious = nullptr) const;
  void widgetAdd(WidgetLookupNode* aNode);
  void widgetRemove(WidgetLookupNode* aNode);
  // The registry's lock states, all kept under the registry mutex:
  // - Readers: a Java thread running a callback of a widget holds a read
  //   lock on the widget's node (readerCount, and its own count among the
  //   node's readers) from widgetLockIfValid to widgetUnlock. Taking one
  //   never waits.
  // - Writer: the user-interface thread changing a widget's registration
  //   or target (widgetSetData, widgetDispose) waits in writerLock until the
  //   only read locks left are those of threads blocked on the request it
  //   executes, and keeps the mutex from then until the change is made; so
  //   no reader sees a change half made, and no writer flag is needed.
  // - Nested waits: while it waits (WaitForReaders) the user-interface
  //   thread serves the readers' requests, and one of those may wait for
  //   readers in turn. fReaderWait is the innermost wait, linked to the
  //   waits further out; releasing a read lock completes the innermost,
  //   which on its end completes the next one out, so that each looks
  //   again.
  // Returns once no thread but those blocked on this request hold a read
  // lock of the widget, with the widget's node (null when it is not
  // registered).
  WidgetLookupNode* writerLock(CWidgetPeer* aWidget);
  // The read locks of aNode held by threads that cannot go on before the
  // request being executed has ended: the requesting thread's, those of
  // the threads whose requests wait for readers further out, and those that
  // a thread to which an event is handed further out held before the
  // hand-over began (its callbacks further down wait for that request).
  TInt BlockedReadLocks(const WidgetLookupNode& aNode) const;
  // Waits for the next release of a read lock with the mutex released.
  void WaitForReaders();
  TBool readerLock(WidgetLookupNode* aNode);
  void readerUnlock(WidgetLookupNode* aNode);
  // The registry mutex, taken and given back by hand only where a wait
  // gives it up for a while; every other use holds it for a scope.
  void mutexEnter() { fLookupMutex.Wait(); }
  void mutexExit() { fLookupMutex.Signal(); }

  const MConnectionProvider* fConnectionProvider;
  // The Java threads sleeping for an event with their semaphores, the
  // number of wakes so far, and how many of them each thread that slept
  // here had seen (a thread without a record has seen none).
  RArray<TSleeper> fSleepers;
  TUint fWakes;
  RArray<TWakesSeen> fWakesSeen;
  EventRunnable* fFirstEvent;
  EventRunnable* fLastEvent;
  WidgetLookupNode* fLookupHead;
  WidgetLookupNode* fLookupTail;
  RMutex fLookupMutex;
  UiqKeyEventHandler* fKeyEventHandler;
  RMutex fEventQueueLock;
  // The user-interface thread's innermost wait for readers, completed by
  // the next release of a read lock, with the waits further out.
  TReaderWait* fReaderWait;
  // This poster's place in the list of live posters, and the number it was
  // made under, which no other poster of the process has.
  CEventPoster* fNextLive;
  TUint fSerial;
};

// What tests see of the sleeps and of a poster's end, to order other
// threads against them. Set while no thread sleeps on any poster.
class TEventPosterTestHook {
public:
  enum TSleep { ESleeps, EReturnsAtOnce };
  // Called in the thread that goes to sleep once WaitForEvent has decided,
  // with no lock held.
  static std::function<void(TSleep aSleep)>& OnSleep();
  // Called by the poster's destructor once it has woken its sleepers, with
  // no lock held.
  static std::function<void()>& OnSleepersWoken();
  // Called in the user-interface thread when a change of a widget's
  // registration begins to wait for the widget's readers, with no lock
  // held.
  static std::function<void()>& OnWaitForReaders();
};

#endif
