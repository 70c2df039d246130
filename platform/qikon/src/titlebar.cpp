// CQikTitleBar.
#include <coefontprovider.h>
#include <coemain.h>
#include <eikappui.h>
#include <eikaufty.h>
#include <eikenv.h>
#include <eikmenup.h>
#include <fbs.h>
#include <qikcommandmanager.h>
#include <qikviewbase.h>

#include "titlebar.h"

#include <algorithm>

namespace {

const TInt KPadding = 4;  // at the ends of the bar and after the icon
const TInt KGap = 8;      // between the title and the commands, and between commands
// The icon's room; a larger one is cut to it.
const TInt KMaxIconWidth = 24;
// The commands leave the title at least this much of its text.
const TInt KMinTitleWidth = 48;
// A pane takes keys before the controls, as the toolkit's own panes do.
const TInt KPanePriority = 10;
// The most of a cut command's text drawn, with the mark after it.
const TInt KMaxCutText = 64;

// The title bars that exist; the commands they show change with the lists.
std::vector<CQikTitleBar*>& TitleBars() {
  static std::vector<CQikTitleBar*> titleBars;
  return titleBars;
}

TRgb Colour(TLogicalColor aColour) { return CEikonEnv::Static() ? CEikonEnv::Static()->Color(aColour) : KRgbBlack; }

// Text on its baseline, its line centred in the box.
void DrawTextIn(CWindowGc& aGc, const CFont& aFont, const TDesC& aText, const TRect& aBox) {
  aGc.UseFont(&aFont);
  aGc.DrawText(aText, aBox, (aBox.Height() - aFont.HeightInPixels()) / 2 + aFont.AscentInPixels());
  aGc.DiscardFont();
}

// A bitmap centred in the box, through its mask when it has one; only its
// part inside the box.
void DrawIconIn(CWindowGc& aGc, const CFbsBitmap& aBitmap, const CFbsBitmap* aMask, const TRect& aBox) {
  const TSize size = aBitmap.SizeInPixels();
  const TPoint at(aBox.iTl.iX + (aBox.Width() - size.iWidth) / 2, aBox.iTl.iY + (aBox.Height() - size.iHeight) / 2);
  TRect shown(at, size);
  if (!shown.Intersects(aBox)) return;
  shown.Intersection(aBox);
  TRect source = shown;
  source.Move(TPoint(-at.iX, -at.iY));
  if (aMask) {
    aGc.BitBltMasked(shown.iTl, &aBitmap, source, aMask, EFalse);
  } else {
    aGc.BitBlt(shown.iTl, &aBitmap, source);
  }
}

}  // namespace

CQikTitleBar::CQikTitleBar(const CQikViewBase& aView) : iView(aView) {}

CQikTitleBar::~CQikTitleBar() {
  ClosePane();
  std::erase(TitleBars(), this);
}

void CQikTitleBar::ConstructL() {
  CreateWindowL();
  SetNonFocusing();
  CEikAppUi* appUi = dynamic_cast<CEikAppUi*>(iCoeEnv->AppUi());
  const TRect client = appUi ? appUi->ClientRect() : TRect();
  SetRect(TRect(client.iTl.iX, 0, client.iBr.iX, client.iTl.iY));
  TitleBars().push_back(this);
}

void CQikTitleBar::CommandsChanged() {
  for (CQikTitleBar* titleBar : TitleBars()) {
    titleBar->DrawDeferred();
    titleBar->RefreshPane();
  }
}

const CFont& CQikTitleBar::TitleFont() const {
  return iCoeEnv->DefaultFontProvider().Font(TCoeFont(TCoeFont::EMedium, TCoeFont::EBold),
                                             TZoomFactor(iCoeEnv->ScreenDevice()));
}

const CFont& CQikTitleBar::CommandFont() const { return *iCoeEnv->NormalFont(); }

std::vector<const CQikCommand*> CQikTitleBar::TopLevelCommands() const {
  std::vector<const CQikCommand*> commands;
  const RPointerArray<CQikCommand>* list = CQikCommandManager::Static().ShownCommands(iView);
  for (TInt i = 0; list && i < list->Count(); ++i) {
    if ((*list)[i]->NamedGroupId() == 0) commands.push_back((*list)[i]);
  }
  return commands;
}

TInt CQikTitleBar::TitleStart() const {
  const CFbsBitmap* icon = iView.AppTitleIcon();
  return icon ? KPadding + std::min(icon->SizeInPixels().iWidth, KMaxIconWidth) + KPadding : KPadding;
}

TInt CQikTitleBar::CommandWidth(const CQikCommand& aCommand) const {
  return aCommand.Bitmap() ? aCommand.Bitmap()->SizeInPixels().iWidth
                           : CommandFont().TextWidthInPixels(aCommand.Text());
}

