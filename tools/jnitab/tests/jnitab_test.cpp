// JNITAB end to end: the tool runs in a scratch folder holding the headers
// that javac wrote for the fixture classes, variants of them, and small
// hand-written headers; its output is compared with the text expected.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "table_text.h"

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// Builds the exact text a successful run must write: SOURCE_HEAD, one include line per header in
// argument order, TABLE_HEAD, one row per name in the order given, then TABLE_TAIL. The caller
// passes the names already sorted the way the tool sorts them.
std::string ExpectedTable(const Strings &headers, const Strings &names)
{
    std::string text = SOURCE_HEAD;
    for (const auto &header : headers)
        text += "#include \"" + header + "\"\n";
    text += TABLE_HEAD;
    // The row casts the function itself to unsigned int, so its header must declare it. The two
    // spaces after the closing comma are part of the expected text.
    for (const auto &name : names)
        text += "   { \"" + name + "\", (unsigned int) " + name + " },  \n";
    return text + TABLE_TAIL;
}

Strings Repeated(int count, const Strings &items)
{
    Strings all;
    for (int i = 0; i < count; ++i)
        all.insert(all.end(), items.begin(), items.end());
    return all;
}

Strings Concat(Strings a, const Strings &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Strings HeaderArgs(const Strings &headers)
{
    Strings args;
    for (const auto &header : headers)
        args.push_back("-h:" + header);
    return args;
}

// These names are in strcmp order. Capitals come before small letters, so ABC precedes Abc ('B' is
// 0x42, 'b' is 0x62), and a_00024dollar precedes abc because '_' (0x5F) is below 'b'.
const Strings kNames = {
    "Java_fixture_Names_ABC", "Java_fixture_Names_Abc",   "Java_fixture_Names_a_00024dollar",
    "Java_fixture_Names_abc", "Java_fixture_Names_plain", "Java_fixture_Names_with_1underscore",
};
const Strings kOverloads = {
    "Java_fixture_Overloads_draw_1all",
    "Java_fixture_Overloads_draw__I",
    "Java_fixture_Overloads_draw__Ljava_lang_String_2",
    "Java_fixture_Overloads_draw___3IB",
};
// fixture_Overloads.h cut inside the comment before its last declaration.
const Strings kOverloadsOpen = {
    "Java_fixture_Overloads_draw__I",
    "Java_fixture_Overloads_draw__Ljava_lang_String_2",
    "Java_fixture_Overloads_draw___3IB",
};

std::string Times(int count, const std::string &text)
{
    std::string all;
    for (int i = 0; i < count; ++i)
        all += text;
    return all;
}

// The prefix has 28 characters and the repeats add 13 times 19, making 275 in all, past the 255
// that name_255.h shows is still accepted.
const std::string kLongName = "Java_fixture_LongName_call__" + Times(13, "Ljava_lang_String_2");

// The longest output path taken: 511 characters.
const std::string kMaxOutputPath = Times(250, "./") + "lookup1.cpp";

// Reads the whole file as bytes, so carriage returns survive. A file that cannot be opened reads
// as an empty string.
std::string Read(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), {} };
}

