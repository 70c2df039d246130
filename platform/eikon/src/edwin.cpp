// CEikEdwin and CEikGlobalTextEditor.
#include <baclipb.h>
#include <coemain.h>
#include <e32keys.h>
#include <eikenv.h>
#include <eikgted.h>
#include <w32std.h>

#include <algorithm>

namespace {

// Backspace and delete codes as the key handler compares them.
const TUint KKeyBackspace = 8;
const TUint KKeyDelete = 0x7F;
// Ctrl with a letter gives the letter's control code.
const TUint KCtrlC = 3;
const TUint KCtrlV = 22;
const TUint KCtrlX = 24;

TBool IsCtrlOf(const TKeyEvent& aKey, TUint aControlCode) {
  if (!(aKey.iModifiers & EModifierCtrl)) return EFalse;
  // The raw control code or the letter in either case counts, with Ctrl held: KCtrlC 3 gives 'a' +
  // 2 = 'c', and 'c' - 0x20 = 'C'.
  const TUint letter = 'a' + aControlCode - 1;
  return aKey.iCode == aControlCode || aKey.iCode == letter || aKey.iCode == letter - 0x20;
}

}  // namespace

CEikEdwin::CEikEdwin() : CEikEdwin(TGulBorder()) {}

// An iMinimumWidth of -1 means CalculateWidth has not run, so MinimumSize uses the current width;
// a text limit of 0 means no limit in ReplaceSelectionL and ClipboardL.
CEikEdwin::CEikEdwin(const TGulBorder& aBorder)
    : CEikBorderedControl(aBorder),
      iText(nullptr),
      iParaLayer(nullptr),
      iCharLayer(nullptr),
      iLayout(nullptr),
      iTextView(nullptr),
      iScrollBarFrame(nullptr),
      iEdwinUserFlags(0),
      iNumberOfLines(0),
      iTextLimit(0),
      iReadOnly(EFalse),
      iMinimumWidth(-1),
      iInputCapabilities(TCoeInputCapabilities::EAllText),
      iFont(nullptr),
      iDeviceFont(nullptr) {}

// Owned objects go in reverse order of building: the bars, view and layout before the text they
// use, the text before its format layers, then the device font.
CEikEdwin::~CEikEdwin() {
  delete iScrollBarFrame;
  delete iTextView;
  delete iLayout;
  delete iText;
  delete iCharLayer;
  delete iParaLayer;
  ReleaseFont();
}

// With no parent, a window the control already has is kept; otherwise a new one is made.
void CEikEdwin::BaseConstructL(const CCoeControl* aParent, TInt aNumberOfLines, TInt aEdwinFlags) {
  if (aParent) {
    SetContainerWindowL(*aParent);
  } else if (!DrawableWindow()) {
    CreateWindowL();
  }
  iEdwinUserFlags = aEdwinFlags;
  // Fewer than one line counts as one.
  iNumberOfLines = aNumberOfLines > 0 ? aNumberOfLines : 1;
  iParaLayer = CParaFormatLayer::NewL();
  iCharLayer = CCharFormatLayer::NewL();
  iText = CGlobalText::NewL(iParaLayer, iCharLayer);
  // The layout starts with the current text width; ReformatL resets it whenever the size changes.
  iLayout = CTextLayout::NewL(iText, TextRect().Width());
  // ENoWrap in the flags turns wrapping off, so text runs past the right edge on one line.
  iLayout->SetWrapping(!(iEdwinUserFlags & ENoWrap));
  UpdateFontL();
}

void CEikEdwin::ConstructL(TInt aEdwinFlags, TInt aWidthInChars, TInt aTextLimit, TInt aNumberOfLines) {
  BaseConstructL(nullptr, aNumberOfLines, aEdwinFlags);
  SetTextLimit(aTextLimit);
  // The width in characters is set only after BaseConstructL has chosen the font, since
  // CalculateWidth measures that font's zero.
  if (aWidthInChars > 0) CalculateWidth(aWidthInChars);
}

