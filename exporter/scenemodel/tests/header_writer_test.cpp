// C header writer: the text against a golden file (build time and export
// time masked), names, arrays, options in the comment, number forms, and
// the words of the sample headers as a C compiler built them.
#include "hulscene.h"
#include "sample_scene.h"
#include "test_folder.h"

#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <string>

// Both accessors are defined in C files that compile the generated sample headers. C linkage lets
// this C++ test link to them, and the void return means this file never needs the header's own
// array declarations.
extern "C" const void *HulSampleFloatScene(void);
extern "C" const void *HulSampleFixedScene(void);

namespace {

// Reads in binary mode, byte by byte, so line endings come back exactly as the writer emitted
// them. A file that cannot be opened yields an empty string, which then fails the comparisons
// rather than stopping the test.
std::string ReadText(const std::string &path)
{
    std::string text;
    FILE *p = fopen(path.c_str(), "rb");
    if (!p)
        return text;
    int c;
    while ((c = fgetc(p)) != EOF)
        text += (char)c;
    fclose(p);
    return text;
}

// The two lines that change with the build and the export time.
std::string MaskTimes(std::string text)
{
    // For each prefix, replaces the rest of its line up to the newline with "*", to match the
    // golden text's placeholders. Only the first occurrence is masked, and a missing prefix is
    // skipped. If no newline follows, the count computed from npos runs past the end and replace
    // takes the rest of the text.
    for (const char *pszLine : { "\tThis code was compiled: ", "\tExport time: " }) {
        size_t i = text.find(pszLine);
        if (i == std::string::npos)
            continue;
        i += strlen(pszLine);
        text.replace(i, text.find('\n', i) - i, "*");
    }
    return text;
}

// Each test starts from a freshly built sample scene and releases it at tear-down. Tests that swap
// a field free the old allocation first and put a malloc'd one in its place, so nothing is leaked
// or mismatched when the model is released.
class HeaderWriterTest : public testing::Test {
protected:
    void SetUp() override { BuildSampleScene(sModel); }
    void TearDown() override { sModel.Release(); }
    // The default name "sample.h" is the one the golden text expects in its export name, guard
    // macro and identifiers. A false return from SaveHeader is recorded as a non-fatal failure,
    // and the file's text (empty if unreadable) is returned for inspection.
    std::string Write(const char *pszName = "sample.h", const char *pszOptions = nullptr)
    {
        std::string path = m_folder.Path(pszName);
        EXPECT_TRUE(sModel.SaveHeader(path.c_str(), pszOptions));
        return ReadText(path);
    }

    TestFolder m_folder;
    ZorTModelHul sModel;
};

// The expected output for the sample scene with options "bExample=1\n", with both times already
// masked. Pointers that lead into the interleaved vertex block are written as byte offsets rather
// than array names (0x00000000, 0x0000000c, 0x00000010); the compiled-header test reads 12 and 16
// back for the colour and UVW records.
const char kGolden[] = R"(/*
	HUL header-file, as from ZorTModelHul and thereby ZorMAXExport.
	File-format version string: "AB.HUL.2.0"
	This code was compiled: *

	Export name: "sample.h"
	Export time: *

