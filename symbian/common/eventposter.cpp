// The event poster: the event queue and its sleeper, the hand-off to a
// requesting Java thread, the widget registry with its reader/writer locks,
// the event factories and the input translations.
#include "eventposter.h"

#include <callbacks.h>
#include <connection.h>
#include <eventrunnable.h>
#include <tavoclientsession.h>

#include "uiqkeyeventhandler.h"
#include "widgetpeer.h"

#include <array>
#include <iterator>

namespace {

// The read locks one thread holds on one widget.
struct TReadLock {
  TUint32 iThreadId;
  TInt iCount;
};

TUint32 CurrentThreadId() { return RThread().Id(); }

// One row of the key table: a Java key code, the platform key code
// (TKeyCode) and the platform's standard scan code.
struct TKeyRow {
  TInt iJavaKeyCode;
  TInt iKeyCode;
  TInt iScanCode;
};

// A run of rows whose codes count up together from the first row; a
// platform key code of 0 stays 0.
struct TKeyRun {
  TKeyRow iFirst;
  TInt iRows;
};

constexpr TKeyRun KKeyRuns[] = {
    {{1002, 0x000D, 0x03}, 1},   // Enter
    {{1000, 0x0008, 0x01}, 1},   // Backspace
    {{1001, 0x0009, 0x02}, 1},   // Tab
    {{1006, 0xF801, 0x07}, 1},   // Pause
    {{1020, 0xF813, 0x1A}, 1},   // Caps Lock
    {{1003, 0x001B, 0x04}, 1},   // Escape
    {{1009, 0xF804, 0x0A}, 1},   // Page Up
    {{1010, 0xF805, 0x0B}, 1},   // Page Down
    {{1008, 0xF803, 0x09}, 1},   // End
    {{1007, 0xF802, 0x08}, 1},   // Home
    {{1013, 0xF807, 0x0E}, 1},   // Left arrow
    {{1015, 0xF809, 0x10}, 1},   // Up arrow
    {{1014, 0xF808, 0x0F}, 1},   // Right arrow
    {{1016, 0xF80A, 0x11}, 1},   // Down arrow
    {{1012, 0x007F, 0x0D}, 1},   // Delete
    {{1021, 0xF814, 0x1B}, 1},   // Num Lock
    {{1022, 0xF815, 0x1C}, 1},   // Scroll Lock
    {{1023, 0xF816, 0x60}, 24},  // F1 to F24
    {{1005, 0xF800, 0x06}, 1},   // Print Screen
    {{1011, 0xF806, 0x0C}, 1},   // Insert
    {{1062, 0xF83A, 0x9F}, 1},   // Help
    {{1017, 0xF80B, 0x12}, 1},   // Left Shift
    {{1017, 0xF80C, 0x13}, 1},   // Right Shift
    {{1018, 0xF80D, 0x14}, 1},   // Left Alt
    {{1018, 0xF80E, 0x15}, 1},   // Right Alt
    {{1019, 0xF80F, 0x16}, 1},   // Left Ctrl
    {{1019, 0xF810, 0x17}, 1},   // Right Ctrl
    {{1071, 0, 0x84}, 1},        // keypad slash
    {{1067, 0, 0x85}, 1},        // keypad asterisk
    {{1069, 0, 0x86}, 1},        // keypad minus
    {{1068, 0, 0x87}, 1},        // keypad plus
    {{1082, 0x000D, 0x88}, 1},   // keypad Enter
    {{1073, 0, 0x89}, 9},        // keypad 1 to 9
    {{1072, 0, 0x92}, 1},        // keypad 0
    {{1070, 0, 0x93}, 1},        // keypad decimal point
    {{1015, 0xF843, 0xA5}, 1},   // device key 1, Java up
    {{1016, 0xF844, 0xA6}, 1},   // device key 2, Java down
    {{1018, 0xF812, 0x19}, 1},   // Right Func, Java Alt
};

const TInt KKeyRows = 69;

constexpr TInt RowsOfRuns() {
  TInt rows = 0;
  for (const TKeyRun& run : KKeyRuns) {
    rows += run.iRows;
  }
  return rows;
}
static_assert(RowsOfRuns() == KKeyRows);

constexpr std::array<TKeyRow, KKeyRows> KKeyTable = [] {
  std::array<TKeyRow, KKeyRows> rows{};
  std::size_t next = 0;
  for (const TKeyRun& run : KKeyRuns) {
    const TKeyRow& first = run.iFirst;
    for (TInt i = 0; i < run.iRows; ++i) {
      rows[next++] = {first.iJavaKeyCode + i, first.iKeyCode ? first.iKeyCode + i : 0, first.iScanCode + i};
    }
  }
  return rows;
}();

// The first row whose column aColumn holds aValue, null when none does.
const TKeyRow* FindKey(TInt TKeyRow::*aColumn, TInt aValue) {
  for (const TKeyRow& row : KKeyTable) {
    if (row.*aColumn == aValue) {
      return &row;
    }
  }
  return nullptr;
}

// The scan code of the space bar, which has no row.
const TInt KSpaceScanCode = 0x05;
const TInt KJavaSpace = 0x20;

// Platform modifier bits and the Java bits they give.
struct TModifierBit {
  TUint iPlatform;
  TInt iJava;
};
const TModifierBit KModifierBits[] = {
    {EModifierAlt, 1},
    {EModifierShift, 2},
    {EModifierCtrl, 4},
};

// Java button bits: button 1 always, buttons 2 and 3 by the pointer
// state's bits 0x2 and 0x4.
const TInt KJavaButton1 = 0x8;
const TModifierBit KButtonBits[] = {
    {0x2, 0x10},
    {0x4, 0x20},
};

// The Java modifier bit that a Ctrl-button-1 press adds.
const TInt KJavaCtrlButton1 = 0x40;

// Java pointer event types.
enum TJavaPointerType {
  EJavaPointerNone = 0,
  EJavaPointerPress = 1,
  EJavaPointerRelease = 2,
  EJavaPointerMove = 3,
  EJavaPointerEnter = 4,
  EJavaPointerExit = 5,
  EJavaPointerDrag = 6,
};

// What a native pointer kind adds to the Java modifiers.
enum TPointerExtra {
  EExtraNone,
  EExtraCtrlButton1,   // 0x40 with the platform's Ctrl bit
  EExtraButtonsHeld,   // the Java bits of the buttons held
};

struct TPointerKind {
  TJavaPointerType iType;
  TInt iButton;
  TPointerExtra iExtra;
};

// By native kind: the platform's pointer types 0 to 9, then the toolkit's
// own enter (10) and exit (11). Kinds 8, 9 and any beyond give type 0.
const TPointerKind KPointerKinds[] = {
    {EJavaPointerPress, 0x8, EExtraCtrlButton1},  // button 1 down
    {EJavaPointerRelease, 0x8, EExtraNone},       // button 1 up
    {EJavaPointerPress, 0x10, EExtraNone},        // button 2 down
    {EJavaPointerRelease, 0x10, EExtraNone},      // button 2 up
    {EJavaPointerPress, 0x20, EExtraNone},        // button 3 down
    {EJavaPointerRelease, 0x20, EExtraNone},      // button 3 up
    {EJavaPointerDrag, 0, EExtraButtonsHeld},     // drag
    {EJavaPointerMove, 0, EExtraButtonsHeld},     // move
    {EJavaPointerNone, 0, EExtraNone},
    {EJavaPointerNone, 0, EExtraNone},
    {EJavaPointerEnter, 0, EExtraNone},           // pointer entered
    {EJavaPointerExit, 0, EExtraNone},            // pointer left
};

// The Java button bits of the buttons held after a pointer event of type
// aLastType: the button that went down, none after anything else. The
// pointer state passed to the button mask names the held buttons 2 and 3
// by bits 0x2 and 0x4; button 1 is implied.
TInt JavaButtonsHeld(long aLastType) {
  switch (aLastType) {
    case TPointerEvent::EButton1Down:
      return CEventPoster::convertToJavaButtonMask(0);
    case TPointerEvent::EButton2Down:
      return CEventPoster::convertToJavaButtonMask(0x2);
    case TPointerEvent::EButton3Down:
      return CEventPoster::convertToJavaButtonMask(0x4);
    default:
      return 0;
  }
}

}  // namespace

