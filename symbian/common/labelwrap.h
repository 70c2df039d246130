// Word wrapping of a label's text: the text is broken at spaces, CRs and
// LFs into about as many lines as its width needs, each break replacing
// its character by a line feed, so the length stays. Free of the platform
// but for its basic types, so that it can be tried on its own.
#ifndef LABELWRAP_H
#define LABELWRAP_H

#include <e32def.h>

// How wide a run of text is, in pixels.
class MTextMeasure {
public:
  virtual TInt TextWidth(const TText16* aText, TInt aLength) const = 0;

protected:
  ~MTextMeasure() = default;
};

// Writes the breaks into aText for a label aWidth wide and answers how
// many it wrote. Nothing is broken unless the width, the text's width and
// the length per line are at least 1.
TInt WrapLabelText(TText16* aText, TInt aLength, const MTextMeasure& aMeasure, TInt aWidth);

#endif