void CEikEdwin::GetText(TDes16& aBuffer) const {
  aBuffer.Zero();
  // At most the buffer's capacity is copied from the start, so a short buffer gets the text cut
  // off.
  if (iText) iText->Extract(aBuffer, 0, aBuffer.MaxLength());
}

// The new text goes in before the old one goes, so that a failed insertion
// changes nothing. The text's owner hears of every edit, here and below,
// and may delete the editor then: nothing of it is touched afterwards.
void CEikEdwin::SetTextL(const TDesC16* aText) {
  if (!iText) User::Leave(KErrNotReady);
  // A null text empties the editor.
  const TDesC16& text = aText ? *aText : KNullDesC16();
  const TInt old = TextLength();
  const TDeletionWatch self(this);
  iText->InsertL(0, text);
  // Inserting at 0 puts the new text ahead of the old, which then starts at text.Length() and is
  // deleted: old "ab" with new "xyz" becomes "xyzab", then "xyz".
  if (!self.Gone()) iText->DeleteL(text.Length(), old);
  if (!self.Gone()) HandleTextChangedL();
}

void CEikEdwin::ReleaseFont() {
  // Only a font obtained from the screen device is given back; the environment's normal font is
  // not released here.
  if (iDeviceFont && iCoeEnv && iCoeEnv->ScreenDevice()) iCoeEnv->ScreenDevice()->ReleaseFont(iDeviceFont);
  iDeviceFont = nullptr;
}

void CEikEdwin::UpdateFontL() {
  TCharFormat format;
  TCharFormatMask varies;
  // The format at position 0 is taken as the font for the whole editor.
  if (iText) static_cast<CGlobalText*>(iText)->GetCharFormat(format, varies, 0, 0);
  ReleaseFont();
  iFont = iCoeEnv ? iCoeEnv->NormalFont() : nullptr;
  // A positive height asks the screen device for the nearest font; otherwise, or if that fails,
  // the environment's normal font stays.
  if (format.iFontSpec.iHeight > 0 && iCoeEnv && iCoeEnv->ScreenDevice()) {
    CFont* font = nullptr;
    if (iCoeEnv->ScreenDevice()->GetNearestFontInTwips(font, format.iFontSpec) == KErrNone && font) {
      // Both members point at the device font: iFont for drawing and measuring, iDeviceFont so
      // ReleaseFont can give it back later.
      iFont = iDeviceFont = font;
    }
  }
  if (iLayout) iLayout->SetFont(iFont);
  // Line heights change with the font, so the text is formatted again.
  ReformatL();
}

void CEikEdwin::SetDocumentContentL(CGlobalText& aText, TSetContent aContent) {
  const TDeletionWatch self(this);
  // ECopyText copies only the characters into the editor's own text, leaving aText with its
  // caller; any other value adopts aText and deletes the old text.
  if (aContent == ECopyText) {
    HBufC16* copy = HBufC16::NewLC(aText.DocumentLength());
    TPtr16 view = copy->Des();
    aText.Extract(view);
    iText->Reset();
    if (!self.Gone()) iText->InsertL(0, *copy);
    CleanupStack::PopAndDestroy(copy);
    // If the editor was deleted during the insertion, nothing of it is touched.
    if (self.Gone()) return;
  } else if (&aText != iText) {
    delete iText;
    iText = &aText;
  }
  if (iLayout) iLayout->SetDocument(iText);
  // The selection is reset, since old positions may lie beyond the new text.
  iSelection = TCursorSelection();
  UpdateFontL();
}

void CEikEdwin::CreateTextViewL() {
  // The view is built once, on the current layout.
  if (!iTextView) iTextView = CTextView::NewL(iLayout);
}

