// Graphics contexts drawn on a control's window or an image. So far the
// least the component peers need: the manager interface and a graphics
// peer that activates its context while it lives.
#ifndef GRAPHICSPEER_H
#define GRAPHICSPEER_H

#include <gdi.h>

class CGraphicsPeer;

// The owner of graphics contexts: activates a context on what it draws on,
// and deactivates and deletes it.
class CGraphicsContextManager {
public:
  virtual void activateGc(CGraphicsPeer* aPeer, CBitmapContext* aGc) = 0;
  virtual void deactivateGc(CGraphicsPeer* aPeer, CBitmapContext* aGc) = 0;

protected:
  ~CGraphicsContextManager() = default;
};

class CGraphicsPeer : public CBase {
public:
  // Takes over aGc: the manager activates it now and deletes it when the
  // peer goes.
  CGraphicsPeer(CGraphicsContextManager* aManager, CBitmapContext* aGc) : fManager(aManager), fGc(aGc) {
    fManager->activateGc(this, fGc);
  }
  ~CGraphicsPeer() { fManager->deactivateGc(this, fGc); }
  CBitmapContext* getGc() const { return fGc; }

private:
  CGraphicsContextManager* fManager;
  CBitmapContext* fGc;
};

#endif
