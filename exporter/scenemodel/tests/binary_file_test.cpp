// Binary scene file: the writer's bytes against a hand-written layout, round
// trips, options-only reading, and a table of malformed files.
#include "hulscene.h"
#include "sample_scene.h"
#include "test_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

// A file as a list of blocks, written out on demand, so that a test can
// change one block and keep the rest.
class CFile {
public:
    // ELeaf is written as tag, payload length, payload, then the tag with its top bit set and a
    // zero word. EBegin and EEnd are bare eight-byte markers: tag or tag with top bit, then zero.
    // ERaw writes its payload verbatim with no framing, so a test can place bytes the other kinds
    // could never produce; its nTag is not written.
    enum EKind { ELeaf, EBegin, EEnd, ERaw };
    struct SBlock {
        EKind eKind;
        uint32_t nTag;
        Bytes payload;
    };
    // Blocks are serialised in vector order, so an index here is a position in the file, and the
    // helpers below index into it directly.
    std::vector<SBlock> blocks;

    CFile &Leaf(uint32_t nTag, const void *p, size_t n)
    {
        const uint8_t *b = (const uint8_t *)p;
        blocks.push_back({ ELeaf, nTag, Bytes(b, b + n) });
        return *this;
    }
    CFile &Words(uint32_t nTag, std::initializer_list<int32_t> words)
    {
        // Each word is copied as its four in-memory bytes, so the payload is in host byte order,
        // the same order Put writes framing words in.
        return Leaf(nTag, words.begin(), 4 * words.size());
    }
    CFile &Floats(uint32_t nTag, std::initializer_list<float> floats)
    {
        return Leaf(nTag, floats.begin(), 4 * floats.size());
    }
    // The payload includes the terminating NUL, so Text(3000, "mat") gives a four-byte payload.
    CFile &Text(uint32_t nTag, const char *psz) { return Leaf(nTag, psz, strlen(psz) + 1); }
    CFile &Begin(uint32_t nTag)
    {
        blocks.push_back({ EBegin, nTag, {} });
        return *this;
    }
    CFile &End(uint32_t nTag)
    {
        blocks.push_back({ EEnd, nTag, {} });
        return *this;
    }
    // A vertex-data container: type, components, stride and the 9003 payload.
    CFile &Data(uint32_t nTag, int32_t eType, int32_t nComponents, int32_t nStride, const Bytes &data)
    {
        // The container holds four leaves in the order 9000, 9001, 9002, 9003, closed by its own
        // end marker; DataBlock and the nth-based SetWord calls on 9001 and 9002 depend on this
        // order.
        return Begin(nTag)
            .Words(9000, { eType })
            .Words(9001, { nComponents })
            .Words(9002, { nStride })
            .Leaf(9003, data.data(), data.size())
            .End(nTag);
    }
    CFile &Offset(uint32_t nTag, int32_t eType, int32_t nComponents, int32_t nStride, uint32_t nOffset)
    {
        // The 9003 payload is the four bytes of nOffset, the attribute's byte position within one
        // interleaved vertex, not the attribute data itself.
        return Data(nTag, eType, nComponents, nStride, Bytes((uint8_t *)&nOffset, (uint8_t *)&nOffset + 4));
    }

    // Index of the nth leaf or container start with this tag.
    size_t Find(uint32_t nTag, int nth = 0) const
    {
        for (size_t i = 0; i < blocks.size(); ++i) {
            // The post-decrement counts down once per matching start or leaf, so nth 0 hits the
            // first match and nth 1 the second; end markers never count.
            if (blocks[i].nTag == nTag && blocks[i].eKind != EEnd && nth-- == 0)
                return i;
        }
        ADD_FAILURE() << "no block " << nTag;
        // Returning 0 after the reported failure keeps the test running, and a following change
        // then lands on block 0, the version leaf.
        return 0;
    }
    size_t FindEnd(uint32_t nTag) const
    {
        for (size_t i = 0; i < blocks.size(); ++i) {
            if (blocks[i].nTag == nTag && blocks[i].eKind == EEnd)
                return i;
        }
        ADD_FAILURE() << "no end " << nTag;
        return 0;
    }
    void SetWord(uint32_t nTag, int32_t n, int nth = 0)
    {
        // The whole payload becomes the four bytes of n whatever its earlier length, so this also
        // serves float leaves and multi-word leaves.
        blocks[Find(nTag, nth)].payload = Bytes((uint8_t *)&n, (uint8_t *)&n + 4);
    }
    void Insert(size_t i, const CFile &other)
    {
        // The other file's blocks go before index i, so Insert(1, ...) puts them straight after
        // the version leaf and Insert(blocks.size(), ...) appends.
        blocks.insert(blocks.begin() + i, other.blocks.begin(), other.blocks.end());
    }
    // Copies blocks [first, last] (a whole container) to just after last.
    void DuplicateRange(size_t first, size_t last)
    {
        // The range is copied out first because inserting into the same vector can invalidate
        // iterators into it; with a container's start and end as first and last, the copy is a
        // complete second container.
        std::vector<SBlock> copy(blocks.begin() + first, blocks.begin() + last + 1);
        blocks.insert(blocks.begin() + last + 1, copy.begin(), copy.end());
    }

