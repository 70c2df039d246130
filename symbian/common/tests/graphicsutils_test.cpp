/*
 * Runs GraphicsUtils::applyTextFlags over a table of short texts and flag sets, then checks the
 * lines it writes, the tab positions it collects for each line, and whether it hands back a
 * buffer. Each row's text is widened into a descriptor and the call runs under TRAPD. The lines
 * and tab lists are narrowed back into standard containers so gtest can compare them whole. The
 * tab lists are then released through GraphicsUtils::freeTabLists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphicsutils.h"

namespace {

// One case: the input text, the flags, the lines expected in order, and each line's expected tab
// positions.
struct FlagRow {
  const char* iText;
  TInt iFlags;
  std::vector<std::string> iLines;
  std::vector<std::vector<TInt>> iTabs;  // empty: tabs not collected
};

// Keeps only the low byte of each 16-bit character, so the ASCII texts of the rows read back
// unchanged.
std::string Narrow(const TDesC& aText) {
  std::string text;
  for (TInt i = 0; i < aText.Length(); ++i) text += char(aText[i]);
  return text;
}

class TextFlags : public ::testing::TestWithParam<FlagRow> {
protected:
  // TRAPD needs a cleanup stack, so each case makes its own trap cleanup and deletes it in
  // TearDown.
  void SetUp() override { iCleanup = CTrapCleanup::New(); }
  void TearDown() override { delete iCleanup; }
  CTrapCleanup* iCleanup = nullptr;
};

TEST_P(TextFlags, SplitJoinAndStrip) {
  const FlagRow& row = GetParam();
  TBuf<64> text;
  // Each byte becomes one character, so a row's text must fit in the 64-character buffer.
  for (const char* c = row.iText; *c; ++c) text.Append(TChar(*c));
  CDesC16ArrayFlat lines(4);
  CTabLists tabs(4);
  // A tab list is passed only when the flags include KTextFlagTab, so rows without that flag
  // expect an empty tab table.
  const TBool collect = (row.iFlags & KTextFlagTab) != 0;
  HBufC* buffer = nullptr;
  TRAPD(error, GraphicsUtils::applyTextFlags(text, row.iFlags, &lines, collect ? &tabs : nullptr, buffer));
  ASSERT_EQ(error, KErrNone);
  // A buffer comes back exactly when KTextFlagDelimiter is clear; the test owns it and deletes it
  // at once.
  EXPECT_EQ(buffer != nullptr, (row.iFlags & KTextFlagDelimiter) == 0);
  delete buffer;
  std::vector<std::string> got;
  for (TInt i = 0; i < lines.Count(); ++i) got.push_back(Narrow(lines[i]));
  EXPECT_EQ(got, row.iLines);
  std::vector<std::vector<TInt>> gotTabs;
  // Each entry of tabs points to one line's positions, counted in that line's output characters:
  // "a\tb\tc" stripped to "abc" gives 1 and 2.
  for (TInt i = 0; i < tabs.Count(); ++i) {
    gotTabs.emplace_back();
    for (TInt j = 0; j < tabs[i]->Count(); ++j) gotTabs.back().push_back((*tabs[i])[j]);
  }
  EXPECT_EQ(gotTabs, row.iTabs);
  GraphicsUtils::freeTabLists(&tabs);
}

// In these rows, splitting ends a line at \r\n, \n or \r and drops an empty last line ("a\n" gives
// "a", "\n\n" gives two empty lines, "" gives none). Joining always leaves one line, which is ""
// for empty text. With '&' stripping, "&" and "&&" are both removed ("a&&b" gives "ab").
INSTANTIATE_TEST_SUITE_P(
    Rows, TextFlags,
    ::testing::Values(FlagRow{"a\r\nb\nc", 1, {"a", "b", "c"}, {}}, FlagRow{"a\n", 1, {"a"}, {}},
                      FlagRow{"\n\n", 1, {"", ""}, {}}, FlagRow{"", 1, {}, {}}, FlagRow{"a\rb", 1, {"a", "b"}, {}},
                      FlagRow{"a\r\nb\nc", 0, {"abc"}, {}}, FlagRow{"a\n", 0, {"a"}, {}}, FlagRow{"\n\n", 0, {""}, {}},
                      FlagRow{"", 0, {""}, {}}, FlagRow{"&File", 5, {"File"}, {}}, FlagRow{"a&&b", 5, {"ab"}, {}},
                      FlagRow{"a&b", 1, {"a&b"}, {}}, FlagRow{"ab\tc", 3, {"abc"}, {{2}}},
                      FlagRow{"a\tb\tc\n\td", 3, {"abc", "d"}, {{1, 2}, {0}}},
                      FlagRow{"a\tb\nc\td", 2, {"abcd"}, {{1}, {1}}},  // joined: the first line's tabs
                      FlagRow{"&a\t&b", 7, {"ab"}, {{1}}}, FlagRow{"a\tb", 1, {"a\tb"}, {}},
                      // Tabs and '&' at the ends of lines, in runs and mixed.
                      FlagRow{"\tab", 3, {"ab"}, {{0}}}, FlagRow{"ab\t", 3, {"ab"}, {{2}}},
                      FlagRow{"\t\t\t", 3, {""}, {{0, 0, 0}}}, FlagRow{"a\t\t\tb", 3, {"ab"}, {{1, 1, 1}}},
                      FlagRow{"\t\n\t", 3, {"", ""}, {{0}, {0}}}, FlagRow{"&", 5, {""}, {}}, FlagRow{"&&", 5, {""}, {}},
                      FlagRow{"&&&a&", 5, {"a"}, {}}, FlagRow{"a&", 5, {"a"}, {}},
                      FlagRow{"&&a&&\n&&", 5, {"a", ""}, {}}, FlagRow{"&\t&", 5, {"\t"}, {}},
                      FlagRow{"&\t&", 3, {"&&"}, {{1}}}, FlagRow{"&\t&\t", 7, {""}, {{0, 0}}},
                      FlagRow{"\t&&\t&a\t", 7, {"a"}, {{0, 0, 1}}}, FlagRow{"&&\t\t&&", 7, {""}, {{0, 0}}},
                      FlagRow{"a&\t&b&\t", 7, {"ab"}, {{1, 2}}}, FlagRow{"&a\n&b", 4, {"ab"}, {}},
                      FlagRow{"\t\r\n\t&", 6, {""}, {{0}, {0}}}));

}  // namespace