void Write(const fs::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Each search resumes after the text just inserted, so replacing \n with \r\n never finds the new
// \n again. For a\nb, the match at 1 becomes a\r\nb and the next search starts at 3.
std::string Replace(std::string text, const std::string &from, const std::string &to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// getline drops each line's \n and the loop adds it back, so the result ends in \n even when the
// input did not.
std::string WithoutLinesContaining(const std::string &text, const std::string &part)
{
    std::istringstream lines(text);
    std::string kept, line;
    while (std::getline(lines, line))
        if (line.find(part) == std::string::npos)
            kept += line + "\n";
    return kept;
}

std::string UpToLastCommentStart(const std::string &text)
{
    return text.substr(0, text.rfind("\n/*\n") + 4);
}

// Pads Java_ with n up to length characters in all, so length must be at least 5; 255 gives 250 n
// characters.
std::string NameOfLength(int length)
{
    return "Java_" + std::string(length - 5, 'n');
}

std::string Declaration(const std::string &name)
{
    return "JNIEXPORT void JNICALL " + name + "\n  (JNIEnv *, jclass);\n";
}

struct Outcome {
    int status;
    std::string err;
    std::string out;
};

// Gives each test its own scratch folder with copies of the fixture headers and the variants built
// from them, so no run sees another's files.
class JnitabTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the XXXXXX in place, so the template must be a writable array.
        char scratch[] = "/tmp/jnitab_test_XXXXXX";
        ASSERT_NE(mkdtemp(scratch), nullptr);
        dir_ = scratch;
        for (const auto &entry : fs::directory_iterator(FIXTURE_HEADER_DIR))
            fs::copy_file(entry.path(), dir_ / entry.path().filename());
        fs::copy_file(fs::path(FIXTURE_SOURCE_DIR) / "bare.h", dir_ / "bare.h");

        // The variants come from fixture_Names.h and fixture_Overloads.h, so their expected rows
        // are kNames or kOverloadsOpen. One has CRLF line ends, one has no class comment lines,
        // and one is cut to end inside an open comment.
        const std::string names = Read(dir_ / "fixture_Names.h");
        Write(dir_ / "names_crlf.h", Replace(names, "\n", "\r\n"));
        Write(dir_ / "names_noclass.h", WithoutLinesContaining(names, "* Class:"));
        Write(dir_ / "overloads_open.h", UpToLastCommentStart(Read(dir_ / "fixture_Overloads.h")));
        // A line is read in pieces of 2047 characters: a declaration that starts
        // a piece counts, one cut in two does not.
        for (int length : { 2046, 2047 })
            Write(dir_ / ("piece_" + std::to_string(length) + ".h"),
                  std::string(length, 'x') + "JNIEXPORT void JNICALL Java_p_split\n" + Declaration("Java_p_whole"));
        // Names of 255 and 256 characters sit on either side of the longest name the tool accepts.
        for (int length : { 255, 256 })
            Write(dir_ / ("name_" + std::to_string(length) + ".h"), Declaration(NameOfLength(length)));
    }

    void TearDown() override { fs::remove_all(dir_); }

    // Runs the tool in a child process whose working folder is the scratch folder, so relative
    // paths in the arguments resolve there. It then collects the exit status and both output
    // streams.
    Outcome Jnitab(const Strings &args)
    {
        const fs::path err = dir_ / "stderr.txt", out = dir_ / "stdout.txt";
        // execv takes non-const char pointers. The strings stay alive in args, and the child has
        // its own copy of them after fork.
        std::vector<char *> argv{ const_cast<char *>(JNITAB_PATH) };
        for (const auto &arg : args)
            argv.push_back(const_cast<char *>(arg.c_str()));
        // execv needs the argument list to end with a null pointer.
        argv.push_back(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            // Exit codes 125 and 126 mark a child that never reached the tool. _exit skips the
            // stdio flushing and exit handlers copied from the parent.
            if (chdir(dir_.c_str()) != 0)
                _exit(125);
            dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            execv(JNITAB_PATH, argv.data());
            _exit(126);
        }
        int status = -1;
        waitpid(child, &status, 0);
        // A tool killed by a signal fails here, because its status would then hold no exit code.
        EXPECT_TRUE(WIFEXITED(status));
        Outcome run{ WEXITSTATUS(status), Read(err), Read(out) };
        // Removing the capture files leaves the folder as the tool left it for the checks that
        // follow.
        fs::remove(err);
        fs::remove(out);
        return run;
    }

    fs::path dir_;
};

// Describes one successful run: the arguments, the file to read back, and the includes and rows it
// must hold. err defaults to empty, so a run must write nothing to standard error unless a case
// says otherwise.
struct Success {
    const char *label;
    Strings args;
    std::string output; // the file written
    Strings headers;    // as included
    Strings names;      // the rows in order
    std::string err = "";
};

void PrintTo(const Success &c, std::ostream *os)
{
    *os << c.label;
}

Success Table(const char *label, const Strings &headers, const Strings &names)
{
    return { label, Concat(HeaderArgs(headers), { "-out:lookup.cpp" }), "lookup.cpp", headers, names };
}

