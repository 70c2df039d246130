// The title bar of a view: the strip of the screen above the application's
// client rectangle. It shows the view's title icon and text and, as the
// client rectangle reaches the foot of the screen and leaves no room for a
// command bar, the top level of the shown command list as a menu bar at
// its right end.
#ifndef QIKON_TITLEBAR_H
#define QIKON_TITLEBAR_H

#include <coecntrl.h>

#include <vector>

class CQikCommand;
class CQikViewBase;

class CQikTitleBar : public CCoeControl {
public:
  explicit CQikTitleBar(const CQikViewBase& aView);
  ~CQikTitleBar();
  // A window of its own in the environment's window group, over the strip
  // above the application UI's client rectangle.
  void ConstructL();

  // Every title bar shows the commands anew at its next redraw.
  static void CommandsChanged();

  // Where the title text and the commands show, in the bar's coordinates:
  // each command shown, its cell; commands that do not fit are left out.
  struct TCell {
    const CQikCommand* iCommand;
    TRect iRect;
  };
  TRect TitleRect() const;
  std::vector<TCell> CommandCells() const;

protected:
  void Draw(const TRect& aRect) const override;

private:
  // The commands of the shown list's top level, in list order.
  std::vector<const CQikCommand*> TopLevelCommands() const;
  // The left end of the title text, after the icon.
  TInt TitleStart() const;
  const CFont& TitleFont() const;
  const CFont& CommandFont() const;

  const CQikViewBase& iView;
};

#endif
