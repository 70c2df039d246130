// A UIQ command: what the platform presents for one entry of a control's
// command list, and the handler that receives it when it is chosen.
#ifndef QIKCOMMAND_H
#define QIKCOMMAND_H

#include <e32base.h>

class CFbsBitmap;
class CQikCommand;

// Where and how the platform presents a command.
enum TQikCommandType {
  EQikCommandTypeScreen = 1,
  EQikCommandTypeItem = 2,
  EQikCommandTypeDone = 4,
  EQikCommandTypeYes = 8,
  EQikCommandTypeNo = 16,
  EQikCommandTypeDelete = 32,
  EQikCommandTypeCancel = 64,
};

class MQikCommandHandler {
public:
  virtual void HandleCommandL(CQikCommand& aCommand) = 0;

protected:
  ~MQikCommandHandler() = default;
};

class CQikCommand : public CBase {
public:
  // A command of type screen with an empty text, no handler, no icon and
  // every group id 0; pushed on the cleanup stack.
  static CQikCommand* NewLC(TInt aId);
  ~CQikCommand();

  TInt Id() const { return iId; }
  void SetType(TQikCommandType aType) { iType = aType; }
  TQikCommandType Type() const { return iType; }
  void SetTextL(const TDesC& aText);
  const TDesC& Text() const;
  // Takes both bitmaps, either may be null; replaces an earlier icon.
  void SetIcon(CFbsBitmap* aBitmap, CFbsBitmap* aMask);
  const CFbsBitmap* Bitmap() const { return iBitmap; }
  const CFbsBitmap* Mask() const { return iMask; }
  void SetHandler(MQikCommandHandler* aHandler) { iHandler = aHandler; }
  MQikCommandHandler* Handler() const { return iHandler; }
  // The group among whose members the command is shown.
  void SetGroupId(TInt aId) { iGroupId = aId; }
  TInt GroupId() const { return iGroupId; }
  // The named group (cascade) the command belongs to, 0 for the top level.
  void SetNamedGroupId(TInt aId) { iNamedGroupId = aId; }
  TInt NamedGroupId() const { return iNamedGroupId; }
  // The named group the command opens, 0 for none.
  void SetNamedGroupLinkId(TInt aId) { iNamedGroupLinkId = aId; }
  TInt NamedGroupLinkId() const { return iNamedGroupLinkId; }
  void SetStateFlags(TInt aFlags) { iStateFlags = aFlags; }
  TInt StateFlags() const { return iStateFlags; }
  void SetDimmed(TBool aDimmed) { iDimmed = aDimmed; }
  TBool IsDimmed() const { return iDimmed; }
  void SetCheckBox(TBool aCheckBox) { iCheckBox = aCheckBox; }
  TBool IsCheckBox() const { return iCheckBox; }
  void SetChecked(TBool aChecked) { iChecked = aChecked; }
  TBool IsChecked() const { return iChecked; }

private:
  explicit CQikCommand(TInt aId);

  TInt iId;
  TQikCommandType iType;
  HBufC* iText;
  CFbsBitmap* iBitmap;
  CFbsBitmap* iMask;
  MQikCommandHandler* iHandler;
  TInt iGroupId;
  TInt iNamedGroupId;
  TInt iNamedGroupLinkId;
  TInt iStateFlags;
  TBool iDimmed;
  TBool iCheckBox;
  TBool iChecked;
};

#endif
