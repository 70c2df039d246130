// Text view: what of a layout shows, from which line.
#ifndef FRMTVIEW_H
#define FRMTVIEW_H

#include <frmtlay.h>

class CTextView : public CBase {
public:
  // The layout is the caller's.
  static CTextView* NewL(CTextLayout* aLayout);

  // Shows line aLineNo (1-based) at the top; out-of-range lines are held
  // to the formatted ones.
  void SetViewLineAtTopL(TInt aLineNo);
  TBool DocPosToXyPosL(TInt aDocPos, TPoint& aXyPos) const { return iLayout->DocPosToXyPosL(aDocPos, aXyPos); }
  CTextLayout* Layout() const { return iLayout; }

private:
  explicit CTextView(CTextLayout* aLayout) : iLayout(aLayout) {}
  CTextLayout* iLayout;
};

#endif
