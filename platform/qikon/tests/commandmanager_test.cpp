/*
 * Tests the command manager's per-control command lists, reached through its singleton, with a
 * list for iClient in the system default UI mode made in SetUp and deleted in TearDown. Commands
 * are inserted relative to a reference id, changed by id and picked through TQikCommandTestHook,
 * which also exposes a control's list for checking its order and state. The tests pin down
 * insertion order, the leave for a control with no list, that creating again keeps a list, that
 * changes reach only the first command with an id, and that a handler's leave is passed back.
 */
#include <cleanup_fixture.h>
#include <coecntrl.h>
#include <qikcommandmanager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Read once and used for every create and delete, so both name the same list.
const TQikUiConfig KMode = CQUiConfigClient::SystemDefaultUiConfigMode();

class CommandManagerTest : public CleanupStackTest {
protected:
  void SetUp() override {
    CleanupStackTest::SetUp();
    // If this fails, the test body is skipped; gtest still runs TearDown, which deletes the list.
    TRAPD(error, Manager().CreateCommandListL(iClient, KMode));
    ASSERT_EQ(error, KErrNone);
  }
  void TearDown() override {
    Manager().DeleteCommandList(iClient, KMode);
    CleanupStackTest::TearDown();
  }
  static CQikCommandManager& Manager() { return CQikCommandManager::Static(); }

  // Inserts a command with the id as the manager's callers do.
  TInt Insert(TInt aId, TInt aReference = 0xFFFF, TInt aMode = EQikCommandInsertAfter) {
    // The command is popped only after InsertCommandL returns, so on a leave the cleanup stack
    // destroys it and the error is returned instead.
    TRAPD(error, {
      CQikCommand* command = CQikCommand::NewLC(aId);
      Manager().InsertCommandL(iClient, command, aReference, aMode);
      CleanupStack::Pop(command);
    });
    return error;
  }
  // The ids of the client's list, in order.
  std::string Ids() const {
    const RPointerArray<CQikCommand>* commands = TQikCommandTestHook::Commands(iClient);
    // "none" marks a control with no list, which sets it apart from "" for an empty list.
    if (!commands) return "none";
    std::string ids;
    // Ids are joined by single spaces, with none before the first, e.g. 1, 9, 2 gives "1 9 2".
    for (TInt i = 0; i < commands->Count(); ++i) ids += (i ? " " : "") + std::to_string((*commands)[i]->Id());
    return ids;
  }

  // The control that the fixture's list belongs to.
  CCoeControl iClient;
};

struct TInsertCase {
  const char* name;
  TInt reference;
  TInt mode;
  const char* ids;
};

class InsertTest : public CommandManagerTest, public ::testing::WithParamInterface<TInsertCase> {};

TEST_P(InsertTest, PlacesTheCommandByItsReference) {
  ASSERT_EQ(Insert(1), KErrNone);
  ASSERT_EQ(Insert(2), KErrNone);
  // Starting from "1 2", id 9 goes after or before the reference; a reference that is not in the
  // list puts it at the end, even in Before mode.
  ASSERT_EQ(Insert(9, GetParam().reference, GetParam().mode), KErrNone);
  EXPECT_EQ(Ids(), GetParam().ids);
}

