// A user-interface thread for peer tests: the Uikon environment with an
// application UI, one display whose events queue for Java, pen input in
// screen coordinates, and the screen as pixels (written as a PNG when a
// test wants to keep it).
#ifndef PEERFIXTURE_H
#define PEERFIXTURE_H

#include <active_helpers.h>
#include <eikappui.h>
#include <eikenv.h>
#include <fbs.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "componentpeer.h"
#include "display.h"
#include "toolkitfakes.h"

class PeerTest : public SchedulerTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Gives the peer a callback target that records as aName.
  void Bind(CWidgetPeer* aPeer, const char* aName);
  // Disposes of a peer as the dispose request does.
  void Dispose(CComponentPeer* aPeer);
  // Runs the queued Java events, as the Java event loop does.
  void Dispatch();
  // The calls that the events made since the last time, and forgets them.
  std::string TakeCalls();
  void Pen(TRawEvent::TType aType, TInt aX, TInt aY);
  // The screen as the user sees it.
  TRgb ScreenAt(TInt aX, TInt aY);
  void CopyScreen(CFbsBitmap& aBitmap);
  // Writes an uncompressed PNG of the bitmap.
  static bool WritePng(const CFbsBitmap& aBitmap, const std::string& aPath);

  CEikonEnv* iEnv = nullptr;
  CEikAppUi* iAppUi = nullptr;
  CDisplay* iDisplay = nullptr;
  TTestConnection iConnection;
  std::deque<CallbackTarget> iTargets;
};

#endif
