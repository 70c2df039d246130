// An icon: a bitmap with its mask. Menu items take one; the toolkit gives
// them none, so the emulator's carries nothing.
#ifndef GULICON_H
#define GULICON_H

#include <e32base.h>

class CGulIcon : public CBase {};

#endif