// One registered widget with its read locks: the total and those of each
// thread, so that the requesting thread's own locks can be told apart.
class CEventPoster::WidgetLookupNode {
public:
  explicit WidgetLookupNode(CWidgetPeer* aWidget) : widget(aWidget), next(nullptr), readerCount(0) {}
  ~WidgetLookupNode() { readers.Close(); }

  // The read locks of thread aThreadId (none for thread 0), its entry's
  // index in aIndex.
  TInt ReadLocksOf(TUint32 aThreadId, TInt* aIndex = nullptr) const {
    for (TInt i = 0; aThreadId != 0 && i < readers.Count(); ++i) {
      if (readers[i].iThreadId == aThreadId) {
        if (aIndex) {
          *aIndex = i;
        }
        return readers[i].iCount;
      }
    }
    return 0;
  }

  CWidgetPeer* widget;
  WidgetLookupNode* next;
  TInt readerCount;
  RArray<TReadLock> readers;
};

CEventPoster::CEventPoster()
    : fConnectionProvider(nullptr),
      fWaitingForEvent(nullptr),
      fFirstEvent(nullptr),
      fLastEvent(nullptr),
      fLookupHead(nullptr),
      fLookupTail(nullptr),
      fKeyEventHandler(nullptr),
      fReadersChanged(nullptr) {}

