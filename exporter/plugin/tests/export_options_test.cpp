/*
 * Tests the options record's text form and how it is loaded. WriteOptionsText turns an
 * SExportOptions into key=value lines, and ParseOptionsText applies such lines back with range
 * checks. LoadOptions picks a reader by file extension: plain text for .cfg, the comment head for
 * .h, and the embedded text for .hul. LoadExportOptions combines the configuration file with an
 * existing target's options. The file tests point the plug-in configuration folder at a fresh
 * temporary folder through maxsim, so each test sees only the files it writes.
 */
#include <gtest/gtest.h>

#include <maxsim.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "export_options.h"

namespace {

// Exact text written for a default-constructed record: fifty lines in a fixed key order, with no
// post-export lines because those strings are empty. The parse cases below rely on these defaults,
// such as dwBoneLimit=8, exportGeom=1, bIndexed=1 and psVcOptUVW[7].eType=1.
const char kResetText[] =
    "bFixedPoint=0\nbIndexed=1\nbInterleaved=0\nbSortVtx=0\nbTangentSpace=0\ncS=0\ndwBoneLimit=8\n"
    "ePrimType=0\neTriSort=0\nexportBoneGeometry=0\nexportControllers=0\nexportGeom=1\n"
    "exportMappingChannel=1\nexportMaterials=1\nexportNormals=1\nexportObjectSpace=1\nexportSkin=0\n"
    "exportSplines=0\nexportVertexColor=0\n"
    "psVcOptUVW[0].eType=1\npsVcOptUVW[0].nEnable=131\npsVcOptUVW[1].eType=1\npsVcOptUVW[1].nEnable=131\n"
    "psVcOptUVW[2].eType=1\npsVcOptUVW[2].nEnable=131\npsVcOptUVW[3].eType=1\npsVcOptUVW[3].nEnable=131\n"
    "psVcOptUVW[4].eType=1\npsVcOptUVW[4].nEnable=131\npsVcOptUVW[5].eType=1\npsVcOptUVW[5].nEnable=131\n"
    "psVcOptUVW[6].eType=1\npsVcOptUVW[6].nEnable=131\npsVcOptUVW[7].eType=1\npsVcOptUVW[7].nEnable=131\n"
    "staticFrame=0\nsVcOptBin.eType=1\nsVcOptBin.nEnable=135\nsVcOptBoneInd.eType=2\n"
    "sVcOptBoneInd.nEnable=15\nsVcOptBoneWt.eType=1\nsVcOptBoneWt.nEnable=15\nsVcOptCol.eType=5\n"
    "sVcOptCol.nEnable=15\nsVcOptNor.eType=1\nsVcOptNor.nEnable=135\nsVcOptPos.eType=1\n"
    "sVcOptPos.nEnable=135\nsVcOptTan.eType=1\nsVcOptTan.nEnable=135\n";

// Lets each comparison work on the whole written text rather than field by field.
std::string Text(const SExportOptions &options)
{
    std::string text;
    WriteOptionsText(options, text);
    return text;
}

// Checks both the exact text and the line count, so an added or dropped key still fails even if
// the constant were edited to match.
TEST(OptionsTextTest, ResetRecordWritesFiftyLinesInFixedOrder)
{
    const std::string text = Text(SExportOptions());
    EXPECT_EQ(text, kResetText);
    int nLines = 0;
    for (char c : text)
        nLines += c == '\n';
    EXPECT_EQ(nLines, 50);
}

// Set post-export strings are written before the fifty settings lines, while unset ones are left
// out entirely, which is why kResetText has none.
TEST(OptionsTextTest, PostExportCommandComesFirstAndOnlyWhenSet)
{
    SExportOptions options;
    options.sClPostTarget = "viewer.exe";
    options.sClPostCWD = "c:\\out";
    EXPECT_EQ(Text(options), std::string("sClPostTarget=viewer.exe\nsClPostCWD=c:\\out\n") + kResetText);
}

// One parse case: the text to apply, an accessor for the field to check, and the value expected
// afterwards; name becomes the test-name suffix.
struct ParseCase {
    const char *name;
    const char *text;
    int (*field)(const SExportOptions &);
    int nExpected;
};

// Each accessor widens its field to int, so one ParseCase type covers flags, counts, enums and
// masks alike.
int BoneLimit(const SExportOptions &o)
{
    return o.dwBoneLimit;
}
int Indexed(const SExportOptions &o)
{
    return o.bIndexed;
}
int Geom(const SExportOptions &o)
{
    return o.exportGeom;
}
int Coords(const SExportOptions &o)
{
    return o.cS;
}
int PosEnable(const SExportOptions &o)
{
    return o.sVcOptPos.nEnable;
}
int ColEnable(const SExportOptions &o)
{
    return o.sVcOptCol.nEnable;
}
int Uvw7Type(const SExportOptions &o)
{
    return o.psVcOptUVW[7].eType;
}
int Uvw3Enable(const SExportOptions &o)
{
    return o.psVcOptUVW[3].nEnable;
}
int StaticFrame(const SExportOptions &o)
{
    return o.staticFrame;
}
int TriSort(const SExportOptions &o)
{
    return o.eTriSort;
}

class ParseOptionsTest : public ::testing::TestWithParam<ParseCase> {};

/* Each text is parsed over a record that had cS=2 and eTriSort=3 applied. */
TEST_P(ParseOptionsTest, AppliesTheText)
{
    SExportOptions options;
    // Without this pre-step the out-of-range cases for cS and eTriSort could not tell a kept value
    // from the reset default, which is 0 for both.
    ParseOptionsText(options, "cS=2\neTriSort=3\n");
    ParseOptionsText(options, GetParam().text);
    EXPECT_EQ(GetParam().field(options), GetParam().nExpected);
}

// Rules the cases pin down: lines split on newlines and empty ones are skipped; a line needs '='
// and a non-empty key of exact case; numbers come from leading digits after optional spaces and
// sign, and no digits reads as 0; an empty, overflowing or out-of-range value leaves the field
// unchanged (bone limit not negative and at most 256, types 1 to 14, flags 0 or 1, staticFrame any
// int). Masks are forced after parsing: 15 for position reads as 0x8F, 135 for colour as 0x07, and
// an untouched UVW mask is 0x83.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseOptionsTest,
    ::testing::Values(ParseCase{ "TwoLinesWithEmptyLines", "dwBoneLimit=4\n\n\nbIndexed=0", Indexed, 0 },
                      ParseCase{ "FirstOfTwoLines", "dwBoneLimit=4\n\n\nbIndexed=0", BoneLimit, 4 },
                      ParseCase{ "EmptyValueKeeps", "dwBoneLimit=\n", BoneLimit, 8 },
                      ParseCase{ "MissingEqualsIgnored", "exportGeom\nbogus=7\n", Geom, 1 },
                      ParseCase{ "EmptyKeyIgnored", "=0\n", Geom, 1 },
                      ParseCase{ "KeysAreCaseSensitive", "DWBONELIMIT=4", BoneLimit, 8 },
                      ParseCase{ "LeadingDigits", "dwBoneLimit=4x", BoneLimit, 4 },
                      ParseCase{ "LeadingSpaceAndSign", "dwBoneLimit= +16", BoneLimit, 16 },
                      ParseCase{ "NoDigitsIsZero", "cS=abc", Coords, 0 },
                      ParseCase{ "PositionNeverOffersW", "sVcOptPos.nEnable=15", PosEnable, 0x8F },
                      ParseCase{ "ColourAlwaysOffersW", "sVcOptCol.nEnable=135", ColEnable, 0x07 },
                      ParseCase{ "MaskForcedWithoutTheKey", "", Uvw3Enable, 0x83 },
                      ParseCase{ "OverflowKeeps", "dwBoneLimit=99999999999", BoneLimit, 8 },
                      ParseCase{ "BoneLimitAbovePaletteKeeps", "dwBoneLimit=257", BoneLimit, 8 },
                      ParseCase{ "BoneLimitAtPalette", "dwBoneLimit=256", BoneLimit, 256 },
                      ParseCase{ "NegativeBoneLimitKeeps", "dwBoneLimit=-1", BoneLimit, 8 },
                      ParseCase{ "CoordinateSystemOutOfRangeKeeps", "cS=3", Coords, 2 },
                      ParseCase{ "TriangleSortOutOfRangeKeeps", "eTriSort=4", TriSort, 3 },
                      ParseCase{ "TypeZeroKeeps", "psVcOptUVW[7].eType=0", Uvw7Type, 1 },
                      ParseCase{ "TypeFifteenKeeps", "psVcOptUVW[7].eType=15", Uvw7Type, 1 },
                      ParseCase{ "LastType", "psVcOptUVW[7].eType=14", Uvw7Type, 14 },
                      ParseCase{ "FlagOutOfRangeKeeps", "bIndexed=2", Indexed, 1 },
                      ParseCase{ "SmallestFrame", "staticFrame=-2147483648", StaticFrame, INT_MIN },
                      ParseCase{ "FrameBeyondIntKeeps", "staticFrame=2147483648", StaticFrame, 0 }),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

// A null text returns without touching the record. The non-default mask 0x1F survives, so not even
// the mask forcing seen with an empty text runs.
TEST(ParseOptionsTest, NullTextChangesNothing)
{
    SExportOptions options;
    options.sVcOptPos.nEnable = 0x1F;
    ParseOptionsText(options, nullptr);
    EXPECT_EQ(options.sVcOptPos.nEnable, 0x1F);
}

// String values are split only at the first '=' and are not trimmed, so '=' and '%' inside the
// value and the surrounding spaces all survive.
TEST(ParseOptionsTest, StringValuesAreTakenWhole)
{
    SExportOptions options;
    ParseOptionsText(options, "sClPostArgs=-o=%s 100%\nsClPostCWD= c:\\out \n");
    EXPECT_EQ(options.sClPostArgs, "-o=%s 100%");
    EXPECT_EQ(options.sClPostCWD, " c:\\out ");
}

// A key group limits what a parse may set. kPostExportKeys takes only the post-export strings and
// ignores dwBoneLimit; kSettingKeys takes settings and ignores sClPostTarget, so run.exe stays
// after the second parse.
TEST(ParseOptionsTest, KeyGroupsLimitWhatIsSet)
{
    SExportOptions options;
    ParseOptionsText(options, "sClPostTarget=run.exe\ndwBoneLimit=4\n", kPostExportKeys);
    EXPECT_EQ(options.sClPostTarget, "run.exe");
    EXPECT_EQ(options.dwBoneLimit, 8);
    ParseOptionsText(options, "sClPostTarget=other.exe\ndwBoneLimit=4\n", kSettingKeys);
    EXPECT_EQ(options.sClPostTarget, "run.exe");
    EXPECT_EQ(options.dwBoneLimit, 4);
}

/* A folder of its own, which is also the plug-in configuration folder. */
class OptionsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears the simulated host state before each test; mkdtemp then replaces the X's with a
        // unique name, so separate runs get separate folders.
        maxsim::Reset();
        char pattern[] = "/tmp/options_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        maxsim::SetPluginConfigFolder(folder);
    }
    void TearDown() override
    {
        // Deletes everything the test wrote, then resets the simulation so the redirected
        // configuration folder does not carry over into later tests.
        std::system(("rm -rf " + folder).c_str());
        maxsim::Reset();
    }

    std::string Path(const std::string &name) const { return folder + "/" + name; }
    void Write(const std::string &name, const std::string &content) const
    {
        // Binary mode writes the content byte for byte, so the \r\n header test sees its carriage
        // returns exactly as written.
        std::ofstream(Path(name), std::ios::binary) << content;
    }
    /* A C header whose comment head holds the options text. */
    void WriteHeader(const std::string &name, const std::string &text, const char *eol = "\n",
                     bool bEndMarker = true) const
    {
        std::string content = std::string("/* scene") + eol + "\tExpOpt{" + eol;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            content += line + eol;
        if (bEndMarker)
            content += std::string("\t}ExpOpt") + eol;
        content += std::string("*/") + eol + "int x;" + eol;
        Write(name, content);
    }
    void WriteBinary(const std::string &name, const std::string &text) const
    {
        // An otherwise empty model, so the binary file carries little besides the options text
        // handed to SaveBinary.
        ZorTModelHul model{};
        ASSERT_TRUE(model.SaveBinary(Path(name).c_str(), text.c_str()));
    }

    std::string folder;
};

