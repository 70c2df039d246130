// libFuzzer target for the label's word wrapping: the first byte gives the
// label's width (-5 to 300), each further byte a character (letters,
// spaces, CRs, LFs), measured with a fixed font of 10 pixels a character.
// The text lies in a buffer of exactly its length, so that a read outside
// it is caught; the wrapped text must keep every character but those at
// breaks, which must have been break characters and become line feeds.
#include "../labelwrap.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <memory>

namespace {

class TFixedMeasure : public MTextMeasure {
public:
  TFixedMeasure(const TText16* aText, TInt aLength) : iText(aText), iLength(aLength) {}
  TInt TextWidth(const TText16* aText, TInt aLength) const override {
    if (aText < iText || aLength < 0 || aText + aLength > iText + iLength) abort();
    return 10 * aLength;
  }

private:
  const TText16* iText;
  TInt iLength;
};

TText16 Character(uint8_t aByte) {
  switch (aByte & 7) {
    case 4:
      return ' ';
    case 5:
      return '\r';
    case 6:
      return '\n';
    default:
      return TText16('a' + (aByte >> 3) % 26);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  if (aSize < 1) return 0;
  const TInt width = TInt(aData[0] % 306) - 5;
  const TInt length = TInt(aSize - 1);
  std::unique_ptr<TText16[]> text(new TText16[length > 0 ? length : 1]);
  std::unique_ptr<TText16[]> before(new TText16[length > 0 ? length : 1]);
  for (TInt i = 0; i < length; ++i) before[i] = text[i] = Character(aData[i + 1]);
  const TInt breaks = WrapLabelText(text.get(), length, TFixedMeasure(text.get(), length), width);
  TInt changed = 0;
  for (TInt i = 0; i < length; ++i) {
    if (text[i] == before[i]) continue;
    if (text[i] != '\n' || (before[i] != ' ' && before[i] != '\r')) abort();
    ++changed;
  }
  // A break may fall on a line feed already there.
  if (breaks < changed || breaks > length || (width <= 0 && breaks != 0)) abort();
  return 0;
}
