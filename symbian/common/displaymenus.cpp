// CDisplay: the command list of the command client, the routing of
// commands, and the global menu.
#include "displaymenus.h"

#include <bautils.h>
#include <eikenv.h>
#include <eikmenup.h>
#include <fbs.h>
#include <kivaddress.h>
#include <qikcommandmanager.h>

#include "componentpeer.h"
#include "display.h"
#include "displayhost.h"
#include "framepeer.h"
#include "menuitempeer.h"

namespace {

// The application command's icon and its mask are read from this bitmap file by index on each
// rebuild.
_LIT(KIconFile, "Z:\\Resource\\Apps\\Quartz.mbm");
const TInt KApplicationIcon = 20;
const TInt KApplicationIconMask = 21;

// Resource ids of the command texts. They are read from the resources the environment has loaded,
// so a rebuild leaves when the display's toolkit resource file could not be added.
const TInt KCloseText = 0x663D2002;
const TInt KWindowListText = 0x663D2003;
const TInt KGlobalMenuText = 0x663D2004;
const TInt KApplicationCommandText = 0x663D2006;

const TInt KCloseStateFlags = 0x40000000;
const TInt KInsertReference = 0xFFFF;
const TInt KInsertMode = EQikCommandInsertAfter;
// A focus-key command becomes a key whose scan code is its id plus this base: command 1 gives
// 0xA4, command 4 gives 0xA7.
const TInt KFocusKeyScanCodeBase = 0xA3;

// One more command of the client's list, made with its id and type; the
// caller sets the rest before inserting it.
CQikCommand* NewCommandLC(TInt aId, TQikCommandType aType, MQikCommandHandler* aHandler) {
  // The command stays on the cleanup stack until InsertCommandL pops it, so a leave while it is
  // being set up deletes it.
  CQikCommand* command = CQikCommand::NewLC(aId);
  command->SetType(aType);
  command->SetHandler(aHandler);
  return command;
}

void SetResourceTextL(CQikCommand& aCommand, TInt aResourceId) {
  HBufC* text = CCoeEnv::Static()->AllocReadResourceLC(aResourceId);
  aCommand.SetTextL(*text);
  CleanupStack::PopAndDestroy(text);
}

void InsertCommandL(CCoeControl& aClient, CQikCommand* aCommand) {
  // Popped only once the insertion has succeeded; a failing insertion leaves with the command
  // still on the cleanup stack, which deletes it.
  CQikCommandManager::Static().InsertCommandL(aClient, aCommand, KInsertReference, KInsertMode);
  CleanupStack::Pop(aCommand);
}

}  // namespace

// A name longer than a TFileName is cut to fit. The nearest language variant of the file is added,
// and its offset is answered for a later DeleteResourceFile.
TInt LoadLocalizedResourceFileL(CEikonEnv* aEnv, const TDesC16& aFileName) {
  TFileName name;
  name.Copy(aFileName.Left(name.MaxLength()));
  BaflUtils::NearestLanguageFile(aEnv->FsSession(), name);
  return aEnv->AddResourceFileL(name);
}

CEikMenuPaneItem* PortUtils_NewMenuPaneItemL() { return CEikMenuPaneItem::NewL(); }

// ---- the command list

CCoeControl* CDisplay::getCommandClient() const {
  if (fCommandClientFrame) return fCommandClientFrame->getControl();
  return HostView();
}

void CDisplay::RebuildMenubar() {
  // The titles are not owned here: closing the array frees only the array.
  RPointerArray<CMenuItemPeer> titles;
  CleanupClosePushL(titles);
  CCoeControl* client = nullptr;
  MQikCommandHandler* view = HostView();
  if (fCommandClientFrame) {
    fCommandClientFrame->AppendMenuTitlesL(titles);
    client = fCommandClientFrame->getControl();
  } else {
    client = HostView();
  }
  // With no command-client frame and no host view there is no list to fill.
  if (!client) {
    CleanupStack::PopAndDestroy(&titles);
    return;
  }

  // Unlike the other commands, the application command is handled by the host view, not by the
  // display.
  CQikCommand* application = NewCommandLC(KApplicationCommandId, EQikCommandTypeCancel, view);
  SetResourceTextL(*application, KApplicationCommandText);
  CFbsBitmap* icon = CEikonEnv::CreateBitmapL(KIconFile, KApplicationIcon);
  CleanupStack::PushL(icon);
  // The icon is on the cleanup stack only while the mask loads, so a failure there deletes it.
  CFbsBitmap* mask = CEikonEnv::CreateBitmapL(KIconFile, KApplicationIconMask);
  CleanupStack::Pop(icon);
  application->SetIcon(icon, mask);
  InsertCommandL(*client, application);

  for (TInt i = 0; i < titles.Count(); ++i) {
    CEikMenuPaneItem* item = titles[i]->GetMenuPaneItemL();
    CQikCommand* command = NewCommandLC(item->iData.iCommandId, EQikCommandTypeScreen, this);
    command->SetTextL(item->iData.iText);
    CAbstractMenuPeer* menu = titles[i]->GetMenu();
    // A title links to its cascade only when its menu has items.
    if (menu && menu->getItemCount() > 0) command->SetNamedGroupLinkId(item->iData.iCascadeId);
    InsertCommandL(*client, command);
    // Titles are only collected from a command-client frame, so the frame is set here. A failing
    // pane initialisation is ignored so that the remaining titles still get their commands.
    TRAPD(error, fCommandClientFrame->DynInitMenuPaneL(item->iData.iCascadeId, nullptr));
    (void)error;
  }
  CleanupStack::PopAndDestroy(&titles);

  // The global menu is offered only while frames are listed, and is created on first use.
  if (fFrames.Count() > 0) {
    CGlobalMenuProvider* globalMenu = GetGlobalMenuL();
    CQikCommand* command = NewCommandLC(globalMenu->Id(), EQikCommandTypeScreen, this);
    SetResourceTextL(*command, KGlobalMenuText);
    command->SetNamedGroupLinkId(globalMenu->Id());
    InsertCommandL(*client, command);
    TRAPD(error, globalMenu->InitCommandsL(client));
    (void)error;
  }
}

