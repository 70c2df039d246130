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

}  // namespace GraphicsUtils

#endif
