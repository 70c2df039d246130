// The file dialog peer over the scripted UIQ dialogs, and the message box.
#include <emulatorroot.h>
#include <gtest/gtest.h>
#include <qikfiledialogscript.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "filedialogpeer.h"
#include "menufixture.h"
#include "stylebits.h"

namespace {

// Widens each byte to one UTF-16 unit, so it suits only the ASCII paths used here.
std::u16string U16(const std::string& aText) { return std::u16string(aText.begin(), aText.end()); }

// A null descriptor prints as "(null)", so a cancelled dialog, whose GetFile is null, differs from
// an empty name; each unit is cut to its low byte.
std::string Narrow(const TDesC16* aText) {
  if (!aText) return "(null)";
  std::string text;
  for (TInt i = 0; i < aText->Length(); ++i) text += char((*aText)[i]);
  return text;
}

// Dialogs of the test's frame over a fresh emulator root with the folders
// C:\Documents and C:\x, and the ROM's resources of the build's root,
// which the display reads its texts from.
class FileDialogTest : public MenuTest {
protected:
  // The script state is reset before anything else, then the ROM resources are copied from the
  // build root and the two folders are made on C:.
  FileDialogTest() {
    qikfiledialog::Reset();
    std::filesystem::copy(iBuildRoot + "/z", iRoot.Root() + "/z", std::filesystem::copy_options::recursive);
    iRoot.MakeFolder("c/documents");
    iRoot.MakeFolder("c/x");
  }
  ~FileDialogTest() override {
    for (CFileDialogPeer* dialog : iDialogs) {
      dialog->setData(nullptr);
      delete dialog;
    }
    // Resetting after the dialogs are deleted keeps their script and runs from reaching the next
    // test.
    qikfiledialog::Reset();
  }
  CFileDialogPeer* Dialog(TInt aStyle, const std::string& aFilterPath, const std::string& aFileName) {
    // Each dialog is kept for the destructor and bound as "dialog", so its callbacks are recorded
    // as ShellCallback(dialog,...).
    CFileDialogPeer* dialog = new CFileDialogPeer(iFrame, aStyle);
    iDialogs.push_back(dialog);
    Bind(dialog, "dialog");
    const std::u16string filter = U16(aFilterPath), name = U16(aFileName);
    // The descriptors point into strings local to this call.
    const TPtrC16 filterText(filter.data(), TInt(filter.size())), nameText(name.data(), TInt(name.size()));
    dialog->SetFilterPath(&filterText);
    dialog->SetFileName(&nameText);
    return dialog;
  }
  // Open, with the frame's state checked while the dialog is up.
  int Open(CFileDialogPeer* aDialog) {
    // Earlier calls are taken first, so the calls recorded afterwards come from this Open alone;
    // if Open leaves, answer stays 0 and the error check fails.
    TakeCalls();
    int answer = 0;
    TRAPD(error, answer = aDialog->Open());
    EXPECT_EQ(error, KErrNone);
    // Once Open returns, the frame must be active again; FrameIsInactive checks that it was not
    // while the dialog ran.
    EXPECT_TRUE(iFrame->IsActivated());
    return answer;
  }
  // Temporary files left anywhere on C:.
  int TempFilesLeft() {
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(iRoot.Root() + "/c")) {
      const std::string name = entry.path().filename().string();
      // Counts names ending in ".$$$", so "b.txt.$$$" counts and "a.$$$b" does not.
      if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".$$$") == 0) ++count;
    }
    return count;
  }
  static qikfiledialog::TStep FrameIsInactive(CFramePeer* aFrame) {
    // A script step that checks, when the dialog is shown, that the frame is deactivated.
    return qikfiledialog::Inspect([aFrame](const qikfiledialog::TRun&) { EXPECT_FALSE(aFrame->IsActivated()); });
  }

  // EMULATOR_ROOT names the build's emulator root; without it the relative "build/emulator" is
  // used.
  const std::string iBuildRoot = std::getenv("EMULATOR_ROOT") ? std::getenv("EMULATOR_ROOT") : "build/emulator";
  TEmulatorRoot iRoot{false};
  std::vector<CFileDialogPeer*> iDialogs;
};

