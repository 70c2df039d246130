// CEikMenuPane and its items: a pane is a window of its own at the front of
// the application's window group, one row per item.
#include <coemain.h>
#include <e32keys.h>
#include <eikchlst.h>
#include <eikhkeyt.h>
#include <eikmenup.h>

#include <algorithm>

#include "frontwindow.h"

namespace {

// The Enter key's scan code, which chooses as its key code does.
const TInt KScanCodeEnter = 3;

// The panes on screen, root first.
RPointerArray<CEikMenuPane>& ShownPanes() {
  // Runs a menu pane as a front window listing its items, with key, pointer and cascade handling,
  // and lays it out through TEikMenuPaneLayout. A root pane opens one child cascade pane at a
  // time, linked downwards by iCascadeMenuPane and upwards by iOwner; keys and taps travel along
  // that chain, while ShownPanes records every pane currently shown. Choosing an item either opens
  // a cascade or hands its command id to the observer, with 0 meaning dismissal. Sizing reads the
  // item array and the hot key table, so items must be in place before a pane is displayed.
  static RPointerArray<CEikMenuPane> panes;
  return panes;
}

}  // namespace

// ---- items

CEikMenuPaneItem* CEikMenuPaneItem::NewL() { return new (ELeave) CEikMenuPaneItem; }

// The item owns its icon, deleting it here and whenever SetIcon replaces it.
CEikMenuPaneItem::~CEikMenuPaneItem() { delete iIcon; }

void CEikMenuPaneItem::SetIcon(CGulIcon* aIcon) {
  delete iIcon;
  iIcon = aIcon;
}

CEikMenuPane::CItemArray::CItemArray() : CArrayFixFlat<CEikMenuPaneItem*>(4) {}

CEikMenuPane::CItemArray::~CItemArray() {
  // The array owns its items: each is deleted before the pointers are reset.
  for (TInt i = 0; i < Count(); ++i) delete At(i);
  Reset();
}

// ---- the pane

CEikMenuPane::CEikMenuPane(MEikMenuObserver* aMenuObserver)
    : iMenuObserver(aMenuObserver),
      iOwner(nullptr),
      iItemArray(nullptr),
      iHotKeyTable(nullptr),
      iCascadeMenuPane(nullptr),
      iGloballyCapturing(EFalse),
      iShown(EFalse),
      iHighlight(-1),
      iTopItem(0) {}

CEikMenuPane::~CEikMenuPane() {
  // Close runs first so the pane leaves the shown list and its cascade is deleted before its items
  // go.
  Close();
  delete iItemArray;
}

void CEikMenuPane::ConstructL(CEikMenuPane* aOwner, MEikMenuObserver*) {
  iOwner = aOwner;
  // Stray pointer events are allowed so that a button-up whose press began elsewhere still reaches
  // HandlePointerEventL, which acts only on ups.
  SetAllowStrayPointers();
}

void CEikMenuPane::SetItemArray(CItemArray* aItemArray) {
  // Takes ownership; passing the current array again does nothing, so the array is not deleted
  // while still in use.
  if (aItemArray == iItemArray) return;
  delete iItemArray;
  iItemArray = aItemArray;
}

TInt CEikMenuPane::NumberOfItemsInPane() const { return iItemArray ? iItemArray->Count() : 0; }

CEikMenuPaneItem::SData& CEikMenuPane::ItemDataByIndexL(TInt aIndex) {
  _LIT(KCategory, "E32USER-CBase");
  // Panics when no array is set; an index out of range is left to At.
  if (!iItemArray) User::Panic(KCategory, 21);
  return iItemArray->At(aIndex)->iData;
}

void CEikMenuPane::DeleteMenuItem(TInt aCommandId) {
  for (TInt i = 0; i < NumberOfItemsInPane(); ++i) {
    CEikMenuPaneItem* item = iItemArray->At(i);
    if (item->iData.iCommandId != aCommandId) continue;
    // Only the first item with the id is removed, and it is deleted after leaving the array.
    iItemArray->Delete(i);
    delete item;
    if (iShown) DrawDeferred();
    return;
  }
}

