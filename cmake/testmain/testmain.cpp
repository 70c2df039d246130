// The main of the test programs: GoogleTest's, with the case watchdog.
#include <gtest/gtest.h>

#include "casewatchdog.h"

int main(int aArgc, char** aArgv) {
  testing::InitGoogleTest(&aArgc, aArgv);
  kivtest::InstallCaseWatchdog();
  return RUN_ALL_TESTS();
}