    // Appends the four bytes of n in host byte order.
    static void Put(Bytes &out, uint32_t n) { out.insert(out.end(), (uint8_t *)&n, (uint8_t *)&n + 4); }
    Bytes Serialise(std::vector<size_t> *pBoundaries = nullptr) const
    {
        Bytes out;
        for (const SBlock &b : blocks) {
            switch (b.eKind) {
            case ELeaf:
                Put(out, b.nTag);
                Put(out, (uint32_t)b.payload.size());
                out.insert(out.end(), b.payload.begin(), b.payload.end());
                // A leaf closes with its tag plus the top bit and a zero length, the same eight
                // bytes as a container end.
                Put(out, b.nTag | 0x80000000u);
                Put(out, 0);
                break;
            case EBegin:
                Put(out, b.nTag);
                Put(out, 0);
                break;
            case EEnd:
                Put(out, b.nTag | 0x80000000u);
                Put(out, 0);
                break;
            case ERaw:
                out.insert(out.end(), b.payload.begin(), b.payload.end());
                break;
            }
            // One entry per block, the byte count after it; the last entry equals the total size.
            if (pBoundaries)
                pBoundaries->push_back(out.size());
        }
        return out;
    }
};

// Ten characters plus the terminating NUL: the 11 bytes every Leaf(1000, kVersion, 11) writes.
const char kVersion[] = "AB.HUL.2.0";

CFile EmptyFile()
{
    // Sizes: version leaf 16 + 11 = 27, scene start 8, two three-float leaves of 28, nine one-word
    // leaves of 20 (180) and the scene end 8, 279 bytes in all, the size the empty-scene test
    // expects.
    CFile f;
    f.Leaf(1000, kVersion, 11).Begin(1001).Floats(2000, { 0, 0, 0 }).Floats(2001, { 0, 0, 0 });
    for (uint32_t nTag : { 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2016 })
        f.Words(nTag, { 0 });
    return f.End(1001);
}

Bytes SampleInterleaved()
{
    // The round trip expects these four vertices to fill exactly 96 bytes, 24 per vertex, matching
    // the stride in the offset records.
    const SSampleVertex av[4] = {
        { { 0, 0, 0 }, 0xFF0000FFu, { 0, 0 } },
        { { 1, 0, 0 }, 0xFF00FF00u, { 1, 0 } },
        { { 0, 1, 0 }, 0xFFFF0000u, { 0, 1 } },
        { { 1, 1, 0 }, 0x80808080u, { 1, 1 } },
    };
    return Bytes((const uint8_t *)av, (const uint8_t *)av + sizeof(av));
}

// The sample scene as the file layout lays it out, block by block.
CFile SampleFile()
{
    // Two triangles sharing the edge from vertex 1 to vertex 2; six 16-bit indices make the 12
    // bytes given to the 6003 container with stride 2.
    const uint16_t anIndices[6] = { 0, 1, 2, 2, 1, 3 };
    const Bytes interleaved = SampleInterleaved();
    CFile f;
    f.Leaf(1000, kVersion, 11)
        .Begin(1001)
        .Floats(2000, { 0.25f, 0.5f, 1.0f })
        .Floats(2001, { 0.125f, 0.125f, 0.125f })
        .Words(2002, { 1 })
        .Words(2003, { 1 })
        .Words(2004, { 1 })
        .Words(2005, { 1 })
        .Words(2006, { 1 })
        .Words(2007, { 0 })
        .Words(2008, { 1 })
        .Words(2009, { 2 })
        .Words(2016, { 0 });
    f.Begin(2010)
        .Words(8000, { 0 })
        .Floats(8001, { 0.75f })
        .Floats(8002, { 1000.0f })
        .Floats(8003, { 1.0f })
        .Floats(8004, { 0.75f, 0.5f })
        .End(2010);
    f.Begin(2011).Words(7000, { -1 }).Floats(7001, { 1.0f, 0.5f, 0.0f }).Words(7002, { 1 }).End(2011);
    f.Begin(2015)
        .Text(3000, "mat")
        .Words(3001, { -1 })
        .Floats(3002, { 1.0f })
        .Floats(3003, { 0.1f, 0.2f, 0.3f })
        .Floats(3004, { 0.4f, 0.5f, 0.6f })
        .Floats(3005, { 0.7f, 0.8f, 0.9f })
        .Floats(3006, { 32.0f })
        .End(2015);
    // The offset records place attributes at bytes 0 (three components), 16 (two) and 12 (one) of
    // the 24-byte interleaved vertex; the other five records are all zero.
    f.Begin(2012)
        .Words(6000, { 4 })
        .Words(6001, { 2 })
        .Words(6002, { 1 })
        .Words(6005, { 0 })
        .Leaf(6014, interleaved.data(), interleaved.size())
        .Words(6018, { 0 })
        .Words(6019, { 0 })
        .Data(6003, 3, 1, 2, Bytes((const uint8_t *)anIndices, (const uint8_t *)anIndices + 12))
        .Offset(6006, 1, 3, 24, 0)
        .Offset(6007, 0, 0, 0, 0)
        .Offset(6008, 0, 0, 0, 0)
        .Offset(6009, 0, 0, 0, 0)
        .Offset(6010, 1, 2, 24, 16)
        .Offset(6011, 5, 1, 24, 12)
        .Offset(6012, 0, 0, 0, 0)
        .Offset(6013, 0, 0, 0, 0)
        .End(2012);
    // 5007, 5008 and 5009 hold two frames each, 3, 4 and 7 values per frame, matching the frame
    // count 2 written in 2009.
    f.Begin(2013)
        .Words(5000, { 0 })
        .Text(5001, "box")
        .Words(5002, { 0 })
        .Words(5003, { -1 })
        .Floats(5004, { 1, 2, 3 })
        .Floats(5005, { 0, 0, 0, 1 })
        .Floats(5006, { 1, 1, 1 })
        .Floats(5007, { 0, 0, 0, 10, 0, 0 })
        .Floats(5008, { 0, 0, 0, 1, 0, 0, 1, 0 })
        .Floats(5009, { 1, 1, 1, 0, 0, 0, 0, 2, 2, 2, 0, 0, 0, 0 })
        .End(2013);
    return f.End(1001);
}

