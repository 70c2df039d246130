// The client side: sessions, windows, the screen device and the window
// graphics context, each a thin view on the server's state.
#include "server.h"

#include <algorithm>

// ---- session

TInt RWsSession::Connect() {
  // Connecting a connected session does nothing and succeeds.
  if (iState) return KErrNone;
  CWsSessionState* state = new CWsSessionState;
  if (!state) return KErrNoMemory;
  // The connecting thread is kept; its id is what GetWindowGroupClientThreadId reports for this
  // session's groups.
  const TInt error = state->iThread.Open(RThread().Id());
  if (error != KErrNone) {
    delete state;
    return error;
  }
  iState = state;
  CWsServer::Instance().AddSession(iState);
  return KErrNone;
}

void RWsSession::Close() {
  if (!iState) return;
  // Any request still waiting for an event or a redraw is completed with KErrCancel before the
  // state it points through is deleted.
  for (TRequestStatus** status : {&iState->iEventStatus, &iState->iRedrawStatus}) {
    if (*status) iState->Complete(*status, KErrCancel);
  }
  // The session's nodes stay until their own Close, without a session.
  std::lock_guard lock(CWsServer::Instance().iLock);
  // Orphaned nodes keep their place on the screen; code that checks iSession, such as SetVisible
  // or SendEventToWindowGroup, then skips them.
  for (CWsNode* node : CWsServer::Instance().iNodes) {
    if (node->iSession == iState) node->iSession = nullptr;
  }
  CWsServer::Instance().RemoveSession(iState);
  iState->iThread.Close();
  delete iState;
  iState = nullptr;
}

void RWsSession::EventReady(TRequestStatus* aStatus) {
  std::lock_guard lock(CWsServer::Instance().iLock);
  *aStatus = KRequestPending;
  iState->iEventStatus = aStatus;
  if (!iState->iEvents.empty()) iState->Complete(iState->iEventStatus, KErrNone);
}

void RWsSession::EventReadyCancel() {
  std::lock_guard lock(CWsServer::Instance().iLock);
  if (iState && iState->iEventStatus) iState->Complete(iState->iEventStatus, KErrCancel);
}

void RWsSession::GetEvent(TWsEvent& aEvent) {
  std::lock_guard lock(CWsServer::Instance().iLock);
  // An empty queue yields a default event: type EEventNull, handle 0.
  if (iState->iEvents.empty()) {
    aEvent = TWsEvent();
    return;
  }
  // Events come out in the order they were queued.
  aEvent = iState->iEvents.front().iEvent;
  iState->iEvents.pop_front();
}

void RWsSession::RedrawReady(TRequestStatus* aStatus) {
  *aStatus = KRequestPending;
  iState->iRedrawStatus = aStatus;
  iState->RedrawChanged();
}

void RWsSession::RedrawReadyCancel() {
  if (iState && iState->iRedrawStatus) iState->Complete(iState->iRedrawStatus, KErrCancel);
}

void RWsSession::GetRedraw(TWsRedrawEvent& aEvent) {
  // Reset first, so the caller sees handle 0 when no window needs redrawing.
  aEvent = TWsRedrawEvent();
  if (CWsNode* node = iState->NextToRedraw()) {
    aEvent.iHandle = node->iClientHandle;
    aEvent.iRect = node->iInvalid;
    // The invalid rectangle is handed over and cleared, so the window is not reported again until
    // something invalidates it.
    node->iInvalid = TRect();
  }
}

TPoint RWsSession::PointerCursorPosition() const { return CWsServer::Instance().iPointerPosition; }

// Raw pointer types map one to one onto pointer event types; a raw type missing from the table,
// such as ENone, produces nothing.
void RWsSession::SimulateRawEvent(TRawEvent aEvent) {
  static const struct {
    TRawEvent::TType iRaw;
    TPointerEvent::TType iPointer;
  } KPointerTypes[] = {
      {TRawEvent::EPointerMove, TPointerEvent::EMove},    {TRawEvent::EButton1Down, TPointerEvent::EButton1Down},
      {TRawEvent::EButton1Up, TPointerEvent::EButton1Up}, {TRawEvent::EButton2Down, TPointerEvent::EButton2Down},
      {TRawEvent::EButton2Up, TPointerEvent::EButton2Up}, {TRawEvent::EButton3Down, TPointerEvent::EButton3Down},
      {TRawEvent::EButton3Up, TPointerEvent::EButton3Up},
  };
  if (aEvent.Type() == TRawEvent::EKeyDown || aEvent.Type() == TRawEvent::EKeyUp) {
    // A raw key carries only its scan code: character 0, no modifiers, no repeats, and it gives a
    // key-down or key-up event, never EEventKey.
    TKeyEvent key = {0, aEvent.ScanCode(), 0, 0};
    CWsServer::Instance().Key(aEvent.Type() == TRawEvent::EKeyDown ? EEventKeyDown : EEventKeyUp, key);
    return;
  }
  // The raw types in the table are distinct, so at most one pointer event is produced.
  for (const auto& type : KPointerTypes) {
    if (type.iRaw == aEvent.Type()) CWsServer::Instance().Pointer(type.iPointer, aEvent.Pos());
  }
}

