// The user library's services: User, threads, processes, requests,
// synchronisation, time, libraries and lexical analysis.
#ifndef E32STD_H
#define E32STD_H

#include <e32cmn.h>
#include <euser/heapfail.h>
#include <euser/lex.h>
#include <euser/library.h>
#include <euser/request.h>
#include <euser/sync.h>
#include <euser/thread.h>
#include <euser/timer.h>
#include <euser/user.h>

#endif
