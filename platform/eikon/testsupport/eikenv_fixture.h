// Fixtures for tests of controls: a scheduler and a cleanup stack with a
// Uikon environment (its window group, screen and fonts), and with an
// application UI as well, which controls find through the environment.
#ifndef EIKON_TESTSUPPORT_EIKENV_FIXTURE_H
#define EIKON_TESTSUPPORT_EIKENV_FIXTURE_H

#include <active_helpers.h>
#include <eikappui.h>
#include <eikenv.h>

class EikonEnvTest : public SchedulerTest {
protected:
  void SetUp() override {
    SchedulerTest::SetUp();
    iEnv = new CEikonEnv;
    iEnv->ConstructL();
  }
  void TearDown() override {
    delete iEnv;
    SchedulerTest::TearDown();
  }

  CEikonEnv* iEnv = nullptr;
};

class EikonAppUiTest : public EikonEnvTest {
protected:
  void SetUp() override {
    EikonEnvTest::SetUp();
    iAppUi = new CEikAppUi;
    iAppUi->ConstructL();
  }
  void TearDown() override {
    delete iAppUi;
    EikonEnvTest::TearDown();
  }

  CEikAppUi* iAppUi = nullptr;
};

#endif