void CEventPoster::ConstructL() {
  User::LeaveIfError(fLookupMutex.CreateLocal());
  User::LeaveIfError(fEventQueueLock.CreateLocal());
  fKeyEventHandler = new (ELeave) UiqKeyEventHandler(this);
}

CEventPoster::~CEventPoster() {
  delete fKeyEventHandler;
  // A Java thread sleeping for an event must not sleep on.
  if (fWaitingForEvent) {
    fWaitingForEvent->Signal();
    fWaitingForEvent = nullptr;
  }
  EventRunnable* event = fFirstEvent;
  fFirstEvent = fLastEvent = nullptr;
  while (event) {
    EventRunnable* next = event->NextEvent();
    delete event;
    event = next;
  }
  while (WidgetLookupNode* node = fLookupHead) {
    fLookupHead = node->next;
    delete node;
  }
  fLookupMutex.Close();
  fEventQueueLock.Close();
}

void CEventPoster::SetConnectionProvider(const MConnectionProvider* aConnectionProvider) {
  fConnectionProvider = aConnectionProvider;
}

MConnection* CEventPoster::CurrentConnection() const {
  return fConnectionProvider ? fConnectionProvider->getCurrentConnection() : nullptr;
}

// The queue

void CEventPoster::PostEvent(EventRunnable* aEvent) {
  aEvent->setEventPoster(this);
  if (MConnection* connection = CurrentConnection()) {
    // The requesting thread runs the event, and the requests it makes are
    // executed, before Send returns; that thread deletes the event.
    connection->Send(aEvent);
    return;
  }
  fEventQueueLock.Wait();
  if (fLastEvent) {
    aEvent->InsertAfter(fLastEvent);
  } else {
    fFirstEvent = aEvent;
  }
  fLastEvent = aEvent;
  RSemaphore* sleeper = fWaitingForEvent;
  fWaitingForEvent = nullptr;
  fEventQueueLock.Signal();
  // Taken off the registration, the sleeper waits for this signal alone.
  if (sleeper) {
    sleeper->Signal();
  }
}

void CEventPoster::PostWidgetEvent(EventRunnable* aEvent, CallbackTarget* aTarget) {
  // An event without a widget is queued; it is skipped when it runs.
  CWidgetPeer* widget = aTarget ? static_cast<CWidgetPeer*>(Address32::ToAddress(TUint32(getWidgetHandle(aTarget)))) : nullptr;
  if (!aTarget || (widget && !widgetIsValid(widget))) {
    delete aEvent;
    return;
  }
  PostEvent(aEvent);
}

EventRunnable* CEventPoster::NextEvent() {
  fEventQueueLock.Wait();
  EventRunnable* first = fFirstEvent;
  fEventQueueLock.Signal();
  return first;
}