void RWsSession::SetPointerCursorPosition(const TPoint& aPosition) {
  // Takes the same path as a raw EPointerMove at that position.
  CWsServer::Instance().Pointer(TPointerEvent::EMove, aPosition);
}

void RWsSession::GetDoubleClickSettings(TTimeIntervalMicroSeconds32& aInterval, TInt& aDistance) const {
  aInterval = CWsServer::Instance().iDoubleClickInterval;
  aDistance = CWsServer::Instance().iDoubleClickDistance;
}

TInt RWsSession::SetDoubleClick(const TTimeIntervalMicroSeconds32& aInterval, TInt aDistance) {
  // The values are stored without checks; any interval or distance is accepted.
  CWsServer::Instance().iDoubleClickInterval = aInterval;
  CWsServer::Instance().iDoubleClickDistance = aDistance;
  return KErrNone;
}

// Unlike a raw key, this yields EEventKey, the character event, with the fields exactly as given.
void RWsSession::SimulateKeyEvent(TKeyEvent aEvent) { CWsServer::Instance().Key(EEventKey, aEvent); }

// ---- nodes

void RWindowTreeNode::Close() {
  // The handle is nulled, so later calls through it fall into the null-node checks and do nothing.
  delete iNode;
  iNode = nullptr;
}

TInt RWindowTreeNode::FullOrdinalPosition() const {
  // KErrNotFound for a handle never constructed or a node without a parent.
  if (!iNode || !iNode->iParent) return KErrNotFound;
  const std::vector<CWsNode*>& siblings = iNode->iParent->iChildren;
  // The index among all siblings, front 0, whatever their priority.
  return TInt(std::find(siblings.begin(), siblings.end(), iNode) - siblings.begin());
}

TInt RWindowTreeNode::OrdinalPosition() const {
  const TInt full = FullOrdinalPosition();
  if (full < 0) return full;
  TInt position = 0;
  // Counts only earlier siblings of the same priority. Example: sibling priorities [5, 0, 0, this
  // 0] give full 3 and position 2.
  for (TInt i = 0; i < full; ++i) position += iNode->iParent->iChildren[i]->iPriority == iNode->iPriority;
  return position;
}

TInt RWindowTreeNode::OrdinalPriority() const { return iNode ? iNode->iPriority : 0; }

void RWindowTreeNode::SetOrdinalPosition(TInt aPos) { SetOrdinalPosition(aPos, OrdinalPriority()); }

void RWindowTreeNode::SetOrdinalPosition(TInt aPos, TInt aOrdinalPriority) {
  // Nodes without a parent, or handles without a node, are left alone.
  if (!iNode || !iNode->iParent) return;
  CWsNode* parent = iNode->iParent;
  // iParent is set again after the insert, whatever Detach leaves in it.
  iNode->Detach();
  iNode->iPriority = aOrdinalPriority;
  std::vector<CWsNode*>& siblings = parent->iChildren;
  // Children are kept in falling priority, so first is the first sibling of this priority or lower
  // and end the first strictly lower: [first, end) is the run of equal priority.
  auto first = std::find_if(siblings.begin(), siblings.end(), [aOrdinalPriority](const CWsNode* aSibling) {
    return aSibling->iPriority <= aOrdinalPriority;
  });
  auto end = std::find_if(first, siblings.end(), [aOrdinalPriority](const CWsNode* aSibling) {
    return aSibling->iPriority < aOrdinalPriority;
  });
  // Example: priorities [10, 0, 0, -5], new priority 0 and aPos 1 insert at index 2; aPos 5 or -1
  // inserts at index 3, behind the zeros.
  auto at = aPos < 0 || aPos > end - first ? end : first + aPos;
  siblings.insert(at, iNode);
  iNode->iParent = parent;
}