// A refused file leaves the scene released: every byte zero.
bool Empty(const ZorTModelHul &m)
{
    // Only the object's own bytes are read, so pointer members count as zero only when null;
    // memory they point to is not looked at.
    const uint8_t *p = (const uint8_t *)&m;
    return std::all_of(p, p + sizeof(m), [](uint8_t b) { return b == 0; });
}

class BinaryFileTest : public testing::Test {
protected:
    // Test cases run in parallel processes, of this build and of others at
    // the same time: each case writes into a folder of its own.
    std::string Path(const char *pszName) const { return m_folder.Path(pszName); }

    void WriteBytes(const std::string &path, const Bytes &bytes)
    {
        // An empty byte vector gives an empty file, the zero-length case of the truncation test.
        FILE *p = fopen(path.c_str(), "wb");
        ASSERT_NE(p, nullptr);
        if (!bytes.empty()) {
            ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), p), bytes.size());
        }
        fclose(p);
    }
    Bytes ReadBytes(const std::string &path)
    {
        Bytes out;
        // Reads byte by byte to EOF; a missing file records a failure and yields an empty vector.
        FILE *p = fopen(path.c_str(), "rb");
        EXPECT_NE(p, nullptr);
        if (!p)
            return out;
        int c;
        while ((c = fgetc(p)) != EOF)
            out.push_back((uint8_t)c);
        fclose(p);
        return out;
    }
    bool Load(const Bytes &bytes)
    {
        // Every Load in a case overwrites the same file, and sLoaded is released first so each
        // load starts from the released state; no options buffer is passed, so the whole scene is
        // read.
        std::string path = Path("load.hul");
        WriteBytes(path, bytes);
        sLoaded.Release();
        return sLoaded.LoadBinary(path.c_str(), nullptr, 0);
    }
    Bytes Save(ZorTModelHul &m, const char *pszOptions = nullptr)
    {
        std::string path = Path("save.hul");
        // SaveBinary's result is checked here, so a failed write is a test failure even if the
        // bytes read back happen to match.
        EXPECT_TRUE(m.SaveBinary(path.c_str(), pszOptions));
        return ReadBytes(path);
    }
    void SetUp() override
    {
        // Gives sLoaded the all-zero state before its first Release and before any Empty check.
        memset((void *)&sLoaded, 0, sizeof(sLoaded));
        BuildSampleScene(sSample);
    }
    void TearDown() override
    {
        sLoaded.Release();
        sSample.Release();
    }

    TestFolder m_folder;

    ZorTModelHul sLoaded;
    ZorTModelHul sSample;
};

TEST_F(BinaryFileTest, EmptySceneIsVersionCountsAndEndMarker)
{
    ZorTModelHul m;
    memset((void *)&m, 0, sizeof(m));
    Bytes bytes = Save(m);
    // 279 bytes, as worked out in EmptyFile.
    EXPECT_EQ(bytes.size(), 279u);
    EXPECT_EQ(bytes, EmptyFile().Serialise());
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(sLoaded.nNodeCount, 0u);
    EXPECT_EQ(sLoaded.psNodes, nullptr);
    // A scene without nodes still loads with its evaluation state allocated.
    EXPECT_NE(sLoaded.pAnimState, nullptr);
}

TEST_F(BinaryFileTest, SampleSceneMatchesTheLayout)
{
    EXPECT_EQ(Save(sSample), SampleFile().Serialise());
}

