// Labels: lines of text, split at line feeds, aligned in the control.
#ifndef EIKLABEL_H
#define EIKLABEL_H

#include <coecntrl.h>
#include <coefont.h>
#include <gulalign.h>

#include <optional>

// A control whose content is aligned within it.
class CEikAlignedControl : public CCoeControl {
public:
  void SetAlignment(TInt aAlignment) { iAlignment = aAlignment; }
  TInt Alignment() const { return iAlignment; }

protected:
  TInt iAlignment = EHLeftVCenter;
};

class CEikLabel : public CEikAlignedControl {
public:
  CEikLabel();
  ~CEikLabel();
  // Copies the text; on a leave the label keeps its text.
  void SetTextL(const TDesC& aText);
  const TDesC* Text() const { return iText; }
  // The font stays the caller's; null is the environment's normal font.
  void SetFont(const CFont* aFont) {
    iFont = aFont;
    iCoeFont.reset();
  }
  // The font in the environment's terms, made by the font provider that
  // the label finds (FindFontProvider) whenever the label needs it.
  void SetFont(const TCoeFont& aFont) {
    iFont = nullptr;
    iCoeFont = aFont;
  }
  const CFont* Font() const;
  TInt NumberOfLines() const;
  // The widest line by the number of lines times the font's height; (0, 0)
  // without any font.
  TSize MinimumSize() override;
  // The colour the text is drawn in: the control's override of the label
  // text colour, else the text drawer's that GetTextDrawer of the label or
  // of a control it is part of hands out, else the environment's.
  TRgb TextColor() const;

protected:
  void Draw(const TRect& aRect) const override;

private:
  HBufC* iText;
  const CFont* iFont;
  std::optional<TCoeFont> iCoeFont;
};

#endif