TUint32 RWindowTreeNode::ClientHandle() const { return iNode ? iNode->iClientHandle : 0; }

TInt RWindowGroup::Construct(TUint32 aClientHandle, TBool aIsFocusable) {
  // A group needs a connected session.
  if (!iSession || !iSession->iState) return KErrBadHandle;
  iNode = new CWsNode(CWsNode::EGroup, iSession->iState, aClientHandle);
  if (!iNode) return KErrNoMemory;
  iNode->iFocusable = aIsFocusable;
  std::lock_guard lock(CWsServer::Instance().iLock);
  // The pre-increment makes identifiers grow with each group constructed, so a closed group's
  // identifier is not handed out again.
  iNode->iIdentifier = ++CWsServer::Instance().iLastIdentifier;
  CWsServer::Instance().AddNode(iNode);
  CWsServer::Instance().iRoot.Insert(iNode);
  return KErrNone;
}

void RWindowGroup::EnableReceiptOfFocus(TBool aState) {
  if (iNode) iNode->iFocusable = aState;
}

// ---- windows

TInt RWindow::Construct(const RWindowTreeNode& aParent, TUint32 aClientHandle) {
  // The parent must be a constructed window or group.
  if (!iSession || !iSession->iState || !aParent.iNode) return KErrBadHandle;
  iNode = new CWsNode(CWsNode::EWindow, iSession->iState, aClientHandle);
  if (!iNode) return KErrNoMemory;
  CWsServer::Instance().AddNode(iNode);
  aParent.iNode->Insert(iNode);
  return KErrNone;
}

void RWindowBase::Activate() {
  // A second Activate does nothing, so it does not invalidate the window again.
  if (!iNode || iNode->iActivated) return;
  iNode->iActivated = ETrue;
  // Right after Construct the size is 0, so this rectangle is empty until a size is set.
  iNode->Invalidate(TRect(iNode->iSize));
}

TPoint RWindowBase::Position() const { return iNode ? iNode->iPosition : TPoint(); }

TPoint RWindowBase::AbsPosition() const { return iNode ? iNode->AbsPosition() : TPoint(); }

TSize RWindowBase::Size() const { return iNode ? iNode->iSize : TSize(); }

void RWindowBase::SetPosition(const TPoint& aPos) {
  if (iNode) iNode->iPosition = aPos;
}

TInt RWindowBase::SetSizeErr(const TSize& aSize) {
  if (!iNode) return KErrBadHandle;
  // Example: (-5, 10) becomes (0, 10).
  const TSize size(std::max(aSize.iWidth, 0), std::max(aSize.iHeight, 0));
  // The same size with a backing store in place changes nothing, keeping pixels and invalid
  // region; the first call always creates a store, even for size 0.
  if (size == iNode->iSize && iNode->iBacking) return KErrNone;
  CFbsBitmap* backing = new CFbsBitmap;
  if (!backing) return KErrNoMemory;
  const TInt error = backing->Create(size, EColor64K);
  if (error != KErrNone) {
    delete backing;
    return error;
  }
  // The old pixels are kept at the top-left; the rest starts white.
  CFbsBitGc* gc = CWsServer::Instance().iGc;
  // The server's shared bitmap context does the copying.
  gc->ActivateBitmap(backing);
  gc->SetBrushColor(KRgbWhite);
  gc->Clear();
  // A larger store keeps the old pixels at the top-left with white around them; a smaller one
  // crops them.
  gc->BitBlt(TPoint(), iNode->iBacking);
  // Contexts drawing into the old store are detached before it is deleted just below.
  iNode->DeactivateGcs();
  delete iNode->iBacking;
  iNode->iBacking = backing;
  iNode->iSize = size;
  // The old invalid region is dropped, then the whole new size is made invalid.
  iNode->iInvalid = TRect();
  iNode->Invalidate(TRect(size));
  return KErrNone;
}

TInt RWindowBase::SetExtentErr(const TPoint& aPos, const TSize& aSize) {
  // The position changes even when the resize fails.
  SetPosition(aPos);
  return SetSizeErr(aSize);
}

void RWindowBase::SetVisible(TBool aState) {
  if (!iNode) return;
  iNode->iVisible = aState;
  // Showing the window asks its session to look for redraws again; hiding leaves the invalid
  // region as it is.
  if (aState && iNode->iSession) iNode->iSession->RedrawChanged();
}

