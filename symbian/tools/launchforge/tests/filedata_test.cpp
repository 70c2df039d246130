/*
 * Tests the FileData helpers. replaceToken rewrites every whole match of a token in a buffer, and
 * loadFile, saveFile, renameFile and freeFileData move those buffers between disk and memory.
 * HeldFile builds a FileData in memory without touching disk, so the replacement cases run on
 * exact bytes, including NUL bytes and empty data. The disk tests run in a TempDir and capture
 * stdout, because each file operation reports its steps in printed lines that the tests compare
 * word for word. A file from loadFile is released with freeFileData, while HeldFile frees its own
 * fields in its destructor.
 */
#include "filedata.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// A FileData over a heap copy of text, as loadFile makes it.
struct HeldFile {
    // At least one byte is allocated, so empty text still gives a non-null data pointer. A null
    // data pointer is what replaceToken refuses as bad arguments, as ReplaceTokenArguments shows
    // with a zero-initialised FileData.
    explicit HeldFile(const std::string &text)
    {
        // Both fields are heap copies, from strdup and malloc, because the destructor releases
        // them with free; FailedSave relies on this when it swaps path for another strdup copy.
        file.path = strdup("held.txt");
        file.data = static_cast<unsigned char *>(malloc(text.size() ? text.size() : 1));
        std::memcpy(file.data, text.data(), text.size());
        file.size = static_cast<int>(text.size());
    }
    ~HeldFile()
    {
        free(file.data);
        free(file.path);
    }
    // Reads back exactly size bytes, so NUL bytes inside the data survive in the returned string.
    std::string text() const { return std::string(reinterpret_cast<char *>(file.data), file.size); }
    FileData file{};
};

// One row of the replaceToken table: the input bytes, the token and its replacement, the status
// expected back and the bytes the buffer must hold afterwards.
struct ReplaceCase {
    const char *description;
    std::string data;
    const char *token;
    const char *replacement;
    int expected;
    std::string result;
};

// Lets gtest print a failing row by its description instead of dumping the raw bytes of the
// struct.
void PrintTo(const ReplaceCase &c, std::ostream *os)
{
    *os << c.description;
}

class ReplaceToken : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceToken, ReplacesWholeMatches)
{
    const ReplaceCase &c = GetParam();
    HeldFile held(c.data);

    // The status and the text are both checked, so a row that returns REPLACE_NOT_FOUND must also
    // leave the data exactly as it was.
    EXPECT_EQ(replaceToken(&held.file, c.token, c.replacement), c.expected);
    EXPECT_EQ(held.text(), c.result);
}

using namespace std::string_literals;