void CEventPoster::RemoveEvent(EventRunnable* aEvent) {
  if (!aEvent) {
    return;
  }
  fEventQueueLock.Wait();
  if (aEvent == fFirstEvent) {
    fFirstEvent = aEvent->NextEvent();
  }
  if (aEvent == fLastEvent) {
    fLastEvent = aEvent->PrevEvent();
  }
  aEvent->Remove();
  fEventQueueLock.Signal();
  delete aEvent;
}

void CEventPoster::WaitForEvent(RSemaphore* aSemaphore) {
  if (!aSemaphore) {
    return;
  }
  fEventQueueLock.Wait();
  const TBool queued = fFirstEvent != nullptr;
  if (!queued) {
    fWaitingForEvent = aSemaphore;
  }
  fEventQueueLock.Signal();
  if (queued) {
    aSemaphore->Signal();
  }
}

void CEventPoster::Wake() {
  fEventQueueLock.Wait();
  RSemaphore* sleeper = fWaitingForEvent;
  fWaitingForEvent = nullptr;
  fEventQueueLock.Signal();
  if (sleeper) {
    sleeper->Signal();
  }
}

// The registry

CallbackTarget* CEventPoster::widgetSetData(CWidgetPeer* aWidget, CallbackTarget* aTarget) {
  // Made before the mutex is taken, so that a failure leaves with nothing
  // held and nothing changed; not needed when the widget is registered.
  WidgetLookupNode* spare = aTarget ? new (ELeave) WidgetLookupNode(aWidget) : nullptr;
  mutexEnter();
  WidgetLookupNode* node = writerLock(aWidget);
  if (!node && aTarget) {
    widgetAdd(spare);
    spare = nullptr;
  } else if (node && !aTarget) {
    widgetRemove(node);
  }
  // No other thread runs a callback of the widget now, and none can start
  // one before the mutex is released.
  CallbackTarget* previous = aWidget->fData;
  aWidget->fData = aTarget;
  mutexExit();
  delete spare;
  return previous;
}

CEventPoster::WidgetLookupNode* CEventPoster::Find(const CWidgetPeer* aWidget,
                                                   WidgetLookupNode** aPrevious) const {
  WidgetLookupNode* previous = nullptr;
  for (WidgetLookupNode* node = fLookupHead; node; previous = node, node = node->next) {
    if (node->widget == aWidget) {
      if (aPrevious) {
        *aPrevious = previous;
      }
      return node;
    }
  }
  return nullptr;
}

void CEventPoster::widgetAdd(WidgetLookupNode* aNode) {
  if (fLookupTail) {
    fLookupTail->next = aNode;
  } else {
    fLookupHead = aNode;
  }
  fLookupTail = aNode;
}

void CEventPoster::widgetRemove(WidgetLookupNode* aNode) {
  WidgetLookupNode* previous = nullptr;
  Find(aNode->widget, &previous);
  if (previous) {
    previous->next = aNode->next;
  } else {
    fLookupHead = aNode->next;
  }
  if (aNode == fLookupTail) {
    fLookupTail = previous;
  }
  // Read locks the requesting thread still holds are released by address
  // later and find no node.
  delete aNode;
}

CEventPoster::WidgetLookupNode* CEventPoster::writerLock(CWidgetPeer* aWidget) {
  // The requesting thread's own read locks do not count: a widget changed
  // from inside its own callback, however deeply its events nest, would
  // wait for itself.
  MConnection* connection = CurrentConnection();
  const TUint32 requester = connection ? connection->getWaitingThreadId() : 0;
  for (;;) {
    WidgetLookupNode* node = Find(aWidget);
    if (!node || node->readerCount == node->ReadLocksOf(requester)) {
      return node;
    }
    WaitForReaders();
  }
}

void CEventPoster::WaitForReaders() {
  TSignal readersChanged;
  TSignal* outer = fReadersChanged;
  fReadersChanged = &readersChanged;
  mutexExit();
  // The readers' callbacks may need requests of their own executed before
  // they can finish.
  if (fConnectionProvider) {
    fConnectionProvider->ServeUntil(readersChanged.status);
  } else {
    readersChanged.WaitFor();
  }
  mutexEnter();
  // A wait nested in a served request has taken the releases meant for an
  // outer one: that one looks again.
  fReadersChanged = nullptr;
  if (outer) {
    outer->Signal(KErrNone);
  }
}

