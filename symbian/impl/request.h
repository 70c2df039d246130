// The form of nearly every C interface function: one request through the
// calling thread's session, with the rows of kivrequests.h defined by
// KIV_DEFINE_REQUEST.
#ifndef KIV_IMPL_REQUEST_H
#define KIV_IMPL_REQUEST_H

#include <kivaddress.h>
#include <kiverror.h>
#include <kivinterface.h>
#include <requestrecords.h>
#include <tavoclientsession.h>

#include <e32std.h>

#include <type_traits>
#include <utility>

namespace kivrequest {

// The result of the request that the calling thread just made. When its
// handler left, the leave code goes into the caller's error record, unless
// the server put an error of its own there first.
inline TInt Reported(TInt aResult, KIV_ErrorStruct* aError) {
  const TInt leave = TavoClientSession::LastError();
  if (leave != KErrNone && aError && aError->error_code == 0) {
    KIV_SetError(aError, leave);
  }
  return aResult;
}

// The error record of the few functions that take none (the callback
// accessors): the rows' function bodies see this one where they have no
// aError parameter of their own to hide it.
inline constexpr KIV_ErrorStruct* aError = nullptr;

}  // namespace kivrequest

// Sends the request and returns its result; 0 without a request when the
// thread has no session (none could be made or connected), and 0 with the
// code in aError when the request's handler left.
inline TInt KivRequest(KIV_ErrorStruct* aError, TInt aCode, TInt a0 = 0, TInt a1 = 0, TInt a2 = 0, TInt a3 = 0) {
  TavoClientSession* session = GetClientSession();
  return session ? kivrequest::Reported(session->SendMessageAndWait(aCode, a0, a1, a2, a3), aError) : 0;
}

// Out-records: the server fills the record, whose values are then copied
// into the caller's int out-parameters.
class TPointOut {
public:
  TPointOut(int* aX, int* aY) : iX(aX), iY(aY) {}
  void CopyOut() const {
    *iX = iRecord.iX;
    *iY = iRecord.iY;
  }
  TPoint iRecord;

private:
  int* iX;
  int* iY;
};

class TSizeOut {
public:
  TSizeOut(int* aWidth, int* aHeight) : iWidth(aWidth), iHeight(aHeight) {}
  void CopyOut() const {
    *iWidth = iRecord.iWidth;
    *iHeight = iRecord.iHeight;
  }
  TSize iRecord;

private:
  int* iWidth;
  int* iHeight;
};

// x := left, y := top, width := right - left, height := bottom - top.
class TRectOut {
public:
  TRectOut(int* aX, int* aY, int* aWidth, int* aHeight) : iX(aX), iY(aY), iWidth(aWidth), iHeight(aHeight) {}
  void CopyOut() const {
    *iX = iRecord.iTl.iX;
    *iY = iRecord.iTl.iY;
    *iWidth = TInt(TUint(iRecord.iBr.iX) - TUint(iRecord.iTl.iX));
    *iHeight = TInt(TUint(iRecord.iBr.iY) - TUint(iRecord.iTl.iY));
  }
  TRect iRecord;

private:
  int* iX;
  int* iY;
  int* iWidth;
  int* iHeight;
};

// The four insets travel as the four fields of one rectangle.
class TInsetsOut {
public:
  TInsetsOut(int* aLeft, int* aTop, int* aRight, int* aBottom)
      : iLeft(aLeft), iTop(aTop), iRight(aRight), iBottom(aBottom) {}
  void CopyOut() const {
    *iLeft = iRecord.iTl.iX;
    *iTop = iRecord.iTl.iY;
    *iRight = iRecord.iBr.iX;
    *iBottom = iRecord.iBr.iY;
  }
  TRect iRecord;

private:
  int* iLeft;
  int* iTop;
  int* iRight;
  int* iBottom;
};

// (x, y, x + width, y + height). A sum beyond the range of an int is held
// at its end; a negative width or height gives an inverted rectangle,
// which draws nothing.
inline TInt SaturatedSum(TInt aValue, TInt aExtent) {
  const TInt64 sum = TInt64(aValue) + aExtent;
  return sum > KMaxTInt ? KMaxTInt : sum < KMinTInt ? KMinTInt : TInt(sum);
}
inline TRect RectOf(TInt aX, TInt aY, TInt aWidth, TInt aHeight) {
  return TRect(aX, aY, SaturatedSum(aX, aWidth), SaturatedSum(aY, aHeight));
}