TRect CEikEdwin::TextRect() const {
  const TMargins margins = iBorder.Margins();
  TRect rect = Rect();
  rect.iTl = rect.iTl + TPoint(margins.iLeft, margins.iTop);
  rect.iBr = rect.iBr - TPoint(margins.iRight, margins.iBottom);
  // A visible vertical bar takes a breadth from the right, a visible horizontal one from the
  // bottom: 100x40 with a border and a vertical bar of breadth 8 gives (1,1)-(91,39).
  for (const CEikScrollBar::TOrientation orientation : {CEikScrollBar::EVertical, CEikScrollBar::EHorizontal}) {
    const CEikScrollBar* bar = iScrollBarFrame ? iScrollBarFrame->GetScrollBarHandle(orientation) : nullptr;
    if (!bar || !bar->IsVisible()) continue;
    if (orientation == CEikScrollBar::EVertical) {
      rect.iBr.iX -= CEikScrollBar::DefaultScrollBarBreadth();
    } else {
      rect.iBr.iY -= CEikScrollBar::DefaultScrollBarBreadth();
    }
  }
  return rect;
}

void CEikEdwin::ReformatL() {
  if (!iLayout) return;
  // The wrap width follows the text rect, so a size or bar change rewraps the text.
  iLayout->SetWrapWidth(TextRect().Width());
  iLayout->FormatL();
  LayoutScrollBars();
}

// The bars along the right and bottom edges, inside the border; a bar in
// auto mode shows while not all of the text is in view.
void CEikEdwin::LayoutScrollBars() {
  if (!iScrollBarFrame || !iLayout) return;
  const TMargins margins = iBorder.Margins();
  const TInt breadth = CEikScrollBar::DefaultScrollBarBreadth();
  const TRect inner(Rect().iTl + TPoint(margins.iLeft, margins.iTop),
                    Rect().iBr - TPoint(margins.iRight, margins.iBottom));
  // Lines that fit, at least one, with a zero line height counted as one: a 38-pixel inner height
  // at 12 pixels per line gives 3.
  const TInt visibleLines = std::max(1, inner.Height() / std::max(1, iLayout->LineHeight()));
  // The vertical model holds total formatted lines, lines in view and the top line.
  const TEikScrollBarModel vertical(iLayout->NumFormattedLines(), visibleLines, iLayout->FirstLineInBand());
  if (CEikScrollBar* bar = iScrollBarFrame->GetScrollBarHandle(CEikScrollBar::EVertical)) {
    bar->MakeVisible(iScrollBarFrame->ScrollBarShows(CEikScrollBar::EVertical, vertical));
    // A failing model update is ignored so the bar is still placed.
    TRAPD(error, bar->SetModelL(&vertical));
    (void)error;
    bar->SetExtent(TPoint(inner.iBr.iX - breadth, inner.iTl.iY), TSize(breadth, inner.Height()));
  }
  if (CEikScrollBar* bar = iScrollBarFrame->GetScrollBarHandle(CEikScrollBar::EHorizontal)) {
    // The horizontal model's span equals its view, so all of it counts as in view.
    const TEikScrollBarModel horizontal(inner.Width(), inner.Width(), 0);
    bar->MakeVisible(iScrollBarFrame->ScrollBarShows(CEikScrollBar::EHorizontal, horizontal));
    TRAPD(error, bar->SetModelL(&horizontal));
    (void)error;
    bar->SetExtent(TPoint(inner.iTl.iX, inner.iBr.iY - breadth), TSize(inner.Width(), breadth));
  }
}

void CEikEdwin::HandleTextChangedL() {
  const TInt length = TextLength();
  // Both selection ends are clamped into the new length before reformatting, so a shorter text
  // leaves no position past its end.
  iSelection.iCursorPos = std::min(iSelection.iCursorPos, length);
  iSelection.iAnchorPos = std::min(iSelection.iAnchorPos, length);
  ReformatL();
  ShowCaretLine();
  DrawDeferred();
}

