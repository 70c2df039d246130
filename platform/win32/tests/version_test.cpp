/*
 * Checks that the simulated version API reports a registered version whatever the letter case of
 * the file name, fails for an unknown or forgotten file, and refuses a short buffer, a sub-block
 * other than the root, or a block whose signature is cleared. ReadVersion makes the usual three
 * calls: ask for the size, fill a block of that size, then query the root "\\" for a
 * VS_FIXEDFILEINFO. SetUp resets the simulator, so no test sees another's registrations.
 */
#include <gtest/gtest.h>

#include <win32sim.h>

#include <vector>

namespace {

class VersionTest : public ::testing::Test {
protected:
    void SetUp() override { win32sim::Reset(); }

    /* Reads a file's version as a program does; false when unreadable. */
    static bool ReadVersion(const char *file, DWORD &ms, DWORD &ls)
    {
        // Whatever the size call leaves in handle is passed unchanged to GetFileVersionInfo.
        DWORD handle = 1;
        DWORD size = GetFileVersionInfoSize(file, &handle);
        if (size == 0)
            return false;
        std::vector<unsigned char> block(size);
        if (!GetFileVersionInfo(file, handle, size, block.data()))
            return false;
        LPVOID value = nullptr;
        UINT length = 0;
        // The length check stops the cast below from reading a structure larger than the value
        // returned.
        if (!VerQueryValue(block.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
            return false;
        const auto *info = static_cast<const VS_FIXEDFILEINFO *>(value);
        ms = info->dwFileVersionMS;
        ls = info->dwFileVersionLS;
        return true;
    }
};

TEST_F(VersionTest, ReportsTheRegisteredVersionWhateverTheCase)
{
    // In the usual packing the high word is the major part, so this registers 8.0 and 1.11.
    win32sim::SetFileVersion("igame.dll", 0x00080000, 0x0001000B);
    DWORD ms = 0, ls = 0;
    ASSERT_TRUE(ReadVersion("IGame.DLL", ms, ls));
    EXPECT_EQ(ms, 0x00080000u);
    EXPECT_EQ(ls, 0x0001000Bu);
}

TEST_F(VersionTest, UnknownOrForgottenFileIsUnreadable)
{
    DWORD ms = 0, ls = 0;
    EXPECT_FALSE(ReadVersion("igame.dll", ms, ls));
    win32sim::SetFileVersion("igame.dll", 1, 2);
    win32sim::ForgetFileVersion("igame.dll");
    EXPECT_FALSE(ReadVersion("igame.dll", ms, ls));
}

TEST_F(VersionTest, RefusesShortBuffersAndOtherBlocks)
{
    win32sim::SetFileVersion("igame.dll", 1, 2);
    VS_FIXEDFILEINFO info{};
    // One byte less than a bare VS_FIXEDFILEINFO fails and exactly its size succeeds, so the
    // simulator's block fits in that structure.
    EXPECT_FALSE(GetFileVersionInfo("igame.dll", 0, sizeof info - 1, &info));
    ASSERT_TRUE(GetFileVersionInfo("igame.dll", 0, sizeof info, &info));
    LPVOID value = nullptr;
    UINT length = 0;
    EXPECT_FALSE(VerQueryValue(&info, "\\StringFileInfo", &value, &length));
    // With the signature cleared even the root query fails, so the query checks the block's
    // signature.
    info.dwSignature = 0;
    EXPECT_FALSE(VerQueryValue(&info, "\\", &value, &length));
}

} // namespace
