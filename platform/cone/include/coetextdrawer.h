// Text drawers: what a control hands its text drawing to.
#ifndef COETEXTDRAWER_H
#define COETEXTDRAWER_H

#include <gdi.h>

class CCoeTextDrawerBase : public CBase {
public:
  TRgb TextColor() const { return iTextColor; }
  void SetTextColor(const TRgb& aColor) { iTextColor = aColor; }

protected:
  CCoeTextDrawerBase() : iTextColor(KRgbBlack) {}

private:
  TRgb iTextColor;
};

class CCoePlainTextDrawer : public CCoeTextDrawerBase {
public:
  // Null when memory runs out.
  static CCoePlainTextDrawer* New(const TRgb& aTextColor);
};

#endif