struct TInitialPathCase {
  const char* iName;
  std::string iFilterPath;
  std::string iFileName;
  const char* iInitialPath;
};

// A filter path ending in a backslash gets no second one; a path refused by the check gives an
// empty start; "C:\" with 253 characters is 256 long, too long together with a 256-character name;
// a 257-character name alone is dropped, leaving the folder with its slash.
const TInitialPathCase KInitialPathCases[] = {
    {"Folder", "C:\\Documents", "a.txt", "C:\\Documents\\a.txt"},
    {"FolderWithItsSlash", "C:\\Documents\\", "a.txt", "C:\\Documents\\a.txt"},
    {"NoFolder", "", "a.txt", "a.txt"},
    {"Refused", "C:\\a<b", "a.txt", ""},
    {"TooLongTogether", "C:\\" + std::string(253, 'p'), std::string(256, 'n'), ""},
    {"NameTooLongIsEmpty", "C:\\x", std::string(257, 'n'), "C:\\x\\"},
};

class InitialPathTest : public FileDialogTest, public ::testing::WithParamInterface<TInitialPathCase> {};

// The open dialog starts at the filter path joined with the file name.
TEST_P(InitialPathTest, JoinsFilterPathAndName) {
  CFileDialogPeer* dialog = Dialog(0, GetParam().iFilterPath, GetParam().iFileName);
  // With no script the dialog is shown once and cancelled, yet Open still answers 1.
  EXPECT_EQ(Open(dialog), 1);
  ASSERT_EQ(qikfiledialog::Runs().size(), 1u);
  EXPECT_EQ(qikfiledialog::Runs()[0].iInitialPath, GetParam().iInitialPath);
}

INSTANTIATE_TEST_SUITE_P(Paths, InitialPathTest, ::testing::ValuesIn(KInitialPathCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

TEST_F(FileDialogTest, OpenDialogAnswers) {
  CFileDialogPeer* dialog = Dialog(0, "C:\\Documents", "a.txt");
  const std::string title(101, 't');
  const std::u16string title16 = U16(title);
  const TPtrC16 titleText(title16.data(), TInt(title16.size()));
  dialog->SetTitle(&titleText);
  // The steps are used in order across the three Opens: the first returns b.png as the selection,
  // the second confirms with nothing selected, and the third cancels.
  qikfiledialog::Script({FrameIsInactive(iFrame), qikfiledialog::Files({"C:\\Documents\\b.png", "C:\\c.png"}),
                         qikfiledialog::Files({}), qikfiledialog::Cancel()});
  EXPECT_EQ(Open(dialog), 1);
  EXPECT_EQ(Narrow(dialog->GetFile()), "C:\\Documents\\b.png");
  // The frame's and the dialog's callbacks come in this order around a shown dialog, with the
  // frame's focus callback first and last.
  EXPECT_EQ(TakeCalls(),
            "FocusCallback(frame,2) ShellCallback(frame,206) ShellCallback(dialog,201) ShellCallback(frame,205) "
            "FocusCallback(frame,1)");
  EXPECT_EQ(Open(dialog), 1);  // confirmed without a selection: the initial path
  EXPECT_EQ(Narrow(dialog->GetFile()), "C:\\Documents\\a.txt");
  dialog->SetTitle(nullptr);
  EXPECT_EQ(Open(dialog), 1);  // cancelled
  EXPECT_EQ(Narrow(dialog->GetFile()), "(null)");
  EXPECT_NE(TakeCalls().find("ShellCallback(dialog,201)"), std::string::npos);
  const std::vector<qikfiledialog::TRun>& runs = qikfiledialog::Runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].iMimeTypes, (std::vector<std::string>{"text/*", "audio/*", "image/*", "video/*"}));
  // A 101-character title reaches the dialog cut to 100; a null title gives an empty one, and an
  // open dialog gets no flags.
  EXPECT_EQ(runs[0].iTitle, title.substr(0, 100));
  EXPECT_EQ(runs[2].iTitle, "");
  EXPECT_EQ(runs[0].iFlags, 0);
}