TEST_F(BinaryFileTest, SampleSceneRoundTrips)
{
    ASSERT_TRUE(Load(Save(sSample)));
    const ZorTModelHul &m = sLoaded;
    EXPECT_EQ(m.afBackground[1], 0.5f);
    EXPECT_EQ(m.nFrameCount, 2u);
    ASSERT_EQ(m.nCameraCount, 1u);
    EXPECT_EQ(m.psCameras[0].fFar, 1000.0f);
    EXPECT_EQ(m.psCameras[0].AnimFOV[1], 0.5f);
    ASSERT_EQ(m.nLightCount, 1u);
    EXPECT_EQ(m.psLights[0].eType, EHulLightDirectional);
    EXPECT_EQ(m.psLights[0].nTarget, -1);
    ASSERT_EQ(m.nMaterialCount, 1u);
    EXPECT_STREQ(m.psMaterials[0].pszName, "mat");
    EXPECT_EQ(m.psMaterials[0].afSpecular[2], 0.9f);
    ASSERT_EQ(m.nNodeCount, 1u);
    EXPECT_STREQ(m.psNodes[0].pszName, "box");
    EXPECT_EQ(m.psNodes[0].pfAnimScale[7], 2.0f);
    EXPECT_EQ(m.psNodes[0].nParent, -1);

    ASSERT_EQ(m.nMeshCount, 1u);
    const SHulMesh &s = m.psMeshes[0];
    EXPECT_EQ(s.nVertexCount, 4u);
    EXPECT_EQ(s.nFaceCount, 2u);
    ASSERT_NE(s.pInterleaved, nullptr);
    // Four vertices of 24 bytes.
    EXPECT_EQ(Bytes(s.pInterleaved, s.pInterleaved + 96), SampleInterleaved());
    EXPECT_EQ(memcmp(s.sFaces.pData, sSample.psMeshes[0].sFaces.pData, 12), 0);
    const CHulData *apsData[] = { &s.sVertex, &s.sVtxColours, &s.psUVW[0], &s.sNormals };
    const CHulData *apsWant[] = { &sSample.psMeshes[0].sVertex, &sSample.psMeshes[0].sVtxColours,
                                  &sSample.psMeshes[0].psUVW[0], &sSample.psMeshes[0].sNormals };
    // pData is compared as a value, not through what it points to, so each loaded attribute must
    // carry the same value as the one built in memory.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(apsData[i]->eType, apsWant[i]->eType) << i;
        EXPECT_EQ(apsData[i]->nComponents, apsWant[i]->nComponents) << i;
        EXPECT_EQ(apsData[i]->nStride, apsWant[i]->nStride) << i;
        EXPECT_EQ(apsData[i]->pData, apsWant[i]->pData) << i;
    }
    // The evaluation state holds the node's world matrix at frame 0.
    float af[16];
    ASSERT_TRUE(m.NodeWorld(af, 0));
    EXPECT_EQ(af[12], 0.0f);
}

TEST_F(BinaryFileTest, FixedPointSceneLoadsAsFloats)
{
    // Fixed-point values saved must come back as floats with the flag cleared; 3.0 and 0.75 are
    // exact, while 0.1 is allowed one 65536th of slack.
    ZorTSceneSwitchFixedPoint(&sSample);
    ASSERT_TRUE(Load(Save(sSample)));
    EXPECT_EQ(sLoaded.nFlags & HUL_SCENE_FIXED_POINT, 0u);
    EXPECT_EQ(sLoaded.psNodes[0].afPosition[2], 3.0f);
    EXPECT_EQ(sLoaded.psCameras[0].AnimFOV[0], 0.75f);
    EXPECT_NEAR(sLoaded.psMaterials[0].afAmbient[0], 0.1f, 1.0 / 65536);
    EXPECT_EQ(sLoaded.psLights[0].nTarget, -1);
}

TEST_F(BinaryFileTest, OptionsTextIsStoredAfterTheVersion)
{
    Bytes bytes = Save(sSample, "a=1");
    CFile f = SampleFile();
    // The 1002 options text sits right after the version leaf, before the scene container.
    f.Insert(1, CFile().Text(1002, "a=1"));
    EXPECT_EQ(bytes, f.Serialise());
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(sLoaded.nMeshCount, 1u);
}

TEST_F(BinaryFileTest, OptionsOnlyReadingReturnsTheText)
{
    // 39 characters plus the NUL.
    const char kText[] = "0123456789abcdefghijklmnopqrstuvwxyzABC"; // 40 bytes with NUL
    std::string path = Path("opts.hul");
    ASSERT_TRUE(sSample.SaveBinary(path.c_str(), kText));

    char ac[64];
    memset(ac, '#', sizeof(ac));
    // With an options buffer the reader returns the text and loads no meshes.
    ASSERT_TRUE(sLoaded.LoadBinary(path.c_str(), ac, sizeof(ac)));
    EXPECT_STREQ(ac, kText);
    EXPECT_EQ(sLoaded.nMeshCount, 0u);
    sLoaded.Release();

    memset(ac, '#', sizeof(ac));
    ASSERT_TRUE(sLoaded.LoadBinary(path.c_str(), ac, 16));
    // With room for 16 bytes the first 16 characters are copied and byte 17 stays '#', so the
    // buffer is left without a terminator when the text does not fit.
    EXPECT_EQ(std::string(ac, 17), std::string(kText, 16) + "#");
    sLoaded.Release();

    ASSERT_TRUE(sSample.SaveBinary(path.c_str(), ""));
    // A file saved with an empty options text fails an options read.
    EXPECT_FALSE(sLoaded.LoadBinary(path.c_str(), ac, sizeof(ac)));
}

