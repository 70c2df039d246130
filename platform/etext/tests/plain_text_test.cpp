// Plain text: insertion at the ends and inside, deletion, extraction
// bounded by the buffer and the position, reads that end at segment ends,
// failed growth that changes nothing, and refused positions.
#include <euser/heapfail.h>
#include <txtetext.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::u16string Str(const TDesC16& aText) {
  return std::u16string(reinterpret_cast<const char16_t*>(aText.Ptr()), aText.Length());
}

class PlainTextTest : public ::testing::Test {
protected:
  // Builds "one two" as "two", then "one" in front of it, then a space at 3, so each test starts
  // after inserts at the start, in the middle and on an empty text.
  void SetUp() override {
    TRAPD(error, iText.reset(CPlainText::NewL()); iText->InsertL(0, TPtrC16(u"two", 3));
          iText->InsertL(0, TPtrC16(u"one", 3)); iText->InsertL(3, TChar(' ')));
    ASSERT_EQ(error, KErrNone);
  }
  // The segment length is process-wide, so it is reset here to keep one test's setting out of the
  // next.
  void TearDown() override { CPlainText::SetSegmentLengthForTest(0); }

  std::unique_ptr<CTrapCleanup> iCleanup{CTrapCleanup::New()};
  std::unique_ptr<CPlainText> iText;
};

struct TExtractCase {
  const char* name;
  TInt position;
  TInt length;
  TInt capacity;
  const char16_t* extracted;
};

// The text is "one two", seven units long: position 7 is its end and 8 lies past it.
const TExtractCase KExtractCases[] = {
    {"Whole", 0, KMaxTInt, 16, u"one two"},
    {"FromInside", 4, KMaxTInt, 16, u"two"},
    {"BoundedByTheBuffer", 0, KMaxTInt, 3, u"one"},
    {"BoundedByTheLength", 2, 3, 16, u"e t"},
    {"AtTheEnd", 7, KMaxTInt, 16, u""},
    {"PastTheEnd", 8, KMaxTInt, 16, u""},
    {"Negative", -1, KMaxTInt, 16, u""},
    {"NegativeLength", 0, -1, 16, u""},
};

class ExtractTest : public PlainTextTest, public ::testing::WithParamInterface<TExtractCase> {};

TEST_P(ExtractTest, CopiesWhatTheBufferHolds) {
  EXPECT_EQ(iText->DocumentLength(), 7);
  TBuf16<16> buffer;
  // The view shares the TBuf's storage with a smaller maximum length, so Extract finds only as
  // much room as the case gives.
  TPtr16 view(const_cast<TText16*>(buffer.Ptr()), GetParam().capacity);
  // KMaxTInt picks the two-argument Extract, which itself passes KMaxTInt as the length.
  if (GetParam().length == KMaxTInt) {
    iText->Extract(view, GetParam().position);
  } else {
    iText->Extract(view, GetParam().position, GetParam().length);
  }
  EXPECT_EQ(Str(view), GetParam().extracted);
}

INSTANTIATE_TEST_SUITE_P(Positions, ExtractTest, ::testing::ValuesIn(KExtractCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// Reads end at multiples of the segment length, and at aLength.
TEST_F(PlainTextTest, ReadsStopAtSegmentEnds) {
  const struct {
    TInt segment, pos, length;
    const char16_t* read;
  } rows[] = {{0, 0, -1, u"one two"}, {0, 4, -1, u"two"}, {0, 7, -1, u""},  {3, 0, -1, u"one"}, {3, 1, -1, u"ne"},
              {3, 3, -1, u" tw"},     {3, 6, -1, u"o"},   {1, 2, -1, u"e"}, {3, 0, 2, u"on"},   {0, 2, 0, u""}};
  for (const auto& row : rows) {
    CPlainText::SetSegmentLengthForTest(row.segment);
    EXPECT_EQ(Str(row.length < 0 ? iText->Read(row.pos) : iText->Read(row.pos, row.length)), row.read)
        << row.segment << " " << row.pos;
  }
}

TEST_F(PlainTextTest, DeleteReportsLineBreaksAndStopsAtTheEnd) {
  // The break goes after "one", so deleting two units at 2 removes "e" and the break together.
  TRAPD(error, iText->InsertL(3, TChar(0x2028)));
  ASSERT_EQ(error, KErrNone);
  TBool broke = EFalse;
  TRAP(error, broke = iText->DeleteL(2, 2));
  EXPECT_TRUE(broke);
  EXPECT_EQ(Str(iText->Read(0)), u"on two");
  // Of "on two", only "wo" is left from position 4; neither is a break.
  TRAP(error, broke = iText->DeleteL(4, 100));
  EXPECT_FALSE(broke);
  EXPECT_EQ(Str(iText->Read(0)), u"on t");
  iText->Reset();
  EXPECT_EQ(iText->DocumentLength(), 0);
}

// A failed allocation leaves the text as it was; a later insert succeeds.
TEST_F(PlainTextTest, FailedGrowthChangesNothing) {
  std::u16string longText(300, u'x');
  // After SetUp the buffer holds 256 units, so adding 300 to the 7 must reallocate, and that
  // allocation is the one made to fail.
  __UHEAP_FAILNEXT(1);
  TRAPD(error, iText->InsertL(3, TPtrC16(reinterpret_cast<const TText16*>(longText.data()), 300)));
  __UHEAP_RESET;
  EXPECT_EQ(error, KErrNoMemory);
  EXPECT_EQ(iText->DocumentLength(), 7);
  EXPECT_EQ(Str(iText->Read(0)), u"one two");
  TRAP(error, iText->InsertL(3, TPtrC16(reinterpret_cast<const TText16*>(longText.data()), 300)));
  EXPECT_EQ(error, KErrNone);
  EXPECT_EQ(iText->DocumentLength(), 307);
}

using PlainTextDeathTest = PlainTextTest;

TEST_F(PlainTextDeathTest, PositionsOutsideTheDocumentPanic) {
  // In the threadsafe style each death test runs in a fresh child process, where SetUp builds the
  // text again.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The panic text is the category and reason: "ETEXT 1" for a position outside the text, "ETEXT
  // 2" for a negative length.
  EXPECT_DEATH(iText->InsertL(8, TChar('x')), "ETEXT 1");
  EXPECT_DEATH(iText->InsertL(-1, TPtrC16(u"x", 1)), "ETEXT 1");
  EXPECT_DEATH(iText->DeleteL(8, 1), "ETEXT 1");
  EXPECT_DEATH(iText->DeleteL(0, -1), "ETEXT 2");
  EXPECT_DEATH(iText->Read(-1), "ETEXT 1");
}

}  // namespace
