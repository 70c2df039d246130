// A user-interface thread whose display has a host: an application UI
// with a view, a display observer with a background control, and frames
// that record what the display asks of them.
#ifndef DISPLAYFIXTURE_H
#define DISPLAYFIXTURE_H

#include <qikcommandmanager.h>

#include <map>
#include <string>
#include <vector>

#include "display.h"
#include "displayhost.h"
#include "framepeer.h"
#include "menuitempeer.h"
#include "peerfixture.h"
#include "serverhost.h"

// A frame that notes the display's calls in a shared log, by its name.
class TTestFrame : public CFramePeer {
public:
  TTestFrame(CDisplay* aDisplay, TInt aStyle, std::string aName, std::vector<std::string>& aLog)
      : CFramePeer(aDisplay, aStyle), iName(std::move(aName)), iLog(aLog) {}
  void SignalActive() override;
  void SignalDeactive() override;
  void ProcessCommandL(TInt aCommandId) override;
  void DynInitMenuPaneL(TInt aResourceId, CEikMenuPane* aPane) override;
  void AppendMenuTitlesL(RPointerArray<CMenuItemPeer>& aTitles) override;
  void HandleStatusPaneSizeChange() override { iLog.push_back(iName + ".statuspane"); }

  std::string iName;
  std::vector<std::string>& iLog;
  std::vector<CMenuItemPeer*> iTitles;  // its menu bar's titles
  TInt iTakesCommand = 0;               // the command its menu bar takes, 0 none
};

class TTestObserver : public MDisplayObserver {
public:
  explicit TTestObserver(std::vector<std::string>& aLog) : iLog(aLog) {}
  void DisplayChanged(CDisplay* aDisplay) override {
    iLog.push_back(aDisplay ? "changed" : "changed(none)");
    if (iHost) iHost->iDisplay = aDisplay;
  }
  const CCoeControl* BackgroundWindow() override { return iBackground; }
  void FrameActivated(CFramePeer* aFrame) override;

  std::vector<std::string>& iLog;
  CCoeControl* iBackground = nullptr;
  THostAppUi* iHost = nullptr;  // told of the display, when set
};

class DisplayTest : public PeerTest {
protected:
  DisplayTest();
  ~DisplayTest() override;

  // A shown top-level frame with a callback target of its name.
  TTestFrame* Frame(const char* aName, TInt aStyle = 0, TBool aVisible = ETrue);
  // A container inside a frame (or none), with a callback target.
  CContainerPeer* Child(CContainerPeer* aParent, const char* aName);
  // The log since the last time, joined by spaces, and forgets it.
  std::string TakeLog();
  // The frame names of the display's list, front first.
  std::string Order();
  // A control's commands, each "id:type:text" with the extras that apply;
  // ids that are objects of the test by their names.
  std::string Commands(const CCoeControl& aClient);
  std::string Name(TInt aId) const;

  std::vector<std::string> iLog;
  TTestObserver iObserver{iLog};
  THostAppUi* iHostAppUi;
  TTestView* iView;
  CCoeControl* iBackground;
  std::vector<TTestFrame*> iFrames;
  std::vector<CComponentPeer*> iChildren;
  std::map<TInt, std::string> iNames;
};

#endif
