// The window server: sessions, window groups and windows, their events,
// the screen device and the window graphics context.
#ifndef W32STD_H
#define W32STD_H

#include <bitstd.h>
#include <e32base.h>
#include <e32event.h>
#include <e32std.h>
#include <gdi.h>

// What a key event reports: a key going down, the character it produces
// (repeated while the key is held), the key coming up.
enum TEventCode {
  EEventNull,
  EEventKey,
  EEventKeyUp,
  EEventKeyDown,
  EEventModifiersChanged,
  EEventPointer,
  EEventPointerEnter,
  EEventPointerExit,
  EEventPointerBufferReady,
  EEventDragDrop,
  EEventFocusLost,
  EEventFocusGained,
  // Events that one client sends to another's window group; the first
  // bytes of the event data say what they mean (the application
  // framework's system events, for instance).
  EEventUser = 1000,
};

// Modifier bits of key and pointer events.
enum TEventModifier {
  EModifierAutorepeatable = 0x1,
  EModifierAlt = 0x10,
  EModifierCtrl = 0x80,
  EModifierShift = 0x400,
  // A button-1 press that follows the previous one on the same window
  // within the double-click interval and distance.
  EModifierDoubleClick = 0x80000,
};

struct TKeyEvent {
  TUint iCode;  // the character, or a TKeyCode of a key without one
  TInt iScanCode;
  TUint iModifiers;
  TInt iRepeats;
};

struct TPointerEvent {
  // The platform's kinds below; the toolkit also carries kinds of its own in
  // an event (10 and 11, the pointer entering and leaving a control), so the
  // type holds any TInt, not only these.
  enum TType : TInt {
    EButton1Down,
    EButton1Up,
    EButton2Down,
    EButton2Up,
    EButton3Down,
    EButton3Up,
    EDrag,
    EMove,
  };

  TType iType;
  TUint iModifiers;
  TPoint iPosition;        // relative to the window
  TPoint iParentPosition;  // relative to the parent window
};

// Which pointer events a window does not want (the first three bits), and
// whether a button press at a new position is preceded by a simulated
// move there.
enum TPointerFilter {
  EPointerFilterEnterExit = 0x1,
  EPointerFilterMove = 0x2,
  EPointerFilterDrag = 0x4,
  EPointerGenerateSimulatedMove = 0x8,
};

// One event of a session's queue. Handle is the client handle given when
// the window or window group was constructed.
class TWsEvent {
public:
  enum { EWsEventDataSize = 32 };
  TWsEvent() : iType(EEventNull), iHandle(0), iPointer(), iKey(), iEventData() {}
  TInt Type() const { return iType; }
  TUint32 Handle() const { return iHandle; }
  TPointerEvent* Pointer() { return &iPointer; }
  const TPointerEvent* Pointer() const { return &iPointer; }
  TKeyEvent* Key() { return &iKey; }
  const TKeyEvent* Key() const { return &iKey; }
  void SetType(TInt aType) { iType = aType; }
  void SetHandle(TUint32 aHandle) { iHandle = aHandle; }
  // The data of an event sent between clients.
  TUint8* EventData() { return iEventData; }
  const TUint8* EventData() const { return iEventData; }

private:
  TInt iType;
  TUint32 iHandle;
  TPointerEvent iPointer;
  TKeyEvent iKey;
  TUint8 iEventData[EWsEventDataSize];
};

// A window that needs redrawing, and the part of it, in window coordinates.
class TWsRedrawEvent {
public:
  TWsRedrawEvent() : iHandle(0) {}
  TUint32 Handle() const { return iHandle; }
  TRect Rect() const { return iRect; }

private:
  friend class RWsSession;
  TUint32 iHandle;
  TRect iRect;
};

class CWsNode;
class CWsSessionState;
class CWindowGc;
class CWsScreenDevice;
class CFbsBitmap;

// A connection to the window server. All its calls come from the thread
// that connected; events complete that thread's requests.
class RWsSession {
public:
  RWsSession() : iState(nullptr) {}
  TInt Connect();
  // Windows of the session stay until they are closed themselves, but get
  // no more events.
  void Close();

