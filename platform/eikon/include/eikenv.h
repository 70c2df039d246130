// The Uikon environment: the control environment with the system colours.
#ifndef EIKENV_H
#define EIKENV_H

#include <coemain.h>
#include <gulcolor.h>

class CEikonEnv : public CCoeEnv {
public:
  CEikonEnv();
  ~CEikonEnv();
  // The process's Uikon environment, null when there is none.
  static CEikonEnv* Static();
  // The colour of a logical colour; black for one outside the table.
  TRgb Color(TLogicalColor aLogicalColor) const;
};

#endif
