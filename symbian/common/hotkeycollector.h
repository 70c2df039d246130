// What collects menu accelerators: frames for their menu bars, popup menus
// for their own items.
#ifndef HOTKEYCOLLECTOR_H
#define HOTKEYCOLLECTOR_H

#include <e32def.h>

class MHotkeyCollector {
public:
  virtual void RemoveHotKey(TInt aCommandId) = 0;
  virtual void AddHotKeyL(TInt aCommandId, TInt aKeyCode, TInt aModifiers) = 0;

protected:
  ~MHotkeyCollector() = default;
};

#endif