TBool CEventPoster::widgetIsValid(CWidgetPeer* aWidget) {
  mutexEnter();
  const TBool registered = Find(aWidget) != nullptr;
  mutexExit();
  return registered;
}

TBool CEventPoster::widgetLockIfValid(CWidgetPeer* aWidget) {
  mutexEnter();
  WidgetLookupNode* node = Find(aWidget);
  const TBool locked = node && readerLock(node);
  mutexExit();
  return locked;
}

void CEventPoster::widgetUnlock(CWidgetPeer* aWidget) {
  mutexEnter();
  if (WidgetLookupNode* node = Find(aWidget)) {
    readerUnlock(node);
  }
  mutexExit();
}

TBool CEventPoster::readerLock(WidgetLookupNode* aNode) {
  // A writer never holds the lock beyond the mutex, so a reader never
  // waits. Without room to count the lock, the event does not run.
  const TUint32 self = CurrentThreadId();
  TInt index;
  if (aNode->ReadLocksOf(self, &index) > 0) {
    ++aNode->readers[index].iCount;
  } else if (aNode->readers.Append(TReadLock{self, 1}) != KErrNone) {
    return EFalse;
  }
  ++aNode->readerCount;
  return ETrue;
}

void CEventPoster::readerUnlock(WidgetLookupNode* aNode) {
  // Only a lock this thread took on this node: a node made for another
  // widget at the same address holds none of this thread's.
  TInt index;
  if (aNode->ReadLocksOf(CurrentThreadId(), &index) == 0) {
    return;
  }
  if (--aNode->readers[index].iCount == 0) {
    aNode->readers.Remove(index);
  }
  --aNode->readerCount;
  if (TSignal* writer = fReadersChanged) {
    fReadersChanged = nullptr;
    writer->Signal(KErrNone);
  }
}

// The factories

template <typename... TArgs>
TInt CEventPoster::PostIntegerEvent(CallbackTarget* aTarget, void (*aCallback)(CallbackTarget*, TArgs...),
                                    TArgs... aArgs) {
  if (!aTarget) {
    return 0;
  }
  PostWidgetEvent(new (ELeave) IntegerCallbackRunnable(aTarget, aCallback, aArgs...), aTarget);
  return 1;
}

TInt CEventPoster::postButtonActionEvent(CallbackTarget* aTarget) {
  return PostIntegerEvent(aTarget, &ButtonCallback);
}

TInt CEventPoster::postListEvent(CallbackTarget* aTarget, long aIndex, long aType) {
  return PostIntegerEvent(aTarget, &ListCallback, TInt(aIndex), TInt(aType));
}

TInt CEventPoster::postWindowEvent(CallbackTarget* aTarget, int aEvent) {
  return PostIntegerEvent(aTarget, &ShellCallback, aEvent);
}

TInt CEventPoster::postScrollbarEvent(CallbackTarget* aTarget, long aValue, long aType) {
  return PostIntegerEvent(aTarget, &ScrollbarCallback, TInt(aValue), TInt(aType));
}

TInt CEventPoster::postChoiceEvent(CallbackTarget* aTarget, long aIndex) {
  return PostIntegerEvent(aTarget, &ChoiceCallback, TInt(aIndex));
}

TInt CEventPoster::postComponentKeyEvent(CallbackTarget* aTarget, const TKeyEvent& aEvent, TEventCode aType,
                                         int) {
  if (!aTarget) {
    return 0;
  }
  fKeyEventHandler->handleEvent(aTarget, aEvent, aType);
  return 1;
}

TInt CEventPoster::postTextChangedEvent(CallbackTarget* aTarget) {
  return PostIntegerEvent(aTarget, &TextModifyCallback);
}

