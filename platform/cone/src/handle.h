// A control's window carries the control's address as its client handle,
// so that the window server's events name the control.
#ifndef CONE_HANDLE_H
#define CONE_HANDLE_H

#include <e32def.h>
#include <euser/address.h>

class CCoeControl;

inline TUint32 HandleOf(const CCoeControl* aControl) { return Address32::ToValue(aControl); }
inline CCoeControl* ControlOf(TUint32 aHandle) { return static_cast<CCoeControl*>(Address32::ToAddress(aHandle)); }

#endif
