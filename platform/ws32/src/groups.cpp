// Window groups by identifier: their names, their threads, their place and
// the events that clients send them.
#include "server.h"

namespace {

// A linear search over every node; identifier 0 never matches, so a handle never constructed never
// finds a group.
CWsNode* GroupById(TInt aIdentifier) {
  for (CWsNode* node : CWsServer::Instance().iNodes) {
    if (node->iKind == CWsNode::EGroup && node->iIdentifier == aIdentifier && aIdentifier != 0) return node;
  }
  return nullptr;
}

}  // namespace

TInt RWindowGroup::Identifier() const { return iNode ? iNode->iIdentifier : 0; }

TInt RWindowGroup::SetName(const TDesC16& aName) {
  if (!iNode) return KErrBadHandle;
  std::lock_guard lock(CWsServer::Instance().iLock);
  // Replaces the whole name with a copy of the descriptor's UTF-16 units.
  iNode->iName.assign(reinterpret_cast<const char16_t*>(aName.Ptr()), aName.Length());
  return KErrNone;
}

TInt RWindowGroup::Name(TDes16& aName) const {
  // A temporary session will do, since the lookup reads only the server's shared state.
  return iNode ? RWsSession().GetWindowGroupNameFromIdentifier(iNode->iIdentifier, aName) : KErrBadHandle;
}

TInt RWsSession::WindowGroupList(RArray<TInt>* aList) const {
  if (!aList) return KErrArgument;
  aList->Reset();
  std::lock_guard lock(CWsServer::Instance().iLock);
  // Every group on the screen in front-to-back order, focusable or not, with or without a session.
  for (const CWsNode* group : CWsServer::Instance().iRoot.iChildren) {
    const TInt error = aList->Append(group->iIdentifier);
    if (error != KErrNone) return error;
  }
  return KErrNone;
}

TInt RWsSession::GetWindowGroupNameFromIdentifier(TInt aIdentifier, TDes16& aName) const {
  std::lock_guard lock(CWsServer::Instance().iLock);
  const CWsNode* group = GroupById(aIdentifier);
  if (!group) return KErrNotFound;
  const TInt length = TInt(group->iName.size());
  // Copies at most MaxLength units. Example: a 12-unit name into a descriptor of 8 copies 8 and
  // answers KErrOverflow.
  aName.Copy(TPtrC16(group->iName.data(), length < aName.MaxLength() ? length : aName.MaxLength()));
  return length > aName.MaxLength() ? KErrOverflow : KErrNone;
}

TInt RWsSession::GetWindowGroupClientThreadId(TInt aIdentifier, TThreadId& aThreadId) const {
  std::lock_guard lock(CWsServer::Instance().iLock);
  const CWsNode* group = GroupById(aIdentifier);
  // A group whose session has closed counts as not found, though it is still on the screen.
  if (!group || !group->iSession) return KErrNotFound;
  aThreadId = group->iSession->iThread.Id();
  return KErrNone;
}

TInt RWsSession::SetWindowGroupOrdinalPosition(TInt aIdentifier, TInt aPosition) {
  std::lock_guard lock(CWsServer::Instance().iLock);
  CWsNode* group = GroupById(aIdentifier);
  if (!group) return KErrNotFound;
  // Through a handle of the node's own kind, which knows how to move it.
  struct TGroupHandle : public RWindowTreeNode {
    explicit TGroupHandle(CWsNode* aNode) { iNode = aNode; }
  } handle(group);
  // Keeps the group's priority, moving it only within its run.
  handle.SetOrdinalPosition(aPosition);
  return KErrNone;
}

TInt RWsSession::SendEventToWindowGroup(TInt aIdentifier, const TWsEvent& aEvent) {
  std::lock_guard lock(CWsServer::Instance().iLock);
  CWsNode* group = GroupById(aIdentifier);
  if (!group || !group->iSession) return KErrNotFound;
  TWsEvent event = aEvent;
  // The receiver sees its own group's client handle, not the sender's.
  event.SetHandle(group->iClientHandle);
  group->iSession->Queue(group, event);
  return KErrNone;
}

TInt RWsSession::GetFocusWindowGroup() const {
  std::lock_guard lock(CWsServer::Instance().iLock);
  for (const CWsNode* group : CWsServer::Instance().iRoot.iChildren) {
    // The first focusable group in front-to-back order.
    if (group->iFocusable) return group->iIdentifier;
  }
  return 0;
}
