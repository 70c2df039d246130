// CFramePeer: construction and disposal, bounds, stacking, activation,
// title and icon, menus and commands, the window list.
#include "framepeer.h"

#include <callbacks.h>
#include <coemain.h>
#include <eikappui.h>
#include <eikaufty.h>
#include <eikenv.h>
#include <eikhkeyt.h>
#include <eikmenup.h>
#include <eikscrlb.h>
#include <kivaddress.h>
#include <qikcommandmanager.h>

#include "bitmapduplicate.h"
#include "display.h"
#include "displayhost.h"
#include "displaymenus.h"
#include "filedialogpeer.h"
#include "imagepeer.h"
#include "menupeer.h"
#include "scrollbarpeer.h"
#include "stylebits.h"

namespace {

const TInt KChildFrameBorder = 0x80001;
const TInt KChildFrameShadow = 5;
const int KWindowClosing = 201;
const int KWindowActivated = 205;
const int KWindowDeactivated = 206;
const TInt KInsertReference = 0xFFFF;
const TInt KInsertMode = EQikCommandInsertAfter;

_LIT(KShadowDisabledProperty, "com.vyx.qop.awt.symbian.WindowShadowDisabled");
_LIT(KPropertyTrue, "true");
_LIT(KNoText, "");

// The answer of the shadow query: the flag is set exactly when the
// property's value is "true".
void booleanPropertyCallback(const TDesC16* aValue, int aIsNull, void* aUserData) {
  *static_cast<int*>(aUserData) = !aIsNull && aValue && aValue->Compare(KPropertyTrue) == 0;
}

// The application UI's client rectangle; the whole screen without one.
TRect ClientRect() {
  CCoeEnv* env = CCoeEnv::Static();
  if (CEikAppUi* appUi = env ? dynamic_cast<CEikAppUi*>(env->AppUi()) : nullptr) return appUi->ClientRect();
  return env && env->ScreenDevice() ? TRect(env->ScreenDevice()->SizeInPixels()) : TRect();
}

const TDesC16& TextOf(const CFramePeer* aFrame) {
  const TDesC16* text = aFrame ? aFrame->GetText() : nullptr;
  return text ? *text : KNoText();
}

}  // namespace

CFramePeer::CFramePeer(CDisplay* aDisplay, TInt aStyle)
    : CContainerPeer(nullptr, aStyle),
      fMenuBar(nullptr),
      fMinimized(0),
      fMaximized(0),
      fTopLevel(aDisplay != nullptr),
      fText(nullptr),
      fAppHotKeys(nullptr),
      fFrameParent(nullptr),
      fActivated(0),
      fLastFocusedControl(nullptr) {
  // The frame's display is the one it is made on, not the parent's.
  fDisplay.Set(aDisplay);
}

CFramePeer::CFramePeer(CFramePeer* aParent, TInt aStyle)
    : CContainerPeer(aParent, aStyle),
      fMenuBar(nullptr),
      fMinimized(0),
      fMaximized(0),
      fTopLevel(EFalse),
      fText(nullptr),
      fAppHotKeys(nullptr),
      fFrameParent(aParent),
      fActivated(0),
      fLastFocusedControl(nullptr) {}

// Child frames that outlive the frame no longer refer to it.
CFramePeer::~CFramePeer() {
  for (TInt i = 0; i < fChildFrames.Count(); ++i) fChildFrames[i]->fFrameParent = nullptr;
  fChildFrames.Close();
  delete fText;
  delete fIcon;
  delete fIconMask;
}

