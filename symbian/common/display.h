// The toolkit's application-wide state in the user-interface thread. So
// far what the component peers use of it: the event poster, the keyboard
// focus, the pointer focus with the last pointer event, pointer capture
// and the screen device; and the beep and the one-shot timers.
#ifndef DISPLAY_H
#define DISPLAY_H

#include <e32base.h>
#include <mdaaudiotoneplayer.h>
#include <w32std.h>

#include "eventposter.h"

class CallbackLookup;
class CCoeControl;
class CComponentPeer;
class CDisplayTimer;
class CEikAppUi;
class CFramePeer;
class CWsScreenDevice;
class MDisplayObserver;
class RFileLogger;

class CDisplay : public CBase, public MMdaAudioToneObserver {
public:
  CDisplay(CEikAppUi* aAppUi, MDisplayObserver* aObserver, RFileLogger* aLogger);
  ~CDisplay();
  void ConstructL();

  // The display, when exactly one exists; null otherwise.
  static CDisplay* Single();

  CEventPoster* getEventPoster() { return &fEventPoster; }
  // The event queue and the callback registry, used by Java threads
  // directly (the event loop and the registry read need no request).
  EventRunnable* ReadNextEvent() { return fEventPoster.NextEvent(); }
  void RemoveEvent(EventRunnable* aEvent) { fEventPoster.RemoveEvent(aEvent); }
  void WaitForEvent(RSemaphore* aSemaphore) { fEventPoster.WaitForEvent(aSemaphore); }
  void Wake() { fEventPoster.Wake(); }
  CallbackLookup* GetCallbacks() const { return fCallbackLookup; }
  void SetCallbacks(CallbackLookup* aCallbacks) { fCallbackLookup = aCallbacks; }
  CWsScreenDevice* getScreenDevice() const;

  // Moves the keyboard focus to a peer (none takes it away); aScroll asks
  // to scroll the new focus into view.
  void giveFocus(CComponentPeer* aPeer, int aScroll);
  void scrollFocusedPeerIntoView();
  CComponentPeer* getFocusedPeer() const { return fFocusedPeer; }
  // A peer that goes: the focus moves to its parent (or away), and it is
  // no longer the pointer-focus peer; a capture of its control ends.
  void componentDestroyed(CComponentPeer* aPeer);
  CComponentPeer* getPointerFocus() const { return fPointerFocusedPeer; }
  void setPointerFocus(CComponentPeer* aPeer) { fPointerFocusedPeer = aPeer; }
  TPointerEvent getPointerEvent() const { return fLastPointerEvent; }
  void setPointerEvent(const TPointerEvent& aEvent) { fLastPointerEvent = aEvent; }
  void setPointerCapture(CCoeControl* aControl, int aCapture);
  CCoeControl* getCaptureControl() const { return fCaptureControl; }
  // The menus follow a frame's change; nothing to rebuild so far.
  void MenuChanged(CFramePeer*) {}

  // One tone of 1000 Hz for 1 s, after the ones asked for before.
  void beep();
  void MatoPrepareComplete(int aError) override;
  void MatoPlayComplete(int aError) override;
  // A timer event with aId after aMilliseconds (negative ones as 0).
  void startTimer(int aMilliseconds, int aId);
  // Takes a timer that fired out of the list and deletes it.
  void timerDone(CDisplayTimer* aTimer);

private:
  CEventPoster fEventPoster;
  MDisplayObserver* fDisplayObserver;
  CEikAppUi* fAppUi;
  RFileLogger* fLogger;
  CComponentPeer* fFocusedPeer;
  CComponentPeer* fPointerFocusedPeer;
  TPointerEvent fLastPointerEvent;
  CCoeControl* fCaptureControl;
  CMdaAudioToneUtility* fToneUtility;
  int fBeepCount;
  RPointerArray<CDisplayTimer> fTimers;
  CallbackLookup* fCallbackLookup = nullptr;
};

#endif