void CEikMenuPane::StartDisplayingMenuPane(const CEikHotKeyTable* aHotKeyTable, const TPoint& aTargetPos,
                                           const CEikMenuPaneTitle*, TInt aMinWidth, TPopupTargetPosType) {
  iHotKeyTable = aHotKeyTable;
  // Sized from the items and the given hot keys before the window is created on first use;
  // ShowAtFrontL then pulls the position back onto the screen. The pane joins ShownPanes only
  // once, however often it is shown again.
  const TSize size = TEikMenuPaneLayout::PaneSize(*this, aMinWidth, iCoeEnv->ScreenDevice()->SizeInPixels());
  if (!DrawableWindow()) CreateWindowL();
  ShowAtFrontL(*this, aTargetPos, size);
  if (!iShown) User::LeaveIfError(ShownPanes().Append(this));
  iShown = ETrue;
  DrawNow();
}

void CEikMenuPane::Close() {
  // Any cascade is deleted even when this pane is not shown, and its destructor closes it in turn.
  // The shared list's storage is released once the last shown pane leaves.
  delete iCascadeMenuPane;
  iCascadeMenuPane = nullptr;
  if (!iShown) return;
  iShown = EFalse;
  RPointerArray<CEikMenuPane>& shown = ShownPanes();
  const TInt at = shown.Find(this);
  if (at >= 0) shown.Remove(at);
  if (shown.Count() == 0) shown.Close();
  SetPointerCapture(EFalse);
  MakeVisible(EFalse);
}

void CEikMenuPane::SetPointerCapture(TBool aCapture) {
  if (!DrawableWindow()) return;
  TInt flags = RWindowBase::ECaptureDisabled;
  // The all-groups flag widens capture to pointer events aimed at windows of other window groups.
  if (aCapture) flags = RWindowBase::ECaptureEnabled | (iGloballyCapturing ? RWindowBase::ECaptureFlagAllGroups : 0);
  Window().SetPointerCapture(flags);
}

TKeyResponse CEikMenuPane::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  // Every key is consumed, so none reaches controls below the menu. Order: Escape dismisses with
  // command 0, then any hot key reports its command from whatever depth, then navigation acts on
  // the deepest open cascade.
  if (aType != EEventKey) return EKeyWasConsumed;
  if (aKeyEvent.iCode == EKeyEscape) {
    Report(0);
    return EKeyWasConsumed;
  }
  const TInt id = iHotKeyTable ? iHotKeyTable->CommandIdFromHotKey(aKeyEvent.iCode, aKeyEvent.iModifiers) : 0;
  if (id != 0) {
    Report(id);
    return EKeyWasConsumed;
  }
  // The arrows and Enter work in the innermost pane shown.
  CEikMenuPane* pane = this;
  while (pane->iCascadeMenuPane) pane = pane->iCascadeMenuPane;
  const TKeyCode code = TKeyCode(aKeyEvent.iCode);
  if (code == EKeyUpArrow || code == EKeyDownArrow) {
    pane->MoveHighlight(code == EKeyUpArrow ? -1 : 1);
  } else if ((code == EKeyEnter || code == EKeyRightArrow || aKeyEvent.iScanCode == KScanCodeEnter) &&
             pane->iHighlight >= 0 && pane->iHighlight < pane->NumberOfItemsInPane()) {
    // Right arrow only opens cascades, while Enter (key code or scan code) chooses any highlighted
    // item, dimmed ones going to the observer.
    if (code != EKeyRightArrow || pane->iItemArray->At(pane->iHighlight)->iData.iCascadeId != 0) {
      pane->ChooseL(pane->iHighlight);
    }
  } else if (code == EKeyLeftArrow && pane->iOwner) {
    // Left arrow closes the innermost cascade by deleting it from its owner; in the root pane it
    // does nothing.
    CEikMenuPane* owner = pane->iOwner;
    delete owner->iCascadeMenuPane;
    owner->iCascadeMenuPane = nullptr;
  }
  return EKeyWasConsumed;
}

void CEikMenuPane::MoveHighlight(TInt aStep) {
  const TInt count = NumberOfItemsInPane();
  if (count == 0) return;
  // With no highlight, down starts at the first item and up at the last; otherwise the index is
  // clamped without wrapping, so a step of 1 from the last of 5 items stays at 4. The top row then
  // scrolls just enough to keep the highlight in view.
  iHighlight = iHighlight < 0 ? (aStep > 0 ? 0 : count - 1) : std::max(0, std::min(iHighlight + aStep, count - 1));
  iTopItem = TEikMenuPaneLayout::TopItemShowing(*this, iHighlight);
  if (iShown) DrawDeferred();
}

