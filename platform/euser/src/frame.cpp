// The frames of the sessions between processes: sending and receiving
// one whole.
#include "frame.h"

#include <sys/socket.h>
#include <cerrno>

namespace {

// send may write only part of the data, so this loops. EINTR retries, while zero or another error
// answers EFalse. MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
TBool SendAll(int aSocket, const void* aData, size_t aSize) {
  const TUint8* data = static_cast<const TUint8*>(aData);
  while (aSize > 0) {
    const ssize_t sent = send(aSocket, data, aSize, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) {
      continue;
    }
    if (sent <= 0) {
      return EFalse;
    }
    data += sent;
    aSize -= size_t(sent);
  }
  return ETrue;
}

TBool ReceiveAll(int aSocket, void* aData, size_t aSize) {
  TUint8* data = static_cast<TUint8*>(aData);
  while (aSize > 0) {
    const ssize_t received = recv(aSocket, data, aSize, 0);
    if (received < 0 && errno == EINTR) {
      continue;
    }
    // Zero means the peer closed before the whole size arrived.
    if (received <= 0) {
      return EFalse;
    }
    data += received;
    aSize -= size_t(received);
  }
  return ETrue;
}

}  // namespace

TBool WriteFrame(int aSocket, std::mutex& aWriteLock, const TFrameWriter& aFrame) {
  const std::vector<TUint8>& bytes = aFrame.Bytes();
  const TUint32 length = TUint32(bytes.size());
  // The lock covers both sends, so frames from concurrent writers never interleave their lengths
  // and bytes.
  std::lock_guard lock(aWriteLock);
  return SendAll(aSocket, &length, sizeof length) && SendAll(aSocket, bytes.data(), bytes.size());
}

TBool ReadFrame(int aSocket, std::vector<TUint8>& aFrame) {
  TUint32 length;
  // The length is checked against KMaxFrame before the resize, so a bad header cannot ask for an
  // oversized buffer.
  if (!ReceiveAll(aSocket, &length, sizeof length) || length > KMaxFrame) {
    return EFalse;
  }
  aFrame.resize(length);
  return ReceiveAll(aSocket, aFrame.data(), length);
}
