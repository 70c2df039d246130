// libFuzzer target for the frames of sessions between processes, from both
// ends of a real connection. Bit 0 of the first byte picks the end:
//   0  the server's: the rest is what a client sends a server of this
//      process (its connect, its requests, any bytes), written whole, then
//      the client's side closes. The server connects version 1 clients,
//      and its sessions read, write, hold, panic and complete by the
//      request's function number.
//   1  the client's: the next byte gives the session's slots (bits 1 and
//      2) and its number of requests (bits 3 and 4), then two bytes per
//      request give its argument kinds (two bits each: an integer, an
//      8-bit constant descriptor, an 8-bit or a 16-bit writable one) and
//      their size; the rest is what the server sends: its first frame
//      answers the connect, everything after it follows the requests.
// Every connection must end, every request complete, every session go, and
// no read or write may leave its buffer.
#include <e32base.h>

#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../src/frame.h"
#include "../src/transport.h"

namespace {

std::atomic<TInt> gSessions{0};
TFileName gServerName;  // served here
TFileName gPeerName;    // served by the target's own frames
int gPeerListener = -1;
// The cleanup stacks of the client's and the server's threads, for the
// whole run.
CTrapCleanup* gClientCleanup = nullptr;
CTrapCleanup* gServerCleanup = nullptr;

// The server's sessions, by the request's function number: bits 0 and 1
// say what they do with it.
enum TAction { EComplete, ERead, EWrite, EHold };

class CFuzzSession : public CSession2 {
public:
  ~CFuzzSession() override {
    CompleteHeld(KErrCancel);
    --gSessions;
  }
  void ServiceL(const RMessage2& aMessage) override {
    CompleteHeld(KErrNone);
    const TInt function = aMessage.Function();
    switch (TAction(function & 3)) {
      case EComplete:
        aMessage.Complete(function);
        break;
      case ERead:
        aMessage.Complete(ReadAll(aMessage));
        break;
      case EWrite:
        aMessage.Complete(WriteAll(aMessage, (function >> 8) & 0x3FF, (function >> 20) & 0xF));
        break;
      case EHold:
        if (function & 4) {
          _LIT(KCategory, "TransportFuzz");
          aMessage.Panic(KCategory, function >> 3);
        }
        iHeld = aMessage;
        break;
    }
  }

private:
  static TInt ReadAll(const RMessage2& aMessage) {
    TInt total = 0;
    for (TInt i = 0; i < TIpcArgs::KMaxMessageArguments; ++i) {
      const TInt length = aMessage.GetDesLength(i);
      if (length < 0) {
        continue;
      }
      std::unique_ptr<TText16[]> units(new TText16[size_t(length) + 1]);
      TPtr8 narrow(reinterpret_cast<TUint8*>(units.get()), 0, length);
      TPtr16 wide(units.get(), 0, length);
      total += aMessage.Read(i, narrow) == KErrNone ? narrow.Length() : 0;
      total += aMessage.Read(i, wide) == KErrNone ? wide.Length() : 0;
    }
    return total;
  }
  static TInt WriteAll(const RMessage2& aMessage, TInt aLength, TInt aOffset) {
    std::vector<TUint8> bytes(size_t(aLength) + 1, 'w');
    std::vector<TText16> units(size_t(aLength) + 1, u'w');
    TInt result = KErrNone;
    for (TInt i = 0; i < TIpcArgs::KMaxMessageArguments; ++i) {
      const TInt narrow = aMessage.Write(i, TPtrC8(bytes.data(), aLength), aOffset);
      const TInt wide = aMessage.Write(i, TPtrC16(units.data(), aLength), aOffset);
      result = narrow == KErrNone || wide == KErrNone ? result : narrow;
    }
    return result;
  }
  void CompleteHeld(TInt aReason) {
    if (!iHeld.IsNull()) {
      iHeld.Complete(aReason);
      iHeld = RMessagePtr2();
    }
  }

