// Sessions between processes: the server's listening socket and
// connections and the client's end, which talk in the frames of frame.h.
#include "transport.h"

#include "frame.h"
#include "kernel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <variant>

namespace {

// Highest slot count a connect frame may ask for; Connect refuses any count outside 0 to
// KMaxSlots.
const TInt KMaxSlots = 255;

// The peer of a connected socket, when it runs as the current user.
TBool PeerOfSameUser(int aSocket, pid_t& aPid) {
  // SO_PEERCRED gives the uid and pid of the peer. The socket is refused when the lookup fails or
  // the uid is not this process's effective uid. aPid is set only on success.
  ucred credentials;
  socklen_t size = sizeof credentials;
  if (getsockopt(aSocket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || credentials.uid != geteuid()) {
    return EFalse;
  }
  aPid = credentials.pid;
  return ETrue;
}

// Only EDes8 and EDes16 carry a maximum length in the request and come back with contents in the
// completion.
TBool IsWritable(TIpcArgs::TArgType aType) { return aType == TIpcArgs::EDes8 || aType == TIpcArgs::EDes16; }
TInt UnitSize(TIpcArgs::TArgType aType) { return aType == TIpcArgs::EDesC16 || aType == TIpcArgs::EDes16 ? 2 : 1; }

// The argument slot holds a 32-bit value that Address32::ToAddress turns back into the
// descriptor's address, so the caller must pick TDescriptor to match the slot's type.
template <typename TDescriptor> TDescriptor& ClientDescriptor(const TIpcArgs& aArgs, TInt aIndex) {
  return *static_cast<TDescriptor*>(Address32::ToAddress(TUint32(aArgs.iArgs[aIndex])));
}

// The request's arguments; KErrTooBig when their data would exceed the
// limit. A null descriptor travels as the integer 0.
TInt PutArguments(TFrameWriter& aFrame, const TIpcArgs& aArgs, TIpcArgs::TArgType (&aSent)[4]) {
  // Counts the bytes reserved over all four arguments, not just the bytes sent: two EDes16
  // arguments with MaxLength 100 use 400 bytes of it.
  size_t budget = KMaxMessageData;
  for (TInt i = 0; i < TIpcArgs::KMaxMessageArguments; ++i) {
    // A zero argument goes out as EUnspecified whatever its declared type, so the server sees the
    // integer 0 and no descriptor; aSent records this for WriteBack.
    TIpcArgs::TArgType type = aArgs.iArgs[i] ? aArgs.iTypes[i] : TIpcArgs::EUnspecified;
    aSent[i] = type;
    aFrame.Put(type);
    if (type == TIpcArgs::EUnspecified) {
      // Integers take the word a descriptor uses for its length, which is where GetArguments reads
      // them back.
      aFrame.Put(TUint32(aArgs.iArgs[i]));
      continue;
    }
    const TInt length = type == TIpcArgs::EDesC8 || type == TIpcArgs::EDes8
                            ? ClientDescriptor<const TDesC8>(aArgs, i).Length()
                            : ClientDescriptor<const TDesC16>(aArgs, i).Length();
    // Read-only descriptors reserve their length; writable ones reserve their maximum length
    // below, because the server's copy must be able to grow to it.
    TInt reserved = length;
    aFrame.Put(TUint32(length));
    if (type == TIpcArgs::EDes8) {
      reserved = ClientDescriptor<TDes8>(aArgs, i).MaxLength();
    } else if (type == TIpcArgs::EDes16) {
      reserved = ClientDescriptor<TDes16>(aArgs, i).MaxLength();
    }
    // Per descriptor the frame holds type, length, the maximum length for writable ones only, then
    // the units.
    if (IsWritable(type)) {
      aFrame.Put(TUint32(reserved));
    }
    // An EDes16 with MaxLength 50 costs 100 bytes here, even when only its Length units are sent.
    const size_t bytes = size_t(reserved) * UnitSize(type);
    if (bytes > budget) {
      // The caller discards the partly written frame, so stopping midway leaves nothing behind.
      return KErrTooBig;
    }
    budget -= bytes;
    // Only Length units travel; an EDes8 or EDes16 is read through its const base class.
    if (UnitSize(type) == 1) {
      aFrame.PutUnits(ClientDescriptor<const TDesC8>(aArgs, i));
    } else {
      aFrame.PutUnits(ClientDescriptor<const TDesC16>(aArgs, i));
    }
  }
  return KErrNone;
}

// The server's copies of a request's descriptors.
class CRemoteMessage : public CMessageRecord {
public:
  // Reads the arguments of a request frame and points the message's
  // arguments at the copies.
  TBool GetArguments(TFrameReader& aFrame) {
    // Mirrors the client's budget, so a frame that claims more reserved data than PutArguments
    // would allow is refused.
    size_t budget = KMaxMessageData;
    for (TInt i = 0; i < TIpcArgs::KMaxMessageArguments; ++i) {
      TUint32 type;
      TUint32 length;
      TUint32 maxLength = 0;
      // For an integer argument the second word is its value, read into length.
      if (!aFrame.Get(type) || !aFrame.Get(length)) {
        return EFalse;
      }
      if (type == TIpcArgs::EUnspecified) {
        iArgs.Set(i, TInt(length));
        continue;
      }
      if (type > TIpcArgs::EDes16) {
        return EFalse;
      }
      const TIpcArgs::TArgType kind = TIpcArgs::TArgType(type);
      // A read-only copy gets exactly its length as its maximum.
      maxLength = length;
      if (IsWritable(kind) && !aFrame.Get(maxLength)) {
        return EFalse;
      }
      // Dividing the budget instead of multiplying maxLength keeps the test from overflowing: with
      // 100 bytes left, a 16-bit copy may reserve at most 50 units.
      if (length > maxLength || maxLength > TUint32(KMaxDescriptorLength) || maxLength > budget / UnitSize(kind)) {
        return EFalse;
      }
      budget -= size_t(maxLength) * UnitSize(kind);
      if (UnitSize(kind) == 1 ? !GetCopy(aFrame, i, kind, length, maxLength, iBytes[i])
                              : !GetCopy(aFrame, i, kind, length, maxLength, iUnits[i])) {
        return EFalse;
      }
    }
    // Trailing bytes make the whole request invalid, which ends the connection.
    return aFrame.AtEnd();
  }

  // The completion, with the contents of the writable copies.
  void PutCompletion(TFrameWriter& aFrame, TInt aReason) const {
    // Kind, request id, reason, then for each writable copy in argument order its length and
    // units: the order WriteBack reads them in.
    aFrame.Put(EFrameComplete);
    aFrame.Put(iId);
    aFrame.Put(TUint32(aReason));
    for (TInt i = 0; i < TIpcArgs::KMaxMessageArguments; ++i) {
      // Only TPtr8 and TPtr16 copies are writable; TPtrC copies and unused monostate slots add
      // nothing.
      if (const TPtr8* des = std::get_if<TPtr8>(&iCopies[i])) {
        aFrame.Put(TUint32(des->Length()));
        aFrame.PutUnits(*des);
      } else if (const TPtr16* des = std::get_if<TPtr16>(&iCopies[i])) {
        aFrame.Put(TUint32(des->Length()));
        aFrame.PutUnits(*des);
      }
    }
  }

  // The client's request id; Request refuses 0, which only a connect answer uses.
  TUint32 iId = 0;

private:
  template <typename T>
  TBool GetCopy(TFrameReader& aFrame, TInt aIndex, TIpcArgs::TArgType aKind, TUint32 aLength, TUint32 aMaxLength,
                std::vector<T>& aData) {
    // The sent units are read first; the resize then grows the buffer to the maximum length so a
    // writable copy can be lengthened in place.
    if (!aFrame.GetUnits(aLength, aData)) {
      return EFalse;
    }
    aData.resize(std::max<TUint32>(aMaxLength, 1));  // never a null buffer
    typedef typename TDesFamily<T>::TPtrC TPtrC;
    typedef typename TDesFamily<T>::TPtr TPtr;
    if (IsWritable(aKind)) {
      // The copies point into iBytes or iUnits, so those vectors must not be resized after this
      // while the message is alive.
      iArgs.Set(aIndex, &iCopies[aIndex].template emplace<TPtr>(aData.data(), TInt(aLength), TInt(aMaxLength)));
    } else {
      iArgs.Set(aIndex, &iCopies[aIndex].template emplace<TPtrC>(aData.data(), TInt(aLength)));
    }
    return ETrue;
  }

  // Per-argument storage, 8-bit and 16-bit, and the descriptor that the message's arguments point
  // at.
  std::vector<TText8> iBytes[TIpcArgs::KMaxMessageArguments];
  std::vector<TText16> iUnits[TIpcArgs::KMaxMessageArguments];
  std::variant<std::monostate, TPtrC8, TPtr8, TPtrC16, TPtr16> iCopies[TIpcArgs::KMaxMessageArguments];
};

// The server's answer to a connect: the completion with id 0.
TFrameWriter ConnectCompletion(TInt aReason) {
  // Request ids start at 1, so id 0 marks the answer to a connect.
  TFrameWriter frame;
  frame.Put(EFrameComplete);
  frame.Put(0);
  frame.Put(TUint32(aReason));
  return frame;
}

// Answers a connection that is not served, which the client reads even
// when its own connect frame no longer reaches this end.
void Refuse(int aSocket, TInt aReason) {
  // A local lock suffices because this socket never reached a connection object that could write
  // to it.
  std::mutex writeLock;
  WriteFrame(aSocket, writeLock, ConnectCompletion(aReason));
  close(aSocket);
}

}  // namespace

// Builds an abstract-namespace address: the leading byte of sun_path stays zero, the encoded path
// follows with no terminator, and aLength counts only the bytes used, so a 20-character path gives
// offsetof(sun_path) + 21.
TInt ServerAddress(const TDesC16& aName, sockaddr_un& aAddress, socklen_t& aLength) {
  std::string name;
  const TInt error = EncodeKernelName(aName, name);
  if (error != KErrNone) {
    return error;
  }
  const std::string path = KernelScope() + '/' + name;
  if (path.size() + 1 > sizeof aAddress.sun_path) {
    return KErrBadName;
  }
  aAddress = sockaddr_un();
  aAddress.sun_family = AF_UNIX;
  std::memcpy(aAddress.sun_path + 1, path.data(), path.size());  // abstract: a leading zero
  aLength = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
  return KErrNone;
}

// The server's end of one connection.
class CRemoteServerEnd final : public CServerSessionEnd {
public:
  CRemoteServerEnd(int aSocket, pid_t aClient) : iSocket(aSocket), iClient(aClient) {}

