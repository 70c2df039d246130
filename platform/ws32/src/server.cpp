// The window tree, pointer delivery, redraw bookkeeping and composition.
#include "server.h"

#include <wsscreenshot.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The size of iScreen and the root, and the full-screen clip that ShownRect and ComposeNode start
// from.
const TSize KScreenSize(240, 320);
// A window's shadow and edge.
const TRgb KShadowColour(0x80, 0x80, 0x80);
const TRgb KEdgeColour(0x40, 0x40, 0x40);

// Saturates to the TInt range: KMaxTInt + 1 becomes KMaxTInt and KMinTInt - 1 becomes KMinTInt.
TInt Clamp(TInt64 aValue) { return aValue > KMaxTInt ? KMaxTInt : aValue < KMinTInt ? KMinTInt : TInt(aValue); }

TPoint Add(const TPoint& aFirst, const TPoint& aSecond) {
  // Summed in 64 bits and clamped, so positions near the limits saturate instead of wrapping.
  return TPoint(Clamp(TInt64(aFirst.iX) + aSecond.iX), Clamp(TInt64(aFirst.iY) + aSecond.iY));
}

TBool IsMoveOrDrag(TPointerEvent::TType aType) {
  return aType == TPointerEvent::EMove || aType == TPointerEvent::EDrag;
}

}  // namespace

// ---- nodes

CWsNode::~CWsNode() {
  // The lock is recursive because Forget on the session and on the server take it again on this
  // thread.
  std::lock_guard lock(CWsServer::Instance().iLock);
  Detach();
  // Children are not deleted: they are only cut loose, so none keeps a pointer to this node.
  for (CWsNode* child : iChildren) child->iParent = nullptr;
  DeactivateGcs();  // they must not draw into the backing store freed below
  // Drops the events queued for this node before its memory goes.
  if (iSession) iSession->Forget(this);
  // Clears the grab, capture, under-pointer and last-press pointers and takes the node off the
  // node list.
  CWsServer::Instance().Forget(this);
  delete iBacking;
}

// Walks up: each window must be visible and activated, and the first group reached decides by
// having a parent; the root, a group without one, is never shown, and neither is a window with no
// group above it.
TBool CWsNode::IsShown() const {
  for (const CWsNode* node = this; node; node = node->iParent) {
    if (node->iKind == EWindow && (!node->iVisible || !node->iActivated)) return EFalse;
    if (node->iKind == EGroup) return node->iParent != nullptr;
  }
  return EFalse;
}

// Sums the windows' positions up to the first group, each relative to its parent: a at (10,20)
// holding b at (5,6) puts b at (15,26).
TPoint CWsNode::AbsPosition() const {
  TPoint position;
  for (const CWsNode* node = this; node && node->iKind == EWindow; node = node->iParent) {
    position = Add(position, node->iPosition);
  }
  return position;
}

// Starts from the whole screen and cuts it to each window on the way up: b at (90,90), 20 by 20,
// inside a at (0,0)-(100,100) gives (90,90)-(100,100).
TRect CWsNode::ShownRect() const {
  if (!IsShown()) return TRect();
  TRect rect{TSize(KScreenSize)};
  for (const CWsNode* node = this; node && node->iKind == EWindow; node = node->iParent) {
    const TPoint tl = node->AbsPosition();
    const TRect area(tl, Add(tl, TPoint(node->iSize.iWidth, node->iSize.iHeight)));
    // A disjoint area ends the walk with an empty rectangle, so a window outside any ancestor is
    // not shown at all.
    if (!rect.Intersects(area)) return TRect();
    rect.Intersection(area);
  }
  return rect;
}

// The node itself counts as inside itself.
TBool CWsNode::IsInside(const CWsNode* aAncestor) const {
  for (const CWsNode* node = this; node; node = node->iParent) {
    if (node == aAncestor) return ETrue;
  }
  return EFalse;
}

// Climbs while the node is a window with a parent: a group returns itself, and a detached window
// returns its topmost window.
CWsNode* CWsNode::Group() {
  CWsNode* node = this;
  while (node->iKind == EWindow && node->iParent) node = node->iParent;
  return node;
}

void CWsNode::Detach() {
  if (!iParent) return;
  std::vector<CWsNode*>& siblings = iParent->iChildren;
  // Removes this node from the parent's list of children, so the parent no longer refers to it.
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  iParent = nullptr;
}