  RMessagePtr2 iHeld;
};

class CFuzzServer : public CServer2 {
public:
  CFuzzServer() : CServer2(0) {}
  CSession2* NewSessionL(const TVersion& aVersion, const RMessage2&) const override {
    if (aVersion.iMajor != 1) {
      User::Leave(KErrNotSupported);
    }
    CSession2* session = new (ELeave) CFuzzSession;
    ++gSessions;
    return session;
  }
};

// The server's thread, for the whole run.
void Serve(std::promise<TInt>& aStarted) {
  gServerCleanup = CTrapCleanup::New();
  CActiveScheduler* scheduler = new CActiveScheduler;
  CActiveScheduler::Install(scheduler);
  CFuzzServer* server = new CFuzzServer;
  TRAPD(error, server->StartL(gServerName));
  aStarted.set_value(error);
  if (error == KErrNone) {
    CActiveScheduler::Start();
  }
}

TFileName Name(const char* aPrefix) {
  TFileName name;
  for (const char c : std::string(aPrefix) + std::to_string(getpid())) {
    name.Append(TChar(TUint(c)));
  }
  return name;
}

int Socket(const TDesC16& aName, sockaddr_un& aAddress, socklen_t& aLength) {
  if (ServerAddress(aName, aAddress, aLength) != KErrNone) {
    abort();
  }
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) {
    abort();
  }
  return socket;
}

// The fuzzer's timer interrupts calls that wait: they go on.
void SendAll(int aSocket, const uint8_t* aData, size_t aSize) {
  while (aSize > 0) {
    const ssize_t sent = send(aSocket, aData, aSize, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) {
      continue;
    }
    if (sent <= 0) {
      return;  // the other end has stopped reading
    }
    aData += sent;
    aSize -= size_t(sent);
  }
}

// Reads until the other end closes; a connection that stays open for ten
// seconds is a hang.
void ReadToEnd(int aSocket) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    pollfd ready = {aSocket, POLLIN, 0};
    const int waited = poll(&ready, 1, 100);
    if (waited < 0 && errno != EINTR) {
      abort();
    }
    if (waited <= 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        abort();
      }
      continue;
    }
    char buffer[4096];
    const ssize_t got = recv(aSocket, buffer, sizeof buffer, 0);
    if (got == 0 || (got < 0 && errno != EINTR)) {
      return;
    }
  }
}

// The threads of this process.
size_t Threads() {
  return size_t(
      std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator()));
}