  // The connection's thread: the connect, then the requests until the
  // client goes.
  void Serve(CServerLink& aServer) {
    std::vector<TUint8> frame;
    // Requests are read only after a successful connect; any failed read or frame that does not
    // parse ends the loop.
    const TBool connected = ReadFrame(iSocket, frame) && Connect(aServer, frame);
    while (connected && ReadFrame(iSocket, frame) && Request(aServer, frame)) {
    }
    // The shutdown lets the client's reading thread see the connection end.
    Shutdown();  // also when the client's frame did not parse
    if (!connected) {
      return;
    }
    // A disconnect is delivered only for a session the server accepted.
    iDisconnect.iKind = EMessageDisconnect;
    iDisconnect.iSession = this;
    aServer.Deliver(iDisconnect);  // a server that is gone has deleted the session
  }

  void Shutdown() { shutdown(iSocket, SHUT_RDWR); }

  void Complete(CMessageRecord& aMessage, TInt aReason) override {
    if (aMessage.iKind == EMessageConnect) {
      // The answer is written before the signal; Connect then reads iConnectResult on the
      // connection's thread.
      WriteFrame(iSocket, iWriteLock, ConnectCompletion(aReason));
      iConnectResult = aReason;
      // A refused connection's thread releases this end as soon as it is
      // woken: nothing of it is touched after the signal.
      iConnected.Signal();
      return;
    }
    // Request messages reach this point as CRemoteMessage objects made by Request.
    CRemoteMessage* message = static_cast<CRemoteMessage*>(&aMessage);
    TFrameWriter frame;
    message->PutCompletion(frame, aReason);
    WriteFrame(iSocket, iWriteLock, frame);  // a client that has gone misses it
    delete message;
    // The reference the message took in Request is dropped last, since it may delete this end.
    iOutstanding.fetch_sub(1, std::memory_order_relaxed);
    Release();  // the message's
  }

