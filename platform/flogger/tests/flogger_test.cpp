// The file logger: where its lines go, when they go nowhere, the modes and
// the line rules.
#include <flogger.h>

#include <emulatorroot.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// The folder name under c/logs; the log's lines appear in c/logs/kiv only when that folder already
// exists.
_LIT(KKiv, "kiv");
_LIT(KFile, "tarnapp_7.txt");

class FloggerTest : public ::testing::Test {
protected:
  TEmulatorRoot iEmulator;
};

TEST_F(FloggerTest, LinesGoToTheFolderUnderCLogsWithTheTimeInFront) {
  iEmulator.MakeFolder("c/logs/kiv");
  RFileLogger log;
  ASSERT_EQ(log.Connect(), KErrNone);
  log.CreateLog(KKiv, KFile, EFileLoggingModeOverwrite);
  ASSERT_TRUE(log.LogValid());
  _LIT(KLoad, "About to load %S");
  _LIT(KDll, "kivpeer10.dll");
  // %S takes a pointer to the descriptor; the narrow write after it takes an eight-bit format with
  // a plain integer.
  log.WriteFormat(KLoad, &KDll);
  _LIT8(KNarrow, "eight-bit %d");
  log.WriteFormat(KNarrow, 42);
  log.CloseLog();
  log.Close();
  const std::string text = iEmulator.Get("c/logs/kiv/tarnapp_7.txt");
  // In Overwrite mode, each write becomes its own line: hh:mm:ss, a tab, the text, then CRLF.
  EXPECT_TRUE(std::regex_match(text, std::regex("\\d\\d:\\d\\d:\\d\\d\tAbout to load kivpeer10.dll\r\n"
                                                "\\d\\d:\\d\\d:\\d\\d\teight-bit 42\r\n")))
      << text;
}

TEST_F(FloggerTest, WithoutTheFolderNothingIsWritten) {
  RFileLogger log;
  ASSERT_EQ(log.Connect(), KErrNone);
  // With no c/logs/kiv folder, CreateLog leaves the log invalid, and later writes are dropped.
  log.CreateLog(KKiv, KFile, EFileLoggingModeOverwrite);
  EXPECT_FALSE(log.LogValid());
  log.Write(KFile);
  log.Close();
  // The logger makes no folders, not even c/logs.
  EXPECT_FALSE(iEmulator.Exists("c/logs"));
}

struct TModeCase {
  const char* iName;
  TFileLoggingMode iMode;
  const char* iExpected;
};

// The raw modes write no time stamp. AppendRaw keeps the file's old line before the new one, and
// OverwriteRaw empties the file first.
const TModeCase KModeCases[] = {
    {"AppendRaw", EFileLoggingModeAppendRaw, "old\r\nnew\r\n"},
    {"OverwriteRaw", EFileLoggingModeOverwriteRaw, "new\r\n"},
};

class ModeTest : public FloggerTest, public ::testing::WithParamInterface<TModeCase> {};

TEST_P(ModeTest, KeepsOrEmptiesTheFile) {
  iEmulator.Put("c/logs/kiv/tarnapp_7.txt", "old\r\n");
  RFileLogger log;
  ASSERT_EQ(log.Connect(), KErrNone);
  log.CreateLog(KKiv, KFile, GetParam().iMode);
  _LIT(KNew, "new");
  log.Write(KNew);
  log.Close();
  EXPECT_EQ(iEmulator.Get("c/logs/kiv/tarnapp_7.txt"), GetParam().iExpected);
}

// Each case's iName names its test, for example Modes/ModeTest.KeepsOrEmptiesTheFile/AppendRaw.
INSTANTIATE_TEST_SUITE_P(Modes, ModeTest, ::testing::ValuesIn(KModeCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

TEST_F(FloggerTest, TheStaticWriteAppendsOneLineEachTime) {
  iEmulator.MakeFolder("c/Logs/tarn");
  _LIT(KTarn, "tarn");
  _LIT(KLauncher, "launcher");
  _LIT(KLaunched, "launched");
  // Each static call writes exactly one time-stamped line to c/Logs/tarn/launcher, so two calls in
  // Append mode leave two lines.
  RFileLogger::Write(KTarn, KLauncher, EFileLoggingModeAppend, KLaunched);
  RFileLogger::Write(KTarn, KLauncher, EFileLoggingModeAppend, KLaunched);
  const std::string text = iEmulator.Get("c/Logs/tarn/launcher");
  EXPECT_TRUE(std::regex_match(text, std::regex("(\\d\\d:\\d\\d:\\d\\d\tlaunched\r\n){2}"))) << text;
}

TEST_F(FloggerTest, LongLinesAreCutAndWideCharactersNarrowed) {
  iEmulator.MakeFolder("c/logs/kiv");
  RFileLogger log;
  ASSERT_EQ(log.Connect(), KErrNone);
  log.CreateLog(KKiv, KFile, EFileLoggingModeOverwriteRaw);
  // On output, é narrows to its single byte 0xE9, and the CJK character, which has no eight-bit
  // form, becomes '?'.
  _LIT(KWide, "a\u00e9\u4e2d");
  log.Write(KWide);
  TBuf<400> longText;
  for (TInt i = 0; i < 400; ++i) {
    longText.Append(TChar('x'));
  }
  log.Write(longText);
  _LIT(KFormat, "%S%S");
  log.WriteFormat(KFormat, &longText, &longText);
  log.Close();
  // Both the 400-character write and the 800-character format are cut to KLogBufferSize
  // characters.
  const std::string line = std::string(KLogBufferSize, 'x') + "\r\n";
  EXPECT_EQ(iEmulator.Get("c/logs/kiv/tarnapp_7.txt"), "a\xe9?\r\n" + line + line);
}

TEST_F(FloggerTest, WritesBeforeConnectingOrCreatingDoNothing) {
  iEmulator.MakeFolder("c/logs/kiv");
  RFileLogger log;
  // Before Connect, CreateLog leaves the log invalid; after Connect, a Write without CreateLog
  // still creates no file.
  log.CreateLog(KKiv, KFile, EFileLoggingModeOverwrite);
  EXPECT_FALSE(log.LogValid());
  log.Write(KFile);
  ASSERT_EQ(log.Connect(), KErrNone);
  log.Write(KFile);
  log.Close();
  EXPECT_FALSE(iEmulator.Exists("c/logs/kiv/tarnapp_7.txt"));
}

}  // namespace