TEST_F(BinaryFileTest, ZeroElementArraysReadBackAsNull)
{
    // The strip-length array gets storage although the saved scene counts no entries for it; it
    // must load back as null, not as a zero-length allocation.
    sSample.psMeshes[0].pnStripLength = (unsigned int *)malloc(4);
    ASSERT_TRUE(Load(Save(sSample)));
    EXPECT_EQ(sLoaded.psMeshes[0].pnStripLength, nullptr);
}

TEST_F(BinaryFileTest, SceneWithTexturesSavesButDoesNotLoad)
{
    // A zeroed texture saves (Save checks that), but a scene counting textures is refused on load,
    // as TextureCount1 below also shows.
    sSample.nTextureCount = 1;
    sSample.psTextures = (SHulTexture *)calloc(1, sizeof(SHulTexture));
    EXPECT_FALSE(Load(Save(sSample)));
}

TEST_F(BinaryFileTest, WriteFailuresAreReported)
{
    // Every write to /dev/full fails for lack of space, so this covers write errors as well as
    // open errors.
    EXPECT_FALSE(sSample.SaveBinary("/dev/full", nullptr));
    EXPECT_FALSE(sSample.SaveBinary(Path("no/such/dir.hul").c_str(), nullptr));
    EXPECT_FALSE(sLoaded.LoadBinary(Path("no/such/file.hul").c_str(), nullptr, 0));
}

TEST_F(BinaryFileTest, EveryTruncationFails)
{
    Bytes bytes = SampleFile().Serialise();
    // Every proper prefix, from zero bytes to one short of the whole file, must be refused and
    // leave sLoaded all zero.
    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(Load(Bytes(bytes.begin(), bytes.begin() + n))) << n << " bytes";
        EXPECT_TRUE(Empty(sLoaded)) << n << " bytes";
    }
    EXPECT_TRUE(Load(bytes));
}

TEST_F(BinaryFileTest, VersionMustMatchInEveryByte)
{
    for (int i = 0; i < 11; ++i) {
        CFile f = SampleFile();
        // Toggling bit 0x20 changes each of the 11 bytes in turn, the NUL included.
        f.blocks[0].payload[i] ^= 0x20;
        EXPECT_FALSE(Load(f.Serialise())) << i;
    }
}

// ---- Malformed and unusual files ---------------------------------------

struct SMutation {
    // pszName also becomes the test case name; bLoads says whether the changed file must load.
    const char *pszName;
    std::function<void(CFile &)> fnChange;
    bool bLoads;
};

CFile Unknown()
{
    // An unknown tag with a seven-byte payload, a length that is not a multiple of four.
    return CFile().Leaf(4242, "1234567", 7);
}

Bytes WordBytes(std::initializer_list<int32_t> words)
{
    // The words' in-memory bytes, four per word in host order.
    return Bytes((const uint8_t *)words.begin(), (const uint8_t *)words.end());
}

void SetPayload(CFile &f, uint32_t nTag, Bytes payload, int nth = 0)
{
    // Replaces the nth leaf's payload with this tag, whatever its length.
    f.blocks[f.Find(nTag, nth)].payload = payload;
}

// The 9003 block inside the vertex-data container with this tag.
size_t DataBlock(CFile &f, uint32_t nContainer)
{
    // Takes the first 9003 after the container's start, which is the container's own because Data
    // writes 9003 before the container ends.
    size_t i = f.Find(nContainer);
    while (f.blocks[i].nTag != 9003)
        ++i;
    return i;
}

