// The toolkit server's current connection: while the server executes a
// request that came through a Java thread's request pipe, events are handed
// to that thread instead of being queued.
#ifndef CONNECTION_H
#define CONNECTION_H

#include <e32std.h>

class EventRunnable;

class MConnection {
public:
  // Hands the event to the requesting thread, which runs and deletes it;
  // returns when the event, with every request it made, has finished.
  // A leave of one of those requests comes out of here.
  virtual void Send(EventRunnable* aEvent) = 0;
  // The requesting thread's id (its low 32 bits), 0 when there is none.
  virtual TUint32 getWaitingThreadId() = 0;

protected:
  ~MConnection() = default;
};

class MConnectionProvider {
public:
  // The connection of the request being executed, null when no request
  // that came through a pipe is in progress.
  virtual MConnection* getCurrentConnection() const = 0;
  // Called in the user-interface thread when it must wait inside one
  // request for Java threads, which may meanwhile need requests of their
  // own executed, or the thread's active objects run (an image decoded, a
  // timer, input for a nested event loop): serves the other threads'
  // requests as they arrive and runs the active scheduler until aDone
  // completes. Serving nothing, the wait cannot end while one of those
  // threads waits for a request.
  virtual void ServeUntil(TRequestStatus& aDone) const { User::WaitForRequest(aDone); }

protected:
  ~MConnectionProvider() = default;
};

#endif
