// The frames of the sessions between processes (transport.h).
//
// Every frame is a 32-bit length and that many bytes; its fields are
// 32-bit words in the host's order (both ends are the same build):
//   connect     EFrameConnect, major, minor, build, slots
//   request     EFrameRequest, id, function, then per argument its kind and
//               an integer; or a length and the units (EDesC8, EDesC16); or
//               a length, a maximum length and the units (EDes8, EDes16)
//   completion  EFrameComplete, id (0 for the connect), reason, then per
//               writable argument its length and units
//   panic       EFramePanic, reason, category length (at most 16), units
// A frame that does not parse ends the connection.
#ifndef EUSER_SRC_FRAME_H
#define EUSER_SRC_FRAME_H

#include <e32std.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "transport.h"

enum TFrameKind : TUint32 { EFrameConnect = 1, EFrameRequest, EFrameComplete, EFramePanic };

const TUint32 KMaxFrame = KMaxMessageData + 256;

class TFrameWriter {
public:
  void Put(TUint32 aWord) { PutBytes(&aWord, sizeof aWord); }
  void PutBytes(const void* aData, size_t aSize) {
    const TUint8* data = static_cast<const TUint8*>(aData);
    iBytes.insert(iBytes.end(), data, data + aSize);
  }
  template <typename TDescriptor> void PutUnits(const TDescriptor& aDes) {
    PutBytes(aDes.Ptr(), size_t(aDes.Length()) * sizeof aDes.Ptr()[0]);
  }
  const std::vector<TUint8>& Bytes() const { return iBytes; }

private:
  std::vector<TUint8> iBytes;
};

// Reads a frame's fields; every read checks that the frame holds them.
class TFrameReader {
public:
  explicit TFrameReader(const std::vector<TUint8>& aFrame) : iNext(aFrame.data()), iLeft(aFrame.size()) {}
  TBool Get(TUint32& aWord) {
    const TUint8* bytes;
    if (!GetBytes(sizeof aWord, bytes)) {
      return EFalse;
    }
    std::memcpy(&aWord, bytes, sizeof aWord);
    return ETrue;
  }
  TBool Get(TInt& aValue) {
    TUint32 word;
    if (!Get(word)) {
      return EFalse;
    }
    aValue = TInt(word);
    return ETrue;
  }
  TBool GetBytes(size_t aSize, const TUint8*& aBytes) {
    if (aSize > iLeft) {
      return EFalse;
    }
    aBytes = iNext;
    iNext += aSize;
    iLeft -= aSize;
    return ETrue;
  }
  // aCount units of type T into aUnits.
  template <typename T> TBool GetUnits(TUint32 aCount, std::vector<T>& aUnits) {
    const TUint8* bytes;
    if (aCount > iLeft / sizeof(T) || !GetBytes(aCount * sizeof(T), bytes)) {
      return EFalse;
    }
    aUnits.resize(aCount);
    if (aCount > 0) {  // an empty vector's data() may be null, which memcpy must not get
      std::memcpy(aUnits.data(), bytes, aCount * sizeof(T));
    }
    return ETrue;
  }
  TBool AtEnd() const { return iLeft == 0; }

private:
  const TUint8* iNext;
  size_t iLeft;
};

// Sends or receives one frame whole; EFalse when the socket failed or
// closed, or (ReadFrame) the frame is longer than KMaxFrame.
TBool WriteFrame(int aSocket, std::mutex& aWriteLock, const TFrameWriter& aFrame);
TBool ReadFrame(int aSocket, std::vector<TUint8>& aFrame);

#endif
