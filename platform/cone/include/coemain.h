// The control environment of the user-interface thread.
#ifndef COEMAIN_H
#define COEMAIN_H

#include <coedef.h>
#include <e32base.h>
#include <w32std.h>

class CCoeFontProvider;
class CFont;
class CCoeAppUi;
class CCoeEnvActive;

class CCoeEnv : public CBase {
public:
  CCoeEnv();
  ~CCoeEnv();
  // Connects to the window server, makes the window group, the screen
  // device and the system graphics context, and starts taking window
  // server events and redraws through active objects of the thread's
  // scheduler.
  void ConstructL();

  // The environment of the process, null when there is none.
  static CCoeEnv* Static();
  CCoeAppUi* AppUi() const { return iAppUi; }
  void SetAppUi(CCoeAppUi* aAppUi) { iAppUi = aAppUi; }
  CWsScreenDevice* ScreenDevice() const { return iScreen; }
  // The provider of the system typeface's fonts, and its normal font
  // (TCoeFont::NormalFont at zoom 1:1); both the environment's.
  const CCoeFontProvider& DefaultFontProvider() const;
  const CFont* NormalFont() const;
  RWsSession& WsSession() { return iWsSession; }
  RWindowGroup& RootWin() { return iRootWin; }
  CWindowGc& SystemGc() const { return *iSystemGc; }

private:
  friend class CCoeEnvActive;
  void HandleEvent();
  void HandleRedraw();

  CCoeAppUi* iAppUi;
  RWsSession iWsSession;
  RWindowGroup iRootWin;
  CWsScreenDevice* iScreen;
  CCoeFontProvider* iDefaultFontProvider = nullptr;
  CWindowGc* iSystemGc;
  CCoeEnvActive* iEvents;
  CCoeEnvActive* iRedraws;
};

#endif
