// CFramePeer.
#include "framepeer.h"

#include "display.h"

void CFramePeer::giveFocus(CComponentPeer* aPeer) {
  if (CDisplay* display = getDisplay()) display->giveFocus(aPeer, 0);
}
