// The whole tool, run as a program in a folder of its own.
#include "elfimage.h"
#include "peimage.h"
#include "pewriter.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <set>

namespace fs = std::filesystem;

namespace {

// The result of one run of the tool: its exit status (or -1 if it did not exit normally), and
// everything it wrote to stdout and stderr, both whole and split into lines.
struct ToolRun {
    int status;
    std::string output;
    std::vector<std::string> lines;
};

// Output templates holding the tokens the tool replaces. The tests compare each rewritten output
// with its expected text in full.
const char kRegTemplate[] = "uid = 0x@TOKEN_UID3@;\napp = \"@TOKEN_UID_NAME@\";\n";
const char kLocTemplate[] = "loc @TOKEN_UID_NAME@\n";
const char kRlsTemplate[] = "rls_string STRING_r_caption \"@TOKEN_NAME@\"\n";
const char kIbyTemplate[] = "file=@TOKEN_IBYROOT@\\sys\\bin\\@TOKEN_UID3@.exe\n";
const char kPkgTemplate[] = "#{\"@TOKEN_NAME@\"},(0x@TOKEN_UID3@)\n";
const char kBatTemplate[] = "makesis @TOKEN_NAME@.pkg\n";

// work/ holds the inputs and is the tool's current folder, out/ is the
// output folder, bin/ holds the stand-in translator.
class MainSequence : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh TempDir, so these files start again from the fixtures every time.
        for (const char *folder : { "work", "out", "bin" })
            fs::create_directory(root / folder);
        fs::copy_file(fixture("TavoLauncher00000000.exe"), work() / "launcher.exe");
        fs::copy_file(fixture("launcher.elf"), work() / "launcher.elf");
        fs::copy_file(fixture("launcher_stripped.elf"), work() / "stripped.elf");
        PeLayout noExports = launcherLayout();
        // Renaming the .edata section to .rdata gives the PE used by the "PE without edata" row,
        // whose uid3 change must fail. nosymbian.exe loses its .SYMBIAN section the same way, so
        // its capability change must fail.
        noExports.section(".edata").name = ".rdata";
        writeBytes(work() / "noedata.exe", writePe(noExports));
        PeLayout noHeader = launcherLayout();
        noHeader.section(".SYMBIAN").name = ".rdata";
        writeBytes(work() / "nosymbian.exe", writePe(noHeader));
        writeText(work() / "t.rss", "RESOURCE r_app {}\n");
        writeText(work() / "t_reg.rss", kRegTemplate);
        writeText(work() / "t_loc.rss", kLocTemplate);
        writeText(work() / "t.rls", kRlsTemplate);
        writeText(work() / "t.iby", kIbyTemplate);
        writeText(work() / "t.pkg", kPkgTemplate);
        writeText(work() / "t.bat", kBatTemplate);
        writeText(work() / "plain.rss", "no tokens\n");
        // Writes an elftran program into bin/, where the tool finds it through PATH.
        // FailingTranslatorFailsTheRun writes it again with 3 in place of 0 and expects the
        // translation to fail.
        writeElftranStandIn(bin(), 0);
    }

    fs::path work() const { return root / "work"; }
    fs::path out() const { return root / "out"; }
    fs::path bin() const { return root / "bin"; }

    ToolRun run(std::vector<std::string> args) const
    {
        // argv[0] is the tool's own path, which posix_spawn also takes as the program to start, so
        // no PATH search is made for the tool itself.
        args.insert(args.begin(), LAUNCHFORGE_TOOL);
        std::vector<char *> argv;
        // argv points into the strings of args, so those strings must live until posix_spawn
        // returns; args is this method's own copy, so they do.
        for (std::string &arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        // The child's environment holds only this PATH, with bin/ searched first, so the tool runs
        // the elftran written there.
        std::string path = "PATH=" + bin().string() + ":/usr/bin:/bin";
        char *envp[] = { path.data(), nullptr };
        std::string outputFile = (root / "stdout.txt").string();

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // File actions run in order in the child. First stdout is opened on stdout.txt, truncated
        // from any earlier run. Then stderr becomes a copy of it, so both streams land in one file
        // in the order they are written. Last, the working folder becomes work/, so relative
        // arguments name files there. The chdir action is a non-portable glibc extension.
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addchdir_np(&actions, work().c_str());
        pid_t child;
        int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp);
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawn returns an error number rather than setting errno, and a failure to start
        // throws, since there would be no output to read.
        if (error != 0)
            throw std::runtime_error("cannot start the tool");
        int status;
        waitpid(child, &status, 0);
        // The child is waited for before stdout.txt is read, so all of its output is there. A run
        // ended by a signal reports -1, which no test expects.
        ToolRun result{ WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(outputFile), readLines(outputFile) };
        return result;
    }

    // Bare file names in a set, so comparisons ignore order and the folder path.
    std::set<std::string> outputs() const
    {
        std::set<std::string> names;
        for (const auto &entry : fs::directory_iterator(out()))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Matches a whole line exactly, not a substring of one.
    static bool has(const ToolRun &run, const std::string &line)
    {
        return std::find(run.lines.begin(), run.lines.end(), line) != run.lines.end();
    }

    // The "Renaming" and "Saving" lines, which show what was written in which order.
    static std::vector<std::string> writes(const ToolRun &run)
    {
        std::vector<std::string> lines;
        for (const std::string &line : run.lines)
            if (line.rfind("Renaming ", 0) == 0 || line.rfind("Saving ", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    // Quotes a path the way the tool prints it in its Renaming and Saving lines.
    std::string q(const fs::path &path) const { return "\"" + path.string() + "\""; }

    TempDir root;
};

TEST_F(MainSequence, EmulatorLauncherAndResources)
{
    ToolRun r = run({ "-win32",  "launcher.exe", "-uid3",   "0x2000ABCD",
                      "-prefix", "Demo",         "-caps",   "ReadUserData+WriteUserData",
                      "-rss",    "t.rss",        "-reg",    "t_reg.rss",
                      "-loc",    "t_loc.rss",    "-rls",    "t.rls",
                      "-name",   "My App",       "-outdir", out().string() });

    // On failure the tool's whole output is streamed into the message, so its own error lines show
    // what went wrong.
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r, "No ARM executable."));
    EXPECT_TRUE(has(r, "Adding capability: ReadUserData"));
    EXPECT_TRUE(has(r, "Adding capability: WriteUserData"));
    // Each output name is the prefix followed by uid3 as eight upper-case hex digits, here Demo
    // plus 2000ABCD. The .rls output also takes an sc suffix.
    EXPECT_EQ(outputs(), (std::set<std::string>{ "Demo2000ABCD.exe", "Demo2000ABCD.rss", "Demo2000ABCD_reg.rss",
                                                 "Demo2000ABCD_loc.rss", "Demo2000ABCDsc.rls" }));

    Bytes expected = readBytes(work() / "launcher.exe");
    // The expected image is the input with only uid3 and the capability mask patched. 0x18000 is
    // the mask ParseCapabilities expects for ReadUserData+WriteUserData.
    ASSERT_EQ(setPeUid3(expected.data(), expected.size(), 0x2000ABCD), PE_OK);
    ASSERT_EQ(setPeCapabilities(expected.data(), expected.size(), 0x18000), PE_OK);
    EXPECT_EQ(readBytes(out() / "Demo2000ABCD.exe"), expected);
    EXPECT_EQ(readText(out() / "Demo2000ABCD.rss"), "RESOURCE r_app {}\n");
    EXPECT_EQ(readText(out() / "Demo2000ABCD_reg.rss"), "uid = 0x2000ABCD;\napp = \"Demo2000ABCD\";\n");
    EXPECT_EQ(readText(out() / "Demo2000ABCD_loc.rss"), "loc Demo2000ABCD\n");
    EXPECT_EQ(readText(out() / "Demo2000ABCDsc.rls"), "rls_string STRING_r_caption \"My App\"\n");
    // The inputs in work/ stay untouched, because the results are written under their new names in
    // out/.
    EXPECT_EQ(readBytes(work() / "launcher.exe"), readBytes(fixture("TavoLauncher00000000.exe")));
    EXPECT_EQ(readText(work() / "t_reg.rss"), kRegTemplate);
    // Without -arm the translator is never run, so no log exists.
    EXPECT_FALSE(fs::exists(bin() / "elftran.log"));

    std::vector<std::string> saved;
    for (const char *name : { "Demo2000ABCD.exe", "Demo2000ABCD.rss", "Demo2000ABCD_reg.rss", "Demo2000ABCD_loc.rss",
                              "Demo2000ABCDsc.rls" })
        saved.push_back("Saving changes to " + q(out() / name));
    std::vector<std::string> all = writes(r);
    ASSERT_GE(all.size(), saved.size());
    // Only the last five write lines are checked. Whatever comes before them, the five saves must
    // close the run in exactly this order.
    EXPECT_EQ(std::vector<std::string>(all.end() - static_cast<long>(saved.size()), all.end()), saved);
}

TEST_F(MainSequence, DeviceLauncherTranslatorAndPackage)
{
    // uid3 is given here in lower case without 0x, yet it still names the outputs in upper case.
    // Bogus is not a known capability, so only ReadUserData reaches the translator.
    ToolRun r =
        run({ "-arm", "launcher.elf", "-uid3", "2000abcd", "-prefix", "Demo", "-caps", "ReadUserData+Bogus", "-iby",
              "t.iby", "\\epoc32\\release", "-pkg", "t.pkg", "t.bat", "-name", "My App", "-outdir", out().string() });

    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(outputs(),
              (std::set<std::string>{ "Demo2000ABCD.exe", "Demo2000ABCD.iby", "Demo2000ABCD.pkg", "build-sis.bat" }));
    Bytes expected = readBytes(work() / "launcher.elf");
    ASSERT_EQ(setElfUid3(expected.data(), expected.size(), 0x2000ABCD), ELF_OK);
    EXPECT_EQ(readBytes(out() / "Demo2000ABCD.exe"), expected);
    // translated.bin holds what the translator was given, so equality shows it ran on the image
    // after uid3 was patched.
    EXPECT_EQ(readBytes(bin() / "translated.bin"), expected) << "the translator saw the patched image";

    std::string image = (out() / "Demo2000ABCD.exe").string();
    // The arguments the translator logged, one per line, ending with the output image twice, as
    // both its input and its output.
    EXPECT_EQ(readLines(bin() / "elftran.log"),
              (std::vector<std::string>{ "-version",   "10.0",        "-sid",         "0x2000ABCD", "-nocall",
                                         "-heap",      "0x00080000",  "0x01000000",   "-stack",     "0x00003000",
                                         "-uid1",      "0x1000007a",  "-uid2",        "0x100039ce", "-uid3",
                                         "0x2000ABCD", "-capability", "ReadUserData", image,        image }));
    // The IBY root from the command line and uid3 replace their tokens. The batch output is named
    // build-sis.bat whatever the template is called.
    EXPECT_EQ(readText(out() / "Demo2000ABCD.iby"), "file=\\epoc32\\release\\sys\\bin\\2000ABCD.exe\n");
    EXPECT_EQ(readText(out() / "Demo2000ABCD.pkg"), "#{\"My App\"},(0x2000ABCD)\n");
    EXPECT_EQ(readText(out() / "build-sis.bat"), "makesis Demo2000ABCD.pkg\n");
}

TEST_F(MainSequence, TranslatorWithoutCapabilitiesGetsNone)
{
    ToolRun r = run({ "-arm", "launcher.elf", "-uid3", "1", "-prefix", "D", "-outdir", out().string() });

    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> args = readLines(bin() / "elftran.log");
    // The 20 entries follow the layout shown in DeviceLauncherTranslatorAndPackage: -capability
    // sits at index 16, its value at 17, and the image path at 18 and 19.
    ASSERT_EQ(args.size(), 20u);
    EXPECT_EQ(args[17], "NONE");
}

TEST_F(MainSequence, BothExecutablesAtOnePathAreRefused)
{
    // In the first run both executables would go to out/D00000001.exe. The second run has no uid3,
    // so both would be edited in place, and ./launcher.exe names the same file as launcher.exe
    // even though the strings differ.
    for (const std::vector<std::string> &args :
         { std::vector<std::string>{ "-win32", "launcher.exe", "-arm", "launcher.elf", "-uid3", "1", "-prefix", "D",
                                     "-outdir", out().string() },
           std::vector<std::string>{ "-win32", "launcher.exe", "-arm", "./launcher.exe", "-caps", "TCB" } }) {
        ToolRun r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(has(r, "Cannot write the Win32 and ARM executables to the same file: make them in separate runs."))
            << r.output;
        // The clash is refused before anything is written: no Renaming or Saving lines, no
        // outputs, the input unchanged and the translator never run.
        EXPECT_TRUE(writes(r).empty()) << r.output;
    }
    EXPECT_TRUE(outputs().empty());
    EXPECT_EQ(readBytes(work() / "launcher.exe"), readBytes(fixture("TavoLauncher00000000.exe")));
    EXPECT_FALSE(fs::exists(bin() / "elftran.log"));
}

TEST_F(MainSequence, RegistrationTemplateWithoutUid3LeavesTheMovedFilesUnchanged)
{
    // A registration template without @TOKEN_UID3@, so replacing its uid3 token finds nothing.
    writeText(work() / "noid_reg.rss", "app = \"@TOKEN_UID_NAME@\";\n");

    ToolRun r = run({ "-win32", "launcher.exe", "-uid3", "1", "-prefix", "D", "-rss", "t.rss", "-reg", "noid_reg.rss",
                      "-loc", "t_loc.rss", "-outdir", out().string() });

    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r, "Failed to modify application registration template.")) << r.output;
    // The files already copied to their new names remain, but none of the edits were saved: the
    // executable still equals the input, and both templates keep their tokens.
    EXPECT_EQ(outputs(),
              (std::set<std::string>{ "D00000001.exe", "D00000001.rss", "D00000001_reg.rss", "D00000001_loc.rss" }));
    EXPECT_EQ(readBytes(out() / "D00000001.exe"), readBytes(work() / "launcher.exe"));
    EXPECT_EQ(readText(out() / "D00000001_reg.rss"), "app = \"@TOKEN_UID_NAME@\";\n");
    EXPECT_EQ(readText(out() / "D00000001_loc.rss"), kLocTemplate);
}

