// The document of the text peers: a global text that keeps the real
// characters and, while an echo character is set, an echo document of as
// many echo characters, which is what the editor reads, shows and copies.
// Each change becomes at most one notification to the peer, which the peer
// holds and drops around its own changes.
#ifndef ECHOABLETEXT_H
#define ECHOABLETEXT_H

#include <txtglobl.h>

class CAbstractTextComponentPeer;
class RFileLogger;

class EchoableText : public CGlobalText {
public:
  EchoableText(CAbstractTextComponentPeer* aPeer, RFileLogger* aLogger);
  ~EchoableText();
  void ConstructL();

  // Edits change the real text, then the echo document in step, then
  // notify. An edit that fails on either leaves both as they were.
  void Reset() override;
  void InsertL(TInt aPos, const TChar& aChar) override;
  void InsertL(TInt aPos, const TDesC16& aBuf) override;
  TBool DeleteL(TInt aPos, TInt aLength) override;
  TInt PasteFromStoreL(const CStreamStore& aStore, const CStreamDictionary& aDictionary, TInt aPos) override;

  // The echo document while echoing, else the real text.
  TPtrC16 Read(TInt aStartPos) const override;
  TPtrC16 Read(TInt aStartPos, TInt aLength) const override;
  void Extract(TDes16& aBuf, TInt aPos = 0) const override;
  void Extract(TDes16& aBuf, TInt aPos, TInt aLength) const override;
  void CopyToStoreL(CStreamStore& aStore, CStreamDictionary& aDictionary, TInt aPos, TInt aLength) const override;

  // The real characters, never echoed.
  TPtrC16 RealRead(TInt aPos, TInt aLength) const { return CPlainText::Read(aPos, aLength); }
  // Appends aLength real characters from aPos, segment by segment.
  void GetText(TDes16& aBuffer, TInt aPos, TInt aLength) const;

  // 0 switches echo off. The echo document is built aside first: a leave
  // keeps the character and the document it had.
  void SetEchoCharacterL(TChar aChar);
  TChar EchoCharacter() const { return fEchoChar; }

  void HoldEvents() { fHoldEvents = 1; }
  void ReleaseEvents();
  void HandleTextChanged();
  void ClearEvents() { fNeedsChangeEvent = 0; }
  void SendPendingChangeEvent();

private:
  // aCount echo characters at aPos; on a leave none of them stay.
  void InsertEchoL(TInt aPos, TInt aCount);
  // Mirrors aCount characters just inserted at aPos into the echo
  // document; on a leave takes them out of the real text again.
  void MirrorInsertL(TInt aPos, TInt aCount);

  CAbstractTextComponentPeer* fPeer;
  // The display's logger, kept for the design's field list; nothing here
  // writes to it.
  [[maybe_unused]] RFileLogger* fLogger;
  CParaFormatLayer* fParaFormatLayer;
  CCharFormatLayer* fCharFormatLayer;
  TChar fEchoChar;
  int fNeedsChangeEvent;
  int fHoldEvents;
  CGlobalText* fEchoedText;
};

#endif
