// The Uikon application UI.
#ifndef EIKAPPUI_H
#define EIKAPPUI_H

#include <coeaui.h>

class CEikAppUi : public CCoeAppUi {};

#endif