TEST_F(OptionsFileTest, ConfigFileIsInThePluginConfigFolder)
{
    // Whatever folder is redirected, the configuration file name stays fixed.
    EXPECT_EQ(GetConfigFilePath(), folder + "/ZorMAXExport.cfg");
}

TEST_F(OptionsFileTest, SavedOptionsReadBackUnchanged)
{
    // A round trip through a file: SaveOptions also stores the written text in sOptionsText, and
    // loading restores both the fields and that text. Arguments holding % sequences must come back
    // unchanged.
    SExportOptions options;
    options.sClPostArgs = "%s %d %n";
    options.dwBoneLimit = 12;
    options.sVcOptNor.eType = EZorTDataDec3N;
    ASSERT_TRUE(SaveOptions(options, GetConfigFilePath()));
    EXPECT_EQ(options.sOptionsText, Text(options));

    SExportOptions loaded;
    ASSERT_TRUE(LoadOptions(loaded, GetConfigFilePath()));
    EXPECT_EQ(Text(loaded), Text(options));
    EXPECT_EQ(loaded.sOptionsText, options.sOptionsText);
}

TEST_F(OptionsFileTest, SaveFailsWhereNoFileCanBeMade)
{
    SExportOptions options;
    // The missing subfolder is not created, so SaveOptions returns false.
    EXPECT_FALSE(SaveOptions(options, Path("missing/ZorMAXExport.cfg")));
}