// A count from Java: a negative one is none.
inline TInt Count(TInt aCount) { return aCount < 0 ? 0 : aCount; }

// Whether a request addressed to aHandle can be sent: a handle other than
// 0 and a session of the calling thread. The functions of several requests
// ask first, so that without a session they send nothing and leave their
// out-values and flags as they were.
inline TBool CanSend(TInt aHandle) { return aHandle && GetClientSession(); }

// A string that the server writes: a new buffer of aCapacity characters
// (none when negative), whose view's address aFill sends. *aShouldFree is 1
// with the buffer; 0 when it cannot be allocated, and then nothing is sent.
template <typename TFill> inline TDesC16* FilledString(TInt aCapacity, int* aShouldFree, TFill aFill) {
  HBufC16* buffer = HBufC16::New(Count(aCapacity));
  *aShouldFree = buffer ? 1 : 0;
  if (buffer) {
    TPtr16 view = buffer->Des();
    aFill(AddressValue(&view));
  }
  return buffer;
}

namespace kivrequest {

// One argument slot's 32-bit value.
inline TInt Slot(TInt aValue) { return aValue; }
inline TInt Slot(const TAny* aAddress) { return AddressValue(aAddress); }
// A record on the caller's stack (TPoint, TSize, TRect, the records of
// requestrecords.h) as its address.
template <typename TRecord>
requires std::is_class_v<TRecord>
inline TInt Slot(const TRecord& aRecord) { return AddressValue(&aRecord); }
template <typename TOut>
requires requires(TOut& aOut) { aOut.CopyOut(); }
inline TInt Slot(TOut& aOut) { return AddressValue(&aOut.iRecord); }

template <typename T> inline void CopyOut(const T&) {}
template <typename TOut>
requires requires(const TOut& aOut) { aOut.CopyOut(); }
inline void CopyOut(const TOut& aOut) { aOut.CopyOut(); }

template <typename... TArgs> inline TInt SendSlots(KIV_ErrorStruct* aError, TInt aCode, TArgs&... aArgs) {
  static_assert(sizeof...(TArgs) <= 4, "a request has four argument slots");
  TInt slots[4] = {Slot(aArgs)...};
  // Without a session nothing is sent and the out-values stay as they were.
  TavoClientSession* session = GetClientSession();
  if (!session) {
    return 0;
  }
  const TInt result = session->SendMessageAndWait(aCode, slots[0], slots[1], slots[2], slots[3]);
  (CopyOut(aArgs), ...);
  return Reported(result, aError);
}

// The senders of the rows.
template <typename... TArgs> inline TInt Any(KIV_ErrorStruct* aError, TInt aCode, TArgs&&... aArgs) {
  return SendSlots(aError, aCode, aArgs...);
}

template <typename... TArgs> inline TInt To(KIV_ErrorStruct* aError, TInt aCode, TInt aHandle, TArgs&&... aArgs) {
  return aHandle ? SendSlots(aError, aCode, aHandle, aArgs...) : 0;
}

inline TInt None(KIV_ErrorStruct*, TInt) { return 0; }

// The request's result as the function's result type.
template <typename R> inline R As(TInt aResult) {
  if constexpr (std::is_pointer_v<R>) {
    return AddressOf<std::remove_pointer_t<R>>(aResult);
  } else if constexpr (!std::is_void_v<R>) {
    return R(aResult);
  }
}

}  // namespace kivrequest

// The body names aError: the function's own record, or kivrequest's none.
#define KIV_REQUEST_SLOTS(...) __VA_OPT__(, ) __VA_ARGS__
#define KIV_DEFINE_REQUEST(aResult, aName, aSender, aCode, aParams, aSlots) \
  extern "C" aResult aName aParams {                                        \
    using namespace kivrequest;                                             \
    return As<aResult>(aSender(aError, aCode KIV_REQUEST_SLOTS aSlots));    \
  }

#endif
