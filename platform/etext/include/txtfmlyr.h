// Format layers: the formats that a global text starts from.
#ifndef TXTFMLYR_H
#define TXTFMLYR_H

#include <txtfrmat.h>

class CParaFormatLayer : public CBase {
public:
  static CParaFormatLayer* NewL();
};

class CCharFormatLayer : public CBase {
public:
  static CCharFormatLayer* NewL();
  static CCharFormatLayer* NewL(const TCharFormat& aFormat, const TCharFormatMask& aMask);
  void SenseEffective(TCharFormat& aFormat) const { aFormat = iFormat; }

private:
  TCharFormat iFormat;
};

#endif
