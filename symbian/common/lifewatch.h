// Watches on peers and on the display across an event post. A post from
// the user-interface thread may run Java code before it returns (the event
// is handed to the Java thread whose request is being executed), and that
// code may dispose the peer that posted, its frame or the display. Code
// that goes on after a post therefore keeps a watch on each object it
// still needs and asks the watch before touching it again. Peers and the
// display keep the list of their watches and end them when deleted. It
// all runs in the user-interface thread, so nothing is locked.
#ifndef LIFEWATCH_H
#define LIFEWATCH_H

#include <e32def.h>

#include <optional>

class TLifeWatch;

// Kept by an object that can be watched: its deletion ends every watch on
// it.
class TLifeWatchers {
public:
  TLifeWatchers() = default;
  ~TLifeWatchers();
  TLifeWatchers(const TLifeWatchers&) = delete;
  TLifeWatchers& operator=(const TLifeWatchers&) = delete;

private:
  friend class TLifeWatch;
  TLifeWatch* fFirst = nullptr;
};

// A watch on one peer or display (or on none, which never goes) for as
// long as the watch lives.
class TLifeWatch {
public:
  template <typename T> explicit TLifeWatch(const T* aObject) : TLifeWatch(aObject ? &aObject->Watchers() : nullptr) {}
  ~TLifeWatch();
  TLifeWatch(const TLifeWatch&) = delete;
  TLifeWatch& operator=(const TLifeWatch&) = delete;

  // The object has been deleted since the watch began.
  TBool Gone() const { return fGone; }

private:
  friend class TLifeWatchers;
  explicit TLifeWatch(TLifeWatchers* aWatchers);

  TLifeWatchers* fWatchers;
  TLifeWatch* fNext;
  TBool fGone;
};

// A pointer kept by an object that may outlive what it points to (every
// widget keeps its display): it reads as null once the object is deleted.
template <typename T> class TWatchedPointer {
public:
  explicit TWatchedPointer(T* aObject) : fObject(aObject) { fWatch.emplace(aObject); }
  // Points to another object (or none) from now on.
  void Set(T* aObject) {
    fObject = aObject;
    fWatch.emplace(aObject);
  }
  T* Get() const { return fWatch->Gone() ? nullptr : fObject; }
  operator T*() const { return Get(); }
  T* operator->() const { return Get(); }

private:
  T* fObject;
  std::optional<TLifeWatch> fWatch;
};

#endif
