// A one-shot timer of the Java display: when it fires it posts a timer
// event with the display's handle and its id, then the display deletes it.
#ifndef DISPLAYTIMER_H
#define DISPLAYTIMER_H

#include <e32base.h>

class CDisplay;

class CDisplayTimer : public CTimer {
public:
  static CDisplayTimer* NewL(CDisplay* aDisplay, int aMilliseconds, int aId);
  // Waits for the delay: negative delays as 0, delays beyond the timer's
  // 32-bit microseconds in chained steps.
  void start();

protected:
  void RunL() override;

private:
  CDisplayTimer(CDisplay* aDisplay, int aMilliseconds, int aId);
  void WaitStep();

  int fMilliseconds;
  int fId;
  CDisplay* fDisplay;
  TInt64 fRemaining;  // microseconds still to wait after the current step
};

#endif
