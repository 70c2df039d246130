// Plain text: a document of UTF-16 characters, line breaks as U+2029
// paragraph delimiters, in memory.
#ifndef TXTETEXT_H
#define TXTETEXT_H

#include <e32base.h>

#include <string>

class CPlainText : public CBase {
public:
  static CPlainText* NewL();
  ~CPlainText();

  // The characters, not counting the document's end.
  TInt DocumentLength() const;
  // Inserts aText before position aPos; leaves with KErrArgument for a
  // position outside the document, KErrNoMemory when it cannot grow.
  void InsertL(TInt aPos, const TDesC16& aText);
  // Copies the text from aPos to the end, as much as aBuffer holds; a
  // position outside the document copies nothing.
  void Extract(TDes16& aBuffer, TInt aPos = 0) const;
  void Reset();

private:
  CPlainText() = default;
  std::u16string iText;
};

#endif