// Builds text such as "Ctrl+Shift+S" from key code 's' with Ctrl and Shift: modifiers in a fixed
// order, letters in upper case. A key outside printable ASCII above space adds only its modifiers,
// and an item with no hot key gives empty text.
TBuf<32> CEikMenuPane::HotKeyText(TInt aCommandId) const {
  TBuf<32> text;
  TInt keycode = 0;
  TInt modifiers = 0;
  if (!iHotKeyTable || !iHotKeyTable->HotKeyFromCommandId(aCommandId, keycode, modifiers)) return text;
  _LIT(KCtrl, "Ctrl+");
  _LIT(KShift, "Shift+");
  _LIT(KAlt, "Alt+");
  if (modifiers & EModifierCtrl) text.Append(KCtrl);
  if (modifiers & EModifierShift) text.Append(KShift);
  if (modifiers & EModifierAlt) text.Append(KAlt);
  if (keycode >= 'a' && keycode <= 'z') keycode -= 0x20;
  if (keycode > 0x20 && keycode < 0x7F) text.Append(TChar(keycode));
  return text;
}

void CEikMenuPane::HandlePointerEventL(const TPointerEvent& aPointerEvent) {
  if (aPointerEvent.iType != TPointerEvent::EButton1Up) return;
  // The position is turned into screen coordinates and offered to the whole chain from the root,
  // so a tap is handled alike whichever pane's window received it; a tap outside every pane
  // dismisses with 0.
  const TPoint screen = aPointerEvent.iPosition + PositionRelativeToScreen();
  CEikMenuPane* root = this;
  while (root->iOwner) root = root->iOwner;
  if (!root->TapL(screen)) root->Report(0);
}

TBool CEikMenuPane::TapL(const TPoint& aScreen) {
  // The deepest cascade is tried first. A tap inside a pane counts as handled even when it hits no
  // item row.
  if (iCascadeMenuPane && iCascadeMenuPane->TapL(aScreen)) return ETrue;
  if (!ScreenRect().Contains(aScreen)) return EFalse;
  const TInt index = TEikMenuPaneLayout::ItemAt(*this, aScreen);
  if (index >= 0) ChooseL(index);
  return ETrue;
}

void CEikMenuPane::ChooseL(TInt aIndex) {
  const CEikMenuPaneItem::SData& item = iItemArray->At(aIndex)->iData;
  // A dimmed item only tells the observer of the attempt, even when it leads to a cascade.
  if (item.iFlags & CEikMenuPaneItem::EDimmed) {
    if (iMenuObserver) iMenuObserver->HandleAttemptDimmedSelectionL(item.iCommandId);
    return;
  }
  if (item.iCascadeId != 0) {
    OpenCascadeL(aIndex);
    return;
  }
  Report(item.iCommandId);
}

void CEikMenuPane::OpenCascadeL(TInt aIndex) {
  // Any open cascade is replaced. The new pane stays on the cleanup stack until shown, so a leave
  // frees it, and it is linked into iCascadeMenuPane only once nothing more can leave.
  delete iCascadeMenuPane;
  iCascadeMenuPane = nullptr;
  CEikMenuPane* cascade = new (ELeave) CEikMenuPane(iMenuObserver);
  CleanupStack::PushL(cascade);
  cascade->ConstructL(this);
  const TInt cascadeId = iItemArray->At(aIndex)->iData.iCascadeId;
  // Without an observer the cascade has no items, and it shows as a single empty row.
  if (iMenuObserver) iMenuObserver->RestoreMenuL(cascade, cascadeId, MEikMenuObserver::EMenuPane);
  cascade->iHotKeyTable = iHotKeyTable;
  const TSize screen = iCoeEnv->ScreenDevice()->SizeInPixels();
  const TSize size = TEikMenuPaneLayout::PaneSize(*cascade, 0, screen);
  cascade->StartDisplayingMenuPane(iHotKeyTable, TEikMenuPaneLayout::CascadePosition(*this, aIndex, size, screen),
                                   nullptr, 0);
  CleanupStack::Pop(cascade);
  iCascadeMenuPane = cascade;
}