  // The category is cut to 16 units, the most the client's Handle accepts.
  void SetPanicked(const TDesC16& aCategory, TInt aReason) override {
    TFrameWriter frame;
    frame.Put(EFramePanic);
    frame.Put(TUint32(aReason));
    const TPtrC16 category = aCategory.Left(16);
    frame.Put(TUint32(category.Length()));
    frame.PutUnits(category);
    WriteFrame(iSocket, iWriteLock, frame);
  }

  TProcessId ClientProcessId() const override { return TProcessId(TUint64(iClient)); }

private:
  // Private: an end is deleted only through Release.
  ~CRemoteServerEnd() { close(iSocket); }

  // A connect frame holds the kind, the version's major, minor and build, and the slot count, with
  // nothing after.
  TBool Connect(CServerLink& aServer, const std::vector<TUint8>& aFrame) {
    TFrameReader reader(aFrame);
    TUint32 kind;
    TInt major, minor, build;
    if (!reader.Get(kind) || kind != EFrameConnect || !reader.Get(major) || !reader.Get(minor) || !reader.Get(build) ||
        !reader.Get(iSlots) || !reader.AtEnd() || iSlots < 0 || iSlots > KMaxSlots) {
      return EFalse;
    }
    iConnect.iKind = EMessageConnect;
    iConnect.iVersion = TVersion(major, minor, build);
    iConnect.iSession = this;
    // When delivery fails the connect completes here, so the Wait below still returns.
    if (aServer.Deliver(iConnect) != KErrNone) {
      Complete(iConnect, KErrServerTerminated);
    }
    // Blocks the connection's thread until the server completes the connect.
    iConnected.Wait();
    return iConnectResult == KErrNone;
  }

