// The UIQ command manager: one command list per control and configuration
// mode, owning its commands; the platform presents the list of the
// control that has the focus.
#ifndef QIKCOMMANDMANAGER_H
#define QIKCOMMANDMANAGER_H

#include <e32base.h>
#include <quiconfigclient.h>

#include <qikcommand.h>

class CCoeControl;

// Insert modes: before or after the listed command whose id is the
// reference; a reference that no listed command has puts the command at
// the end.
enum TQikCommandInsertMode { EQikCommandInsertBefore = 1, EQikCommandInsertAfter = 2 };

class CQikCommandManager : public CBase {
public:
  // The manager of the process.
  static CQikCommandManager& Static();

  // An empty list for the control; one that exists is kept as it is.
  void CreateCommandListL(const CCoeControl& aClient, TQikUiConfig aMode);
  // Deletes the control's list with its commands; nothing without one.
  void DeleteCommandList(const CCoeControl& aClient, TQikUiConfig aMode);
  // Takes the command once it is inserted (the caller pops it from the
  // cleanup stack afterwards); leaves with KErrNotFound, the command still
  // the caller's, when the control has no list in the system's mode.
  void InsertCommandL(const CCoeControl& aClient, CQikCommand* aCommand, TInt aReference, TInt aInsertMode);
  // Change the first listed command with the id; nothing when none has it.
  // The reference (0xFFFF: any) is not used.
  void SetTextL(const CCoeControl& aClient, TInt aCommandId, const TDesC& aText, TInt aReference);
  void SetDimmed(const CCoeControl& aClient, TInt aCommandId, TBool aDimmed, TInt aReference);
  void SetChecked(const CCoeControl& aClient, TInt aCommandId, TBool aChecked, TInt aReference);

  // The list that the platform shows for a view: that of the first control
  // on the application UI's control stack (the one that takes keys first)
  // that has a list itself or in a control that contains it; else the
  // view's own; null when neither has one.
  const RPointerArray<CQikCommand>* ShownCommands(const CCoeControl& aView) const;

  // A command model for the control, whose commands the model owner (a
  // view) presents; a model that exists keeps its owner.
  void InitializeModelForL(const CCoeControl& aClient, const CCoeControl& aModelOwner);
  // Drops the control's model and deletes its command lists in every mode.
  void ResetAndDestroyModelFor(const CCoeControl& aClient);

  ~CQikCommandManager();

private:
  friend class TQikCommandTestHook;
  struct TList {
    const CCoeControl* iClient;
    TQikUiConfig iMode;
    RPointerArray<CQikCommand> iCommands;
  };
  CQikCommandManager() = default;
  TList* Find(const CCoeControl& aClient, TQikUiConfig aMode) const;
  CQikCommand* FindCommand(const CCoeControl& aClient, TInt aCommandId) const;

  RPointerArray<TList> iLists;
  // Each model: the client, then its owner.
  RPointerArray<const CCoeControl> iModels;
};

// Test support: the commands of a control's list in the system's mode, in
// list order; null when the control has no list.
class TQikCommandTestHook {
public:
  static const RPointerArray<CQikCommand>* Commands(const CCoeControl& aClient);
  // The owner of the control's command model; null when it has none.
  static const CCoeControl* ModelOwner(const CCoeControl& aClient);
  // The user picks the first listed command with the id: its handler runs
  // it, and a leave comes out. KErrNotFound when the list has none (or it
  // has no handler).
  static TInt Choose(const CCoeControl& aClient, TInt aCommandId);
};

#endif
