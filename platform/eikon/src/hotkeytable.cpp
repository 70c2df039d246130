// CEikHotKeyTable: the keys of a menu's commands, in the order entered.
#include <eikhkeyt.h>
#include <w32std.h>

namespace {

const TInt KModifierMask = EModifierAlt | EModifierCtrl | EModifierShift;

// Letters in lower case; a control character as the letter it stands for
// only with Ctrl held (Ctrl+M gives the code of Enter): Enter, Backspace
// and Tab on their own are those keys, not M, H and I.
TInt Normalised(TInt aKeycode, TInt aModifiers) {
  if (aKeycode >= 0x01 && aKeycode <= 0x1A && (aModifiers & EModifierCtrl)) return aKeycode + 0x60;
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
  const TInt modifiers = aModifiers & KModifierMask;
  const TInt keycode = Normalised(aKeycode, modifiers);
  for (TInt i = 0; i < iItems.Count(); ++i) {
    const THotKey& item = iItems[i];
    if (item.iModifiers == modifiers && Normalised(item.iKeycode, item.iModifiers) == keycode) return item.iCommandId;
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
