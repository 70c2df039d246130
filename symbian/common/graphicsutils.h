// The text flags of text drawing and measurement: splitting a text into
// lines, collecting tab positions, removing mnemonic markers.
#ifndef GRAPHICSUTILS_H
#define GRAPHICSUTILS_H

#include <badesca.h>
#include <e32base.h>

// Bits of the text flags.
const TInt KTextFlagDelimiter = 0x1;  // line breaks start new lines; else the lines are joined
const TInt KTextFlagTab = 0x2;        // TAB advances to the next tab stop
const TInt KTextFlagMnemonic = 0x4;   // every '&' is removed
const TInt KTextFlagTransparent = 0x8;

// Tab stops lie this many spaces apart.
const TInt KTabStopSpaces = 20;

// One list of tab positions for each line: where, in the line's final
// text, the text before each TAB ends.
typedef CArrayFixFlat<RArray<TInt>*> CTabLists;

namespace GraphicsUtils {

// Fills aLines (and, with aTabLists, one tab list per line) from aText by
// the flags. Without the delimiter flag the lines are joined into one text
// held in a new buffer handed back through aBuffer, which the caller
// frees; with it aBuffer is null. Leaves when memory runs out.
void applyTextFlags(const TDesC& aText, TInt aFlags, CDesC16ArrayFlat* aLines, CTabLists* aTabLists, HBufC*& aBuffer);
// Appends one line, its tabs collected (when aTabLists is given) and its
// '&' removed (with aMnemonic).
void processLineToken(const TDesC& aLine, CDesC16ArrayFlat* aLines, CTabLists* aTabLists, TBool aMnemonic);
// Closes and deletes every tab list and empties aTabLists.
void freeTabLists(CTabLists* aTabLists);

// Walks one line by its tab positions (null: no tabs, the line is one
// segment): each segment goes to aSegment(text, offset), which answers its
// width, at its offset from the line's start; after each tab the line moves
// on to the next tab stop past the segment's end, aGap(end, next) telling
// the gap. Stops are aTabWidth apart from the line's start, so a segment
// that ends on one moves on to the following; a tab width of 0 leaves no
// gaps. The text after the last tab, when there is any, is the last
// segment. Answers where the line ends.
template <class TSegment, class TGap>
TInt64 walkTabStops(const TDesC& aLine, const RArray<TInt>* aTabs, TInt aTabWidth, TSegment&& aSegment, TGap&& aGap) {
  TInt64 offset = 0;
  TInt position = 0;
  for (TInt i = 0; aTabs && i < aTabs->Count(); ++i) {
    // Positions within the line and in order; the joined lines of a text
    // without the delimiter flag keep the first line's tabs.
    const TInt tab = (*aTabs)[i] < position ? position : (*aTabs)[i] > aLine.Length() ? aLine.Length() : (*aTabs)[i];
    const TInt64 end = offset + aSegment(aLine.Mid(position, tab - position), offset);
    const TInt64 next = aTabWidth > 0 ? (end / aTabWidth + 1) * aTabWidth : end;
    aGap(end, next);
    offset = next;
    position = tab;
  }
  if (position < aLine.Length()) offset += aSegment(aLine.Mid(position), offset);
  return offset;
}

}  // namespace GraphicsUtils

// The lines of one text split by the text flags, with one tab list per
// line when tabs are collected.
class CTextLines : public CBase {
public:
  // Split, and left on the cleanup stack; leaves when memory runs out.
  static CTextLines* NewLC(const TDesC& aText, TInt aFlags);
  ~CTextLines();
  TInt Count() const { return iLines->Count(); }
  TPtrC operator[](TInt aIndex) const { return (*iLines)[aIndex]; }
  // The tab positions of a line, null when tabs are not collected. The
  // joined line of a text without the delimiter flag has the first line's.
  const RArray<TInt>* Tabs(TInt aIndex) const;

private:
  CTextLines() = default;
  CDesC16ArrayFlat* iLines = nullptr;
  CTabLists* iTabLists = nullptr;
  HBufC* iBuffer = nullptr;
};

#endif
