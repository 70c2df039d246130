// Logical colours: the roles a colour plays in the user interface.
#ifndef GULCOLOR_H
#define GULCOLOR_H

// Numbered as the platform numbers them: the system colours of the Java
// display are read by these numbers.
enum TLogicalColor {
  EColorWindowBackground = 0,
  EColorWindowText = 1,
  EColorControlBackground = 2,
  EColorControlText = 3,
  EColorControlSurroundBackground = 4,
  EColorControlSurroundText = 5,
  EColorControlHighlightBackground = 6,
  EColorControlHighlightText = 7,
  EColorControlDimmedBackground = 8,
  EColorControlDimmedText = 9,
  EColorMenubarBackground = 18,
  EColorMenubarText = 19,
  EColorButtonFaceClear = 29,
  EColorButtonFaceSet = 30,
  EColorButtonText = 33,
  EColorScrollBarShaft = 39,
  EColorScrollButtonIcon = 40,
  EColorScrollThumbEdge = 41,
  EColorLabelText = 54,
  EColorLabelTextEmphasis = 55,
  ENumberOfLogicalColors,
};

#endif
