// Sessions between processes.
//
// A server listens on an abstract AF_UNIX stream socket named after the
// phone (kernel.h) and the server's name, so that the name is bound once
// among the phone's processes. Each accepted connection is one session,
// served by a thread of the server's process that turns the client's
// frames into messages in the server's queue; its completions go back as
// frames, read by a thread of the client's process that completes the
// client's requests. Both sides check that the other runs as the same user.
//
// Descriptors travel by value: a message carries the contents of its
// descriptor arguments (and the maximum length of the writable ones), the
// server reads and writes copies of them through RMessagePtr2, and the
// completion carries the writable ones back into the client's descriptors.
// A message carries at most KMaxMessageData bytes of descriptor data,
// counting the writable ones at their maximum length.
//
// A server serves at most KMaxConnections connections at once, each with a
// thread of its own; a connection beyond them is refused at once, its
// connect answered with KErrServerBusy, so that clients that never finish
// a frame cannot make the server's process start threads without end.
#ifndef EUSER_SRC_TRANSPORT_H
#define EUSER_SRC_TRANSPORT_H

#include "ipc.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <thread>

const TInt KMaxMessageData = 1 << 20;
const size_t KMaxConnections = 64;

class CRemoteServerEnd;

class CServerTransport {
public:
  // Binds the name; KErrAlreadyExists when a process of the phone has it.
  static TInt Listen(const TDesC16& aName, CServerLink& aServer, CServerTransport*& aTransport);
  ~CServerTransport();
  // Stops accepting and ends every connection; their threads deliver what
  // they have to the closed server and end.
  void Stop();

private:
  CServerTransport(CServerLink& aServer, int aListener, int aWakeRead, int aWakeWrite);
  void Accept();
  void Remove(CRemoteServerEnd& aConnection);

  CServerLink& iServer;
  int iListener;
  const int iWakeRead;
  const int iWakeWrite;
  std::thread iAcceptor;
  std::mutex iLock;  // guards iConnections
  std::vector<CRemoteServerEnd*> iConnections;
};

// Connects to the server of that name in another process of the phone:
// KErrNotFound when no process has it, KErrPermissionDenied when the
// process that has it runs as another user, else the server's answer.
TInt ConnectToServer(const TDesC16& aName, const TVersion& aVersion, TInt aSlots, CClientSessionEnd*& aEnd);

// The socket address of a server name of this phone.
TInt ServerAddress(const TDesC16& aName, sockaddr_un& aAddress, socklen_t& aLength);

// The names of the phone's servers, in every process, in name order.
std::vector<std::u16string> PublishedServerNames();

#endif