void CEikEdwin::ShowCaretLine() {
  if (!iLayout || iLayout->NumFormattedLines() == 0) return;
  // Lines shown at least one, a zero line height counted as one, as in LayoutScrollBars.
  const TInt shown = std::max(1, TextRect().Height() / std::max(1, iLayout->LineHeight()));
  const TInt line = iLayout->LineOfDocPos(iSelection.iCursorPos);
  const TInt top = iLayout->FirstLineInBand();
  const TInt wanted = line < top ? line : line >= top + shown ? line - shown + 1 : top;
  if (wanted == top) return;
  iLayout->SetFirstLineInBand(wanted);
  LayoutScrollBars();
}

void CEikEdwin::SetCursorPosL(TInt aCursorPos, TBool aSelect) {
  // Clamped into 0..length; without aSelect the anchor follows, collapsing the selection.
  const TInt pos = std::max(0, std::min(aCursorPos, TextLength()));
  iSelection.iCursorPos = pos;
  if (!aSelect) iSelection.iAnchorPos = pos;
  ShowCaretLine();
  DrawDeferred();
}

void CEikEdwin::SetSelectionL(TInt aCursorPos, TInt aAnchorPos) {
  const TInt length = TextLength();
  // Each end is clamped into 0..length on its own.
  iSelection = TCursorSelection(std::max(0, std::min(aCursorPos, length)), std::max(0, std::min(aAnchorPos, length)));
  ShowCaretLine();
  DrawDeferred();
}

// Cursor at the end, anchor at the start.
void CEikEdwin::SelectAllL() { SetSelectionL(TextLength(), 0); }

void CEikEdwin::MoveCaretL(TInt aPos, TBool aSelect) { SetCursorPosL(aPos, aSelect); }

// The caret moves to where the change leaves it before the text changes:
// the text's observer may edit it again when it hears of the change (a
// modify callback that types), and its edit must go in at the caret the
// user sees, not at one that the change has moved past. A change that
// fails gives the caret back.
template <typename TChange> void CEikEdwin::ChangeTextL(const TCursorSelection& aCaret, const TChange& aChange) {
  const TCursorSelection before = iSelection;
  iSelection = aCaret;
  const TDeletionWatch self(this);
  // The change runs trapped so the caret can be given back before the leave passes on.
  TRAPD(error, aChange());
  if (error == KErrNone) return;
  if (!self.Gone()) iSelection = before;
  User::Leave(error);
}

TBool CEikEdwin::DeleteSelectionL() {
  // False with nothing selected; otherwise the caret collapses to the lower end before the
  // deletion runs.
  if (iSelection.Length() == 0) return EFalse;
  const TInt lower = iSelection.LowerPos();
  const TInt length = iSelection.Length();
  ChangeTextL(TCursorSelection(lower, lower), [this, lower, length] { iText->DeleteL(lower, length); });
  return ETrue;
}

void CEikEdwin::ReplaceSelectionL(const TDesC16& aText) {
  // Read-only editors ignore typing and line breaks that come through here.
  if (iReadOnly) return;
  TInt count = aText.Length();
  // A positive limit cuts the insertion to the room left once the selection goes: limit 10 and
  // length 9 with 2 selected leave room for 3.
  if (iTextLimit > 0) count = std::min(count, iTextLimit - (TextLength() - iSelection.Length()));
  // With no room, a non-empty text changes nothing, selection included; an empty text still
  // deletes the selection.
  if (count <= 0 && aText.Length() > 0) return;
  const TDeletionWatch self(this);
  DeleteSelectionL();
  if (self.Gone()) return;
  if (count > 0) {
    const TInt pos = iSelection.iCursorPos;
    // Only the first count characters go in, and the caret moves past them before they do.
    ChangeTextL(TCursorSelection(pos + count, pos + count), [&] { iText->InsertL(pos, aText.Left(count)); });
    if (self.Gone()) return;
  }
  HandleTextChangedL();
}

