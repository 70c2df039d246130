// A user-interface thread for peer tests and benchmarks: the Uikon
// environment with an application UI and one display whose events queue
// for Java, pen input in screen coordinates, and the screen written as a
// PNG when a test wants to keep it.
#ifndef PEERFIXTURE_H
#define PEERFIXTURE_H

#include <active_helpers.h>
#include <eikappui.h>
#include <eikenv.h>
#include <fbs.h>
#include <gtest/gtest.h>
#include <screen_helpers.h>

#include <deque>
#include <string>
#include <vector>

#include "componentpeer.h"
#include "containerpeer.h"
#include "display.h"
#include "framepeer.h"
#include "toolkitfakes.h"

class TUiThread {
public:
  TUiThread();
  // Runs the events still queued, then takes the environment down.
  ~TUiThread();
  TUiThread(const TUiThread&) = delete;
  TUiThread& operator=(const TUiThread&) = delete;

  // Gives the peer a callback target that records as aName.
  void Bind(CWidgetPeer* aPeer, const char* aName);
  // Disposes of a peer as the dispose request does.
  void Dispose(CComponentPeer* aPeer);
  // Runs the queued Java events, as the Java event loop does; answers how
  // many ran.
  TInt Dispatch();
  // The calls that the events made since the last time, and forgets them.
  std::string TakeCalls();
  // A pen event, and the scheduler pass that delivers it.
  void Pen(TRawEvent::TType aType, TInt aX, TInt aY);
  // The pen down and up again at a screen position.
  void Tap(TInt aX, TInt aY) {
    Pen(TRawEvent::EButton1Down, aX, aY);
    Pen(TRawEvent::EButton1Up, aX, aY);
  }
  // Writes an uncompressed PNG of the bitmap.
  static bool WritePng(const CFbsBitmap& aBitmap, const std::string& aPath);

  CTrapCleanup* iCleanup;
  CActiveScheduler* iScheduler;
  CEikonEnv* iEnv;
  CEikAppUi* iAppUi;
  CDisplay* iDisplay;
  TTestConnection iConnection;
  std::deque<CallbackTarget> iTargets;
};

class PeerTest : public ::testing::Test, public TUiThread {
protected:
  // The application's client area starts this far down the screen.
  static const TInt KClientTop = 26;
  // A top-level frame over the client area, not yet shown.
  CFramePeer* ClientAreaFrame() {
    CFramePeer* frame = new CFramePeer(iDisplay, 0);
    frame->ConstructL();
    frame->setBounds(0, KClientTop, 240, 294);
    return frame;
  }
  // Binds the frame as "frame" and each peer by its name, shows them all
  // and forgets the calls that showing them made.
  template <size_t N>
  void ShowInFrame(CFramePeer* aFrame, CComponentPeer* const (&aPeers)[N], const char* const (&aNames)[N]) {
    for (size_t i = 0; i < N; ++i) Bind(aPeers[i], aNames[i]);
    Bind(aFrame, "frame");
    aFrame->setVisible(1);
    for (CComponentPeer* peer : aPeers) peer->setVisible(1);
    RunReady();
    TakeCalls();
  }
};

// Peers in a visible 240x200 container at the screen's top-left; the peers
// a test adds to iPeers are disposed of, last first, before the container.
class ContainedPeerTest : public PeerTest {
protected:
  void SetUp() override {
    iContainer = new CContainerPeer(nullptr, 0);
    iContainer->ConstructL();
    iContainer->setBounds(0, 0, 240, 200);
    iContainer->setVisible(1);
  }
  void TearDown() override {
    for (auto it = iPeers.rbegin(); it != iPeers.rend(); ++it) Dispose(*it);
    Dispose(iContainer);
  }

  CContainerPeer* iContainer = nullptr;
  std::vector<CComponentPeer*> iPeers;
};

#endif