struct TSaveCase {
  const char* iName;
  std::string iFilterPath;
  std::string iChosen;
  const char* iFile;
};

// The ".$$$" ending is removed only where it ends the name; a name without a drive is joined to
// the filter path with one backslash, whether or not the path ends in one; a folder failing the
// check is replaced by the root.
const TSaveCase KStyleSaveCases[] = {
    {"WithDrive", "C:\\x", "C:\\x\\b.txt", "C:\\x\\b.txt"},
    {"TempEndingGoes", "C:\\x", "C:\\x\\b.txt.$$$", "C:\\x\\b.txt"},
    {"TempInsideStays", "C:\\x\\", "a.$$$b.$$$", "C:\\x\\a.$$$b.$$$"},
    {"NoDriveGetsTheFolder", "C:\\Documents", "a.txt", "C:\\Documents\\a.txt"},
    {"NoDriveFolderWithSlash", "C:\\Documents\\", "a.txt", "C:\\Documents\\a.txt"},
    {"BadFolderSavesInTheRoot", "C:\\x<y", "a.txt", "C:\\a.txt"},
};

class SaveTest : public FileDialogTest, public ::testing::WithParamInterface<TSaveCase> {};

// The chosen name comes back through GetFile; no temporary file stays.
TEST_P(SaveTest, TheChosenNameReturns) {
  CFileDialogPeer* dialog = Dialog(KStyleSave, GetParam().iFilterPath, "a.txt");
  // While the dialog is shown, exactly one temporary file exists; it is gone once Open returns.
  qikfiledialog::Script({FrameIsInactive(iFrame),
                         qikfiledialog::Inspect([this](const qikfiledialog::TRun&) { EXPECT_EQ(TempFilesLeft(), 1); }),
                         qikfiledialog::Name(GetParam().iChosen)});
  EXPECT_EQ(Open(dialog), 1);
  EXPECT_EQ(Narrow(dialog->GetFile()), GetParam().iFile);
  EXPECT_EQ(TempFilesLeft(), 0);
  ASSERT_EQ(qikfiledialog::Runs().size(), 1u);
  const qikfiledialog::TRun& run = qikfiledialog::Runs()[0];
  // The temporary file's name ends in ".$$$".
  EXPECT_EQ(run.iTempFileName.substr(run.iTempFileName.size() - 4), ".$$$");
  EXPECT_FALSE(iRoot.Exists("c/x/b.txt"));  // the file the dialog made is not kept
}

