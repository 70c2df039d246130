// CAbstractTextComponentPeer.
#include "textcomponentpeer.h"

#include <callbacks.h>
#include <kivaddress.h>

#include <algorithm>

#include "display.h"
#include "fontpeer.h"
#include "scrollbarpeer.h"
#include "stylebits.h"
#include "textpositions.h"

namespace {

// The border given at construction and on focus loss; FocusChanged swaps it with KBorderFocused.
const TInt KBorderUnfocused = 0x400001;
const TInt KBorderFocused = 0x80001;
const TUint KExtraInputCapability = 0x400;
// The capacity of fJavaSeparator; CopySeparator copies nothing longer, so the copy never passes
// the buffer.
const TInt KSeparatorBuffer = 32;
// setTextLimit ignores any limit outside 1 to this value and keeps the editor's current one.
const TInt KMaxTextLimit = 0x7FFF;
const TInt KMinimumLineHeight = 20;
const TUint KMaxEchoCharacter = 0xFFFF;
_LIT(KLineSeparatorProperty, "line.separator");
_LIT(KDefaultSeparator, "\n");

using TextPositions::Clamp;

// Holds a 64-bit result to the TInt range, since products of separator lengths and break counts,
// and their sums with positions, can pass KMaxTInt.
TInt Saturate(TInt64 aValue) { return TInt(std::max<TInt64>(KMinTInt, std::min<TInt64>(aValue, KMaxTInt))); }

// Keeps a separator of 1 to 32 characters; anything else leaves the
// buffer empty.
void CopySeparator(const TDesC16* aValue, int aIsNull, void* aUserData) {
  HBufC16* buffer = static_cast<HBufC16*>(aUserData);
  // A rejected value leaves the buffer empty, as HBufC16::New made it, and getJavaSeparator then
  // puts the default in.
  if (!aIsNull && aValue && aValue->Length() > 0 && aValue->Length() <= KSeparatorBuffer) buffer->Des().Copy(*aValue);
}

}  // namespace

CAbstractTextComponentPeer::CAbstractTextComponentPeer(CContainerPeer* aParent, long aStyle)
    : CScrollablePeer(nullptr, aParent, aStyle),
      CEikGlobalTextEditor(TGulBorder(KBorderUnfocused)),
      fText(nullptr),
      fEditable(1),
      fSelectionStart(0),
      fSelectionEnd(0),
      fJavaSeparator(nullptr) {
  fControl = this;
}

CAbstractTextComponentPeer::~CAbstractTextComponentPeer() { delete fJavaSeparator; }

// A peer without a parent gets a window of its own, like every control
// peer.
void CAbstractTextComponentPeer::ConstructL() {
  CreateWindowL(fParent ? fParent->getControl() : nullptr);
  // GetEdwinFlags is virtual and is called after construction, so a subclass's flags apply to the
  // editor.
  CEikGlobalTextEditor::ConstructL(nullptr, 0, GetEdwinFlags(), 0, 0);
  CreateTextViewL();
  CComponentPeer::ConstructL();
  CDisplay* display = getDisplay();
  EchoableText* text = new (ELeave) EchoableText(this, display ? display->getLogger() : nullptr);
  // Pushed so that a leave in the document's ConstructL frees it; popped once fText takes it.
  CleanupStack::PushL(text);
  text->ConstructL();
  CleanupStack::Pop(text);
  // The editor owns the document from here and drops its own.
  fText = text;
  SetDocumentContentL(*fText, EUseText);
  SetInputCapabilitiesL(TCoeInputCapabilities(InputCapabilities().Capabilities() | KExtraInputCapability));
}

void CAbstractTextComponentPeer::ActivateControlL() {
  CComponentPeer::ActivateControlL();
  // setEditable before activation only stored the flag; it is applied here, once the editor is
  // active.
  if (!fEditable) SetReadOnly(ETrue);
}

const TDesC16& CAbstractTextComponentPeer::getJavaSeparator() {
  if (!fJavaSeparator) {
    fJavaSeparator = HBufC16::New(KSeparatorBuffer);
    // An allocation failure answers the default without keeping a buffer, so the next call tries
    // again.
    if (!fJavaSeparator) return KDefaultSeparator;
    if (CDisplay* display = getDisplay()) {
      // The property is asked for only when there is a display; CopySeparator writes into
      // fJavaSeparator through the user-data pointer.
      Info_GetProperty(AddressValue(display), &KLineSeparatorProperty(), &CopySeparator, fJavaSeparator);
    }
    if (fJavaSeparator->Length() == 0) *fJavaSeparator = KDefaultSeparator;
  }
  return *fJavaSeparator;
}