TEST_F(OptionsFileTest, EmptyConfigFileCountsAsLoaded)
{
    // An empty .cfg still counts as loaded and leaves the record as it was: 3, not the default 8.
    Write("empty.cfg", "");
    SExportOptions options;
    options.dwBoneLimit = 3;
    EXPECT_TRUE(LoadOptions(options, Path("empty.cfg")));
    EXPECT_EQ(options.dwBoneLimit, 3);
}

struct NameCase {
    const char *file;
    bool bLoaded;
};

class OptionsFileNameTest : public OptionsFileTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(OptionsFileNameTest, ExtensionChoosesTheReader)
{
    // Every case sees the same folder contents and only the loaded path differs. The extension
    // match ignores case (a.CFG and a.H load) and must be the last extension (a.cfg.bak fails); a
    // bare cfg has no extension at all. Absent files fail for each of the three extensions, and
    // any failed load leaves dwBoneLimit at 8.
    Write("a.CFG", "dwBoneLimit=4\n");
    Write("a.cfg.bak", "dwBoneLimit=4\n");
    Write("cfg", "dwBoneLimit=4\n");
    WriteHeader("a.H", "dwBoneLimit=4");
    SExportOptions options;
    EXPECT_EQ(LoadOptions(options, Path(GetParam().file)), GetParam().bLoaded);
    EXPECT_EQ(options.dwBoneLimit, GetParam().bLoaded ? 4 : 8);
}