TEST_F(MainSequence, PackageWithoutDeviceLauncherWritesNothing)
{
    // -pkg and -iby only take effect with an ARM executable. Without one they are ignored so
    // completely that their files are never named in the output.
    ToolRun r = run({ "-rss", "t.rss", "-uid3", "1", "-prefix", "D", "-name", "X", "-pkg", "t.pkg", "t.bat", "-iby",
                      "t.iby", "root", "-outdir", out().string() });

    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(outputs(), (std::set<std::string>{ "D00000001.rss" }));
    EXPECT_EQ(r.output.find("t.pkg"), std::string::npos);
    EXPECT_EQ(r.output.find("PKG"), std::string::npos);
    EXPECT_EQ(r.output.find("t.iby"), std::string::npos);
}

TEST_F(MainSequence, WithoutUid3FilesAreEditedInPlace)
{
    // Without uid3 there is no new name, so the inputs are edited where they are and only the IBY
    // file goes to the output folder.
    ToolRun r = run({ "-win32", "launcher.exe", "-arm", "launcher.elf", "-caps", "TCB", "-rls", "t.rls", "-name",
                      "My App", "-iby", "t.iby", "root", "-outdir", out().string() });

    ASSERT_EQ(r.status, 0) << r.output;
    Bytes expected = readBytes(fixture("TavoLauncher00000000.exe"));
    // TCB alone gives the capability mask 1, which is patched into launcher.exe in place.
    ASSERT_EQ(setPeCapabilities(expected.data(), expected.size(), 1), PE_OK);
    EXPECT_EQ(readBytes(work() / "launcher.exe"), expected);
    // The ELF is left unchanged: without uid3 nothing in it is patched and the translator is not
    // run.
    EXPECT_EQ(readBytes(work() / "launcher.elf"), readBytes(fixture("launcher.elf")));
    EXPECT_EQ(readText(work() / "t.rls"), "rls_string STRING_r_caption \"My App\"\n");
    EXPECT_EQ(outputs(), (std::set<std::string>{ "Default.iby" }));
    // With no uid3 given, the IBY output is named Default.iby and the uid3 token becomes IBY.
    EXPECT_EQ(readText(out() / "Default.iby"), "file=root\\sys\\bin\\IBY.exe\n");
    EXPECT_FALSE(fs::exists(bin() / "elftran.log")) << "no UID to translate with";
}

