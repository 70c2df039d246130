// An active object that stops the active scheduler when its request
// completes: Arm gives the status for a conversion, CActiveScheduler::Start
// then returns when the conversion is done. For the benchmark and the fuzz
// target, which need no test framework.
#ifndef ICL_TESTSUPPORT_STOPONCOMPLETION_H
#define ICL_TESTSUPPORT_STOPONCOMPLETION_H

#include <e32base.h>

class CStopOnCompletion : public CActive {
public:
  CStopOnCompletion() : CActive(EPriorityStandard) { CActiveScheduler::Add(this); }
  ~CStopOnCompletion() { Cancel(); }
  TRequestStatus* Arm() {
    iStatus = KRequestPending;
    SetActive();
    return &iStatus;
  }

private:
  void RunL() override { CActiveScheduler::Stop(); }
  void DoCancel() override {}
};

#endif
