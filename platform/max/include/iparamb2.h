/* The class-descriptor base of parameter-block plug-ins. */
#ifndef KIV_IPARAMB2_H
#define KIV_IPARAMB2_H

#include <max.h>

class ClassDesc2 : public ClassDesc {
public:
    virtual const TCHAR *InternalName() = 0;
    virtual HINSTANCE HInstance() = 0;
};

#endif
