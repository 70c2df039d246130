// The UIQ application.
#ifndef QIKAPPLICATION_H
#define QIKAPPLICATION_H

#include <eikapp.h>

class CQikApplication : public CEikApplication {};

#endif
