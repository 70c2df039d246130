// Control environment constants.
#ifndef COEDEF_H
#define COEDEF_H

enum TKeyResponse { EKeyWasNotConsumed, EKeyWasConsumed };
enum TDrawNow { ENoDrawNow, EDrawNow };

// Control stack priorities and flags.
const int ECoeStackPriorityDefault = 0;
const int ECoeStackPriorityMenu = 10;
const int ECoeStackPriorityDialog = 50;
const int ECoeStackFlagStandard = 0;
const int ECoeStackFlagRefusesAllKeys = 0x04;

// Priorities of the environment's active objects: input before redraws.
enum TActivePriority {
  EActivePriorityRedrawEvents = 50,
  EActivePriorityWsEvents = 100,
};

#endif