// In front of the siblings of its own priority, behind those of a higher.
void CWsNode::Insert(CWsNode* aChild) {
  // The first sibling of the same or lower priority: with priorities 1, 0, 0, a new 0 goes at
  // index 1, ahead of the existing 0s, and a new 2 at index 0.
  auto at = std::find_if(iChildren.begin(), iChildren.end(),
                         [aChild](const CWsNode* aSibling) { return aSibling->iPriority <= aChild->iPriority; });
  iChildren.insert(at, aChild);
  aChild->iParent = this;
}

void CWsNode::Invalidate(const TRect& aRect) {
  TRect rect = aRect;
  // The window's own area in its coordinates, (0,0) to its size: a 50 by 50 window cuts
  // (4,4,60,60) to (4,4,50,50).
  const TRect area(iSize);
  // A rectangle wholly outside changes nothing and wakes no redraw request.
  if (!rect.Intersects(area)) return;
  rect.Intersection(area);
  // Only the bounding rectangle is kept: (1,1,2,2) then (4,4,50,50) gives (1,1,50,50).
  iInvalid.BoundingRect(rect);
  if (iSession) iSession->RedrawChanged();
}

// ---- sessions

void CWsSessionState::Queue(CWsNode* aNode, const TWsEvent& aEvent) {
  // Locked because another thread's session can queue events here through a group identifier.
  std::lock_guard lock(CWsServer::Instance().iLock);
  iEvents.push_back({aNode, aEvent});
  // Wakes a client waiting in EventReady; later events just wait in the queue until read.
  if (iEventStatus) Complete(iEventStatus, KErrNone);
}

// Events already queued for a node that goes are dropped: the client
// handle they carry may name an object that is gone too.
void CWsSessionState::Forget(const CWsNode* aNode) {
  std::lock_guard lock(CWsServer::Instance().iLock);
  // Removes every event of the node and keeps the rest in order.
  std::erase_if(iEvents, [aNode](const TQueued& aQueued) { return aQueued.iNode == aNode; });
}

// The status pointer is passed by reference so the request completion can update the caller's
// pointer.
void CWsSessionState::Complete(TRequestStatus*& aStatus, TInt aReason) { iThread.RequestComplete(aStatus, aReason); }

void CWsSessionState::RedrawChanged() {
  // Completes only when a request is waiting and some window of this session needs a redraw.
  if (iRedrawStatus && NextToRedraw()) Complete(iRedrawStatus, KErrNone);
}

CWsNode* CWsSessionState::NextToRedraw() const {
  // A working copy of the groups, front first, that grows as the walk goes down.
  std::vector<CWsNode*> pending(CWsServer::Instance().iRoot.iChildren.begin(),
                                CWsServer::Instance().iRoot.iChildren.end());
  // Parents before children, front-most first.
  for (size_t i = 0; i < pending.size(); ++i) {
    CWsNode* node = pending[i];
    if (node->iKind == CWsNode::EWindow && node->iSession == this && !node->iInvalid.IsEmpty() && node->IsShown()) {
      return node;
    }
    // Children go right after their parent, so the walk is depth first: groups g1, g2 become g1,
    // w1, w2, g2 once g1 is visited, and w1's children are visited before w2.
    pending.insert(pending.begin() + TInt(i) + 1, node->iChildren.begin(), node->iChildren.end());
  }
  return nullptr;
}

// ---- the server

CWsServer& CWsServer::Instance() {
  // A function-local static: built on the first call, once even across threads, and destroyed at
  // process exit.
  static CWsServer server;
  return server;
}

CWsServer::CWsServer() {
  // EColor64K keeps 16 bits per pixel, so colours read back are rounded to that mode.
  iScreen.Create(KScreenSize, EColor64K);
  iRoot.iSize = KScreenSize;
  TRAPD(error, iGc = CFbsBitGc::NewL());
  (void)error;
}

void CWsServer::AddSession(CWsSessionState* aSession) {
  std::lock_guard lock(iLock);
  // Locked because sessions are added from their own threads.
  iSessions.push_back(aSession);
}

