// The root of every widget peer: the native side of a Java widget.
#ifndef WIDGETPEER_H
#define WIDGETPEER_H

#include <e32base.h>

class CallbackTarget;

class CWidgetPeer : public CBase {
public:
  explicit CWidgetPeer(TInt aStyle) : fStyle(aStyle), fData(nullptr) {}

  // The widget's Java callback target, null when none.
  CallbackTarget* getData() const { return fData; }

protected:
  TInt fStyle;

private:
  // The target is stored by the event poster (widgetSetData), under the
  // widget registry's lock: a callback of the widget that runs meanwhile
  // keeps the target it started with.
  friend class CEventPoster;
  CallbackTarget* fData;
};

#endif
