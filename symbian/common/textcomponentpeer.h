// The base of the text field and the text area: a global-text editor whose
// document is an EchoableText, with the conversions between Java text
// (line breaks as the Java line separator) and the editor's text (line
// breaks as U+2028). Positions from Java are held to the text.
#ifndef TEXTCOMPONENTPEER_H
#define TEXTCOMPONENTPEER_H

#include <eikgted.h>

#include "containerpeer.h"
#include "echoabletext.h"

class CAbstractTextComponentPeer : public CScrollablePeer, public CEikGlobalTextEditor {
public:
  CAbstractTextComponentPeer(CContainerPeer* aParent, long aStyle);
  // The editor part deletes the document.
  ~CAbstractTextComponentPeer();

  void ConstructL() override;
  void ActivateControlL() override;
  virtual int GetEdwinFlags() { return 0x1408; }
  virtual bool ShouldIgnoreKeyEvent(const TKeyEvent&, TEventCode) { return false; }

  // Text; Java positions count a line break as the separator's length.
  // Changes made here post no text-modify event.
  void setText(TDesC16* aText);
  // Appends the real text from native aStart, aLength native characters,
  // breaks as the separator, as much as the buffer has room for; a null
  // buffer leaves.
  void getText(TDes16* aBuffer, long aStart, long aLength);
  int getTextLength();
  int getNativeTextLength() { return TextLength(); }
  void ReplaceText(const TDesC16* aText, long aStart, long aEnd);
  // 0 switches echo off; characters above 0xFFFF are ignored.
  void SetEchoCharL(unsigned int aChar);
  void setTextLimit(int aLimit);

  // Caret and selection, native positions.
  void setSelection(long aPos);
  void setSelection(long aStart, long aEnd);
  void selectAll();
  // Java positions of the selection's ends; a null point leaves.
  void getSelection(TPoint* aOut);
  void getNativeSelection(TPoint* aOut);
  void getCaretPosition(int* aX, int* aY);

  void setEditable(int aEditable);
  void setEnabled(int aEnabled) override;
  int getLineHeight();
  // Rows and columns below 0 count as 0; a null point leaves.
  void GetMinimumSize(long aRows, long aColumns, TPoint* aSize);

  void setFont(CFontPeer* aFont) override;
  int isScrollKey(int, int*, int*) override { return 0; }
  void processKeyEventL(const TKeyEvent&, TEventCode) override {}
  int isActivated() const override { return IsActivated(); }
  void initPointerImpl() override { SetAllowStrayPointers(); }
  CScrollbarPeer* getHorizontalBar() override { return nullptr; }
  CScrollbarPeer* getVerticalBar() override { return nullptr; }
  TGulBorder getBorder() override { return Border(); }
  void getScrollIntoViewPoint(TPoint* aPoint) override;

  // Java sees the key first, then the editor, without waiting for Java.
  TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;
  void doProcessKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType);
  void HandlePointerEventL(const TPointerEvent& aPointerEvent) override;
  void HandlePointerBufferReadyL() override;
  // Posts the text-modify event.
  void HandleTextChanged();

  // The Java line separator, asked for once: "\n" when Java answers none,
  // an empty one or one longer than the buffer.
  const TDesC16& getJavaSeparator();
  EchoableText* getTextModel() const { return fText; }

protected:
  void FocusChanged(TDrawNow aDrawNow) override;
  int CalculateRealWidth(int aColumns);

private:
  using CComponentPeer::Draw;
  TInt Separators(TInt aPos, TInt aLength);
  // The selection kept for the next focus gain is the one Java or
  // select-all set while it stays the editor's: any other caret move or
  // change of the text forgets it, so that a later focus gain does not
  // select (and the next key replace) text the user never selected.
  void ForgetSelection() { fSelectionStart = fSelectionEnd = 0; }
  void KeepSelectionWhileShown();

  EchoableText* fText;
  int fEditable;
  int fSelectionStart;
  int fSelectionEnd;
  HBufC16* fJavaSeparator;
};

#endif
