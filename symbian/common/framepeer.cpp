// CFramePeer, as far as the display uses it.
#include "framepeer.h"

#include <eikmenup.h>
#include <kivaddress.h>

#include "display.h"
#include "displaymenus.h"
#include "filedialogpeer.h"
#include "menupeer.h"

namespace {

const TInt KStyleModal = 0x40;
const int KWindowClosing = 201;
const int KWindowActivated = 205;
const int KWindowDeactivated = 206;

}  // namespace

CFramePeer::CFramePeer(CDisplay* aDisplay, TInt aStyle)
    : CContainerPeer(nullptr, aStyle),
      fMenuBar(nullptr),
      fDisplay(aDisplay),
      fText(nullptr),
      fActivated(0),
      fLastFocusedControl(nullptr) {}

CFramePeer::CFramePeer(CContainerPeer* aParent, TInt aStyle)
    : CContainerPeer(aParent, aStyle),
      fMenuBar(nullptr),
      fDisplay(nullptr),
      fText(nullptr),
      fActivated(0),
      fLastFocusedControl(nullptr) {}

CFramePeer::~CFramePeer() { delete fText; }

void CFramePeer::ConstructL() {
  CContainerPeer::ConstructL();
  if (fDisplay) fDisplay->AddFrame(this);
}

void CFramePeer::Destruct() {
  CDisplay* display = getDisplay();
  CAbstractMenuPeer::FrameDisposed(this);
  CFileDialogPeer::FrameDisposed(this);
  fMenuBar = nullptr;
  if (fDisplay) fDisplay->RemoveFrame(this);
  CContainerPeer::Destruct();
  if (display && display->GetActiveFrame() == this) setVisible(0);
}

CDisplay* CFramePeer::getDisplay() const { return fDisplay ? fDisplay : CContainerPeer::getDisplay(); }

void CFramePeer::moveAbove(CComponentPeer* aPeer) {
  if (!fDisplay) {
    CContainerPeer::moveAbove(aPeer);
    return;
  }
  fDisplay->ToFront(this);
  fDisplay->AdjustWindowPositions();
}

void CFramePeer::moveBelow(CComponentPeer* aPeer) {
  if (!fDisplay) {
    CContainerPeer::moveBelow(aPeer);
    return;
  }
  fDisplay->ToBack(this);
  fDisplay->AdjustWindowPositions();
}

void CFramePeer::setVisible(int aVisible) {
  CContainerPeer::setVisible(aVisible);
  CDisplay* display = getDisplay();
  if (!display) return;
  if (!aVisible && display->GetActiveFrame() == this) display->SetActiveFrame(nullptr);
  if (aVisible) moveAbove(nullptr);
  display->AdjustWindowPositions();
}

void CFramePeer::setText(const TDesC16& aText) {
  HBufC16* text = aText.AllocL();
  delete fText;
  fText = text;
}

int CFramePeer::UserRequestedClose() {
  if (CDisplay* display = getDisplay()) display->getEventPoster()->postWindowEvent(getData(), KWindowClosing);
  return 1;
}

void CFramePeer::SignalActive() {
  if (fActivated) return;
  CDisplay* display = getDisplay();
  if (!display) return;
  display->getEventPoster()->postWindowEvent(getData(), KWindowActivated);
  display->giveFocus(fLastFocusedControl ? fLastFocusedControl : this, 1);
  fActivated = 1;
}

void CFramePeer::SignalDeactive() {
  if (!fActivated) return;
  CDisplay* display = getDisplay();
  if (display) {
    display->giveFocus(nullptr, 1);
    display->getEventPoster()->postWindowEvent(getData(), KWindowDeactivated);
  }
  fActivated = 0;
}

void CFramePeer::setMenuBar(CMenuBarPeer* aMenuBar) {
  fMenuBar = aMenuBar;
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

void CFramePeer::ProcessWindowSelectionL(TInt aCommandId) {
  if (aCommandId != AddressValue(this)) User::Leave(KErrNotFound);
  moveAbove(nullptr);
}

void CFramePeer::DynInitWindowListL(CCoeControl*) {}

int CFramePeer::IsModal() const { return (fStyle & KStyleModal) != 0; }

void CFramePeer::giveFocus(CComponentPeer* aPeer) {
  fLastFocusedControl = aPeer;
  CDisplay* display = getDisplay();
  if (fActivated && display) {
    display->giveFocus(aPeer, 1);
  } else if (aPeer) {
    moveAbove(nullptr);
  }
}

int CFramePeer::NeedsWindowMenuItem() const { return IsVisible(); }

CEikMenuPaneItem* CFramePeer::CreateMenuPaneItemL() const {
  CEikMenuPaneItem* item = PortUtils_NewMenuPaneItemL();
  if (fText) item->iData.iText.Copy(fText->Left(item->iData.iText.MaxLength()));
  item->iData.iCommandId = AddressValue(this);
  return item;
}

int CFramePeer::AdjustOrdinalPosition(int aPosition) {
  if (!IsVisible()) return aPosition;
  if (DrawableWindow() && DrawableWindow()->OrdinalPosition() != aPosition) {
    DrawableWindow()->SetOrdinalPosition(aPosition);
    DrawNow();
  }
  if (aPosition == 0) {
    if (CDisplay* display = getDisplay()) display->SetActiveFrame(this);
  }
  return aPosition + 1;
}