TEST_F(MainSequence, FailingTranslatorFailsTheRun)
{
    writeElftranStandIn(bin(), 3);

    ToolRun r = run({ "-arm", "launcher.elf", "-uid3", "1", "-prefix", "D", "-outdir", out().string() });

    // The log shows the translator did run, so its exit status of 3 alone is what fails the run.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r, "Failed to translate ARM executable.")) << r.output;
    EXPECT_TRUE(fs::exists(bin() / "elftran.log"));
}

TEST_F(MainSequence, MissingTranslatorFailsTheRun)
{
    // With elftran.exe gone from bin/, the translator cannot be started, and the tool reports the
    // same failure as for a nonzero exit.
    fs::remove(bin() / "elftran.exe");

    ToolRun r = run({ "-arm", "launcher.elf", "-uid3", "1", "-prefix", "D", "-outdir", out().string() });

    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r, "Failed to translate ARM executable.")) << r.output;
}

TEST_F(MainSequence, NoOptionsReportsEveryAbsentFile)
{
    ToolRun r = run({ "-rls" }); // an option without its value stays absent

    ASSERT_EQ(r.status, 0) << r.output;
    // Ten lines: an empty line, the banner, the build line (checked only by its start), another
    // empty line, then one line for each of the six files that were not given.
    ASSERT_EQ(r.lines.size(), 10u) << r.output;
    EXPECT_EQ(r.lines[0], "");
    EXPECT_EQ(r.lines[1], "Tavo Custom Launcher Tool");
    EXPECT_EQ(r.lines[2].rfind("Built on ", 0), 0u);
    EXPECT_EQ(r.lines[3], "");
    EXPECT_EQ(std::vector<std::string>(r.lines.begin() + 4, r.lines.end()),
              (std::vector<std::string>{ "No Win32 executable.", "No ARM executable.", "No resource template.",
                                         "No application registration template.", "No localization resource template.",
                                         "No resource strings template." }));
}

