// CQikCommandManager: the command lists of the controls. A title bar shows
// the top level of the list the platform shows: each change of a list that
// may show tells the title bars.
#include <coeaui.h>
#include <coemain.h>
#include <qikcommandmanager.h>

#include "titlebar.h"

// There is one manager for the whole process. It is made on first use and destroyed when the
// program exits.
CQikCommandManager& CQikCommandManager::Static() {
  static CQikCommandManager manager;
  return manager;
}

// Each list owns its commands, so the commands are deleted before the lists that hold them.
CQikCommandManager::~CQikCommandManager() {
  for (TInt i = 0; i < iLists.Count(); ++i) iLists[i]->iCommands.ResetAndDestroy();
  iLists.ResetAndDestroy();
  iModels.Close();
}

// iModels holds pairs: a client at an even index and its model owner right after it. A client
// already present keeps its first owner. If the second append fails, the client just appended is
// removed again, so no half pair is left.
void CQikCommandManager::InitializeModelForL(const CCoeControl& aClient, const CCoeControl& aModelOwner) {
  for (TInt i = 0; i < iModels.Count(); i += 2) {
    if (iModels[i] == &aClient) return;
  }
  User::LeaveIfError(iModels.Append(&aClient));
  const TInt error = iModels.Append(&aModelOwner);
  if (error != KErrNone) {
    iModels.Remove(iModels.Count() - 1);
    User::Leave(error);
  }
}

void CQikCommandManager::ResetAndDestroyModelFor(const CCoeControl& aClient) {
  for (TInt i = 0; i < iModels.Count(); i += 2) {
    if (iModels[i] != &aClient) continue;
    // The owner is removed first, so index i still names the client when it is removed next.
    iModels.Remove(i + 1);
    iModels.Remove(i);
    break;
  }
  // The loop walks backwards so that removing a list does not shift lists not yet checked. Every
  // list of the client is removed, in any mode.
  for (TInt i = iLists.Count() - 1; i >= 0; --i) {
    if (iLists[i]->iClient != &aClient) continue;
    TList* list = iLists[i];
    iLists.Remove(i);
    list->iCommands.ResetAndDestroy();
    delete list;
  }
  CQikTitleBar::CommandsChanged();
}

// CreateCommandListL keeps at most one list per client and mode. Null means the client has no list
// in that mode.
CQikCommandManager::TList* CQikCommandManager::Find(const CCoeControl& aClient, TQikUiConfig aMode) const {
  for (TInt i = 0; i < iLists.Count(); ++i) {
    if (iLists[i]->iClient == &aClient && iLists[i]->iMode == aMode) return iLists[i];
  }
  return nullptr;
}

// A second call for the same client and mode does nothing. The list stays on the cleanup stack
// until the array holds it, so a failed append deletes it.
void CQikCommandManager::CreateCommandListL(const CCoeControl& aClient, TQikUiConfig aMode) {
  if (Find(aClient, aMode)) return;
  TList* list = new (ELeave) TList{&aClient, aMode, RPointerArray<CQikCommand>()};
  CleanupStack::PushL(list);
  User::LeaveIfError(iLists.Append(list));
  CleanupStack::Pop(list);
  CQikTitleBar::CommandsChanged();
}

void CQikCommandManager::DeleteCommandList(const CCoeControl& aClient, TQikUiConfig aMode) {
  TList* list = Find(aClient, aMode);
  if (!list) return;
  iLists.Remove(iLists.Find(list));
  list->iCommands.ResetAndDestroy();
  delete list;
  CQikTitleBar::CommandsChanged();
}

