// Plain text: a document of UTF-16 characters in memory, read in segments,
// with its line breaks as U+2028. Positions outside [0, length] panic.
#ifndef TXTETEXT_H
#define TXTETEXT_H

#include <e32base.h>

class CStreamStore;
class CStreamDictionary;

class CEditableText : public CBase {
public:
  enum TDocumentStorage { EFlatStorage, ESegmentedStorage };
  enum { EDefaultTextGranularity = 256 };
  // The line break of a document.
  enum { ELineBreak = 0x2028 };
};

class CPlainText : public CEditableText {
public:
  static CPlainText* NewL(TDocumentStorage aStorage = ESegmentedStorage,
                          TInt aDefaultTextGranularity = EDefaultTextGranularity);
  ~CPlainText();

  // The characters, not counting the document's end.
  TInt DocumentLength() const { return iLength; }
  // Inserts before aPos; leaves with KErrNoMemory when the text cannot
  // grow, unchanged.
  virtual void InsertL(TInt aPos, const TChar& aChar);
  virtual void InsertL(TInt aPos, const TDesC16& aBuf);
  // Deletes aLength characters at aPos (less when the document ends
  // first); ETrue when a line break went with them.
  virtual TBool DeleteL(TInt aPos, TInt aLength);
  virtual void Reset();
  // The text from aStartPos to the end of its segment (at most aLength
  // characters); empty at the document's end.
  virtual TPtrC16 Read(TInt aStartPos) const;
  virtual TPtrC16 Read(TInt aStartPos, TInt aLength) const;
  // Replaces aBuf by the text from aPos (aLength characters, or to the
  // end), as much as aBuf holds; a position outside the document copies
  // nothing.
  virtual void Extract(TDes16& aBuf, TInt aPos = 0) const;
  virtual void Extract(TDes16& aBuf, TInt aPos, TInt aLength) const;
  // Writes aLength characters from aPos as a plain-text stream of the
  // store, named in the dictionary; every UTF-16 unit is kept.
  virtual void CopyToStoreL(CStreamStore& aStore, CStreamDictionary& aDictionary, TInt aPos, TInt aLength) const;
  // Inserts the plain-text stream that the dictionary names at aPos and
  // answers how many characters came; 0 when it names none.
  virtual TInt PasteFromStoreL(const CStreamStore& aStore, const CStreamDictionary& aDictionary, TInt aPos);

  // Tests: the length of the segments that Read hands out (1 to 256); 0
  // goes back to the default.
  static void SetSegmentLengthForTest(TInt aLength);

protected:
  CPlainText() = default;
  void ConstructL(TDocumentStorage aStorage, TInt aDefaultTextGranularity);
  // Panics unless 0 <= aPos <= DocumentLength().
  void CheckPosition(TInt aPos) const;

private:
  // Room for aExtra more characters; leaves, unchanged, when there is none.
  void ReserveL(TInt aExtra);

  TText16* iBuffer = nullptr;
  TInt iLength = 0;
  TInt iCapacity = 0;
  TInt iGranularity = EDefaultTextGranularity;
};

#endif
