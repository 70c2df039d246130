/* Message crackers. */
#ifndef KIV_WINDOWSX_H
#define KIV_WINDOWSX_H

#include <windows.h>

/* Going through short turns 0xFFFF into -1 rather than 65535. */
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

#endif