// Only the default mode's list is used, and the call leaves with KErrNotFound when the client has
// none. An unknown reference id puts the command at the end. A known id puts it before or after
// the first command with that id.
void CQikCommandManager::InsertCommandL(const CCoeControl& aClient, CQikCommand* aCommand, TInt aReference,
                                        TInt aInsertMode) {
  TList* list = Find(aClient, CQUiConfigClient::SystemDefaultUiConfigMode());
  if (!list) User::Leave(KErrNotFound);
  RPointerArray<CQikCommand>& commands = list->iCommands;
  TInt at = commands.Count();
  for (TInt i = 0; i < commands.Count(); ++i) {
    if (commands[i]->Id() == aReference) {
      at = aInsertMode == EQikCommandInsertBefore ? i : i + 1;
      break;
    }
  }
  User::LeaveIfError(commands.Insert(aCommand, at));
  CQikTitleBar::CommandsChanged();
}

CQikCommand* CQikCommandManager::FindCommand(const CCoeControl& aClient, TInt aCommandId) const {
  TList* list = Find(aClient, CQUiConfigClient::SystemDefaultUiConfigMode());
  if (!list) return nullptr;
  for (TInt i = 0; i < list->iCommands.Count(); ++i) {
    if (list->iCommands[i]->Id() == aCommandId) return list->iCommands[i];
  }
  return nullptr;
}

// An unknown command id changes nothing, but the title bars are still told. The last argument is
// ignored.
void CQikCommandManager::SetTextL(const CCoeControl& aClient, TInt aCommandId, const TDesC& aText, TInt) {
  if (CQikCommand* command = FindCommand(aClient, aCommandId)) command->SetTextL(aText);
  CQikTitleBar::CommandsChanged();
}

void CQikCommandManager::SetDimmed(const CCoeControl& aClient, TInt aCommandId, TBool aDimmed, TInt) {
  if (CQikCommand* command = FindCommand(aClient, aCommandId)) command->SetDimmed(aDimmed);
  CQikTitleBar::CommandsChanged();
}

void CQikCommandManager::SetChecked(const CCoeControl& aClient, TInt aCommandId, TBool aChecked, TInt) {
  if (CQikCommand* command = FindCommand(aClient, aCommandId)) command->SetChecked(aChecked);
  CQikTitleBar::CommandsChanged();
}

// Each control on the application UI's stack is checked from index 0, with its parents. The first
// list found in the default mode wins. The view's own list is used only when no stacked control or
// parent has one.
const RPointerArray<CQikCommand>* CQikCommandManager::ShownCommands(const CCoeControl& aView) const {
  const TQikUiConfig mode = CQUiConfigClient::SystemDefaultUiConfigMode();
  const CCoeAppUi* appUi = CCoeEnv::Static() ? CCoeEnv::Static()->AppUi() : nullptr;
  for (TInt i = 0; appUi && appUi->StackedControl(i); ++i) {
    for (const CCoeControl* control = appUi->StackedControl(i); control; control = control->Parent()) {
      if (const TList* list = Find(*control, mode)) return &list->iCommands;
    }
  }
  const TList* own = Find(aView, mode);
  return own ? &own->iCommands : nullptr;
}

const RPointerArray<CQikCommand>* TQikCommandTestHook::Commands(const CCoeControl& aClient) {
  const CQikCommandManager::TList* list =
      CQikCommandManager::Static().Find(aClient, CQUiConfigClient::SystemDefaultUiConfigMode());
  return list ? &list->iCommands : nullptr;
}

// This returns the owner stored right after the client's entry, or null for a client that was
// never initialized.
const CCoeControl* TQikCommandTestHook::ModelOwner(const CCoeControl& aClient) {
  const RPointerArray<const CCoeControl>& models = CQikCommandManager::Static().iModels;
  for (TInt i = 0; i < models.Count(); i += 2) {
    if (models[i] == &aClient) return models[i + 1];
  }
  return nullptr;
}

// KErrNotFound means the command is unknown or has no handler. Otherwise the result is the
// handler's leave code, or KErrNone.
TInt TQikCommandTestHook::Choose(const CCoeControl& aClient, TInt aCommandId) {
  CQikCommand* command = CQikCommandManager::Static().FindCommand(aClient, aCommandId);
  if (!command || !command->Handler()) return KErrNotFound;
  TRAPD(error, command->Handler()->HandleCommandL(*command));
  return error;
}