// The last argument names each case by its name field, so a failure reads as, e.g.,
// Modes/InsertTest.PlacesTheCommandByItsReference/AfterFirst.
INSTANTIATE_TEST_SUITE_P(Modes, InsertTest,
                         ::testing::Values(TInsertCase{"AfterFirst", 1, EQikCommandInsertAfter, "1 9 2"},
                                           TInsertCase{"BeforeFirst", 1, EQikCommandInsertBefore, "9 1 2"},
                                           TInsertCase{"AfterLast", 2, EQikCommandInsertAfter, "1 2 9"},
                                           TInsertCase{"NoSuchReference", 0xFFFF, EQikCommandInsertBefore, "1 2 9"}),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(CommandManagerTest, AControlWithoutAListTakesNoCommand) {
  CCoeControl other;
  EXPECT_EQ(TQikCommandTestHook::Commands(other), nullptr);
  CQikCommand* command = nullptr;
  // InsertCommandL leaves before the pop runs, so the command is destroyed by the cleanup stack
  // and not owned by the test.
  TRAPD(error, {
    command = CQikCommand::NewLC(5);
    Manager().InsertCommandL(other, command, 0xFFFF, EQikCommandInsertAfter);
    CleanupStack::Pop(command);
  });
  EXPECT_EQ(error, KErrNotFound);  // and the cleanup stack deleted the command
  // Deleting a list the control never had is expected to return without effect.
  Manager().DeleteCommandList(other, KMode);
}

TEST_F(CommandManagerTest, CreatingAgainKeepsTheListDeletingEmptiesIt) {
  ASSERT_EQ(Insert(1), KErrNone);
  // A second create does not replace the list: command 1 is still there afterwards.
  TRAPD(error, Manager().CreateCommandListL(iClient, KMode));
  EXPECT_EQ(error, KErrNone);
  EXPECT_EQ(Ids(), "1");
  Manager().DeleteCommandList(iClient, KMode);
  EXPECT_EQ(Ids(), "none");
  // A second delete of the same list is tolerated.
  Manager().DeleteCommandList(iClient, KMode);
}

TEST_F(CommandManagerTest, ChangesTheFirstListedCommandWithTheId) {
  ASSERT_EQ(Insert(3), KErrNone);
  // Two commands share id 3, so every change by id below lands on index 0 and leaves index 1 as it
  // was made.
  ASSERT_EQ(Insert(3), KErrNone);
  _LIT(KText, "Open");
  TRAPD(error, Manager().SetTextL(iClient, 3, KText, 0xFFFF));
  EXPECT_EQ(error, KErrNone);
  Manager().SetDimmed(iClient, 3, ETrue, 0xFFFF);
  Manager().SetChecked(iClient, 3, ETrue, 0xFFFF);
  Manager().SetDimmed(iClient, 77, ETrue, 0xFFFF);  // nobody has it
  const RPointerArray<CQikCommand>& commands = *TQikCommandTestHook::Commands(iClient);
  EXPECT_TRUE(commands[0]->Text() == KText);
  EXPECT_TRUE(commands[0]->IsDimmed());
  EXPECT_TRUE(commands[0]->IsChecked());
  EXPECT_EQ(commands[1]->Text().Length(), 0);
  EXPECT_FALSE(commands[1]->IsDimmed());
}

// Changes of an id that the list does not hold, or of a control without a
// list, touch nothing and do not leave.
TEST_F(CommandManagerTest, ChangesOfAnUnlistedIdDoNothing) {
  ASSERT_EQ(Insert(3), KErrNone);
  CCoeControl other;
  _LIT(KText, "Open");
  // Both a client whose list lacks id 4 and a control with no list at all.
  for (const CCoeControl* client :
       {static_cast<const CCoeControl*>(&iClient), static_cast<const CCoeControl*>(&other)}) {
    TRAPD(error, Manager().SetTextL(*client, 4, KText, 0xFFFF));
    EXPECT_EQ(error, KErrNone);
    Manager().SetDimmed(*client, 4, ETrue, 0xFFFF);
    Manager().SetChecked(*client, 4, ETrue, 0xFFFF);
  }
  const CQikCommand& command = *(*TQikCommandTestHook::Commands(iClient))[0];
  EXPECT_EQ(command.Text().Length(), 0);
  EXPECT_FALSE(command.IsDimmed() || command.IsChecked());
}

class TRecordingHandler : public MQikCommandHandler {
public:
  void HandleCommandL(CQikCommand& aCommand) override {
    // The id is recorded before any leave, so picks that leave are counted too.
    iIds.push_back(aCommand.Id());
    // A test sets iError to make the handler leave with it.
    User::LeaveIfError(iError);
  }
  std::vector<TInt> iIds;
  TInt iError = KErrNone;
};

// A user's pick runs the command's handler and passes its leave on.
TEST_F(CommandManagerTest, APickRunsTheHandler) {
  TRecordingHandler handler;
  TRAPD(error, {
    CQikCommand* command = CQikCommand::NewLC(5);
    command->SetHandler(&handler);
    Manager().InsertCommandL(iClient, command, 0xFFFF, EQikCommandInsertAfter);
    CleanupStack::Pop(command);
  });
  ASSERT_EQ(error, KErrNone);
  // Command 6 has no handler set.
  ASSERT_EQ(Insert(6), KErrNone);  // no handler
  EXPECT_EQ(TQikCommandTestHook::Choose(iClient, 5), KErrNone);
  handler.iError = KErrNotFound;
  // The handler's leave comes back as Choose's result.
  EXPECT_EQ(TQikCommandTestHook::Choose(iClient, 5), KErrNotFound);
  // A listed command without a handler and the unlisted id 7 both give KErrNotFound and never
  // reach the handler, which therefore recorded 5 only twice.
  EXPECT_EQ(TQikCommandTestHook::Choose(iClient, 6), KErrNotFound);
  EXPECT_EQ(TQikCommandTestHook::Choose(iClient, 7), KErrNotFound);
  EXPECT_EQ(handler.iIds, (std::vector<TInt>{5, 5}));
}

TEST_F(CommandManagerTest, ANewCommandIsAPlainScreenCommand) {
  CQikCommand* command = nullptr;
  TRAPD(error, {
    command = CQikCommand::NewLC(7);
    CleanupStack::Pop(command);
  });
  ASSERT_EQ(error, KErrNone);
  EXPECT_EQ(command->Type(), EQikCommandTypeScreen);
  EXPECT_EQ(command->Handler(), nullptr);
  // OR-ing the four values checks that each of them is zero.
  EXPECT_EQ(command->GroupId() | command->NamedGroupId() | command->NamedGroupLinkId() | command->StateFlags(), 0);
  EXPECT_FALSE(command->IsDimmed() || command->IsCheckBox() || command->IsChecked());
  delete command;
}

}  // namespace