TInt CEventPoster::postComponentMouseEvent(CallbackTarget* aTarget, long aKind, long aX, long aY,
                                           unsigned int aModifiers, long aPointerState) {
  const TPointerKind none = {EJavaPointerNone, 0, EExtraNone};
  const TPointerKind& kind =
      aKind >= 0 && aKind < long(std::size(KPointerKinds)) ? KPointerKinds[aKind] : none;
  TInt modifiers = convertToJavaModifiers(aModifiers);
  switch (kind.iExtra) {
    case EExtraCtrlButton1:
      if (aModifiers & EModifierCtrl) {
        modifiers |= KJavaCtrlButton1;
      }
      break;
    case EExtraButtonsHeld:
      modifiers |= JavaButtonsHeld(aPointerState);
      break;
    case EExtraNone:
      break;
  }
  return PostIntegerEvent(aTarget, &PointerCallback, TInt(kind.iType), TInt(aX), TInt(aY), kind.iButton,
                          modifiers);
}

TInt CEventPoster::postMenuSelectionEvent(CallbackTarget* aTarget, long aModifiers) {
  return PostIntegerEvent(aTarget, &MenuSelectionCallback, convertToJavaModifiers(TUint(aModifiers)));
}

TInt CEventPoster::postComponentFocusEvent(CallbackTarget* aTarget, int aType) {
  return PostIntegerEvent(aTarget, &FocusCallback, aType);
}

TInt CEventPoster::postComponentPaintEvent(CallbackTarget* aTarget, long aX, long aY, long aWidth,
                                           long aHeight) {
  return PostIntegerEvent(aTarget, &PaintCallback, TInt(aX), TInt(aY), TInt(aWidth), TInt(aHeight));
}

TInt CEventPoster::postComponentResizeEvent(CallbackTarget* aTarget, long aWidth, long aHeight) {
  return PostIntegerEvent(aTarget, &ShellResizeCallback, TInt(aWidth), TInt(aHeight));
}

TInt CEventPoster::postComponentMoveEvent(CallbackTarget* aTarget, long aX, long aY) {
  return PostIntegerEvent(aTarget, &ShellMoveCallback, TInt(aX), TInt(aY));
}

TInt CEventPoster::postDisplayTimerEvent(int aDisplayHandle, int aTimerId) {
  DisplayTimerRunnable* event = nullptr;
  TRAPD(error, event = new (ELeave) DisplayTimerRunnable(aDisplayHandle, aTimerId));
  if (error != KErrNone) {
    return 0;
  }
  PostEvent(event);
  return 1;
}

TInt CEventPoster::postComboEvent(CallbackTarget* aTarget, int aType) {
  return PostIntegerEvent(aTarget, &ComboCallback, aType);
}

// The translations

int CEventPoster::convertToNativeKeyCode(int aJavaKeyCode) {
  const TKeyRow* row = FindKey(&TKeyRow::iJavaKeyCode, aJavaKeyCode);
  return row ? row->iKeyCode : 0;
}

int CEventPoster::convertToNativeScanCode(int aJavaKeyCode) {
  const TKeyRow* row = FindKey(&TKeyRow::iJavaKeyCode, aJavaKeyCode);
  return row ? row->iScanCode : 0;
}

int CEventPoster::convertToJavaKeyCode(int aScanCode) {
  if (const TKeyRow* row = FindKey(&TKeyRow::iScanCode, aScanCode)) {
    return row->iJavaKeyCode;
  }
  return aScanCode == KSpaceScanCode ? KJavaSpace : aScanCode;
}

int CEventPoster::convertToJavaKeyCode2(int aKeyCode) {
  const TKeyRow* row = FindKey(&TKeyRow::iKeyCode, aKeyCode);
  return row ? row->iJavaKeyCode : aKeyCode;
}

int CEventPoster::convertToJavaModifiers(unsigned int aModifiers) {
  TInt java = 0;
  for (const TModifierBit& bit : KModifierBits) {
    if (aModifiers & bit.iPlatform) {
      java |= bit.iJava;
    }
  }
  return java;
}

int CEventPoster::convertToJavaButtonMask(long aPointerState) {
  TInt java = KJavaButton1;
  for (const TModifierBit& bit : KButtonBits) {
    if (TUint(aPointerState) & bit.iPlatform) {
      java |= bit.iJava;
    }
  }
  return java;
}
