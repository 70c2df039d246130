// The application architecture: applications, documents and the commands
// with which the platform starts them.
#ifndef APPARC_H
#define APPARC_H

#include <e32base.h>

// How an application was started; the framework's command line gives it.
enum TApaCommand : int {
  EApaCommandOpen,
  EApaCommandCreate,
  EApaCommandRun,
  EApaCommandBackground,
  EApaCommandViewActivate,
  EApaCommandRunWithoutViews,
};

class CApaDocument;

class CApaApplication : public CBase {
public:
  virtual TUid AppDllUid() const = 0;
  virtual CApaDocument* CreateDocumentL() = 0;
};

class CApaDocument : public CBase {
public:
  explicit CApaDocument(CApaApplication& aApplication) : iApplication(&aApplication) {}
  CApaApplication* Application() const { return iApplication; }

private:
  CApaApplication* iApplication;
};

// Makes the application: the function an application executable exports.
class TApaApplicationFactory {
public:
  typedef CApaApplication* (*TFunction)();
  TApaApplicationFactory(TFunction aFunction) : iFunction(aFunction) {}
  CApaApplication* CreateApplication() const { return iFunction ? iFunction() : nullptr; }

private:
  TFunction iFunction;
};

#endif