// With the last session gone the pointer starts afresh: the next press is
// one at a new position.
void CWsServer::RemoveSession(CWsSessionState* aSession) {
  std::lock_guard lock(iLock);
  std::erase(iSessions, aSession);
  if (iSessions.empty()) {
    iHavePosition = EFalse;
    iButtonDown = EFalse;
  }
}

void CWsServer::Forget(const CWsNode* aNode) {
  std::lock_guard lock(iLock);
  // Each of the three pointers is cleared if it names the going node.
  for (CWsNode** node : {&iGrabbing, &iUnderPointer, &iCapturing}) {
    if (*node == aNode) *node = nullptr;
  }
  if (iLastPressWindow == aNode) iLastPressWindow = nullptr;
  // std::erase removes every copy of the node from the list.
  std::erase(iNodes, aNode);
}

// The front-most, deepest shown window under the point.
CWsNode* CWsServer::HitTest(CWsNode* aNode, const TPoint& aScreen) const {
  // Children are front first, so the first window containing the point is front-most; a group is
  // always searched, and a window that does not contain the point is skipped with its whole
  // subtree.
  for (CWsNode* child : aNode->iChildren) {
    if (child->iKind == CWsNode::EWindow && !child->ShownRect().Contains(aScreen)) continue;
    // Searching the child first returns the deepest window, and its parent only when no child
    // contains the point.
    if (CWsNode* hit = HitTest(child, aScreen)) return hit;
    if (child->iKind == CWsNode::EWindow) return child;
  }
  return nullptr;
}

CWsNode* CWsServer::Target(CWsNode* aUnder) const {
  // A grab from a press takes every pointer event until the release, wherever the pointer is.
  if (iGrabbing) return iGrabbing;
  // A capturing window captures only while it is shown.
  CWsNode* capturing = iCapturing && iCapturing->IsShown() ? iCapturing : nullptr;
  // Events inside the capturing window's own subtree, and any event when nothing captures, go to
  // the window under the pointer.
  if (!capturing || (aUnder && aUnder->IsInside(capturing))) return aUnder;
  if (capturing->iCapture & RWindowBase::ECaptureFlagAllGroups) return capturing;
  // Without ECaptureFlagAllGroups capture covers its own group only: a press on another group's
  // window goes to that window, and a press on no window goes nowhere.
  return aUnder && aUnder->Group() == capturing->Group() ? capturing : aUnder;
}

void CWsServer::Pointer(TPointerEvent::TType aType, const TPoint& aScreen) {
  // Taken before delivery, so the file holds the screen as it was at the press, before the client
  // reacts to it.
  if (aType == TPointerEvent::EButton3Down) TakeScreenshot();
  // True for the first event after the position was reset and for any new position; it decides the
  // simulated move below.
  const TBool moved = !iHavePosition || aScreen != iPointerPosition;
  iPointerPosition = aScreen;
  iHavePosition = ETrue;
  // A move with a button held is delivered as a drag.
  if (aType == TPointerEvent::EMove && iButtonDown) aType = TPointerEvent::EDrag;

  CWsNode* under = HitTest(&iRoot, aScreen);
  // When the window under the pointer changes, the old one gets an exit before the new one gets an
  // enter.
  if (under != iUnderPointer) {
    const struct {
      CWsNode* iNode;
      TInt iType;
    } crossings[] = {{iUnderPointer, EEventPointerExit}, {under, EEventPointerEnter}};
    for (const auto& crossing : crossings) {
      // The default filter contains EPointerFilterEnterExit, so only windows that cleared it get
      // crossings.
      if (!crossing.iNode || !crossing.iNode->iSession || (crossing.iNode->iPointerFilter & EPointerFilterEnterExit))
        continue;
      TWsEvent event;
      event.SetType(crossing.iType);
      event.SetHandle(crossing.iNode->iClientHandle);
      crossing.iNode->iSession->Queue(crossing.iNode, event);
    }
    iUnderPointer = under;
  }

  CWsNode* target = Target(under);
  const TBool press = aType == TPointerEvent::EButton1Down || aType == TPointerEvent::EButton2Down ||
                      aType == TPointerEvent::EButton3Down;
  const TBool release =
      aType == TPointerEvent::EButton1Up || aType == TPointerEvent::EButton2Up || aType == TPointerEvent::EButton3Up;
  // A press at the same place as the last event gets no simulated move.
  if (target && press && moved && (target->iPointerFilter & EPointerGenerateSimulatedMove)) {
    Deliver(target, TPointerEvent::EMove, aScreen);
  }
  // Only a button-1 press is checked for a double click; every other event has no modifiers.
  const TUint modifiers = target && aType == TPointerEvent::EButton1Down ? DoubleClick(target, aScreen) : 0;
  if (target) Deliver(target, aType, aScreen, modifiers);
  if (press) {
    iButtonDown = ETrue;
    // iGrab is on by default, so a press normally grabs: a drag from b out to (150,20) still goes
    // to b.
    if (target && target->iGrab) iGrabbing = target;
  } else if (release) {
    iButtonDown = EFalse;
    // A release ends the grab even when no window took the release.
    iGrabbing = nullptr;
  }
}