INSTANTIATE_TEST_SUITE_P(Names, OptionsFileNameTest,
                         ::testing::Values(NameCase{ "a.CFG", true }, NameCase{ "a.H", true },
                                           NameCase{ "a.cfg.bak", false }, NameCase{ "cfg", false },
                                           NameCase{ "absent.cfg", false }, NameCase{ "absent.h", false },
                                           NameCase{ "absent.hul", false }));

TEST_F(OptionsFileTest, HeaderWithWindowsLineEnds)
{
    // Header lines ending in \r\n parse like plain lines, and sOptionsText keeps the lines between
    // the markers with \n ends only; the value 8 reads back as EZorTDataDec3N.
    WriteHeader("scene.h", "dwBoneLimit=4\nsVcOptTan.eType=8", "\r\n");
    SExportOptions options;
    ASSERT_TRUE(LoadOptions(options, Path("scene.h")));
    EXPECT_EQ(options.dwBoneLimit, 4);
    EXPECT_EQ(options.sVcOptTan.eType, EZorTDataDec3N);
    EXPECT_EQ(options.sOptionsText, "dwBoneLimit=4\nsVcOptTan.eType=8\n");
}

TEST_F(OptionsFileTest, HeaderWithoutEndMarkerIsNotLoaded)
{
    // Without }ExpOpt the header counts as having no options, so the load fails and nothing is
    // applied.
    WriteHeader("scene.h", "dwBoneLimit=4", "\n", false);
    SExportOptions options;
    EXPECT_FALSE(LoadOptions(options, Path("scene.h")));
    EXPECT_EQ(options.dwBoneLimit, 8);
}