	ExpOpt{
bExample=1
	}ExpOpt
*/

#ifndef _SAMPLE_H_
#define _SAMPLE_H_


#if !defined(_ZORTMODELHUL_H_) && !defined(HULSCENE_H)
#error Before including this file, you must include a header to define the HUL structures.
#endif

const unsigned long c_SAMPLE_HCamera0AnimFOV[2] =
{
	0x3f400000,0x3f000000,
};

const SHulCamera c_SAMPLE_HCamera[1] =
{
	{ 0, 0.750000f, 1000.000000f, 1.000000f, (float*)c_SAMPLE_HCamera0AnimFOV },
};

const SHulLight c_SAMPLE_HLight[1] =
{
	{ -1, { 1.000000f, 0.500000f, 0.000000f }, (EHulLight)00000001 },
};

const unsigned long c_SAMPLE_HMesh0sFaces[3] =
{
	0x00010000,0x00020002,0x00030001,
};

const CHulData c_SAMPLE_HMesh0psUVW[1] =
{
		{ (EZorTDataType)0x00000001, 2, 24, (unsigned char*)0x00000010 },
};

const unsigned long c_SAMPLE_HMesh0pInterleaved[24] =
{
	0x00000000,0x00000000,0x00000000,0xff0000ff,0x00000000,0x00000000,0x3f800000,0x00000000,0x00000000,0xff00ff00,0x3f800000,0x00000000,0x00000000,0x3f800000,0x00000000,0xffff0000,0x00000000,0x3f800000,0x3f800000,0x3f800000,0x00000000,0x80808080,0x3f800000,0x3f800000,
};

const SHulMesh c_SAMPLE_HMesh[1] =
{
	{
		4,
		2,
		1,
		{ (EZorTDataType)0x00000003, 1, 2, (unsigned char*)c_SAMPLE_HMesh0sFaces },
		(unsigned int*)0, 0,
		{ (EZorTDataType)0x00000001, 3, 24, (unsigned char*)0x00000000 },
		{ (EZorTDataType)0x00000000, 0, 0, (unsigned char*)0x00000000 },
		{ (EZorTDataType)0x00000000, 0, 0, (unsigned char*)0x00000000 },
		{ (EZorTDataType)0x00000000, 0, 0, (unsigned char*)0x00000000 },
		(CHulData*)c_SAMPLE_HMesh0psUVW,
		{ (EZorTDataType)0x00000005, 1, 24, (unsigned char*)0x0000000c },
		{ (EZorTDataType)0x00000000, 0, 0, (unsigned char*)0x00000000 },
		{ (EZorTDataType)0x00000000, 0, 0, (unsigned char*)0x00000000 },
		(unsigned char*)c_SAMPLE_HMesh0pInterleaved,
		{ (int*)0, (int*)0, (int*)0, 0, 0 },
	},
};

const unsigned long c_SAMPLE_HNode0pszName[1] =
{
	0x00786f62,
};

const unsigned long c_SAMPLE_HNode0pfAnimPosition[6] =
{
	0x00000000,0x00000000,0x00000000,0x41200000,0x00000000,0x00000000,
};

const unsigned long c_SAMPLE_HNode0pfAnimRotation[8] =
{
	0x00000000,0x00000000,0x00000000,0x3f800000,0x00000000,0x00000000,0x3f800000,0x00000000,
};

const unsigned long c_SAMPLE_HNode0pfAnimScale[14] =
{
	0x3f800000,0x3f800000,0x3f800000,0x00000000,0x00000000,0x00000000,0x00000000,0x40000000,0x40000000,0x40000000,0x00000000,0x00000000,0x00000000,0x00000000,
};

const SHulNode c_SAMPLE_HNode[1] =
{
	{
		0,
		(char*)c_SAMPLE_HNode0pszName,
		0,
		-1,
		{ 1.000000f, 2.000000f, 3.000000f },
		{ 0.000000f, 0.000000f, 0.000000f, 1.000000f },
		{ 1.000000f, 1.000000f, 1.000000f },
		(float*)c_SAMPLE_HNode0pfAnimPosition,
		(float*)c_SAMPLE_HNode0pfAnimRotation,
		(float*)c_SAMPLE_HNode0pfAnimScale,
	},
};

const unsigned long c_SAMPLE_HMaterial0pszName[1] =
{
	0x0074616d,
};

const SHulMaterial c_SAMPLE_HMaterial[1] =
{
	{
		(char*)c_SAMPLE_HMaterial0pszName,
		-1,
		1.000000f,
		{ 0.100000f, 0.200000f, 0.300000f },
		{ 0.400000f, 0.500000f, 0.600000f },
		{ 0.700000f, 0.800000f, 0.900000f },
		32.000000f,
	},
};

const SHulScene c_SAMPLE_H =
{
	{ 0.250000f, 0.500000f, 1.000000f },
	{ 0.125000f, 0.125000f, 0.125000f },
	1,
	(SHulCamera*)c_SAMPLE_HCamera,
	1,
	(SHulLight*)c_SAMPLE_HLight,
	1,
	(SHulMesh*)c_SAMPLE_HMesh,
	1,
	1,
	(SHulNode*)c_SAMPLE_HNode,
	0,
	(SHulTexture*)0,
	1,
	(SHulMaterial*)c_SAMPLE_HMaterial,
	2,
	0x00000000,
};


#endif /* (_SAMPLE_H_) */

/*
	End of file: sample.h
*/
)";

// Compares the whole text, so any change in spacing, number format or field order fails here
// first.
TEST_F(HeaderWriterTest, GoldenText)
{
    EXPECT_EQ(MaskTimes(Write("sample.h", "bExample=1\n")), kGolden);
}

