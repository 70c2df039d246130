// Tasks: running applications, known by their window groups.
#ifndef APGTASK_H
#define APGTASK_H

#include <e32base.h>
#include <w32std.h>

// The first byte of the data of the user event that carries it.
enum TApaSystemEvent {
  EApaSystemEventShutdown = 1,
  EApaSystemEventBackupStarting,
  EApaSystemEventBackupComplete,
  EApaSystemEventBroughtToForeground,
};

// One running application: its window group.
class TApaTask {
public:
  explicit TApaTask(RWsSession& aWs) : iWs(aWs), iWgId(0) {}
  void SetWgId(TInt aWgId) { iWgId = aWgId; }
  TInt WgId() const { return iWgId; }
  TBool Exists() const;
  TThreadId ThreadId() const;
  // Moves the task's window group to the front.
  void BringToForeground();
  void SendToBackground();
  // Sends the group a user event whose first data byte is the event.
  void SendSystemEvent(TApaSystemEvent aEvent);
  // Asks the application to end: the shutdown event.
  void EndTask();
  // Ends the task's process at once. All tasks of the emulator belong to
  // this process (the window server is one per process): KillTask of an
  // existing task ends this process with exit reason 0, after the standard
  // streams are flushed. Tests can take the end over (TApaTaskTestHook).
  void KillTask();

private:
  RWsSession& iWs;
  TInt iWgId;
};

// The running applications, front first.
class TApaTaskList {
public:
  explicit TApaTaskList(RWsSession& aWs) : iWs(aWs) {}
  // The front-most task whose document name is exactly aDocName; a task
  // with window group 0 (which does not exist) when there is none.
  TApaTask FindDoc(const TDesC16& aDocName);
  TApaTask FindApp(TUid aAppUid);

private:
  RWsSession& iWs;
};

// Test hook: what KillTask does in place of ending the process.
class TApaTaskTestHook {
public:
  typedef void (*TKillHandler)(TInt aWgId);
  // Null restores the end of the process.
  static void SetKillHandler(TKillHandler aHandler);
};

#endif
