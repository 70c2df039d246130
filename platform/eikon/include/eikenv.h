// The Uikon environment: the control environment with the system colours.
#ifndef EIKENV_H
#define EIKENV_H

#include <coemain.h>
#include <eikvcurs.h>
#include <gulcolor.h>

class CFbsBitmap;
class MEikAppUiFactory;

class CEikonEnv : public CCoeEnv {
public:
  CEikonEnv();
  ~CEikonEnv();
  // The process's Uikon environment, null when there is none.
  static CEikonEnv* Static();
  // The colour of a logical colour; black for one outside the table.
  TRgb Color(TLogicalColor aLogicalColor) const;
  // Bitmap aId of an icon file of the emulated drives, in the emulator's
  // own format: a first line "KIVMBM", then palette lines
  // "colour <character> <RRGGBB>" and bitmaps, each a line
  // "bitmap <id> <width> <height> <color64k|gray256>" followed by its rows,
  // one palette character a pixel; empty lines and lines starting with '#'
  // between them are skipped. Sides run from 1 to 256. Leaves with
  // KErrNotFound when the file or the bitmap is not there and with
  // KErrCorrupt when the file is not in the format.
  static CFbsBitmap* CreateBitmapL(const TDesC& aFileName, TInt aId);
  // The factory of the environment's application UI; null when it has
  // none.
  MEikAppUiFactory* AppUiFactory() const;
  // The environment's virtual cursor.
  TEikVirtualCursor& VirtualCursor() { return iVirtualCursor; }

private:
  TEikVirtualCursor iVirtualCursor;
};

#endif