// Each row changes the sample file and says whether it must still load. Unknown leaves and
// containers are skipped wherever they sit, even before the version. Refused: wrong or repeated
// counts, repeated names or attributes, fixed fields of the wrong size, animation arrays not
// matching the frame count, bad parents, bytes past the scene, and mismatched strips, indices,
// strides or batches. A missing name terminator or an empty name still loads.
const SMutation kMutations[] = {
    { "Unchanged", [](CFile &) {}, true },
    { "VersionLength12", [](CFile &f) { f.blocks[0].payload.push_back(0); }, false },
    { "NoVersion", [](CFile &f) { f.blocks.erase(f.blocks.begin()); }, false },
    { "UnknownAtTopLevel", [](CFile &f) { f.Insert(0, Unknown()); }, true },
    { "UnknownAfterScene", [](CFile &f) { f.Insert(f.blocks.size(), Unknown()); }, true },
    { "UnknownInScene", [](CFile &f) { f.Insert(f.Find(1001) + 1, Unknown()); }, true },
    { "UnknownInCamera", [](CFile &f) { f.Insert(f.Find(2010) + 1, Unknown()); }, true },
    { "UnknownInLight", [](CFile &f) { f.Insert(f.Find(2011) + 1, Unknown()); }, true },
    { "UnknownInMaterial", [](CFile &f) { f.Insert(f.Find(2015) + 1, Unknown()); }, true },
    { "UnknownInMesh", [](CFile &f) { f.Insert(f.Find(2012) + 1, Unknown()); }, true },
    { "UnknownInVertexData", [](CFile &f) { f.Insert(f.Find(6010) + 1, Unknown()); }, true },
    { "UnknownInNode", [](CFile &f) { f.Insert(f.Find(2013) + 1, Unknown()); }, true },
    { "UnknownContainer", [](CFile &f) { f.Insert(f.Find(2013), CFile().Begin(4343).Words(1, { 1 }).End(4343)); },
      true },
    { "SkipPastTheEnd",
      [](CFile &f) {
          // A raw unknown header claims 1000 payload bytes and none follow, so skipping it would
          // run past the end of the file.
          f.blocks.push_back({ CFile::ERaw, 0, WordBytes({ 4242, 1000 }) });
      },
      false },
    { "NoSceneEndMarker", [](CFile &f) { f.blocks.pop_back(); }, false },
    { "TextureCount1", [](CFile &f) { f.SetWord(2007, 1); }, false },
    { "ObjectBeforeItsCount", [](CFile &f) { f.blocks.erase(f.blocks.begin() + f.Find(2003)); }, false },
    { "MoreObjectsThanCounted", [](CFile &f) { f.DuplicateRange(f.Find(2011), f.FindEnd(2011)); }, false },
    { "FewerObjectsThanCounted", [](CFile &f) { f.SetWord(2008, 2); }, false },
    { "DuplicateCountBlock", [](CFile &f) { f.Insert(f.Find(2005), CFile().Words(2005, { 1 })); }, false },
    { "DuplicateFrameCount", [](CFile &f) { f.Insert(f.Find(2010), CFile().Words(2009, { 3 })); }, false },
    { "FixedFieldTooLong",
      [](CFile &f) {
          // 5000 holds one word in the sample; two words make it too long.
          SetPayload(f, 5000, WordBytes({ 0, 0 }));
      },
      false },
    { "FloatsTooShort",
      [](CFile &f) {
          // Three floats become two words.
          SetPayload(f, 7001, WordBytes({ 0, 0 }));
      },
      false },
    { "BackgroundTooShort", [](CFile &f) { SetPayload(f, 2000, WordBytes({ 0 })); }, false },
    { "NameWithoutTerminator",
      [](CFile &f) {
          // The name loses its NUL; the file still loads, and UnterminatedNameIsTerminated checks
          // the name.
          SetPayload(f, 5001, Bytes{ 'b', 'o', 'x' });
      },
      true },
    { "EmptyName", [](CFile &f) { SetPayload(f, 5001, Bytes{}); }, true },
    { "DuplicateName", [](CFile &f) { f.Insert(f.Find(5001), CFile().Text(5001, "x")); }, false },
    { "AnimationArrayShort",
      [](CFile &f) {
          // Two frames of three floats are six; three values are only one frame's worth.
          SetPayload(f, 5007, WordBytes({ 0, 0, 0 }));
      },
      false },
    { "AnimationArrayEmpty", [](CFile &f) { SetPayload(f, 8004, Bytes{}); }, false },
    { "AnimationWithoutFrames", [](CFile &f) { f.SetWord(2009, 0); }, true },
    { "UVWBeyondTheCount", [](CFile &f) { f.DuplicateRange(f.Find(6010), f.FindEnd(6010)); }, false },
    { "UVWFewerThanCounted", [](CFile &f) { f.SetWord(6002, 2); }, false },
    { "DuplicateAttribute", [](CFile &f) { f.DuplicateRange(f.Find(6007), f.FindEnd(6007)); }, false },
    { "StripLengthsWithoutCount",
      [](CFile &f) {
          // Two strip lengths while the strip count 6005 stays 0.
          f.Insert(f.Find(6005), CFile().Words(6004, { 1, 1 }));
      },
      false },
    { "StripCountWithoutLengths", [](CFile &f) { f.SetWord(6005, 1); }, false },
    { "StripsAsLong",
      [](CFile &f) {
          // One strip of length 2, count 1, and index data cut to 8 bytes, four 16-bit indices,
          // the number a two-triangle strip uses; this loads.
          f.Insert(f.Find(6005), CFile().Words(6004, { 2 }));
          f.SetWord(6005, 1);
          f.blocks[DataBlock(f, 6003)].payload.resize(8);
      },
      true },
    { "StripsLongerThanTheFaces",
      [](CFile &f) {
          // A strip of length 3 while the face count 6001 stays 2; 10 bytes hold the five indices
          // such a strip would use, yet the file is refused.
          f.Insert(f.Find(6005), CFile().Words(6004, { 3 }));
          f.SetWord(6005, 1);
          f.blocks[DataBlock(f, 6003)].payload.resize(10);
      },
      false },
    { "IndexDataShort", [](CFile &f) { f.blocks[DataBlock(f, 6003)].payload.resize(10); }, false },
    { "IndexStrideBelowElement",
      [](CFile &f) {
          // The first 9002 belongs to the 6003 index container, since Data(6003) precedes the
          // Offset containers; stride 1 is below a 16-bit index, with 6 bytes of data.
          f.SetWord(9002, 1);
          f.blocks[DataBlock(f, 6003)].payload.resize(6);
      },
      false },
    { "InterleavedShort", [](CFile &f) { f.blocks[f.Find(6014)].payload.resize(95); }, false },
    { "AttributeOutsideTheStride", [](CFile &f) { f.blocks[DataBlock(f, 6010)].payload = WordBytes({ 20 }); }, false },
    { "AttributeStrideDiffers", [](CFile &f) { f.SetWord(9002, 28, 2); }, false },
    { "MoreThanFourComponents", [](CFile &f) { f.SetWord(9001, 5, 1); }, false },
    { "OffsetOfFourBytesOnly",
      [](CFile &f) {
          // The 6006 offset record gets eight bytes instead of four.
          f.blocks[DataBlock(f, 6006)].payload = WordBytes({ 0, 0 });
      },
      false },
    { "InterleavedAfterItsAttributes",
      [](CFile &f) {
          // FindEnd runs after the erase, so the leaf goes just before the mesh container's end,
          // after every attribute record.
          CFile::SBlock b = f.blocks[f.Find(6014)];
          f.blocks.erase(f.blocks.begin() + f.Find(6014));
          f.blocks.insert(f.blocks.begin() + f.FindEnd(2012), b);
      },
      false },
    { "SeparateArrays",
      [](CFile &f) {
          // Dropping 6014 and giving 6006 48 bytes with stride 12 (nth 1 is the 6006 container's
          // stride) makes positions an array of their own, four vertices of 12 bytes.
          f.blocks.erase(f.blocks.begin() + f.Find(6014));
          f.blocks[DataBlock(f, 6006)].payload.assign(48, 0);
          f.SetWord(9002, 12, 1);
      },
      false /* the UVW and colour records still carry offsets */ },
    { "BatchCountWithoutArrays",
      [](CFile &f) {
          // 6018 is the per-batch bone maximum and 6019 the batch count, as the next two rows
          // show; here no 6015, 6016 or 6017 arrays follow.
          f.SetWord(6018, 2);
          f.SetWord(6019, 1);
      },
      false },
    { "BatchArraysMatch",
      [](CFile &f) {
          // One batch of at most 2 bones: 6015 holds 2 × 1 bone numbers, 6016 the batch's bone
          // count 2 and 6017 its offset 0.
          f.SetWord(6018, 2);
          f.SetWord(6019, 1);
          f.Insert(f.Find(6019) + 1, CFile().Words(6015, { 3, 4 }).Words(6016, { 2 }).Words(6017, { 0 }));
      },
      true },
    { "BatchBonesAboveTheMaximum",
      [](CFile &f) {
          // The same arrays with a bone count of 3, above the maximum of 2.
          f.SetWord(6018, 2);
          f.SetWord(6019, 1);
          f.Insert(f.Find(6019) + 1, CFile().Words(6015, { 3, 4 }).Words(6016, { 3 }).Words(6017, { 0 }));
      },
      false },
    { "ParentOutOfRange", [](CFile &f) { f.SetWord(5003, 1); }, false },
    { "ParentIsItself", [](CFile &f) { f.SetWord(5003, 0); }, false },
    { "ParentCycleOfTwo",
      [](CFile &f) {
          // Node count 2 and two node containers whose parents are each other: the first names 1,
          // the copy names 0.
          f.SetWord(2005, 2);
          f.DuplicateRange(f.Find(2013), f.FindEnd(2013));
          f.SetWord(5003, 1, 0);
          f.SetWord(5003, 0, 1);
      },
      false },
    { "ParentChain",
      [](CFile &f) {
          // The first node's parent is 1 and the copy keeps -1, a chain without a cycle, which
          // loads.
          f.SetWord(2005, 2);
          f.DuplicateRange(f.Find(2013), f.FindEnd(2013));
          f.SetWord(5003, 1, 0);
      },
      true },
    { "MeshNodesAboveNodes", [](CFile &f) { f.SetWord(2006, 2); }, false },
    { "EndMarkerWithLength",
      [](CFile &f) {
          // The light container's end marker becomes raw bytes carrying length 4 and a four-byte
          // payload, which is refused.
          size_t i = f.FindEnd(2011);
          f.blocks[i] = { CFile::ERaw, 0, WordBytes({ (int32_t)(2011 | 0x80000000u), 4, 0 }) };
      },
      false },
    { "SecondSceneContainer", [](CFile &f) { f.Insert(f.blocks.size(), CFile().Begin(1001).End(1001)); }, false },
};

