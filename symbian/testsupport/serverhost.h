// What the launcher gives the toolkit server, for the fixtures that run the
// real server (requestserver.h in the test's thread, serverthread.h in a
// user-interface thread of its own): the Uikon environment, an application
// UI whose commands go to the display, and its view. Made in a thread that
// has its scheduler and cleanup stack; closed after the server that it
// hosted, the view's command list with it.
#ifndef SERVERHOST_H
#define SERVERHOST_H

#include <eikappui.h>
#include <eikenv.h>
#include <qikcommandmanager.h>

#include <vector>

#include "display.h"
#include "displayhost.h"

class TTestView : public MView {
public:
  void SetTextL(const TDesC& aText) override { iText.Copy(aText.Left(iText.MaxLength())); }
  void SetImageL(CFbsBitmap* aBitmap, CFbsBitmap* aMask) override { SetAppTitleIconL(aBitmap, aMask); }
  void HandleCommandL(CQikCommand& aCommand) override { iCommands.push_back(aCommand.Id()); }

  TBuf<64> iText;
  std::vector<TInt> iCommands;
};

// Its commands go to the display, as the launcher's do.
class THostAppUi : public CEikAppUi, public MViewOwner {
public:
  MView* getView() override { return iView; }
  void HandleCommandL(TInt aCommand) override {
    if (!iDisplay) User::Leave(KErrNotFound);
    iDisplay->ProcessCommandL(aCommand);
  }
  TTestView* iView = nullptr;
  CDisplay* iDisplay = nullptr;  // the display that reported itself
};

class TServerHost {
public:
  TServerHost() = default;
  TServerHost(const TServerHost&) = delete;
  TServerHost& operator=(const TServerHost&) = delete;
  ~TServerHost() { CloseHost(); }

  void ConstructHostL() {
    iEnv = new (ELeave) CEikonEnv;
    iEnv->ConstructL();
    iAppUi = new (ELeave) THostAppUi;
    iAppUi->ConstructL();
    iView = new (ELeave) TTestView;
    iView->ConstructL();
    iView->ActivateL();
    iAppUi->iView = iView;
  }
  // Once the server has gone.
  void CloseHost() {
    if (iView) CQikCommandManager::Static().DeleteCommandList(*iView, CQUiConfigClient::SystemDefaultUiConfigMode());
    delete iView;
    delete iAppUi;
    delete iEnv;
    iView = nullptr;
    iAppUi = nullptr;
    iEnv = nullptr;
  }

  CEikonEnv* iEnv = nullptr;
  THostAppUi* iAppUi = nullptr;
  TTestView* iView = nullptr;
};

#endif
