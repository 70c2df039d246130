// Anything that collects menu accelerators: frames and popup menus.
#ifndef HOTKEYCOLLECTOR_H
#define HOTKEYCOLLECTOR_H

#include <e32def.h>

class MHotkeyCollector {
public:
  virtual void RemoveHotKey(TInt aCommandId) = 0;
  virtual void AddHotKeyL(TInt aCommandId, TInt aKeycode, TInt aModifiers) = 0;

protected:
  ~MHotkeyCollector() = default;
};

#endif
