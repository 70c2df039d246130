// The Uikon application.
#ifndef EIKAPP_H
#define EIKAPP_H

#include <apparc.h>

class CEikApplication : public CApaApplication {};

#endif
