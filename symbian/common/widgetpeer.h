// The root of every widget peer: the native side of a Java widget.
#ifndef WIDGETPEER_H
#define WIDGETPEER_H

class CallbackTarget;

class CWidgetPeer {
public:
  // The widget's Java callback target, null when none.
  CallbackTarget* getData() const;
};

#endif
