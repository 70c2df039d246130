// The emulator's screenshots: the screen as the user sees it, written to a
// PNG file of the host. When the variable EMULATOR_SCREENSHOT names a file,
// every press of the third pointer button (the host's screenshot button)
// writes the screen there before the press goes on to the application; a
// "%d" in the name becomes the number of the press (1, 2, ...).
#ifndef WSSCREENSHOT_H
#define WSSCREENSHOT_H

#include <e32def.h>

class WsScreenshot {
public:
  // Writes the composed screen (240x320, 8-bit RGB) to the host file
  // aPath; KErrNone, or the error with no file left behind.
  static TInt Write(const char* aPath);
};

#endif