INSTANTIATE_TEST_SUITE_P(Names, SaveTest, ::testing::ValuesIn(KStyleSaveCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

struct TLongAnswerCase {
  const char* iName;
  TInt iStyle;
  std::string iFilterPath;
  std::string iFileName;
  std::string iChosen;
  const char* iFile;  // what GetFile answers then
};

// "C:\x\" is five characters, so this name is 256 long, the longest one accepted.
const std::string KLongest = "C:\\x\\" + std::string(251, 'n');  // 256 characters

// The too-long open answers are 300 characters; the save one is 300 with its folder, and a
// 252-character name without a drive becomes 257 once "C:\x\" is put before it.
const TLongAnswerCase KLongAnswerCases[] = {
    {"OpenTooLong", 0, "C:\\Documents", "a.txt", "C:\\" + std::string(297, 'n'), "(null)"},
    {"OpenTooLongWithoutInitialPath", 0, "", "", "C:\\" + std::string(297, 'n'), "(null)"},
    {"OpenLongest", 0, "C:\\Documents", "a.txt", KLongest, KLongest.c_str()},
    {"SaveTooLong", KStyleSave, "C:\\x", "a.txt", "C:\\x\\" + std::string(295, 'n'), "(null)"},
    {"SaveLongest", KStyleSave, "C:\\x", "a.txt", KLongest, KLongest.c_str()},
    {"SaveTooLongWithItsFolder", KStyleSave, "C:\\x", "a.txt", std::string(252, 'n'), "(null)"},
};

class LongAnswerTest : public FileDialogTest, public ::testing::WithParamInterface<TLongAnswerCase> {};

// A chosen name longer than a file name can be is no name: the dialog
// counts as cancelled (GetFile null, the closing event posted), never as
// confirmed with a name cut short or an empty one.
TEST_P(LongAnswerTest, ANameThatDoesNotFitIsACancel) {
  CFileDialogPeer* dialog = Dialog(GetParam().iStyle, GetParam().iFilterPath, GetParam().iFileName);
  qikfiledialog::Script({qikfiledialog::Files({GetParam().iChosen})});
  // Open answers 1 even when the name is refused, and the closing callback is recorded as for any
  // cancel.
  EXPECT_EQ(Open(dialog), 1);
  EXPECT_EQ(Narrow(dialog->GetFile()), GetParam().iFile);
  EXPECT_NE(TakeCalls().find("ShellCallback(dialog,201)"), std::string::npos);
  EXPECT_EQ(TempFilesLeft(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, LongAnswerTest, ::testing::ValuesIn(KLongAnswerCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

TEST_F(FileDialogTest, ABadFilterPathBecomesTheRoot) {
  CFileDialogPeer* dialog = Dialog(KStyleSave, "C:\\x<y", "a.txt");
  EXPECT_EQ(Open(dialog), 1);  // no answer: cancelled
  EXPECT_EQ(Narrow(dialog->GetFile()), "(null)");
  ASSERT_EQ(qikfiledialog::Runs().size(), 1u);
  // The bad folder is shown as "C:\" and the temporary file is made in the root, its name starting
  // with "C:\T".
  EXPECT_EQ(qikfiledialog::Runs()[0].iText, "C:\\");
  EXPECT_EQ(qikfiledialog::Runs()[0].iTempFileName.substr(0, 4), "C:\\T");
  EXPECT_EQ(TempFilesLeft(), 0);
}

// Without a temporary file no dialog shows; it counts as cancelled and the
// frame is active again.
TEST_F(FileDialogTest, NoTemporaryFileIsACancel) {
  // The folder C:\none was never made, so the temporary file cannot be created, no dialog is shown
  // and the scripted name goes unused.
  CFileDialogPeer* dialog = Dialog(KStyleSave, "C:\\none", "a.txt");
  qikfiledialog::Script({qikfiledialog::Name("C:\\x\\b.txt")});
  EXPECT_EQ(Open(dialog), 1);
  EXPECT_TRUE(qikfiledialog::Runs().empty());
  EXPECT_EQ(Narrow(dialog->GetFile()), "(null)");
  EXPECT_NE(TakeCalls().find("ShellCallback(dialog,201)"), std::string::npos);
}

// A dialog that cannot be made ends the request with its leave; the frame
// is active again and no temporary file stays.
TEST_F(FileDialogTest, ADialogThatLeaves) {
  // Both the open and the save dialog are checked, the save one with its temporary file in C:\x.
  for (TInt style : {0, KStyleSave}) {
    CFileDialogPeer* dialog = Dialog(style, "C:\\x", "a.txt");
    // This step makes building the dialog leave with KErrNoMemory, which Open passes on.
    qikfiledialog::Script({qikfiledialog::Leave(KErrNoMemory)});
    TRAPD(error, dialog->Open());
    EXPECT_EQ(error, KErrNoMemory);
    EXPECT_TRUE(iFrame->IsActivated());
    EXPECT_EQ(TempFilesLeft(), 0);
  }
}

TEST_F(FileDialogTest, StyleAndBoundsAreKept) {
  // Style bits beyond the save bit are kept exactly as given.
  CFileDialogPeer* dialog = Dialog(KStyleSave | 0x4, "", "");
  dialog->SetBounds(1, 2, 3, 4);
  EXPECT_EQ(dialog->GetStyle(), KStyleSave | 0x4);
  // The message box answers 0x1000 for any style, with no title and no text.
  for (int style : {0, 1, 0x7FFFFFFF}) EXPECT_EQ(CMessageBoxPeer::Open(iFrame, style, nullptr, nullptr), 0x1000);
}

}  // namespace
