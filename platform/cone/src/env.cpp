// CCoeEnv and the application UI's event routing.
#include <coeaui.h>
#include <coefontprovider.h>
#include <coemain.h>

#include "handle.h"

#include <algorithm>

namespace {

// Set by each constructor and cleared only by the destructor of the environment it still names.
CCoeEnv* gCoeEnv = nullptr;

}  // namespace

// One of the environment's two requests: window server events or redraws.
class CCoeEnvActive : public CActive {
public:
  // Joins the scheduler at once, but runs only after Queue has issued a request.
  CCoeEnvActive(CCoeEnv& aEnv, TInt aPriority, TBool aRedraws) : CActive(aPriority), iEnv(aEnv), iRedraws(aRedraws) {
    CActiveScheduler::Add(this);
  }
  // Cancelling first withdraws any outstanding request before the object goes.
  ~CCoeEnvActive() { Cancel(); }
  void Queue() {
    if (iRedraws) {
      iEnv.iWsSession.RedrawReady(&iStatus);
    } else {
      iEnv.iWsSession.EventReady(&iStatus);
    }
    SetActive();
  }

private:
  // A failed request is not reissued, so that stream stops. Otherwise it re-queues before
  // handling, so a request is outstanding whatever the handling does.
  void RunL() override {
    if (iStatus.Int() != KErrNone) return;
    Queue();
    if (iRedraws) {
      iEnv.HandleRedraw();
    } else {
      iEnv.HandleEvent();
    }
  }
  void DoCancel() override {
    if (iRedraws) {
      iEnv.iWsSession.RedrawReadyCancel();
    } else {
      iEnv.iWsSession.EventReadyCancel();
    }
  }

  CCoeEnv& iEnv;
  TBool iRedraws;
};

// iRootWin can take the session here because iWsSession is declared, and so constructed, before
// it.
CCoeEnv::CCoeEnv()
    : iAppUi(nullptr),
      iRootWin(iWsSession),
      iScreen(nullptr),
      iSystemGc(nullptr),
      iEvents(nullptr),
      iRedraws(nullptr),
      iResourceFiles(nullptr) {
  gCoeEnv = this;
}

// The active objects go, cancelling their requests, before the sessions they wait on are closed.
CCoeEnv::~CCoeEnv() {
  delete iDefaultFontProvider;
  delete iEvents;
  delete iRedraws;
  DeleteResourceFiles();
  delete iSystemGc;
  delete iScreen;
  iRootWin.Close();
  iWsSession.Close();
  iFsSession.Close();
  if (gCoeEnv == this) gCoeEnv = nullptr;
}

CCoeEnv* CCoeEnv::Static() { return gCoeEnv; }

// Any step may leave; the destructor frees whatever was made. The requests are queued last, after
// all they use exists.
void CCoeEnv::ConstructL() {
  User::LeaveIfError(iFsSession.Connect());
  User::LeaveIfError(iWsSession.Connect());
  User::LeaveIfError(iRootWin.Construct(0));
  iScreen = new (ELeave) CWsScreenDevice(iWsSession);
  User::LeaveIfError(iScreen->Construct());
  User::LeaveIfError(iScreen->CreateContext(iSystemGc));
  iDefaultFontProvider = CCoeFontProvider::NewL();
  iEvents = new (ELeave) CCoeEnvActive(*this, EActivePriorityWsEvents, EFalse);
  iRedraws = new (ELeave) CCoeEnvActive(*this, EActivePriorityRedrawEvents, ETrue);
  iEvents->Queue();
  iRedraws->Queue();
}

// A leave of the event's handling ends that event only.
void CCoeEnv::HandleEvent() {
  TWsEvent event;
  iWsSession.GetEvent(event);
  const TBool forWindow = event.Type() == EEventPointer || event.Type() == EEventPointerEnter ||
                          event.Type() == EEventPointerExit || event.Type() == EEventPointerBufferReady;
  CCoeControl* destination = forWindow ? ControlOf(event.Handle()) : nullptr;
  if (iAppUi) {
    TRAPD(error, iAppUi->HandleWsEventL(event, destination));
    (void)error;
  } else if (destination && event.Type() == EEventPointer) {
    TRAPD(error, destination->ProcessPointerEventL(*event.Pointer()));
    (void)error;
  }
}

void CCoeEnv::HandleRedraw() {
  TWsRedrawEvent redraw;
  iWsSession.GetRedraw(redraw);
  // A redraw whose handle names no control is dropped.
  if (CCoeControl* control = ControlOf(redraw.Handle())) control->HandleRedrawEvent(redraw.Rect());
}

CCoeAppUi::CCoeAppUi() : iCoeEnv(CCoeEnv::Static()) {}

CCoeAppUi::~CCoeAppUi() {
  // Clears the environment's pointer only when it still names this application UI.
  if (iCoeEnv && iCoeEnv->AppUi() == this) iCoeEnv->SetAppUi(nullptr);
}

void CCoeAppUi::ConstructL() {
  // Replaces any application UI the environment had.
  if (iCoeEnv) iCoeEnv->SetAppUi(this);
}

// Removing first keeps each control on the stack once. It goes before the first entry of equal or
// lower priority: with [50, 10, 0], adding at 10 gives [50, new 10, 10, 0].
void CCoeAppUi::AddToStackL(CCoeControl* aControl, TInt aPriority, TInt aStackingFlags) {
  RemoveFromStack(aControl);
  auto at = std::find_if(iStack.begin(), iStack.end(),
                         [aPriority](const TStacked& aEntry) { return aEntry.iPriority <= aPriority; });
  iStack.insert(at, TStacked{aControl, aPriority, aStackingFlags});
}

void CCoeAppUi::RemoveFromStack(CCoeControl* aControl) {
  std::erase_if(iStack, [aControl](const TStacked& aEntry) { return aEntry.iControl == aControl; });
}

TBool CCoeAppUi::IsOnStack(const CCoeControl* aControl) const {
  return std::any_of(iStack.begin(), iStack.end(),
                     [aControl](const TStacked& aEntry) { return aEntry.iControl == aControl; });
}

CCoeControl* CCoeAppUi::StackedControl(TInt aIndex) const {
  // An index out of range gives null.
  return aIndex >= 0 && aIndex < TInt(iStack.size()) ? iStack[size_t(aIndex)].iControl : nullptr;
}

void CCoeAppUi::HandleWsEventL(const TWsEvent& aEvent, CCoeControl* aDestination) {
  switch (aEvent.Type()) {
    case EEventPointer:
      if (aDestination) aDestination->ProcessPointerEventL(*aEvent.Pointer());
      return;
    case EEventPointerBufferReady:
      if (aDestination) aDestination->HandlePointerBufferReadyL();
      return;
    case EEventUser:
      HandleSystemEventL(aEvent);
      return;
    case EEventKey:
    case EEventKeyDown:
    case EEventKeyUp: {
      const TEventCode type = TEventCode(aEvent.Type());
      // A copy: a control may change the stack while it takes the key.
      const std::vector<TStacked> stack = iStack;
      for (const TStacked& entry : stack) {
        // Entries that refuse keys, and controls taken off the stack by an earlier offer, are
        // skipped.
        if ((entry.iFlags & ECoeStackFlagRefusesAllKeys) || !IsOnStack(entry.iControl)) continue;
        if (entry.iControl->OfferKeyEventL(*aEvent.Key(), type) == EKeyWasConsumed) return;
      }
      // A key no stacked control consumes goes to the application UI's own handler.
      HandleKeyEventL(*aEvent.Key(), type);
      return;
    }
    default:
      return;
  }
}
