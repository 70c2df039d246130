#include "labelwrap.h"

namespace {

bool IsBreak(TText16 aChar) { return aChar == ' ' || aChar == '\r' || aChar == '\n'; }

// A run that does not lie inside the text measures 0.
TInt Width(const MTextMeasure& aMeasure, const TText16* aText, TInt aLength, TInt aFrom, TInt aCount) {
  if (aFrom < 0 || aCount < 0 || aFrom > aLength || aCount > aLength - aFrom) return 0;
  return aMeasure.TextWidth(aText + aFrom, aCount);
}

}  // namespace

// About one line's worth of characters (step) at a time: a break character
// that fits is taken as it is; else the last break character before it
// that leaves a line narrower than the label, but never at or before the
// previous break; failing that the next break character after it, and
// none at all when there is none up to the end.
TInt WrapLabelText(TText16* aText, TInt aLength, const MTextMeasure& aMeasure, TInt aWidth) {
  if (!aText || aLength <= 0 || aWidth <= 0) return 0;
  const TInt64 textWidth = aMeasure.TextWidth(aText, aLength);
  if (textWidth <= 0) return 0;
  const TInt64 lines = (textWidth + aWidth - 1) / aWidth;
  const TInt step = TInt(aLength / lines);
  if (step < 1) return 0;
  TInt breaks = 0;
  TInt lastBreak = 0;
  TInt pos = 0;
  for (TInt64 line = 0; line < lines; ++line) {
    if (TInt64(pos) + step >= aLength) break;
    pos += step;
    if (Width(aMeasure, aText, aLength, pos, step) < aWidth && IsBreak(aText[pos])) {
      aText[pos] = '\n';
      ++breaks;
      lastBreak = pos;
      continue;
    }
    const TInt from = pos;
    do {
      --pos;
    } while (pos > lastBreak &&
             !(IsBreak(aText[pos]) && Width(aMeasure, aText, aLength, lastBreak, pos - lastBreak) < aWidth));
    if (pos <= lastBreak) {
      for (pos = from; pos < aLength && !IsBreak(aText[pos]); ++pos) {
      }
      if (pos >= aLength) break;
    }
    aText[pos] = '\n';
    ++breaks;
    lastBreak = pos;
  }
  return breaks;
}