// Waits until aDone holds; ten seconds without it are a hang.
template <typename TDone> void Await(TDone aDone) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!aDone()) {
    if (std::chrono::steady_clock::now() > deadline) {
      abort();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

void ServerEnd(const uint8_t* aData, size_t aSize) {
  sockaddr_un address;
  socklen_t length;
  const int socket = Socket(gServerName, address, length);
  while (connect(socket, reinterpret_cast<sockaddr*>(&address), length) != 0 && errno != EISCONN) {
    if (errno != EINTR) {
      abort();
    }
  }
  SendAll(socket, aData, aSize);
  shutdown(socket, SHUT_WR);
  ReadToEnd(socket);
  close(socket);
  Await([] { return gSessions.load() == 0; });
}

class RFuzzSession : public RSessionBase {
public:
  using RSessionBase::CreateSession;
  using RSessionBase::SendReceive;
};

// One request of the client's end with the descriptors it sends, each in
// a buffer of exactly its size.
struct TRequest {
  TRequest(TUint8 aKinds, TUint8 aSize) : iFunction(aKinds | aSize << 8) {
    const TInt size = aSize & 0x3F;
    for (TInt i = 0; i < TIpcArgs::KMaxMessageArguments; ++i) {
      switch ((aKinds >> (2 * i)) & 3) {
        case 0:
          iArgs.Set(i, TInt(aSize) * (i + 1));
          break;
        case 1:
          iBytes[i].reset(new TUint8[size_t(size) + 1]);
          std::memset(iBytes[i].get(), 'c', size_t(size));
          iConstant[i].Set(iBytes[i].get(), size);
          iArgs.Set(i, &iConstant[i]);
          break;
        case 2:
          iBytes[i].reset(new TUint8[size_t(size) + 1]);
          iNarrow[i].reset(new TPtr8(iBytes[i].get(), size / 2, size));
          iArgs.Set(i, iNarrow[i].get());
          break;
        case 3:
          iUnits[i].reset(new TText16[size_t(size) + 1]);
          iWide[i].reset(new TPtr16(iUnits[i].get(), size / 2, size));
          iArgs.Set(i, iWide[i].get());
          break;
      }
    }
  }
  TInt iFunction;
  TIpcArgs iArgs;
  TRequestStatus iStatus;
  std::unique_ptr<TUint8[]> iBytes[TIpcArgs::KMaxMessageArguments];
  std::unique_ptr<TText16[]> iUnits[TIpcArgs::KMaxMessageArguments];
  TPtrC8 iConstant[TIpcArgs::KMaxMessageArguments];
  std::unique_ptr<TPtr8> iNarrow[TIpcArgs::KMaxMessageArguments];
  std::unique_ptr<TPtr16> iWide[TIpcArgs::KMaxMessageArguments];
};

// The server's side of the client's end: answers the connect with the
// first frame of aStream, reads the requests the client says it sent and
// answers them with the rest.
void PeerServer(std::string aStream, std::future<TInt> aSent) {
  int socket;
  while ((socket = accept4(gPeerListener, nullptr, nullptr, SOCK_CLOEXEC)) < 0) {
    if (errno != EINTR) {
      abort();
    }
  }
  std::vector<TUint8> frame;
  ReadFrame(socket, frame);  // the connect
  const uint8_t* const bytes = reinterpret_cast<const uint8_t*>(aStream.data());
  TUint32 first = 0;
  if (aStream.size() >= sizeof first) {
    std::memcpy(&first, bytes, sizeof first);
  }
  const bool whole = aStream.size() >= sizeof first && first <= aStream.size() - sizeof first;
  const size_t answer = whole ? sizeof first + first : aStream.size();
  SendAll(socket, bytes, answer);
  if (whole) {
    for (TInt sent = aSent.get(); sent > 0 && ReadFrame(socket, frame); --sent) {
    }
    SendAll(socket, bytes + answer, aStream.size() - answer);
  }
  shutdown(socket, SHUT_WR);
  ReadToEnd(socket);
  close(socket);
}

void ClientEnd(const uint8_t* aData, size_t aSize) {
  const TUint8 setup = aSize > 1 ? aData[1] : 0;
  const TInt slots = (setup >> 1) & 3;
  const TInt count = (setup >> 3) & 3;
  size_t at = 2;
  std::vector<std::unique_ptr<TRequest>> requests;
  for (TInt i = 0; i < count; ++i, at += 2) {
    requests.emplace_back(new TRequest(at < aSize ? aData[at] : 0, at + 1 < aSize ? aData[at + 1] : 0));
  }
  const std::string stream(reinterpret_cast<const char*>(aData) + std::min(at, aSize), aSize - std::min(at, aSize));
  std::promise<TInt> sent;
  std::thread peer(PeerServer, stream, sent.get_future());
  RFuzzSession session;
  if (session.CreateSession(gPeerName, TVersion(1, 0, 0), slots) != KErrNone) {
    sent.set_value(0);
  } else {
    TInt pending = 0;  // the others failed at once, without a frame
    for (const auto& request : requests) {
      session.SendReceive(request->iFunction, request->iArgs, request->iStatus);
      pending += request->iStatus.Int() == KRequestPending ? 1 : 0;
    }
    sent.set_value(pending);
    for (const auto& request : requests) {
      User::WaitForRequest(request->iStatus);
    }
    session.Close();
  }
  peer.join();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gClientCleanup = CTrapCleanup::New();
  gServerName = Name("TransportFuzz");
  gPeerName = Name("TransportFuzzPeer");
  std::promise<TInt> started;
  std::thread(Serve, std::ref(started)).detach();
  if (started.get_future().get() != KErrNone) {
    abort();
  }
  sockaddr_un address;
  socklen_t length;
  gPeerListener = Socket(gPeerName, address, length);
  if (bind(gPeerListener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(gPeerListener, 4) != 0) {
    abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  // The threads of the run: the fuzzer's, the server's and its acceptor.
  static const size_t threads = Threads();
  if (aSize == 0) {
    return 0;
  }
  if (aData[0] & 1) {
    ClientEnd(aData, aSize);
  } else {
    ServerEnd(aData + 1, aSize - 1);
  }
  // The threads of the input's connections end before it counts as done,
  // so that what they hold is freed by then.
  Await([] { return Threads() <= threads; });
  return 0;
}