// Each row runs as its own case on a fresh fixture, so sLoaded and the folder are not shared
// between rows.
class MalformedFileTest : public BinaryFileTest, public testing::WithParamInterface<SMutation> {};

TEST_P(MalformedFileTest, LoadsOrFailsAsExpected)
{
    CFile f = SampleFile();
    // A refused file must also leave sLoaded all zero, as truncations do.
    GetParam().fnChange(f);
    EXPECT_EQ(Load(f.Serialise()), GetParam().bLoads);
    if (!GetParam().bLoads) {
        EXPECT_TRUE(Empty(sLoaded));
    }
}

// Case names come from pszName, so every name in the table must be unique and usable as a test
// name.
INSTANTIATE_TEST_SUITE_P(Files, MalformedFileTest, testing::ValuesIn(kMutations),
                         [](const testing::TestParamInfo<SMutation> &info) { return std::string(info.param.pszName); });

TEST_F(BinaryFileTest, UnterminatedNameIsTerminated)
{
    CFile f = SampleFile();
    SetPayload(f, 5001, Bytes{ 'b', 'o', 'x' });
    ASSERT_TRUE(Load(f.Serialise()));
    // The three-byte name without NUL comes back terminated as "box".
    EXPECT_STREQ(sLoaded.psNodes[0].pszName, "box");
}

