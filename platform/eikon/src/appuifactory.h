// The application UI's factory: it owns the menu commands' hot-key table
// and, on the control stack at the menu's priority, turns a key of the
// table into its command for the application UI.
#ifndef EIKON_APPUIFACTORY_H
#define EIKON_APPUIFACTORY_H

#include <coecntrl.h>
#include <eikaufty.h>
#include <eikhkeyt.h>

class CEikAppUi;

class CEikAppUiFactory : public CCoeControl, public MEikAppUiFactory {
public:
  explicit CEikAppUiFactory(CEikAppUi& aAppUi) : iAppUi(aAppUi) {}
  CEikHotKeyTable* MenuHotKeys() override { return &iHotKeys; }
  TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;

private:
  CEikAppUi& iAppUi;
  CEikHotKeyTable iHotKeys;
};

#endif
