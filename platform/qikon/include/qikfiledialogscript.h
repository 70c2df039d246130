// Control of the emulator's file dialogs for tests: how the user answers
// the next dialogs, and the record of the dialogs run.
#ifndef QIKFILEDIALOGSCRIPT_H
#define QIKFILEDIALOGSCRIPT_H

#include <e32base.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace qikfiledialog {

enum TKind { EOpen, ESave };

// One dialog as it was run: its arguments, and how it ended.
struct TRun {
  TKind iKind;
  std::vector<std::string> iMimeTypes;  // open
  std::string iTitle;                   // open
  std::string iInitialPath;             // open: the initial path; save: the initial name
  std::string iTempFileName;            // save
  std::string iText;                    // save
  TInt iFlags;
  TBool iConfirmed;
  std::string iChosen;  // save: the chosen name; open: the first file
};

// One step of the user's. Steps are taken in order, each dialog taking
// its inspections and then one answer; a dialog without an answer left
// is cancelled.
struct TStep {
  enum TType { EFiles, EName, ECancel, ELeave, EInspect } iType;
  std::vector<std::string> iFiles;  // EFiles: the files picked; EName: the name
  TInt iError = KErrNone;           // ELeave
  std::function<void(const TRun&)> iInspect;
};

// The files of an open dialog (a save dialog takes the first as its name).
TStep Files(std::vector<std::string> aFiles);
// The name of a save dialog (an open dialog takes it as its one file).
TStep Name(const std::string& aName);
TStep Cancel();
// The dialog is not made: RunDlgLD leaves with aError.
TStep Leave(TInt aError);
// A check while the dialog is open, with what it was given.
TStep Inspect(std::function<void(const TRun&)> aCheck);

void Script(std::initializer_list<TStep> aSteps);
// Every dialog run, in order.
const std::vector<TRun>& Runs();
// Forgets the steps and the record.
void Reset();

}  // namespace qikfiledialog

#endif