void CEikEdwin::ClipboardL(TClipboardFunc aFunction) {
  RFs& fs = iCoeEnv->FsSession();
  if (aFunction == ECopy || aFunction == ECut) {
    // Copy and cut need a selection; without one nothing happens.
    if (iSelection.Length() == 0) return;
    CClipboard* clipboard = CClipboard::NewForWritingLC(fs);
    iText->CopyToStoreL(clipboard->Store(), clipboard->StreamDictionary(), iSelection.LowerPos(), iSelection.Length());
    // Committed before the clipboard is destroyed, so the copied data is stored.
    clipboard->CommitL();
    CleanupStack::PopAndDestroy(clipboard);
    // On a read-only editor, cut copies but keeps the text.
    if (aFunction == ECut && !iReadOnly) {
      const TDeletionWatch self(this);
      DeleteSelectionL();
      if (!self.Gone()) HandleTextChangedL();
    }
  } else if (aFunction == EPaste && !iReadOnly) {
    CClipboard* clipboard = CClipboard::NewForReadingLC(fs);
    // The paste goes in whole, then what passes the limit goes again.
    const TDeletionWatch self(this);
    DeleteSelectionL();
    const TInt pos = self.Gone() ? 0 : iSelection.iCursorPos;
    // PasteFromStoreL returns how many characters went in, which the trim below works from.
    TInt pasted = self.Gone() ? 0 : iText->PasteFromStoreL(clipboard->Store(), clipboard->StreamDictionary(), pos);
    CleanupStack::PopAndDestroy(clipboard);
    if (self.Gone()) return;
    const TInt excess = iTextLimit > 0 ? TextLength() - iTextLimit : 0;
    if (excess > 0) {
      const TInt removed = std::min(excess, pasted);
      // The excess is cut from the end of the pasted part: limit 10, 8 left and 5 pasted gives
      // excess 3, so the last 3 pasted characters go and 2 stay.
      iText->DeleteL(pos + pasted - removed, removed);
      if (self.Gone()) return;
      pasted -= removed;
    }
    // The caret ends after what stayed of the paste.
    iSelection = TCursorSelection(pos + pasted, pos + pasted);
    HandleTextChangedL();
  }
}

TKeyResponse CEikEdwin::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  // Only key events proper, and only once the text exists.
  if (aType != EEventKey || !iText) return EKeyWasNotConsumed;
  const TUint code = aKeyEvent.iCode;
  const TBool select = (aKeyEvent.iModifiers & EModifierShift) != 0;
  if (IsCtrlOf(aKeyEvent, KCtrlC)) {
    ClipboardL(ECopy);
  } else if (IsCtrlOf(aKeyEvent, KCtrlX)) {
    ClipboardL(ECut);
  } else if (IsCtrlOf(aKeyEvent, KCtrlV)) {
    ClipboardL(EPaste);
  } else if (code == EKeyEnter) {
    // Single-line editors let Enter through unconsumed, so the control holding them can act on it.
    if (iEdwinUserFlags & ENoLineOrParaBreaks) return EKeyWasNotConsumed;
    const TText16 lineBreak = CEditableText::ELineBreak;
    ReplaceSelectionL(TPtrC16(&lineBreak, 1));
  } else if (code == KKeyBackspace || code == KKeyDelete) {
    // Read-only editors swallow deletion keys without changing anything.
    if (iReadOnly) return EKeyWasConsumed;
    const TDeletionWatch self(this);
    if (!DeleteSelectionL()) {
      const TInt pos = iSelection.iCursorPos;
      // With no selection, Backspace removes the character before the caret and Delete the one at
      // it; at the start or end of the text nothing happens.
      const TInt at = code == KKeyBackspace ? pos - 1 : pos;
      if (at < 0 || at >= TextLength()) return EKeyWasConsumed;
      ChangeTextL(TCursorSelection(at, at), [this, at] { iText->DeleteL(at, 1); });
    }
    if (!self.Gone()) HandleTextChangedL();
  } else if (code == EKeyLeftArrow || code == EKeyRightArrow) {
    // SetCursorPosL clamps the move, so Left at 0 stays at 0.
    MoveCaretL(CursorPos() + (code == EKeyLeftArrow ? -1 : 1), select);
  } else if (code == EKeyHome || code == EKeyEnd) {
    MoveCaretL(code == EKeyHome ? 0 : TextLength(), select);
  } else if (code == EKeyUpArrow || code == EKeyDownArrow) {
    TPoint point;
    if (!iLayout->DocPosToXyPosL(CursorPos(), point)) return EKeyWasConsumed;
    // Up and down move one line height from the caret's point, and the layout maps that point back
    // to a position; a caret the layout cannot place stays put.
    point.iY += (code == EKeyUpArrow ? -1 : 1) * iLayout->LineHeight();
    MoveCaretL(iLayout->XyPosToDocPosL(point), select);
  } else if (code == '\t' || (code >= 0x20 && code < 0xF700 && !(aKeyEvent.iModifiers & EModifierCtrl))) {
    const TText16 character = TText16(code);
    ReplaceSelectionL(TPtrC16(&character, 1));
  } else {
    return EKeyWasNotConsumed;
  }
  return EKeyWasConsumed;
}

