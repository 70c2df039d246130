/* IGame's error reporting. */
#ifndef KIV_IGAMEERROR_H
#define KIV_IGAMEERROR_H

#include <max.h>

enum IGameError {
    IGAME_NO_ERROR,
    IGAME_DATA_UNAVAILABLE, /* a fetch outside the data or that failed */
    IGAME_INIT_FAILED,      /* an object's data could not be prepared */
};

class IGameErrorCallBack {
public:
    virtual ~IGameErrorCallBack() = default;
    virtual void ErrorProc(IGameError error) = 0;
};

/* The callback told of every error from now on; null for none. */
void SetErrorCallBack(IGameErrorCallBack *pCallBack);
IGameError GetLastIGameError();
const TCHAR *GetLastIGameErrorText();

#endif
