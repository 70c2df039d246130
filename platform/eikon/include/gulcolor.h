// Logical colours: the roles a colour plays in the user interface.
#ifndef GULCOLOR_H
#define GULCOLOR_H

enum TLogicalColor {
  EColorWindowBackground,
  EColorWindowText,
  EColorControlBackground,
  EColorControlText,
  EColorControlSurroundBackground,
  EColorControlSurroundText,
  EColorControlHighlightBackground,
  EColorControlHighlightText,
  EColorControlDimmedBackground,
  EColorControlDimmedText,
  EColorScrollBarShaft,
  EColorScrollThumbEdge,
  EColorScrollButtonIcon,
  ENumberOfLogicalColors,
  // The colours of buttons and labels, outside the table above.
  EColorButtonFaceClear = 29,
  EColorButtonFaceSet = 30,
  EColorButtonText = 33,
  EColorLabelText = 54,
};

#endif
