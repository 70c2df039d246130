// A test fixture with the Uikon environment over an active scheduler, and
// an application UI for the tests whose keys go through its control stack;
// the pen on the screen and the rows of the pop-out lists.
#ifndef EIKON_TESTSUPPORT_EIKENV_FIXTURE_H
#define EIKON_TESTSUPPORT_EIKENV_FIXTURE_H

#include <active_helpers.h>
#include <eikappui.h>
#include <eikchlst.h>
#include <eikenv.h>
#include <screen_helpers.h>

// A point at the right end of row aRow of a shown pop-out list, on the
// screen, where no text is; off the screen without a list.
inline TPoint PopoutRowEnd(const CEikPopoutList* aList, TInt aRow) {
  if (!aList) return TPoint(-1, -1);
  const TRect row = aList->RowRect(aRow);
  return aList->PositionRelativeToScreen() + TPoint(row.iBr.iX - 10, row.iTl.iY + row.Height() / 2);
}

// The pop-out list's highlight as the screen, in EColor64K, shows it.
inline TRgb PopoutHighlightOnScreen() { return TRgb::Color64K(CEikPopoutList::HighlightColor().Color64K()); }

class EikonEnvTest : public SchedulerTest {
protected:
  void SetUp() override {
    SchedulerTest::SetUp();
    iEnv = new CEikonEnv;
    iEnv->ConstructL();
  }
  // A test's controls go first, in its own TearDown.
  void TearDown() override {
    delete iAppUi;
    delete iEnv;
    SchedulerTest::TearDown();
  }
  void MakeAppUi() {
    iAppUi = new CEikAppUi;
    iAppUi->ConstructL();
  }
  // The pen down and up at a point of the screen, each delivered.
  void Tap(const TPoint& aAt) {
    SimulatePen(iEnv->WsSession(), TRawEvent::EButton1Down, aAt.iX, aAt.iY);
    RunReady();
    SimulatePen(iEnv->WsSession(), TRawEvent::EButton1Up, aAt.iX, aAt.iY);
    RunReady();
  }

  CEikonEnv* iEnv = nullptr;
  CEikAppUi* iAppUi = nullptr;
};

// The same with an application UI from the start, which controls find
// through the environment.
class EikonAppUiTest : public EikonEnvTest {
protected:
  void SetUp() override {
    EikonEnvTest::SetUp();
    MakeAppUi();
  }
};

#endif
