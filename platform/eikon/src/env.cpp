// CEikonEnv: the system colours.
#include <eikenv.h>

namespace {

CEikonEnv* gEikonEnv = nullptr;

const TRgb KLogicalColors[ENumberOfLogicalColors] = {
    KRgbWhite,       KRgbBlack,                // window
    KRgbWhite,       KRgbBlack,                // control
    KRgbGray,        KRgbBlack,                // surround
    TRgb(0, 0, 128), KRgbWhite,                // highlight
    KRgbGray,        KRgbDarkGray,             // dimmed
    KRgbGray,        KRgbDarkGray, KRgbBlack,  // scroll bar shaft, thumb, arrows
};

}  // namespace

CEikonEnv::CEikonEnv() { gEikonEnv = this; }

CEikonEnv::~CEikonEnv() {
  if (gEikonEnv == this) gEikonEnv = nullptr;
}

CEikonEnv* CEikonEnv::Static() { return gEikonEnv; }

TRgb CEikonEnv::Color(TLogicalColor aLogicalColor) const {
  switch (aLogicalColor) {
    case EColorButtonFaceClear:
      return TRgb(204, 204, 204);
    case EColorButtonFaceSet:
      return TRgb(153, 153, 153);
    default:
      return aLogicalColor >= 0 && aLogicalColor < ENumberOfLogicalColors ? KLogicalColors[aLogicalColor] : KRgbBlack;
  }
}
