// Key codes of keys that produce no character.
#ifndef E32KEYS_H
#define E32KEYS_H

enum TKeyCode {
  EKeyBackspace = 0x08,
  EKeyTab = 0x09,
  EKeyEnter = 0x0D,
  EKeyEscape = 0x1B,
  EKeyHome = 0xF802,
  EKeyEnd = 0xF803,
  EKeyPageUp = 0xF804,
  EKeyPageDown = 0xF805,
  EKeyLeftArrow = 0xF807,
  EKeyRightArrow = 0xF808,
  EKeyUpArrow = 0xF809,
  EKeyDownArrow = 0xF80A,
};

#endif
