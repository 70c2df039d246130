// The root of every widget peer: the native side of a Java widget.
#ifndef WIDGETPEER_H
#define WIDGETPEER_H

#include <e32base.h>

#include "lifewatch.h"

class CallbackTarget;
class CDisplay;
class CGraphicsPeer;

class CWidgetPeer : public CBase {
public:
  // aDisplay: the display the widget is made on, which it keeps; the
  // display may go first, and the widget then has none.
  explicit CWidgetPeer(TInt aStyle, CDisplay* aDisplay = nullptr);

  // Releases platform resources before the peer is deleted.
  virtual void Destruct() {}
  virtual CDisplay* getDisplay() const = 0;
  virtual RPointerArray<CGraphicsPeer>* getGraphicsPeerArray() { return nullptr; }

  // Binds the Java callback target through the display's event poster (a
  // target registers the widget, none unregisters it) and returns the
  // previous one, which the caller frees.
  CallbackTarget* setData(CallbackTarget* aTarget);
  // The widget's Java callback target, null when none.
  CallbackTarget* getData() const { return fData; }
  // A widget that another peer owns (the bars of a container or a text
  // area) goes with its owner, never by a dispose request of its own.
  TBool isOwnedByPeer() const { return fOwnedByPeer; }
  // Called by the peer that made the widget and keeps it.
  void setOwnedByPeer() { fOwnedByPeer = ETrue; }
  // The watches on the peer across the events it posts (TLifeWatch).
  TLifeWatchers& Watchers() const { return fWatchers; }

protected:
  TInt fStyle;
  // Every widget that can outlive its display learns that it went through
  // this watch: it reads as none from then on, whatever displays are left.
  TWatchedPointer<CDisplay> fDisplay;

private:
  TBool fOwnedByPeer = EFalse;
  // The target is stored by the event poster (widgetSetData), under the
  // widget registry's lock: a callback of the widget that runs meanwhile
  // keeps the target it started with.
  friend class CEventPoster;
  CallbackTarget* fData;
  mutable TLifeWatchers fWatchers;
};

#endif
