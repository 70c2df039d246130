/*
 * Tests the simulated MessageBox, LoadString and GetTickCount. Each MessageBox call is recorded
 * with its owner, text, caption and style, and answers from AnswerMessageBoxes in order. When no
 * answers remain, it returns the result of dismissing the box. Reset clears the records, the
 * scripted answers and the injected tick count.
 */
#include <gtest/gtest.h>

#include <win32sim.h>

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { win32sim::Reset(); }
};

TEST_F(MessageBoxTest, RecordsEveryBoxInOrder)
{
    MessageBox(nullptr, "first", "one", MB_OK | MB_ICONINFORMATION);
    MessageBox(reinterpret_cast<HWND>(0x10), "second", "two", MB_YESNO);
    const auto &boxes = win32sim::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "first");
    EXPECT_EQ(boxes[0].caption, "one");
    EXPECT_EQ(boxes[0].uType, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(boxes[0].hOwner, nullptr);
    EXPECT_EQ(boxes[1].hOwner, reinterpret_cast<HWND>(0x10));
}

TEST_F(MessageBoxTest, ScriptedAnswersComeInOrderThenEscape)
{
    // Two scripted answers cover the first two boxes. The third box falls back to dismissal, which
    // gives IDCANCEL for a Retry/Cancel box.
    win32sim::AnswerMessageBoxes({ IDRETRY, IDRETRY });
    EXPECT_EQ(MessageBox(nullptr, "t", "c", MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(MessageBox(nullptr, "t", "c", MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(MessageBox(nullptr, "t", "c", MB_RETRYCANCEL), IDCANCEL);
}

struct EscapeCase {
    UINT uType;
    int nAnswer;
};

class MessageBoxEscapeTest : public ::testing::TestWithParam<EscapeCase> {
protected:
    void SetUp() override { win32sim::Reset(); }
};

TEST_P(MessageBoxEscapeTest, UnscriptedBoxIsDismissed)
{
    EXPECT_EQ(MessageBox(nullptr, "t", "c", GetParam().uType | MB_ICONWARNING), GetParam().nAnswer);
}

// Each button set maps to its dismissal result. Sets that have a Cancel button give IDCANCEL. The
// others are expected to give IDOK, IDABORT and IDNO as listed.
INSTANTIATE_TEST_SUITE_P(Buttons, MessageBoxEscapeTest,
                         ::testing::Values(EscapeCase{ MB_OK, IDOK }, EscapeCase{ MB_OKCANCEL, IDCANCEL },
                                           EscapeCase{ MB_ABORTRETRYIGNORE, IDABORT },
                                           EscapeCase{ MB_YESNOCANCEL, IDCANCEL }, EscapeCase{ MB_YESNO, IDNO },
                                           EscapeCase{ MB_RETRYCANCEL, IDCANCEL }));

TEST(StringResourceTest, NoStringExists)
{
    char buffer[8] = "old";
    // No string table exists, so LoadString returns 0 and still writes an empty string over the
    // buffer's old contents.
    EXPECT_EQ(LoadString(reinterpret_cast<HINSTANCE>(0x1000), 3, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(TickCountTest, ReportsTheInjectedTime)
{
    // This test has no fixture, so it sets and resets the tick count itself. The expected 0 after
    // Reset is the default count.
    win32sim::SetTickCount(1234);
    EXPECT_EQ(GetTickCount(), 1234u);
    win32sim::Reset();
    EXPECT_EQ(GetTickCount(), 0u);
}

} // namespace
