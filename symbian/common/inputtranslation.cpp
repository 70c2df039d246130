// The key and pointer translation tables between the platform and Java:
// key codes, scan codes, modifiers, buttons and pointer kinds.
#include "inputtranslation.h"

#include <w32std.h>

#include <array>
#include <iterator>

namespace InputTranslation {

namespace {

// One row of the key table: a Java key code, the platform key code
// (TKeyCode) and the platform's standard scan code.
struct TKeyRow {
  TInt iJavaKeyCode;
  TInt iKeyCode;
  TInt iScanCode;
};

// A run of rows whose codes count up together from the first row; a
// platform key code of 0 stays 0.
struct TKeyRun {
  TKeyRow iFirst;
  TInt iRows;
};

constexpr TKeyRun KKeyRuns[] = {
    {{1002, 0x000D, 0x03}, 1},   // Enter
    {{1000, 0x0008, 0x01}, 1},   // Backspace
    {{1001, 0x0009, 0x02}, 1},   // Tab
    {{1006, 0xF801, 0x07}, 1},   // Pause
    {{1020, 0xF813, 0x1A}, 1},   // Caps Lock
    {{1003, 0x001B, 0x04}, 1},   // Escape
    {{1009, 0xF804, 0x0A}, 1},   // Page Up
    {{1010, 0xF805, 0x0B}, 1},   // Page Down
    {{1008, 0xF803, 0x09}, 1},   // End
    {{1007, 0xF802, 0x08}, 1},   // Home
    {{1013, 0xF807, 0x0E}, 1},   // Left arrow
    {{1015, 0xF809, 0x10}, 1},   // Up arrow
    {{1014, 0xF808, 0x0F}, 1},   // Right arrow
    {{1016, 0xF80A, 0x11}, 1},   // Down arrow
    {{1012, 0x007F, 0x0D}, 1},   // Delete
    {{1021, 0xF814, 0x1B}, 1},   // Num Lock
    {{1022, 0xF815, 0x1C}, 1},   // Scroll Lock
    {{1023, 0xF816, 0x60}, 24},  // F1 to F24
    {{1005, 0xF800, 0x06}, 1},   // Print Screen
    {{1011, 0xF806, 0x0C}, 1},   // Insert
    {{1062, 0xF83A, 0x9F}, 1},   // Help
    {{1017, 0xF80B, 0x12}, 1},   // Left Shift
    {{1017, 0xF80C, 0x13}, 1},   // Right Shift
    {{1018, 0xF80D, 0x14}, 1},   // Left Alt
    {{1018, 0xF80E, 0x15}, 1},   // Right Alt
    {{1019, 0xF80F, 0x16}, 1},   // Left Ctrl
    {{1019, 0xF810, 0x17}, 1},   // Right Ctrl
    {{1071, 0, 0x84}, 1},        // keypad slash
    {{1067, 0, 0x85}, 1},        // keypad asterisk
    {{1069, 0, 0x86}, 1},        // keypad minus
    {{1068, 0, 0x87}, 1},        // keypad plus
    {{1082, 0x000D, 0x88}, 1},   // keypad Enter
    {{1073, 0, 0x89}, 9},        // keypad 1 to 9
    {{1072, 0, 0x92}, 1},        // keypad 0
    {{1070, 0, 0x93}, 1},        // keypad decimal point
    {{1015, 0xF843, 0xA5}, 1},   // device key 1, Java up
    {{1016, 0xF844, 0xA6}, 1},   // device key 2, Java down
    {{1018, 0xF812, 0x19}, 1},   // Right Func, Java Alt
};

const TInt KKeyRows = 69;

constexpr TInt RowsOfRuns() {
  TInt rows = 0;
  for (const TKeyRun& run : KKeyRuns) {
    rows += run.iRows;
  }
  return rows;
}
static_assert(RowsOfRuns() == KKeyRows);

constexpr std::array<TKeyRow, KKeyRows> KKeyTable = [] {
  std::array<TKeyRow, KKeyRows> rows{};
  std::size_t next = 0;
  for (const TKeyRun& run : KKeyRuns) {
    const TKeyRow& first = run.iFirst;
    for (TInt i = 0; i < run.iRows; ++i) {
      rows[next++] = {first.iJavaKeyCode + i, first.iKeyCode ? first.iKeyCode + i : 0, first.iScanCode + i};
    }
  }
  return rows;
}();

// The first row whose column aColumn holds aValue, null when none does.
const TKeyRow* FindKey(TInt TKeyRow::*aColumn, TInt aValue) {
  for (const TKeyRow& row : KKeyTable) {
    if (row.*aColumn == aValue) {
      return &row;
    }
  }
  return nullptr;
}

// The scan code of the space bar, which has no row.
const TInt KSpaceScanCode = 0x05;
const TInt KJavaSpace = 0x20;

// Platform modifier bits and the Java bits they give.
struct TModifierBit {
  TUint iPlatform;
  TInt iJava;
};
const TModifierBit KModifierBits[] = {
    {EModifierAlt, 1},
    {EModifierShift, 2},
    {EModifierCtrl, 4},
};

// Java button bits: button 1 always, buttons 2 and 3 by the pointer
// state's bits 0x2 and 0x4.
const TInt KJavaButton1 = 0x8;
const TModifierBit KButtonBits[] = {
    {0x2, 0x10},
    {0x4, 0x20},
};

// The Java modifier bit that a Ctrl-button-1 press adds.
const TInt KJavaCtrlButton1 = 0x40;

// Java pointer event types.
enum TJavaPointerType {
  EJavaPointerNone = 0,
  EJavaPointerPress = 1,
  EJavaPointerRelease = 2,
  EJavaPointerMove = 3,
  EJavaPointerEnter = 4,
  EJavaPointerExit = 5,
  EJavaPointerDrag = 6,
};

// What a native pointer kind adds to the Java modifiers.
enum TPointerExtra {
  EExtraNone,
  EExtraCtrlButton1,  // 0x40 with the platform's Ctrl bit
  // The Java button mask of the pointer state that the peer passes (the
  // type of the last stored pointer event for buffered moves, 0 for the
  // others): button 1 always, buttons 2 and 3 by its bits 0x2 and 0x4.
  EExtraButtonMask,
};

struct TPointerKind {
  TJavaPointerType iType;
  TInt iButton;
  TPointerExtra iExtra;
};

// By native kind: the platform's pointer types 0 to 9, then the toolkit's
// own enter (10) and exit (11). Kinds 8, 9 and any beyond give type 0.
const TPointerKind KPointerKinds[] = {
    {EJavaPointerPress, 0x8, EExtraCtrlButton1},  // button 1 down
    {EJavaPointerRelease, 0x8, EExtraNone},       // button 1 up
    {EJavaPointerPress, 0x10, EExtraNone},        // button 2 down
    {EJavaPointerRelease, 0x10, EExtraNone},      // button 2 up
    {EJavaPointerPress, 0x20, EExtraNone},        // button 3 down
    {EJavaPointerRelease, 0x20, EExtraNone},      // button 3 up
    {EJavaPointerDrag, 0, EExtraButtonMask},      // drag
    {EJavaPointerMove, 0, EExtraButtonMask},      // move
    {EJavaPointerNone, 0, EExtraNone},           {EJavaPointerNone, 0, EExtraNone},
    {EJavaPointerEnter, 0, EExtraNone},  // pointer entered
    {EJavaPointerExit, 0, EExtraNone},   // pointer left
};

}  // namespace

int convertToNativeKeyCode(int aJavaKeyCode) {
  const TKeyRow* row = FindKey(&TKeyRow::iJavaKeyCode, aJavaKeyCode);
  return row ? row->iKeyCode : 0;
}

int convertToNativeScanCode(int aJavaKeyCode) {
  const TKeyRow* row = FindKey(&TKeyRow::iJavaKeyCode, aJavaKeyCode);
  return row ? row->iScanCode : 0;
}

int convertToJavaKeyCode(int aScanCode) {
  if (const TKeyRow* row = FindKey(&TKeyRow::iScanCode, aScanCode)) {
    return row->iJavaKeyCode;
  }
  return aScanCode == KSpaceScanCode ? KJavaSpace : aScanCode;
}

int convertToJavaKeyCode2(int aKeyCode) {
  const TKeyRow* row = FindKey(&TKeyRow::iKeyCode, aKeyCode);
  return row ? row->iJavaKeyCode : aKeyCode;
}

int convertToJavaModifiers(unsigned int aModifiers) {
  TInt java = 0;
  for (const TModifierBit& bit : KModifierBits) {
    if (aModifiers & bit.iPlatform) {
      java |= bit.iJava;
    }
  }
  return java;
}

int convertToJavaButtonMask(long aPointerState) {
  TInt java = KJavaButton1;
  for (const TModifierBit& bit : KButtonBits) {
    if (TUint(aPointerState) & bit.iPlatform) {
      java |= bit.iJava;
    }
  }
  return java;
}

TJavaPointer convertToJavaPointer(long aKind, unsigned int aModifiers, long aPointerState) {
  const TPointerKind none = {EJavaPointerNone, 0, EExtraNone};
  const TPointerKind& kind = aKind >= 0 && aKind < long(std::size(KPointerKinds)) ? KPointerKinds[aKind] : none;
  TInt modifiers = convertToJavaModifiers(aModifiers);
  switch (kind.iExtra) {
    case EExtraCtrlButton1:
      if (aModifiers & EModifierCtrl) {
        modifiers |= KJavaCtrlButton1;
      }
      break;
    case EExtraButtonMask:
      modifiers |= convertToJavaButtonMask(aPointerState);
      break;
    case EExtraNone:
      break;
  }
  return {TInt(kind.iType), kind.iButton, modifiers};
}

}  // namespace InputTranslation
