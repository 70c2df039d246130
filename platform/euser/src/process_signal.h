// What a process started with RProcess::Create tells its creator: its
// rendezvous and its panic, as fixed-size records on a socket that the
// creator reads until the process ends.
#ifndef EUSER_SRC_PROCESS_SIGNAL_H
#define EUSER_SRC_PROCESS_SIGNAL_H

#include <e32std.h>

// The calling process is about to end with a panic: tells its creator, if
// a platform process created it.
void ReportPanicToCreator(const TDesC16& aCategory, TInt aReason);

#endif