void CDisplay::MenuChanged(CFramePeer* aFrame) {
  // A frame that is not the command client only rebuilds once it becomes one.
  if (aFrame && aFrame == fCommandClientFrame) MakeCommandList(*aFrame->getControl());
}

CGlobalMenuProvider* CDisplay::GetGlobalMenuL() {
  if (!fGlobalMenu) fGlobalMenu = new (ELeave) CGlobalMenuProvider(this);
  return fGlobalMenu;
}

// ---- commands

void CDisplay::HandleCommandL(CQikCommand& aCommand) { ProcessCommandL(aCommand.Id()); }

void CDisplay::ProcessCommandL(TInt aCommandId) {
  // Focus keys go to Java as key events of the focused peer and are dropped when no peer has the
  // focus.
  if (aCommandId >= KFirstFocusKeyCommand && aCommandId <= KLastFocusKeyCommand) {
    if (!fFocusedPeer) return;
    const TKeyEvent key = {0, aCommandId + KFocusKeyScanCodeBase, 0, 0};
    fEventPoster.postComponentKeyEvent(fFocusedPeer->getData(), key, EEventKey, 0);
    return;
  }
  // Any failure of the global menu, not only KErrNotFound, passes the command on to the topmost
  // visible frame.
  TRAPD(error, GetGlobalMenuL()->ProcessCommandL(aCommandId));
  if (error == KErrNone) return;
  CFramePeer* topmost = TopmostFrame();
  if (!topmost) User::Leave(KErrNotFound);
  topmost->ProcessCommandL(aCommandId);
}

// ---- the global menu

TInt CGlobalMenuProvider::Id() const { return AddressValue(this); }

void CGlobalMenuProvider::ProcessCommandL(TInt aCommandId) {
  RPointerArray<CFramePeer>& frames = fDisplay->GetOpenFrames();
  // The frames are tried front first, and the first one whose window selection does not leave
  // takes the command.
  for (TInt i = 0; i < frames.Count(); ++i) {
    TRAPD(error, frames[i]->ProcessWindowSelectionL(aCommandId));
    if (error == KErrNone) return;
  }
  // The ids hang off Id(): with an Id() of 1000, close is 1001 and the window list is 1002.
  if (aCommandId != Id() + 1) User::Leave(KErrNotFound);
  CFramePeer* topmost = fDisplay->TopmostFrame();
  if (!topmost) User::Leave(KErrNotFound);
  topmost->UserRequestedClose();
}

void CGlobalMenuProvider::InitCommandsL(CCoeControl* aClient) {
  CFramePeer* topmost = fDisplay->TopmostFrame();

  // Close and the window list form the global menu's group. Each frame entry goes into the window
  // list's group, with the frame's address as its id.
  CQikCommand* close = NewCommandLC(Id() + 1, EQikCommandTypeScreen, fDisplay);
  close->SetStateFlags(KCloseStateFlags);
  SetResourceTextL(*close, KCloseText);
  close->SetNamedGroupId(Id());
  InsertCommandL(*aClient, close);

  CQikCommand* windows = NewCommandLC(Id() + 2, EQikCommandTypeScreen, fDisplay);
  SetResourceTextL(*windows, KWindowListText);
  windows->SetNamedGroupId(Id());
  windows->SetNamedGroupLinkId(Id() + 2);
  // The window list is dimmed when no frame is visible or the topmost frame is modal.
  windows->SetDimmed(!topmost || topmost->IsModal());
  InsertCommandL(*aClient, windows);

  RPointerArray<CFramePeer>& frames = fDisplay->GetOpenFrames();
  for (TInt i = 0; i < frames.Count(); ++i) {
    CFramePeer* frame = frames[i];
    if (!frame->NeedsWindowMenuItem()) continue;
    CEikMenuPaneItem* item = frame->CreateMenuPaneItemL();
    CleanupStack::PushL(item);
    CQikCommand* entry = NewCommandLC(AddressValue(frame), EQikCommandTypeScreen, fDisplay);
    entry->SetTextL(item->iData.iText);
    entry->SetNamedGroupId(Id() + 2);
    // A frame's entry links to a cascade only when its item has one.
    if (item->iData.iCascadeId != 0) entry->SetNamedGroupLinkId(item->iData.iCascadeId);
    InsertCommandL(*aClient, entry);
    CleanupStack::PopAndDestroy(item);
    frame->DynInitWindowListL(aClient);
  }
}
