// The virtual-machine start-up: the tokenizer, reading the argument file,
// the search for it, and the start record's hand-over.
#include "TarnLauncher.h"
#include "launcher.h"

#include <apgtask.h>
#include <emulatorroot.h>
#include <f32file.h>
#include <gtest/gtest.h>
#include <w32std.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Copies the first _argc pointers of the launcher's argument vector into strings, so that a whole
// argument list can be compared with one EXPECT_EQ; the null after them is checked on its own.
std::vector<std::string> Arguments(const TarnLauncher& aLauncher) {
  std::vector<std::string> args;
  for (TInt i = 0; i < aLauncher._argc; ++i) {
    args.emplace_back(aLauncher._argv[i]);
  }
  return args;
}

// Views the string's bytes without copying them, so the view lives only as long as aText; each
// caller passes it straight into collectArgumentsFromBuffer within the same expression.
TPtrC8 Bytes(const std::string& aText) {
  return TPtrC8(reinterpret_cast<const TUint8*>(aText.data()), TInt(aText.size()));
}

// Builds aCount tokens, each followed by a blank: Words(3) gives "w0 w1 w2 ".
std::string Words(TInt aCount) {
  std::string text;
  for (TInt i = 0; i < aCount; ++i) {
    text += "w" + std::to_string(i) + " ";
  }
  return text;
}

struct TTokenCase {
  const char* iName;
  std::string iInput;
  std::vector<std::string> iArgs;  // after "c:\"
};

// The cases expect the following: a '#' at the start of a token comments out the rest of its line,
// while a '#' inside a token only ends it ("abc#def" gives two tokens); a quote opens a phrase
// only at a token's start; a phrase ends at a closing quote, a line end or the end of the text.
const TTokenCase KTokenCases[] = {
    {"TwoWords", "-cp demo.jar", {"-cp", "demo.jar"}},
    {"BlanksTabsAndLines", "  a\tb\r\nc\n", {"a", "b", "c"}},
    {"QuotedPhrase", "\"two words\" x", {"two words", "x"}},
    {"EmptyQuotes", "a \"\" b", {"a", "", "b"}},
    {"CommentLine", "# a comment\r\nmain\n#another", {"main"}},
    {"HashEndsAToken", "abc#def", {"abc", "def"}},
    {"QuoteInsideAToken", "ab\"cd e", {"ab\"cd", "e"}},
    {"QuoteOpenAtTheEnd", "a \"open to the end", {"a", "open to the end"}},
    {"QuoteEndsAtALineEnd", "\"one\ntwo", {"one", "two"}},
    {"HashInsideAQuote", "\"a#b\" c", {"a#b", "c"}},
    {"Empty", "", {}},
    {"OnlyWhiteSpace", " \t\r\n ", {}},
};

class Tokenizer : public ::testing::TestWithParam<TTokenCase> {};

