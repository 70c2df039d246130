// What an application UI is made with: here, the hot-key table of the
// application's menu commands.
#ifndef EIKAUFTY_H
#define EIKAUFTY_H

class CEikHotKeyTable;

class MEikAppUiFactory {
public:
  // The keys that choose the application's menu commands: a key event
  // whose key and modifiers the table holds goes, before the controls of
  // the control stack see it, to the application UI's HandleCommandL as
  // the table's command.
  virtual CEikHotKeyTable* MenuHotKeys() = 0;

protected:
  ~MEikAppUiFactory() = default;
};

#endif
