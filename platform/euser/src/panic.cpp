// User::Panic: ends the process with a message naming category and reason.
#include <e32std.h>

#include <cstdio>
#include <cstdlib>

#include "process_signal.h"
#include "user_panic.h"

// The order is: print and flush, tell the creator, then abort, so the call never returns.
void User::Panic(const TDesC16& aCategory, TInt aReason) {
  TBuf8<64> category;
  // Only the first 64 units go to stderr, narrowed to 8 bits; the full category goes to the
  // creator.
  category.Copy(aCategory.Left(category.MaxLength()));
  std::fprintf(stderr, "Panic: %.*s %d\n", category.Length(), reinterpret_cast<const char*>(category.Ptr()), aReason);
  std::fflush(stderr);
  ReportPanicToCreator(aCategory, aReason);
  std::abort();
}

void PanicUser(TUserPanic aReason) {
  _LIT(KUser, "USER");
  User::Panic(KUser, aReason);
}

void PanicBase(TBasePanic aReason) {
  _LIT(KBase, "E32USER-CBase");
  User::Panic(KBase, aReason);
}