TUint CWsServer::DoubleClick(const CWsNode* aWindow, const TPoint& aScreen) {
  TTime now;
  now.UniversalTime();
  // Same window, at most the interval in microseconds apart, and at most the distance apart on
  // each axis: with distance 4, presses at x 10 then 13 double, and 13 then 20 do not.
  const TBool doubled = aWindow == iLastPressWindow &&
                        now.MicroSecondsFrom(iLastPressTime).Int64() <= iDoubleClickInterval.Int() &&
                        std::abs(aScreen.iX - iLastPressPosition.iX) <= iDoubleClickDistance &&
                        std::abs(aScreen.iY - iLastPressPosition.iY) <= iDoubleClickDistance;
  // A double click ends the pair: a third press starts a new one.
  iLastPressWindow = doubled ? nullptr : aWindow;
  // Time and position are noted for every checked press, doubled or not.
  iLastPressTime = now;
  iLastPressPosition = aScreen;
  return doubled ? EModifierDoubleClick : 0;
}

void CWsServer::Deliver(CWsNode* aWindow, TPointerEvent::TType aType, const TPoint& aScreen, TUint aModifiers) {
  // A window without a session receives nothing.
  if (!aWindow->iSession) return;
  if ((aType == TPointerEvent::EMove && (aWindow->iPointerFilter & EPointerFilterMove)) ||
      (aType == TPointerEvent::EDrag && (aWindow->iPointerFilter & EPointerFilterDrag))) {
    return;
  }
  const TPoint origin = aWindow->AbsPosition();
  // Window coordinates: (12,13) on the screen in b at (10,10) gives (2,3).
  const TPoint local(Clamp(TInt64(aScreen.iX) - origin.iX), Clamp(TInt64(aScreen.iY) - origin.iY));
  TWsEvent event;
  event.SetHandle(aWindow->iClientHandle);
  // Buffered moves and drags are kept, up to iMoveBufferMax points, instead of being sent one by
  // one.
  if (IsMoveOrDrag(aType) && aWindow->iMoveBufferEnabled && aWindow->iMoveBufferMax > 0) {
    // When full, the oldest point makes way: with a maximum of 2, moves at 2, 3 and 4 keep (3,3)
    // and (4,4).
    if (TInt(aWindow->iMoveBuffer.size()) == aWindow->iMoveBufferMax) {
      aWindow->iMoveBuffer.erase(aWindow->iMoveBuffer.begin());
    }
    aWindow->iMoveBuffer.push_back(local);
    // The buffer-ready event is queued only while iBufferReadyQueued is false; it is set here.
    if (!aWindow->iBufferReadyQueued) {
      aWindow->iBufferReadyQueued = ETrue;
      event.SetType(EEventPointerBufferReady);
      aWindow->iSession->Queue(aWindow, event);
    }
    return;
  }
  event.SetType(EEventPointer);
  TPointerEvent& pointer = *event.Pointer();
  pointer.iType = aType;
  pointer.iModifiers = aModifiers;
  pointer.iPosition = local;
  // The same point in the parent's coordinates: local plus the window's own position.
  pointer.iParentPosition = Add(local, aWindow->iPosition);
  aWindow->iSession->Queue(aWindow, event);
}

