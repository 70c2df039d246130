// Lines of a document: a line ends after a line break, or, when wrapping,
// after the last space that keeps it within the wrap width (after the
// character that overflows when the line has no space).
#include <frmtview.h>

#include <algorithm>
#include <new>

// With no font, each character is one pixel wide and each line one pixel high.
CTextLayout::CTextLayout(const CPlainText* aDocument, TInt aWrapWidth)
    : iDocument(aDocument), iFont(nullptr), iWrapWidth(aWrapWidth), iWrap(ETrue), iTopLine(0) {}

CTextLayout* CTextLayout::NewL(const CPlainText* aDocument, TInt aWrapWidth) {
  CTextLayout* layout = new (ELeave) CTextLayout(aDocument, aWrapWidth);
  CleanupStack::PushL(layout);
  layout->FormatL();
  CleanupStack::Pop(layout);
  return layout;
}

TInt CTextLayout::CharWidth(TUint aChar) const {
  // A break takes no width, so the caret just before it sits at the width of the line's text.
  if (aChar == CEditableText::ELineBreak) return 0;
  return iFont ? iFont->CharWidthInPixels(aChar) : 1;
}

void CTextLayout::FormatL() {
  std::vector<TInt> starts;
  try {
    starts.push_back(0);
    const TInt length = iDocument ? iDocument->DocumentLength() : 0;
    TInt lineStart = 0;
    TInt width = 0;
    TInt afterSpace = -1;  // the position after the line's last space
    for (TInt pos = 0; pos < length;) {
      const TPtrC16 segment = iDocument->Read(pos);
      // Stops the loop if an empty segment comes back before the end.
      if (segment.Length() == 0) break;
      for (TInt i = 0; i < segment.Length(); ++i, ++pos) {
        const TUint c = segment[i];
        if (c == CEditableText::ELineBreak) {
          // The break stays on the line it ends, and the next line begins after it.
          starts.push_back(lineStart = pos + 1);
          width = 0;
          afterSpace = -1;
          continue;
        }
        const TInt advance = CharWidth(c);
        // A space never triggers a wrap, so trailing spaces hang past the edge, and pos >
        // lineStart keeps at least one character per line. Example: width 40, "aaaa     b": "b"
        // wraps, and the line breaks at 9, after the last space.
        if (iWrap && iWrapWidth > 0 && pos > lineStart && width + advance > iWrapWidth && c != ' ') {
          // Breaks after the line's last space if it has one, otherwise before the character that
          // overflows.
          lineStart = afterSpace > lineStart ? afterSpace : pos;
          starts.push_back(lineStart);
          // Characters from the break up to pos are already on the new line, so their width
          // carries over.
          width = lineStart < pos ? TextWidth(lineStart, pos - lineStart) : 0;
          afterSpace = -1;
        }
        width += advance;
        if (c == ' ') afterSpace = pos + 1;
      }
    }
  } catch (const std::bad_alloc&) {
    User::Leave(KErrNoMemory);
  }
  // The new starts replace the old ones only once formatting has succeeded, so a leave keeps the
  // previous lines; the top line is then held to the new line count.
  iLineStarts.swap(starts);
  iTopLine = std::min(iTopLine, NumFormattedLines() - 1);
}

TInt CTextLayout::TextWidth(TInt aPos, TInt aLength) const {
  TInt width = 0;
  const TInt end = std::min(aPos + aLength, iDocument ? iDocument->DocumentLength() : 0);
  for (TInt pos = aPos; pos < end;) {
    const TPtrC16 segment = iDocument->Read(pos, end - pos);
    if (segment.Length() == 0) break;
    for (TInt i = 0; i < segment.Length(); ++i) width += CharWidth(segment[i]);
    pos += segment.Length();
  }
  return width;
}

TInt CTextLayout::FirstCharOnLine(TInt aLineNo) const {
  return aLineNo >= 1 && aLineNo <= NumFormattedLines() ? iLineStarts[aLineNo - 1] : -1;
}

TInt CTextLayout::LineOfDocPos(TInt aDocPos) const {
  const auto next = std::upper_bound(iLineStarts.begin(), iLineStarts.end(), aDocPos);
  return std::max(0, TInt(next - iLineStarts.begin()) - 1);
}

// Held to [0, lines - 1]; band lines are 0-based, unlike FirstCharOnLine.
void CTextLayout::SetFirstLineInBand(TInt aLine) { iTopLine = std::max(0, std::min(aLine, NumFormattedLines() - 1)); }

TInt CTextLayout::LineHeight() const { return iFont ? iFont->HeightInPixels() : 1; }

TBool CTextLayout::DocPosToXyPosL(TInt aDocPos, TPoint& aXyPos) const {
  if (aDocPos < 0 || !iDocument || aDocPos > iDocument->DocumentLength()) return EFalse;
  const TInt line = LineOfDocPos(aDocPos);
  aXyPos.iX = TextWidth(iLineStarts[line], aDocPos - iLineStarts[line]);
  aXyPos.iY = (line - iTopLine) * LineHeight() + (iFont ? iFont->AscentInPixels() : 1);
  return ETrue;
}

TInt CTextLayout::XyPosToDocPosL(const TPoint& aXyPos) const {
  const TInt lineHeight = std::max(1, LineHeight());
  // Rounded down, so that a point above the band lies on a line above it.
  const TInt below = aXyPos.iY >= 0 ? aXyPos.iY / lineHeight : -((lineHeight - 1 - aXyPos.iY) / lineHeight);
  const TInt line = std::max(0, std::min(iTopLine + below, NumFormattedLines() - 1));
  const TInt start = iLineStarts[line];
  TInt end = line + 1 < NumFormattedLines() ? iLineStarts[line + 1] : iDocument->DocumentLength();
  // A line that a break ends keeps its caret before the break.
  if (end > start && end <= iDocument->DocumentLength() && line + 1 < NumFormattedLines()) {
    const TPtrC16 last = iDocument->Read(end - 1, 1);
    if (last.Length() == 1 && last[0] == CEditableText::ELineBreak) --end;
  }
  TInt x = 0;
  for (TInt pos = start; pos < end; ++pos) {
    const TInt advance = TextWidth(pos, 1);
    // A point left of a character's middle puts the caret before it. Example: x 24 on the line
    // starting at 5 reaches pos 7 at x 20, and 24 < 25 returns 7.
    if (aXyPos.iX < x + advance / 2) return pos;
    x += advance;
  }
  return end;
}

CTextView* CTextView::NewL(CTextLayout* aLayout) { return new (ELeave) CTextView(aLayout); }

// The view's line numbers are 1-based and the band's are 0-based.
void CTextView::SetViewLineAtTopL(TInt aLineNo) { iLayout->SetFirstLineInBand(aLineNo - 1); }