// The C++ literal is "a\my scene-1.h". The identifier comes from "my scene-1.h", upper-cased with
// space, '-' and '.' turned into '_'. The export name and end-of-file line keep the original
// spelling.
TEST_F(HeaderWriterTest, IdentifierFromTheNameAfterTheLastSeparator)
{
    std::string text = Write("a\\my scene-1.h");
    EXPECT_NE(text.find("#ifndef _MY_SCENE_1_H_\n"), std::string::npos);
    EXPECT_NE(text.find("const SHulScene c_MY_SCENE_1_H =\n"), std::string::npos);
    EXPECT_NE(text.find("\tExport name: \"my scene-1.h\"\n"), std::string::npos);
    EXPECT_NE(text.find("\tEnd of file: my scene-1.h\n"), std::string::npos);
}

// Strings are stored with their terminator and rounded up to whole words, packed low byte first.
// "abcd" plus its zero is 5 bytes, so it takes 2 words (0x64636261, then 0). Likewise 515 'x' plus
// the zero is 516 bytes, or 129 words.
TEST_F(HeaderWriterTest, ArraysArePaddedAndWrapAfter128Words)
{
    free(sModel.psNodes[0].pszName);
    sModel.psNodes[0].pszName = strdup(std::string(515, 'x').c_str()); // 516 bytes: 129 words
    free(sModel.psMaterials[0].pszName);
    sModel.psMaterials[0].pszName = strdup("abcd"); // 5 bytes: 2 words
    std::string text = Write("s.h");
    EXPECT_NE(text.find("c_S_HMaterial0pszName[2] =\n{\n\t0x64636261,0x00000000,\n};\n"), std::string::npos);
    size_t i = text.find("c_S_HNode0pszName[129] =\n{\n\t");
    ASSERT_NE(i, std::string::npos);
    std::string line;
    for (int n = 0; n < 128; ++n)
        line += "0x78787878,";
    // 28 is the length of the prefix "c_S_HNode0pszName[129] =\n{\n\t", so the substring starts at
    // the first word. The first 128 words share one line, which ends with a newline.
    EXPECT_EQ(text.substr(i + 28, line.size() + 1), line + "\n");
    // The 129th word sits alone on the next line, holding three 'x' bytes and the terminator, and
    // the closing brace follows it directly.
    EXPECT_EQ(text.substr(i + 28 + line.size() + 1, 14), "\t0x00787878,\n}");
}

// AnimFOV is freed first because it belongs to the only camera. With a count of 0, no camera table
// is emitted and the scene record writes 0 and a null cast.
TEST_F(HeaderWriterTest, TablesWithoutEntriesAreNamedZero)
{
    free(sModel.psCameras[0].AnimFOV);
    free(sModel.psCameras);
    sModel.psCameras = nullptr;
    sModel.nCameraCount = 0;
    std::string text = Write("s.h");
    EXPECT_EQ(text.find("SHulCamera c_"), std::string::npos);
    EXPECT_NE(text.find("\t0,\n\t(SHulCamera*)0,\n"), std::string::npos);
}

// Without an interleaved block, each record that has data gets its own array, sized in words. The
// vertices take 4 × 12 bytes = 48 bytes = 12 words, and the UVW set takes 4 × 4 = 16 bytes = 4
// words.
TEST_F(HeaderWriterTest, SeparateArraysAreWrittenEach)
{
    SHulMesh &s = sModel.psMeshes[0];
    free(s.pInterleaved);
    s.pInterleaved = nullptr;
    s.sVertex = { EZorTDataFloat, 3, 12, (unsigned char *)calloc(4, 12) };
    s.sVtxColours = { EZorTDataARGB, 1, 4, nullptr };
    s.psUVW[0] = { EZorTDataShort, 2, 4, (unsigned char *)calloc(4, 4) };
    std::string text = Write("s.h");
    EXPECT_NE(text.find("const unsigned long c_S_HMesh0sVertex[12] =\n"), std::string::npos);
    EXPECT_NE(text.find("const unsigned long c_S_HMesh0psUVW0[4] =\n"), std::string::npos);
    EXPECT_NE(text.find("\t\t{ (EZorTDataType)0x0000000b, 2, 4, (unsigned char*)c_S_HMesh0psUVW0 },\n"),
              std::string::npos);
    // A colour record without data names no array.
    EXPECT_NE(text.find("\t\t{ (EZorTDataType)0x00000005, 1, 4, (unsigned char*)0x00000000 },\n"), std::string::npos);
    // The interleaved pointer itself becomes a plain null cast.
    EXPECT_NE(text.find("\t\t(unsigned char*)0,\n"), std::string::npos);
}

