// TApaTask and TApaTaskList over the window server's groups.
#include <apgtask.h>
#include <apgwgnam.h>

#include <unistd.h>

#include <cstdio>

namespace {

// Null makes KillTask end the process; SetKillHandler replaces it.
TApaTaskTestHook::TKillHandler gKillHandler = nullptr;

// Each group's name, front first, until aMatch says it is the one.
template <class TMatch> TInt FindGroup(RWsSession& aWs, TMatch aMatch) {
  RArray<TInt> groups;
  if (aWs.WindowGroupList(&groups) != KErrNone) {
    groups.Close();
    // An unreadable list gives 0, the same answer as no match.
    return 0;
  }
  TInt found = 0;
  // Stops at the first match, so the front-most matching group wins.
  for (TInt i = 0; i < groups.Count() && !found; ++i) {
    CApaWindowGroupName* name = nullptr;
    // A group whose name cannot be read is skipped; name stays null, and deleting null does
    // nothing.
    TRAPD(error, name = CApaWindowGroupName::NewL(aWs, groups[i]));
    if (error == KErrNone && aMatch(*name)) {
      found = groups[i];
    }
    delete name;
  }
  groups.Close();
  return found;
}

}  // namespace

TBool TApaTask::Exists() const {
  TThreadId thread;
  // Group 0 never exists; any other id needs a client thread the window server knows.
  return iWgId != 0 && iWs.GetWindowGroupClientThreadId(iWgId, thread) == KErrNone;
}

TThreadId TApaTask::ThreadId() const {
  TThreadId thread;
  // A default TThreadId when the window server cannot give the group's thread.
  return iWs.GetWindowGroupClientThreadId(iWgId, thread) == KErrNone ? thread : TThreadId();
}

void TApaTask::BringToForeground() { iWs.SetWindowGroupOrdinalPosition(iWgId, 0); }

void TApaTask::SendToBackground() { iWs.SetWindowGroupOrdinalPosition(iWgId, -1); }

void TApaTask::SendSystemEvent(TApaSystemEvent aEvent) {
  TWsEvent event;
  event.SetType(EEventUser);
  event.EventData()[0] = TUint8(aEvent);
  iWs.SendEventToWindowGroup(iWgId, event);
}

void TApaTask::EndTask() { SendSystemEvent(EApaSystemEventShutdown); }

void TApaTask::KillTask() {
  if (!Exists()) {
    return;
  }
  if (gKillHandler) {
    gKillHandler(iWgId);
    return;
  }
  // _exit flushes no C streams itself, so pending output is written first.
  std::fflush(nullptr);
  _exit(0);
}

TApaTask TApaTaskList::FindDoc(const TDesC16& aDocName) {
  TApaTask task(iWs);
  // Whole-descriptor comparison: length and case must match exactly.
  task.SetWgId(FindGroup(iWs, [&aDocName](const CApaWindowGroupName& aName) { return aName.DocName() == aDocName; }));
  return task;
}

TApaTask TApaTaskList::FindApp(TUid aAppUid) {
  TApaTask task(iWs);
  task.SetWgId(FindGroup(iWs, [aAppUid](const CApaWindowGroupName& aName) { return aName.AppUid() == aAppUid; }));
  return task;
}

void TApaTaskTestHook::SetKillHandler(TKillHandler aHandler) { gKillHandler = aHandler; }
