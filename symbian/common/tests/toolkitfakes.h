// Recording stand-ins for the parts of the toolkit that the channel and the
// event runnables call but that live in other layers: the event poster's
// widget registry, the widget peers' callback targets, the Java up-calls and
// the per-thread session access.
#ifndef TOOLKITFAKES_H
#define TOOLKITFAKES_H

#include <callbacks.h>
#include <e32def.h>

#include <map>
#include <string>
#include <vector>

class CWidgetPeer;
class TavoClientSession;

class CallbackTarget {
public:
  TInt widgetHandle;
  const char* name;  // how up-calls record it
};

struct TToolkitFakes {
  // The registered widgets, each with its current target (null: none).
  std::map<const CWidgetPeer*, CallbackTarget*> registered;
  // Read locks held per widget.
  std::map<const CWidgetPeer*, TInt> readLocks;
  // Every up-call, as "Name(arguments)".
  std::vector<std::string> calls;
  // What ControlKeyCallback answers.
  TInt keyConsumed = 0;
  // What GetClientSession answers.
  TavoClientSession* session = nullptr;
};

// The one set of fakes; reset with Fakes() = {}.
TToolkitFakes& Fakes();

// The widget a handle names.
CWidgetPeer* WidgetOf(TInt aHandle);

#endif