// Key events go to the front-most group that takes focus.
void CWsServer::Key(TInt aType, const TKeyEvent& aKey) {
  // The root's children are the groups, front first; the first focusable one with a session gets
  // the key and no other does, and with none the key is dropped.
  for (CWsNode* group : iRoot.iChildren) {
    if (!group->iFocusable || !group->iSession) continue;
    TWsEvent event;
    event.SetType(aType);
    event.SetHandle(group->iClientHandle);
    *event.Key() = aKey;
    group->iSession->Queue(group, event);
    return;
  }
}

// The host's screenshot button: the screen as it is at the press, written
// where EMULATOR_SCREENSHOT says, its first "%d" replaced by the number of
// the press (from 1), so that a run can keep several; without the variable
// the press is just a press.
void CWsServer::TakeScreenshot() {
  const char* variable = std::getenv("EMULATOR_SCREENSHOT");
  // Without the variable, or with it empty, the press is not counted either.
  if (!variable || !*variable) return;
  std::string path(variable);
  const std::string::size_type number = path.find("%d");
  ++iScreenshots;
  // Only the first "%d" is replaced: with "shot%d.png", the second counted press writes
  // "shot2.png".
  if (number != std::string::npos) path.replace(number, 2, std::to_string(iScreenshots));
  const TInt error = WsScreenshot::Write(path.c_str());
  // A failed write is only reported; the press is still delivered.
  if (error != KErrNone) std::fprintf(stderr, "ws32: the screenshot %s was not written (%d)\n", path.c_str(), error);
}

void CWsServer::Compose() {
  CFbsBitGc* gc = iGc;
  gc->ActivateBitmap(&iScreen);
  gc->SetBrushColor(KRgbWhite);
  // The screen starts white, so where no window is drawn it stays white.
  gc->Clear();
  // Groups and windows are stored front first, so both walks run in reverse and the front is drawn
  // last.
  for (auto group = iRoot.iChildren.rbegin(); group != iRoot.iChildren.rend(); ++group) {
    for (auto window = (*group)->iChildren.rbegin(); window != (*group)->iChildren.rend(); ++window) {
      ComposeNode(*gc, *window);
    }
  }
}

// Back to front: a window over its parent, its children over it. A window
// with a shadow height has its shadow that far down and right of it, and
// a dark edge around it, over what lies behind it within its parent.
void CWsServer::ComposeNode(CFbsBitGc& aGc, const CWsNode* aNode) const {
  const TRect shown = aNode->ShownRect();
  // An empty shown rectangle skips the node and its whole subtree, since a window inside a hidden
  // one is not shown either.
  if (shown.IsEmpty()) return;
  if (aNode->iShadowHeight > 0) {
    const TRect window(aNode->AbsPosition(), aNode->iSize);
    // The shadow and edge are clipped to the parent's shown area, or to the whole screen for a
    // window directly in a group.
    aGc.SetClippingRect(aNode->iParent && aNode->iParent->iKind == CWsNode::EWindow ? aNode->iParent->ShownRect()
                                                                                    : TRect(TSize(KScreenSize)));
    aGc.SetPenStyle(CGraphicsContext::ENullPen);
    aGc.SetBrushStyle(CGraphicsContext::ESolidBrush);
    aGc.SetBrushColor(KShadowColour);
    TRect shadow = window;
    // A window at (50,50)-(150,150) with height 5 has its shadow at (55,55)-(155,155): (153,153)
    // is shadow, (156,156) is not; the window itself covers the overlap when drawn below.
    shadow.Move(TPoint(aNode->iShadowHeight, aNode->iShadowHeight));
    aGc.DrawRect(shadow);
    aGc.SetPenStyle(CGraphicsContext::ESolidPen);
    aGc.SetPenColor(KEdgeColour);
    aGc.SetBrushStyle(CGraphicsContext::ENullBrush);
    // A pen outline one pixel larger than the window, so its top and left lines lie at y 49 and x
    // 49 for a window starting at (50,50).
    aGc.DrawRect(TRect(window.iTl - TPoint(1, 1), window.iBr + TPoint(1, 1)));
  }
  aGc.SetClippingRect(shown);
  // The backing store drawn at the window's screen position, clipped to its shown area.
  aGc.BitBlt(aNode->AbsPosition(), aNode->iBacking);
  // Children back to front, after their parent, so each child covers its parent and the front-most
  // is drawn last.
  for (auto child = aNode->iChildren.rbegin(); child != aNode->iChildren.rend(); ++child) ComposeNode(aGc, *child);
}