// The observer may delete every pane, this one too: nothing of the pane is
// touched once it has the command, unless it left.
void CEikMenuPane::Report(TInt aCommandId) {
  // Leaves from the observer are trapped and dropped, so Report itself never leaves.
  if (!iMenuObserver) return;
  TRAPD(error, iMenuObserver->ProcessCommandL(aCommandId));
  (void)error;
}

// Each row shown as the layout places its parts, in the pane's own
// coordinates; the highlighted row in the pop-out lists' highlight colour.
void CEikMenuPane::Draw(const TRect&) const {
  CWindowGc& gc = SystemGc();
  DrawFrontWindowFace(gc, Rect());
  // Layout rects are in screen coordinates; local shifts them by the pane's screen origin into the
  // window's own coordinates.
  const TPoint origin = PositionRelativeToScreen();
  const auto local = [&origin](TRect aRect) {
    aRect.Move(TPoint(-origin.iX, -origin.iY));
    return aRect;
  };
  const CFont* font = iCoeEnv ? iCoeEnv->NormalFont() : nullptr;
  if (font) gc.UseFont(font);
  // The items that rows show, from the top one.
  for (TInt i = TEikMenuPaneLayout::TopItem(*this); !TEikMenuPaneLayout::ItemRect(*this, i).IsEmpty(); ++i) {
    const CEikMenuPaneItem::SData& item = iItemArray->At(i)->iData;
    if (i == iHighlight) {
      gc.SetPenStyle(CGraphicsContext::ENullPen);
      gc.SetBrushStyle(CGraphicsContext::ESolidBrush);
      gc.SetBrushColor(CEikPopoutList::HighlightColor());
      // The highlight is filled with no pen, inset a pixel inside the row.
      gc.DrawRect(local(TEikMenuPaneLayout::HighlightRect(*this, i)));
      gc.SetPenStyle(CGraphicsContext::ESolidPen);
    }
    gc.SetBrushStyle(CGraphicsContext::ENullBrush);
    gc.SetPenColor((item.iFlags & CEikMenuPaneItem::EDimmed) ? KRgbGray : KRgbBlack);
    if (font) {
      const TRect text = local(TEikMenuPaneLayout::TextRect(*this, i));
      // The baseline is measured from the text rect's top and centres the font height: a 20-pixel
      // rect and a 14-pixel font with ascent 11 give 3 + 11 = 14.
      const TInt baseline = (text.Height() - font->HeightInPixels()) / 2 + font->AscentInPixels();
      gc.DrawText(TEikMenuPaneLayout::TextShown(*this, i), text, baseline);
      const TRect hotKey = local(TEikMenuPaneLayout::HotKeyRect(*this, i));
      if (!hotKey.IsEmpty()) gc.DrawText(HotKeyText(item.iCommandId), hotKey, baseline, CGraphicsContext::ERight);
    }
    if (item.iFlags & CEikMenuPaneItem::ECheckBox) {
      const TRect box = local(TEikMenuPaneLayout::CheckBoxRect(*this, i));
      gc.DrawRect(box);
      // A checked box gets one diagonal line.
      if (item.iFlags & CEikMenuPaneItem::ESymbolOn) gc.DrawLine(box.iTl, box.iBr);
    }
    if (item.iCascadeId != 0) {
      // Columns shorter by a pixel at each end, left to right: an arrow.
      const TRect mark = local(TEikMenuPaneLayout::CascadeMarkRect(*this, i));
      // For a 9-pixel-high mark, columns 0 to 4 are drawn, each shorter than the last by a pixel
      // at both ends.
      for (TInt column = 0; 2 * column < mark.Height(); ++column) {
        gc.DrawLine(TPoint(mark.iTl.iX + column, mark.iTl.iY + column),
                    TPoint(mark.iTl.iX + column, mark.iBr.iY - column));
      }
    }
    if (item.iFlags & CEikMenuPaneItem::ESeparatorAfter) {
      const TRect line = local(TEikMenuPaneLayout::SeparatorRect(*this, i));
      gc.SetPenColor(KRgbBlack);
      // Drawn along the row's bottom edge, 2 pixels in from each side.
      gc.DrawLine(line.iTl, TPoint(line.iBr.iX, line.iTl.iY));
    }
  }
  if (font) gc.DiscardFont();
}

// ---- the layout

const RPointerArray<CEikMenuPane>& TEikMenuPaneLayout::Shown() { return ShownPanes(); }

