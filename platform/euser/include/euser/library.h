// Libraries: RLibrary, ordinal tables and the per-library thread-local slot.
#ifndef EUSER_LIBRARY_H
#define EUSER_LIBRARY_H

#include <e32def.h>
#include <e32err.h>

#include <array>

class TDesC16;
class CLibraryRecord;

typedef TInt (*TLibraryFunction)();

// A library's exports by ordinal: ordinal n is iEntries[n - 1].
struct TLibraryOrdinals {
  TInt iCount;
  const TLibraryFunction* iEntries;
};

// Converts between an export's own type and TLibraryFunction. The detour
// through void (*)() tells the compiler that the change of type is meant.
template <typename TTo, typename TFrom> TTo LibraryFunctionCast(TFrom* aFunction) {
  return reinterpret_cast<TTo>(reinterpret_cast<void (*)()>(aFunction));
}

template <typename... TFunction>
std::array<TLibraryFunction, sizeof...(TFunction)> LibraryOrdinalEntries(TFunction*... aFunctions) {
  return {LibraryFunctionCast<TLibraryFunction>(aFunctions)...};
}

// Declares the ordinal table of the library it is compiled into, the one
// symbol the library shows (they are built with hidden visibility):
//   EXPORT_ORDINAL_TABLE(jni_lookup, StartTavoServerL)
// makes jni_lookup ordinal 1 and StartTavoServerL ordinal 2.
#define EXPORT_ORDINAL_TABLE(...)                                         \
  namespace {                                                             \
  const auto KLibraryOrdinalEntries = LibraryOrdinalEntries(__VA_ARGS__); \
  }                                                                       \
  extern "C" __attribute__((visibility("default")))                       \
  const TLibraryOrdinals EuserLibraryOrdinals = {TInt(KLibraryOrdinalEntries.size()), KLibraryOrdinalEntries.data()}

// The export of a member function: a function that takes the object first,
// as the member itself does in this ABI, so that a library can put its
// classes' members into its ordinal table:
//   EXPORT_ORDINAL_TABLE(EXPORT_MEMBER(&RFoo::Connect), ...)
// and a client calls ordinal 1 as TInt (*)(RFoo*).
template <auto aMember> struct TMemberExport;
template <typename TClass, typename TResult, typename... TArgs, TResult (TClass::*aMember)(TArgs...)>
struct TMemberExport<aMember> {
  static TResult Call(TClass* aThis, TArgs... aArgs) { return (aThis->*aMember)(aArgs...); }
};
template <typename TClass, typename TResult, typename... TArgs, TResult (TClass::*aMember)(TArgs...) const>
struct TMemberExport<aMember> {
  static TResult Call(const TClass* aThis, TArgs... aArgs) { return (aThis->*aMember)(aArgs...); }
};
#define EXPORT_MEMBER(aMember) (&TMemberExport<aMember>::Call)

// A handle on a loaded library. Load finds a platform name such as
// "kivpeer10.dll" in the emulator's sys/bin folder, matched without regard to
// case. A library is loaded once per process and never unloaded: loading a
// name again gives the same instance, and Close only drops the handle.
class RLibrary {
public:
  RLibrary() : iRecord(nullptr) {}
  // KErrNotFound when sys/bin has no such file; KErrCorrupt when the file
  // is there but cannot be loaded. aPath is not searched: sys/bin is the
  // loader's one folder.
  TInt Load(const TDesC16& aFileName);
  TInt Load(const TDesC16& aFileName, const TDesC16& aPath);
  // The export with that ordinal, null for 0 and past the table's end.
  TLibraryFunction Lookup(TInt aOrdinal) const;
  void Close() { iRecord = nullptr; }

private:
  const CLibraryRecord* iRecord;
};

// The thread-local word of the library that calls it: each shared object
// that includes this header gets its own slot (hidden, so not shared across
// libraries), one per thread, null at first.
inline thread_local TAny* DllTlsSlot __attribute__((visibility("hidden"))) = nullptr;

class __attribute__((visibility("hidden"))) Dll {
public:
  static TInt SetTls(TAny* aPtr) {
    DllTlsSlot = aPtr;
    return KErrNone;
  }
  static TAny* Tls() { return DllTlsSlot; }
};

#endif
