/*
 * Tests runElftran with a translator program the test writes into a temporary folder, checking
 * through that program's log the exact argument vector, one argument per line, paths with spaces
 * and quotes, a non-zero exit and a missing program.
 */
#include "elftran.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Runs the translator with only the stand-in's folder and the system's
// tools on PATH.
class Elftran : public testing::Test {
protected:
    void SetUp() override
    {
        const char *path = std::getenv("PATH");
        savedPath = path ? path : "";
        // The temporary folder comes first and only system folders follow, so no other translator
        // on the caller's PATH is found; TearDown restores the saved value even after a failed
        // assertion.
        setenv("PATH", (dir.path().string() + ":/usr/bin:/bin").c_str(), 1);
        writeText(dir / "Demo2000ABCD.exe", "device image");
    }
    void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

    bool run()
    {
        std::string image = (dir / "Demo2000ABCD.exe").string();
        return runElftran(image.c_str(), 0x2000ABCD, "ReadUserData+WriteUserData");
    }

    TempDir dir;
    std::string savedPath;
};

TEST_F(Elftran, GetsTheArgumentVectorAndIsWaitedFor)
{
    writeElftranStandIn(dir.path(), 0);

    ASSERT_TRUE(run());

    std::string image = (dir / "Demo2000ABCD.exe").string();
    EXPECT_EQ(readLines(dir / "elftran.log"),
              (std::vector<std::string>{
                  "-version",   "10.0",       "-sid",   "0x2000ABCD", "-nocall",     "-heap",
                  "0x00080000", "0x01000000", "-stack", "0x00003000", "-uid1",       "0x1000007a",
                  "-uid2",      "0x100039ce", "-uid3",  "0x2000ABCD", "-capability", "ReadUserData+WriteUserData",
                  image,        image }));
    EXPECT_EQ(readText(dir / "translated.bin"), "device image");
}

TEST_F(Elftran, PathsWithSpacesAndQuotesStayOneArgument)
{
    writeElftranStandIn(dir.path(), 0);
    std::string image = (dir / "a \"b\" c.exe").string();
    writeText(image, "x");

    ASSERT_TRUE(runElftran(image.c_str(), 1, "NONE"));

    std::vector<std::string> lines = readLines(dir / "elftran.log");
    // Twenty lines shows the path was neither split at its spaces nor cut at its quotes.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[18], image);
    EXPECT_EQ(lines[19], image);
}

TEST_F(Elftran, NonZeroExitIsAFailure)
{
    writeElftranStandIn(dir.path(), 3);
    EXPECT_FALSE(run());
}

TEST_F(Elftran, MissingTranslatorIsAFailure)
{
    // No program is written here, so nothing on PATH answers.
    EXPECT_FALSE(run());
}

} // namespace