void CEikEdwin::HandlePointerEventL(const TPointerEvent& aPointerEvent) {
  CEikBorderedControl::HandlePointerEventL(aPointerEvent);
  if (!iLayout) return;
  switch (aPointerEvent.iType) {
    case TPointerEvent::EButton1Down:
      // A down outside the text area, on the border or a bar, starts no selection.
      if (!TextRect().Contains(aPointerEvent.iPosition)) return;
      iPenDown = ETrue;
      // A double click selects the word; a single one places the caret and drops the selection.
      if (aPointerEvent.iModifiers & EModifierDoubleClick) {
        SelectWordAtL(PosAtL(aPointerEvent.iPosition));
      } else {
        SetCursorPosL(PosAtL(aPointerEvent.iPosition), EFalse);
      }
      return;
    case TPointerEvent::EDrag:
      // Drags extend the selection only after a down inside the text started one.
      if (iPenDown) SetCursorPosL(PosAtL(aPointerEvent.iPosition), ETrue);
      return;
    case TPointerEvent::EButton1Up:
      iPenDown = EFalse;
      return;
    default:
      return;
  }
}

// The moves are the window's to hand out (its owner reads them after
// this); the pen's position is where the selection goes.
void CEikEdwin::HandlePointerBufferReadyL() {
  // A bar that holds the pen takes them.
  CEikBorderedControl::HandlePointerBufferReadyL();
  // Nothing more happens unless a drag started in the text.
  if (!iPenDown || !iLayout || !iCoeEnv || !DrawableWindow()) return;
  // In the window's coordinates, as the pointer events' positions are.
  const TPoint pen = iCoeEnv->WsSession().PointerCursorPosition() - DrawableWindow()->AbsPosition();
  SetCursorPosL(PosAtL(pen), ETrue);
}

// Control coordinates are shifted to the text area's origin before the layout maps them to a
// position.
TInt CEikEdwin::PosAtL(const TPoint& aPoint) const { return iLayout->XyPosToDocPosL(aPoint - TextRect().iTl); }

// A word: the characters around the position up to a space or a line
// break on either side.
void CEikEdwin::SelectWordAtL(TInt aPos) {
  const auto isWord = [this](TInt aAt) {
    const TPtrC16 c = iText->Read(aAt, 1);
    // Tabs end words too; a read past the end gives an empty segment, which is not a word
    // character.
    return c.Length() > 0 && c[0] != ' ' && c[0] != '\t' && c[0] != CEditableText::ELineBreak;
  };
  TInt start = aPos;
  TInt end = aPos;
  while (start > 0 && isWord(start - 1)) --start;
  while (end < TextLength() && isWord(end)) ++end;
  // The cursor goes to the word's end and the anchor to its start; on a space both stay at aPos
  // and the selection is empty.
  SetSelectionL(end, start);
}