  // A request into the server's queue. A client keeps to its slots and
  // one synchronous message; more ends the connection.
  TBool Request(CServerLink& aServer, const std::vector<TUint8>& aFrame) {
    TFrameReader reader(aFrame);
    TUint32 kind;
    CRemoteMessage* message = new (std::nothrow) CRemoteMessage;
    if (!message || !reader.Get(kind) || kind != EFrameRequest || !reader.Get(message->iId) || message->iId == 0 ||
        !reader.Get(message->iFunction) || !message->GetArguments(reader) ||
        iOutstanding.load(std::memory_order_relaxed) > iSlots) {
      delete message;
      return EFalse;
    }
    iOutstanding.fetch_add(1, std::memory_order_relaxed);
    message->iSession = this;
    // Held until Complete releases it, so the end outlives every message that names it.
    AddRef();  // the message's, until completed
    if (aServer.Deliver(*message) != KErrNone) {
      // An undeliverable request is answered with KErrServerTerminated, but the connection goes
      // on.
      Complete(*message, KErrServerTerminated);
    }
    return ETrue;
  }

  const int iSocket;
  const pid_t iClient;
  std::mutex iWriteLock;
  TInt iSlots = 0;
  std::atomic<TInt> iOutstanding{0};
  CMessageRecord iConnect;
  CMessageRecord iDisconnect;
  TCountingSemaphore iConnected;
  // Starts as KErrServerTerminated and holds the connect's reason once Complete has run.
  TInt iConnectResult = KErrServerTerminated;
};

// The client's end of a connection.
class CRemoteClientEnd final : public CClientSessionEnd {
public:
  CRemoteClientEnd(int aSocket, pid_t aServer, TInt aSlots) : iSocket(aSocket), iServer(aServer), iSlots(aSlots) {}