void RWindowBase::SetShadowHeight(TInt aHeight) {
  if (iNode) iNode->iShadowHeight = aHeight;
}

TInt RWindowBase::ShadowHeight() const { return iNode ? iNode->iShadowHeight : 0; }

void RWindowBase::PointerFilter(TUint32 aFilter, TUint32 aValue) {
  // Bits set in aFilter select what changes; aValue supplies them. Example: current 0x3, aFilter
  // 0x2, aValue 0 gives 0x1.
  if (iNode) iNode->iPointerFilter = (iNode->iPointerFilter & ~aFilter) | (aValue & aFilter);
}

void RWindowBase::SetPointerGrab(TBool aState) {
  if (iNode) iNode->iGrab = aState;
}

void RWindowBase::SetPointerCapture(TInt aFlags) {
  if (!iNode) return;
  CWsServer& server = CWsServer::Instance();
  iNode->iCapture = aFlags;
  if (aFlags & ECaptureFlagEnabled) {
    // The server keeps one capturing window: the latest to enable capture replaces any other, and
    // disabling clears it only when this window holds it.
    server.iCapturing = iNode;
  } else if (server.iCapturing == iNode) {
    server.iCapturing = nullptr;
  }
}

TInt RWindowBase::AllocPointerMoveBuffer(TInt aMaxPoints, TUint) {
  if (!iNode) return KErrBadHandle;
  // A size of 0 is accepted.
  if (aMaxPoints < 0) return KErrArgument;
  iNode->iMoveBufferMax = aMaxPoints;
  // Earlier points and the ready flag are cleared, so the next point kept can queue a fresh
  // EEventPointerBufferReady.
  iNode->iMoveBuffer.clear();
  iNode->iBufferReadyQueued = EFalse;
  return KErrNone;
}

void RWindowBase::FreePointerMoveBuffer() {
  if (!iNode) return;
  // Freeing also disables the buffer, so moves are queued again.
  iNode->iMoveBufferMax = 0;
  iNode->iMoveBufferEnabled = EFalse;
  iNode->iMoveBuffer.clear();
}

void RWindowBase::EnablePointerMoveBuffer() {
  if (iNode) iNode->iMoveBufferEnabled = ETrue;
}

void RWindowBase::DisablePointerMoveBuffer() {
  if (iNode) iNode->iMoveBufferEnabled = EFalse;
}

void RWindowBase::DiscardPointerMoveBuffer() {
  if (!iNode) return;
  iNode->iMoveBuffer.clear();
  iNode->iBufferReadyQueued = EFalse;
}

TInt RWindowBase::RetrievePointerMoveBuffer(TDes8& aBuf) {
  if (!iNode) return KErrBadHandle;
  // As many points as fit, at most as many as are kept. Example: MaxLength 20 with 8-byte TPoints
  // holds 2, so 2 of 5 kept points are copied and the other 3 are lost to the clear below.
  const TInt count = std::min<TInt>(aBuf.MaxLength() / TInt(sizeof(TPoint)), TInt(iNode->iMoveBuffer.size()));
  TPoint* points = reinterpret_cast<TPoint*>(const_cast<TUint8*>(aBuf.Ptr()));
  std::copy_n(iNode->iMoveBuffer.begin(), count, points);
  aBuf.SetLength(count * TInt(sizeof(TPoint)));
  iNode->iMoveBuffer.clear();
  // Clearing the flag lets the next point kept queue a new ready event.
  iNode->iBufferReadyQueued = EFalse;
  return count;
}

TPoint RWindowBase::InquireOffset(const RWindowTreeNode& aWindow) const {
  if (!iNode || !aWindow.iNode) return TPoint();
  // Example: this window at (30, 40) on the screen and aWindow at (10, 10) give (20, 30).
  return AbsPosition() - aWindow.iNode->AbsPosition();
}

void RWindow::Invalidate() {
  if (iNode) iNode->Invalidate(TRect(iNode->iSize));
}

void RWindow::Invalidate(const TRect& aRect) {
  if (iNode) iNode->Invalidate(aRect);
}

void RWindow::BeginRedraw() {
  // Redraws the whole window.
  if (iNode) BeginRedraw(TRect(iNode->iSize));
}

void RWindow::SetBackgroundColor(TRgb aColor) {
  if (iNode) iNode->iBackgroundColor = aColor;
}

