// A Java shell: a container that is a window of the application. So far
// its place in the peer hierarchy: it is its own frame, and gives the
// focus through the display.
#ifndef FRAMEPEER_H
#define FRAMEPEER_H

#include "containerpeer.h"

class CFramePeer : public CContainerPeer {
public:
  CFramePeer(CContainerPeer* aParent, TInt aStyle) : CContainerPeer(aParent, aStyle) {}
  CFramePeer* getFrame() override { return this; }
  void giveFocus(CComponentPeer* aPeer);
};

#endif