class JnitabSuccess : public JnitabTest, public testing::WithParamInterface<Success> {};

TEST_P(JnitabSuccess, WritesTheSortedTable)
{
    const Success &c = GetParam();
    // Seeds the output with other text, so a run that leaves the file alone fails the comparison.
    Write(dir_ / c.output, "previous table\n");
    const Outcome run = Jnitab(c.args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Read(dir_ / c.output), ExpectedTable(c.headers, c.names));
    // No file named after the output with .tmp appended may be left behind.
    EXPECT_FALSE(fs::exists(dir_ / (c.output + ".tmp")));
}

// Rows are sorted across all headers. In two_headers the Names rows come first even though their
// header is second, and fifty_headers groups every first row before every second row. An open
// comment at the end of one header carries into the next: fixture_Names.h still yields every row,
// but bare.h loses its hidden declaration. Duplicate natives stay duplicated, ignored arguments
// are reported without failing the run, and only the last -out: is used.
INSTANTIATE_TEST_SUITE_P(
    Tables, JnitabSuccess,
    testing::Values(
        Table("names_and_constants", { "fixture_Names.h" }, kNames),
        Table("nested_class", { "fixture_Names_Inner.h" }, { "Java_fixture_Names_00024Inner_inner" }),
        Table("overloads", { "fixture_Overloads.h" }, kOverloads),
        Table("two_headers", { "fixture_Overloads.h", "fixture_Names.h" }, Concat(kNames, kOverloads)),
        Table("crlf", { "names_crlf.h" }, kNames), Table("no_class_line", { "names_noclass.h" }, kNames),
        Table("open_comment_closed_by_next_header", { "overloads_open.h", "fixture_Names.h" },
              Concat(kNames, kOverloadsOpen)),
        Table("declarations_without_comments", { "bare.h" }, { "Java_fixture_Bare_hidden", "Java_fixture_Bare_seen" }),
        Table("open_comment_hides_next_header_declaration", { "overloads_open.h", "bare.h" },
              Concat({ "Java_fixture_Bare_seen" }, kOverloadsOpen)),
        Table("same_native_in_two_headers", { "fixture_One.h", "fixture_One.h" },
              { "Java_fixture_One_only", "Java_fixture_One_only" }),
        Table("piece_boundary_2046", { "piece_2046.h" }, { "Java_p_whole" }),
        Table("piece_boundary_2047", { "piece_2047.h" }, { "Java_p_split", "Java_p_whole" }),
        Table("name_of_255_characters", { "name_255.h" }, { NameOfLength(255) }),
        Table("fifty_headers", Repeated(50, { "fixture_Two.h" }),
              Concat(Repeated(50, { "Java_fixture_Two_first" }), Repeated(50, { "Java_fixture_Two_second" }))),
        Success{ "extraneous_arguments",
                 { "-h:a.h", "-h:fixture_One.h", "bogus", "-out:", "-out:lookup.cpp" },
                 "lookup.cpp",
                 { "fixture_One.h" },
                 { "Java_fixture_One_only" },
                 "JNITAB: Extraneous argument - ignored: -h:a.h\n"
                 "JNITAB: Extraneous argument - ignored: bogus\n"
                 "JNITAB: Extraneous argument - ignored: -out:\n" },
        Success{ "last_output_wins",
                 { "-out:first.cpp", "-h:fixture_One.h", "-out:second.cpp" },
                 "second.cpp",
                 { "fixture_One.h" },
                 { "Java_fixture_One_only" } },
        Success{ "output_path_of_511_characters",
                 { "-h:fixture_One.h", "-out:" + kMaxOutputPath },
                 "lookup1.cpp",
                 { "fixture_One.h" },
                 { "Java_fixture_One_only" } }),
    [](const testing::TestParamInfo<Success> &info) { return std::string(info.param.label); });

TEST_F(JnitabTest, EarlierOutputIsNotWritten)
{
    ASSERT_EQ(Jnitab({ "-out:first.cpp", "-h:fixture_One.h", "-out:second.cpp" }).status, 0);
    EXPECT_FALSE(fs::exists(dir_ / "first.cpp"));
    EXPECT_FALSE(fs::exists(dir_ / "first.cpp.tmp"));
}

