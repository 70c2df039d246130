// Messages: completion, client panics and descriptor access.
#include "ipc.h"

// Every kind except a disconnect must have iSession set, because the completion goes through it.
void CompleteMessage(CMessageRecord& aMessage, TInt aReason) {
  if (aMessage.iKind != EMessageDisconnect) {
    aMessage.iSession->Complete(aMessage, aReason);
  }
}

namespace {

[[noreturn]] void PanicBadMessage() {
  _LIT(KKernExec, "KERN-EXEC");
  User::Panic(KKernExec, 44);
}

// A null record means the message was never set or was already completed, since Complete clears
// it; any use of it then panics the process.
CMessageRecord& Record(CMessageRecord* aRecord) {
  if (!aRecord) {
    PanicBadMessage();
  }
  return *aRecord;
}

// The descriptor of argument aParam if it is of one of the given kinds.
template <typename TDescriptor>
TDescriptor* Argument(const CMessageRecord& aMessage, TInt aParam, TIpcArgs::TArgType aKind1,
                      TIpcArgs::TArgType aKind2) {
  // A bad index, or an argument of another kind, gives null, which callers turn into
  // KErrBadDescriptor.
  if (aParam < 0 || aParam >= TIpcArgs::KMaxMessageArguments) {
    return nullptr;
  }
  const TIpcArgs::TArgType kind = aMessage.iArgs.iTypes[aParam];
  if (kind != aKind1 && kind != aKind2) {
    return nullptr;
  }
  // The argument slot holds a 32-bit value, which Address32 turns back into the descriptor's
  // address.
  return static_cast<TDescriptor*>(Address32::ToAddress(TUint32(aMessage.iArgs.iArgs[aParam])));
}

template <typename TDesC, typename TDes>
TInt ReadArgument(const CMessageRecord& aMessage, TInt aParam, TDes& aDes, TInt aOffset, TIpcArgs::TArgType aConst,
                  TIpcArgs::TArgType aModifiable) {
  // Reading accepts a constant or a modifiable descriptor of the right width.
  const TDesC* source = Argument<const TDesC>(aMessage, aParam, aConst, aModifiable);
  if (!source) {
    return KErrBadDescriptor;
  }
  if (aOffset < 0 || aOffset > source->Length()) {
    return KErrArgument;
  }
  const auto rest = source->Mid(aOffset);
  // This copies from aOffset as much as aDes can hold. For a source of length 10, offset 4 and
  // aDes of max 4, four units are copied and six remain, so the result is KErrOverflow, but aDes
  // still holds the first four.
  aDes.Copy(rest.Left(aDes.MaxLength()));
  return rest.Length() > aDes.MaxLength() ? KErrOverflow : KErrNone;
}

template <typename TDesC, typename TDes>
TInt WriteArgument(const CMessageRecord& aMessage, TInt aParam, const TDesC& aDes, TInt aOffset,
                   TIpcArgs::TArgType aModifiable) {
  // Only a modifiable descriptor can be written, so both accepted kinds are the same.
  TDes* target = Argument<TDes>(aMessage, aParam, aModifiable, aModifiable);
  if (!target) {
    return KErrBadDescriptor;
  }
  if (aOffset < 0 || aOffset > target->Length()) {
    return KErrArgument;
  }
  // The size is checked before the target changes, so a failed write leaves it untouched. For a
  // max of 10, offset 6 and aDes of length 5, only 4 units fit, so the result is KErrOverflow.
  if (aDes.Length() > target->MaxLength() - aOffset) {
    return KErrOverflow;
  }
  // Everything past aOffset is dropped before the append, so an offset of 0 replaces the whole
  // content.
  target->SetLength(aOffset);
  target->Append(aDes);
  return KErrNone;
}

}  // namespace

void RMessagePtr2::Complete(TInt aReason) const {
  CMessageRecord& message = Record(iRecord);
  // The pointer is cleared before completing, so a second Complete through this pointer panics
  // instead of reaching a record already handed back.
  iRecord = nullptr;
  CompleteMessage(message, aReason);
}

void RMessagePtr2::Panic(const TDesC16& aCategory, TInt aReason) const {
  Record(iRecord).iSession->SetPanicked(aCategory, aReason);
}

TProcessId RMessagePtr2::ClientProcessId() const { return Record(iRecord).iSession->ClientProcessId(); }

TInt RMessagePtr2::Read(TInt aParam, TDes8& aDes, TInt aOffset) const {
  return ReadArgument<TDesC8>(Record(iRecord), aParam, aDes, aOffset, TIpcArgs::EDesC8, TIpcArgs::EDes8);
}

TInt RMessagePtr2::Read(TInt aParam, TDes16& aDes, TInt aOffset) const {
  return ReadArgument<TDesC16>(Record(iRecord), aParam, aDes, aOffset, TIpcArgs::EDesC16, TIpcArgs::EDes16);
}

TInt RMessagePtr2::Write(TInt aParam, const TDesC8& aDes, TInt aOffset) const {
  return WriteArgument<TDesC8, TDes8>(Record(iRecord), aParam, aDes, aOffset, TIpcArgs::EDes8);
}

TInt RMessagePtr2::Write(TInt aParam, const TDesC16& aDes, TInt aOffset) const {
  return WriteArgument<TDesC16, TDes16>(Record(iRecord), aParam, aDes, aOffset, TIpcArgs::EDes16);
}

TInt RMessagePtr2::GetDesLength(TInt aParam) const {
  const CMessageRecord& message = Record(iRecord);
  // The 8-bit kinds are tried first, then the 16-bit ones; an argument that is not a descriptor
  // gives KErrBadDescriptor.
  if (const TDesC8* des = Argument<const TDesC8>(message, aParam, TIpcArgs::EDesC8, TIpcArgs::EDes8)) {
    return des->Length();
  }
  if (const TDesC16* des = Argument<const TDesC16>(message, aParam, TIpcArgs::EDesC16, TIpcArgs::EDes16)) {
    return des->Length();
  }
  return KErrBadDescriptor;
}

TInt RMessagePtr2::GetDesMaxLength(TInt aParam) const {
  const CMessageRecord& message = Record(iRecord);
  if (const TDes8* des = Argument<TDes8>(message, aParam, TIpcArgs::EDes8, TIpcArgs::EDes8)) {
    return des->MaxLength();
  }
  if (const TDes16* des = Argument<TDes16>(message, aParam, TIpcArgs::EDes16, TIpcArgs::EDes16)) {
    return des->MaxLength();
  }
  // A constant descriptor can hold no more than it has.
  return GetDesLength(aParam);
}

RMessage2::RMessage2() : iFunction(0), iArgs() {}

// The function and the raw argument values are copied out, while iRecord keeps the link that
// Complete, Read and Write need.
RMessage2::RMessage2(CMessageRecord& aRecord) : iFunction(aRecord.iFunction) {
  iRecord = &aRecord;
  for (TInt i = 0; i < TIpcArgs::KMaxMessageArguments; ++i) {
    iArgs[i] = aRecord.iArgs.iArgs[i];
  }
}
