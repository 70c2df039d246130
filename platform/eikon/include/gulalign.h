// Alignments of text in a control: a horizontal one with vertical
// centring.
#ifndef GULALIGN_H
#define GULALIGN_H

enum TGulAlignmentValue {
  EHLeftVCenter = 16,
  EHCenterVCenter = 17,
  EHRightVCenter = 18,
};

#endif
