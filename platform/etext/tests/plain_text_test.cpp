// Plain text: insertion at the ends and inside, extraction bounded by the
// buffer and the position, and refused positions.
#include <txtetext.h>

#include <gtest/gtest.h>

namespace {

struct TExtractCase {
  const char* name;
  TInt position;
  TInt capacity;
  const char16_t* extracted;
};

const TExtractCase KExtractCases[] = {
    {"Whole", 0, 16, u"one two"}, {"FromInside", 4, 16, u"two"}, {"BoundedByTheBuffer", 0, 3, u"one"},
    {"AtTheEnd", 7, 16, u""},     {"PastTheEnd", 8, 16, u""},    {"Negative", -1, 16, u""},
};

class ExtractTest : public ::testing::TestWithParam<TExtractCase> {};

TEST_P(ExtractTest, CopiesWhatTheBufferHolds) {
  CTrapCleanup* cleanup = CTrapCleanup::New();
  CPlainText* text = nullptr;
  TRAPD(error, text = CPlainText::NewL(); text->InsertL(0, TPtrC16(u"two", 3)); text->InsertL(0, TPtrC16(u"one", 3));
        text->InsertL(3, TPtrC16(u" ", 1)));
  ASSERT_EQ(error, KErrNone);
  EXPECT_EQ(text->DocumentLength(), 7);
  TBuf16<16> buffer;
  TPtr16 view(const_cast<TText16*>(buffer.Ptr()), GetParam().capacity);
  text->Extract(view, GetParam().position);
  EXPECT_TRUE(view == TPtrC16(GetParam().extracted));
  delete text;
  delete cleanup;
}

INSTANTIATE_TEST_SUITE_P(Positions, ExtractTest, ::testing::ValuesIn(KExtractCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST(PlainText, InsertOutsideTheDocumentLeaves) {
  CTrapCleanup* cleanup = CTrapCleanup::New();
  CPlainText* text = nullptr;
  TRAPD(error, text = CPlainText::NewL());
  ASSERT_EQ(error, KErrNone);
  for (const TInt position : {-1, 1}) {
    TRAP(error, text->InsertL(position, TPtrC16(u"x", 1)));
    EXPECT_EQ(error, KErrArgument);
  }
  EXPECT_EQ(text->DocumentLength(), 0);
  delete text;
  delete cleanup;
}

}  // namespace
