// The operation tables of the request kinds. Each kind has one constant
// table with a row per operation: the request code (its name from
// kivrequests.h), the call the operation makes and how the request's four
// arguments become that call's arguments. A row is a plain function over
// the request; the templates below write the usual ones from a call and
// its argument slots, and rows with steps of their own are small functions
// of their handler's file.
//
//   constexpr TRequestTable<EKindLabel> KLabelRequests{
//       {ELabel_New, NewL<CLabelPeer, Handle<CContainerPeer, 0>, Int<1>>},
//       {ELabel_SetText, Member<&CLabelPeer::setText, Record<const TDesC16, 1>>},
//   };
//
// A row whose code is of another kind than its table does not compile.
// A row that addresses an object, or needs one in a slot not marked "or 0",
// answers 0 and calls nothing when its handle is 0; so does a row whose
// record address is 0.
#ifndef REQUESTTABLE_H
#define REQUESTTABLE_H

#include <e32base.h>
#include <kivaddress.h>
#include <kivrequests.h>

#include <functional>
#include <initializer_list>
#include <type_traits>

class TavoServer;

// One request as a row sees it: the server and the four arguments.
struct TRequest {
  TavoServer& iServer;
  TInt iArg[4];
};

typedef TInt (*TRequestCallL)(const TRequest& aRequest);

struct TRequestRow {
  TInt iCode;
  TRequestCallL iCall;
};

// The request kinds: the upper half of a request code.
enum TRequestKind : TInt {
  EKindLabel = 0x01,
  EKindContainer = 0x02,
  EKindComponent = 0x03,
  EKindFrame = 0x04,
  EKindDisplay = 0x05,
  EKindDevice = 0x06,
  EKindColor = 0x07,
  EKindFont = 0x08,
  EKindMessageBox = 0x09,
  EKindScrollable = 0x0a,
  EKindWidget = 0x0b,
  EKindOS = 0x0d,
  EKindMenu = 0x0e,
  EKindMenuItem = 0x0f,
  EKindMenuBar = 0x10,
  EKindGraphics = 0x11,
  EKindCursor = 0x12,
  EKindPushButton = 0x13,
  EKindAbstractButton = 0x14,
  EKindScrollbar = 0x15,
  EKindToggleButton = 0x16,
  EKindImage = 0x17,
  EKindTextField = 0x18,
  EKindAbstractTextComponent = 0x19,
  EKindChoice = 0x1a,
  EKindList = 0x1b,
  EKindCheckbox = 0x1c,
  EKindTextArea = 0x1d,
  EKindRadioButton = 0x1e,
  EKindAbstractMenu = 0x1f,
  EKindClipboard = 0x20,
  EKindFileDialog = 0x21,
  EKindDialog = 0x22,
  EKindSound = 0x23,
  EKindSeparator = 0x24,
  EKindCombo = 0x25,
  EKindPopupMenu = 0x26,
  EKindLast = EKindPopupMenu,
};

// A kind's operations, indexed by operation number. An operation without a
// row answers the table's unknown answer (0 unless the kind says otherwise)
// and does nothing.
template <TRequestKind KKind> class TRequestTable {
public:
  static constexpr TInt KLastOp = 0x20;

  constexpr TRequestTable(std::initializer_list<TRequestRow> aRows, TInt aUnknownAnswer = 0)
      : iUnknownAnswer(aUnknownAnswer) {
    for (const TRequestRow& row : aRows) {
      // Not constant: a table with a row of another kind, an operation out
      // of range or an operation listed twice does not compile.
      const TInt op = row.iCode & 0xFFFF;
      if ((row.iCode >> 16) != KKind) throw "a row of another kind in a request table";
      if (op > KLastOp || iCalls[op]) throw "a bad row in a request table";
      iCalls[op] = row.iCall;
    }
  }

  // The operations of another kind's table, served under this kind.
  template <TRequestKind KOther>
  constexpr explicit TRequestTable(const TRequestTable<KOther>& aSame) : iUnknownAnswer(aSame.iUnknownAnswer) {
    for (TInt op = 0; op <= KLastOp; ++op) iCalls[op] = aSame.iCalls[op];
  }

  // The answer of the request's operation.
  TInt ServeL(TavoServer& aServer, TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) const {
    const TInt op = aCode & 0xFFFF;
    const TRequestCallL call = op <= KLastOp ? iCalls[op] : nullptr;
    return call ? call(TRequest{aServer, {a0, a1, a2, a3}}) : iUnknownAnswer;
  }

private:
  template <TRequestKind> friend class TRequestTable;

  TRequestCallL iCalls[KLastOp + 1] = {};
  TInt iUnknownAnswer;
};

// ---- argument slots: each reads one argument of the request, says whether
// the row may run with it (Present), and gives the call's parameter (Get).

