// Text layout: the lines of a document, each ended by a line break or, when
// wrapping, at a space that keeps it within the wrap width. All lines are
// formatted at once, reading the document through its Read.
#ifndef FRMTLAY_H
#define FRMTLAY_H

#include <gdi.h>
#include <txtetext.h>

#include <vector>

class CTextLayout : public CBase {
public:
  // The document and the font are the caller's.
  static CTextLayout* NewL(const CPlainText* aDocument, TInt aWrapWidth);

  void SetDocument(const CPlainText* aDocument) { iDocument = aDocument; }
  void SetFont(const CFont* aFont) { iFont = aFont; }
  const CFont* Font() const { return iFont; }
  void SetWrapWidth(TInt aWrapWidth) { iWrapWidth = aWrapWidth; }
  TInt WrapWidth() const { return iWrapWidth; }
  void SetWrapping(TBool aWrap) { iWrap = aWrap; }
  // Formats every line again.
  void FormatL();

  TInt NumFormattedLines() const { return TInt(iLineStarts.size()); }
  // The document position that starts line aLineNo (1-based); -1 for a
  // line that is not formatted.
  TInt FirstCharOnLine(TInt aLineNo) const;
  // The 0-based line that holds aDocPos (the last for the end).
  TInt LineOfDocPos(TInt aDocPos) const;
  // The 0-based line shown at the top.
  TInt FirstLineInBand() const { return iTopLine; }
  void SetFirstLineInBand(TInt aLine);
  TInt LineHeight() const;
  // The caret's point for aDocPos (x from the line's start, y its baseline
  // below the band's top); EFalse when the position is not formatted.
  TBool DocPosToXyPosL(TInt aDocPos, TPoint& aXyPos) const;
  // The position nearest to a point of the band; a point above or below
  // the band lies on the lines there.
  TInt XyPosToDocPosL(const TPoint& aXyPos) const;
  // The width of aLength characters of the document from aPos.
  TInt TextWidth(TInt aPos, TInt aLength) const;

private:
  CTextLayout(const CPlainText* aDocument, TInt aWrapWidth);
  TInt CharWidth(TUint aChar) const;

  const CPlainText* iDocument;
  const CFont* iFont;
  TInt iWrapWidth;
  TBool iWrap;
  TInt iTopLine;
  std::vector<TInt> iLineStarts;
};

#endif