  // Completes aStatus when the queue holds an event (at once when it does).
  void EventReady(TRequestStatus* aStatus);
  void EventReadyCancel();
  // Takes the first queued event; a null event when there is none.
  void GetEvent(TWsEvent& aEvent);
  // Completes aStatus when a window of the session needs redrawing.
  void RedrawReady(TRequestStatus* aStatus);
  void RedrawReadyCancel();
  // The first window that needs redrawing, front-most group first, parents
  // before children; the part to redraw counts as valid again. Handle 0
  // when none does.
  void GetRedraw(TWsRedrawEvent& aEvent);
  void Flush() {}
  // Where the pointer last was, in screen coordinates.
  TPoint PointerCursorPosition() const;

  // Input as it would come from the pen and keys, in screen coordinates,
  // delivered through the queues: the receivers get it on a later run of
  // their scheduler.
  void SimulateRawEvent(TRawEvent aEvent);
  void SimulateKeyEvent(TKeyEvent aEvent);
  // Moves the pointer there, as a pen moving without a press would.
  void SetPointerCursorPosition(const TPoint& aPosition);
  // The longest time and distance between the presses of a double click;
  // 0.5 s and 4 pixels until set.
  void GetDoubleClickSettings(TTimeIntervalMicroSeconds32& aInterval, TInt& aDistance) const;
  TInt SetDoubleClick(const TTimeIntervalMicroSeconds32& aInterval, TInt aDistance);

  // Window groups by identifier, across the sessions of every thread. The
  // name, thread and event calls (with Connect and Close) may come from any
  // thread of the process; the list and the ordinal position change the
  // window tree, which belongs to the user-interface thread.
  // The identifiers of the groups on the screen, front first.
  TInt WindowGroupList(RArray<TInt>* aList) const;
  // KErrNotFound when no group has that identifier.
  TInt GetWindowGroupNameFromIdentifier(TInt aIdentifier, TDes16& aName) const;
  TInt GetWindowGroupClientThreadId(TInt aIdentifier, TThreadId& aThreadId) const;
  TInt SetWindowGroupOrdinalPosition(TInt aIdentifier, TInt aPosition);
  // Queues a copy of aEvent for the group's session, with the group's
  // client handle.
  TInt SendEventToWindowGroup(TInt aIdentifier, const TWsEvent& aEvent);
  // The front-most group that takes focus; 0 when there is none.
  TInt GetFocusWindowGroup() const;
  // The modifier keys held down: none here (the emulator has no such keys).
  TUint GetModifierState() const { return 0; }

private:
  friend class RWindowGroup;
  friend class RWindow;
  CWsSessionState* iState;
};

// A window or window group: its place among its siblings. Ordinal
// position 0 is the front; siblings of a higher priority stay in front of
// those of a lower one, and positions count within one priority.
class RWindowTreeNode {
public:
  // Removes the node from the screen and drops its queued events. Its
  // children leave the screen with it.
  void Close();
  TInt OrdinalPosition() const;
  TInt FullOrdinalPosition() const;
  TInt OrdinalPriority() const;
  // Takes the node out and puts it back at aPos among the siblings of its
  // priority; a negative aPos or one past the end puts it behind them.
  void SetOrdinalPosition(TInt aPos);
  void SetOrdinalPosition(TInt aPos, TInt aOrdinalPriority);
  TUint32 ClientHandle() const;

protected:
  RWindowTreeNode() : iNode(nullptr) {}
  friend class RWindowBase;
  friend class RWindow;
  friend class CWindowGc;
  CWsNode* iNode;
};

class RWindowGroup : public RWindowTreeNode {
public:
  RWindowGroup() : iSession(nullptr) {}
  explicit RWindowGroup(RWsSession& aWs) : iSession(&aWs) {}
  TInt Construct(TUint32 aClientHandle, TBool aIsFocusable = ETrue);
  // Key events go to the front-most group that receives focus.
  void EnableReceiptOfFocus(TBool aState);
  // Unique in the process, never 0; 0 for a group not constructed.
  TInt Identifier() const;
  // The group's name, empty at first; the application framework keeps its
  // task's names in it.
  TInt SetName(const TDesC16& aName);
  TInt Name(TDes16& aName) const;

private:
  RWsSession* iSession;
};

class RWindowBase : public RWindowTreeNode {
public:
  enum TCaptureFlags {
    ECaptureDisabled = 0,
    ECaptureFlagEnabled = 0x1,
    ECaptureFlagAllGroups = 0x4,
    ECaptureEnabled = ECaptureFlagEnabled,
  };

