// The start-up of an application executable.
#ifndef EIKSTART_H
#define EIKSTART_H

#include <apparc.h>

class EikStart {
public:
  // Runs the application that aFactory makes, in the calling thread: the
  // trap cleanup, the active scheduler and the Uikon environment, then the
  // application, its document and its application UI, whose
  // ProcessCommandParametersL gets the command line (the process's one
  // argument is the document name, with EApaCommandOpen; without one the
  // command is EApaCommandRun with an empty name). The scheduler then runs
  // until the application exits. Answers 0, or the error that ended the
  // start-up (KErrNoMemory when the factory makes no application).
  static TInt RunApplication(TApaApplicationFactory aFactory);
};

#endif
