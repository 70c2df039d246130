// A control with a border.
#ifndef EIKBCTRL_H
#define EIKBCTRL_H

#include <coecntrl.h>
#include <gulbordr.h>

class CEikBorderedControl : public CCoeControl {
public:
  CEikBorderedControl() {}
  explicit CEikBorderedControl(const TGulBorder& aBorder) : iBorder(aBorder) {}
  void SetBorder(const TGulBorder& aBorder) { iBorder = aBorder; }
  // Replaces the whole border with one made from the type code aType alone, rather than changing
  // the current border in place.
  void SetBorder(TInt aType) { iBorder = TGulBorder(aType); }
  // Returns a copy, so changing the result leaves the control's border as it is; only SetBorder
  // changes it.
  TGulBorder Border() const { return iBorder; }
  TBool HasBorder() const { return iBorder.HasBorder(); }
  void HandlePointerEventL(const TPointerEvent& aPointerEvent) override;

protected:
  // The border, along the control's rectangle.
  void Draw(const TRect& aRect) const override;

  TGulBorder iBorder;
};

#endif
