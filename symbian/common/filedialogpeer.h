// A Java file dialog over the platform's UIQ open and save dialogs (style
// bit 0x2000: save), run modally by Open; and the Java message box, which
// shows nothing on this platform.
#ifndef FILEDIALOGPEER_H
#define FILEDIALOGPEER_H

#include <e32base.h>

#include "widgetpeer.h"

class CFramePeer;

class CFileDialogPeer : public CWidgetPeer {
public:
  CFileDialogPeer(CFramePeer* aParent, TInt aStyle);
  ~CFileDialogPeer();

  // The display of the frame it was made for, which may have gone since.
  CDisplay* getDisplay() const override { return fDisplay; }

  // Runs the dialog; the frame is inactive meanwhile. The chosen file is
  // kept for GetFile (none after a cancel); the Java side learns of the
  // end from the window event 201. A save dialog whose folder cannot take
  // its temporary file, and a dialog whose chosen name does not fit the
  // 256 characters of a file name, count as cancelled. Answers 1.
  int Open();
  void SetBounds(long aX, long aY, long aWidth, long aHeight);
  // Null is the empty text. A path or name longer than 256 characters is
  // stored empty; a title is cut to its first 100.
  void SetFilterPath(const TDesC16* aText);
  void SetFileName(const TDesC16* aText);
  void SetTitle(const TDesC16* aText);
  int GetStyle() const { return fStyle; }
  // The full name of the file chosen by the last dialog, null when it was
  // cancelled or none has run.
  const TDesC16* GetFile() const { return fLastSelectedFile; }

  // The frame goes: its dialogs forget it.
  static void FrameDisposed(const CFramePeer* aFrame);

private:
  TBool RunSaveDialogL(TDes16& aPath);
  TBool RunOpenDialogL(TDes16& aPath);

  CFramePeer* fParent;
  long fX;
  long fY;
  long fWidth;
  long fHeight;
  TBuf16<256> fFilterPath;
  TBuf16<256> fFileName;
  TBuf16<100> fTitle;
  HBufC16* fLastSelectedFile;
  CFileDialogPeer* fNextDialog;
};

class CMessageBoxPeer {
public:
  // Shows nothing; answers 0x1000.
  static int Open(CFramePeer* aParent, int aStyle, const TDesC16* aTitle, const TDesC16* aMessage);
};

#endif