// The launcher puts "c:\\" in the first slot before the tokens, so the expected list starts with
// it; the vector must end in a null at _argc, and no environment is set.
TEST_P(Tokenizer, SplitsTheText) {
  TarnLauncher launcher;
  launcher.collectArgumentsFromBuffer(Bytes(GetParam().iInput));
  std::vector<std::string> expected = {"c:\\"};
  expected.insert(expected.end(), GetParam().iArgs.begin(), GetParam().iArgs.end());
  EXPECT_EQ(Arguments(launcher), expected);
  EXPECT_EQ(launcher._argv[launcher._argc], nullptr);
  EXPECT_EQ(launcher._envp, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Texts, Tokenizer, ::testing::ValuesIn(KTokenCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// Sixty words are more than the launcher keeps: the slot plus w0 to w46 fill indexes 0 to 47, so
// _argc is 48 and the next slot is null.
TEST(TokenizerLimits, SixtyWordsGiveFortyEightArgumentsAndANullAfterThem) {
  TarnLauncher launcher;
  launcher.collectArgumentsFromBuffer(Bytes(Words(60)));
  ASSERT_EQ(launcher._argc, KMaxArguments);
  EXPECT_STREQ(launcher._argv[47], "w46");
  EXPECT_EQ(launcher._argv[48], nullptr);
}

TEST(TokenizerLimits, AFullBufferOfOneByteTokensStaysInsideTheText) {
  // 1024 bytes of "x " and a last unterminated token: the most text the
  // vector can hold.
  std::string text;
  // The loop adds "x " while the size is below 1023, so it stops at 1024 bytes of 512 one-byte
  // tokens, far more tokens than the argument limit.
  while (text.size() < 1023) {
    text += "x ";
  }
  text.resize(1024, 'y');
  TarnLauncher launcher;
  launcher.collectArgumentsFromBuffer(Bytes(text));
  EXPECT_EQ(launcher._argc, KMaxArguments);
  // The byte at KMaxArgumentText, just past the argument text, must still be the terminator, so
  // the copied tokens did not run over it.
  EXPECT_EQ(launcher._cmdline[KMaxArgumentText], 0);
}

// Reading the argument file, on an emulated drive of its own.
class ReadArguments : public ::testing::Test {
protected:
  // Reads the file in file mode with a fresh launcher and checks the result code; the arguments
  // are still returned when the code differs, with the program slot included.
  std::vector<std::string> Read(const TDesC16& aName, TInt aExpectedResult = KErrNone) {
    TarnLauncher launcher;
    EXPECT_EQ(launcher.readArguments(aName, ELaunchModeFile, nullptr), aExpectedResult);
    return Arguments(launcher);
  }
  // Gives each test its own emulated drives; the first part of a path passed to Put names the
  // drive, so "c/..." appears as C:.
  TEmulatorRoot iEmulator;
};

TEST_F(ReadArguments, TheSignatureIsDroppedAndTheBytesKept) {
  // The file starts with the signature bytes EF BB BF, and the expectation keeps the non-ASCII
  // bytes C3 A9 of the jar path unchanged.
  iEmulator.Put("c/private/10012003/vmargs.txt", "\xEF\xBB\xBF-cp \"C:\\J\\d\xC3\xA9mo.jar\" Main");
  _LIT(KFile, "C:\\Private\\10012003\\vmargs.txt");
  EXPECT_EQ(Read(KFile), (std::vector<std::string>{"c:\\", "-cp", "C:\\J\\d\xC3\xA9mo.jar", "Main"}));
  // A file holding only the signature yields no arguments beyond the program slot.
  iEmulator.Put("c/private/10012003/vmargs.txt", "\xEF\xBB\xBF");
  EXPECT_EQ(Read(KFile), std::vector<std::string>{"c:\\"});
}

TEST_F(ReadArguments, OnlyTheFirst1024BytesAreRead) {
  // 1020 blanks, then eight letters: only 1024 bytes are read, so the last token is cut to its
  // first four letters, "abcd".
  iEmulator.Put("c/vmargs.txt", std::string(1020, ' ') + "abcdefgh");
  _LIT(KBare, "vmargs.txt");
  EXPECT_EQ(Read(KBare), (std::vector<std::string>{"c:\\", "abcd"}));
}

TEST_F(ReadArguments, AMissingFileFallsBackToTheDefaultArguments) {
  // The named file is absent, so readArguments takes its arguments from C:\Resource\default.kiv
  // and still returns KErrNone.
  iEmulator.Put("c/resource/default.kiv", "Fallback");
  _LIT(KMissing, "vmargs.txt");
  EXPECT_EQ(Read(KMissing), (std::vector<std::string>{"c:\\", "Fallback"}));
}

TEST_F(ReadArguments, NeitherFileLeavesTheProgramSlotAlone) {
  _LIT(KMissing, "D:\\nothing.txt");
  // When neither file is found, the call returns KErrPathNotFound, yet "c:\\" is still placed
  // first.
  EXPECT_EQ(Read(KMissing, KErrPathNotFound), std::vector<std::string>{"c:\\"});  // no C:\Resource either
}

TEST_F(ReadArguments, TheCommandLineModeCutsItsTextAt1024Characters) {
  // The UTF-16 command line gets the same 1024-character cut as a file, so 1020 blanks leave
  // "abcd".
  std::u16string text(1020, u' ');
  text += u"abcdefgh";
  TarnLauncher launcher;
  EXPECT_EQ(launcher.readArguments(TPtrC16(text.data(), TInt(text.size())), ELaunchModeCommandLine, nullptr), KErrNone);
  EXPECT_EQ(Arguments(launcher), (std::vector<std::string>{"c:\\", "abcd"}));
}

struct TSearchCase {
  const char* iName;
  std::vector<const char*> iFiles;  // host paths under the root
  const char* iChosen;
};

const TSearchCase KSearchCases[] = {
    {"DBeforeCAndZ",
     {"d/private/10012003/vmargs.txt", "c/private/10012003/vmargs.txt", "z/private/10012003/vmargs.txt"},
     "D:\\Private\\10012003\\vmargs.txt"},
    {"CBeforeZ",
     {"c/Private/10012003/VMARGS.TXT", "z/private/10012003/vmargs.txt"},
     "C:\\Private\\10012003\\vmargs.txt"},
    {"ZLast", {"z/private/10012003/vmargs.txt"}, "Z:\\Private\\10012003\\vmargs.txt"},
    {"AnotherUidsFileDoesNotCount", {"c/private/10012004/vmargs.txt"}, "vmargs.txt"},
    {"NoneGivesTheBareName", {}, "vmargs.txt"},
};

class Search : public ::testing::TestWithParam<TSearchCase> {
protected:
  TEmulatorRoot iEmulator;
};

TEST_P(Search, TakesTheFirstDriveThatHasTheFile) {
  for (const char* file : GetParam().iFiles) {
    iEmulator.Put(file, "x");
  }
  RFs fs;
  ASSERT_EQ(fs.Connect(), KErrNone);
  TBuf<256> name;
  TarnLauncherAppUi::findArgumentFile(fs, TUid::Uid(0x10012003), name);
  fs.Close();
  // The expected name is widened character by character to UTF-16, which is enough for these ASCII
  // paths.
  EXPECT_EQ(std::u16string(name.Ptr(), name.Ptr() + name.Length()),
            std::u16string(GetParam().iChosen, GetParam().iChosen + std::strlen(GetParam().iChosen)));
}

INSTANTIATE_TEST_SUITE_P(Drives, Search, ::testing::ValuesIn(KSearchCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// The hand-over: the virtual-machine thread signals the start semaphore
// exactly once on every path (the user-interface thread waits for one
// signal) and asks the application to shut down when it has run. Here no
// "tarn.dll" is found, so no VM runs.
class HandOver : public ::testing::TestWithParam<TInt> {
protected:
  // The window group's handle 7 is what the shutdown event must carry. The semaphore starts at 0,
  // so a wait blocks until RunVM signals it.
  void SetUp() override {
    ASSERT_EQ(iWs.Connect(), KErrNone);
    iGroup = RWindowGroup(iWs);
    ASSERT_EQ(iGroup.Construct(7), KErrNone);
    ASSERT_EQ(iLock.CreateLocal(0), KErrNone);
    iData.aDocumentName.Copy(TPtrC16(u"vmargs.txt"));
    iData.windowGroupId = iGroup.Identifier();
    iData.uiThreadId = RThread().Id();
    iData.lock = &iLock;
    iData.command = EApaCommandOpen;
  }
  void TearDown() override {
    iLock.Close();
    iGroup.Close();
    iWs.Close();
  }
  // Whether exactly one signal was given: a second wait ends only with the
  // signal given late from another thread.
  bool SignalledOnce() {
    iLock.Wait();
    const auto start = std::chrono::steady_clock::now();
    std::thread late([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      iLock.Signal();
    });
    // If RunVM signalled twice, this wait returns at once. Otherwise it waits about 300 ms for the
    // late signal, which passes the 250 ms check with a margin.
    iLock.Wait();
    late.join();
    return std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(250);
  }
  bool ShutdownSent() {
    TWsEvent event;
    iWs.GetEvent(event);
    // GetEvent takes the next event in the session's queue; it must be a user event whose first
    // data word is the shutdown code, sent to the group made with handle 7.
    return event.Type() == EEventUser && event.EventData()[0] == EApaSystemEventShutdown && event.Handle() == 7u;
  }

  TEmulatorRoot iEmulator{false};
  RWsSession iWs;
  RWindowGroup iGroup;
  RSemaphore iLock;
  vm_thread_data iData;
};

TEST_F(HandOver, WithoutTarnTheThreadSignalsOnceAndAsksForTheShutdown) {
  EXPECT_EQ(RunVM(&iData), 0);
  EXPECT_TRUE(SignalledOnce());
  EXPECT_TRUE(ShutdownSent());
}

// The n-th allocation of the thread fails: still exactly one signal.
TEST_P(HandOver, AFailedAllocationStillSignalsOnce) {
  // The allocation numbered by the parameter, counted from here, fails.
  __UHEAP_FAILNEXT(GetParam());
  EXPECT_EQ(RunVM(&iData), 0);
  // The heap is reset before the checks, so their own allocations are not failed.
  __UHEAP_RESET;
  EXPECT_TRUE(SignalledOnce());
}

// Range excludes its end, so the allocations numbered 1 to 8 fail in turn.
INSTANTIATE_TEST_SUITE_P(Allocations, HandOver, ::testing::Range(1, 9));

TEST(LoadLibrary, ALibraryThatIsNotThereGivesNoHandle) {
  TEmulatorRoot emulator(false);
  _LIT(KMissing, "nothere.dll");
  EXPECT_EQ(TarnLauncher::loadLibrary(KMissing), nullptr);
  TBuf<8> buffer;
  _LIT(KLong, "averylongname.dll");
  // A name longer than the TBuf<8> is not an error: the call returns KErrNone with the buffer
  // filled to its eight-character maximum.
  EXPECT_EQ(TarnLauncher::locateDll(KLong, buffer), KErrNone);
  EXPECT_EQ(buffer.Length(), 8);
}

}  // namespace