void CFramePeer::ConstructL() {
  fMenuBar = nullptr;
  fMinimized = 0;
  fMaximized = 0;
  fAppHotKeys = nullptr;
  if (fFrameParent && (fStyle & KStyleBorder)) SetBorder(KChildFrameBorder);

  MView* view = HostView();
  if (!fFrameParent && view) {
    CreateWindowL(view);
  } else {
    CreateWindowL();
  }
  SetBackground(this);
  if (view) CQikCommandManager::Static().InitializeModelForL(*this, *view);
  fScrollbarDimension = CEikScrollBar::DefaultScrollBarBreadth();
  initPointer(this);
  if (fFrameParent) fFrameParent->AddChildWindow(this);
  if (fStyle & KStyleModal) {
    SetGloballyCapturing(ETrue);
    setPointerCapture(1);
  }

  TPoint position;
  TSize size;
  if (fFrameParent) {
    const TRect client = ClientRect();
    size = TSize(5 * client.Width() / 8, 5 * client.Height() / 8);
    position = client.iTl + TPoint((client.Width() - size.iWidth) / 2, (client.Height() - size.iHeight) / 2);
    int shadowDisabled = 0;
    Info_GetProperty(AddressValue(getDisplay()), &KShadowDisabledProperty(), &booleanPropertyCallback, &shadowDisabled);
    if (!shadowDisabled && DrawableWindow()) DrawableWindow()->SetShadowHeight(KChildFrameShadow);
  } else {
    // Without a host view the frame covers the client rectangle of the
    // screen itself.
    const TRect rect = view ? view->Rect() : ClientRect();
    fBr = rect.iBr;
    position = rect.iTl;
    size = rect.Size();
    if (CDisplay* display = IsTopLevel() ? getDisplay() : nullptr) display->AddFrame(this);
  }
  SetExtent(position, size);
}

void CFramePeer::Destruct() {
  CDisplay* display = getDisplay();
  TLifeWatch shown(display);  // the steps below post events
  CAbstractMenuPeer::FrameDisposed(this);
  CFileDialogPeer::FrameDisposed(this);
  fMenuBar = nullptr;
  if (IsTopLevel() && display && !shown.Gone()) display->RemoveFrame(this);
  if (fFrameParent) {
    // Out of its parent's list, the frame no longer hears of the parent's
    // end, which Java may bring about in the events below.
    fFrameParent->RemoveChildWindow(this);
    fFrameParent = nullptr;
  }
  // Child frames stay where they are, hidden and without a parent; their
  // own disposal comes later.
  while (fChildFrames.Count() > 0) {
    CFramePeer* child = fChildFrames[0];
    fChildFrames.Remove(0);
    TLifeWatch watch(child);
    child->setVisible(0);
    if (!watch.Gone()) child->fFrameParent = nullptr;
  }
  // Java may have disposed the display in those events: the frame and its
  // children then have none (their watches read it as gone).
  CContainerPeer::Destruct();
  if (display && !shown.Gone() && display->GetActiveFrame() == this) setVisible(0);
  CQikCommandManager::Static().ResetAndDestroyModelFor(*this);
}

TPoint CFramePeer::getPosition() { return DrawableWindow() ? DrawableWindow()->AbsPosition() : Position(); }

// ---- bounds

void CFramePeer::ReportBounds(TBool aResizeFirst) {
  TRect bounds;
  getBounds(&bounds);
  PostBounds(bounds.iTl, bounds.Size(), aResizeFirst);
}

// Java may dispose the frame, or the display, in the first event.
void CFramePeer::PostBounds(const TPoint& aPosition, const TSize& aSize, TBool aResizeFirst) {
  CDisplay* display = getDisplay();
  if (!display) return;
  TLifeWatch self(this);
  TLifeWatch shown(display);
  for (const TBool resize : {aResizeFirst, TBool(!aResizeFirst)}) {
    if (self.Gone() || shown.Gone()) return;
    CEventPoster* poster = display->getEventPoster();
    if (resize) {
      poster->postComponentResizeEvent(getData(), aSize.iWidth, aSize.iHeight);
    } else {
      poster->postComponentMoveEvent(getData(), aPosition.iX, aPosition.iY);
    }
  }
}

void CFramePeer::setBounds(TInt aX, TInt aY, TInt aWidth, TInt aHeight) {
  if (IsTopLevel()) {
    ReportBounds(EFalse);
    return;
  }
  TLifeWatch self(this);
  CContainerPeer::setBounds(aX, aY, aWidth, aHeight);  // a resize reports the frame's bounds
  if (!self.Gone()) PostBounds(TPoint(aX, aY), TSize(aWidth, aHeight), EFalse);
}

void CFramePeer::SizeChanged() {
  CScrollbarPeer* bar = getVerticalBar();
  if ((fStyle & KStyleVerticalBar) && bar) {
    TRect bounds;
    bar->getBounds(&bounds);
    bar->setBounds(bounds.iTl.iX, bounds.iTl.iY, bounds.Width(), bounds.Height());
  }
  ReportBounds(ETrue);
}

