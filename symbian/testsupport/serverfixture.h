// Test support for the toolkit server: this thread plays the user-interface
// thread, with a cleanup stack and an active scheduler, and client code runs
// in threads of its own, as Java threads do.
#ifndef SERVERFIXTURE_H
#define SERVERFIXTURE_H

#include <active_helpers.h>
#include <e32base.h>
#include <e32std.h>
#include <tavoclientsession.h>
#include <tavoserver.h>

#include <gtest/gtest.h>

// Starts aServer under the toolkit server name of this process; returns
// what StartL left with.
inline TInt StartUnderServerName(TavoServer& aServer) {
  TFullName name;
  TavoServer::GetServerName(name);
  TRAPD(error, aServer.StartL(name));
  return error;
}

// This thread with a cleanup stack and a scheduler serves (RunClient of
// the platform's helpers) while client code runs in threads of its own.
class ServerThreadTest : public SchedulerTest {};

// A client session whose pipe the tests can see.
class TTestSession : public TavoClientSession {
public:
  const TMessagePipe* Pipe() const { return fMessagePipe; }
};

#endif
