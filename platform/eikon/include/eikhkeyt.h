// A menu's hot keys: which key code with which modifiers chooses which
// command. A command may have several keys, and one key several commands
// (the first entered wins).
#ifndef EIKHKEYT_H
#define EIKHKEYT_H

#include <e32base.h>

class CEikHotKeyTable : public CBase {
public:
  CEikHotKeyTable();
  ~CEikHotKeyTable();

  // aModifiers are the platform's modifier bits (Alt 0x10, Ctrl 0x80,
  // Shift 0x400); the others are ignored.
  void AddItemL(TInt aCommandId, TInt aKeycode, TInt aModifiers);
  // Removes every key of the command; nothing when it has none.
  void RemoveItem(TInt aCommandId);
  // The command of the key, 0 when none: the key with exactly the entered
  // modifiers. A letter matches in either case, and a control character
  // with Ctrl held (Ctrl with a letter) as its letter.
  TInt CommandIdFromHotKey(TInt aKeycode, TInt aModifiers) const;
  // The first key of the command; EFalse when it has none.
  TBool HotKeyFromCommandId(TInt aCommandId, TInt& aKeycode, TInt& aModifiers) const;
  TInt Count() const { return iItems.Count(); }

private:
  struct THotKey {
    TInt iCommandId;
    TInt iKeycode;
    TInt iModifiers;
  };
  RArray<THotKey> iItems;
};

#endif
