// The virtual cursor: a pointer that the phone's keys move over the screen
// when it is on. Only its state is kept here.
#ifndef EIKVCURS_H
#define EIKVCURS_H

#include <e32base.h>

class CCoeEnv;

class TEikVirtualCursor {
public:
  enum TState { EOff, EOn, ESuspended };

  TEikVirtualCursor() : iState(EOff) {}
  void SetCursorStateL(TState aState, CCoeEnv& aEnv);
  TState CursorState(CCoeEnv& aEnv) const;

private:
  TState iState;
};

#endif
