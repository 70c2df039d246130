/*
 * Converts text and positions between the editor's form, with one line-break character per break,
 * and Java's, with the separator string per break. Every walk reads real characters through
 * RealRead, segment by segment, and stops on an empty read. LineBreaks and JavaLength give Java
 * lengths, and NativeLength and NativeRange map Java positions back to native ones.
 * InsertConverted turns CR and LF into breaks on the way in, and AppendJavaText with
 * ExpandLineBreaks turns breaks into the separator on the way out. Lengths that could overflow are
 * computed in 64 bits and held to TInt or to the buffer's room.
 */
#include "textpositions.h"

#include <algorithm>

namespace TextPositions {

namespace {

const TText16 KLineBreak = CEditableText::ELineBreak;

}  // namespace

TInt LineBreaks(const CPlainText& aText, TInt aPos, TInt aLength) {
  const TInt start = Clamp(aPos, aText.DocumentLength());
  // The length is held to what remains after start, so end never passes the text.
  const TInt end = start + Clamp(aLength, aText.DocumentLength() - start);
  TInt breaks = 0;
  for (TInt pos = start; pos < end;) {
    const TPtrC16 segment = RealRead(aText, pos, end - pos);
    if (segment.Length() == 0) break;
    breaks += TInt(std::count(segment.Ptr(), segment.Ptr() + segment.Length(), KLineBreak));
    pos += segment.Length();
  }
  return breaks;
}

TInt JavaLength(TInt aNativeLength, TInt aBreaks, TInt aSeparatorLength) {
  // 5 native characters with 2 breaks and a 2-character separator give 7.
  const TInt64 length = TInt64(aNativeLength) + TInt64(aSeparatorLength - 1) * aBreaks;
  return TInt(std::max<TInt64>(0, std::min<TInt64>(length, KMaxTInt)));
}

TInt NativeLength(const CPlainText& aText, TInt aNativeStart, TInt aJavaLength, TInt aSeparatorLength) {
  const TInt start = Clamp(aNativeStart, aText.DocumentLength());
  TInt java = std::max(0, aJavaLength);
  TInt pos = start;
  while (java > 0 && pos < aText.DocumentLength()) {
    const TPtrC16 segment = RealRead(aText, pos, aText.DocumentLength() - pos);
    if (segment.Length() == 0) break;
    for (TInt i = 0; i < segment.Length() && java > 0; ++i) {
      const TInt width = segment[i] == KLineBreak ? aSeparatorLength : 1;
      // A break wider than the Java characters left is not taken: with a 2-character separator and
      // 1 left, the walk stops before the break.
      if (width > java) return pos - start;
      java -= width;
      ++pos;
    }
  }
  return pos - start;
}

void NativeRange(const CPlainText& aText, TInt aJavaStart, TInt aJavaEnd, TInt aSeparatorLength, TInt& aStart,
                 TInt& aCount) {
  // With separator "\r\n" and text "a", break, "b": Java ends 3 and 1, in either order, give start
  // 1 and count 1.
  aStart = NativeLength(aText, 0, std::min(aJavaStart, aJavaEnd), aSeparatorLength);
  aCount = NativeLength(aText, 0, std::max(aJavaStart, aJavaEnd), aSeparatorLength) - aStart;
}

// Converted into a buffer and inserted at once: inserted one character at
// a time, each would move all of the text after it.
TInt InsertConverted(CPlainText& aText, const TDesC16& aString, TInt aPos) {
  if (aString.Length() == 0) return 0;
  // The buffer never needs more room than the input, since each break replaces one or two
  // characters; it is on the cleanup stack so that a leave from InsertL frees it.
  HBufC16* converted = HBufC16::NewLC(aString.Length());
  TPtr16 text = converted->Des();
  TInt run = 0;
  for (TInt i = 0; i < aString.Length(); ++i) {
    const TUint c = aString[i];
    if (c != '\r' && c != '\n') continue;
    text.Append(aString.Mid(run, i - run));
    text.Append(TChar(KLineBreak));
    // A CR directly followed by an LF gives one break: "a\r\nb\rc" becomes a, break, b, break, c.
    if (c == '\r' && i + 1 < aString.Length() && aString[i + 1] == '\n') ++i;
    run = i + 1;
  }
  text.Append(aString.Mid(run));
  aText.InsertL(aPos, text);
  const TInt inserted = text.Length();
  CleanupStack::PopAndDestroy(converted);
  return inserted;
}

void AppendJavaText(const CPlainText& aText, TDes16& aBuffer, TInt aPos, TInt aLength, const TDesC16& aSeparator) {
  const TInt from = aBuffer.Length();
  TInt pos = Clamp(aPos, aText.DocumentLength());
  TInt left = Clamp(aLength, aText.DocumentLength() - pos);
  // Each native character gives at least one Java one: no more are read
  // than the buffer has room for.
  left = std::min(left, aBuffer.MaxLength() - from);
  while (left > 0) {
    const TPtrC16 segment = RealRead(aText, pos, left);
    if (segment.Length() == 0) break;
    aBuffer.Append(segment);
    pos += segment.Length();
    left -= segment.Length();
  }
  // Only the part appended here is expanded; what the buffer held before stays as it was.
  ExpandLineBreaks(aBuffer, from, aSeparator);
}

// In place from the end: every character moves to the same place or
// later, so none is overwritten before it is read.
void ExpandLineBreaks(TDes16& aBuffer, TInt aFrom, const TDesC16& aSeparator) {
  const TInt length = aBuffer.Length();
  const TInt from = Clamp(aFrom, length);
  TText16* text = const_cast<TText16*>(aBuffer.Ptr());
  const TInt breaks = TInt(std::count(text + from, text + length, KLineBreak));
  if (aSeparator.Length() == 1) {
    // A one-character separator replaces each break in place, and the length does not change.
    std::replace(text + from, text + length, KLineBreak, TText16(aSeparator[0]));
    return;
  }
  // An empty separator leaves the breaks in the buffer.
  if (breaks == 0 || aSeparator.Length() == 0) return;
  const TInt64 full = TInt64(length) + TInt64(aSeparator.Length() - 1) * breaks;
  // A length of 10 with 2 breaks and a 2-character separator gives full 12; with MaxLength 11, 11
  // are kept and the write at index 11 is dropped.
  const TInt kept = TInt(std::min<TInt64>(full, aBuffer.MaxLength()));
  if (kept > length) aBuffer.SetLength(kept);
  text = const_cast<TText16*>(aBuffer.Ptr());
  TInt64 out = full;
  // Walks back from the end while out falls from full; writes land only below kept.
  for (TInt in = length - 1; in >= from; --in) {
    const TText16 c = text[in];
    if (c == KLineBreak) {
      for (TInt s = aSeparator.Length() - 1; s >= 0; --s) {
        if (--out < kept) text[out] = aSeparator[s];
      }
    } else if (--out < kept) {
      text[out] = c;
    }
  }
}

}  // namespace TextPositions
