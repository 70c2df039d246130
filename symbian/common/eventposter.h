// The display's event poster: the meeting point of the user-interface
// thread, where platform controls report user input, and the Java threads
// that run the toolkit's callbacks.
#ifndef EVENTPOSTER_H
#define EVENTPOSTER_H

#include <e32def.h>

class CWidgetPeer;

class CEventPoster {
public:
  // When the widget is registered, takes a read lock on it and answers
  // ETrue; else EFalse, and nothing is locked.
  TBool widgetLockIfValid(CWidgetPeer* aWidget);
  // Releases one read lock of a registered widget.
  void widgetUnlock(CWidgetPeer* aWidget);
};

#endif
