// The records of the request channel between a Java thread and the toolkit
// server in the user-interface thread. A request (a code and four 32-bit
// arguments) and the state both threads share while it runs live on the
// requesting thread's stack; the two threads hand control to each other
// through one-shot signals, so that exactly one of them runs at any time.
#ifndef REQUESTCHANNEL_H
#define REQUESTCHANNEL_H

#include <e32base.h>
#include <e32std.h>

class EventRunnable;

// One request: the code holds the object kind in its upper 16 bits and the
// operation in its lower 16 bits.
class TMessage {
public:
  TInt i0;
  TInt i1;
  TInt i2;
  TInt i3;
  TInt msg;
};

// A one-shot completion signal, waited on by the thread that constructed
// it. The value travels beside the request status, so that any 32-bit
// value, KRequestPending too, arrives as a result.
class TSignal {
public:
  TSignal();
  // Completes the signal in its thread; may be called from any thread of
  // the process. Nothing happens when that thread has ended.
  void Signal(TInt aValue);
  // Blocks until the signal is completed. Only the owning thread calls it.
  void WaitFor();
  TInt Value() const { return value; }

  TRequestStatus status;
  TThreadId statusThreadId;
  TInt value;
};

// What the requesting thread and the server share during one outer request
// with all its events and nested requests.
class TMessagePipe {
public:
  TMessage* message;        // the request the server is to execute next
  EventRunnable* runnable;  // the event the requesting thread is to run next
  TSignal* signal;          // the signal of the thread that waits now
  TUint32 waitingThreadId;  // the requesting thread's id (low 32 bits)
  TInt error;               // the leave of the request just answered, 0 when none
};

// Hands control to the pipe's other thread: the waiter's signal is taken,
// aNextSignal (the caller's own, or null when the caller waits no more) is
// named as the one to complete next, and only then is the waiter released
// with aValue. The caller must not touch the pipe afterwards unless
// aNextSignal names a signal it waits on.
void SignalChange(TMessagePipe* aPipe, TInt aValue, TSignal* aNextSignal);

#endif
