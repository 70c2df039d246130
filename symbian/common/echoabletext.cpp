// EchoableText.
#include "echoabletext.h"

#include "textcomponentpeer.h"

// The base text starts without format layers, and echo is off. ConstructL must run before any
// edit.
EchoableText::EchoableText(CAbstractTextComponentPeer* aPeer, RFileLogger* aLogger)
    : CGlobalText(nullptr, nullptr),
      fPeer(aPeer),
      fLogger(aLogger),
      fParaFormatLayer(nullptr),
      fCharFormatLayer(nullptr),
      fEchoChar(0),
      fNeedsChangeEvent(0),
      fHoldEvents(0),
      fEchoedText(nullptr) {}

EchoableText::~EchoableText() {
  delete fEchoedText;
  delete fCharFormatLayer;
  delete fParaFormatLayer;
}

// The format layers belong to this object and are shared with the echo document. The base's own
// storage is built last.
void EchoableText::ConstructL() {
  fParaFormatLayer = CParaFormatLayer::NewL();
  fCharFormatLayer = CCharFormatLayer::NewL();
  SetGlobalParaFormat(fParaFormatLayer);
  SetGlobalCharFormat(fCharFormatLayer);
  fEchoedText = CGlobalText::NewL(fParaFormatLayer, fCharFormatLayer, ESegmentedStorage, EDefaultTextGranularity);
  CPlainText::ConstructL(ESegmentedStorage, EDefaultTextGranularity);
}

// Both documents are emptied before the single notification.
void EchoableText::Reset() {
  CGlobalText::Reset();
  fEchoedText->Reset();
  HandleTextChanged();
}

// The echo characters go in at once: one at a time, each would move all of
// the echo after it.
void EchoableText::InsertEchoL(TInt aPos, TInt aCount) {
  // The buffer sits on the cleanup stack, so a leaving InsertL still frees it.
  HBufC16* echo = HBufC16::NewLC(aCount);
  TPtr16 text = echo->Des();
  for (TInt i = 0; i < aCount; ++i) text.Append(fEchoChar);
  fEchoedText->InsertL(aPos, text);
  CleanupStack::PopAndDestroy(echo);
}

void EchoableText::MirrorInsertL(TInt aPos, TInt aCount) {
  // Nothing happens when echo is off or nothing was inserted, such as an empty paste.
  if (TUint(fEchoChar) == 0 || aCount == 0) return;
  TRAPD(error, InsertEchoL(aPos, aCount));
  if (error != KErrNone) {
    // The characters just inserted are taken out of the real text, so both documents keep the same
    // length before the error goes on.
    CGlobalText::DeleteL(aPos, aCount);
    User::Leave(error);
  }
}

void EchoableText::InsertL(TInt aPos, const TChar& aChar) {
  // If this leaves, neither document has changed and no notification is sent.
  CGlobalText::InsertL(aPos, aChar);
  MirrorInsertL(aPos, 1);
  HandleTextChanged();
}

void EchoableText::InsertL(TInt aPos, const TDesC16& aBuf) {
  CGlobalText::InsertL(aPos, aBuf);
  MirrorInsertL(aPos, aBuf.Length());
  HandleTextChanged();
}

TBool EchoableText::DeleteL(TInt aPos, TInt aLength) {
  const TBool result = CGlobalText::DeleteL(aPos, aLength);
  // The same range is deleted from the echo document, which depends on both documents having equal
  // lengths.
  if (TUint(fEchoChar) != 0) fEchoedText->DeleteL(aPos, aLength);
  HandleTextChanged();
  return result;
}

TInt EchoableText::PasteFromStoreL(const CStreamStore& aStore, const CStreamDictionary& aDictionary, TInt aPos) {
  const TInt pasted = CGlobalText::PasteFromStoreL(aStore, aDictionary, aPos);
  MirrorInsertL(aPos, pasted);
  HandleTextChanged();
  return pasted;
}

TPtrC16 EchoableText::Read(TInt aStartPos) const {
  return TUint(fEchoChar) != 0 ? fEchoedText->Read(aStartPos) : CGlobalText::Read(aStartPos);
}

TPtrC16 EchoableText::Read(TInt aStartPos, TInt aLength) const {
  return TUint(fEchoChar) != 0 ? fEchoedText->Read(aStartPos, aLength) : CGlobalText::Read(aStartPos, aLength);
}

void EchoableText::Extract(TDes16& aBuf, TInt aPos) const {
  if (TUint(fEchoChar) != 0) {
    fEchoedText->Extract(aBuf, aPos);
  } else {
    CGlobalText::Extract(aBuf, aPos);
  }
}

void EchoableText::Extract(TDes16& aBuf, TInt aPos, TInt aLength) const {
  if (TUint(fEchoChar) != 0) {
    fEchoedText->Extract(aBuf, aPos, aLength);
  } else {
    CGlobalText::Extract(aBuf, aPos, aLength);
  }
}

void EchoableText::CopyToStoreL(CStreamStore& aStore, CStreamDictionary& aDictionary, TInt aPos, TInt aLength) const {
  if (TUint(fEchoChar) != 0) {
    fEchoedText->CopyToStoreL(aStore, aDictionary, aPos, aLength);
  } else {
    CGlobalText::CopyToStoreL(aStore, aDictionary, aPos, aLength);
  }
}

// RealRead can return less than asked where the stored segments split. For example, 10 characters
// held as 6 and 4 take two rounds. An empty segment ends the loop early, and aBuffer must have
// room for aLength more.
void EchoableText::GetText(TDes16& aBuffer, TInt aPos, TInt aLength) const {
  TInt pos = aPos;
  TInt left = aLength;
  while (left > 0) {
    const TPtrC16 segment = RealRead(pos, left);
    if (segment.Length() == 0) break;
    aBuffer.Append(segment);
    pos += segment.Length();
    left -= segment.Length();
  }
}

void EchoableText::SetEchoCharacterL(TChar aChar) {
  // Setting the same character again does nothing.
  if (TUint(aChar) == TUint(fEchoChar)) return;
  if (TUint(aChar) == 0) {
    fEchoedText->Reset();
    fEchoChar = aChar;
    return;
  }
  CGlobalText* echoed =
      CGlobalText::NewL(fParaFormatLayer, fCharFormatLayer, ESegmentedStorage, EDefaultTextGranularity);
  CleanupStack::PushL(echoed);
  // One echo character is added for each real character.
  for (TInt i = 0; i < DocumentLength(); ++i) echoed->InsertL(i, aChar);
  CleanupStack::Pop(echoed);
  delete fEchoedText;
  fEchoedText = echoed;
  fEchoChar = aChar;
}

// The change is marked as pending. While events are held, ReleaseEvents later sends at most one
// notification for all of them.
void EchoableText::HandleTextChanged() {
  fNeedsChangeEvent = 1;
  if (!fHoldEvents) SendPendingChangeEvent();
}

void EchoableText::SendPendingChangeEvent() {
  // Clearing the flag first keeps a pending change from being sent twice.
  if (!fNeedsChangeEvent) return;
  fNeedsChangeEvent = 0;
  if (fPeer) fPeer->HandleTextChanged();
}

void EchoableText::ReleaseEvents() {
  fHoldEvents = 0;
  SendPendingChangeEvent();
}
