// The UIQ dialog that lets the user pick files of some media types. The
// emulator's is a scripted model (<qikfiledialogscript.h>).
#ifndef QIKSELECTFILEDLG_H
#define QIKSELECTFILEDLG_H

#include <badesca.h>
#include <e32base.h>

class CQikSelectFileDlg : public CBase {
public:
  // Runs the dialog modally; ETrue when the user confirmed, with the files
  // picked appended to aFileNames. A null title or initial path is none.
  // Leaves (the dialog not made) with the scripted error.
  static TBool RunDlgLD(const MDesCArray& aMimeTypes, CDesCArray& aFileNames, const TDesC* aTitle,
                        const TDesC* aInitialPath, TInt aFlags);
};

#endif