// The characters of the command's text that fit in aWidth with the mark of
// a cut text after them; 0 when not one does.
TInt CQikTitleBar::CutLength(const CQikCommand& aCommand, TInt aWidth) const {
  if (aCommand.Bitmap()) return 0;
  const TInt mark = CommandFont().TextWidthInPixels(KCutMark());
  TInt length = 0;
  while (length < aCommand.Text().Length() &&
         CommandFont().TextWidthInPixels(aCommand.Text().Left(length + 1)) + mark <= aWidth) {
    ++length;
  }
  return length;
}

// The commands keep the order of the list, the first at the left, and end
// at the right end of the bar, besides the title's least room. When not all
// fit, the list's last command keeps its place at the right end (the
// system's own menu, with Close, comes last in the list): the others show
// from the first as long as they fit whole, the first that does not is cut
// to the room left (its text ending in the cut mark), and the rest are left
// out.
std::vector<CQikTitleBar::TCell> CQikTitleBar::CommandCells() const {
  const TInt right = Size().iWidth - KPadding;
  const TInt titleWidth = TitleFont().TextWidthInPixels(iView.AppTitleName());
  const TInt left = TitleStart() + std::min(titleWidth, KMinTitleWidth) + (titleWidth > 0 ? KGap : 0);
  const TInt room = right - left;
  const std::vector<const CQikCommand*> commands = TopLevelCommands();
  TInt whole = 0;
  for (const CQikCommand* command : commands) whole += (whole > 0 ? KGap : 0) + CommandWidth(*command);
  const TInt lastWidth = commands.empty() ? 0 : CommandWidth(*commands.back());
  // What the commands before the last may take, with the gap before it.
  const TBool keepLast = whole > room && lastWidth <= room;
  const TInt budget = keepLast ? room - lastWidth - KGap : room;
  std::vector<TCell> cells;
  TInt used = 0;
  const size_t before = keepLast ? commands.size() - 1 : commands.size();
  for (size_t i = 0; i < before; ++i) {
    const CQikCommand* command = commands[i];
    const TInt start = used + (cells.empty() ? 0 : KGap);
    const TInt width = CommandWidth(*command);
    if (start + width <= budget) {
      cells.push_back(TCell{command, TRect(start, 0, start + width, Size().iHeight - 1), command->Text().Length()});
      used = start + width;
      continue;
    }
    const TInt length = CutLength(*command, budget - start);
    if (length > 0) {
      const TInt cut =
          CommandFont().TextWidthInPixels(command->Text().Left(length)) + CommandFont().TextWidthInPixels(KCutMark());
      cells.push_back(TCell{command, TRect(start, 0, start + cut, Size().iHeight - 1), length});
      used = start + cut;
    }
    break;
  }
  if (keepLast) {
    const TInt start = used + (cells.empty() ? 0 : KGap);
    const CQikCommand* last = commands.back();
    cells.push_back(TCell{last, TRect(start, 0, start + lastWidth, Size().iHeight - 1), last->Text().Length()});
    used = start + lastWidth;
  }
  for (TCell& cell : cells) cell.iRect.Move(TPoint(right - used, 0));
  return cells;
}

TRect CQikTitleBar::TitleRect() const {
  const std::vector<TCell> cells = CommandCells();
  const TInt end = cells.empty() ? Size().iWidth - KPadding : cells.front().iRect.iTl.iX - KGap;
  return TRect(TitleStart(), 0, std::max(end, TitleStart()), Size().iHeight - 1);
}

// The menu bar's colours, a line along the foot that parts the bar from
// the client area.
void CQikTitleBar::Draw(const TRect&) const {
  CWindowGc& gc = SystemGc();
  const TRect rect = Rect();
  gc.SetPenStyle(CGraphicsContext::ENullPen);
  gc.SetBrushStyle(CGraphicsContext::ESolidBrush);
  gc.SetBrushColor(Colour(EColorMenubarBackground));
  gc.DrawRect(rect);
  gc.SetPenStyle(CGraphicsContext::ESolidPen);
  gc.SetPenColor(Colour(EColorControlSurroundBackground));
  gc.DrawLine(TPoint(rect.iTl.iX, rect.iBr.iY - 1), TPoint(rect.iBr.iX, rect.iBr.iY - 1));
  gc.SetBrushStyle(CGraphicsContext::ENullBrush);

  if (const CFbsBitmap* icon = iView.AppTitleIcon()) {
    DrawIconIn(gc, *icon, iView.AppTitleIconMask(), TRect(KPadding, 0, TitleStart() - KPadding, rect.iBr.iY - 1));
  }
  gc.SetPenColor(Colour(EColorMenubarText));
  DrawTextIn(gc, TitleFont(), iView.AppTitleName(), TitleRect());
  for (const TCell& cell : CommandCells()) {
    const CQikCommand& command = *cell.iCommand;
    if (command.Bitmap()) {
      DrawIconIn(gc, *command.Bitmap(), command.Mask(), cell.iRect);
      continue;
    }
    gc.SetPenColor(Colour(command.IsDimmed() ? EColorControlDimmedText : EColorMenubarText));
    if (cell.iLength >= command.Text().Length()) {
      DrawTextIn(gc, CommandFont(), command.Text(), cell.iRect);
      continue;
    }
    TBuf<KMaxCutText> cut(command.Text().Left(std::min(cell.iLength, KMaxCutText - KCutMark().Length())));
    cut.Append(KCutMark());
    DrawTextIn(gc, CommandFont(), cut, cell.iRect);
  }
}

