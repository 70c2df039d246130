// The window server's state: one per process, as the platform has one
// window server, reached from every session.
#ifndef WS32_SERVER_H
#define WS32_SERVER_H

#include <bitstd.h>
#include <fbs.h>
#include <w32std.h>

#include <deque>
#include <mutex>
#include <string>
#include <vector>

class CWsSessionState;

// A window group (no parent but the screen) or a window.
class CWsNode {
public:
  enum TKind { EGroup, EWindow };

  CWsNode(TKind aKind, CWsSessionState* aSession, TUint32 aClientHandle)
      : iKind(aKind), iSession(aSession), iClientHandle(aClientHandle) {}
  ~CWsNode();

  // Whether it and every ancestor are visible and activated (groups count
  // as both): only then is it shown, hit and redrawn.
  TBool IsShown() const;
  TPoint AbsPosition() const;
  // Its area on the screen, cut to its parents'; empty when not shown.
  TRect ShownRect() const;
  TBool IsInside(const CWsNode* aAncestor) const;
  CWsNode* Group();
  void Detach();
  void Insert(CWsNode* aChild);
  void Invalidate(const TRect& aRect);

  TKind iKind;
  CWsSessionState* iSession;
  TUint32 iClientHandle;
  CWsNode* iParent = nullptr;
  std::vector<CWsNode*> iChildren;  // front first
  TInt iPriority = 0;
  TBool iFocusable = ETrue;
  TPoint iPosition;
  TSize iSize;
  TBool iVisible = ETrue;
  TBool iActivated = EFalse;
  TInt iShadowHeight = 0;
  TRgb iBackgroundColor = KRgbWhite;
  CFbsBitmap* iBacking = nullptr;  // owned
  TRect iInvalid;                  // the bounding rectangle of what needs redrawing
  TBool iInRedraw = EFalse;
  TRect iRedrawRect;
  // The contexts active on the window, drawing into its backing store:
  // any number may be, each taken off when it deactivates.
  std::vector<CWindowGc*> iActiveGcs;
  // Leaves every active context drawing nowhere, before the backing store
  // goes.
  void DeactivateGcs() {
    while (!iActiveGcs.empty()) iActiveGcs.back()->Deactivate();
  }
  TUint32 iPointerFilter = EPointerFilterEnterExit | EPointerFilterMove;
  TBool iGrab = ETrue;
  TInt iCapture = RWindowBase::ECaptureDisabled;
  TInt iMoveBufferMax = 0;
  TBool iMoveBufferEnabled = EFalse;
  TBool iBufferReadyQueued = EFalse;
  std::vector<TPoint> iMoveBuffer;
  TInt iIdentifier = 0;  // of a group
  std::u16string iName;  // of a group
};

class CWsSessionState {
public:
  void Queue(CWsNode* aNode, const TWsEvent& aEvent);
  void Forget(const CWsNode* aNode);
  void Complete(TRequestStatus*& aStatus, TInt aReason);
  // Completes a waiting redraw request when a window of the session needs
  // redrawing.
  void RedrawChanged();
  CWsNode* NextToRedraw() const;

  RThread iThread;
  struct TQueued {
    CWsNode* iNode;
    TWsEvent iEvent;
  };
  std::deque<TQueued> iEvents;
  TRequestStatus* iEventStatus = nullptr;
  TRequestStatus* iRedrawStatus = nullptr;
};

class CWsServer {
public:
  static CWsServer& Instance();

  void AddSession(CWsSessionState* aSession);
  void AddNode(CWsNode* aNode) {
    std::lock_guard lock(iLock);
    iNodes.push_back(aNode);
  }
  void RemoveSession(CWsSessionState* aSession);
  // A node that goes: nothing refers to it any more.
  void Forget(const CWsNode* aNode);

  void Pointer(TPointerEvent::TType aType, const TPoint& aScreen);
  void Key(TInt aType, const TKeyEvent& aKey);
  void Compose();

  CFbsBitmap iScreen;
  CFbsBitGc* iGc = nullptr;      // for composition and backing stores
  std::vector<CWsNode*> iNodes;  // every node, in the tree or not
  TPoint iPointerPosition;
  TBool iHavePosition = EFalse;
  TBool iButtonDown = EFalse;
  CWsNode* iGrabbing = nullptr;
  CWsNode* iUnderPointer = nullptr;
  CWsNode* iCapturing = nullptr;
  // Guards what other threads reach through the calls by group identifier
  // (the node list, the groups' names, every session's event queue and
  // event request) and the session list.
  std::recursive_mutex iLock;
  TInt iLastIdentifier = 0;
  TTimeIntervalMicroSeconds32 iDoubleClickInterval{500000};
  TInt iDoubleClickDistance = 4;
  // The last button-1 press, which a press may double.
  const CWsNode* iLastPressWindow = nullptr;
  TTime iLastPressTime;
  TPoint iLastPressPosition;
  // After the node list and the lock: the root's destructor takes itself
  // off the list under the lock, and members go in reverse order.
  CWsNode iRoot{CWsNode::EGroup, nullptr, 0};

private:
  CWsServer();
  CWsNode* HitTest(CWsNode* aNode, const TPoint& aScreen) const;
  CWsNode* Target(CWsNode* aUnder) const;
  void Deliver(CWsNode* aWindow, TPointerEvent::TType aType, const TPoint& aScreen, TUint aModifiers = 0);
  // EModifierDoubleClick when a button-1 press on the window doubles the
  // last one, else 0; notes the press.
  TUint DoubleClick(const CWsNode* aWindow, const TPoint& aScreen);
  void ComposeNode(CFbsBitGc& aGc, const CWsNode* aNode) const;
  void TakeScreenshot();

  std::vector<CWsSessionState*> iSessions;
  // The screenshot button's presses so far, which number the files.
  TInt iScreenshots = 0;
};

#endif
