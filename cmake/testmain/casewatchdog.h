// A watchdog over the cases of a GoogleTest program: a case that runs
// longer than KIV_CASE_TIMEOUT seconds (a deadlock, a lost wake) ends the
// program at once with the stacks of all its threads, instead of hanging
// until CTest's time-out for the whole program. Without the variable (a
// program run by hand) there is no watchdog.
#ifndef CASEWATCHDOG_H
#define CASEWATCHDOG_H

namespace kivtest {

// Installs the watchdog as a listener of GoogleTest's cases; call it after
// testing::InitGoogleTest.
void InstallCaseWatchdog();

}  // namespace kivtest

#endif
