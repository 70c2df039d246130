// The toolkit's application-wide state in the user-interface thread: the
// open frames and their order, the active frame, the keyboard and pointer
// focus, pointer capture, the event poster with its queue, the anchor of
// the Java callback registry, the menus and commands of the command
// client, and the device services (beep, timers, system colours, screen,
// caption, synthetic input). It is also the toolkit's device.
#ifndef DISPLAY_H
#define DISPLAY_H

#include <e32base.h>
#include <eikmobs.h>
#include <eikspane.h>
#include <mdaaudiotoneplayer.h>
#include <qikcommand.h>
#include <w32std.h>

#include "device.h"
#include "eventposter.h"
#include "lifewatch.h"

class CallbackLookup;
struct TypefaceInfo;
class CCoeControl;
class CColorPeer;
class CComponentPeer;
class CDisplayTimer;
class CEikAppUi;
class CFramePeer;
class CGlobalMenuProvider;
class CWidgetPeer;
class CWsScreenDevice;
class MDisplayObserver;
class RFileLogger;

class CDisplay : public CDevice,
                 public MEikMenuObserver,
                 public MEikStatusPaneObserver,
                 public MMdaAudioToneObserver,
                 public MQikCommandHandler {
public:
  CDisplay(CEikAppUi* aAppUi, MDisplayObserver* aObserver, RFileLogger* aLogger);
  // Releases the targets of the widgets still registered (waiting, as a
  // widget's disposal does, for the callbacks of them that other threads
  // run), leaves the status pane, tells the observer, deletes the timers,
  // the tone utility, the global menu and the poster with its queued events
  // (waking the sleeping Java threads), and gives back the resource file it
  // added. The frames are not the display's; every widget that outlives
  // the display has none from then on.
  ~CDisplay();
  // Tells the observer, adds the toolkit resource file (a failure is
  // ignored) and observes the status pane.
  void ConstructL();

  // The display, when exactly one exists; null otherwise.
  static CDisplay* Single();
  // The server that gives the displays their connection provider goes:
  // no display may reach it afterwards.
  static void ConnectionProviderGone(const MConnectionProvider* aProvider);

  // The event queue and the callbacks, also called from Java threads.
  CEventPoster* getEventPoster() { return &fEventPoster; }
  // The watches on the display across the events posted through it
  // (TLifeWatch).
  TLifeWatchers& Watchers() const { return fWatchers; }
  EventRunnable* ReadNextEvent() { return fEventPoster.NextEvent(); }
  void RemoveEvent(EventRunnable* aEvent) { fEventPoster.RemoveEvent(aEvent); }
  EventRunnable* TakeNextEvent() { return fEventPoster.TakeNextEvent(); }
  void WaitForEvent(RSemaphore* aSemaphore) { fEventPoster.WaitForEvent(aSemaphore); }
  void Wake() { fEventPoster.Wake(); }
  CallbackLookup* GetCallbacks() const { return fCallbackLookup; }
  // The widget, about to be deleted, leaves the event registry (waiting for
  // the callbacks of it that other threads run); a target that Java did not
  // clear first goes with it.
  void widgetDisposed(CWidgetPeer* aWidget);
  void SetCallbacks(CallbackLookup* aCallbacks) { fCallbackLookup = aCallbacks; }

  // Frames, front first; the display lists them but does not own them.
  void AddFrame(const CFramePeer* aFrame);
  // Also clears the active and the command-client frame when it is one.
  void RemoveFrame(const CFramePeer* aFrame);
  // 1 when the listed frame moved to the front, 0 when it is not listed or
  // already first.
  int ToFront(const CFramePeer* aFrame);
  // 0 with only one frame listed or when it is not listed, else 1 (also
  // when it was already last).
  int ToBack(const CFramePeer* aFrame);
  // Gives each frame its ordinal positions, front first; the visible frame
  // at position 0 becomes active. The host's background window goes
  // behind everything.
  void AdjustWindowPositions();
  // The first listed frame whose control is visible, or none.
  CFramePeer* TopmostFrame() const;
  RPointerArray<CFramePeer>& GetOpenFrames() { return fFrames; }
  CFramePeer* GetActiveFrame() const { return fActiveFrame; }
  CFramePeer* GetCommandClientFrame() const { return fCommandClientFrame; }
  void HandleStatusPaneSizeChange() override;

  // Activation: the old frame is told SignalDeactive, the new one
  // SignalActive and the observer FrameActivated; none restacks.
  void SetActiveFrame(CFramePeer* aFrame);
  void fileDialogAboutToOpen(CFramePeer* aFrame);
  void fileDialogClosed(CFramePeer* aFrame);

  // Moves the keyboard focus to a peer (none takes it away); aScroll asks
  // to scroll the new focus into view. Focus in another frame than the
  // command-client frame makes that frame the command client with a new
  // command list; no focus gives the host's view a new list.
  void giveFocus(CComponentPeer* aPeer, int aScroll);
  void scrollFocusedPeerIntoView();
  CComponentPeer* getFocusedPeer() const { return fFocusedPeer; }
  // A peer that goes: the focus moves to its parent (or away), and it is
  // no longer the pointer-focus peer or the command-client frame; a capture
  // of its control ends. (Its frame forgets it as the control to focus in
  // the peer's own tear-down, which sees the controls inside it too.)
  void componentDestroyed(CComponentPeer* aPeer);
  CComponentPeer* getPointerFocus() const { return fPointerFocusedPeer; }
  void setPointerFocus(CComponentPeer* aPeer) { fPointerFocusedPeer = aPeer; }
  TPointerEvent getPointerEvent() const { return fLastPointerEvent; }
  void setPointerEvent(const TPointerEvent& aEvent) { fLastPointerEvent = aEvent; }
  void setPointerCapture(CCoeControl* aControl, int aCapture);
  CCoeControl* getCaptureControl() const { return fCaptureControl; }

  // Menus and commands. The command client is the command-client frame's
  // control, else the host's view.
  CCoeControl* getCommandClient() const;
  // Fills the command client's list: the application command, one command
  // per title of the frame's menu bar, and the global menu.
  void RebuildMenubar();
  // Makes aClient's command list anew and fills it. Never leaves: a
  // rebuild that fails (no resource file for its texts, no memory) keeps
  // what it made, so that focus changes and disposals, which rebuild,
  // finish.
  void MakeCommandList(const CCoeControl& aClient);
  // The frame's menu changed: when it is the command client, its list is
  // made anew.
  void MenuChanged(CFramePeer* aFrame);
  CGlobalMenuProvider* GetGlobalMenuL();
  void HandleCommandL(CQikCommand& aCommand) override;
  // Commands 1 to 4 are focus keys; others go to the global menu, then to
  // the topmost visible frame. Leaves with KErrNotFound when nobody takes
  // the command.
  void ProcessCommandL(TInt aCommandId) override;
  void SetEmphasis(CCoeControl*, TBool) override {}

  // One tone of 1000 Hz for 1 s, after the ones asked for before.
  void beep();
  void MatoPrepareComplete(int aError) override;
  void MatoPlayComplete(int aError) override;
  // A timer event with aId after aMilliseconds (negative ones as 0).
  void startTimer(int aMilliseconds, int aId);
  // Takes a timer that fired out of the list and deletes it.
  void timerDone(CDisplayTimer* aTimer);
  // A new colour peer of a system colour (ids 0 to 25, others as 0), or
  // none when it cannot be made.
  CColorPeer* getSystemColor(long aId);
  int getDoubleClickTime();
  // The application's caption and document name in the task list; the
  // application UI's document updates its task name from them.
  static void setCaption(const TDesC16& aCaption);
  // Synthetic input; 1 when it was simulated, 0 when not.
  int postKeyEvent(int aType, int aJavaKeyCode, unsigned short aCharacter);
  int postPointerEvent(int aType, int aJavaButton);
  int postPointerMoveEvent(const TPoint& aPoint);

  // The device.
  TPoint* getDPI() override;
  TRect* getBounds() override;
  CGraphicsDevice* getGraphicsDevice() override;
  CWsScreenDevice* getScreenDevice() const;
  void copyArea(CImagePeer* aImage, const TRect& aRect) override;
  RFileLogger* getLogger() override { return fLogger; }
  int getVerticalPixelsPerInch() override;
  CDesC16Array* getTypefaces(int aScalable) override;
  CDesC16Array* getTypefaceVariants(TDesC16* aName, int aScalable) override;
  TTypeface convertToNativeTypefaceL(const TDesC16* aName) override;
  CFontPeer* getSystemFont() override;
  // Lists the screen device's typefaces by name, once; a device without
  // typefaces gives an empty list and no default typeface.
  void initFonts();

private:
  TRect* fBounds;
  TPoint* fDpi;
  CEventPoster fEventPoster;
  CallbackLookup* fCallbackLookup;
  RPointerArray<CFramePeer> fFrames;
  MDisplayObserver* fDisplayObserver;
  CEikAppUi* fAppUi;
  RFileLogger* fLogger;
  CComponentPeer* fFocusedPeer;
  CComponentPeer* fPointerFocusedPeer;
  TPointerEvent fLastPointerEvent;
  CFramePeer* fActiveFrame;
  CFramePeer* fCommandClientFrame;
  // Whether the host view holds a command list made here: its commands
  // name this display as their handler.
  TBool fViewCommandList = EFalse;
  CCoeControl* fCaptureControl;
  CMdaAudioToneUtility* fToneUtility;
  int fBeepCount;
  CGlobalMenuProvider* fGlobalMenu;
  int fFontsInitialized;
  TTypeface fDefaultTypeface;
  RPointerArray<TypefaceInfo> fTypefaceList;
  TLinearOrder<TypefaceInfo>* fTypefaceInfoOrder;
  RPointerArray<CDisplayTimer> fTimers;
  // The offset of the toolkit resource file this display added, 0 when it
  // added none.
  TInt fResourceFileOffset;
  // Declared last, so that its watches end first.
  mutable TLifeWatchers fWatchers;
};

#endif
