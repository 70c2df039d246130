// Text flags: lines at CR, LF or CR LF, tab positions, mnemonics.
#include "graphicsutils.h"

#include <algorithm>

namespace {

const TText KCr = 0x0D;
const TText KLf = 0x0A;
const TText KTab = 0x09;
const TText KAmpersand = '&';

}  // namespace

namespace GraphicsUtils {

void processLineToken(const TDesC& aLine, CDesC16ArrayFlat* aLines, CTabLists* aTabLists, TBool aMnemonic) {
  if (!aTabLists && !aMnemonic) {
    aLines->AppendL(aLine);
    return;
  }
  HBufC* copy = HBufC::NewLC(aLine.Length());
  TPtr text = copy->Des();
  RArray<TInt>* tabs = nullptr;
  if (aTabLists) {
    // Room for all of the line's tabs at once, rather than a few more at a
    // time.
    const TInt count = TInt(std::count(aLine.Ptr(), aLine.Ptr() + aLine.Length(), KTab));
    tabs = new (ELeave) RArray<TInt>(count > 0 ? count : 1);
    CleanupStack::PushL(tabs);
    aTabLists->AppendL(tabs);
    CleanupStack::Pop(tabs);
  }
  // One forward pass; the characters between two that go are copied as one
  // run. A tab's position is the length kept before it: where the text
  // before it ends, as when each goes in place and the same index is looked
  // at again ("&&" loses both).
  TInt run = 0;
  for (TInt i = 0; i < aLine.Length(); ++i) {
    const TBool tab = tabs && aLine[i] == KTab;
    if (!tab && !(aMnemonic && aLine[i] == KAmpersand)) continue;
    text.Append(aLine.Mid(run, i - run));
    if (tab) User::LeaveIfError(tabs->Append(text.Length()));
    run = i + 1;
  }
  text.Append(aLine.Mid(run));
  aLines->AppendL(text);
  CleanupStack::PopAndDestroy(copy);
}

void applyTextFlags(const TDesC& aText, TInt aFlags, CDesC16ArrayFlat* aLines, CTabLists* aTabLists, HBufC*& aBuffer) {
  aBuffer = nullptr;
  const TBool mnemonic = (aFlags & KTextFlagMnemonic) != 0;
  TInt start = 0;
  for (TInt i = 0; i < aText.Length(); ++i) {
    if (aText[i] != KCr && aText[i] != KLf) continue;
    processLineToken(aText.Mid(start, i - start), aLines, aTabLists, mnemonic);
    if (aText[i] == KCr && i + 1 < aText.Length() && aText[i + 1] == KLf) ++i;
    start = i + 1;
  }
  if (start < aText.Length()) processLineToken(aText.Mid(start), aLines, aTabLists, mnemonic);
  if (aFlags & KTextFlagDelimiter) return;
  HBufC* joined = HBufC::NewLC(aText.Length());
  TPtr text = joined->Des();
  for (TInt i = 0; i < aLines->Count(); ++i) text.Append((*aLines)[i]);
  aLines->Reset();
  aLines->AppendL(text);
  CleanupStack::Pop(joined);
  aBuffer = joined;
}

void freeTabLists(CTabLists* aTabLists) {
  if (!aTabLists) return;
  for (TInt i = 0; i < aTabLists->Count(); ++i) {
    (*aTabLists)[i]->Close();
    delete (*aTabLists)[i];
  }
  aTabLists->Reset();
}

}  // namespace GraphicsUtils

CTextLines* CTextLines::NewLC(const TDesC& aText, TInt aFlags) {
  CTextLines* self = new (ELeave) CTextLines;
  CleanupStack::PushL(self);
  self->iLines = new (ELeave) CDesC16ArrayFlat(4);
  if (aFlags & KTextFlagTab) self->iTabLists = new (ELeave) CTabLists(4);
  GraphicsUtils::applyTextFlags(aText, aFlags, self->iLines, self->iTabLists, self->iBuffer);
  return self;
}

// A leave inside applyTextFlags leaves the tab lists made so far, and no
// buffer.
CTextLines::~CTextLines() {
  GraphicsUtils::freeTabLists(iTabLists);
  delete iTabLists;
  delete iLines;
  delete iBuffer;
}

const RArray<TInt>* CTextLines::Tabs(TInt aIndex) const {
  return iTabLists && aIndex >= 0 && aIndex < iTabLists->Count() ? (*iTabLists)[aIndex] : nullptr;
}
