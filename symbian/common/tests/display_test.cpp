// The display's core: frames and their order, activation, focus with the
// command client, pointer capture, creation and destruction with its host.
#include <gtest/gtest.h>

#include <coemain.h>
#include <eikspane.h>
#include <eventrunnable.h>
#include <kivaddress.h>
#include <serverfixture.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "displayfixture.h"
#include "serversideconnectionprovider.h"

namespace {

// The window events that the Java side got since the last time.
std::string WindowEvents(const std::string& aCalls) {
  // Collects every "ShellCallback(...)" call from the recorded calls, each up to its first closing
  // bracket, joined by single spaces. For example, "x ShellCallback(A,206) y ShellCallback(B,205)"
  // gives "ShellCallback(A,206) ShellCallback(B,205)". The search resumes one character after each
  // hit so that the next call is found. If a call has no ')', find gives npos, and the wrapped
  // length makes substr take the rest of the string.
  std::string events;
  for (size_t at = aCalls.find("ShellCallback"); at != std::string::npos; at = aCalls.find("ShellCallback", at + 1)) {
    events += (events.empty() ? "" : " ") + aCalls.substr(at, aCalls.find(')', at) + 1 - at);
  }
  return events;
}

// ---- frames and their order

struct TOrderCase {
  // Becomes the test's name suffix through the lambda given to INSTANTIATE_TEST_SUITE_P.
  const char* name;
  int frames;      // A, B, C... listed front first
  const char* op;  // "front" or "back"
  int which;       // index of the frame moved; -1 a frame no longer listed
  // The value that ToFront or ToBack must return for this row.
  int result;
  // The expected Order() after the move, frame names separated by spaces.
  const char* order;
};

class FrameOrderTest : public DisplayTest, public ::testing::WithParamInterface<TOrderCase> {};

TEST_P(FrameOrderTest, MovesAndAnswers) {
  const TOrderCase& row = GetParam();
  std::vector<TTestFrame*> frames;
  // Frames made with EFalse stay invisible, so no frame is activated while the list is built.
  for (int i = 0; i < row.frames; ++i) frames.push_back(Frame(std::string(1, char('A' + i)).c_str(), 0, EFalse));
  // Frames join at the back.
  TTestFrame* gone = Frame("X", 0, EFalse);
  // Removing X leaves a frame the display no longer lists; rows with which = -1 move it and expect
  // 0 and an unchanged order.
  iDisplay->RemoveFrame(gone);
  TTestFrame* moved = row.which < 0 ? gone : frames[row.which];
  // The row's op string chooses the call; any text other than "front" means ToBack.
  const int result = std::string(row.op) == "front" ? iDisplay->ToFront(moved) : iDisplay->ToBack(moved);
  EXPECT_EQ(result, row.result);
  EXPECT_EQ(Order(), row.order);
}

// Example trace: BackOfFirst makes A B C, moves A (index 0) to the back and expects a return of 1
// and "B C A". BackOfLast shows that a move which leaves the order as it was can still return 1.
const TOrderCase KOrderCases[] = {
    {"FrontOfFirst", 2, "front", 0, 0, "A B"},     {"FrontOfSecond", 3, "front", 2, 1, "C A B"},
    {"FrontOfUnlisted", 2, "front", -1, 0, "A B"}, {"BackOfOnly", 1, "back", 0, 0, "A"},
    {"BackOfLast", 2, "back", 1, 1, "A B"},        {"BackOfFirst", 3, "back", 0, 1, "B C A"},
    {"BackOfUnlisted", 2, "back", -1, 0, "A B"},
};

// Names the cases after the rows, e.g. Cases/FrameOrderTest.MovesAndAnswers/BackOfFirst.
INSTANTIATE_TEST_SUITE_P(Cases, FrameOrderTest, ::testing::ValuesIn(KOrderCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(DisplayTest, TopmostFrameIsTheFirstVisibleOne) {
  // With no frames, TopmostFrame gives null rather than failing.
  EXPECT_EQ(iDisplay->TopmostFrame(), nullptr);
  TTestFrame* a = Frame("A", 0, EFalse);
  TTestFrame* b = Frame("B");
  // A is ahead of B in the list but invisible, so B is the first visible frame.
  EXPECT_EQ(iDisplay->TopmostFrame(), b);
  a->setVisible(1);
  EXPECT_EQ(iDisplay->TopmostFrame(), a);
  // Making A visible changes which frame is topmost but does not reorder the list.
  EXPECT_EQ(Order(), "A B");
}

// ---- activation

TEST_F(DisplayTest, ShowingAFrameActivatesItAndTheHostHears) {
  // Clears what the fixture logged so far, so only this test's events are compared.
  TakeLog();
  TTestFrame* a = Frame("A");
  EXPECT_EQ(iDisplay->GetActiveFrame(), a);
  EXPECT_EQ(TakeLog(), "A.active activated(A)");
  EXPECT_EQ(WindowEvents(TakeCalls()), "ShellCallback(A,205)");
  Frame("B");
  EXPECT_EQ(TakeLog(), "A.deactive B.active activated(B)");
  // The host's callbacks come in the same order as the log: the old frame is deactivated before
  // the new one is activated.
  EXPECT_EQ(WindowEvents(TakeCalls()), "ShellCallback(A,206) ShellCallback(B,205)");
}

TEST_F(DisplayTest, SettingTheActiveFrameAgainSignalsNothing) {
  TTestFrame* a = Frame("A");
  TakeLog();
  TakeCalls();
  // A is already active, so the display must emit neither log entries nor host callbacks.
  iDisplay->SetActiveFrame(a);
  EXPECT_EQ(TakeLog(), "");
  EXPECT_EQ(TakeCalls(), "");
}

// None restacks: the front-most visible frame is active again and the
// host's background window goes behind everything of the window group.
TEST_F(DisplayTest, SettingNoActiveFrameRestacksAndReactivates) {
  TTestFrame* a = Frame("A");
  TTestFrame* b = Frame("B");
  // Brings the background to the front first, so the check below shows that the restack moved it
  // back.
  iBackground->DrawableWindow()->SetOrdinalPosition(0);
  TakeLog();
  iDisplay->SetActiveFrame(nullptr);
  // B is deactivated and activated again even though it was already the active frame.
  EXPECT_EQ(TakeLog(), "B.deactive B.active activated(B)");
  EXPECT_EQ(iDisplay->GetActiveFrame(), b);
  EXPECT_EQ(b->DrawableWindow()->OrdinalPosition(), 0);
  const TInt background = iBackground->DrawableWindow()->OrdinalPosition();
  // A larger ordinal position is further back, so the background ends up behind the view.
  EXPECT_GT(background, iView->DrawableWindow()->OrdinalPosition());
  // The frames stack inside the view, the front-most first.
  EXPECT_GT(a->DrawableWindow()->OrdinalPosition(), b->DrawableWindow()->OrdinalPosition());
}

TEST_F(DisplayTest, AFileDialogDeactivatesAndGivesTheFrameBack) {
  TTestFrame* a = Frame("A");
  TakeLog();
  // While the dialog is open no frame is active.
  iDisplay->fileDialogAboutToOpen(a);
  EXPECT_EQ(iDisplay->GetActiveFrame(), nullptr);
  iDisplay->fileDialogClosed(a);
  EXPECT_EQ(iDisplay->GetActiveFrame(), a);
  // Only deactive and active are logged; the host's activated(A) notice does not appear for the
  // return from the dialog.
  EXPECT_EQ(TakeLog(), "A.deactive A.active");
}

// ---- focus and the command client

TEST_F(DisplayTest, FocusWithinTheCommandClientKeepsItsList) {
  TTestFrame* a = Frame("A");
  CContainerPeer* first = Child(a, "first");
  CContainerPeer* second = Child(a, "second");
  a->giveFocus(first);
  ASSERT_EQ(iDisplay->GetCommandClientFrame(), a);
  // Gives the frame's command array, or null once the frame no longer has one.
  const RPointerArray<CQikCommand>* list = TQikCommandTestHook::Commands(*a);
  ASSERT_NE(list, nullptr);
  // The first entry is kept so that the test can show it is the same object after focus moves.
  const CQikCommand* application = (*list)[0];
  a->giveFocus(second);
  EXPECT_EQ(iDisplay->getFocusedPeer(), second);
  // Same array pointer: moving focus inside the command client frame does not rebuild its list.
  EXPECT_EQ(TQikCommandTestHook::Commands(*a), list);
  EXPECT_EQ((*list)[0], application);  // not made anew
  EXPECT_TRUE(second->IsFocused());
  EXPECT_FALSE(first->IsFocused());
  // Only the focused peer is on the app UI's control stack; the one that lost focus is taken off.
  EXPECT_TRUE(iAppUi->IsOnStack(second));
  EXPECT_FALSE(iAppUi->IsOnStack(first));
  EXPECT_EQ(a->GetLastFocusedControl(), second);
}

TEST_F(DisplayTest, FocusInAnotherFrameSwapsTheCommandClient) {
  TTestFrame* a = Frame("A");
  // B is created invisible, so only A takes part in activation.
  TTestFrame* b = Frame("B", 0, EFalse);
  CContainerPeer* inA = Child(a, "inA");
  CContainerPeer* inB = Child(b, "inB");
  iDisplay->giveFocus(inA, 0);
  iDisplay->giveFocus(inB, 0);
  EXPECT_EQ(iDisplay->GetCommandClientFrame(), b);
  // The frame that lost the command client role gives up its whole list.
  EXPECT_EQ(TQikCommandTestHook::Commands(*a), nullptr);
  // Entries are separated by " | ". Apart from the Exit entry, the ids and names come from the
  // global menu's address and its offsets +1 and +2. The Windows entry links to address+2, and the
  // frame entries named under it list only A, not the invisible B.
  EXPECT_EQ(Commands(*b),
            "2080:64:Exit,icon=16,mask=4,view | " + Name(AddressValue(iDisplay->GetGlobalMenuL())) +
                ":1:Window,link=" + Name(AddressValue(iDisplay->GetGlobalMenuL())) + ",display | " +
                std::to_string(AddressValue(iDisplay->GetGlobalMenuL()) + 1) +
                ":1:Close,named=" + Name(AddressValue(iDisplay->GetGlobalMenuL())) + ",flags=0x40000000,display | " +
                std::to_string(AddressValue(iDisplay->GetGlobalMenuL()) + 2) +
                ":1:Windows,named=" + Name(AddressValue(iDisplay->GetGlobalMenuL())) +
                ",link=" + std::to_string(AddressValue(iDisplay->GetGlobalMenuL()) + 2) +
                ",display | A:1:,named=" + std::to_string(AddressValue(iDisplay->GetGlobalMenuL()) + 2) + ",display");
}

TEST_F(DisplayTest, FocusToNoneRebuildsTheViewsList) {
  TTestFrame* a = Frame("A");
  CContainerPeer* inA = Child(a, "inA");
  iDisplay->giveFocus(inA, 0);
  // Giving focus to null clears the peer and the command client frame, and hands the commands to
  // the view.
  iDisplay->giveFocus(nullptr, 0);
  EXPECT_EQ(iDisplay->getFocusedPeer(), nullptr);
  EXPECT_EQ(iDisplay->GetCommandClientFrame(), nullptr);
  EXPECT_EQ(TQikCommandTestHook::Commands(*a), nullptr);
  EXPECT_EQ(iDisplay->getCommandClient(), static_cast<CCoeControl*>(iView));
  const std::string viewList = Commands(*iView);
  // Only the first entry is compared: the view's list starts with the Exit entry, the same one a
  // frame's list starts with.
  EXPECT_EQ(viewList.substr(0, viewList.find(" | ")), "2080:64:Exit,icon=16,mask=4,view");
  EXPECT_FALSE(inA->IsFocused());
  EXPECT_FALSE(iAppUi->IsOnStack(inA));
}

// A peer outside every frame has no command client to take or drop.
TEST_F(DisplayTest, FocusOutsideEveryFrameLeavesTheCommandListsAlone) {
  // A null parent makes peers that belong to no frame.
  CContainerPeer* loose = Child(nullptr, "loose");
  CContainerPeer* other = Child(nullptr, "other");
  iDisplay->giveFocus(loose, 0);
  EXPECT_EQ(iDisplay->getFocusedPeer(), loose);
  EXPECT_EQ(iDisplay->GetCommandClientFrame(), nullptr);
  iDisplay->giveFocus(other, 0);
  EXPECT_EQ(iDisplay->getFocusedPeer(), other);
  EXPECT_EQ(TQikCommandTestHook::Commands(*loose), nullptr);
}

TEST_F(DisplayTest, DestroyingTheFocusedPeerFocusesItsParent) {
  TTestFrame* a = Frame("A");
  CContainerPeer* parent = Child(a, "parent");
  // The child is built inside parent, so parent is the nearest peer left when the child goes.
  CContainerPeer* child = new CContainerPeer(parent, 0);
  child->ConstructL();
  iDisplay->giveFocus(child, 0);
  Dispose(child);
  EXPECT_EQ(iDisplay->getFocusedPeer(), parent);
}

TEST_F(DisplayTest, DestroyingAFocusedFrameClearsTheFocusThroughIt) {
  TTestFrame* a = Frame("A");
  iDisplay->giveFocus(a, 0);
  ASSERT_EQ(iDisplay->getFocusedPeer(), a);
  Dispose(a);
  // Keeps iFrames to live frames only, as the fixture's loop over it in
  // StatusPaneSizeChangesReachEveryFrame assumes.
  std::erase(iFrames, a);
  EXPECT_EQ(iDisplay->getFocusedPeer(), nullptr);
  EXPECT_EQ(iDisplay->GetActiveFrame(), nullptr);
  EXPECT_EQ(iDisplay->GetCommandClientFrame(), nullptr);
}

// Nothing the display keeps names a frame that left its list: the next
// visible frame takes over, and commands never reach the one that went.
TEST_F(DisplayTest, RemovingAFrameClearsTheActiveAndCommandClientFrames) {
  TTestFrame* a = Frame("A");
  TTestFrame* b = Frame("B");
  CContainerPeer* inB = Child(b, "inB");
  iDisplay->giveFocus(inB, 0);
  ASSERT_EQ(iDisplay->GetCommandClientFrame(), b);
  TakeLog();
  iDisplay->RemoveFrame(b);
  EXPECT_EQ(iDisplay->GetActiveFrame(), a);
  // Only checks that B no longer holds the role, not which control now holds it.
  EXPECT_NE(iDisplay->GetCommandClientFrame(), b);
  EXPECT_EQ(TQikCommandTestHook::Commands(*b), nullptr);
  EXPECT_EQ(TakeLog(), "B.deactive A.active activated(A)");
  // A command id equal to B's address is offered to A, the remaining frame, which logs it and
  // leaves with KErrNotFound.
  TRAPD(error, iDisplay->ProcessCommandL(AddressValue(b)));
  EXPECT_EQ(error, KErrNotFound);
  EXPECT_EQ(TakeLog(), "A.command");
}

// ---- pointer capture

TEST_F(DisplayTest, ReleasingForAControlThatDoesNotCaptureKeepsTheCapture) {
  CContainerPeer* a = Child(nullptr, "a");
  CContainerPeer* b = Child(nullptr, "b");
  // Capturing with 1 sets the control; releasing with 0 only clears it when the control named is
  // the one that captures.
  iDisplay->setPointerCapture(a, 1);
  iDisplay->setPointerCapture(b, 0);
  EXPECT_EQ(iDisplay->getCaptureControl(), a);
  iDisplay->setPointerCapture(b, 1);
  EXPECT_EQ(iDisplay->getCaptureControl(), b);
  // A null control with 1 does not replace the current capture.
  iDisplay->setPointerCapture(nullptr, 1);
  EXPECT_EQ(iDisplay->getCaptureControl(), b);
  iDisplay->setPointerCapture(b, 0);
  EXPECT_EQ(iDisplay->getCaptureControl(), nullptr);
}

TEST_F(DisplayTest, DestroyingTheCapturingPeerEndsTheCapture) {
  CContainerPeer* a = Child(nullptr, "a");
  iDisplay->setPointerCapture(a, 1);
  Dispose(a);
  // Removes the disposed peer from the fixture's children so it is not touched again.
  std::erase(iChildren, a);
  EXPECT_EQ(iDisplay->getCaptureControl(), nullptr);
}

// ---- the host, the status pane and the resource file

TEST_F(DisplayTest, StatusPaneSizeChangesReachEveryFrame) {
  // The display is rebuilt after the status pane exists, so ConstructL can register it as the
  // pane's observer.
  delete iDisplay;
  CEikStatusPane* pane = new CEikStatusPane;
  iDisplay = new CDisplay(iAppUi, &iObserver, nullptr);
  iDisplay->ConstructL();
  EXPECT_EQ(pane->Observer(), iDisplay);
  Frame("A");
  Frame("B", 0, EFalse);
  TakeLog();
  // A layout switch is passed to every frame, the invisible B included, in list order.
  pane->SwitchLayoutL(1);
  EXPECT_EQ(TakeLog(), "A.statuspane B.statuspane");
  // Frames are disposed before the display goes, leaving only the display's own "changed(none)" in
  // the log.
  for (TTestFrame* frame : iFrames) Dispose(frame);
  iFrames.clear();
  TakeLog();
  delete iDisplay;
  iDisplay = nullptr;
  EXPECT_EQ(pane->Observer(), nullptr);
  EXPECT_EQ(TakeLog(), "changed(none)");
  delete pane;
  // Restores a display with observer and connection provider, as the other tests' fixture expects.
  iDisplay = new CDisplay(iAppUi, &iObserver, nullptr);
  iDisplay->ConstructL();
  iDisplay->getEventPoster()->SetConnectionProvider(&iConnection);
}

TEST_F(DisplayTest, TheObserverHearsOfTheDisplayComingAndGoing) {
  // The fixture's own display logged "changed" when it was built.
  EXPECT_EQ(TakeLog(), "changed");
  CDisplay* second = new CDisplay(iAppUi, &iObserver, nullptr);
  second->ConstructL();
  EXPECT_EQ(TakeLog(), "changed");
  delete second;
  EXPECT_EQ(TakeLog(), "changed(none)");
}

// Each display adds the resource file and gives it back when it goes.
TEST_F(DisplayTest, TheResourceFileLastsAsLongAsTheDisplay) {
  // A resource id, read only to tell whether a resource file is still loaded.
  const TInt closeText = 0x663D2002;
  CCoeEnv* env = CCoeEnv::Static();
  CDisplay* second = new CDisplay(iAppUi, nullptr, nullptr);
  second->ConstructL();
  delete iDisplay;
  iDisplay = nullptr;
  // AllocReadResourceLC leaves if the resource cannot be read; PopAndDestroy frees the buffer when
  // the read succeeds.
  TRAPD(error, CleanupStack::PopAndDestroy(env->AllocReadResourceLC(closeText)));
  EXPECT_EQ(error, KErrNone);  // the second display's
  delete second;
  // With both displays gone, the id no longer resolves.
  TRAP(error, CleanupStack::PopAndDestroy(env->AllocReadResourceLC(closeText)));
  EXPECT_EQ(error, KErrNotFound);
  iDisplay = new CDisplay(iAppUi, &iObserver, nullptr);
  iDisplay->ConstructL();
  iDisplay->getEventPoster()->SetConnectionProvider(&iConnection);
}

// Without the resource file a display still comes up; the command list
// that needs its texts is made as far as it can be, and the activation
// that makes it, which disposals bring about too, finishes.
TEST_F(DisplayTest, WithoutTheResourceFileTheRebuildStopsShortAndTheActivationFinishes) {
  // The value is saved so the variable can be put back; if it was set but empty, it ends up unset.
  const char* root = std::getenv("EMULATOR_ROOT");
  const std::string saved = root ? root : "";
  // Points the resource lookup at a directory that does not exist.
  setenv("EMULATOR_ROOT", "/nonexistent", 1);
  CDisplay* bare = new CDisplay(iAppUi, nullptr, nullptr);
  TRAPD(error, bare->ConstructL());
  if (saved.empty()) {
    unsetenv("EMULATOR_ROOT");
  } else {
    setenv("EMULATOR_ROOT", saved.c_str(), 1);
  }
  EXPECT_EQ(error, KErrNone);
  delete iDisplay;  // its resource file goes with it
  iDisplay = bare;
  iDisplay->getEventPoster()->SetConnectionProvider(&iConnection);
  TTestFrame* frame = nullptr;
  // TRAP catches a leave from building the frame, so the test can check that activation finished
  // without one.
  TRAP(error, frame = Frame("A"));  // its activation focuses it
  EXPECT_EQ(error, KErrNone);
  EXPECT_EQ(iDisplay->GetActiveFrame(), frame);
}

// ---- destruction

// The poster goes with the display: a sleeping Java thread wakes, and the
// queued events and the registry go with it.
TEST_F(DisplayTest, DestroyingTheDisplayWakesTheSleeperAndDropsTheQueue) {
  RSemaphore sleeper;
  // Starts at zero, so the thread below blocks until the display signals it.
  ASSERT_EQ(sleeper.CreateLocal(0), KErrNone);
  std::atomic<bool> woken = false;
  std::thread java([&] {
    sleeper.Wait();
    woken = true;
  });
  // Registers the semaphore as the one to signal when an event arrives or the display goes.
  iDisplay->WaitForEvent(&sleeper);
  CDisplay* queued = new CDisplay(iAppUi, nullptr, nullptr);
  queued->ConstructL();
  TTestWidget widget(0);
  CallbackTarget target = {HandleOf(&widget), "w"};
  queued->getEventPoster()->widgetSetData(&widget, &target);
  // Leaves an event queued on a second display, which is deleted together with that queue.
  queued->getEventPoster()->postWindowEvent(&target, 201);
  delete queued;
  delete iDisplay;
  iDisplay = nullptr;
  // Polls for up to 1000 × 10 ms, which is ten seconds, for the thread to wake.
  for (int i = 0; i < 1000 && !woken; ++i) User::After(10000);
  EXPECT_TRUE(woken);
  // Wakes the thread when the display did not, so join does not hang.
  if (!woken) sleeper.Signal();
  java.join();
  sleeper.Close();
  iDisplay = new CDisplay(iAppUi, &iObserver, nullptr);
  iDisplay->ConstructL();
  iDisplay->getEventPoster()->SetConnectionProvider(&iConnection);
}

// The server that Java outlived goes first: the display keeps no way to it.
class TExposedServer : public TavoServer {
public:
  TExposedServer() : TavoServer(nullptr, nullptr) {}
  // Exposes the protected connection provider so the test can pass it to the poster.
  const MConnectionProvider* Provider() const;
};

const MConnectionProvider* TExposedServer::Provider() const { return fConnectionProvider; }

TEST_F(DisplayTest, DeletingTheServerLeavesTheDisplayWithoutItsProvider) {
  TExposedServer* server = new TExposedServer;
  ASSERT_EQ(StartUnderServerName(*server), KErrNone);
  const MConnectionProvider* provider = server->Provider();
  iDisplay->getEventPoster()->SetConnectionProvider(provider);
  delete server;
  // Deleting the server clears the poster's provider instead of leaving it pointing at the deleted
  // server.
  EXPECT_EQ(iDisplay->getEventPoster()->ConnectionProvider(), nullptr);
  TTestFrame* a = Frame("A");
  EXPECT_EQ(iDisplay->GetActiveFrame(), a);  // posting still works
  // Events are still recorded for the host after the provider is gone.
  EXPECT_EQ(WindowEvents(TakeCalls()), "ShellCallback(A,205)");
}

}  // namespace
