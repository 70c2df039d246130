// CTextFieldPeer and CTextAreaPeer.
#include "textpeers.h"

#include <eikedwin.h>

#include <algorithm>

#include "scrollbarpeer.h"
#include "stylebits.h"
#include "textpositions.h"

namespace {

// A field is one line that does not wrap.
const int KFieldFlags = CEikEdwin::ENoLineOrParaBreaks | CEikEdwin::ENoWrap;
const TUint KTabCharacter = 9;
const TInt KTabScanCode = 2;

// A key counts as a tab by its character or by its scan code, so an event that carries only one of
// them still matches.
bool IsTab(const TKeyEvent& aKey) { return aKey.iCode == KTabCharacter || aKey.iScanCode == KTabScanCode; }

}  // namespace

// ---- text field

int CTextFieldPeer::GetEdwinFlags() { return CAbstractTextComponentPeer::GetEdwinFlags() | KFieldFlags; }

// Every tab event is dropped before it reaches the editor, so a field never holds a tab; Java has
// already seen it in OfferKeyEventL.
bool CTextFieldPeer::ShouldIgnoreKeyEvent(const TKeyEvent& aKey, TEventCode) { return IsTab(aKey); }

// ---- text area

CTextAreaPeer::CTextAreaPeer(CContainerPeer* aParent, long aStyle)
    : CAbstractTextComponentPeer(aParent, aStyle), fWrapText(0), fHorizontalBar(nullptr), fVerticalBar(nullptr) {}

CTextAreaPeer::~CTextAreaPeer() {
  CScrollbarPeer::DisposeOwned(fHorizontalBar);
  CScrollbarPeer::DisposeOwned(fVerticalBar);
}

void CTextAreaPeer::ConstructL() {
  // Set before the base ConstructL, which builds the editor with GetEdwinFlags, and that method
  // reads fWrapText.
  fWrapText = (fStyle & KStyleWrap) ? 1 : 0;
  CAbstractTextComponentPeer::ConstructL();
  CEikScrollBarFrame* frame = ScrollBarFrame();
  // A frame is made only when the editor has none.
  if (!frame) frame = CreateScrollBarFrameL(1);
  initializeScrollBarFrameL(frame, fStyle, 1);
  HandleTextChangedL();
}

int CTextAreaPeer::GetEdwinFlags() {
  return CAbstractTextComponentPeer::GetEdwinFlags() | (fWrapText ? 0 : CEikEdwin::ENoWrap);
}

bool CTextAreaPeer::ShouldIgnoreKeyEvent(const TKeyEvent& aKey, TEventCode aType) {
  // Only a Ctrl+Tab key event is dropped; a plain tab goes to the editor and is typed.
  return aType == EEventKey && IsTab(aKey) && (aKey.iModifiers & EModifierCtrl);
}

CScrollbarPeer* CTextAreaPeer::WrapBar(CScrollbarPeer*& aPeer, CEikScrollBar::TOrientation aOrientation) {
  // A wrapper is made once and reused; when making one fails it stays null, and the next call
  // tries again.
  if (aPeer) return aPeer;
  // No frame, or no bar of that orientation, gives null.
  CEikScrollBar* bar = ScrollBarFrame() ? ScrollBarFrame()->GetScrollBarHandle(aOrientation) : nullptr;
  if (!bar) return nullptr;
  TRAPD(error, aPeer = CScrollbarPeer::NewWrapperL(bar, aOrientation));
  if (error != KErrNone) aPeer = nullptr;
  return aPeer;
}

CScrollbarPeer* CTextAreaPeer::getHorizontalBar() { return WrapBar(fHorizontalBar, CEikScrollBar::EHorizontal); }

CScrollbarPeer* CTextAreaPeer::getVerticalBar() { return WrapBar(fVerticalBar, CEikScrollBar::EVertical); }

int CTextAreaPeer::getLineCount() {
  // A field, or an editor without text, counts as one line.
  if ((GetEdwinFlags() & CEikEdwin::ENoLineOrParaBreaks) || !Text()) return 1;
  return TextPositions::LineBreaks(*Text(), 0, TextLength()) + 1;
}

int CTextAreaPeer::getCaretLineNumber() {
  CTextLayout* layout = TextLayout();
  if (!layout || layout->NumFormattedLines() == 0) return 0;
  const TInt count = layout->NumFormattedLines();
  const TInt caret = CursorPos();
  TInt i = 1;
  TInt start = 0;
  for (; i <= count; ++i) {
    start = layout->FirstCharOnLine(i);
    if (start >= caret || start == -1) break;
  }
  if (i > count) return i - 2;
  return start == caret ? i - 1 : i - 2;
}

int CTextAreaPeer::getTopLine() {
  if (!TextLayout() || (GetEdwinFlags() & CEikEdwin::ENoLineOrParaBreaks)) return 0;
  return TextLayout()->FirstLineInBand();
}

void CTextAreaPeer::setTopLine(int aLine) {
  if (!TextView() || aLine < 0) return;
  const TInt lines = TextLayout()->NumFormattedLines();
  if (lines <= 0) return;
  // Clamped to the last formatted line, plus 1 because SetViewLineAtTopL counts from 1 where Java
  // counts from 0.
  TRAPD(error, TextView()->SetViewLineAtTopL(std::min(aLine, lines - 1) + 1));
  (void)error;
  DrawDeferred();
}