TInt CAbstractTextComponentPeer::Separators(TInt aPos, TInt aLength) {
  // The extra Java characters the breaks add, separator length minus 1 per break: a 2-character
  // separator and 3 breaks give 3, and a 1-character separator always gives 0.
  return Saturate(TInt64(getJavaSeparator().Length() - 1) * TextPositions::LineBreaks(*fText, aPos, aLength));
}

// ---- text

void CAbstractTextComponentPeer::setText(TDesC16* aText) {
  ForgetSelection();
  fText->HoldEvents();
  fText->Reset();
  // The insert is trapped so that the hold is released and the editor told of the new text even
  // when it fails; the error leaves only after that.
  TRAPD(error, TextPositions::InsertConverted(*fText, aText ? *aText : KNullDesC(), 0));
  fText->ClearEvents();
  fText->ReleaseEvents();
  HandleTextChangedL();
  User::LeaveIfError(error);
}

void CAbstractTextComponentPeer::getText(TDes16* aBuffer, long aStart, long aLength) {
  if (!aBuffer) User::Leave(KErrArgument);
  TextPositions::AppendJavaText(*fText, *aBuffer, aStart, aLength, getJavaSeparator());
}

int CAbstractTextComponentPeer::getTextLength() {
  // Native length plus the separator length minus 1 per break: "ab", a break, "c" is 4 native
  // characters, 5 in Java with a 2-character separator.
  return TextPositions::JavaLength(TextLength(), TextPositions::LineBreaks(*fText, 0, TextLength()),
                                   getJavaSeparator().Length());
}

// A Java end inside a separator stands before its break; a negative end
// is the text's start.
void CAbstractTextComponentPeer::ReplaceText(const TDesC16* aText, long aStart, long aEnd) {
  const TDesC16& text = aText ? *aText : KNullDesC();
  TInt start = 0;
  TInt count = 0;
  // With a 2-character separator and text "a", break, "b": Java [1, 3) gives start 1 and count 1,
  // the break. Java 2 lies inside the separator, so [2, 3) also gives start 1 and deletes the
  // break.
  TextPositions::NativeRange(*fText, aStart, aEnd, getJavaSeparator().Length(), start, count);
  ForgetSelection();
  fText->HoldEvents();
  TRAPD(error, {
    if (count > 0) {
      // The caret goes to start before the delete so it never stands past the text's new end.
      SetCursorPosL(start, EFalse);
      fText->DeleteL(start, count);
      // The editor is told after each step, so its layout follows the delete before the insert.
      HandleTextChangedL();
    }
    if (text.Length() > 0) {
      TextPositions::InsertConverted(*fText, text, start);
      HandleTextChangedL();
    }
    SetCursorPosL(start, EFalse);
  });
  fText->ClearEvents();
  fText->ReleaseEvents();
  // On failure the editor is still told of whatever changed, and that call's own error is dropped
  // so that the first error leaves.
  if (error != KErrNone) {
    TRAPD(ignored, HandleTextChangedL());
    (void)ignored;
    User::Leave(error);
  }
}

void CAbstractTextComponentPeer::SetEchoCharL(unsigned int aChar) {
  if (aChar > KMaxEchoCharacter) return;
  fText->SetEchoCharacterL(TChar(aChar));
  HandleTextChangedL();
}

void CAbstractTextComponentPeer::setTextLimit(int aLimit) {
  if (aLimit >= 1 && aLimit <= KMaxTextLimit) SetTextLimit(aLimit);
}

// ---- caret and selection

void CAbstractTextComponentPeer::setSelection(long aPos) {
  ForgetSelection();
  // The position is held to [0, length]: -5 gives 0, and a position past the end gives the end.
  SetCursorPosL(Clamp(aPos, TextLength()), EFalse);
}

void CAbstractTextComponentPeer::KeepSelectionWhileShown() {
  const TCursorSelection shown = Selection();
  // The editor's cursor is the kept end and its anchor the kept start, as setSelection sets them;
  // any other selection means the caret or the text changed since.
  if (shown.iCursorPos != fSelectionEnd || shown.iAnchorPos != fSelectionStart) ForgetSelection();
}

