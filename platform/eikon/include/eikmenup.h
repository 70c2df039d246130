// Menu panes and their items.
#ifndef EIKMENUP_H
#define EIKMENUP_H

#include <e32base.h>

class CEikMenuPane;

// One entry of a menu pane: its command, the pane it opens (cascade id, 0
// for none), its flags and its text.
class CEikMenuPaneItem : public CBase {
public:
  enum { EDimmed = 0x1, ESeparatorAfter = 0x2, ECheckBox = 0x8 };
  struct SData {
    enum { ENominalTextLength = 80 };
    TInt iCommandId;
    TInt iCascadeId;
    TInt iFlags;
    TBuf<ENominalTextLength> iText;
  };

  // Every field 0 and an empty text.
  static CEikMenuPaneItem* NewL();

  SData iData;

private:
  CEikMenuPaneItem() : iData{0, 0, 0, TBuf<SData::ENominalTextLength>()} {}
};

#endif
