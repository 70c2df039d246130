// CEikHotKeyTable: the keys of a menu's commands, in the order entered.
#include <eikhkeyt.h>
#include <w32std.h>

namespace {

const TInt KModifierMask = EModifierAlt | EModifierCtrl | EModifierShift;

// Letters in lower case; a control character as the letter it stands for.
TInt Normalised(TInt aKeycode) {
  if (aKeycode >= 0x01 && aKeycode <= 0x1A) return aKeycode + 0x60;
  if (aKeycode >= 'A' && aKeycode <= 'Z') return aKeycode + 0x20;
  return aKeycode;
}

}  // namespace

CEikHotKeyTable::CEikHotKeyTable() = default;

CEikHotKeyTable::~CEikHotKeyTable() { iItems.Close(); }

void CEikHotKeyTable::AddItemL(TInt aCommandId, TInt aKeycode, TInt aModifiers) {
  const THotKey key = {aCommandId, aKeycode, aModifiers & KModifierMask};
  User::LeaveIfError(iItems.Append(key));
}

void CEikHotKeyTable::RemoveItem(TInt aCommandId) {
  for (TInt i = iItems.Count() - 1; i >= 0; --i) {
    if (iItems[i].iCommandId == aCommandId) iItems.Remove(i);
  }
}

TInt CEikHotKeyTable::CommandIdFromHotKey(TInt aKeycode, TInt aModifiers) const {
  const TInt keycode = Normalised(aKeycode);
  const TInt modifiers = aModifiers & KModifierMask;
  for (TInt i = 0; i < iItems.Count(); ++i) {
    if (Normalised(iItems[i].iKeycode) == keycode && iItems[i].iModifiers == modifiers) return iItems[i].iCommandId;
  }
  return 0;
}

TBool CEikHotKeyTable::HotKeyFromCommandId(TInt aCommandId, TInt& aKeycode, TInt& aModifiers) const {
  for (TInt i = 0; i < iItems.Count(); ++i) {
    if (iItems[i].iCommandId != aCommandId) continue;
    aKeycode = iItems[i].iKeycode;
    aModifiers = iItems[i].iModifiers;
    return ETrue;
  }
  return EFalse;
}
