// The control environment of the user-interface thread.
#ifndef COEMAIN_H
#define COEMAIN_H

#include <coedef.h>
#include <e32base.h>
#include <f32file.h>
#include <w32std.h>

class CCoeFontProvider;
class CFont;
class CCoeAppUi;
class CCoeEnvActive;
class CCoeResourceFiles;

class CCoeEnv : public CBase {
public:
  CCoeEnv();
  ~CCoeEnv();
  // Connects to the file server and the window server, makes the window group, the screen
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
  RFs& FsSession() { return iFsSession; }
  RWindowGroup& RootWin() { return iRootWin; }
  CWindowGc& SystemGc() const { return *iSystemGc; }

  // Resource files of the emulated drives, in the emulator's own format: a
  // first line "KIVRSC" and the signature in hex (at most 20 bits), then
  // one text resource a line, its place (1 to 4095) in decimal, one space
  // and the text in UTF-8; empty lines and lines starting with '#' are
  // skipped. A resource's id is the signature shifted by 12 bits plus its
  // place. Adding answers the file's offset (the signature shifted by 12
  // bits); it leaves with KErrNotFound when the file is not there and with
  // KErrCorrupt when it is not in the format. The same file may be added
  // more than once; deleting removes one addition.
  TInt AddResourceFileL(const TDesC& aFileName);
  void DeleteResourceFile(TInt aOffset);
  // A text resource of the files added, most recent first; leaves with
  // KErrNotFound when none has the id.
  HBufC* AllocReadResourceLC(TInt aResourceId) const;

  // A key event as if the window server had delivered it: offered to the
  // application UI's control stack at once, before this returns.
  void SimulateKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType);

private:
  friend class CCoeEnvActive;
  void HandleEvent();
  void HandleRedraw();
  void DeleteResourceFiles();

  CCoeAppUi* iAppUi;
  RWsSession iWsSession;
  RFs iFsSession;
  RWindowGroup iRootWin;
  CWsScreenDevice* iScreen;
  CCoeFontProvider* iDefaultFontProvider = nullptr;
  CWindowGc* iSystemGc;
  CCoeEnvActive* iEvents;
  CCoeEnvActive* iRedraws;
  CCoeResourceFiles* iResourceFiles;
};

#endif
