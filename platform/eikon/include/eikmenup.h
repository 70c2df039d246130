// Menu panes and their items.
#ifndef EIKMENUP_H
#define EIKMENUP_H

#include <coecntrl.h>
#include <e32base.h>
#include <eikmobs.h>
#include <gulicon.h>

class CEikHotKeyTable;
class CEikMenuPane;
class CEikMenuPaneTitle;

// One entry of a menu pane: its command, the pane it opens (cascade id, 0
// for none), its flags and its text.
class CEikMenuPaneItem : public CBase {
public:
  enum {
    EDimmed = 0x1,
    ESeparatorAfter = 0x2,
    ECheckBox = 0x8,
    ESymbolOn = 0x80,
    ESymbolIndeterminate = 0x100,
  };
  struct SData {
    enum { ENominalTextLength = 80 };
    TInt iCommandId;
    TInt iCascadeId;
    TInt iFlags;
    TBuf<ENominalTextLength> iText;
  };

  // Every field 0, an empty text and no icon.
  static CEikMenuPaneItem* NewL();
  ~CEikMenuPaneItem();
  // Takes the icon; null for none.
  void SetIcon(CGulIcon* aIcon);

  SData iData;
  // The item's place among the pane's (kept, not used here).
  TInt iPos;

private:
  CEikMenuPaneItem() : iData{0, 0, 0, TBuf<SData::ENominalTextLength>()}, iPos(0), iIcon(nullptr) {}
  CGulIcon* iIcon;
};

enum TPopupTargetPosType { EPopupTargetTopLeft, EPopupTargetTopRight, EPopupTargetBottomLeft, EPopupTargetBottomRight };

// A pane of menu items shown at a point of the screen, kept inside it: as
// many rows as the screen holds, scrolled to keep the highlight among
// them. A tap on an item's row chooses it: a dimmed item goes to the
// observer's HandleAttemptDimmedSelectionL, an item with a cascade opens
// a pane beside it (on its right, else on its left) that the observer
// fills (RestoreMenuL), any other reports its command (ProcessCommandL).
// A tap outside every shown pane, or Escape, reports 0 (cancel); a key of
// the hot-key table its command. The up and down arrows move a highlight
// over the items of the innermost pane shown, Enter (or the right arrow)
// chooses the highlighted item as a tap would, and the left arrow closes
// a cascade. Each row shows the item's text, grey when dimmed and cut to
// what fits, the key of the item's command in the hot-key table at its
// right end, and an arrow for a cascade. Reporting a command is the
// pane's last act: the observer may delete it. A leave out of the
// observer is trapped and the pane stays.
class CEikMenuPane : public CCoeControl {
public:
  // The items of a pane, which it deletes with it.
  class CItemArray : public CArrayFixFlat<CEikMenuPaneItem*> {
  public:
    CItemArray();
    ~CItemArray();
    void AddItemL(CEikMenuPaneItem* aItem) { AppendL(aItem); }
  };

  explicit CEikMenuPane(MEikMenuObserver* aMenuObserver);
  ~CEikMenuPane();
  // aOwner is the pane that opened this one as its cascade, null for a
  // pane of its own; the edit-menu observer is not used.
  void ConstructL(CEikMenuPane* aOwner, MEikMenuObserver* aEditMenuObserver = nullptr);

  // Takes the array and deletes the one it had.
  void SetItemArray(CItemArray* aItemArray);
  TInt NumberOfItemsInPane() const;
  // Panics (E32USER-CBase 21) for an index without an item.
  CEikMenuPaneItem::SData& ItemDataByIndexL(TInt aIndex);
  // Takes the item of the command out of the array and deletes it;
  // nothing when none has the command.
  void DeleteMenuItem(TInt aCommandId);

  // Shows the pane with its top-left at aTargetPos (moved to stay on the
  // screen); the title and type are not used. The table is borrowed.
  void StartDisplayingMenuPane(const CEikHotKeyTable* aHotKeyTable, const TPoint& aTargetPos,
                               const CEikMenuPaneTitle* aMenuPaneTitle, TInt aMinWidth,
                               TPopupTargetPosType aTargetType = EPopupTargetTopLeft);
  // Hides the pane and deletes its cascade pane.
  void Close();
  // The cascade pane it shows; null when none.
  CEikMenuPane* CascadeMenuPane() const { return iCascadeMenuPane; }
  // Pointer capture of every window group while the pane captures.
  void SetGloballyCapturing(TBool aGlobal) { iGloballyCapturing = aGlobal; }
  void SetPointerCapture(TBool aCapture);

  TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;
  void HandlePointerEventL(const TPointerEvent& aPointerEvent) override;

