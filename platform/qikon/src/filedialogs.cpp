// The file dialogs: models that take their user's answers from a script.
#include <coemain.h>
#include <f32file.h>
#include <qikfiledialogscript.h>
#include <qiksavefiledlg.h>
#include <qikselectfiledlg.h>

#include <cstdlib>
#include <deque>
#include <fstream>

namespace {

// The environment variable that names a script file for a whole run (a
// launcher run has no test to script it): one answer a line, a path that
// the dialog picks or "cancel"; empty lines and lines starting with # are
// skipped. Each dialog run is appended as a line to the file's name with
// ".runs" added.
const char KScriptVariable[] = "KIV_FILEDIALOG_SCRIPT";

std::deque<qikfiledialog::TStep>& Steps() {
  static std::deque<qikfiledialog::TStep> steps;
  return steps;
}

std::vector<qikfiledialog::TRun>& Records() {
  static std::vector<qikfiledialog::TRun> runs;
  return runs;
}

std::string Narrow(const TDesC16& aText) {
  std::string text;
  for (TInt i = 0; i < aText.Length(); ++i) text += aText[i] < 0x80 ? char(aText[i]) : '?';
  return text;
}

std::string Narrow(const TDesC16* aText) { return aText ? Narrow(*aText) : std::string(); }

bool& ScriptFileRead() {
  static bool read = false;
  return read;
}

// The script file's answers, read once (again after a Reset) when the
// steps have run out.
void ReadScriptFile() {
  const char* path = std::getenv(KScriptVariable);
  if (ScriptFileRead() || !path || !*path) return;
  ScriptFileRead() = true;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    Steps().push_back(line == "cancel" ? qikfiledialog::Cancel() : qikfiledialog::Files({line}));
  }
}

// A dialog run as a line of the script's record: its kind, title, initial
// path or name, flags, whether it was confirmed and what was chosen.
void RecordToScriptFile(const qikfiledialog::TRun& aRun) {
  const char* path = std::getenv(KScriptVariable);
  if (!path || !*path) return;
  std::ofstream out(std::string(path) + ".runs", std::ios::app);
  out << (aRun.iKind == qikfiledialog::EOpen ? "open" : "save") << " title '" << aRun.iTitle << "' initial '"
      << aRun.iInitialPath << "' flags " << aRun.iFlags
      << (aRun.iConfirmed ? " chose '" + aRun.iChosen + "'" : " cancelled") << "\n";
}

void Record(const qikfiledialog::TRun& aRun) {
  Records().push_back(aRun);
  RecordToScriptFile(aRun);
}

// The user's answer to the open dialog: inspections run, then the first
// other step is the answer; none left is a cancel.
qikfiledialog::TStep Answer(const qikfiledialog::TRun& aRun) {
  std::deque<qikfiledialog::TStep>& steps = Steps();
  if (steps.empty()) ReadScriptFile();
  while (!steps.empty()) {
    qikfiledialog::TStep step = steps.front();
    steps.pop_front();
    if (step.iType != qikfiledialog::TStep::EInspect) return step;
    if (step.iInspect) step.iInspect(aRun);
  }
  return qikfiledialog::Cancel();
}

// A name of the script as a platform text; EFalse when it does not fit.
TBool Widen(const std::string& aName, TDes16& aText) {
  if (TInt(aName.size()) > aText.MaxLength()) return EFalse;
  aText.Zero();
  for (char c : aName) aText.Append(TChar(TUint8(c)));
  return ETrue;
}

}  // namespace

TBool CQikSelectFileDlg::RunDlgLD(const MDesCArray& aMimeTypes, CDesCArray& aFileNames, const TDesC* aTitle,
                                  const TDesC* aInitialPath, TInt aFlags) {
  qikfiledialog::TRun run = {
      qikfiledialog::EOpen, {}, Narrow(aTitle), Narrow(aInitialPath), "", "", aFlags, EFalse, ""};
  for (TInt i = 0; i < aMimeTypes.MdcaCount(); ++i) run.iMimeTypes.push_back(Narrow(aMimeTypes.MdcaPoint(i)));
  const qikfiledialog::TStep answer = Answer(run);
  if (answer.iType == qikfiledialog::TStep::ELeave) User::Leave(answer.iError);
  if (answer.iType == qikfiledialog::TStep::EFiles || answer.iType == qikfiledialog::TStep::EName) {
    run.iConfirmed = ETrue;
    // The list holds each file whole, whatever its length.
    for (const std::string& file : answer.iFiles) {
      std::u16string name;
      for (char c : file) name += char16_t(TUint8(c));
      aFileNames.AppendL(TPtrC16(reinterpret_cast<const TText16*>(name.data()), TInt(name.size())));
    }
    if (!answer.iFiles.empty()) run.iChosen = answer.iFiles[0];
  }
  Record(run);
  return run.iConfirmed;
}

TBool CQikSaveFileDlg::RunDlgLD(const TDesC& aTempFileName, TDes& aFileName, const TDesC* aText, TInt aFlags) {
  qikfiledialog::TRun run = {
      qikfiledialog::ESave, {}, "", Narrow(aFileName), Narrow(aTempFileName), Narrow(aText), aFlags, EFalse, ""};
  const qikfiledialog::TStep answer = Answer(run);
  if (answer.iType == qikfiledialog::TStep::ELeave) User::Leave(answer.iError);
  TFileName chosen;
  if ((answer.iType == qikfiledialog::TStep::EFiles || answer.iType == qikfiledialog::TStep::EName) &&
      !answer.iFiles.empty() && TInt(answer.iFiles[0].size()) <= aFileName.MaxLength() &&
      Widen(answer.iFiles[0], chosen)) {
    // The new file takes the chosen name: made there, the temporary one
    // deleted.
    RFs& fs = CCoeEnv::Static()->FsSession();
    RFile file;
    if (file.Replace(fs, chosen, EFileWrite | EFileShareAny) == KErrNone) {
      file.Close();
      fs.Delete(aTempFileName);
    }
    aFileName.Copy(chosen);
    run.iConfirmed = ETrue;
    run.iChosen = answer.iFiles[0];
  }
  Record(run);
  return run.iConfirmed;
}

namespace qikfiledialog {

TStep Files(std::vector<std::string> aFiles) { return TStep{TStep::EFiles, std::move(aFiles), KErrNone, {}}; }

TStep Name(const std::string& aName) { return TStep{TStep::EName, {aName}, KErrNone, {}}; }

TStep Cancel() { return TStep{TStep::ECancel, {}, KErrNone, {}}; }

TStep Leave(TInt aError) { return TStep{TStep::ELeave, {}, aError, {}}; }

TStep Inspect(std::function<void(const TRun&)> aCheck) {
  return TStep{TStep::EInspect, {}, KErrNone, std::move(aCheck)};
}

void Script(std::initializer_list<TStep> aSteps) { Steps().insert(Steps().end(), aSteps); }

const std::vector<TRun>& Runs() { return Records(); }

void Reset() {
  Steps().clear();
  ScriptFileRead() = false;
  Records().clear();
}

}  // namespace qikfiledialog