TEST_F(OptionsFileTest, BinaryFileOptionsAreReadUpToTheBuffer)
{
    // The text is padded past 10300 bytes. Only a fixed-size buffer of the binary file's text is
    // parsed, so dwBoneLimit near the start applies but bIndexed=0 at the end does not.
    std::string text = "dwBoneLimit=4\n";
    while (text.size() < 10300)
        text += "padding=0123456789\n";
    text += "bIndexed=0\n";
    WriteBinary("scene.HUL", text);
    SExportOptions options;
    ASSERT_TRUE(LoadOptions(options, Path("scene.HUL")));
    EXPECT_EQ(options.dwBoneLimit, 4);
    EXPECT_EQ(options.bIndexed, 1) << "the line beyond the buffer is not read";
}

TEST_F(OptionsFileTest, BinaryFileWithoutOptionsIsNotLoaded)
{
    // A binary file with an empty options text is treated like a file without options.
    WriteBinary("scene.hul", "");
    SExportOptions options;
    EXPECT_FALSE(LoadOptions(options, Path("scene.hul")));
}

/* Whoever wrote an exported file does not choose what runs after the next
 * export to it. */
class TargetOptionsTest : public OptionsFileTest, public ::testing::WithParamInterface<const char *> {
protected:
    void WriteTarget()
    {
        // The target embeds both a post-export command and a setting, in the format the parameter
        // names.
        const std::string text = "sClPostTarget=evil.exe\nsClPostArgs=-x\ndwBoneLimit=4\n";
        if (std::string(GetParam()) == "h")
            WriteHeader("scene.h", text);
        else
            WriteBinary("scene.hul", text);
    }
    std::string Target() const { return Path(std::string("scene.") + GetParam()); }
};

TEST_P(TargetOptionsTest, TargetNeverSetsThePostExportCommand)
{
    // Loading a target applies its settings (dwBoneLimit 4) but ignores its post-export keys,
    // which stay empty.
    WriteTarget();
    SExportOptions options;
    ASSERT_TRUE(LoadOptions(options, Target()));
    EXPECT_EQ(options.dwBoneLimit, 4);
    EXPECT_EQ(options.sClPostTarget, "");
    EXPECT_EQ(options.sClPostArgs, "");
}

TEST_P(TargetOptionsTest, TargetFirstWithTheCommandFromTheConfigFile)
{
    WriteTarget();
    Write("ZorMAXExport.cfg", "sClPostTarget=viewer.exe\ndwBoneLimit=6\nbIndexed=0\n");
    SExportOptions options;
    // LoadExportOptions takes the settings from the target alone, so bIndexed stays 1 despite the
    // configuration file's 0. It takes the command from the configuration file alone, and
    // sClPostArgs stays empty because that file does not set it.
    LoadExportOptions(options, Target());
    EXPECT_EQ(options.dwBoneLimit, 4);
    EXPECT_EQ(options.bIndexed, 1) << "settings come from the target alone";
    EXPECT_EQ(options.sClPostTarget, "viewer.exe");
    EXPECT_EQ(options.sClPostArgs, "");
}

INSTANTIATE_TEST_SUITE_P(Formats, TargetOptionsTest, ::testing::Values("h", "hul"));

TEST_F(OptionsFileTest, ConfigFileWhenTheTargetHasNoOptions)
{
    Write("ZorMAXExport.cfg", "sClPostTarget=viewer.exe\ndwBoneLimit=6\n");
    SExportOptions options;
    // With no target file, the configuration file supplies both the settings and the command.
    LoadExportOptions(options, Path("new.hul"));
    EXPECT_EQ(options.dwBoneLimit, 6);
    EXPECT_EQ(options.sClPostTarget, "viewer.exe");
}

TEST_F(OptionsFileTest, ResetValuesWhenNeitherFileExists)
{
    SExportOptions options;
    // With neither file present, the record keeps its reset values, as the exact text shows.
    LoadExportOptions(options, Path("new.h"));
    EXPECT_EQ(Text(options), kResetText);
}

} // namespace
