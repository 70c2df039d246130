// The UI configuration of the device: screen mode, orientation and input
// method, which command lists are kept for.
#ifndef QUICONFIGCLIENT_H
#define QUICONFIGCLIENT_H

#include <e32def.h>

// The emulated phone runs pen-style in portrait.
enum TQikUiConfig { EQikUiConfigPortraitPen = 0x0100 };

class CQUiConfigClient {
public:
  static TQikUiConfig SystemDefaultUiConfigMode() { return EQikUiConfigPortraitPen; }
};

#endif
