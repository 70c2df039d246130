#include <txtetext.h>

#include <algorithm>
#include <new>

CPlainText* CPlainText::NewL() { return new (ELeave) CPlainText; }

CPlainText::~CPlainText() = default;

TInt CPlainText::DocumentLength() const { return TInt(iText.size()); }

void CPlainText::InsertL(TInt aPos, const TDesC16& aText) {
  if (aPos < 0 || aPos > DocumentLength()) {
    User::Leave(KErrArgument);
  }
  try {
    iText.insert(size_t(aPos), aText.Ptr(), size_t(aText.Length()));
  } catch (const std::bad_alloc&) {
    User::Leave(KErrNoMemory);
  }
}

void CPlainText::Extract(TDes16& aBuffer, TInt aPos) const {
  aBuffer.Zero();
  if (aPos < 0 || aPos > DocumentLength()) {
    return;
  }
  const TInt length = std::min(DocumentLength() - aPos, aBuffer.MaxLength());
  aBuffer.Copy(TPtrC16(iText.data() + aPos, length));
}

void CPlainText::Reset() { iText.clear(); }