  // The connection's thread: completions until the connection ends, then
  // KErrServerTerminated for every request still open.
  void Run() {
    std::vector<TUint8> frame;
    // Stops at the end of the connection or the first frame Handle rejects.
    while (ReadFrame(iSocket, frame) && Handle(frame)) {
    }
    shutdown(iSocket, SHUT_RDWR);  // also when the server's frame did not parse
    std::map<TUint32, TPending> open;
    {
      // iDead is set and the open requests taken under one lock, so a later Send fails instead of
      // adding a request nobody would finish.
      std::lock_guard lock(iLock);
      iDead = ETrue;
      open.swap(iPending);
    }
    // Finish is called outside iLock because it takes the lock itself for the slot count.
    for (auto& [id, pending] : open) {
      Finish(pending, KErrServerTerminated);
    }
  }

  TInt SendInSlot(TInt aFunction, const TIpcArgs& aArgs, TRequestStatus* aStatus) override {
    return Send(aFunction, aArgs, aStatus, ETrue);
  }

  TInt SendReceive(TInt aFunction, const TIpcArgs& aArgs) override {
    // Synchronous calls take no slot; the status lives on the stack until the wait returns.
    TRequestStatus status = KRequestPending;
    const TInt error = Send(aFunction, aArgs, &status, EFalse);
    if (error != KErrNone) {
      return error;
    }
    User::WaitForRequest(status);
    return status.Int();
  }

  void Disconnect() override {
    // The exchange makes the shutdown happen once; the reading thread then finishes every open
    // request with KErrServerTerminated.
    if (!iDisconnected.exchange(true)) {
      shutdown(iSocket, SHUT_RDWR);
    }
  }

  TBool Panicked(TDes16& aCategory, TInt& aReason) override {
    std::lock_guard lock(iLock);
    if (iPanicked) {
      // The stored category is cut to fit aCategory.
      aCategory.Copy(ToDes(iPanicCategory).Left(aCategory.MaxLength()));
      aReason = iPanicReason;
    }
    return iPanicked;
  }

  TProcessId ServerProcessId() const override { return TProcessId(TUint64(iServer)); }

private:
  // The copied TIpcArgs lets WriteBack find the client's descriptors; iSent holds the types as
  // sent, with null arguments as EUnspecified.
  struct TPending {
    CThreadRecord* iClient;   // with a reference
    TRequestStatus* iStatus;  // null for a Send
    TIpcArgs iArgs;
    TIpcArgs::TArgType iSent[TIpcArgs::KMaxMessageArguments];
    TBool iInSlot;
  };

  ~CRemoteClientEnd() { close(iSocket); }

  TInt Send(TInt aFunction, const TIpcArgs& aArgs, TRequestStatus* aStatus, TBool aInSlot) {
    TPending pending{&CThreadRecord::Current(), aStatus, aArgs, {}, aInSlot};
    TFrameWriter arguments;
    // Arguments are encoded before the lock, so a KErrTooBig takes no slot, id or reference.
    TInt error = PutArguments(arguments, aArgs, pending.iSent);
    if (error != KErrNone) {
      return error;
    }
    TUint32 id;
    {
      std::lock_guard lock(iLock);
      if (iDead || iPanicked) {
        return KErrServerTerminated;
      }
      // Only SendInSlot requests count against the slots requested at connect.
      if (aInSlot && iSlotsUsed == iSlots) {
        return KErrServerBusy;
      }
      iSlotsUsed += aInSlot ? 1 : 0;
      // Ids wrap after the largest 32-bit value back to 1, skipping 0.
      if (++iLastId == 0) {
        ++iLastId;  // 0 answers the connect
      }
      id = iLastId;
      // Released by Finish, or below when the frame could not be sent.
      pending.iClient->AddRef();
      iPending.emplace(id, pending);
    }
    TFrameWriter frame;
    frame.Put(EFrameRequest);
    frame.Put(id);
    frame.Put(TUint32(aFunction));
    frame.PutBytes(arguments.Bytes().data(), arguments.Bytes().size());
    // Written outside iLock so completions can be handled meanwhile; iWriteLock keeps concurrent
    // frames whole.
    if (WriteFrame(iSocket, iWriteLock, frame)) {
      return KErrNone;
    }
    // Not sent: unless the connection's thread has already completed it
    // with the end of the connection, it fails here.
    std::lock_guard lock(iLock);
    auto unsent = iPending.find(id);
    // The reading thread has already completed the request, so reporting an error as well would
    // complete it twice.
    if (unsent == iPending.end()) {
      return KErrNone;
    }
    iSlotsUsed -= aInSlot ? 1 : 0;
    unsent->second.iClient->Release();
    iPending.erase(unsent);
    return KErrServerTerminated;
  }