  // A window is shown, takes pointer events and gets redraws only once
  // activated; activation makes the whole window need redrawing.
  void Activate();
  // The position relative to the parent window, and to the screen.
  TPoint Position() const;
  TPoint AbsPosition() const;
  TSize Size() const;
  void SetPosition(const TPoint& aPos);
  // Negative sizes count as 0. A new size gets a new backing store, which
  // needs redrawing whole.
  TInt SetSizeErr(const TSize& aSize);
  TInt SetExtentErr(const TPoint& aPos, const TSize& aSize);
  void SetSize(const TSize& aSize) { SetSizeErr(aSize); }
  void SetExtent(const TPoint& aPos, const TSize& aSize) { SetExtentErr(aPos, aSize); }
  // A hidden window hides its children too.
  void SetVisible(TBool aState);
  void SetShadowHeight(TInt aHeight);
  TInt ShadowHeight() const;
  // Replaces the filter bits under aMask with those of aFilter.
  void PointerFilter(TUint32 aFilter, TUint32 aValue);
  // With grab (the default), the window that got a button press gets all
  // pointer events until the button is released.
  void SetPointerGrab(TBool aState);
  // Pointer events over other windows of the group (of every group with
  // ECaptureFlagAllGroups) go to this window instead.
  void SetPointerCapture(TInt aFlags);
  // Moves and drags are kept, up to aMaxPoints, instead of being queued;
  // the first one kept queues EEventPointerBufferReady. When the buffer is
  // full the oldest point makes way.
  TInt AllocPointerMoveBuffer(TInt aMaxPoints, TUint aFlags);
  void FreePointerMoveBuffer();
  void EnablePointerMoveBuffer();
  void DisablePointerMoveBuffer();
  void DiscardPointerMoveBuffer();
  // Copies the kept points (window coordinates) as TPoints into aBuf, as
  // many as fit, and empties the buffer; answers the number copied.
  TInt RetrievePointerMoveBuffer(TDes8& aBuf);
  // Where this window's origin lies relative to aWindow's.
  TPoint InquireOffset(const RWindowTreeNode& aWindow) const;
};

class RDrawableWindow : public RWindowBase {};

// A window with its own backing store, drawn by its client on redraws.
class RWindow : public RDrawableWindow {
public:
  RWindow() : iSession(nullptr) {}
  explicit RWindow(RWsSession& aWs) : iSession(&aWs) {}
  // Size 0, visible, not activated.
  TInt Construct(const RWindowTreeNode& aParent, TUint32 aClientHandle);
  // Marks the whole window, or a part, as needing redrawing.
  void Invalidate();
  void Invalidate(const TRect& aRect);
  // The colour a redraw starts from; white until set.
  void SetBackgroundColor(TRgb aColor);
  // Drawing between the two is limited to aRect, which counts as valid;
  // the window server first fills aRect with the background colour.
  void BeginRedraw();
  void BeginRedraw(const TRect& aRect);
  void EndRedraw();

private:
  RWsSession* iSession;
};

// The screen: 240x320 pixels in EColor64K.
class CWsScreenDevice : public CBitmapDevice {
public:
  CWsScreenDevice() {}
  explicit CWsScreenDevice(RWsSession&) {}
  TInt Construct() { return KErrNone; }
  TDisplayMode DisplayMode() const override;
  TSize SizeInPixels() const override;
  TInt CreateContext(CGraphicsContext*& aGc) override;
  TInt CreateContext(CWindowGc*& aGc);
  // What the screen shows: activated visible windows in z-order over a
  // white screen, each inside its parent. The whole screen, or aRect of
  // it, lands at the bitmap's top-left in the bitmap's display mode.
  TInt CopyScreenToBitmap(const CFbsBitmap* aBitmap) const;
  TInt CopyScreenToBitmap(const CFbsBitmap* aBitmap, const TRect& aRect) const;
};

class CFbsBitGc;

// Draws into the backing store of the window it is activated on, in window
// coordinates; during a redraw only inside the part being redrawn.
// The window's context: the bitmap context drawing into the window's
// backing store, inside the area being redrawn during a redraw.
class CWindowGc : public CFbsBitGc {
public:
  explicit CWindowGc(CWsScreenDevice* aDevice);
  ~CWindowGc();
  TInt Construct();
  // The state starts afresh: origin (0, 0), no clipping, null brush.
  void Activate(RDrawableWindow& aWindow);
  void Deactivate();
  CGraphicsDevice* Device() const { return iDevice; }

private:
  friend class CWsNode;
  CWsScreenDevice* iDevice;
  CWsNode* iWindow;
};

#endif
