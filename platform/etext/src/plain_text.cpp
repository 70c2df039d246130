/*
 * Keeps a plain text as one contiguous UTF-16 buffer that grows by reallocation. Read hands the
 * text out in segments that end at multiples of a process-wide length, which tests can shorten.
 * InsertL and DeleteL shift the buffer's tail in place, and ReserveL runs before any shift, so a
 * failed growth leaves the text unchanged. Copy and paste pass through a store stream that the
 * dictionary names under the plain-text clipboard UID.
 */
#include <s32stor.h>
#include <txtetext.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include <baclipb.h>

namespace {

// Read hands out the text in pieces that end at multiples of this, as a
// segmented buffer would; tests make it short to cross segment ends.
const TInt KDefaultSegmentLength = 256;
// Shared by every text in the process and atomic, so it can be set and read from different
// threads.
std::atomic<TInt> gSegmentLength{KDefaultSegmentLength};

enum TTextPanic { EPositionOutsideText = 1, ELengthNegative };

void Panic(TTextPanic aReason) {
  _LIT(KCategory, "ETEXT");
  User::Panic(KCategory, aReason);
}

}  // namespace

CPlainText* CPlainText::NewL(TDocumentStorage aStorage, TInt aDefaultTextGranularity) {
  CPlainText* text = new (ELeave) CPlainText;
  CleanupStack::PushL(text);
  text->ConstructL(aStorage, aDefaultTextGranularity);
  CleanupStack::Pop(text);
  return text;
}

void CPlainText::ConstructL(TDocumentStorage, TInt aDefaultTextGranularity) {
  // A granularity below 1 is raised to 1, so each growth adds at least one unit.
  iGranularity = std::max(aDefaultTextGranularity, 1);
}

CPlainText::~CPlainText() { User::Free(iBuffer); }

void CPlainText::SetSegmentLengthForTest(TInt aLength) {
  // Zero or a negative length restores 256, and anything above 256 is held to 256.
  gSegmentLength = aLength > 0 ? std::min(aLength, KDefaultSegmentLength) : KDefaultSegmentLength;
}

void CPlainText::CheckPosition(TInt aPos) const {
  if (aPos < 0 || aPos > iLength) Panic(EPositionOutsideText);
}

// Grows by at least the granularity and by half the text, so that a text
// built character by character is copied a bounded number of times.
void CPlainText::ReserveL(TInt aExtra) {
  // Leaves before iLength + aExtra could overflow a TInt.
  if (aExtra > KMaxTInt - iLength) User::Leave(KErrNoMemory);
  if (iLength + aExtra <= iCapacity) return;
  // Example: length 300, capacity 300, granularity 256, inserting 10 gives max(310, 300 + max(256,
  // 150)) = 556.
  TInt64 capacity =
      std::max<TInt64>(TInt64(iLength) + aExtra, TInt64(iCapacity) + std::max(iGranularity, iCapacity / 2));
  // The cap keeps the byte count passed to ReAlloc within a TInt; it leaves when even the cap
  // cannot hold the text.
  capacity = std::min<TInt64>(capacity, KMaxTInt / TInt(sizeof(TText16)));
  if (capacity < iLength + aExtra) User::Leave(KErrNoMemory);
  TAny* buffer = User::ReAlloc(iBuffer, TInt(capacity) * TInt(sizeof(TText16)));
  if (!buffer) User::Leave(KErrNoMemory);
  // The fields change only after a successful ReAlloc, so a failure leaves the text as it was.
  iBuffer = static_cast<TText16*>(buffer);
  iCapacity = TInt(capacity);
}

void CPlainText::InsertL(TInt aPos, const TChar& aChar) {
  // Only the low 16 bits are kept, so a character above U+FFFF is cut, not split into a surrogate
  // pair.
  const TText16 unit = TText16(TUint(aChar));
  InsertL(aPos, TPtrC16(&unit, 1));
}