  // An unparsable frame or an id with no open request returns EFalse, which ends the connection.
  TBool Handle(const std::vector<TUint8>& aFrame) {
    TFrameReader reader(aFrame);
    TUint32 kind;
    if (!reader.Get(kind)) {
      return EFalse;
    }
    // A panic is stored and the connection goes on; later sends fail with KErrServerTerminated.
    if (kind == EFramePanic) {
      TInt reason;
      TUint32 length;
      std::vector<TText16> category;
      if (!reader.Get(reason) || !reader.Get(length) || length > 16 || !reader.GetUnits(length, category) ||
          !reader.AtEnd()) {
        return EFalse;
      }
      std::lock_guard lock(iLock);
      iPanicked = ETrue;
      iPanicCategory.assign(category.begin(), category.end());
      iPanicReason = reason;
      return ETrue;
    }
    TUint32 id;
    TInt reason;
    if (kind != EFrameComplete || !reader.Get(id) || !reader.Get(reason)) {
      return EFalse;
    }
    TPending pending;
    {
      std::lock_guard lock(iLock);
      auto found = iPending.find(id);
      if (found == iPending.end()) {
        return EFalse;
      }
      // The request leaves the map under the lock, so Run cannot finish it a second time.
      pending = found->second;
      iPending.erase(found);
    }
    const TBool valid = WriteBack(reader, pending);
    // Contents that fail to parse complete the request with KErrServerTerminated and end the
    // connection.
    Finish(pending, valid ? reason : KErrServerTerminated);
    return valid;
  }

  // Copies what the server wrote into the client's writable descriptors,
  // never past their own maximum length.
  static TBool WriteBack(TFrameReader& aFrame, const TPending& aPending) {
    // Walks the arguments in PutCompletion's order, skipping those iSent marks as not writable.
    for (TInt i = 0; i < TIpcArgs::KMaxMessageArguments; ++i) {
      if (!IsWritable(aPending.iSent[i])) {
        continue;
      }
      TUint32 length;
      if (!aFrame.Get(length)) {
        return EFalse;
      }
      if (aPending.iSent[i] == TIpcArgs::EDes8) {
        if (!CopyInto(aFrame, length, ClientDescriptor<TDes8>(aPending.iArgs, i))) {
          return EFalse;
        }
      } else if (!CopyInto(aFrame, length, ClientDescriptor<TDes16>(aPending.iArgs, i))) {
        return EFalse;
      }
    }
    return aFrame.AtEnd();
  }

  // T is the descriptor's unit type; a length beyond the target's maximum rejects the completion
  // before anything is copied.
  template <typename TDes> static TBool CopyInto(TFrameReader& aFrame, TUint32 aLength, TDes& aTarget) {
    typedef typename std::remove_cv_t<std::remove_reference_t<decltype(aTarget[0])>> T;
    std::vector<T> units;
    if (aLength > TUint32(aTarget.MaxLength()) || !aFrame.GetUnits(aLength, units)) {
      return EFalse;
    }
    aTarget.Copy(typename TDesFamily<T>::TPtrC(units.data(), TInt(aLength)));
    return ETrue;
  }

  void Finish(TPending& aPending, TInt aReason) {
    if (aPending.iInSlot) {
      std::lock_guard lock(iLock);
      --iSlotsUsed;
    }
    // Completes on the thread that sent the request, then drops the reference Send took.
    aPending.iClient->RequestComplete(aPending.iStatus, aReason);
    aPending.iClient->Release();
  }

