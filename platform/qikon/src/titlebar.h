// The title bar of a view: the strip of the screen above the application's
// client rectangle. It shows the view's title icon and text and, as the
// client rectangle reaches the foot of the screen and leaves no room for a
// command bar, the top level of the shown command list as a menu bar at
// its right end. A tap on a command that opens a named group shows the
// group's commands as a menu pane under it, in list order, whose cascades
// show the groups their commands open; a tap on any other command, or on
// a pane's item, chooses it: its handler receives it.
#ifndef QIKON_TITLEBAR_H
#define QIKON_TITLEBAR_H

#include <coecntrl.h>
#include <eikmenup.h>
#include <eikmobs.h>

#include <vector>

class CEikHotKeyTable;
class CQikCommand;
class CQikViewBase;

class CQikTitleBar : public CCoeControl, public MEikMenuObserver {
public:
  explicit CQikTitleBar(const CQikViewBase& aView);
  ~CQikTitleBar();
  // A window of its own in the environment's window group, over the strip
  // above the application UI's client rectangle.
  void ConstructL();

  // Every title bar shows the commands anew at its next redraw, and a pane
  // it shows is brought up to date with them at once, or closed.
  static void CommandsChanged();

  // Where the title text and the commands show, in the bar's coordinates:
  // each command shown, its cell, and how many characters of its text show
  // (fewer than it has: the text is cut, and ends in the cut mark);
  // commands that do not fit are left out.
  struct TCell {
    const CQikCommand* iCommand;
    TRect iRect;
    TInt iLength;
  };
  // What ends a cut command's text.
  static const TDesC& KCutMark() {
    _LIT(KMark, "\u2026");
    return KMark;
  }
  TRect TitleRect() const;
  std::vector<TCell> CommandCells() const;

  void HandlePointerEventL(const TPointerEvent& aPointerEvent) override;
  // The shown pane's choice: 0 closes it.
  void ProcessCommandL(TInt aCommandId) override;
  void SetEmphasis(CCoeControl*, TBool) override {}
  // A cascade shows the commands of its group.
  void RestoreMenuL(CCoeControl* aPane, TInt aGroupId, TMenuType aType) override;
  // The pane shown from this bar; null when none.
  const CEikMenuPane* Pane() const { return iPane; }

protected:
  void Draw(const TRect& aRect) const override;

private:
  // A pane shown from this bar and the named group it shows.
  struct TPaneGroup {
    CEikMenuPane* iPane;
    TInt iGroup;
  };
  // The commands of the shown list's top level, in list order.
  std::vector<const CQikCommand*> TopLevelCommands() const;
  TInt CommandWidth(const CQikCommand& aCommand) const;
  TInt CutLength(const CQikCommand& aCommand, TInt aWidth) const;
  // The left end of the title text, after the icon.
  TInt TitleStart() const;
  const CFont& TitleFont() const;
  const CFont& CommandFont() const;
  void OpenPaneL(TInt aGroupId, const TRect& aCell);
  void ClosePane();
  // The pane's items: the shown commands of the named group.
  void FillPaneL(CEikMenuPane& aPane, TInt aGroupId) const;
  CEikMenuPane::CItemArray* NewItemsL(TInt aGroupId) const;
  static const CEikHotKeyTable* HotKeys();
  std::vector<TPaneGroup> ShownChain() const;
  void RefreshPane();
  // The handler of the shown command with the id receives it; a leave is
  // the handler's refusal, and nothing more happens.
  void Choose(TInt aCommandId);

  const CQikViewBase& iView;
  CEikMenuPane* iPane = nullptr;  // owned
  // The groups of the root pane and of the cascades it opened, root first.
  std::vector<TPaneGroup> iPaneGroups;
};

#endif
