// The UIQ dialog that lets the user choose a name and folder for a new
// file. The emulator's is a scripted model (<qikfiledialogscript.h>).
#ifndef QIKSAVEFILEDLG_H
#define QIKSAVEFILEDLG_H

#include <e32base.h>

class CQikSaveFileDlg : public CBase {
public:
  // Runs the dialog modally over the file aTempFileName, which stands for
  // the new file while the dialog is open. aFileName holds the initial
  // name and, when the user confirmed (ETrue), the chosen one, to which
  // the file has been moved. aText is a text shown with the dialog.
  // Leaves (the dialog not made) with the scripted error.
  static TBool RunDlgLD(const TDesC& aTempFileName, TDes& aFileName, const TDesC* aText, TInt aFlags);
};

#endif
