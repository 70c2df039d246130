// libFuzzer target for the text peers' positions: the first byte picks
// the Java separator's length (1 to 32), the second the segment length (1
// to 256); then each op is a byte: a replace of two Java positions by a
// text of up to 7 characters (CR, LF, U+2028, letters) or a new text. A
// plain model of the native text (one U+2028 per break) follows each op;
// the Java text read back must be the model with each break as the
// separator, and the Java length its length.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>

#include "../textpositions.h"

namespace {

const char16_t KBreak = 0x2028;

struct TInput {
  const uint8_t* iData;
  size_t iSize;
  size_t iAt;
  uint8_t Next() { return iAt < iSize ? iData[iAt++] : 0; }
  bool More() const { return iAt < iSize; }
};

char16_t Character(uint8_t aByte) {
  switch (aByte & 7) {
    case 0:
      return '\r';
    case 1:
      return '\n';
    case 2:
      return KBreak;
    default:
      return char16_t('a' + aByte % 26);
  }
}

TPtrC16 Des(const std::u16string& aText) {
  return TPtrC16(reinterpret_cast<const TText16*>(aText.data()), TInt(aText.size()));
}

// The native form of a Java text: CR LF, CR and LF become one break.
std::u16string Normalised(const std::u16string& aJava) {
  std::u16string native;
  for (size_t i = 0; i < aJava.size(); ++i) {
    char16_t c = aJava[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < aJava.size() && aJava[i + 1] == '\n') ++i;
      c = KBreak;
    }
    native += c;
  }
  return native;
}

// The native position of a Java one: a position inside a separator stands
// before its break.
size_t NativeOf(const std::u16string& aNative, size_t aJava, size_t aSeparator) {
  size_t java = 0;
  size_t pos = 0;
  while (pos < aNative.size()) {
    const size_t width = aNative[pos] == KBreak ? aSeparator : 1;
    if (java + width > aJava) break;
    java += width;
    ++pos;
  }
  return pos;
}

std::u16string JavaOf(const std::u16string& aNative, const std::u16string& aSeparator) {
  std::u16string java;
  for (const char16_t c : aNative) java += c == KBreak ? aSeparator : std::u16string(1, c);
  return java;
}

void Check(const CPlainText& aText, const std::u16string& aModel, const std::u16string& aSeparator) {
  const std::u16string expected = JavaOf(aModel, aSeparator);
  const TInt length = TextPositions::JavaLength(
      aText.DocumentLength(), TextPositions::LineBreaks(aText, 0, aText.DocumentLength()), TInt(aSeparator.size()));
  if (size_t(length) != expected.size()) abort();
  std::unique_ptr<char16_t[]> buffer(new char16_t[size_t(length) + 1]);
  TPtr16 view(reinterpret_cast<TText16*>(buffer.get()), 0, length);
  TextPositions::AppendJavaText(aText, view, 0, aText.DocumentLength(), Des(aSeparator));
  if (std::u16string(buffer.get(), size_t(view.Length())) != expected) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  TInput input{aData, aSize, 0};
  std::u16string separator;
  const size_t separatorLength = 1 + input.Next() % 32;
  for (size_t i = 0; i < separatorLength; ++i) separator += i % 2 ? u'\n' : u'\r';
  CPlainText::SetSegmentLengthForTest(1 + input.Next() % 256);
  CTrapCleanup* cleanup = CTrapCleanup::New();
  CPlainText* text = nullptr;
  TRAPD(error, text = CPlainText::NewL());
  if (error != KErrNone) abort();
  std::u16string model;
  while (input.More()) {
    const uint8_t op = input.Next();
    std::u16string inserted;
    for (int i = op & 7; i > 0; --i) inserted += Character(input.Next());
    const TInt javaLength = TInt(JavaOf(model, separator).size());
    if (op & 0x80) {  // a new text
      text->Reset();
      TRAP(error, TextPositions::InsertConverted(*text, Des(inserted), 0));
      model = Normalised(inserted);
    } else {  // a replace, positions as Java may give them
      const TInt a = TInt(input.Next()) - 8;
      const TInt b = TInt(input.Next()) - 8;
      TInt start = 0;
      TInt count = 0;
      TextPositions::NativeRange(*text, a, b, TInt(separator.size()), start, count);
      const size_t lo = size_t(std::max(0, std::min(std::min(a, b), javaLength)));
      const size_t hi = size_t(std::max(0, std::min(std::max(a, b), javaLength)));
      const size_t modelStart = NativeOf(model, lo, separator.size());
      const size_t modelEnd = NativeOf(model, hi, separator.size());
      if (size_t(start) != modelStart || size_t(start + count) != modelEnd) abort();
      TRAP(error, text->DeleteL(start, count); TextPositions::InsertConverted(*text, Des(inserted), start));
      model.replace(modelStart, size_t(count), Normalised(inserted));
    }
    if (error != KErrNone) abort();
    Check(*text, model, separator);
  }
  delete text;
  delete cleanup;
  CPlainText::SetSegmentLengthForTest(0);
  return 0;
}
