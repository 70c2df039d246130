/*
 * Tests RDebug::Print. Once SetOutput installs a callback, each formatted line goes to it along
 * with the context pointer. With no callback set, the line goes to standard error as UTF-8
 * followed by a newline.
 */
#include <e32debug.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void Collect(TAny* aLines, const TDesC16& aLine) {
  static_cast<std::vector<std::u16string>*>(aLines)->emplace_back(aLine.Ptr(), aLine.Length());
}

TEST(Debug, PrintFormatsOneLineForTheOutput) {
  std::vector<std::u16string> lines;
  RDebug::SetOutput(&Collect, &lines);
  _LIT(KTrace, "CWlanConfigApiWrapper::  (%d)");
  _LIT(KLoad, "About to load %S");
  _LIT(KName, "kivpeer10.dll");
  RDebug::Print(KTrace, 73);
  RDebug::Print(KLoad, &KName);
  // Clears the callback so that later prints, as in the next test, go to standard error again.
  RDebug::SetOutput(nullptr, nullptr);
  const std::vector<std::u16string> expected = {u"CWlanConfigApiWrapper::  (73)", u"About to load kivpeer10.dll"};
  EXPECT_EQ(lines, expected);
}

TEST(Debug, PrintWritesUtf8LinesToStandardError) {
  _LIT(KLine, "caf\u00e9 %d \U0001f600");
  testing::internal::CaptureStderr();
  RDebug::Print(KLine, -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "caf\xc3\xa9 -1 \xf0\x9f\x98\x80\n");
}

}  // namespace