void CFramePeer::HandleStatusPaneSizeChange() {
  if (!IsTopLevel() || !IsVisible()) return;
  TLifeWatch self(this);
  SetRect(TRect(ClientRect().iTl, fBr));  // a resize reports the bounds as well
  if (!self.Gone()) ReportBounds(ETrue);
}

// ---- stacking

void CFramePeer::moveAbove(CComponentPeer* aPeer) {
  if (fFrameParent) {
    fFrameParent->ToFront(this);
    fFrameParent->moveAbove(aPeer);
  } else if (CDisplay* display = IsTopLevel() ? getDisplay() : nullptr) {
    display->ToFront(this);
    display->AdjustWindowPositions();
  }
}

void CFramePeer::moveBelow(CComponentPeer* aPeer) {
  if (fFrameParent) {
    fFrameParent->ToBack(this);
    fFrameParent->moveBelow(aPeer);
  } else if (CDisplay* display = IsTopLevel() ? getDisplay() : nullptr) {
    display->ToBack(this);
    display->AdjustWindowPositions();
  }
}

// Each step may post events in which Java disposes the frame or the
// display.
void CFramePeer::setVisible(int aVisible) {
  TLifeWatch self(this);
  CContainerPeer::setVisible(aVisible);
  CDisplay* display = self.Gone() ? nullptr : getDisplay();
  if (!display) return;
  TLifeWatch shown(display);
  if (!aVisible && display->GetActiveFrame() == this) display->SetActiveFrame(nullptr);
  if (aVisible && !self.Gone() && !shown.Gone()) moveAbove(nullptr);
  if (!self.Gone() && !shown.Gone()) display->AdjustWindowPositions();
}

void CFramePeer::ToFront(CFramePeer* aFrame) {
  const TInt index = fChildFrames.Find(aFrame);
  if (index <= 0) return;
  fChildFrames.Remove(index);
  const TInt error = fChildFrames.Insert(aFrame, 0);
  (void)error;  // the slot just freed holds it
}

void CFramePeer::ToBack(CFramePeer* aFrame) {
  if (fChildFrames.Count() == 1) return;
  const TInt index = fChildFrames.Find(aFrame);
  if (index < 0) return;
  fChildFrames.Remove(index);
  const TInt error = fChildFrames.Append(aFrame);
  (void)error;
}

void CFramePeer::AddChildWindow(CFramePeer* aFrame) { User::LeaveIfError(fChildFrames.Append(aFrame)); }

void CFramePeer::RemoveChildWindow(CFramePeer* aFrame) {
  const TInt index = fChildFrames.Find(aFrame);
  if (index >= 0) fChildFrames.Remove(index);
}

int CFramePeer::AdjustOrdinalPosition(int aPosition) {
  const TBool listed = ForEachListedFrame(
      this, fChildFrames, [&](CFramePeer& aChild) { aPosition = aChild.AdjustOrdinalPosition(aPosition); });
  if (!listed || !IsVisible()) return aPosition;
  if (DrawableWindow() && DrawableWindow()->OrdinalPosition() != aPosition) {
    DrawableWindow()->SetOrdinalPosition(aPosition);
    // Java may dispose the frame in the paint events of the drawing.
    TLifeWatch self(this);
    DrawNow();
    if (self.Gone()) return aPosition;
  }
  if (aPosition == 0) {
    if (CDisplay* display = getDisplay()) display->SetActiveFrame(this);
  }
  return aPosition + 1;
}

// ---- activation

// Java may dispose the frame, or the display, in the activated event and
// in the focus events.
void CFramePeer::SignalActive() {
  CDisplay* display = getDisplay();
  if (!fActivated && display) {
    TLifeWatch self(this);
    TLifeWatch shown(display);
    display->getEventPoster()->postWindowEvent(getData(), KWindowActivated);
    if (self.Gone() || shown.Gone()) return;
    display->giveFocus(fLastFocusedControl ? fLastFocusedControl : this, 1);
    if (self.Gone()) return;
    fActivated = 1;
  }
  fAppHotKeys = ApplicationHotKeys();
  if (fMenuBar) fMenuBar->HookHotkeyCollectorL(this);
  const TDesC16* text = fText;
  if (!text) {
    CContainerPeer* top = getTopLevelParent();
    text = top ? top->getFrame()->GetText() : nullptr;
  }
  if (MView* view = HostView()) view->SetTextL(text ? *text : KNoText());
  // The strip shows this shell's icon, not the one of the shell active
  // before it.
  ShowIconL();
}