void CPlainText::InsertL(TInt aPos, const TDesC16& aBuf) {
  CheckPosition(aPos);
  const TInt count = aBuf.Length();
  // The early return also spares an empty text, whose buffer may still be null, any allocation.
  if (count == 0) return;
  ReserveL(count);
  // The tail overlaps its destination, hence memmove: inserting "x" at 3 in "one two" first moves
  // " two" one place right.
  std::memmove(iBuffer + aPos + count, iBuffer + aPos, size_t(iLength - aPos) * sizeof(TText16));
  std::memcpy(iBuffer + aPos, aBuf.Ptr(), size_t(count) * sizeof(TText16));
  iLength += count;
}

TBool CPlainText::DeleteL(TInt aPos, TInt aLength) {
  CheckPosition(aPos);
  if (aLength < 0) Panic(ELengthNegative);
  // The length is held to what remains, so deleting at the document's end removes nothing and
  // reports no break.
  const TInt count = std::min(aLength, iLength - aPos);
  if (count == 0) return EFalse;
  // The search must run before the move, because the move overwrites the deleted units.
  const TBool lineBreak =
      std::find(iBuffer + aPos, iBuffer + aPos + count, TText16(ELineBreak)) != iBuffer + aPos + count;
  std::memmove(iBuffer + aPos, iBuffer + aPos + count, size_t(iLength - aPos - count) * sizeof(TText16));
  iLength -= count;
  return lineBreak;
}

// The buffer and its capacity stay allocated for reuse.
void CPlainText::Reset() { iLength = 0; }

TPtrC16 CPlainText::Read(TInt aStartPos) const {
  CheckPosition(aStartPos);
  const TInt segment = gSegmentLength;
  // Example: with segment 3, position 1 in "one two" ends at min(7, 3) = 3 and gives "ne".
  const TInt end = std::min(iLength, (aStartPos / segment + 1) * segment);
  // A text that never grew has no buffer, and the length here is then 0.
  return TPtrC16(iBuffer ? iBuffer + aStartPos : nullptr, end - aStartPos);
}

TPtrC16 CPlainText::Read(TInt aStartPos, TInt aLength) const {
  const TPtrC16 segment = CPlainText::Read(aStartPos);
  return aLength >= 0 && aLength < segment.Length() ? segment.Left(aLength) : segment;
}

void CPlainText::Extract(TDes16& aBuf, TInt aPos) const { CPlainText::Extract(aBuf, aPos, KMaxTInt); }

void CPlainText::Extract(TDes16& aBuf, TInt aPos, TInt aLength) const {
  aBuf.Zero();
  // Unlike the other methods, an out-of-range position copies nothing here instead of panicking.
  if (aPos < 0 || aPos > iLength || aLength <= 0) return;
  // Example: position 2, length 3, room for 16 gives min(5, 16, 3) = 3 units, "e t".
  const TInt length = std::min({iLength - aPos, aBuf.MaxLength(), aLength});
  aBuf.Copy(TPtrC16(iBuffer + aPos, length));
}

void CPlainText::CopyToStoreL(CStreamStore& aStore, CStreamDictionary& aDictionary, TInt aPos, TInt aLength) const {
  CheckPosition(aPos);
  // The length is held to [0, remaining], and the stream is written even when it is empty.
  const TInt length = std::max(0, std::min(aLength, iLength - aPos));
  aDictionary.AssignL(KClipboardUidTypePlainText, aStore.WriteL(TPtrC16(iBuffer ? iBuffer + aPos : nullptr, length)));
}

TInt CPlainText::PasteFromStoreL(const CStreamStore& aStore, const CStreamDictionary& aDictionary, TInt aPos) {
  CheckPosition(aPos);
  const TStreamId id = aDictionary.At(KClipboardUidTypePlainText);
  if (id == KNullStreamId) return 0;
  const TPtrC16 text = aStore.Read(id);
  InsertL(aPos, text);
  return text.Length();
}