void CEikEdwin::HandleScrollEventL(CEikScrollBar* aScrollBar, TEikScrollEvent aEventType) {
  // Horizontal bar events change nothing.
  if (!iLayout || aScrollBar->Orientation() != CEikScrollBar::EVertical) return;
  // The bar's model is the view: its thumb position the top line, its
  // span the lines shown. An arrow steps a line, the shaft a page.
  iLayout->SetFirstLineInBand(aScrollBar->ScrolledPosition(aEventType));
  // The bars take their model from the new top line.
  LayoutScrollBars();
  DrawDeferred();
}

TInt CEikEdwin::CountComponentControls() const {
  TInt count = 0;
  // Counts the bars the frame has made, visible or not.
  for (const CEikScrollBar::TOrientation orientation : {CEikScrollBar::EVertical, CEikScrollBar::EHorizontal}) {
    if (iScrollBarFrame && iScrollBarFrame->GetScrollBarHandle(orientation)) ++count;
  }
  return count;
}

CCoeControl* CEikEdwin::ComponentControl(TInt aIndex) const {
  for (const CEikScrollBar::TOrientation orientation : {CEikScrollBar::EVertical, CEikScrollBar::EHorizontal}) {
    CEikScrollBar* bar = iScrollBarFrame ? iScrollBarFrame->GetScrollBarHandle(orientation) : nullptr;
    // aIndex counts down over the bars that exist, vertical first, so with only a horizontal bar
    // index 0 is that bar.
    if (bar && aIndex-- == 0) return bar;
  }
  return nullptr;
}

CEikScrollBarFrame* CEikEdwin::CreateScrollBarFrameL(TBool aPreAlloc) {
  // Made once; later calls return the same frame and ignore aPreAlloc.
  if (!iScrollBarFrame) iScrollBarFrame = new (ELeave) CEikScrollBarFrame(this, this, aPreAlloc);
  return iScrollBarFrame;
}

void CEikEdwin::CalculateWidth(TInt aWidthInChars) {
  const TInt zero = iFont ? iFont->WidthZeroInPixels() : 0;
  // The font's zero width times the character count plus the border: 10 characters of an 8-pixel
  // zero with a border give 82; negative counts count as 0.
  iMinimumWidth = std::max(0, aWidthInChars) * zero + iBorder.SizeDelta().iWidth;
}

TSize CEikEdwin::MinimumSize() {
  const TInt lineHeight = iLayout ? iLayout->LineHeight() : 0;
  // Height fits the configured lines plus the border: 3 lines of 12 pixels with a border give 38.
  return TSize(iMinimumWidth >= 0 ? iMinimumWidth : Size().iWidth,
               iNumberOfLines * lineHeight + iBorder.SizeDelta().iHeight);
}

void CEikEdwin::FocusChanged(TDrawNow aDrawNow) {
  if (aDrawNow == EDrawNow) {
    DrawNow();
  } else {
    DrawDeferred();
  }
}

void CEikEdwin::SizeChanged() {
  // SizeChanged cannot leave, so a failing format is dropped.
  TRAPD(error, ReformatL());
  (void)error;
}

