// A control's window carries the control's address as its client handle,
// so that the window server's events name the control.
#ifndef CONE_HANDLE_H
#define CONE_HANDLE_H

#include <e32def.h>

class CCoeControl;

inline TUint32 HandleOf(const CCoeControl* aControl) { return reinterpret_cast<TUint32>(aControl); }
inline CCoeControl* ControlOf(TUint32 aHandle) { return reinterpret_cast<CCoeControl*>(aHandle); }

#endif
