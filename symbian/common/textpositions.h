// Text positions of the text peers: native text holds one U+2028 per line
// break, Java text the Java line separator. These walk a text's real
// characters (never a document's echo) segment by segment.
#ifndef TEXTPOSITIONS_H
#define TEXTPOSITIONS_H

#include <txtetext.h>

namespace TextPositions {

// aValue held to [0, aMax].
inline TInt Clamp(TInt aValue, TInt aMax) { return aValue < 0 ? 0 : aValue > aMax ? (aMax < 0 ? 0 : aMax) : aValue; }

// The real characters from aPos to the end of their segment, at most
// aLength of them.
inline TPtrC16 RealRead(const CPlainText& aText, TInt aPos, TInt aLength) {
  return aText.CPlainText::Read(aPos, aLength);
}

// The line breaks among aLength characters from aPos (held to the text).
TInt LineBreaks(const CPlainText& aText, TInt aPos, TInt aLength);

// The length in Java characters: each break counts aSeparatorLength;
// held to KMaxTInt.
TInt JavaLength(TInt aNativeLength, TInt aBreaks, TInt aSeparatorLength);

// The native characters from aNativeStart that aJavaLength Java characters
// cover, walked exactly; a Java position inside a separator stops before
// its break. Negative lengths are 0; the walk ends with the text.
TInt NativeLength(const CPlainText& aText, TInt aNativeStart, TInt aJavaLength, TInt aSeparatorLength);

// The native range of the Java range [aJavaStart, aJavaEnd) (the ends in
// either order, held to the text): each end walked from the start, so an
// end inside a separator stands before its break.
void NativeRange(const CPlainText& aText, TInt aJavaStart, TInt aJavaEnd, TInt aSeparatorLength, TInt& aStart,
                 TInt& aCount);

// Inserts aString at aPos, a CR, an LF or a CR LF becoming one U+2028;
// answers how many characters went in. All of it goes in or, when memory
// runs out, none (a leave).
TInt InsertConverted(CPlainText& aText, const TDesC16& aString, TInt aPos);

// Appends aLength real characters from aPos to aBuffer, each break as
// aSeparator, as many as aBuffer has room for; positions and lengths are
// held to the text.
void AppendJavaText(const CPlainText& aText, TDes16& aBuffer, TInt aPos, TInt aLength, const TDesC16& aSeparator);

// Replaces every U+2028 from aFrom on in aBuffer by aSeparator, dropping
// what passes the buffer's room.
void ExpandLineBreaks(TDes16& aBuffer, TInt aFrom, const TDesC16& aSeparator);

}  // namespace TextPositions

#endif
