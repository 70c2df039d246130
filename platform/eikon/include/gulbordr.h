// Borders drawn around controls.
#ifndef GULBORDR_H
#define GULBORDR_H

#include <gdi.h>

class TMargins {
public:
  TInt iLeft;
  TInt iRight;
  TInt iTop;
  TInt iBottom;
};

// A border by its type. The two outline types have equal one-pixel margins,
// so a control that switches between them on focus keeps its layout; the
// default type draws nothing and has no margins.
class TGulBorder {
public:
  enum { ENone = 0, EFocusedOutline = 0x80001, EPlainOutline = 0x400001 };

  TGulBorder() : iType(ENone) {}
  TGulBorder(TInt aType) : iType(aType) {}
  TInt Type() const { return iType; }
  void SetType(TInt aType) { iType = aType; }
  TBool HasBorder() const { return iType == EFocusedOutline || iType == EPlainOutline; }
  TMargins Margins() const;
  TSize SizeDelta() const;
  // The border inside aRect.
  void Draw(CGraphicsContext& aGc, const TRect& aRect) const;

private:
  TInt iType;
};

#endif
