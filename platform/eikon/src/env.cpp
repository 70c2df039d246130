// CEikonEnv: the system colours.
#include <eikappui.h>
#include <eikenv.h>

namespace {

// Keeps the most recently constructed CEikonEnv in a file-level pointer that Static returns, and
// maps logical colours to RGB values through a fixed table. The destructor clears the pointer only
// while it still names the object being destroyed, so destroying an older environment leaves a
// newer one reachable through Static.
CEikonEnv* gEikonEnv = nullptr;

// The colours of the logical colours that have one; the others read black.
const struct {
  TLogicalColor iLogicalColor;
  TRgb iColor;
} KLogicalColors[] = {
    {EColorWindowBackground, KRgbWhite},
    {EColorWindowText, KRgbBlack},
    {EColorControlBackground, KRgbWhite},
    {EColorControlText, KRgbBlack},
    {EColorControlSurroundBackground, KRgbGray},
    {EColorControlSurroundText, KRgbBlack},
    {EColorControlHighlightBackground, TRgb(0, 0, 128)},
    {EColorControlHighlightText, KRgbWhite},
    {EColorControlDimmedBackground, KRgbGray},
    {EColorControlDimmedText, KRgbDarkGray},
    {EColorMenubarBackground, TRgb(221, 221, 238)},
    {EColorMenubarText, TRgb(0, 0, 64)},
    {EColorButtonFaceClear, TRgb(204, 204, 204)},
    {EColorButtonFaceSet, TRgb(153, 153, 153)},
    {EColorButtonText, KRgbBlack},
    {EColorScrollBarShaft, KRgbGray},
    {EColorScrollButtonIcon, KRgbBlack},
    {EColorScrollThumbEdge, KRgbDarkGray},
    {EColorLabelText, TRgb(32, 32, 32)},
    {EColorLabelTextEmphasis, TRgb(128, 0, 0)},
};

}  // namespace

CEikonEnv::CEikonEnv() { gEikonEnv = this; }

CEikonEnv::~CEikonEnv() {
  if (gEikonEnv == this) gEikonEnv = nullptr;
}

CEikonEnv* CEikonEnv::Static() { return gEikonEnv; }

MEikAppUiFactory* CEikonEnv::AppUiFactory() const {
  // Only an app UI that is a CEikAppUi has a factory; any other app UI, or none at all, gives a
  // null factory.
  const CEikAppUi* appUi = dynamic_cast<const CEikAppUi*>(AppUi());
  return appUi ? appUi->Factory() : nullptr;
}

TRgb CEikonEnv::Color(TLogicalColor aLogicalColor) const {
  // Linear search from the table's start, so a colour listed twice would take its first entry; any
  // colour not listed falls through to black.
  for (const auto& entry : KLogicalColors) {
    if (entry.iLogicalColor == aLogicalColor) return entry.iColor;
  }
  return KRgbBlack;
}
