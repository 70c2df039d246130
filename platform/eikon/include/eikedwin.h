// Editors: a document laid out in lines, a caret and a selection, typed
// into, tapped and copied through the clipboard. The editor reaches its
// document only through the document's virtual calls, so a document may
// show other characters than it keeps.
#ifndef EIKEDWIN_H
#define EIKEDWIN_H

#include <coeinput.h>
#include <eikbctrl.h>
#include <eikscrlb.h>
#include <frmtview.h>
#include <txtglobl.h>

// A caret position and the other end of the selection.
class TCursorSelection {
public:
  TCursorSelection() : iCursorPos(0), iAnchorPos(0) {}
  TCursorSelection(TInt aCursorPos, TInt aAnchorPos) : iCursorPos(aCursorPos), iAnchorPos(aAnchorPos) {}
  TInt LowerPos() const { return iCursorPos < iAnchorPos ? iCursorPos : iAnchorPos; }
  TInt HigherPos() const { return iCursorPos < iAnchorPos ? iAnchorPos : iCursorPos; }
  TInt Length() const { return HigherPos() - LowerPos(); }

  TInt iCursorPos;
  TInt iAnchorPos;
};

class CEikEdwin : public CEikBorderedControl, public MEikScrollBarObserver {
public:
  enum TFlags {
    ENoWrap = 0x20,                 // lines end only at line breaks
    ENoLineOrParaBreaks = 0x10000,  // Enter is not taken
  };
  enum TSetContent { EUseText, ECopyText };
  enum TClipboardFunc { ENoClipboard, ECut, ECopy, EPaste };

  CEikEdwin();
  explicit CEikEdwin(const TGulBorder& aBorder);
  // Deletes the document, the layout and view, and the scroll-bar frame.
  ~CEikEdwin();

  // A global text of its own; the editor shares the window of the control
  // it was given as container, else it makes its own. aWidthInChars above
  // 0 sets the minimum width; a limit of 0 is none.
  void ConstructL(TInt aEdwinFlags = 0, TInt aWidthInChars = 0, TInt aTextLimit = 0, TInt aNumberOfLines = 0);

  // Replaces the document, which the editor owns from now on; the one it
  // had goes unless it is the same. Content mode ECopyText keeps the
  // editor's document and copies the text into it.
  void SetDocumentContentL(CGlobalText& aText, TSetContent aContent = ECopyText);
  CPlainText* Text() const { return iText; }
  // As much of the document as aBuffer holds, as the document reads.
  void GetText(TDes16& aBuffer) const;
  // The document's text becomes aText (null: empty), as it stands and
  // whatever the limit; a failure leaves the text as it was.
  void SetTextL(const TDesC16* aText);
  TInt TextLength() const { return iText ? iText->DocumentLength() : 0; }
  TInt UserFlags() const { return iEdwinUserFlags; }

  void CreateTextViewL();
  CTextView* TextView() const { return iTextView; }
  CTextLayout* TextLayout() const { return iLayout; }
  // Lays the text out again after a change that the editor did not make,
  // keeps the caret and selection within the text, and redraws.
  void HandleTextChangedL();

  void SetReadOnly(TBool aReadOnly) { iReadOnly = aReadOnly; }
  TBool IsReadOnly() const { return iReadOnly; }
  // 0 is no limit. The user's edits stop at the limit; the text may exceed
  // it through calls of code.
  void SetTextLimit(TInt aLimit) { iTextLimit = aLimit < 0 ? 0 : aLimit; }
  TInt TextLimit() const { return iTextLimit; }

  // Positions are held to the text. The view follows the caret: its line
  // is brought into view, and the vertical bar follows the view.
  void SetCursorPosL(TInt aCursorPos, TBool aSelect);
  TInt CursorPos() const { return iSelection.iCursorPos; }
  void SetSelectionL(TInt aCursorPos, TInt aAnchorPos);
  TCursorSelection Selection() const { return iSelection; }
  void SelectAllL();
  void ClearSelectionL() { SetCursorPosL(CursorPos(), EFalse); }

  // Copies the selection, cuts it or pastes over it.
  void ClipboardL(TClipboardFunc aFunction);

  CEikScrollBarFrame* ScrollBarFrame() const { return iScrollBarFrame; }
  CEikScrollBarFrame* CreateScrollBarFrameL(TBool aPreAlloc = EFalse);

  // The minimum width becomes aWidthInChars zeros of the font and the
  // border; the size is left alone.
  void CalculateWidth(TInt aWidthInChars);
  // The calculated width (the current one before any) by the lines asked
  // for at construction.
  TSize MinimumSize() override;
  TCoeInputCapabilities InputCapabilities() const { return iInputCapabilities; }
  void SetInputCapabilitiesL(const TCoeInputCapabilities& aCapabilities) { iInputCapabilities = aCapabilities; }
  // The font of the document's format: the environment's normal font for
  // the default format, else the screen's nearest.
  const CFont* Font() const { return iFont; }

  TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;
  // A press puts the caret under the pen, a double tap selects the word
  // there; while the pen stays down, its moves (buffered or not) select
  // from the press to the pen.
  void HandlePointerEventL(const TPointerEvent& aPointerEvent) override;
  void HandlePointerBufferReadyL() override;
  void HandleScrollEventL(CEikScrollBar* aScrollBar, TEikScrollEvent aEventType) override;
  TInt CountComponentControls() const override;
  CCoeControl* ComponentControl(TInt aIndex) const override;

protected:
  // A global text of its own over default layers.
  void BaseConstructL(const CCoeControl* aParent, TInt aNumberOfLines, TInt aEdwinFlags);
  // The font again after a format change.
  void UpdateFontL();
  void FocusChanged(TDrawNow aDrawNow) override;
  void SizeChanged() override;
  void Draw(const TRect& aRect) const override;

private:
  // The text's area within the border, less the bars shown.
  TRect TextRect() const;
  void ReformatL();
  void LayoutScrollBars();
  void ReleaseFont();
  // Replaces the selection by aText (any length); refused when read-only
  // or past the limit.
  void ReplaceSelectionL(const TDesC16& aText);
  TBool DeleteSelectionL();
  // Makes a change of the text (aChange, a leaving function) with the
  // caret at aCaret while the text's observers hear of it.
  template <typename TChange> void ChangeTextL(const TCursorSelection& aCaret, const TChange& aChange);
  void MoveCaretL(TInt aPos, TBool aSelect);
  // Moves the view the least that shows the caret's line.
  void ShowCaretLine();
  // The document position under a point of the control.
  TInt PosAtL(const TPoint& aPoint) const;
  void SelectWordAtL(TInt aPos);

  CPlainText* iText;
  CParaFormatLayer* iParaLayer;
  CCharFormatLayer* iCharLayer;
  CTextLayout* iLayout;
  CTextView* iTextView;
  CEikScrollBarFrame* iScrollBarFrame;
  TCursorSelection iSelection;
  TInt iEdwinUserFlags;
  TInt iNumberOfLines;
  TInt iTextLimit;
  TBool iReadOnly;
  TInt iMinimumWidth;
  TCoeInputCapabilities iInputCapabilities;
  const CFont* iFont;
  CFont* iDeviceFont;       // the screen's, given back when replaced
  TBool iPenDown = EFalse;  // pressed on the text and not yet lifted
};

#endif