struct Failure {
    const char *label;
    Strings args;
    std::string err;
};

void PrintTo(const Failure &c, std::ostream *os)
{
    *os << c.label;
}

class JnitabFailure : public JnitabTest, public testing::WithParamInterface<Failure> {};

// A failed run reports on standard error, ends with a non-zero status and
// leaves an existing table as it was.
TEST_P(JnitabFailure, ReportsAndWritesNothing)
{
    const Failure &c = GetParam();
    Write(dir_ / "lookup.cpp", "previous table\n");
    const Outcome run = Jnitab(c.args);
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Read(dir_ / "lookup.cpp"), "previous table\n");
    EXPECT_FALSE(fs::exists(dir_ / "lookup.cpp.tmp"));
}

// Expected for no arguments and for a single argument, as the first two cases show.
const char kUsage[] = "Arguments Required: -h:javah_header_file  -out:lookup_file\n";

// fifty_one_headers stops at the 51st -h: before bogus is reached, since no message about bogus
// appears. A missing second header fails the run even though the first was read. Header paths
// holding a quote, line feed or carriage return are refused, because each would break the #include
// line written for them. A 256-character name and a path one character past 511 are each rejected.
INSTANTIATE_TEST_SUITE_P(
    Errors, JnitabFailure,
    testing::Values(
        Failure{ "no_arguments", {}, kUsage }, Failure{ "one_argument", { "-h:fixture_One.h" }, kUsage },
        Failure{ "short_header_argument",
                 { "-h:a.h", "-out:lookup.cpp" },
                 "JNITAB: Extraneous argument - ignored: -h:a.h\n"
                 "One or More Required: -h:javah_header_file\n" },
        Failure{ "short_output_argument",
                 { "-h:fixture_One.h", "-out:" },
                 "JNITAB: Extraneous argument - ignored: -out:\n"
                 "Required: -out:lookup_file\n" },
        Failure{ "fifty_one_headers",
                 Concat(HeaderArgs(Repeated(51, { "fixture_One.h" })), { "bogus", "-out:lookup.cpp" }),
                 "JNITAB: MAX HEADER FILES exceeded (50)\n" },
        Failure{ "missing_second_header",
                 { "-h:fixture_One.h", "-h:missing.h", "-out:lookup.cpp" },
                 "Header File Not Found: missing.h\n" },
        Failure{ "output_not_creatable",
                 { "-h:fixture_One.h", "-out:nowhere/lookup.cpp" },
                 "JNITAB: Unable to create lookup header file: nowhere/lookup.cpp\n" },
        Failure{ "output_path_too_long",
                 { "-h:fixture_One.h", "-out:" + kMaxOutputPath + "x" },
                 "JNITAB: Output path too long: " + kMaxOutputPath + "x\n" },
        Failure{ "constants_only", { "-h:fixture_Constants.h", "-out:lookup.cpp" }, "JNITAB: No natives found\n" },
        Failure{ "long_overload_name",
                 { "-h:fixture_LongName.h", "-out:lookup.cpp" },
                 "JNITAB: Native name too long in fixture_LongName.h: " + kLongName + "\n" },
        Failure{ "name_of_256_characters",
                 { "-h:name_256.h", "-out:lookup.cpp" },
                 "JNITAB: Native name too long in name_256.h: " + NameOfLength(256) + "\n" },
        Failure{ "quote_in_header_path",
                 { "-h:fixture_\"One.h", "-out:lookup.cpp" },
                 "JNITAB: Header path cannot be included: fixture_\"One.h\n" },
        Failure{ "line_feed_in_header_path",
                 { "-h:fixture_One.h\n#error x", "-out:lookup.cpp" },
                 "JNITAB: Header path cannot be included: fixture_One.h\n#error x\n" },
        Failure{ "carriage_return_in_header_path",
                 { "-h:fixture_One.h\r", "-out:lookup.cpp" },
                 "JNITAB: Header path cannot be included: fixture_One.h\r\n" }),
    [](const testing::TestParamInfo<Failure> &info) { return std::string(info.param.label); });

} // namespace
