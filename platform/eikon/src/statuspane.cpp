// The status pane.
#include <eikspane.h>

namespace {

// The status pane built most recently; Current() returns it, and a destructor clears it only if it
// is that pane.
CEikStatusPaneBase* gStatusPane = nullptr;

}  // namespace

CEikStatusPaneBase::CEikStatusPaneBase() : iObserver(nullptr) { gStatusPane = this; }

CEikStatusPaneBase::~CEikStatusPaneBase() {
  if (gStatusPane == this) gStatusPane = nullptr;
}

CEikStatusPaneBase* CEikStatusPaneBase::Current() { return gStatusPane; }

void CEikStatusPane::SwitchLayoutL(TInt aLayoutResourceId) {
  iLayout = aLayoutResourceId;
  // The new layout id is stored first, so an observer told of the size change sees it.
  if (MEikStatusPaneObserver* observer = Observer()) observer->HandleStatusPaneSizeChange();
}
