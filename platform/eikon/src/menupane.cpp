// CEikMenuPane and its items: a pane is a window of its own at the front of
// the application's window group, one row per item.
#include <coemain.h>
#include <e32keys.h>
#include <eikhkeyt.h>
#include <eikmenup.h>

#include <algorithm>

#include "frontwindow.h"

namespace {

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
      iShown(EFalse) {}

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
  const TSize size(std::max(KWidth, aMinWidth), std::max(1, NumberOfItemsInPane()) * KItemHeight);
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
  if (id != 0) Report(id);
  return EKeyWasConsumed;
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
  const TRect item = TEikMenuPaneTestHook::ItemRect(*this, aIndex);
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

void CEikMenuPane::Draw(const TRect&) const {
  CWindowGc& gc = SystemGc();
  DrawFrontWindowFace(gc, Rect());
  gc.SetBrushStyle(CGraphicsContext::ENullBrush);
  for (TInt i = 0; i < NumberOfItemsInPane(); ++i) {
    const CEikMenuPaneItem::SData& item = iItemArray->At(i)->iData;
    const TRect row(0, i * KItemHeight, Size().iWidth, (i + 1) * KItemHeight);
    gc.SetPenColor((item.iFlags & CEikMenuPaneItem::EDimmed) ? KRgbGray : KRgbBlack);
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
}

// ---- test support

const RPointerArray<CEikMenuPane>& TEikMenuPaneTestHook::Shown() { return ShownPanes(); }

TRect TEikMenuPaneTestHook::ItemRect(const CEikMenuPane& aPane, TInt aIndex) {
  const TPoint origin = aPane.PositionRelativeToScreen();
  return TRect(origin + TPoint(0, aIndex * CEikMenuPane::KItemHeight),
               TSize(aPane.Size().iWidth, CEikMenuPane::KItemHeight));
}