// A tap (the pen lifted) on a command; a dimmed one takes none.
void CQikTitleBar::HandlePointerEventL(const TPointerEvent& aPointerEvent) {
  if (aPointerEvent.iType != TPointerEvent::EButton1Up) return;
  for (const TCell& cell : CommandCells()) {
    if (!cell.iRect.Contains(aPointerEvent.iPosition)) continue;
    if (cell.iCommand->IsDimmed()) return;
    if (cell.iCommand->NamedGroupLinkId() != 0) {
      OpenPaneL(cell.iCommand->NamedGroupLinkId(), cell.iRect);
    } else {
      Choose(cell.iCommand->Id());
    }
    return;
  }
}

// The pane shows the keys of the application's menu hot keys.
const CEikHotKeyTable* CQikTitleBar::HotKeys() {
  const CEikonEnv* env = CEikonEnv::Static();
  MEikAppUiFactory* factory = env ? env->AppUiFactory() : nullptr;
  return factory ? factory->MenuHotKeys() : nullptr;
}

void CQikTitleBar::OpenPaneL(TInt aGroupId, const TRect& aCell) {
  ClosePane();
  CEikMenuPane* pane = new (ELeave) CEikMenuPane(this);
  CleanupStack::PushL(pane);
  pane->ConstructL(nullptr);
  FillPaneL(*pane, aGroupId);
  pane->StartDisplayingMenuPane(HotKeys(), PositionRelativeToScreen() + TPoint(aCell.iTl.iX, Size().iHeight), nullptr,
                                0);
  pane->SetGloballyCapturing(ETrue);
  pane->SetPointerCapture(ETrue);
  if (CCoeAppUi* appUi = iCoeEnv->AppUi()) appUi->AddToStackL(pane, KPanePriority);
  CleanupStack::Pop(pane);
  iPane = pane;
  iPaneGroups.clear();
  iPaneGroups.push_back(TPaneGroup{pane, aGroupId});
  iPane->SetFocus(ETrue);
}

void CQikTitleBar::ClosePane() {
  iPaneGroups.clear();
  if (!iPane) return;
  if (CCoeAppUi* appUi = iCoeEnv->AppUi()) appUi->RemoveFromStack(iPane);
  delete iPane;
  iPane = nullptr;
}

// The group each pane of the shown chain shows, root first; the chain ends
// at the first pane whose group is not known.
std::vector<CQikTitleBar::TPaneGroup> CQikTitleBar::ShownChain() const {
  std::vector<TPaneGroup> chain;
  for (CEikMenuPane* pane = iPane; pane; pane = pane->CascadeMenuPane()) {
    const auto known = std::find_if(iPaneGroups.begin(), iPaneGroups.end(),
                                    [pane](const TPaneGroup& aGroup) { return aGroup.iPane == pane; });
    if (known == iPaneGroups.end()) break;
    chain.push_back(*known);
  }
  return chain;
}