void CAbstractTextComponentPeer::setSelection(long aStart, long aEnd) {
  fSelectionStart = Clamp(aStart, TextLength());
  fSelectionEnd = Clamp(aEnd, TextLength());
  // The cursor goes first: the caret stands at aEnd and the anchor at aStart, and the pair is kept
  // for the next focus gain.
  SetSelectionL(fSelectionEnd, fSelectionStart);
  DrawDeferred();
}

void CAbstractTextComponentPeer::selectAll() {
  SelectAllL();
  fSelectionStart = Selection().LowerPos();
  fSelectionEnd = Selection().HigherPos();
}

// Both ends in Java positions: the breaks before each end count the
// separator's length.
void CAbstractTextComponentPeer::getSelection(TPoint* aOut) {
  if (!aOut) User::Leave(KErrArgument);
  const TCursorSelection selection = Selection();
  // With a 2-character separator, text "a", break, "bc" and native selection [2, 4): lower is 2 +
  // 1 = 3, and higher is 3 + 2 + 0 = 5.
  const TInt lower = Saturate(TInt64(selection.LowerPos()) + Separators(0, selection.LowerPos()));
  const TInt higher =
      Saturate(TInt64(lower) + selection.Length() + Separators(selection.LowerPos(), selection.Length()));
  *aOut = TPoint(lower, higher);
}

void CAbstractTextComponentPeer::getNativeSelection(TPoint* aOut) {
  if (!aOut) User::Leave(KErrArgument);
  *aOut = TPoint(Selection().LowerPos(), Selection().HigherPos());
}

void CAbstractTextComponentPeer::getCaretPosition(int* aX, int* aY) {
  TPoint point;
  if (TextView()) {
    // With no view, a leave, or a caret outside the formatted part, the answer is (0, 0).
    TRAPD(error, if (!TextView()->DocPosToXyPosL(CursorPos(), point)) point = TPoint());
    if (error != KErrNone) point = TPoint();
  }
  if (aX) *aX = point.iX;
  if (aY) *aY = point.iY;
}

// ---- state

void CAbstractTextComponentPeer::setEditable(int aEditable) {
  if (!isActivated()) {
    fEditable = aEditable;
    return;
  }
  // Once the editor is active, the flag goes to it directly and fEditable is left as it was.
  SetReadOnly(aEditable == 0);
  DrawDeferred();
}

void CAbstractTextComponentPeer::setEnabled(int aEnabled) {
  SetReadOnly(!aEnabled);
  CComponentPeer::setEnabled(aEnabled);
}

int CAbstractTextComponentPeer::getLineHeight() {
  CFontPeer* font = fFont ? fFont : getDefaultFont();
  // Font height plus a quarter, in integers: ascent 12, descent 3 and leading 1 give 16 * 5 / 4 =
  // 20; the result is never below 20.
  const int height = (font->getAscent() + font->getDescent() + font->getLeading()) * 5 / 4;
  return std::max(height, KMinimumLineHeight);
}

void CAbstractTextComponentPeer::GetMinimumSize(long aRows, long aColumns, TPoint* aSize) {
  if (!aSize) User::Leave(KErrArgument);
  const TInt breadth = CScrollbarPeer::defaultBreadth();
  // Computed in 64 bits so that large row counts cannot overflow before Saturate: 3 rows of 20
  // plus a bar of breadth 10 give 70.
  TInt64 height = TInt64(std::max<long>(aRows, 0)) * getLineHeight();
  if (fStyle & KStyleHorizontalBar) height += breadth;
  TInt64 width = CalculateRealWidth(std::max<long>(aColumns, 0));
  if (fStyle & KStyleVerticalBar) width += breadth;
  *aSize = TPoint(Saturate(width), Saturate(height));
}

int CAbstractTextComponentPeer::CalculateRealWidth(int aColumns) {
  CFont* font = nullptr;
  CDisplay* display = getDisplay();
  if (GlobalText() && display) {
    TCharFormat format;
    TCharFormatMask varies;
    GlobalText()->GetCharFormat(format, varies, 0, 0);
    TRAPD(error, display->GetDeviceFontL(font, format.iFontSpec));
    if (error != KErrNone) font = nullptr;
  }
  if (font) {
    // Columns times the width of "0", plus the border: 10 columns, 7 pixels and a border delta of
    // 4 give 74.
    const TInt64 width = TInt64(aColumns) * font->WidthZeroInPixels() + Border().SizeDelta().iWidth;
    display->getGraphicsDevice()->ReleaseFont(font);
    return Saturate(width);
  }
  // Without a display, global text or font, the editor's own column width is used.
  CalculateWidth(aColumns);
  return MinimumSize().iWidth;
}

