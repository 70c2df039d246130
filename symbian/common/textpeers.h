// The text field (one line: no breaks, no wrapping, tabs only for Java)
// and the text area (lines, wrapped with the style's 0x100, a plain tab
// typed in, scroll bars that its editor owns).
#ifndef TEXTPEERS_H
#define TEXTPEERS_H

#include "textcomponentpeer.h"

class CTextFieldPeer : public CAbstractTextComponentPeer {
public:
  CTextFieldPeer(CContainerPeer* aParent, long aStyle) : CAbstractTextComponentPeer(aParent, aStyle) {}

  using CAbstractTextComponentPeer::GetMinimumSize;
  // One row of aColumns columns.
  void GetMinimumSize(long aColumns, TPoint* aSize) { CAbstractTextComponentPeer::GetMinimumSize(1, aColumns, aSize); }
  int GetEdwinFlags() override;
  bool ShouldIgnoreKeyEvent(const TKeyEvent& aKey, TEventCode aType) override;
};

class CTextAreaPeer : public CAbstractTextComponentPeer {
public:
  CTextAreaPeer(CContainerPeer* aParent, long aStyle);
  // The bar peers leave the widget registry and go with the area.
  ~CTextAreaPeer();

  void ConstructL() override;
  int GetEdwinFlags() override;
  bool ShouldIgnoreKeyEvent(const TKeyEvent& aKey, TEventCode aType) override;
  // Views over the editor's bars, made on first use; null when the style
  // asks for none.
  CScrollbarPeer* getHorizontalBar() override;
  CScrollbarPeer* getVerticalBar() override;

  // Explicit line breaks + 1; wrapped lines do not count.
  int getLineCount();
  // The formatted line of the caret, from 0.
  int getCaretLineNumber();
  int getTopLine();
  // Negative lines, and a view without formatted lines, change nothing;
  // lines past the last show the last.
  void setTopLine(int aLine);

private:
  CScrollbarPeer* WrapBar(CScrollbarPeer*& aPeer, CEikScrollBar::TOrientation aOrientation);

  int fWrapText;
  CScrollbarPeer* fHorizontalBar;
  CScrollbarPeer* fVerticalBar;
};

#endif
