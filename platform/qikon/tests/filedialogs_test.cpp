// The file dialogs' scripted model: answers taken in order, cancel when
// none is left, inspections while open, the record of runs, and a
// confirmed save that moves the temporary file to the chosen name.
#include <active_helpers.h>
#include <eikenv.h>
#include <emulatorroot.h>
#include <qikfiledialogscript.h>
#include <qiksavefiledlg.h>
#include <qikselectfiledlg.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class FileDialogsTest : public SchedulerTest {
protected:
  void SetUp() override {
    SchedulerTest::SetUp();
    iEnv = new CEikonEnv;
    iEnv->ConstructL();
    qikfiledialog::Reset();
  }
  void TearDown() override {
    qikfiledialog::Reset();
    delete iEnv;
    SchedulerTest::TearDown();
  }
  TBool Open(CDesCArray& aFiles, TInt& aError) {
    CDesCArrayFlat* types = new CDesCArrayFlat(1);
    _LIT(KText, "text/*");
    _LIT(KTitle, "Pick");
    _LIT(KInitial, "C:\\a.txt");
    TBool confirmed = EFalse;
    TRAP(aError, {
      types->AppendL(KText);
      confirmed = CQikSelectFileDlg::RunDlgLD(*types, aFiles, &KTitle(), &KInitial(), 0);
    });
    delete types;
    return confirmed;
  }

  TEmulatorRoot iRoot{false};
  CEikonEnv* iEnv = nullptr;
};

TEST_F(FileDialogsTest, OpenDialogsAnswerInOrder) {
  int inspected = 0;
  qikfiledialog::Script({qikfiledialog::Inspect([&inspected](const qikfiledialog::TRun& aRun) {
                           EXPECT_EQ(aRun.iTitle, "Pick");
                           EXPECT_EQ(aRun.iInitialPath, "C:\\a.txt");
                           ++inspected;
                         }),
                         qikfiledialog::Files({"C:\\b.txt", "C:\\c.txt"}), qikfiledialog::Cancel(),
                         qikfiledialog::Leave(KErrNoMemory)});
  CDesCArrayFlat* files = new CDesCArrayFlat(2);
  TInt error = KErrNone;
  EXPECT_TRUE(Open(*files, error));
  EXPECT_EQ(files->Count(), 2);
  EXPECT_FALSE(Open(*files, error));
  EXPECT_EQ(error, KErrNone);
  EXPECT_FALSE(Open(*files, error));
  EXPECT_EQ(error, KErrNoMemory);
  EXPECT_FALSE(Open(*files, error));  // nothing left: cancelled
  EXPECT_EQ(error, KErrNone);
  delete files;
  EXPECT_EQ(inspected, 1);
  const std::vector<qikfiledialog::TRun>& runs = qikfiledialog::Runs();
  ASSERT_EQ(runs.size(), 3u);  // the one that left was never shown
  EXPECT_EQ(runs[0].iChosen, "C:\\b.txt");
  EXPECT_EQ(runs[0].iMimeTypes, std::vector<std::string>{"text/*"});
  EXPECT_FALSE(runs[1].iConfirmed || runs[2].iConfirmed);
}

// The open dialog's list holds a picked file whole, however long its name;
// a save dialog's name that does not fit its buffer is not taken.
TEST_F(FileDialogsTest, LongNames) {
  const std::string name = "C:\\" + std::string(297, 'n');
  qikfiledialog::Script({qikfiledialog::Files({name}), qikfiledialog::Name(name)});
  CDesCArrayFlat* files = new CDesCArrayFlat(1);
  TInt error = KErrNone;
  EXPECT_TRUE(Open(*files, error));
  ASSERT_EQ(files->Count(), 1);
  EXPECT_EQ((*files)[0].Length(), 300);
  delete files;
  _LIT(KInitial, "a.txt");
  _LIT(KTemp, "C:\\t.$$$");
  TFileName chosen(KInitial);
  TBool confirmed = ETrue;
  TRAP(error, confirmed = CQikSaveFileDlg::RunDlgLD(KTemp, chosen, nullptr, 0));
  EXPECT_FALSE(confirmed);
  EXPECT_TRUE(chosen == KInitial);
}

// A confirmed save leaves the new file under the chosen name and the
// temporary one gone; a cancelled one leaves the temporary file alone.
TEST_F(FileDialogsTest, AConfirmedSaveMovesTheFile) {
  iRoot.Put("c/x/t.$$$", "");
  _LIT(KTemp, "C:\\x\\t.$$$");
  _LIT(KText, "C:\\x");
  _LIT(KInitial, "a.txt");
  _LIT(KChosen, "C:\\x\\b.txt");
  TFileName name(KInitial);
  qikfiledialog::Script({qikfiledialog::Cancel(), qikfiledialog::Name("C:\\x\\b.txt")});
  TBool confirmed = ETrue;
  TRAPD(error, confirmed = CQikSaveFileDlg::RunDlgLD(KTemp, name, &KText(), 0));
  EXPECT_EQ(error, KErrNone);
  EXPECT_FALSE(confirmed);
  EXPECT_TRUE(name == KInitial);
  EXPECT_TRUE(iRoot.Exists("c/x/t.$$$"));
  TRAP(error, confirmed = CQikSaveFileDlg::RunDlgLD(KTemp, name, &KText(), 0));
  EXPECT_TRUE(confirmed);
  EXPECT_TRUE(name == KChosen);
  EXPECT_TRUE(iRoot.Exists("c/x/b.txt"));
  EXPECT_FALSE(iRoot.Exists("c/x/t.$$$"));
  ASSERT_EQ(qikfiledialog::Runs().size(), 2u);
  EXPECT_EQ(qikfiledialog::Runs()[1].iInitialPath, "a.txt");
  EXPECT_EQ(qikfiledialog::Runs()[1].iTempFileName, "C:\\x\\t.$$$");
  EXPECT_EQ(qikfiledialog::Runs()[1].iText, "C:\\x");
}

}  // namespace

namespace {

// A run without a test to script it names a script file: its answers in
// order once the in-process steps have run out, each dialog recorded.
TEST_F(FileDialogsTest, AScriptFileNamedByTheRunAnswersAndRecords) {
  const std::string script = ::testing::TempDir() + "filedialogs_script.txt";
  std::remove((script + ".runs").c_str());
  {
    std::ofstream out(script);
    out << "# the demo's dialogs\nC:\\Data\\pic.png\r\n\ncancel\n";
  }
  setenv("KIV_FILEDIALOG_SCRIPT", script.c_str(), 1);
  CDesCArrayFlat* files = new CDesCArrayFlat(1);
  TInt error = KErrNone;
  EXPECT_TRUE(Open(*files, error));
  ASSERT_EQ(files->Count(), 1);
  _LIT(KPicked, "C:\\Data\\pic.png");
  EXPECT_TRUE((*files)[0] == KPicked);
  EXPECT_FALSE(Open(*files, error));
  EXPECT_FALSE(Open(*files, error));  // the file's answers are used up
  delete files;
  unsetenv("KIV_FILEDIALOG_SCRIPT");
  std::ifstream in(script + ".runs");
  const std::string record((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(record,
            "open title 'Pick' initial 'C:\\a.txt' flags 0 chose 'C:\\Data\\pic.png'\n"
            "open title 'Pick' initial 'C:\\a.txt' flags 0 cancelled\n"
            "open title 'Pick' initial 'C:\\a.txt' flags 0 cancelled\n");
}

}  // namespace
