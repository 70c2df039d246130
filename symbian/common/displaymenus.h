// The display's menus: the global menu provider with its commands (close
// the topmost frame, the window list), the toolkit resource file that
// holds the texts of the display's own commands, and the platform menu-pane
// item that the frame and menu peers make.
#ifndef DISPLAYMENUS_H
#define DISPLAYMENUS_H

#include <e32base.h>
#include <eikmobs.h>

class CCoeControl;
class CDisplay;
class CEikMenuPaneItem;
class CEikonEnv;

// The command ids that the display gives meaning to.
const TInt KApplicationCommandId = 0x820;
const TInt KFirstFocusKeyCommand = 1;
const TInt KLastFocusKeyCommand = 4;

// The global menu: its identity G names its group, G + 1 closes the
// topmost frame and G + 2 names the window list.
class CGlobalMenuProvider : public CBase, public MEikMenuObserver {
public:
  explicit CGlobalMenuProvider(CDisplay* aDisplay) : fDisplay(aDisplay) {}
  // A frame's window selection, the close command; any other command
  // leaves with KErrNotFound.
  void ProcessCommandL(TInt aCommandId) override;
  void SetEmphasis(CCoeControl*, TBool) override {}
  // Inserts the close and window-list commands and the window list's
  // entries into the client's list.
  void InitCommandsL(CCoeControl* aClient);
  TInt Id() const;

private:
  CDisplay* fDisplay;
};

// Adds the resource file, in its nearest language variant, to the
// environment; answers its offset.
TInt LoadLocalizedResourceFileL(CEikonEnv* aEnv, const TDesC16& aFileName);

// A new, empty platform menu-pane item.
CEikMenuPaneItem* PortUtils_NewMenuPaneItemL();

#endif
