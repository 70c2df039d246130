// CEikAppUiFactory.
#include <eikappui.h>

#include "appuifactory.h"

// A refused command (the application UI left) is the key's end as well.
TKeyResponse CEikAppUiFactory::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  if (aType != EEventKey) return EKeyWasNotConsumed;
  const TInt command = iHotKeys.CommandIdFromHotKey(aKeyEvent.iCode, aKeyEvent.iModifiers);
  if (command == 0) return EKeyWasNotConsumed;
  TRAPD(error, iAppUi.HandleCommandL(command));
  (void)error;
  return EKeyWasConsumed;
}
