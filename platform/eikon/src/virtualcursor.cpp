// TEikVirtualCursor.
#include <eikvcurs.h>

// Only iState is set and read; the environment is not consulted.
void TEikVirtualCursor::SetCursorStateL(TState aState, CCoeEnv&) { iState = aState; }

TEikVirtualCursor::TState TEikVirtualCursor::CursorState(CCoeEnv&) const { return iState; }