void CAbstractTextComponentPeer::setFont(CFontPeer* aFont) {
  CComponentPeer::setFont(aFont);
  TCharFormat format;
  // Without a font, the default format's spec is applied; the mask limits the change to height,
  // posture, weight and typeface.
  if (aFont && aFont->getFont()) format.iFontSpec = aFont->getFont()->FontSpecInTwips();
  TCharFormatMask mask;
  for (const TTextFormatAttribute attribute :
       {EAttFontHeight, EAttFontPosture, EAttFontStrokeWeight, EAttFontTypeface}) {
    mask.SetAttrib(attribute);
  }
  TRAPD(error, ApplyCharFormatL(format, mask));
  (void)error;
}

void CAbstractTextComponentPeer::getScrollIntoViewPoint(TPoint* aPoint) {
  TPoint point;
  TBool formatted = EFalse;
  if (TextView()) {
    TRAPD(error, formatted = TextView()->DocPosToXyPosL(CursorPos(), point));
    if (error != KErrNone) formatted = EFalse;
  }
  if (formatted) {
    *aPoint = point;
  } else {
    CComponentPeer::getScrollIntoViewPoint(aPoint);
  }
}

// ---- platform callbacks

TKeyResponse CAbstractTextComponentPeer::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  // self tells whether Java's handling destroyed the peer; after that, no member may be touched.
  TLifeWatch self(this);
  dispatchKeyEvent(aKeyEvent, aType);
  if (!self.Gone()) doProcessKeyEventL(aKeyEvent, aType);  // Java disposed the component in the event
  return EKeyWasConsumed;
}

void CAbstractTextComponentPeer::doProcessKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  if (ShouldIgnoreKeyEvent(aKeyEvent, aType)) return;
  TLifeWatch self(this);
  TRAPD(error, CEikGlobalTextEditor::OfferKeyEventL(aKeyEvent, aType));
  (void)error;
  if (!self.Gone()) KeepSelectionWhileShown();  // Java disposed the component when the text changed
}

void CAbstractTextComponentPeer::HandlePointerEventL(const TPointerEvent& aPointerEvent) {
  TLifeWatch self(this);
  dispatchPointerEvent(aPointerEvent);
  if (self.Gone()) return;  // Java disposed the component in the event
  // The editor handles the tap only after Java, and it may move the caret, which
  // KeepSelectionWhileShown then checks.
  CEikGlobalTextEditor::HandlePointerEventL(aPointerEvent);
  if (!self.Gone()) KeepSelectionWhileShown();
}

void CAbstractTextComponentPeer::HandlePointerBufferReadyL() {
  TLifeWatch self(this);
  // Here the editor goes before the base handler, the reverse of the order for the other events.
  CEikGlobalTextEditor::HandlePointerBufferReadyL();
  if (self.Gone()) return;
  KeepSelectionWhileShown();
  handlePointerBufferReadyL();
}

// The stored selection comes back on focus; it is forgotten when the
// caret or the text changes, so it is still the text's.
void CAbstractTextComponentPeer::FocusChanged(TDrawNow aDrawNow) {
  TLifeWatch self(this);
  dispatchFocusEvent();
  if (self.Gone()) return;  // Java disposed the component in the event
  SetBorder(IsFocused() ? KBorderFocused : KBorderUnfocused);
  CEikGlobalTextEditor::FocusChanged(aDrawNow);
  if (IsFocused() && (fSelectionStart != 0 || fSelectionEnd != 0)) {
    // Clamped again so that both ends lie within the current text.
    fSelectionStart = Clamp(fSelectionStart, TextLength());
    fSelectionEnd = Clamp(fSelectionEnd, TextLength());
    TRAPD(error, SetSelectionL(fSelectionEnd, fSelectionStart));
    (void)error;
  }
  DrawDeferred();
}

void CAbstractTextComponentPeer::HandleTextChanged() {
  ForgetSelection();
  // Posts only when there is a display; the kept selection is dropped in either case.
  if (CDisplay* display = getDisplay()) display->getEventPoster()->postTextChangedEvent(getData());
}