const CFont* TEikMenuPaneLayout::Font(const CEikMenuPane& aPane) {
  return aPane.iCoeEnv ? aPane.iCoeEnv->NormalFont() : nullptr;
}

TInt TEikMenuPaneLayout::Gap(const CEikMenuPane& aPane) {
  _LIT(KGap, "  ");
  const CFont* font = Font(aPane);
  // The width of two spaces in the normal font, or 0 with no environment.
  return font ? font->TextWidthInPixels(KGap) : 0;
}

TSize TEikMenuPaneLayout::PaneSize(const CEikMenuPane& aPane, TInt aMinWidth, const TSize& aScreen) {
  // The width is the largest of KWidth, aMinWidth and each item's margin, text, gap, hot key text
  // and cascade room, capped at the screen width.
  TInt width = std::max(CEikMenuPane::KWidth, aMinWidth);
  if (const CFont* font = Font(aPane)) {
    for (TInt i = 0; i < aPane.NumberOfItemsInPane(); ++i) {
      const CEikMenuPaneItem::SData& item = aPane.iItemArray->At(i)->iData;
      const TInt hotKey = font->TextWidthInPixels(aPane.HotKeyText(item.iCommandId));
      width = std::max(width, CEikMenuPane::KTextLeft + font->TextWidthInPixels(item.iText) + Gap(aPane) + hotKey +
                                  CEikMenuPane::KCascadeRoom);
    }
  }
  const TInt rows =
      std::min(std::max(1, aPane.NumberOfItemsInPane()), std::max(1, aScreen.iHeight / CEikMenuPane::KItemHeight));
  return TSize(std::min(width, aScreen.iWidth), rows * CEikMenuPane::KItemHeight);
}

TInt TEikMenuPaneLayout::Rows(const CEikMenuPane& aPane) {
  // Taken from the pane's actual size, so a pane cut short by the screen shows fewer rows than it
  // has items.
  return std::max(1, aPane.Size().iHeight / CEikMenuPane::KItemHeight);
}

TInt TEikMenuPaneLayout::TopItem(const CEikMenuPane& aPane) {
  // Clamped so the last page is full: with 10 items and 4 rows the top is at most 6; with fewer
  // items than rows it is 0.
  return std::max(0, std::min(aPane.iTopItem, aPane.NumberOfItemsInPane() - Rows(aPane)));
}

TInt TEikMenuPaneLayout::TopItemShowing(const CEikMenuPane& aPane, TInt aItem) {
  // Keeps the current top when aItem is already in view and otherwise scrolls the least needed: 4
  // rows, top 2, item 7 gives max(min(2, 7), 7-4+1) = 4.
  const TInt top = std::max(std::min(TopItem(aPane), aItem), aItem - Rows(aPane) + 1);
  return std::max(0, std::min(top, aPane.NumberOfItemsInPane() - Rows(aPane)));
}

TInt TEikMenuPaneLayout::ItemAt(const CEikMenuPane& aPane, const TPoint& aScreen) {
  if (!aPane.ScreenRect().Contains(aScreen)) return -1;
  const TInt row = (aScreen.iY - aPane.ScreenRect().iTl.iY) / CEikMenuPane::KItemHeight;
  const TInt index = TopItem(aPane) + row;
  // A point in the pane below the last item, or past the rows, gives -1.
  return row < Rows(aPane) && index < aPane.NumberOfItemsInPane() ? index : -1;
}

TRect TEikMenuPaneLayout::ItemRect(const CEikMenuPane& aPane, TInt aIndex) {
  const TInt row = aIndex - TopItem(aPane);
  // Returns an empty rect for an index outside the items or the visible rows, which callers take
  // as "not drawn".
  if (aIndex < 0 || aIndex >= aPane.NumberOfItemsInPane() || row < 0 || row >= Rows(aPane)) return TRect();
  return TRect(aPane.PositionRelativeToScreen() + TPoint(0, row * CEikMenuPane::KItemHeight),
               TSize(aPane.Size().iWidth, CEikMenuPane::KItemHeight));
}

TInt TEikMenuPaneLayout::HotKeyTextRight(const CEikMenuPane& aPane) {
  return aPane.PositionRelativeToScreen().iX + aPane.Size().iWidth - CEikMenuPane::KCascadeRoom;
}

