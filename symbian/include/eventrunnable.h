// Events: one piece of work that the user-interface thread prepares and a
// Java thread carries out, a call of one Java callback with the values the
// event carries. The thread that runs an event deletes it.
#ifndef EVENTRUNNABLE_H
#define EVENTRUNNABLE_H

#include <e32def.h>
#include <eventposter.h>
#include <w32std.h>

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

class CallbackTarget;
class CWidgetPeer;

class EventRunnable {
public:
  EventRunnable();
  explicit EventRunnable(CallbackTarget* aTarget);

  // Runs the event's work when its widget is still registered and has a
  // callback target, holding the widget's read lock meanwhile.
  virtual void Run();
  // The kind's work.
  virtual void Execute();
  // Events are deleted through this type.
  virtual ~EventRunnable() = default;

  void Init(CallbackTarget* aTarget);

  // The links of the event queue, used by the poster only.
  EventRunnable* NextEvent() const { return fNext; }
  EventRunnable* PrevEvent() const { return fPrev; }
  void Remove();
  void InsertAfter(EventRunnable* aEvent);
  void setEventPoster(CEventPoster* aEventPoster) { fEventPoster = TEventPosterRef(aEventPoster); }

protected:
  TBool IsExecuteAllowed();
  void ExecuteComplete();

  CallbackTarget* fTarget;  // the widget's target at the moment the event runs
  CWidgetPeer* fWidget;
  EventRunnable* fPrev;
  EventRunnable* fNext;
  // The poster that posted the event, which the event's own callback may
  // delete with its display.
  TEventPosterRef fEventPoster;
};

// The callback of an integer event: the target and N integers.
template <std::size_t> using TCallbackInt = TInt;
template <typename TIndices> struct TIntegerCallbackOf;
template <std::size_t... KIndex> struct TIntegerCallbackOf<std::index_sequence<KIndex...>> {
  typedef void (*TFunction)(CallbackTarget*, TCallbackInt<KIndex>...);
};
template <std::size_t N> using TIntegerCallback = typename TIntegerCallbackOf<std::make_index_sequence<N>>::TFunction;

// A call of a callback that takes the target and up to five integers.
class IntegerCallbackRunnable : public EventRunnable {
public:
  static constexpr std::size_t KMaxArgs = 5;

  // The event kinds use callbacks of 0, 1, 2, 4 and 5 integers.
  template <typename... TArgs>
  requires((std::is_same_v<TArgs, TInt> && ...) &&
           (sizeof...(TArgs) <= 2 || sizeof...(TArgs) == 4 || sizeof...(TArgs) == 5))
      IntegerCallbackRunnable(CallbackTarget* aTarget, void (*aCallback)(CallbackTarget*, TArgs...),
                              std::type_identity_t<TArgs>... aArgs)
      : EventRunnable(aTarget), fArgCount(sizeof...(TArgs)), fCallbacks(), fArg{aArgs...} {
    std::get<sizeof...(TArgs)>(fCallbacks) = aCallback;
  }

  // Calls the callback of the stored count with the target and the first
  // that many arguments; nothing for a count outside 0 to 5.
  void Execute() override;

protected:
  template <std::size_t... KIndex> void Call(std::index_sequence<KIndex...>);

  template <typename TArities> struct TSlots;
  template <std::size_t... KArity> struct TSlots<std::index_sequence<KArity...>> {
    typedef std::tuple<TIntegerCallback<KArity>...> TTuple;
  };

  TInt fArgCount;
  // One slot per arity, 0 to 5; only the slot of fArgCount is set.
  TSlots<std::make_index_sequence<KMaxArgs + 1>>::TTuple fCallbacks;
  TInt fArg[KMaxArgs];
};

// A Java key event; a key that Java does not consume goes back to the
// native control by a request of the running thread, unless the callback
// took the widget's target away (a listener that disposes its widget).
class KeyCallbackRunnable : public EventRunnable {
public:
  KeyCallbackRunnable(CallbackTarget* aTarget, TInt aType, TUint16 aChar, TInt aKeycode, TInt aMods,
                      const TKeyEvent& aEvent, TEventCode aEventCode);
  void Execute() override;

private:
  TKeyEvent fEvent;
  TEventCode fEventCode;  // EEventKeyDown for a Java key-down, EEventKeyUp for a key-up
  TInt fType;             // 1 key down, 2 key up
  TUint16 fChar;
  TInt fKeycode;
  TInt fMods;
};

// A display timer's expiry: runs without a widget, so it takes no lock.
class DisplayTimerRunnable : public EventRunnable {
public:
  DisplayTimerRunnable(TInt aDisplayHandle, TInt aTimerId);
  void Run() override;

private:
  TInt fDisplayHandle;
  TInt fTimerId;
};

#endif