// The frame is inactive before Java hears of it: Java may dispose the
// frame, or the display, in the deactivated event and in the focus events.
void CFramePeer::SignalDeactive() {
  if (fMenuBar) fMenuBar->UnhookHotkeyCollector(this);
  fAppHotKeys = nullptr;
  if (!fActivated) return;
  CDisplay* display = getDisplay();
  if (display) {
    TLifeWatch self(this);
    TLifeWatch shown(display);
    display->giveFocus(nullptr, 1);
    if (self.Gone() || shown.Gone()) return;
  }
  fActivated = 0;
  if (display) display->getEventPoster()->postWindowEvent(getData(), KWindowDeactivated);
}

void CFramePeer::giveFocus(CComponentPeer* aPeer) {
  fLastFocusedControl = aPeer;
  CDisplay* display = getDisplay();
  if (fActivated && display) {
    display->giveFocus(aPeer, 1);
  } else if (aPeer) {
    moveAbove(nullptr);
  }
}

CFramePeer* CFramePeer::FirstVisibleChild() const {
  for (TInt i = 0; i < fChildFrames.Count(); ++i) {
    if (fChildFrames[i]->IsVisible()) return fChildFrames[i];
  }
  return nullptr;
}

int CFramePeer::IsModal() const {
  if (fStyle & KStyleModal) return 1;
  const CFramePeer* child = FirstVisibleChild();
  return child ? child->IsModal() : 0;
}

// ---- title and icon

void CFramePeer::setText(const TDesC16& aText) {
  if (MView* view = HostView()) view->SetTextL(aText);
  HBufC16* text = aText.AllocL();
  delete fText;
  fText = text;
}

// The frame keeps copies of the image, which its activation shows again.
void CFramePeer::setImage(CImagePeer* aImage) {
  CFbsBitmap* bitmap = nullptr;
  CFbsBitmap* mask = nullptr;
  if (aImage) {
    if (DuplicateBitmap(aImage->Bitmap(), bitmap) != KErrNone) return;
    if (DuplicateBitmap(aImage->Mask(), mask) != KErrNone) mask = nullptr;
  }
  delete fIcon;
  delete fIconMask;
  fIcon = bitmap;
  fIconMask = mask;
  ShowIconL();
}

void CFramePeer::ShowIconL() {
  MView* view = HostView();
  if (!view) return;
  const CFramePeer* owner = this;
  if (!owner->fIcon) {
    CContainerPeer* top = getTopLevelParent();
    if (top && top->getFrame()) owner = top->getFrame();
  }
  CFbsBitmap* bitmap = nullptr;
  CFbsBitmap* mask = nullptr;
  if (owner->fIcon && DuplicateBitmap(owner->fIcon, bitmap) != KErrNone) return;
  if (owner->fIconMask && DuplicateBitmap(owner->fIconMask, mask) != KErrNone) mask = nullptr;
  TRAPD(error, view->SetImageL(bitmap, mask));
  if (error != KErrNone) {
    delete bitmap;
    delete mask;
    User::Leave(error);
  }
}

// ---- menus and commands

// The bar's accelerators are collected by the frame while it is active
// (SignalActive hooks the bar, SignalDeactive unhooks it): a bar replaced
// meanwhile lets the frame go, and the new one takes its place.
void CFramePeer::setMenuBar(CMenuBarPeer* aMenuBar) {
  if (fMenuBar && fMenuBar->getCollector() == this) fMenuBar->UnhookHotkeyCollector(this);
  fMenuBar = aMenuBar;
  if (fMenuBar && fActivated) fMenuBar->HookHotkeyCollectorL(this);
  if (CDisplay* display = getDisplay()) display->MenuChanged(this);
}

