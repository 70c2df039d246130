/*
 * Tests how the simulator splits a command line into arguments and how it runs ShellExecute on
 * POSIX. ShellExecute starts a real child process with argv built directly, so no shell expands
 * anything. Each call appends a ShellExecution record holding the pid, argv, show command and,
 * when nothing starts, a problem text. The fixture makes a private temporary folder holding a
 * shell script and a document. Tests must wait for the child before reading its output file.
 */
#include <gtest/gtest.h>

#include <shellapi.h>
#include <win32sim.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

namespace {

struct SplitCase {
    const char *text;
    std::vector<std::string> args;
};

class SplitArgumentsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitArgumentsTest, FollowsTheWindowsRules)
{
    EXPECT_EQ(win32sim::SplitArguments(GetParam().text), GetParam().args);
}

// Backslashes are literal unless they come before a quote. Two backslashes before a quote become
// one, and the quote opens a quoted part, so a\\"b c" yields a\b c. Inside quotes, "" gives one
// literal quote, and shell metacharacters stay as plain text.
INSTANTIATE_TEST_SUITE_P(Rules, SplitArgumentsTest,
                         ::testing::Values(SplitCase{ "", {} }, SplitCase{ "  a \t b  ", { "a", "b" } },
                                           SplitCase{ "\"two words\" x", { "two words", "x" } },
                                           SplitCase{ "\"\" x", { "", "x" } }, SplitCase{ "a\"b c\"d", { "ab cd" } },
                                           SplitCase{ "a\\\\b", { "a\\\\b" } }, SplitCase{ "a\\\"b", { "a\"b" } },
                                           SplitCase{ "a\\\\\"b c\"", { "a\\b c" } },
                                           SplitCase{ "\"a\"\"b\"", { "a\"b" } },
                                           SplitCase{ "%s; rm -rf $HOME", { "%s;", "rm", "-rf", "$HOME" } }),
                         [](const auto &info) { return "Case" + std::to_string(info.index); });

/* A folder with a program that writes its working folder and arguments,
 * one per line, to a file. */
class ShellExecuteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32sim::Reset();
        // The process ID in the folder name keeps concurrent test processes from sharing a folder.
        folder = std::filesystem::temp_directory_path() / ("shell_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "work");
        program = folder / "echoargs";
        // The script writes its working folder first and then each argument on its own line. The
        // output therefore shows both where it ran and how its arguments were split.
        std::ofstream(program) << "#!/bin/sh\npwd > out.txt\nfor a in \"$@\"; do echo \"$a\" >> out.txt; done\n";
        // owner_all includes execute permission, which the kernel needs in order to run the script
        // through its #! line.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        std::ofstream(folder / "notes.txt") << "notes";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Output()
    {
        std::ifstream in(folder / "work" / "out.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path folder, program;
};

TEST_F(ShellExecuteTest, StartsAProgramWithItsArgumentsInItsFolderWithoutAShell)
{
    const std::string work = (folder / "work").string();
    // "$HOME;x" must arrive unchanged, which shows that no shell took part. A result above 32
    // means success.
    HINSTANCE h =
        ShellExecute(nullptr, nullptr, program.c_str(), "one \"two words\" $HOME;x", work.c_str(), SW_SHOWNORMAL);
    EXPECT_GT(reinterpret_cast<INT_PTR>(h), 32);
    ASSERT_EQ(win32sim::ShellExecutions().size(), 1u);
    const win32sim::ShellExecution &e = win32sim::ShellExecutions()[0];
    ASSERT_GT(e.pid, 0);
    int status = 0;
    // The child runs on its own, so the test must wait for it to exit before out.txt is complete.
    ASSERT_EQ(waitpid(e.pid, &status, 0), e.pid);
    // The first line is compared with the canonical working folder, and 4 is the program path plus
    // three arguments.
    EXPECT_EQ(Output(), std::filesystem::canonical(work).string() + "\none\ntwo words\n$HOME;x\n");
    EXPECT_EQ(e.argv.size(), 4u);
    EXPECT_EQ(e.nShow, SW_SHOWNORMAL);
}

TEST_F(ShellExecuteTest, ABareNameIsFoundInTheWorkingFolder)
{
    // A bare name is resolved in the directory argument. argv then holds only the program's
    // canonical full path, because no parameters were given.
    ShellExecute(nullptr, "open", "echoargs", nullptr, folder.c_str(), SW_SHOWNORMAL);
    const win32sim::ShellExecution &e = win32sim::ShellExecutions().at(0);
    ASSERT_GT(e.pid, 0);
    waitpid(e.pid, nullptr, 0);
    EXPECT_EQ(e.argv, std::vector<std::string>{ std::filesystem::canonical(program).string() });
}

TEST_F(ShellExecuteTest, ADocumentWithoutAnOpenerIsReported)
{
    const char *pszPath = std::getenv("PATH");
    const std::string saved = pszPath ? pszPath : "";
    // PATH is narrowed to a folder with no xdg-open so that the document has no opener. It is
    // restored at once, before any assertion that could end the test early.
    setenv("PATH", (folder / "work").c_str(), 1);
    HINSTANCE h = ShellExecute(nullptr, nullptr, (folder / "notes.txt").c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(h), SE_ERR_NOASSOC);
    const win32sim::ShellExecution &e = win32sim::ShellExecutions().at(0);
    EXPECT_EQ(e.pid, 0);
    EXPECT_NE(e.problem.find("xdg-open was not found"), std::string::npos);
}

struct FailureCase {
    const char *file;
    const char *directory;
    const char *verb;
    INT_PTR nResult;
};

class ShellFailureTest : public ShellExecuteTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ShellFailureTest, StartsNothing)
{
    const FailureCase &c = GetParam();
    // Relative names are joined to the fixture folder. Empty and absolute names are passed
    // unchanged.
    const std::string file = c.file[0] == '/' || !*c.file ? c.file : (folder / c.file).string();
    HINSTANCE h = ShellExecute(nullptr, c.verb, file.c_str(), nullptr, c.directory, SW_SHOWNORMAL);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(h), c.nResult);
    EXPECT_EQ(win32sim::ShellExecutions().at(0).pid, 0);
}

// The cases are a missing file, an empty name, a folder that does not exist, and an unsupported
// verb. The test name includes the index because two cases share SE_ERR_FNF.
INSTANTIATE_TEST_SUITE_P(Cases, ShellFailureTest,
                         ::testing::Values(FailureCase{ "missing", nullptr, nullptr, SE_ERR_FNF },
                                           FailureCase{ "", nullptr, nullptr, SE_ERR_FNF },
                                           FailureCase{ "echoargs", "/no/such/folder", nullptr, SE_ERR_PNF },
                                           FailureCase{ "echoargs", nullptr, "print", SE_ERR_NOASSOC }),
                         [](const auto &info) {
                             return "Result" + std::to_string(info.param.nResult) + "Case" + std::to_string(info.index);
                         });

} // namespace
