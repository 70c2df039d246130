// The style bits that the Java side gives the peers it creates, one set for
// every peer; a bit means what its peer kind makes of it.
#ifndef STYLEBITS_H
#define STYLEBITS_H

#include <e32def.h>

const TInt KStyleCheck = 0x1;               // menu item: a check item
const TInt KStyleSeparator = 0x2;           // menu item: a separator
const TInt KStyleVertical = 0x8;            // separator: vertical
const TInt KStyleHorizontal = 0x10;         // separator: horizontal
const TInt KStyleShadowTopLeft = 0x20;      // separator: shadow edge
const TInt KStyleShadowBottomRight = 0x40;  // separator: shadow edge
const TInt KStyleModal = 0x40;              // frame: modal
const TInt KStyleWrap = 0x100;              // label, text area: word wrap
const TInt KStyleBorder = 0x800;            // frame, combo: a border
const TInt KStyleSave = 0x2000;             // file dialog: a save dialog
const TInt KStyleHorizontalBar = 0x10000;   // a horizontal scroll bar
const TInt KStyleVerticalBar = 0x20000;     // a vertical scroll bar
const TInt KStyleReadOnly = 0x1000000;      // combo: read-only

#endif