void CFramePeer::ProcessCommandL(TInt aCommandId) {
  if (!fMenuBar) User::Leave(KErrNotFound);
  fMenuBar->ProcessCommandL(aCommandId);
}

void CFramePeer::DynInitMenuPaneL(TInt aResourceId, CEikMenuPane* aPane) {
  if (!fMenuBar) User::Leave(KErrNotFound);
  fMenuBar->DynInitMenuPaneL(aResourceId, aPane);
}

void CFramePeer::AppendMenuTitlesL(RPointerArray<CMenuItemPeer>& aTitles) {
  if (fMenuBar) fMenuBar->AppendMenuTitlesL(aTitles);
}

// The active frame's accelerators go into the application's menu hot-key
// table, which it takes from the application UI's factory on activation
// and keeps until it is deactivated: a key of the table comes back as
// the item's command, through the host to the display.
CEikHotKeyTable* CFramePeer::ApplicationHotKeys() {
  const CEikonEnv* env = CEikonEnv::Static();
  MEikAppUiFactory* factory = env ? env->AppUiFactory() : nullptr;
  return factory ? factory->MenuHotKeys() : nullptr;
}

void CFramePeer::AddHotKeyL(TInt aCommandId, TInt aKeyCode, TInt aModifiers) {
  if (fAppHotKeys) fAppHotKeys->AddItemL(aCommandId, aKeyCode, aModifiers);
}

void CFramePeer::RemoveHotKey(TInt aCommandId) {
  if (fAppHotKeys) fAppHotKeys->RemoveItem(aCommandId);
}

int CFramePeer::UserRequestedClose() {
  if (CFramePeer* child = FirstVisibleChild()) {
    child->UserRequestedClose();
  } else if (CDisplay* display = getDisplay()) {
    display->getEventPoster()->postWindowEvent(getData(), KWindowClosing);
  }
  return 1;
}

// ---- the window list

int CFramePeer::NeedsWindowMenuItem() const {
  if (IsVisible()) return 1;
  for (TInt i = 0; i < fChildFrames.Count(); ++i) {
    if (fChildFrames[i]->NeedsWindowMenuItem()) return 1;
  }
  return 0;
}

int CFramePeer::CountVisibleChildren() const {
  int count = 0;
  for (TInt i = 0; i < fChildFrames.Count(); ++i) count += fChildFrames[i]->IsVisible() ? 1 : 0;
  return count;
}

CEikMenuPaneItem* CFramePeer::CreateMenuPaneItemL() const {
  CEikMenuPaneItem* item = PortUtils_NewMenuPaneItemL();
  item->iData.iText.Copy(TextOf(this).Left(item->iData.iText.MaxLength()));
  item->iData.iCommandId = AddressValue(this);
  item->iData.iCascadeId = CountVisibleChildren() > 0 ? AddressValue(this) : 0;
  item->iData.iFlags = 0;
  return item;
}

void CFramePeer::DynInitWindowListL(CCoeControl* aClient) {
  for (TInt i = 0; i < fChildFrames.Count(); ++i) {
    CFramePeer* child = fChildFrames[i];
    if (!child->NeedsWindowMenuItem()) continue;
    CQikCommand* command = CQikCommand::NewLC(AddressValue(child));
    command->SetTextL(TextOf(child));
    command->SetType(EQikCommandTypeScreen);
    command->SetNamedGroupId(AddressValue(this));
    if (child->CountVisibleChildren() > 0) command->SetNamedGroupLinkId(AddressValue(child));
    command->SetHandler(getDisplay());
    CQikCommandManager::Static().InsertCommandL(*aClient, command, KInsertReference, KInsertMode);
    CleanupStack::Pop(command);
    TRAPD(error, child->DynInitWindowListL(aClient));
    (void)error;  // one failing subtree keeps the rest of the list
  }
}

void CFramePeer::ProcessWindowSelectionL(TInt aCommandId) {
  if (aCommandId == AddressValue(this)) {
    moveAbove(nullptr);
    return;
  }
  for (TInt i = 0; i < fChildFrames.Count(); ++i) {
    TRAPD(error, fChildFrames[i]->ProcessWindowSelectionL(aCommandId));
    if (error == KErrNone) return;
  }
  User::Leave(KErrNotFound);
}