TEST_F(MainSequence, BackslashSeparatorsAreTaken)
{
    fs::create_directories(work() / "sub" / "made");
    fs::copy_file(work() / "t.rss", work() / "sub" / "t.rss");

    // Backslashes in the input and output paths are turned into '/', and the trailing separator on
    // the output folder is not doubled in the saved path.
    ToolRun r = run({ "-rss", "sub\\t.rss", "-uid3", "1", "-prefix", "D", "-outdir", "sub\\made\\" });

    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(readText(work() / "sub" / "made" / "D00000001.rss"), "RESOURCE r_app {}\n");
    EXPECT_TRUE(has(r, "Saving changes to \"sub/made/D00000001.rss\"")) << r.output;
}

TEST_F(MainSequence, DefaultOutputFolderIsTheCurrentOne)
{
    // Without -outdir the results go to the current folder, which run sets to work/.
    ToolRun r = run({ "-rss", "t.rss", "-uid3", "1", "-prefix", "D" });

    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(readText(work() / "D00000001.rss"), "RESOURCE r_app {}\n");
}

struct FailingRun {
    const char *description;
    std::vector<std::string> args;
    std::string message;
};

void PrintTo(const FailingRun &c, std::ostream *os)
{
    *os << c.description;
}

// MainSequence fixture driven by one FailingRun row per test.
class FailingRuns : public MainSequence, public testing::WithParamInterface<FailingRun> {};