namespace RequestSlots {

// A value of type T: an int, an enumeration, a UTF-16 unit (its low 16
// bits).
template <typename T, TInt N> struct Value {
  static bool Present(const TRequest&) { return true; }
  static T Get(const TRequest& aRequest) { return T(aRequest.iArg[N]); }
};

template <TInt N> using Int = Value<TInt, N>;
template <TInt N> using Char = Value<TUint16, N>;

// A flag: any non-zero value is true.
template <TInt N> struct Bool {
  static bool Present(const TRequest&) { return true; }
  static TBool Get(const TRequest& aRequest) { return aRequest.iArg[N] != 0; }
};

// A toolkit object by handle: 0 stops the row.
template <typename T, TInt N> struct Handle {
  static bool Present(const TRequest& aRequest) { return aRequest.iArg[N] != 0; }
  static T* Get(const TRequest& aRequest) { return AddressOf<T>(aRequest.iArg[N]); }
};

// A toolkit object by handle, or none.
template <typename T, TInt N> struct HandleOr0 {
  static bool Present(const TRequest&) { return true; }
  static T* Get(const TRequest& aRequest) { return AddressOf<T>(aRequest.iArg[N]); }
};

// A record in the requesting thread's memory, given to the call as a pointer
// or a reference, whichever it takes: a point, size or rectangle, an int, a
// descriptor, an error record. Address 0 stops the row.
template <typename T> struct TRecordAddress {
  T* iAddress;
  operator T*() const { return iAddress; }
  operator T&() const { return *iAddress; }
};

template <typename T, TInt N> struct Record {
  static bool Present(const TRequest& aRequest) { return aRequest.iArg[N] != 0; }
  static TRecordAddress<T> Get(const TRequest& aRequest) { return {AddressOf<T>(aRequest.iArg[N])}; }
};

// A record or none, given as a pointer.
template <typename T, TInt N> struct RecordOr0 {
  static bool Present(const TRequest&) { return true; }
  static T* Get(const TRequest& aRequest) { return AddressOf<T>(aRequest.iArg[N]); }
};

// The server the request came to.
struct Server {
  static bool Present(const TRequest&) { return true; }
  static TavoServer& Get(const TRequest& aRequest) { return aRequest.iServer; }
};

}  // namespace RequestSlots

// ---- rows

namespace RequestRows {

// The answer of a call: 0 for one without a result, the address of an
// object or record, or the value.
template <typename TCall> TInt AnswerOf(TCall&& aCall) {
  using TResult = decltype(aCall());
  if constexpr (std::is_void_v<TResult>) {
    aCall();
    return 0;
  } else if constexpr (std::is_pointer_v<TResult>) {
    return AddressValue(aCall());
  } else if constexpr (std::is_same_v<TResult, bool>) {
    return aCall() ? 1 : 0;
  } else {
    return TInt(aCall());
  }
}

template <typename TMethod> struct MemberOf;
template <typename TResult, typename TClass, typename... TParams> struct MemberOf<TResult (TClass::*)(TParams...)> {
  using TObject = TClass;
};
template <typename TResult, typename TClass, typename... TParams>
struct MemberOf<TResult (TClass::*)(TParams...) const> {
  using TObject = const TClass;
};

// A call of a function with its arguments from the slots.
template <auto KFunction, typename... TSlots> TInt Function(const TRequest& aRequest) {
  if (!(TSlots::Present(aRequest) && ...)) return 0;
  return AnswerOf([&] { return std::invoke(KFunction, TSlots::Get(aRequest)...); });
}

// A call of an operation of the object that i0 addresses (a virtual one
// through the class that declares it), with its arguments from the slots.
template <auto KMethod, typename... TSlots> TInt Member(const TRequest& aRequest) {
  using TObject = typename MemberOf<decltype(KMethod)>::TObject;
  return Function<KMethod, RequestSlots::Handle<TObject, 0>, TSlots...>(aRequest);
}

// A row's answer as a truth value, 0 or 1.
template <TRequestCallL KRow> TInt Truth(const TRequest& aRequest) { return KRow(aRequest) != 0; }

// A new object made with its arguments from the slots, without a second
// phase.
template <typename T, typename... TSlots> TInt New(const TRequest& aRequest) {
  if (!(TSlots::Present(aRequest) && ...)) return 0;
  return AddressValue(new (ELeave) T(TSlots::Get(aRequest)...));
}

// A new object set up by its second phase, ConstructL(); one whose set-up
// leaves is torn down again and never reaches Java.
template <typename T, typename... TSlots> TInt NewL(const TRequest& aRequest) {
  if (!(TSlots::Present(aRequest) && ...)) return 0;
  T* object = new (ELeave) T(TSlots::Get(aRequest)...);
  TRAPD(error, object->ConstructL());
  if (error != KErrNone) {
    if constexpr (requires { object->Destruct(); }) object->Destruct();
    delete object;
    User::Leave(error);
  }
  return AddressValue(object);
}

}  // namespace RequestRows

#endif