// Each pane of the chain against what its group's commands give now: the
// same, nothing; the same items with other texts, dimming or checks, the
// panes show them; items come, gone or moved, the pane closes, so that a
// tap never lands on a row that shows another command than it chooses.
void CQikTitleBar::RefreshPane() {
  if (!iPane) return;
  const std::vector<TPaneGroup> chain = ShownChain();
  std::vector<CEikMenuPane::CItemArray*> fills;
  TBool same = ETrue;
  TBool sameItems = chain.size() > 0 && chain.back().iPane->CascadeMenuPane() == nullptr;
  for (const TPaneGroup& shown : chain) {
    CEikMenuPane::CItemArray* items = nullptr;
    TRAPD(error, items = NewItemsL(shown.iGroup));
    if (error != KErrNone) {
      sameItems = EFalse;
      break;
    }
    fills.push_back(items);
    CEikMenuPane& pane = *shown.iPane;
    if (items->Count() != pane.NumberOfItemsInPane()) {
      sameItems = EFalse;
      continue;
    }
    for (TInt i = 0; i < items->Count(); ++i) {
      const CEikMenuPaneItem::SData& now = items->At(i)->iData;
      const CEikMenuPaneItem::SData& was = pane.ItemDataByIndexL(i);
      if (now.iCommandId != was.iCommandId || now.iCascadeId != was.iCascadeId) sameItems = EFalse;
      if (now.iFlags != was.iFlags || now.iText != was.iText) same = EFalse;
    }
  }
  if (!sameItems) {
    for (CEikMenuPane::CItemArray* items : fills) delete items;
    ClosePane();
    return;
  }
  if (same) {
    for (CEikMenuPane::CItemArray* items : fills) delete items;
    return;
  }
  iPaneGroups = chain;
  for (size_t i = 0; i < chain.size(); ++i) {
    CEikMenuPane& pane = *chain[i].iPane;
    pane.SetItemArray(fills[i]);
    pane.StartDisplayingMenuPane(HotKeys(), pane.PositionRelativeToScreen(), nullptr, 0);
  }
}

void CQikTitleBar::FillPaneL(CEikMenuPane& aPane, TInt aGroupId) const { aPane.SetItemArray(NewItemsL(aGroupId)); }

// A separator command (its id names its own group) draws a line under
// the row before it, as a change of group between two rows does.
CEikMenuPane::CItemArray* CQikTitleBar::NewItemsL(TInt aGroupId) const {
  CEikMenuPane::CItemArray* items = new (ELeave) CEikMenuPane::CItemArray;
  CleanupStack::PushL(items);
  const RPointerArray<CQikCommand>* list = CQikCommandManager::Static().ShownCommands(iView);
  TInt lastGroup = 0;
  for (TInt i = 0; list && i < list->Count(); ++i) {
    const CQikCommand& command = *(*list)[i];
    if (command.NamedGroupId() != aGroupId) continue;
    const TBool separator = command.GroupId() != 0 && command.Id() == command.GroupId();
    if (items->Count() > 0 && (separator || command.GroupId() != lastGroup)) {
      items->At(items->Count() - 1)->iData.iFlags |= CEikMenuPaneItem::ESeparatorAfter;
    }
    lastGroup = command.GroupId();
    if (separator) continue;
    CEikMenuPaneItem* item = CEikMenuPaneItem::NewL();
    CleanupStack::PushL(item);
    item->iData.iCommandId = command.Id();
    item->iData.iCascadeId = command.NamedGroupLinkId();
    item->iData.iText = command.Text().Left(CEikMenuPaneItem::SData::ENominalTextLength);
    if (command.IsDimmed()) item->iData.iFlags |= CEikMenuPaneItem::EDimmed;
    if (command.IsCheckBox()) {
      item->iData.iFlags |=
          CEikMenuPaneItem::ECheckBox |
          (command.IsChecked() ? CEikMenuPaneItem::ESymbolOn : CEikMenuPaneItem::ESymbolIndeterminate);
    }
    items->AddItemL(item);
    CleanupStack::Pop(item);
  }
  if (items->Count() == 0) {
    CEikMenuPaneItem* item = CEikMenuPaneItem::NewL();
    CleanupStack::PushL(item);
    item->iData.iFlags = CEikMenuPaneItem::EDimmed;
    items->AddItemL(item);
    CleanupStack::Pop(item);
  }
  CleanupStack::Pop(items);
  return items;
}

// A cascade: the group it shows is kept with it, for the refresh.
void CQikTitleBar::RestoreMenuL(CCoeControl* aPane, TInt aGroupId, TMenuType aType) {
  if (aType != EMenuPane || !aPane) return;
  CEikMenuPane* pane = static_cast<CEikMenuPane*>(aPane);
  FillPaneL(*pane, aGroupId);
  std::vector<TPaneGroup> groups = ShownChain();
  groups.push_back(TPaneGroup{pane, aGroupId});
  iPaneGroups.swap(groups);
}

void CQikTitleBar::ProcessCommandL(TInt aCommandId) {
  ClosePane();
  if (aCommandId != 0) Choose(aCommandId);
}

void CQikTitleBar::Choose(TInt aCommandId) {
  const RPointerArray<CQikCommand>* list = CQikCommandManager::Static().ShownCommands(iView);
  for (TInt i = 0; list && i < list->Count(); ++i) {
    CQikCommand& command = *(*list)[i];
    if (command.Id() != aCommandId) continue;
    if (MQikCommandHandler* handler = command.Handler()) {
      TRAPD(error, handler->HandleCommandL(command));
      (void)error;
    }
    return;
  }
}
