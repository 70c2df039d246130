// The editor of a global text: one character format for the whole text.
#ifndef EIKGTED_H
#define EIKGTED_H

#include <eikedwin.h>

class CEikGlobalTextEditor : public CEikEdwin {
public:
  CEikGlobalTextEditor() = default;
  explicit CEikGlobalTextEditor(const TGulBorder& aBorder) : CEikEdwin(aBorder) {}

  // aParent is null or the control whose window the editor shares; the
  // font flags are taken and not used.
  void ConstructL(const CCoeControl* aParent, TInt aNumberOfLines, TInt aEdwinFlags, TInt aFontControlFlags,
                  TInt aFontNameFlags);
  CGlobalText* GlobalText() const { return static_cast<CGlobalText*>(Text()); }
  // Applies the format to the whole text and lays it out again.
  void ApplyCharFormatL(TCharFormat& aCharFormat, TCharFormatMask& aCharMask);
};

#endif