// The face array shrinks from the golden text's 3 words to 2 once a strip list is present. The
// batch block lists its three arrays by name, then nBatchBoneMax 2 and nBatchCount 1, in struct
// order.
TEST_F(HeaderWriterTest, StripsAndBatches)
{
    SHulMesh &s = sModel.psMeshes[0];
    s.nStripCount = 1;
    s.pnStripLength = SampleArray<unsigned int>({ 2 });
    s.sBatches = { SampleArray<int>({ 4, 5 }), SampleArray<int>({ 2 }), SampleArray<int>({ 0 }), 2, 1 };
    std::string text = Write("s.h");
    EXPECT_NE(text.find("c_S_HMesh0sFaces[2] =\n{\n\t0x00010000,0x00020002,\n}"), std::string::npos);
    EXPECT_NE(text.find("\t\t(unsigned int*)c_S_HMesh0pnStripLength, 1,\n"), std::string::npos);
    EXPECT_NE(text.find("\t\t{\n\t\t\t(int*)c_S_HMesh0pnBatches,\n\t\t\t(int*)c_S_HMesh0pnBatchBoneCnt,\n"
                        "\t\t\t(int*)c_S_HMesh0pnBatchOffset,\n\t\t\t2,\n\t\t\t1,\n\t\t}\n\t},\n"),
              std::string::npos);
}

// After the switch, reals are written as 16.16 hex: 1 → 0x00010000, 0.75 → 0x0000c000, 1000 →
// 0x03e80000 and 0.5 → 0x00008000. Pointer casts become int*, and the scene's final flags word
// becomes 0x00000001.
TEST_F(HeaderWriterTest, FixedPointNumbers)
{
    ZorTSceneSwitchFixedPoint(&sModel);
    std::string text = Write("s.h");
    EXPECT_NE(text.find("\t\t{ 0x00010000, 0x00020000, 0x00030000 },\n"), std::string::npos);
    EXPECT_NE(text.find("\t{ 0, 0x0000c000, 0x03e80000, 0x00010000, (int*)c_S_HCamera0AnimFOV },\n"),
              std::string::npos);
    EXPECT_NE(text.find("\t\t(int*)c_S_HNode0pfAnimPosition,\n"), std::string::npos);
    EXPECT_NE(text.find("\t{ -1, { 0x00010000, 0x00008000, 0x00000000 }, (EHulLight)00000001 },\n"), std::string::npos);
    EXPECT_NE(text.find("\t0x00000001,\n};\n"), std::string::npos);
}

// C has no literal for infinity or NaN, so they are written as constant divisions the compiler
// folds.
TEST_F(HeaderWriterTest, InfinitiesAndNaNAreConstantExpressions)
{
    sModel.afBackground[0] = INFINITY;
    sModel.afBackground[1] = -INFINITY;
    sModel.afBackground[2] = NAN;
    std::string text = Write("s.h");
    EXPECT_NE(text.find("\t{ (1.0f/0.0f), (-1.0f/0.0f), (0.0f/0.0f) },\n"), std::string::npos);
}

// pszOptions null means no options. pszWritten is the exact text expected between "ExpOpt{" and
// "}ExpOpt".
struct SOptionsCase {
    const char *pszName;
    const char *pszOptions;
    const char *pszWritten;
};

const SOptionsCase kOptionsCases[] = {
    { "Plain", "a=1\nb=two\n", "a=1\nb=two\n" },
    { "Percent", "format=%d%s%%\n", "format=%d%s%%\n" },
    { "CommentEnd", "name=a*/b\n", "name=a*\\/b\n" },
    { "StarsBeforeSlash", "x=**/\n", "x=**\\/\n" },
    { "BackslashAfterStar", "x=*\\/y*\\\n", "x=*\\\\/y*\\\\\n" },
    { "CommentStart", "x=/*y\n", "x=/*y\n" },
    { "None", nullptr, "" },
};

class HeaderOptionsTest : public HeaderWriterTest, public testing::WithParamInterface<SOptionsCase> {};

