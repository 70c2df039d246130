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
  static RPointerArray<CEikMenuPane> panes;
  return panes;
}

}  // namespace

// ---- items

CEikMenuPaneItem* CEikMenuPaneItem::NewL() { return new (ELeave) CEikMenuPaneItem; }

CEikMenuPaneItem::~CEikMenuPaneItem() { delete iIcon; }

void CEikMenuPaneItem::SetIcon(CGulIcon* aIcon) {
  delete iIcon;
  iIcon = aIcon;
}

CEikMenuPane::CItemArray::CItemArray() : CArrayFixFlat<CEikMenuPaneItem*>(4) {}

CEikMenuPane::CItemArray::~CItemArray() {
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
      iHighlight(-1) {}

CEikMenuPane::~CEikMenuPane() {
  Close();
  delete iItemArray;
}

void CEikMenuPane::ConstructL(CEikMenuPane* aOwner, MEikMenuObserver*) {
  iOwner = aOwner;
  SetAllowStrayPointers();
}

void CEikMenuPane::SetItemArray(CItemArray* aItemArray) {
  if (aItemArray == iItemArray) return;
  delete iItemArray;
  iItemArray = aItemArray;
}

TInt CEikMenuPane::NumberOfItemsInPane() const { return iItemArray ? iItemArray->Count() : 0; }

CEikMenuPaneItem::SData& CEikMenuPane::ItemDataByIndexL(TInt aIndex) {
  _LIT(KCategory, "E32USER-CBase");
  if (!iItemArray) User::Panic(KCategory, 21);
  return iItemArray->At(aIndex)->iData;
}

void CEikMenuPane::DeleteMenuItem(TInt aCommandId) {
  for (TInt i = 0; i < NumberOfItemsInPane(); ++i) {
    CEikMenuPaneItem* item = iItemArray->At(i);
    if (item->iData.iCommandId != aCommandId) continue;
    iItemArray->Delete(i);
    delete item;
    if (iShown) DrawDeferred();
    return;
  }
}

void CEikMenuPane::StartDisplayingMenuPane(const CEikHotKeyTable* aHotKeyTable, const TPoint& aTargetPos,
                                           const CEikMenuPaneTitle*, TInt aMinWidth, TPopupTargetPosType) {
  iHotKeyTable = aHotKeyTable;
  TInt width = std::max(KWidth, aMinWidth);
  if (const CFont* font = iCoeEnv ? iCoeEnv->NormalFont() : nullptr) {
    _LIT(KGap, "  ");
    const TInt gap = font->TextWidthInPixels(KGap);
    for (TInt i = 0; i < NumberOfItemsInPane(); ++i) {
      const CEikMenuPaneItem::SData& item = iItemArray->At(i)->iData;
      const TInt hotKey = font->TextWidthInPixels(HotKeyText(item.iCommandId));
      width = std::max(width, KTextLeft + font->TextWidthInPixels(item.iText) + gap + hotKey + KCascadeRoom);
    }
  }
  const TSize size(width, std::max(1, NumberOfItemsInPane()) * KItemHeight);
  if (!DrawableWindow()) CreateWindowL();
  ShowAtFrontL(*this, aTargetPos, size);
  if (!iShown) User::LeaveIfError(ShownPanes().Append(this));
  iShown = ETrue;
  DrawNow();
}

void CEikMenuPane::Close() {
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
  if (aCapture) flags = RWindowBase::ECaptureEnabled | (iGloballyCapturing ? RWindowBase::ECaptureFlagAllGroups : 0);
  Window().SetPointerCapture(flags);
}

TKeyResponse CEikMenuPane::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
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
    if (code != EKeyRightArrow || pane->iItemArray->At(pane->iHighlight)->iData.iCascadeId != 0) {
      pane->ChooseL(pane->iHighlight);
    }
  } else if (code == EKeyLeftArrow && pane->iOwner) {
    CEikMenuPane* owner = pane->iOwner;
    delete owner->iCascadeMenuPane;
    owner->iCascadeMenuPane = nullptr;
  }
  return EKeyWasConsumed;
}

void CEikMenuPane::MoveHighlight(TInt aStep) {
  const TInt count = NumberOfItemsInPane();
  if (count == 0) return;
  iHighlight = iHighlight < 0 ? (aStep > 0 ? 0 : count - 1) : std::max(0, std::min(iHighlight + aStep, count - 1));
  if (iShown) DrawDeferred();
}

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
  const TPoint screen = aPointerEvent.iPosition + PositionRelativeToScreen();
  CEikMenuPane* root = this;
  while (root->iOwner) root = root->iOwner;
  if (!root->TapL(screen)) root->Report(0);
}

TBool CEikMenuPane::TapL(const TPoint& aScreen) {
  if (iCascadeMenuPane && iCascadeMenuPane->TapL(aScreen)) return ETrue;
  if (!ScreenRect().Contains(aScreen)) return EFalse;
  const TInt index = (aScreen.iY - ScreenRect().iTl.iY) / KItemHeight;
  if (index < NumberOfItemsInPane()) ChooseL(index);
  return ETrue;
}