// The bounding rectangle of the invalid parts stays invalid unless the
// redrawn part covers it. What the window showed there before goes: the
// part starts from the window's background, as on the phone.
void RWindow::BeginRedraw(const TRect& aRect) {
  if (!iNode) return;
  TRect fill = aRect;
  // The fill is clipped to the window; a rectangle wholly outside it fills nothing but still
  // starts the redraw.
  if (iNode->iBacking && fill.Intersects(TRect(iNode->iSize))) {
    fill.Intersection(TRect(iNode->iSize));
    CFbsBitGc* gc = CWsServer::Instance().iGc;
    gc->ActivateBitmap(iNode->iBacking);
    gc->SetBrushColor(iNode->iBackgroundColor);
    gc->Clear(fill);
    // Releases the shared context from the backing store.
    gc->ActivateBitmap(nullptr);
  }
  iNode->iInRedraw = ETrue;
  // The unclipped rectangle is kept; CWindowGc::Activate uses it as the drawing limit.
  iNode->iRedrawRect = aRect;
  TRect covered = aRect;
  if (!iNode->iInvalid.IsEmpty() && covered.Intersects(iNode->iInvalid)) {
    covered.Intersection(iNode->iInvalid);
    // Example: invalid (0,0)-(100,100) redrawn as (0,0)-(50,100) stays invalid whole; redrawn as
    // (-10,-10)-(200,200) it is cleared.
    if (covered == iNode->iInvalid) iNode->iInvalid = TRect();
  }
}

void RWindow::EndRedraw() {
  // Ending a redraw leaves the invalid region alone.
  if (iNode) iNode->iInRedraw = EFalse;
}

// ---- screen device

TDisplayMode CWsScreenDevice::DisplayMode() const { return EColor64K; }

// The size of the server's screen bitmap.
TSize CWsScreenDevice::SizeInPixels() const { return CWsServer::Instance().iScreen.SizeInPixels(); }

TInt CWsScreenDevice::CreateContext(CGraphicsContext*& aGc) {
  CWindowGc* gc = nullptr;
  const TInt error = CreateContext(gc);
  // On failure aGc is left null.
  aGc = gc;
  return error;
}

TInt CWsScreenDevice::CreateContext(CWindowGc*& aGc) {
  aGc = new CWindowGc(this);
  if (!aGc) return KErrNoMemory;
  const TInt error = aGc->Construct();
  if (error != KErrNone) {
    delete aGc;
    // On failure the caller gets null, never a half-built context.
    aGc = nullptr;
  }
  return error;
}

TInt CWsScreenDevice::CopyScreenToBitmap(const CFbsBitmap* aBitmap) const {
  return CopyScreenToBitmap(aBitmap, TRect(SizeInPixels()));
}

TInt CWsScreenDevice::CopyScreenToBitmap(const CFbsBitmap* aBitmap, const TRect& aRect) const {
  // Needs a bitmap that has pixel data.
  if (!aBitmap || !aBitmap->DataAddress()) return KErrArgument;
  CWsServer& server = CWsServer::Instance();
  // The screen is composed from the windows first, so the copy shows their current state.
  server.Compose();
  server.iGc->ActivateBitmap(const_cast<CFbsBitmap*>(aBitmap));
  // aRect of the screen lands at the bitmap's top-left.
  server.iGc->BitBlt(TPoint(), &server.iScreen, aRect);
  return KErrNone;
}

// ---- window graphics context

CWindowGc::CWindowGc(CWsScreenDevice* aDevice) : iDevice(aDevice), iWindow(nullptr) {}

// Leaves the window's list of active contexts without a pointer to this context.
CWindowGc::~CWindowGc() { Deactivate(); }

TInt CWindowGc::Construct() { return KErrNone; }

void CWindowGc::Activate(RDrawableWindow& aWindow) {
  // Switching windows first takes the context off the old window's list.
  Deactivate();
  iWindow = aWindow.iNode;
  if (!iWindow) return;
  // Listed so that a resize can detach the context before freeing the store it draws into.
  iWindow->iActiveGcs.push_back(this);
  ActivateBitmap(iWindow->iBacking);
  // Only a context activated during a redraw gets the limit; activating outside one draws anywhere
  // in the store.
  if (iWindow->iInRedraw) SetDrawLimit(iWindow->iRedrawRect);
}

// A window closed while the context was active on it leaves the context
// drawing nowhere.
void CWindowGc::Deactivate() {
  // Removes every entry for this context from the window's list.
  if (iWindow) std::erase(iWindow->iActiveGcs, this);
  iWindow = nullptr;
  ActivateBitmap(nullptr);
}