// Unescaping works in place and may shorten the text behind a terminator while the std::string
// keeps its length. That is why the restored text is compared with STREQ on c_str().
TEST_P(HeaderOptionsTest, EmbeddedSafelyAndRestored)
{
    const SOptionsCase &c = GetParam();
    std::string text = Write("s.h", c.pszOptions);
    const std::string kOpen = "\tExpOpt{\n", kClose = "\t}ExpOpt\n*/\n";
    size_t i = text.find(kOpen) + kOpen.size();
    size_t j = text.find(kClose, i);
    ASSERT_NE(j, std::string::npos);
    std::string embedded = text.substr(i, j - i);
    EXPECT_EQ(embedded, c.pszWritten);
    EXPECT_EQ(embedded.find("*/"), std::string::npos);
    ZorTUnescapeHeaderOptions(embedded.data());
    EXPECT_STREQ(embedded.c_str(), c.pszOptions ? c.pszOptions : "");
}

INSTANTIATE_TEST_SUITE_P(Texts, HeaderOptionsTest, testing::ValuesIn(kOptionsCases),
                         [](const auto &info) { return std::string(info.param.pszName); });

// Writes to /dev/full fail with no space, while a missing directory fails at open. Both paths must
// make SaveHeader return false.
TEST_F(HeaderWriterTest, WriteFailuresAreReported)
{
    EXPECT_FALSE(sModel.SaveHeader("/dev/full", nullptr));
    EXPECT_FALSE(sModel.SaveHeader(m_folder.Path("no/such/dir.h").c_str(), nullptr));
}

// The sample headers as the C compiler built them, read through the
// library's own records (the same layout).
TEST(CompiledHeader, FloatWordsMatchTheScene)
{
    if (sizeof(unsigned long) != 4)
        GTEST_SKIP() << "the header's arrays are words of unsigned long, 32 bits on the targets it is written for";
    // The records are read through the library's types. The 4-byte check above guarantees the
    // header's words line up with them.
    const SHulScene &s = *(const SHulScene *)HulSampleFloatScene();
    EXPECT_EQ(s.afBackground[0], 0.25f);
    EXPECT_EQ(s.nFrameCount, 2u);
    EXPECT_EQ(s.nFlags, 0u);
    ASSERT_EQ(s.nNodeCount, 1u);
    EXPECT_STREQ(s.psNodes[0].pszName, "box");
    EXPECT_EQ(s.psNodes[0].afPosition[2], 3.0f);
    EXPECT_EQ(s.psNodes[0].pfAnimPosition[3], 10.0f);
    EXPECT_EQ(s.psNodes[0].nParent, -1);
    EXPECT_EQ(s.psCameras[0].AnimFOV[1], 0.5f);
    EXPECT_EQ(s.psLights[0].eType, EHulLightDirectional);
    EXPECT_STREQ(s.psMaterials[0].pszName, "mat");
    EXPECT_FLOAT_EQ(s.psMaterials[0].afDiffuse[1], 0.5f);
    EXPECT_EQ(s.psTextures, nullptr);

    const SHulMesh &m = s.psMeshes[0];
    ZorTModelHul sSample;
    BuildSampleScene(sSample);
    const SHulMesh &w = sSample.psMeshes[0];
    // 12 bytes are the 3 face words, and 96 bytes are the 24 interleaved words, both compared
    // against a newly built sample.
    EXPECT_EQ(memcmp(m.sFaces.pData, w.sFaces.pData, 12), 0);
    EXPECT_EQ(memcmp(m.pInterleaved, w.pInterleaved, 96), 0);
    // These pointers hold the byte offsets written into the header and are compared, never
    // dereferenced.
    EXPECT_EQ(m.psUVW[0].pData, (unsigned char *)16);
    EXPECT_EQ(m.psUVW[0].nComponents, 2u);
    EXPECT_EQ(m.sVtxColours.eType, EZorTDataARGB);
    EXPECT_EQ(m.sVtxColours.pData, (unsigned char *)12);
    sSample.Release();
}

TEST(CompiledHeader, FixedWordsAre1616)
{
    // The words are copied out raw because the library's records type these fields as float. 1.0
    // appears as 0x10000 and 0.75 as 0xC000.
    const SHulScene &s = *(const SHulScene *)HulSampleFixedScene();
    int32_t n;
    memcpy(&n, &s.psNodes[0].afPosition[0], 4);
    EXPECT_EQ(n, 0x10000);
    memcpy(&n, &s.psCameras[0].AnimFOV[0], 4);
    EXPECT_EQ(n, 0xC000);
    EXPECT_EQ(s.nFlags, HUL_SCENE_FIXED_POINT);
}

} // namespace