// Both tokens used here are 12 bytes. A 10-byte replacement therefore shrinks each match by 2, a
// 12-byte one fits in place, and 2000ABCD shrinks @TOKEN_UID3@ by 4. In aaab, the match of aab
// that starts at offset 0 fails on its third byte, and the real match starts at offset 1, giving
// aX. In the NUL row the expected literal is split in two, because \0 followed by 1 would be read
// as a single octal escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceToken,
    testing::Values(
        ReplaceCase{ "at the very end", "name=@TOKEN_NAME@", "@TOKEN_NAME@", "Demo", REPLACE_DONE, "name=Demo" },
        ReplaceCase{ "cut off by the end", "name=@TOKEN_NAM", "@TOKEN_NAME@", "Demo", REPLACE_NOT_FOUND,
                     "name=@TOKEN_NAM" },
        ReplaceCase{ "after a lone first byte", "@@TOKEN_NAME@", "@TOKEN_NAME@", "Demo", REPLACE_DONE, "@Demo" },
        ReplaceCase{ "three occurrences", "a@TOKEN_NAME@b@TOKEN_NAME@c@TOKEN_NAME@", "@TOKEN_NAME@", "XY", REPLACE_DONE,
                     "aXYbXYcXY" },
        ReplaceCase{ "none", "nothing here", "@TOKEN_NAME@", "XY", REPLACE_NOT_FOUND, "nothing here" },
        ReplaceCase{ "adjacent", "@TOKEN_UID3@@TOKEN_UID3@", "@TOKEN_UID3@", "2000ABCD", REPLACE_DONE,
                     "2000ABCD2000ABCD" },
        ReplaceCase{ "shrinks by 2 per occurrence", "<@TOKEN_NAME@|@TOKEN_NAME@>", "@TOKEN_NAME@", "0123456789",
                     REPLACE_DONE, "<0123456789|0123456789>" },
        ReplaceCase{ "same length in place", "x@TOKEN_NAME@y", "@TOKEN_NAME@", "abcdefghijkl", REPLACE_DONE,
                     "xabcdefghijkly" },
        ReplaceCase{ "by nothing", "a@TOKEN_NAME@b", "@TOKEN_NAME@", "", REPLACE_DONE, "ab" },
        ReplaceCase{ "the whole data", "@TOKEN_IBYROOT@", "@TOKEN_IBYROOT@", "\\epoc32", REPLACE_DONE, "\\epoc32" },
        ReplaceCase{ "one-byte token", "axbxc", "x", "--", REPLACE_DONE, "a--b--c" },
        ReplaceCase{ "matches do not overlap", "aaa", "aa", "X", REPLACE_DONE, "Xa" },
        ReplaceCase{ "after a broken partial match", "aaab", "aab", "X", REPLACE_DONE, "aX" },
        ReplaceCase{ "around NUL bytes", "\0@TOKEN_UID3@\0"s, "@TOKEN_UID3@", "1", REPLACE_DONE,
                     "\0"
                     "1\0"s },
        ReplaceCase{ "empty data", "", "@TOKEN_NAME@", "X", REPLACE_NOT_FOUND, "" }),
    [](const auto &info) {
        // gtest accepts only letters, digits and underscores in parameterised test names, so every
        // other character becomes '_': one-byte token becomes one_byte_token.
        std::string name = info.param.description;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(ReplaceTokenArguments, AreChecked)
{
    HeldFile held("@TOKEN_NAME@");
    FileData noData{};
    EXPECT_EQ(replaceToken(nullptr, "@TOKEN_NAME@", "X"), REPLACE_BAD_ARGUMENTS);
    EXPECT_EQ(replaceToken(&noData, "@TOKEN_NAME@", "X"), REPLACE_BAD_ARGUMENTS);
    EXPECT_EQ(replaceToken(&held.file, nullptr, "X"), REPLACE_BAD_ARGUMENTS);
    EXPECT_EQ(replaceToken(&held.file, "", "X"), REPLACE_BAD_ARGUMENTS);
    EXPECT_EQ(replaceToken(&held.file, "@TOKEN_NAME@", nullptr), REPLACE_BAD_ARGUMENTS);
    // Refused calls must not touch the buffer, so after five refusals the text is still the bare
    // token.
    EXPECT_EQ(held.text(), "@TOKEN_NAME@");
}

// A new size past INT_MAX, or past the address space, is refused before any
// allocation, and the data stays as it was.
class ReplaceTokenSize : public testing::TestWithParam<size_t> {};

TEST_P(ReplaceTokenSize, TooLargeIsOutOfMemory)
{
    // Each of the 1000 one-byte matches grows to 3,000,000 bytes, for a new size of 3,000,000,000,
    // which is already past INT_MAX (2,147,483,647). With 2000 matches the new size is
    // 6,000,000,000.
    std::string data(GetParam(), 'a');
    HeldFile held(data);
    std::string replacement(3'000'000, 'b');

    EXPECT_EQ(replaceToken(&held.file, "a", replacement.c_str()), REPLACE_NO_MEMORY);
    // REPLACE_NO_MEMORY has to be returned before anything is written, so the data is compared
    // with the untouched original.
    EXPECT_EQ(held.text(), data);
}

INSTANTIATE_TEST_SUITE_P(Matches, ReplaceTokenSize, testing::Values(1000, 2000));

class FileOperations : public testing::Test {
protected:
    // Returns everything printed to stdout while action runs. The two capture calls come from
    // gtest's internal namespace and must be paired, with no other capture started in between.
    std::string capture(const std::function<void()> &action)
    {
        testing::internal::CaptureStdout();
        action();
        return testing::internal::GetCapturedStdout();
    }
    TempDir dir;
};

TEST_F(FileOperations, LoadReadsTheWholeFileAndTakesEitherSeparator)
{
    std::filesystem::create_directory(dir / "sub");
    writeText(dir / "sub" / "t.rls", "abc\0def"s);
    // The same file named with backslash separators, which loadFile accepts in place of '/'. The
    // stored path comes back with '/' separators, while the printed Loading line keeps the path as
    // it was given.
    std::string windowsPath = dir.path().string() + "\\sub\\t.rls";

    FileData *file = nullptr;
    std::string output = capture([&] { file = loadFile(windowsPath.c_str()); });

    ASSERT_NE(file, nullptr);
    EXPECT_EQ(output, "Loading \"" + windowsPath + "\"\n");
    EXPECT_EQ(file->path, (dir / "sub" / "t.rls").string());
    // The data holds a NUL byte at offset 3, so getting all 7 bytes back shows the whole file was
    // read, not just a C string.
    EXPECT_EQ(std::string(reinterpret_cast<char *>(file->data), file->size), "abc\0def"s);
    freeFileData(file);
}

TEST_F(FileOperations, LoadOfAMissingFileFails)
{
    std::string path = (dir / "missing").string();
    FileData *file = nullptr;
    std::string output = capture([&] { file = loadFile(path.c_str()); });

    EXPECT_EQ(file, nullptr);
    // A missing file yields null, and it still prints the Loading line before the open error.
    EXPECT_EQ(output, "Loading \"" + path + "\"\nCould not open \"" + path + "\" for reading.\n");
}

TEST_F(FileOperations, EmptyFileLoadsAndSaves)
{
    writeText(dir / "empty", "");
    FileData *file = loadFile((dir / "empty").c_str());
    ASSERT_NE(file, nullptr);
    // An empty file loads to a valid FileData of size 0, and renameFile writes it out as an empty
    // file.
    EXPECT_EQ(file->size, 0);
    EXPECT_TRUE(renameFile(file, (dir / "copy").c_str()));
    EXPECT_EQ(readText(dir / "copy"), "");
    freeFileData(file);
}

TEST_F(FileOperations, RenameWritesTheDataAtTheNewPathOnly)
{
    writeText(dir / "t.rss", "resource");
    FileData *file = loadFile((dir / "t.rss").c_str());
    ASSERT_NE(file, nullptr);
    std::string target = (dir / "Demo.rss").string();

    std::string output;
    bool renamed = false;
    output = capture([&] { renamed = renameFile(file, target.c_str()); });

    EXPECT_TRUE(renamed);
    // Renaming is printed before Saving. The save goes to the new path only: the old file keeps
    // its contents, and file->path now names the target.
    EXPECT_EQ(output, "Renaming \"" + (dir / "t.rss").string() + "\" to \"" + target + "\"\nSaving changes to \"" +
                          target + "\"\n");
    EXPECT_EQ(readText(target), "resource");
    EXPECT_EQ(readText(dir / "t.rss"), "resource");
    EXPECT_EQ(file->path, target);
    freeFileData(file);
}

// A path that saveFile cannot write, paired with the exact message it must print after its Saving
// line.
struct SaveFailure {
    const char *description;
    const char *path;
    const char *message;
};

void PrintTo(const SaveFailure &c, std::ostream *os)
{
    *os << c.description;
}

class FailedSave : public testing::TestWithParam<SaveFailure> {};

TEST_P(FailedSave, IsReported)
{
    HeldFile held("data that cannot be written");
    free(held.file.path);
    // The destructor frees path, so the old copy is freed here first and the new one comes from
    // strdup.
    held.file.path = strdup(GetParam().path);
    testing::internal::CaptureStdout();
    bool saved = saveFile(&held.file);
    std::string output = testing::internal::GetCapturedStdout();

    EXPECT_FALSE(saved);
    EXPECT_EQ(output, "Saving changes to \""s + GetParam().path + "\"\n" + GetParam().message);
}

// The missing folder cannot be opened, which gives the open error. /dev/full opens, but writing to
// it fails for lack of space, which gives the plain Failed line.
INSTANTIATE_TEST_SUITE_P(Paths, FailedSave,
                         testing::Values(SaveFailure{ "no_folder", "/nonexistent-folder/x",
                                                      "Save Failed: could not open FILE for writing\n" },
                                         SaveFailure{ "device_full", "/dev/full", "Failed.\n" }),
                         [](const auto &info) { return std::string(info.param.description); });

TEST_F(FileOperations, RenameFailsWhenTheNewFileCannotBeWritten)
{
    HeldFile held("data");
    testing::internal::CaptureStdout();
    // renameFile reports an open failure in its own words, naming the path, while the write
    // failure on /dev/full gives the same Failed line as saveFile. Only the presence of each line
    // is checked, not its position.
    EXPECT_FALSE(renameFile(&held.file, "/nonexistent-folder/x"));
    EXPECT_FALSE(renameFile(&held.file, "/dev/full"));
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Could not open \"/nonexistent-folder/x\" for writing.\n"), std::string::npos);
    EXPECT_NE(output.find("Failed.\n"), std::string::npos);
}

TEST_F(FileOperations, InvalidFileDataIsRefused)
{
    FileData empty{};
    std::string output = capture([&] {
        EXPECT_FALSE(saveFile(&empty));
        EXPECT_FALSE(renameFile(&empty, "x"));
    });
    // A zero-initialised FileData is refused before any file is touched, and each call prints its
    // own message in call order.
    EXPECT_EQ(output, "Save Failed: invalid FileData\nRename Failed: invalid FileData\n");
}

} // namespace
