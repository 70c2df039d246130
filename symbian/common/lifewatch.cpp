// The watches on peers and on the display.
#include "lifewatch.h"

TLifeWatchers::~TLifeWatchers() {
  for (TLifeWatch* watch = fFirst; watch; watch = watch->fNext) {
    watch->fWatchers = nullptr;
    watch->fGone = ETrue;
  }
}

TLifeWatch::TLifeWatch(TLifeWatchers* aWatchers) : fWatchers(aWatchers), fNext(nullptr), fGone(EFalse) {
  if (!aWatchers) return;
  fNext = aWatchers->fFirst;
  aWatchers->fFirst = this;
}

// Watches end in any order: the one ending is unlinked wherever it is.
TLifeWatch::~TLifeWatch() {
  if (!fWatchers) return;
  for (TLifeWatch** link = &fWatchers->fFirst; *link; link = &(*link)->fNext) {
    if (*link != this) continue;
    *link = fNext;
    return;
  }
}