TEST_F(BinaryFileTest, AnimationArraysWithoutFramesAreAbsent)
{
    CFile f = SampleFile();
    f.SetWord(2009, 0);
    ASSERT_TRUE(Load(f.Serialise()));
    EXPECT_EQ(sLoaded.psNodes[0].pfAnimPosition, nullptr);
    // With frame count 0 the per-frame arrays stay null, though the file still carries their
    // payloads.
    EXPECT_EQ(sLoaded.psCameras[0].AnimFOV, nullptr);
}

TEST_F(BinaryFileTest, TruncationAtEveryBlockBoundaryOfTheOptionsFileFails)
{
    CFile f = SampleFile();
    f.Insert(1, CFile().Text(1002, "a=1"));
    std::vector<size_t> boundaries;
    Bytes bytes = f.Serialise(&boundaries);
    // The last boundary is the whole file, which would load, so it is dropped; every other cut
    // ends right after a block, including just after the options text.
    boundaries.pop_back();
    for (size_t n : boundaries)
        EXPECT_FALSE(Load(Bytes(bytes.begin(), bytes.begin() + n))) << n;
}

// A position array of its own followed by an interleaved buffer for the
// same mesh: 66 bytes without end markers, which the reader skips anyway.
// Released as interleaved, the mesh would lose the array.
TEST_F(BinaryFileTest, MeshMixingArraysAndInterleavedIsRefused)
{
    // Scene start (8), a 2004 header with length 4 and word 1 (12), mesh start (8), 6006 start
    // (8), a 9003 header with length 2 (8) and its two bytes, the 6006 end (8), and a 6014 header
    // with length 4 and one word (12): 44 + 2 + 20 = 66.
    Bytes bytes;
    for (uint32_t n : { 1001u, 0u, 2004u, 4u, 1u, 2012u, 0u, 6006u, 0u, 9003u, 2u })
        CFile::Put(bytes, n);
    bytes.insert(bytes.end(), { 0xAA, 0xAA });
    for (uint32_t n : { 6006u | 0x80000000u, 0u, 6014u, 4u, 0u })
        CFile::Put(bytes, n);
    ASSERT_EQ(bytes.size(), 66u);
    EXPECT_FALSE(Load(bytes));
    EXPECT_TRUE(Empty(sLoaded));

    // The same in a whole file, the interleaved buffer after a separate
    // position array.
    CFile f = SampleFile();
    // The offset container is removed and a 6006 container with 48 bytes of its own, stride 12,
    // goes first in the mesh, ahead of the interleaved 6014 leaf.
    f.blocks.erase(f.blocks.begin() + f.Find(6006), f.blocks.begin() + f.FindEnd(6006) + 1);
    f.Insert(f.Find(2012) + 1, CFile().Data(6006, 1, 3, 12, Bytes(48, 0)));
    EXPECT_FALSE(Load(f.Serialise()));
    EXPECT_TRUE(Empty(sLoaded));
}

// Inputs the fuzzer once crashed the reader with (fuzz/), refused cleanly.
TEST_F(BinaryFileTest, FuzzFindingsAreRefused)
{
    for (const char *pszName : { "spliced_scene_in_mesh.hul" }) {
        // Each file is read once whole and once for options only; both reads must fail and leave
        // sLoaded zeroed.
        std::string path = std::string(SCENEMODEL_FUZZ_DIR) + "/" + pszName;
        EXPECT_FALSE(sLoaded.LoadBinary(path.c_str(), nullptr, 0)) << pszName;
        EXPECT_TRUE(Empty(sLoaded)) << pszName;
        char acOptions[64];
        EXPECT_FALSE(sLoaded.LoadBinary(path.c_str(), acOptions, sizeof(acOptions))) << pszName;
        EXPECT_TRUE(Empty(sLoaded)) << pszName;
    }
}

} // namespace
