// Leaving, trapping and the cleanup stack.
//
// A leave is a C++ exception of one type, XLeaveException. Before it is
// thrown, User::Leave destroys what was pushed on the cleanup stack since
// the innermost TRAP began, while the objects those items refer to still
// exist; the TRAP then catches it and stores the reason.
#ifndef EUSER_LEAVE_H
#define EUSER_LEAVE_H

#include <e32def.h>
#include <e32err.h>
#include <euser/cbase.h>

// Visible from every library, also those built with hidden symbols, so that
// a leave thrown in one is caught in another: the destructor is the key
// function, defined in euser, which thereby owns the one type_info.
class __attribute__((visibility("default"))) XLeaveException {
public:
  explicit XLeaveException(TInt aReason) : iReason(aReason) {}
  virtual ~XLeaveException();
  TInt Reason() const { return iReason; }

private:
  TInt iReason;
};

// One TRAP of the calling thread: the innermost trap and the cleanup stack
// level at which it began.
class TTrap {
public:
  TTrap();
  ~TTrap();
  TTrap(const TTrap&) = delete;
  TTrap& operator=(const TTrap&) = delete;
  // The trapped code returned: what it pushed must have been popped.
  void UnTrap();
  static TTrap* Innermost();
  TInt Mark() const { return iMark; }

private:
  TTrap* iOuter;
  TInt iMark;
};

// Runs aStatement; aResult becomes the code it left with, or KErrNone.
#define TRAP(aResult, aStatement)                  \
  do {                                             \
    TTrap euserTrap_;                              \
    try {                                          \
      aStatement;                                  \
      euserTrap_.UnTrap();                         \
      aResult = KErrNone;                          \
    } catch (const XLeaveException& euserLeave_) { \
      aResult = euserLeave_.Reason();              \
    }                                              \
  } while (0)

#define TRAPD(aResult, aStatement) \
  TInt aResult;                    \
  TRAP(aResult, aStatement)

typedef void (*TCleanupOperation)(TAny* aPtr);

// An operation applied to a pointer when the item is destroyed.
class TCleanupItem {
public:
  TCleanupItem(TCleanupOperation aOperation) : iOperation(aOperation), iPtr(nullptr) {}
  TCleanupItem(TCleanupOperation aOperation, TAny* aPtr) : iOperation(aOperation), iPtr(aPtr) {}
  void Cleanup() const { iOperation(iPtr); }
  TAny* Ptr() const { return iPtr; }

private:
  TCleanupOperation iOperation;
  TAny* iPtr;
};

class CCleanup;

// The calling thread's cleanup stack; a thread needs a CTrapCleanup before
// it pushes (else a panic).
class CleanupStack {
public:
  // Pushing cannot lose the item: when the stack cannot grow, the item is
  // destroyed and PushL leaves with KErrNoMemory.
  static void PushL(TAny* aPtr);   // User::Free
  static void PushL(CBase* aPtr);  // delete
  static void PushL(TCleanupItem aItem);
  // Popping below the innermost trap's level, or an item other than the
  // one expected, is a panic.
  static void Pop();
  static void Pop(TInt aCount);
  static void Pop(TAny* aExpectedItem);
  static void Pop(TInt aCount, TAny* aLastExpectedItem);
  static void PopAndDestroy();
  static void PopAndDestroy(TInt aCount);
  static void PopAndDestroy(TAny* aExpectedItem);
  static void PopAndDestroy(TInt aCount, TAny* aLastExpectedItem);
};

// Installs a cleanup stack for the calling thread; deleting it puts back
// the one that was there before.
class CTrapCleanup : public CBase {
public:
  static CTrapCleanup* New();
  ~CTrapCleanup();

private:
  CTrapCleanup() = default;
  CCleanup* iCleanup;
  CCleanup* iPrevious;
};

template <class T> struct TCleanupDelete {
  static void Delete(TAny* aPtr) { delete static_cast<T*>(aPtr); }
};
template <class T> struct TCleanupClose {
  static void Close(TAny* aPtr) { static_cast<T*>(aPtr)->Close(); }
};

// Pushes an item that deletes aPtr as a T (for classes not derived from CBase).
template <class T> void CleanupDeletePushL(T* aPtr) {
  CleanupStack::PushL(TCleanupItem(&TCleanupDelete<T>::Delete, aPtr));
}

// Pushes an item that calls aRef.Close().
template <class T> void CleanupClosePushL(T& aRef) {
  CleanupStack::PushL(TCleanupItem(&TCleanupClose<T>::Close, &aRef));
}

#endif