TEST_P(FailingRuns, EndWithStatusOneAndTheirMessage)
{
    // Every row starts with -outdir out/. The missing output folder row gives -outdir again later,
    // and its message shows the later value is the one used.
    std::vector<std::string> args = { "-outdir", out().string() };
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());

    ToolRun r = run(args);

    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r, GetParam().message)) << r.output;
}

// 245 prefix bytes plus 8 uid3 digits make a 253-character base name, which passes the prefix
// check, while three more letters make 256 and are refused. The 253-character base still fails
// once _reg.rss makes the file name 261 characters.
const std::string kLongPrefix(245, 'p');
const std::string kUid[] = { "-uid3", "1", "-prefix", "D" };

// Appends uid3 1 and prefix D, so a row gets past the prefix checks to the steps that rename and
// patch.
std::vector<std::string> withUid(std::vector<std::string> args)
{
    args.insert(args.end(), std::begin(kUid), std::end(kUid));
    return args;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FailingRuns,
    testing::Values(
        FailingRun{
            "uid3 without prefix", { "-rss", "t.rss", "-uid3", "1" }, "Cannot modify resources without a prefix." },
        FailingRun{ "missing Win32 executable", { "-win32", "nothing.exe" }, "Failed to load Win32 executable." },
        FailingRun{ "missing ARM executable", { "-arm", "nothing.elf" }, "Failed to load ARM executable." },
        FailingRun{ "missing registration template",
                    { "-reg", "nothing.rss" },
                    "Failed to load application registration template." },
        FailingRun{
            "missing resource strings", { "-rls", "nothing.rls" }, "Failed to load resource strings template." },
        FailingRun{ "prefix with a path",
                    { "-rss", "t.rss", "-uid3", "1", "-prefix", "../x" },
                    "Invalid prefix: use only letters, digits, '_' and '-'." },
        FailingRun{ "prefix with script characters",
                    { "-prefix", "a\"&del" },
                    "Invalid prefix: use only letters, digits, '_' and '-'." },
        FailingRun{ "name with a quote",
                    { "-name", "a\"b" },
                    "Invalid name: double quotes and control characters are not allowed." },
        FailingRun{ "name with a line feed",
                    { "-name", "a\nb" },
                    "Invalid name: double quotes and control characters are not allowed." },
        FailingRun{ "PE without edata", withUid({ "-win32", "noedata.exe" }),
                    "Failed to modify uid3 in Win32 executable." },
        FailingRun{ "stripped ELF", withUid({ "-arm", "stripped.elf" }), "Failed to modify uid3 in ARM executable." },
        FailingRun{ "localisation without its token", withUid({ "-loc", "plain.rss" }),
                    "Failed to modify localization resource template." },
        FailingRun{ "resource strings without the name token",
                    { "-rls", "plain.rss", "-name", "X" },
                    "Failed to modify name in resource strings template." },
        FailingRun{ "capabilities without an image header",
                    { "-win32", "nosymbian.exe", "-caps", "TCB" },
                    "Failed to modify capabilites in Win32 executable." },
        FailingRun{ "package without a name", withUid({ "-arm", "launcher.elf", "-pkg", "t.pkg", "t.bat" }),
                    "Failed to build PKG file: missing uid3 or name argument." },
        FailingRun{ "package without uid3",
                    { "-arm", "launcher.elf", "-name", "X", "-pkg", "t.pkg", "t.bat" },
                    "Failed to build PKG file: missing uid3 or name argument." },
        FailingRun{ "missing IBY template", withUid({ "-arm", "launcher.elf", "-iby", "nothing.iby", "root" }),
                    "Failed to load IBY template." },
        FailingRun{ "missing PKG template",
                    withUid({ "-arm", "launcher.elf", "-name", "X", "-pkg", "nothing.pkg", "t.bat" }),
                    "Failed to load PKG template." },
        FailingRun{ "missing batch template",
                    withUid({ "-arm", "launcher.elf", "-name", "X", "-pkg", "t.pkg", "nothing.bat" }),
                    "Failed to load SIS build file template." },
        FailingRun{ "missing output folder", withUid({ "-rss", "t.rss", "-outdir", "missing" }),
                    "Could not open \"missing/D00000001.rss\" for writing." },
        FailingRun{ "base name too long",
                    { "-rss", "t.rss", "-uid3", "1", "-prefix", kLongPrefix + "abc" },
                    "Prefix too long." },
        FailingRun{ "file name too long",
                    { "-reg", "t_reg.rss", "-uid3", "1", "-prefix", kLongPrefix },
                    "Output path too long for \"" + kLongPrefix + "00000001_reg.rss\"." }),
    [](const auto &info) {
        // The descriptions hold only letters, digits and spaces, so replacing spaces is enough to
        // make legal gtest names.
        std::string name = info.param.description;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

} // namespace