  const int iSocket;
  const pid_t iServer;
  const TInt iSlots;
  std::atomic<bool> iDisconnected{false};
  std::mutex iWriteLock;
  std::mutex iLock;  // guards the fields below
  TBool iDead = EFalse;
  TBool iPanicked = EFalse;
  std::u16string iPanicCategory;
  TInt iPanicReason = 0;
  TInt iSlotsUsed = 0;
  TUint32 iLastId = 0;
  std::map<TUint32, TPending> iPending;
};

// CServerTransport

CServerTransport::CServerTransport(CServerLink& aServer, int aListener, int aWakeRead, int aWakeWrite)
    : iServer(aServer), iListener(aListener), iWakeRead(aWakeRead), iWakeWrite(aWakeWrite) {}

// Binding fails when another listener holds the name; every descriptor opened so far is closed on
// any failure.
TInt CServerTransport::Listen(const TDesC16& aName, CServerLink& aServer, CServerTransport*& aTransport) {
  sockaddr_un address;
  socklen_t length;
  TInt error = ServerAddress(aName, address, length);
  if (error != KErrNone) {
    return error;
  }
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int wake[2] = {-1, -1};
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listener, SOMAXCONN) != 0 || pipe2(wake, O_CLOEXEC) != 0) {
    error = ErrorFromErrno(errno);
    for (const int fd : {listener, wake[0], wake[1]}) {
      if (fd >= 0) {
        close(fd);
      }
    }
    return error;
  }
  aTransport = new CServerTransport(aServer, listener, wake[0], wake[1]);
  // The acceptor starts only once the transport is fully built.
  aTransport->iAcceptor = std::thread(&CServerTransport::Accept, aTransport);
  return KErrNone;
}

CServerTransport::~CServerTransport() {
  // Stop has already closed the listener and set it to -1.
  if (iListener >= 0) {
    close(iListener);
  }
  close(iWakeRead);
  close(iWakeWrite);
}

void CServerTransport::Stop() {
  const char stop = 0;
  // One byte on the wake pipe makes the acceptor's poll return.
  while (write(iWakeWrite, &stop, 1) < 0 && errno == EINTR) {
  }
  // Joined before the listener is closed, so Accept never polls a closed descriptor.
  iAcceptor.join();
  close(iListener);  // the name is free from here on
  iListener = -1;
  std::lock_guard lock(iLock);
  // Each shutdown ends that connection's Serve, which then delivers its disconnect and removes
  // itself.
  for (CRemoteServerEnd* connection : iConnections) {
    connection->Shutdown();
  }
}