void CEikMenuPane::ChooseL(TInt aIndex) {
  const CEikMenuPaneItem::SData& item = iItemArray->At(aIndex)->iData;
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
  delete iCascadeMenuPane;
  iCascadeMenuPane = nullptr;
  CEikMenuPane* cascade = new (ELeave) CEikMenuPane(iMenuObserver);
  CleanupStack::PushL(cascade);
  cascade->ConstructL(this);
  const TInt cascadeId = iItemArray->At(aIndex)->iData.iCascadeId;
  if (iMenuObserver) iMenuObserver->RestoreMenuL(cascade, cascadeId, MEikMenuObserver::EMenuPane);
  const TRect item = TEikMenuPaneLayout::ItemRect(*this, aIndex);
  cascade->StartDisplayingMenuPane(iHotKeyTable, TPoint(item.iBr.iX, item.iTl.iY), nullptr, 0);
  CleanupStack::Pop(cascade);
  iCascadeMenuPane = cascade;
}

// The observer may delete every pane, this one too: nothing of the pane is
// touched once it has the command, unless it left.
void CEikMenuPane::Report(TInt aCommandId) {
  if (!iMenuObserver) return;
  TRAPD(error, iMenuObserver->ProcessCommandL(aCommandId));
  (void)error;
}

// Each row: the check box, the text from KTextLeft, the hot key's text
// ending before the cascade mark; the highlighted row in the pop-out
// lists' highlight colour.
void CEikMenuPane::Draw(const TRect&) const {
  CWindowGc& gc = SystemGc();
  DrawFrontWindowFace(gc, Rect());
  const CFont* font = iCoeEnv ? iCoeEnv->NormalFont() : nullptr;
  if (font) gc.UseFont(font);
  for (TInt i = 0; i < NumberOfItemsInPane(); ++i) {
    const CEikMenuPaneItem::SData& item = iItemArray->At(i)->iData;
    const TRect row(0, i * KItemHeight, Size().iWidth, (i + 1) * KItemHeight);
    if (i == iHighlight) {
      gc.SetPenStyle(CGraphicsContext::ENullPen);
      gc.SetBrushStyle(CGraphicsContext::ESolidBrush);
      gc.SetBrushColor(CEikPopoutList::HighlightColor());
      gc.DrawRect(TRect(row.iTl + TPoint(1, 1), row.iBr - TPoint(1, 1)));
      gc.SetPenStyle(CGraphicsContext::ESolidPen);
    }
    gc.SetBrushStyle(CGraphicsContext::ENullBrush);
    gc.SetPenColor((item.iFlags & CEikMenuPaneItem::EDimmed) ? KRgbGray : KRgbBlack);
    if (font) {
      const TRect box(KTextLeft, row.iTl.iY + 1, row.iBr.iX - KCascadeRoom, row.iBr.iY - 1);
      const TInt baseline = (box.Height() - font->HeightInPixels()) / 2 + font->AscentInPixels();
      gc.DrawText(item.iText, box, baseline);
      const TBuf<32> hotKey = HotKeyText(item.iCommandId);
      if (hotKey.Length() > 0) {
        gc.DrawText(hotKey, box, baseline, CGraphicsContext::ERight);
      }
    }
    if (item.iFlags & CEikMenuPaneItem::ECheckBox) {
      const TRect box(row.iTl + TPoint(4, 5), TSize(10, 10));
      gc.DrawRect(box);
      if (item.iFlags & CEikMenuPaneItem::ESymbolOn) gc.DrawLine(box.iTl, box.iBr);
    }
    if (item.iCascadeId != 0)
      gc.DrawLine(TPoint(row.iBr.iX - 10, row.iTl.iY + 10), TPoint(row.iBr.iX - 4, row.iTl.iY + 10));
    if (item.iFlags & CEikMenuPaneItem::ESeparatorAfter) {
      gc.SetPenColor(KRgbBlack);
      gc.DrawLine(TPoint(2, row.iBr.iY - 1), TPoint(row.iBr.iX - 2, row.iBr.iY - 1));
    }
  }
  if (font) gc.DiscardFont();
}

// ---- test support

TRect TEikMenuPaneLayout::TextRect(const CEikMenuPane& aPane, TInt aIndex) {
  TRect rect = ItemRect(aPane, aIndex);
  return TRect(rect.iTl + TPoint(CEikMenuPane::KTextLeft, 1), rect.iBr - TPoint(CEikMenuPane::KCascadeRoom, 1));
}

TInt TEikMenuPaneLayout::HotKeyTextRight(const CEikMenuPane& aPane) {
  return aPane.PositionRelativeToScreen().iX + aPane.Size().iWidth - CEikMenuPane::KCascadeRoom;
}

const RPointerArray<CEikMenuPane>& TEikMenuPaneLayout::Shown() { return ShownPanes(); }

TRect TEikMenuPaneLayout::ItemRect(const CEikMenuPane& aPane, TInt aIndex) {
  const TPoint origin = aPane.PositionRelativeToScreen();
  return TRect(origin + TPoint(0, aIndex * CEikMenuPane::KItemHeight),
               TSize(aPane.Size().iWidth, CEikMenuPane::KItemHeight));
}