  static constexpr TInt KItemHeight = 20;
  // The least width; a wider text widens the pane up to the screen's
  // width.
  static constexpr TInt KWidth = 120;
  // Where a row's text starts, after the room of the check box.
  static constexpr TInt KTextLeft = 18;
  // Room at a row's right end for the cascade mark.
  static constexpr TInt KCascadeRoom = 14;

protected:
  void Draw(const TRect& aRect) const override;

private:
  friend class TEikMenuPaneLayout;
  // A tap at a point of the screen on this pane or its cascades; answers
  // whether a pane took it.
  TBool TapL(const TPoint& aScreen);
  void ChooseL(TInt aIndex);
  void Report(TInt aCommandId);
  void OpenCascadeL(TInt aIndex);
  // Moves the highlight by aStep items, held to the items, and scrolls
  // the rows to it.
  void MoveHighlight(TInt aStep);
  TRect ScreenRect() const { return TRect(PositionRelativeToScreen(), Size()); }
  // The text of the command's hot key ("Ctrl+O"); empty when it has none.
  TBuf<32> HotKeyText(TInt aCommandId) const;

  MEikMenuObserver* iMenuObserver;
  CEikMenuPane* iOwner;
  CItemArray* iItemArray;
  const CEikHotKeyTable* iHotKeyTable;
  CEikMenuPane* iCascadeMenuPane;  // owned
  TBool iGloballyCapturing;
  TBool iShown;
  TInt iHighlight;  // the highlighted item, -1 for none
  TInt iTopItem;    // the item in the first row
};

// A pane's geometry, worked out here alone: its size, which items its
// rows show, where each part of a row lies, the item under a point and
// where a cascade opens. The pane draws, takes taps, scrolls and places
// its cascades by it, and tests look at the panes through it. A row is
// KItemHeight high: the check box, the text from KTextLeft cut before the
// hot key's text (after a gap), the hot key's text ending before the
// cascade room, the cascade mark in it. Rectangles are on the screen.
class TEikMenuPaneLayout {
public:
  // The panes on screen, root first.
  static const RPointerArray<CEikMenuPane>& Shown();
  static const CEikHotKeyTable* HotKeys(const CEikMenuPane& aPane) { return aPane.iHotKeyTable; }
  static CEikMenuPane* Cascade(const CEikMenuPane& aPane) { return aPane.iCascadeMenuPane; }
  static TInt Highlight(const CEikMenuPane& aPane) { return aPane.iHighlight; }

  // The size that shows the pane's items on a screen of aScreen: wide
  // enough for the widest row and aMinWidth, as high as the items, each
  // within the screen (at least one row).
  static TSize PaneSize(const CEikMenuPane& aPane, TInt aMinWidth, const TSize& aScreen);
  // How many rows the shown pane has, and the item of the first.
  static TInt Rows(const CEikMenuPane& aPane);
  static TInt TopItem(const CEikMenuPane& aPane);
  // The first item shown that shows aItem with the least scrolling.
  static TInt TopItemShowing(const CEikMenuPane& aPane, TInt aItem);
  // The item whose row holds the point; -1 for none.
  static TInt ItemAt(const CEikMenuPane& aPane, const TPoint& aScreen);

  // The item's row; empty for an item that no row shows.
  static TRect ItemRect(const CEikMenuPane& aPane, TInt aIndex);
  // Where the item's text shows, its line centred in the rectangle's
  // height: up to the gap before its hot key's text.
  static TRect TextRect(const CEikMenuPane& aPane, TInt aIndex);
  // The item's text as its row shows it: the characters that fit.
  static TPtrC TextShown(const CEikMenuPane& aPane, TInt aIndex);
  // Where the item's hot key's text shows, ending at HotKeyTextRight;
  // empty for an item without a hot key.
  static TRect HotKeyRect(const CEikMenuPane& aPane, TInt aIndex);
  static TInt HotKeyTextRight(const CEikMenuPane& aPane);
  static TRect CheckBoxRect(const CEikMenuPane& aPane, TInt aIndex);
  // The highlight's fill within the row's edges, and the line along the
  // row's foot that a separator after the item draws.
  static TRect HighlightRect(const CEikMenuPane& aPane, TInt aIndex);
  static TRect SeparatorRect(const CEikMenuPane& aPane, TInt aIndex);
  // The cascade mark's arrow pointing right: its columns, from the left,
  // are Height(), Height() - 2, ... pixels high about the middle row.
  static TRect CascadeMarkRect(const CEikMenuPane& aPane, TInt aIndex);
  // The top-left of a cascade of aSize opened from the item: at the row's
  // top, right of the pane where it fits on the screen, else left of it
  // where that fits, else on the side with more room.
  static TPoint CascadePosition(const CEikMenuPane& aPane, TInt aIndex, const TSize& aSize, const TSize& aScreen);

private:
  // The pane's font; null without an environment.
  static const CFont* Font(const CEikMenuPane& aPane);
  // The width of the gap between a text and its hot key's text.
  static TInt Gap(const CEikMenuPane& aPane);
};

#endif
