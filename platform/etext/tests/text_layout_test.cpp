// Layout of a text's lines with a font of 10 pixels a character: breaks
// end lines, wrapping breaks after the last space that fits (after the
// overflowing character when there is none), positions of lines and of the
// caret, and the view's top line.
#include <fixedfont.h>
#include <frmtview.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct TLayoutCase {
  const char* name;
  std::u16string text;
  TInt width;
  TBool wrap;
  std::vector<TInt> starts;
};

void PrintTo(const TLayoutCase& aCase, std::ostream* aStream) { *aStream << aCase.name; }

class LayoutTest : public ::testing::TestWithParam<TLayoutCase> {
protected:
  void Layout(const std::u16string& aText, TInt aWidth, TBool aWrap) {
    TRAPD(error, {
      iText.reset(CPlainText::NewL());
      iText->InsertL(0, TPtrC16(reinterpret_cast<const TText16*>(aText.data()), TInt(aText.size())));
      iLayout.reset(CTextLayout::NewL(iText.get(), aWidth));
      iLayout->SetFont(&iFont);
      iLayout->SetWrapping(aWrap);
      iLayout->FormatL();
    });
    ASSERT_EQ(error, KErrNone);
  }
  std::vector<TInt> Starts() const {
    std::vector<TInt> starts;
    for (TInt line = 1; iLayout->FirstCharOnLine(line) >= 0; ++line) starts.push_back(iLayout->FirstCharOnLine(line));
    return starts;
  }

  std::unique_ptr<CTrapCleanup> iCleanup{CTrapCleanup::New()};
  TFixedFont iFont;
  std::unique_ptr<CPlainText> iText;
  std::unique_ptr<CTextLayout> iLayout;
};

TEST_P(LayoutTest, LineStarts) {
  const TLayoutCase& row = GetParam();
  for (const TInt segment : {0, 1, 3}) {
    CPlainText::SetSegmentLengthForTest(segment);
    Layout(row.text, row.width, row.wrap);
    EXPECT_EQ(Starts(), row.starts) << segment;
    EXPECT_EQ(iLayout->NumFormattedLines(), TInt(row.starts.size()));
  }
  CPlainText::SetSegmentLengthForTest(0);
}

const std::u16string KBreak(1, char16_t(0x2028));

INSTANTIATE_TEST_SUITE_P(
    Rows, LayoutTest,
    ::testing::Values(TLayoutCase{"Empty", u"", 100, ETrue, {0}},
                      TLayoutCase{"Breaks", u"ab" + KBreak + u"c" + KBreak, 100, ETrue, {0, 3, 5}},
                      TLayoutCase{"AdjacentBreaks", KBreak + KBreak, 100, ETrue, {0, 1, 2}},
                      TLayoutCase{"WrapsAfterTheLastSpace", u"aaa bbb ccc ddd", 80, ETrue, {0, 8}},
                      TLayoutCase{"ThreeLines", u"aaaa bbbb cccc", 50, ETrue, {0, 5, 10}},
                      TLayoutCase{"SpacesHangPastTheEdge", u"aaaa     b", 40, ETrue, {0, 9}},
                      TLayoutCase{"NoSpaceBreaksAtTheCharacter", u"aaaaaaa", 30, ETrue, {0, 3, 6}},
                      TLayoutCase{"NoWrapping", u"aaaa bbbb cccc", 50, EFalse, {0}},
                      TLayoutCase{"NoWrappingStillBreaks", u"aaaa" + KBreak + u"bbbb", 20, EFalse, {0, 5}}),
    [](const ::testing::TestParamInfo<TLayoutCase>& aInfo) { return std::string(aInfo.param.name); });

TEST_F(LayoutTest, CaretPointsAndTheTopLine) {
  Layout(u"aaaa bbbb cccc", 50, ETrue);  // lines at 0, 5, 10
  TPoint point;
  const struct {
    TInt pos;
    TPoint point;
  } rows[] = {{0, {0, 10}}, {3, {30, 10}}, {7, {20, 22}}, {14, {40, 34}}};
  for (const auto& row : rows) {
    EXPECT_TRUE(iLayout->DocPosToXyPosL(row.pos, point));
    EXPECT_EQ(point, row.point) << row.pos;
  }
  EXPECT_FALSE(iLayout->DocPosToXyPosL(15, point));
  EXPECT_EQ(iLayout->XyPosToDocPosL(TPoint(24, 15)), 7);
  EXPECT_EQ(iLayout->XyPosToDocPosL(TPoint(500, 30)), 14);
  std::unique_ptr<CTextView> view;
  TRAPD(error, view.reset(CTextView::NewL(iLayout.get())));
  ASSERT_EQ(error, KErrNone);
  view->SetViewLineAtTopL(2);
  EXPECT_EQ(iLayout->FirstLineInBand(), 1);
  EXPECT_TRUE(view->DocPosToXyPosL(7, point));
  EXPECT_EQ(point, TPoint(20, 10));
  // Points above the band's top lie on the lines above it, as the up
  // arrow asks for one: a line up from the top line is the line before.
  EXPECT_EQ(iLayout->XyPosToDocPosL(point - TPoint(0, 12)), 2);
  EXPECT_EQ(iLayout->XyPosToDocPosL(TPoint(20, -1)), 2);
  EXPECT_EQ(iLayout->XyPosToDocPosL(TPoint(20, -13)), 2) << "held to the first line";
  view->SetViewLineAtTopL(9);  // held to the last line
  EXPECT_EQ(iLayout->FirstLineInBand(), 2);
}

}  // namespace
