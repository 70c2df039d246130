// Menu pane items.
#include <eikmenup.h>

CEikMenuPaneItem* CEikMenuPaneItem::NewL() { return new (ELeave) CEikMenuPaneItem; }
