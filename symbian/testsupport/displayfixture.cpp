/*
 * Test fixture for display tests, recording peer callbacks as readable strings. TTestFrame appends
 * its activation, deactivation, command and menu-pane calls to a shared log, and TTestObserver
 * logs frame activations there too. DisplayTest swaps the base fixture's display and application
 * UI for a hosted UI, view, background and new CDisplay. Frame and Child create and bind peers and
 * keep them until teardown passes them to Dispose. TakeLog, Order and Commands turn the resulting
 * state into strings for assertions, with Name mapping registered addresses back to names.
 */
#include "displayfixture.h"

#include <eikmenup.h>
#include <fbs.h>
#include <kivaddress.h>

#include <sstream>

void TTestFrame::SignalActive() {
  iLog.push_back(iName + ".active");
  CFramePeer::SignalActive();
}

void TTestFrame::SignalDeactive() {
  iLog.push_back(iName + ".deactive");
  CFramePeer::SignalDeactive();
}

// Every command is logged, and the method leaves with KErrNotFound unless the id equals
// iTakesCommand, so a test sees both the call and whether the frame claimed it.
void TTestFrame::ProcessCommandL(TInt aCommandId) {
  iLog.push_back(iName + ".command");
  if (aCommandId != iTakesCommand) User::Leave(KErrNotFound);
}

// Logs the index of the title whose cascade id matches, e.g. a match on the second title logs
// "name.pane(1)"; a zero id or no match leaves with KErrNotFound.
void TTestFrame::DynInitMenuPaneL(TInt aResourceId, CEikMenuPane*) {
  for (size_t i = 0; i < iTitles.size(); ++i) {
    if (aResourceId != 0 && iTitles[i]->GetMenuPaneItemL()->iData.iCascadeId == aResourceId) {
      iLog.push_back(iName + ".pane(" + std::to_string(i) + ")");
      return;
    }
  }
  User::Leave(KErrNotFound);
}

void TTestFrame::AppendMenuTitlesL(RPointerArray<CMenuItemPeer>& aTitles) {
  for (CMenuItemPeer* title : iTitles) User::LeaveIfError(aTitles.Append(title));
}

// Peers that are not a TTestFrame are logged under the name "frame".
void TTestObserver::FrameActivated(CFramePeer* aFrame) {
  const TTestFrame* frame = dynamic_cast<const TTestFrame*>(aFrame);
  iLog.push_back("activated(" + (frame ? frame->iName : std::string("frame")) + ")");
}

namespace {

// The host's background: a blank control with a window of its own.
class TBackground : public CCoeControl {
public:
  void ConstructL() {
    CreateWindowL();
    SetRect(TRect(0, 0, 240, 320));
    ActivateL();
  }
};

}  // namespace

DisplayTest::DisplayTest() {
  // The fixture's display and application UI make way for a hosted one.
  delete iDisplay;
  delete iAppUi;
  iHostAppUi = new THostAppUi;
  iHostAppUi->ConstructL();
  iAppUi = iHostAppUi;
  iView = new TTestView;
  iView->ConstructL();
  iHostAppUi->iView = iView;
  TBackground* background = new TBackground;
  background->ConstructL();
  // The background is handed to the observer before the CDisplay is built on the hosted UI and
  // that observer.
  iBackground = iObserver.iBackground = background;
  iDisplay = new CDisplay(iAppUi, &iObserver, nullptr);
  iDisplay->ConstructL();
  iDisplay->getEventPoster()->SetConnectionProvider(&iConnection);
  // Registering the view's address lets Commands print "view" for ids equal to it.
  iNames[AddressValue(iView)] = "view";
}

DisplayTest::~DisplayTest() {
  // Children are disposed before frames, each in reverse order of creation, and Dispatch runs
  // before the display is deleted.
  for (auto it = iChildren.rbegin(); it != iChildren.rend(); ++it) Dispose(*it);
  for (auto it = iFrames.rbegin(); it != iFrames.rend(); ++it) Dispose(*it);
  Dispatch();
  delete iDisplay;
  iDisplay = nullptr;
  // The view's command list is removed while the view still exists.
  CQikCommandManager::Static().DeleteCommandList(*iView, CQUiConfigClient::SystemDefaultUiConfigMode());
  delete iView;
  delete iBackground;
}

TTestFrame* DisplayTest::Frame(const char* aName, TInt aStyle, TBool aVisible) {
  TTestFrame* frame = new TTestFrame(iDisplay, aStyle, aName, iLog);
  frame->ConstructL();
  frame->SetRect(TRect(0, 26, 240, 320));
  Bind(frame, aName);
  iFrames.push_back(frame);
  iNames[AddressValue(frame)] = aName;
  if (aVisible) {
    frame->setVisible(1);
  } else {
    frame->setVisible(0);
  }
  return frame;
}

CContainerPeer* DisplayTest::Child(CContainerPeer* aParent, const char* aName) {
  CContainerPeer* peer = new CContainerPeer(aParent, 0);
  peer->ConstructL();
  Bind(peer, aName);
  iChildren.push_back(peer);
  return peer;
}

std::string DisplayTest::TakeLog() {
  std::string log;
  // Joins entries with single spaces, e.g. {"a.active", "b.command"} gives "a.active b.command",
  // then clears the log so the next call sees only newer entries.
  for (const std::string& entry : iLog) log += (log.empty() ? "" : " ") + entry;
  iLog.clear();
  return log;
}

std::string DisplayTest::Order() {
  std::string order;
  RPointerArray<CFramePeer>& frames = iDisplay->GetOpenFrames();
  for (TInt i = 0; i < frames.Count(); ++i) {
    // Relies on every open frame being a TTestFrame as made by Frame.
    order += (order.empty() ? "" : " ") + static_cast<TTestFrame*>(frames[i])->iName;
  }
  return order;
}

std::string DisplayTest::Name(TInt aId) const {
  const auto name = iNames.find(aId);
  return name != iNames.end() ? name->second : std::to_string(aId);
}

// Gives "none" when the client has no command list; otherwise one "name:type:text" entry per
// command, joined by " | ", with optional flags appended after commas.
std::string DisplayTest::Commands(const CCoeControl& aClient) {
  const RPointerArray<CQikCommand>* commands = TQikCommandTestHook::Commands(aClient);
  if (!commands) return "none";
  std::ostringstream out;
  for (TInt i = 0; i < commands->Count(); ++i) {
    const CQikCommand& command = *(*commands)[i];
    std::string text;
    for (TInt k = 0; k < command.Text().Length(); ++k) text += char(command.Text()[k]);
    out << (i ? " | " : "") << Name(command.Id()) << ":" << command.Type() << ":" << text;
    if (command.IsDimmed()) out << ",dimmed";
    if (command.GroupId()) out << ",group=" << Name(command.GroupId());
    if (command.IsCheckBox()) out << (command.IsChecked() ? ",checked" : ",checkbox");
    if (command.NamedGroupId()) out << ",named=" << Name(command.NamedGroupId());
    if (command.NamedGroupLinkId()) out << ",link=" << Name(command.NamedGroupLinkId());
    // Switches back to decimal so later numbers are not printed in hex.
    if (command.StateFlags()) out << ",flags=0x" << std::hex << command.StateFlags() << std::dec;
    if (command.Bitmap()) out << ",icon=" << command.Bitmap()->SizeInPixels().iWidth;
    if (command.Mask()) out << ",mask=" << command.Mask()->DisplayMode();
    if (command.Handler() == iDisplay) out << ",display";
    if (command.Handler() == static_cast<MQikCommandHandler*>(iView)) out << ",view";
  }
  return out.str();
}