TRect TEikMenuPaneLayout::HotKeyRect(const CEikMenuPane& aPane, TInt aIndex) {
  const TRect row = ItemRect(aPane, aIndex);
  const CFont* font = Font(aPane);
  if (row.IsEmpty() || !font) return TRect();
  const TInt width = font->TextWidthInPixels(aPane.HotKeyText(aPane.iItemArray->At(aIndex)->iData.iCommandId));
  if (width == 0) return TRect();
  const TInt right = HotKeyTextRight(aPane);
  // Right-aligned KCascadeRoom in from the pane's right edge and inset a pixel top and bottom;
  // empty when the item has no hot key text.
  return TRect(right - width, row.iTl.iY + 1, right, row.iBr.iY - 1);
}

TRect TEikMenuPaneLayout::TextRect(const CEikMenuPane& aPane, TInt aIndex) {
  const TRect row = ItemRect(aPane, aIndex);
  if (row.IsEmpty()) return TRect();
  const TRect hotKey = HotKeyRect(aPane, aIndex);
  // Text runs from KTextLeft to one Gap before the hot key, or to the hot key column's right edge
  // when there is none; the max keeps the width from going negative.
  const TInt right = hotKey.IsEmpty() ? HotKeyTextRight(aPane) : hotKey.iTl.iX - Gap(aPane);
  return TRect(row.iTl.iX + CEikMenuPane::KTextLeft, row.iTl.iY + 1,
               std::max(row.iTl.iX + CEikMenuPane::KTextLeft, right), row.iBr.iY - 1);
}

TPtrC TEikMenuPaneLayout::TextShown(const CEikMenuPane& aPane, TInt aIndex) {
  if (aIndex < 0 || aIndex >= aPane.NumberOfItemsInPane()) return TPtrC();
  const TDesC& text = aPane.iItemArray->At(aIndex)->iData.iText;
  const CFont* font = Font(aPane);
  const TInt room = TextRect(aPane, aIndex).Width();
  TInt length = text.Length();
  while (font && length > 0 && font->TextWidthInPixels(text.Left(length)) > room) --length;
  return text.Left(length);
}

TRect TEikMenuPaneLayout::CheckBoxRect(const CEikMenuPane& aPane, TInt aIndex) {
  const TRect row = ItemRect(aPane, aIndex);
  return row.IsEmpty() ? TRect() : TRect(row.iTl + TPoint(4, 5), TSize(10, 10));
}

TRect TEikMenuPaneLayout::HighlightRect(const CEikMenuPane& aPane, TInt aIndex) {
  const TRect row = ItemRect(aPane, aIndex);
  return row.IsEmpty() ? TRect() : TRect(row.iTl + TPoint(1, 1), row.iBr - TPoint(1, 1));
}

TRect TEikMenuPaneLayout::SeparatorRect(const CEikMenuPane& aPane, TInt aIndex) {
  const TRect row = ItemRect(aPane, aIndex);
  return row.IsEmpty() ? TRect() : TRect(row.iTl.iX + 2, row.iBr.iY - 1, row.iBr.iX - 2, row.iBr.iY);
}

TRect TEikMenuPaneLayout::CascadeMarkRect(const CEikMenuPane& aPane, TInt aIndex) {
  const TRect row = ItemRect(aPane, aIndex);
  return row.IsEmpty() ? TRect() : TRect(TPoint(row.iBr.iX - 10, row.iTl.iY + 6), TSize(5, 9));
}

TPoint TEikMenuPaneLayout::CascadePosition(const CEikMenuPane& aPane, TInt aIndex, const TSize& aSize,
                                           const TSize& aScreen) {
  const TRect pane = aPane.ScreenRect();
  const TInt roomRight = aScreen.iWidth - pane.iBr.iX;
  const TInt roomLeft = pane.iTl.iX;
  // Opens to the right when it fits there, or when it fits on neither side and the right has at
  // least as much room; otherwise it opens to the left. Example: on a 320-wide screen, a pane
  // spanning 200 to 300 and a 100-wide cascade give roomRight 20 and roomLeft 200, so the cascade
  // opens at x = 100.
  const TBool right = aSize.iWidth <= roomRight || (aSize.iWidth > roomLeft && roomRight >= roomLeft);
  return TPoint(right ? pane.iBr.iX : pane.iTl.iX - aSize.iWidth, ItemRect(aPane, aIndex).iTl.iY);
}