// The text as its document reads, in the editor's font, each character on
// the layout's baseline at the layout's x; the selection in white on
// black, and the caret while focused.
void CEikEdwin::Draw(const TRect& aRect) const {
  CWindowGc& gc = SystemGc();
  const TRect text = TextRect();
  gc.SetPenStyle(CGraphicsContext::ENullPen);
  gc.SetBrushStyle(CGraphicsContext::ESolidBrush);
  // Dimmed or read-only editors get a grey background.
  gc.SetBrushColor(IsDimmed() || iReadOnly ? TRgb(224, 224, 224) : KRgbWhite);
  gc.DrawRect(text);
  if (iLayout && iText && iFont) {
    gc.UseFont(iFont);
    const TInt lineHeight = iLayout->LineHeight();
    const TInt lines = iLayout->NumFormattedLines();
    // Lines are drawn from the top of the band, stopping at the first whose top falls below the
    // text area.
    for (TInt line = iLayout->FirstLineInBand(); line < lines; ++line) {
      const TInt top = text.iTl.iY + (line - iLayout->FirstLineInBand()) * lineHeight;
      if (top >= text.iBr.iY) break;
      const TInt baseline = top + iFont->AscentInPixels();
      const TInt start = iLayout->FirstCharOnLine(line + 1);
      // A line's characters run to the next line's first character, or to the end of the document
      // on the last line.
      const TInt end = line + 1 < lines ? iLayout->FirstCharOnLine(line + 2) : iText->DocumentLength();
      TInt x = text.iTl.iX;
      for (TInt pos = start; pos < end;) {
        // A read may return less than asked, so the loop reads again until the line's end.
        const TPtrC16 segment = iText->Read(pos, end - pos);
        if (segment.Length() == 0) break;
        for (TInt i = 0; i < segment.Length(); ++i, ++pos) {
          const TUint c = segment[i];
          // A line break takes no width and no cell.
          if (c == CEditableText::ELineBreak) continue;
          const TInt advance = iFont->CharWidthInPixels(c);
          const TBool selected = pos >= iSelection.LowerPos() && pos < iSelection.HigherPos();
          // Selected characters are filled black one cell at a time.
          if (selected) {
            gc.SetPenStyle(CGraphicsContext::ENullPen);
            gc.SetBrushColor(KRgbBlack);
            gc.DrawRect(TRect(x, top, x + advance, top + lineHeight));
          }
          // Spaces and tabs draw no glyph, and glyphs past the right edge are skipped while x
          // still advances.
          if (c != ' ' && c != '\t' && x < text.iBr.iX) {
            gc.SetPenStyle(CGraphicsContext::ESolidPen);
            gc.SetPenColor(selected ? KRgbWhite : KRgbBlack);
            gc.DrawText(segment.Mid(i, 1), TPoint(x, baseline));
          }
          x += advance;
        }
      }
    }
    gc.DiscardFont();
    TPoint caret;
    // The caret is a bar one pixel wide and one line high, its top at the baseline point less the
    // ascent, drawn only while focused and where the layout can place it.
    if (IsFocused() && iLayout->DocPosToXyPosL(CursorPos(), caret)) {
      const TInt top = text.iTl.iY + caret.iY - iFont->AscentInPixels();
      gc.SetPenStyle(CGraphicsContext::ENullPen);
      gc.SetBrushColor(KRgbBlack);
      gc.DrawRect(TRect(text.iTl.iX + caret.iX, top, text.iTl.iX + caret.iX + 1, top + lineHeight));
    }
  }
  // The border is drawn last, over the text area's edge.
  CEikBorderedControl::Draw(aRect);
}

void CEikGlobalTextEditor::ConstructL(const CCoeControl* aParent, TInt aNumberOfLines, TInt aEdwinFlags, TInt, TInt) {
  // Only the parent, line count and flags are used.
  BaseConstructL(aParent, aNumberOfLines, aEdwinFlags);
}

void CEikGlobalTextEditor::ApplyCharFormatL(TCharFormat& aCharFormat, TCharFormatMask& aCharMask) {
  // The format covers the whole text; UpdateFontL then reads it back from position 0 to pick the
  // editor's font.
  GlobalText()->ApplyCharFormatL(aCharFormat, aCharMask, 0, TextLength());
  UpdateFontL();
  DrawDeferred();
}