void CServerTransport::Accept() {
  for (;;) {
    pollfd fds[2] = {{iListener, POLLIN, 0}, {iWakeRead, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;
    }
    // The wake pipe wins even when a connection is also waiting.
    if (fds[1].revents) {
      return;
    }
    const int socket = accept4(iListener, nullptr, nullptr, SOCK_CLOEXEC);
    pid_t client;
    if (socket < 0) {
      continue;
    }
    // A peer of another user is closed without an answer.
    if (!PeerOfSameUser(socket, client)) {
      close(socket);
      continue;
    }
    CRemoteServerEnd* connection = nullptr;
    {
      std::lock_guard lock(iLock);
      // Connections past KMaxConnections get KErrServerBusy and are closed.
      if (iConnections.size() < KMaxConnections) {
        connection = new CRemoteServerEnd(socket, client);  // the thread's reference
        iConnections.push_back(connection);
      }
    }
    if (!connection) {
      Refuse(socket, KErrServerBusy);
      continue;
    }
    iServer.AddRef();  // the thread's, which keeps this transport too
    // The thread removes its end from the list before dropping the end's reference, and drops the
    // server's reference last.
    std::thread([this, connection] {
      connection->Serve(iServer);
      Remove(*connection);
      connection->Release();
      iServer.Release();
    }).detach();
  }
}

void CServerTransport::Remove(CRemoteServerEnd& aConnection) {
  std::lock_guard lock(iLock);
  std::erase(iConnections, &aConnection);
}

namespace {

// The server's answer to a connect: the completion with id 0.
TInt ConnectAnswer(const std::vector<TUint8>& aFrame) {
  // Anything but a completion with id 0 and nothing after counts as KErrServerTerminated.
  TFrameReader reader(aFrame);
  TUint32 kind;
  TUint32 id;
  TInt reason;
  if (!reader.Get(kind) || kind != EFrameComplete || !reader.Get(id) || id != 0 || !reader.Get(reason) ||
      !reader.AtEnd()) {
    return KErrServerTerminated;
  }
  return reason;
}

// The inverse of EncodeKernelName; empty when aText is not such a name.
std::u16string DecodeKernelName(const std::string& aText) {
  // A '%' must be followed by four hex digits that make one UTF-16 unit, so "%0041" gives 'A'; any
  // other byte becomes one unit.
  std::u16string name;
  for (size_t i = 0; i < aText.size(); ++i) {
    if (aText[i] != '%') {
      name += char16_t(static_cast<unsigned char>(aText[i]));
      continue;
    }
    // The size test refuses a '%' with fewer than four characters after it.
    if (aText.size() - i <= 4 || !std::all_of(aText.begin() + i + 1, aText.begin() + i + 5,
                                              [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
      return std::u16string();
    }
    name += char16_t(std::stoul(aText.substr(i + 1, 4), nullptr, 16));
    i += 4;
  }
  return name;
}

}  // namespace

TInt ConnectToServer(const TDesC16& aName, const TVersion& aVersion, TInt aSlots, CClientSessionEnd*& aEnd) {
  sockaddr_un address;
  socklen_t length;
  TInt error = ServerAddress(aName, address, length);
  if (error != KErrNone) {
    // A name that cannot be encoded names no server, so it reads as KErrNotFound.
    return error == KErrBadName ? KErrNotFound : error;
  }
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) {
    return ErrorFromErrno(errno);
  }
  pid_t server = 0;
  if (connect(socket, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    // No listener under the address means no such server.
    error = errno == ECONNREFUSED || errno == ENOENT ? KErrNotFound : ErrorFromErrno(errno);
  } else if (!PeerOfSameUser(socket, server)) {
    error = KErrPermissionDenied;
  } else {
    // A local lock is enough while no other thread has the socket.
    std::mutex writeLock;
    TFrameWriter connect;
    // Kind, major, minor, build and slots: the words Connect reads.
    for (const TInt word :
         {TInt(EFrameConnect), TInt(aVersion.iMajor), TInt(aVersion.iMinor), TInt(aVersion.iBuild), aSlots}) {
      connect.Put(TUint32(word));
    }
    // A server that refuses the connection may close it before the connect
    // frame gets there: its answer is read all the same.
    WriteFrame(socket, writeLock, connect);
    std::vector<TUint8> answer;
    // The answer is read whatever the write returned.
    error = ReadFrame(socket, answer) ? ConnectAnswer(answer) : KErrServerTerminated;
  }
  if (error != KErrNone) {
    close(socket);
    return error;
  }
  CRemoteClientEnd* end = new CRemoteClientEnd(socket, server, aSlots);
  // The reading thread's reference, released when Run returns.
  end->AddRef();  // the thread's
  std::thread([end] {
    end->Run();
    end->Release();
  }).detach();
  aEnd = end;
  return KErrNone;
}

std::vector<std::u16string> PublishedServerNames() {
  // Listening sockets of this phone: "@<scope>/<name>" in the last column.
  const std::string prefix = '@' + KernelScope() + '/';
  // Only lines whose flags column equals KListening and whose path has this scope's prefix are
  // used.
  const std::string KListening = "00010000";
  std::set<std::u16string> names;
  std::ifstream sockets("/proc/net/unix");
  std::string line;
  std::getline(sockets, line);  // the heading
  while (std::getline(sockets, line)) {
    std::istringstream fields(line);
    std::string slot, refs, protocol, flags, type, state, inode, path;
    // Lines without a path, such as unbound sockets, fail the read and are skipped.
    if (!(fields >> slot >> refs >> protocol >> flags >> type >> state >> inode >> path) || flags != KListening ||
        path.compare(0, prefix.size(), prefix) != 0) {
      continue;
    }
    // The set drops duplicate names and sorts the result; names that do not decode are left out.
    const std::u16string name = DecodeKernelName(path.substr(prefix.size()));
    if (!name.empty()) {
      names.insert(name);
    }
  }
  return std::vector<std::u16string>(names.begin(), names.end());
}
