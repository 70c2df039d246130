// Scene records: the index count, the fixed-point switch and releasing.
#include "hulscene.h"
#include "sample_scene.h"

#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <string>

namespace {

TEST(Scene, IndexCountOfListsAndStrips)
{
    SHulMesh s = {};
    s.nFaceCount = 5;
    // A list of 5 faces takes 3 × 5 = 15 indices.
    EXPECT_EQ(ZorTMeshIndexCount(&s), 15u);
    unsigned int an[2] = { 3, 1 };
    s.pnStripLength = an;
    s.nStripCount = 2;
    // With strips, each strip of n triangles takes n + 2 indices: (3 + 2) + (1 + 2) = 8.
    EXPECT_EQ(ZorTMeshIndexCount(&s), 8u);
}

class FixedPointTest : public testing::Test {
protected:
    void SetUp() override { BuildSampleScene(sModel); }
    void TearDown() override { sModel.Release(); }
    // The switch stores 16.16 integers in the float fields, so the tests compare raw bits.
    static int32_t Bits(float f)
    {
        int32_t n;
        memcpy(&n, &f, 4);
        return n;
    }
    ZorTModelHul sModel;
};

TEST_F(FixedPointTest, ListedFloatsBecome1616)
{
    ZorTSceneSwitchFixedPoint(&sModel);
    EXPECT_EQ(sModel.nFlags, HUL_SCENE_FIXED_POINT);
    // In 16.16, 1.0 is 0x10000, 10 is 10 << 16, 0.5 is 0x8000 and 0.25 is 0x4000.
    EXPECT_EQ(Bits(sModel.psNodes[0].afPosition[0]), 0x10000);
    EXPECT_EQ(Bits(sModel.psNodes[0].pfAnimPosition[3]), 10 << 16);
    EXPECT_EQ(Bits(sModel.psNodes[0].pfAnimScale[13]), 0);
    EXPECT_EQ(Bits(sModel.psCameras[0].AnimFOV[1]), 0x8000);
    EXPECT_EQ(Bits(sModel.psCameras[0].fFar), 1000 << 16);
    EXPECT_EQ(Bits(sModel.psLights[0].afColour[1]), 0x8000);
    EXPECT_EQ(Bits(sModel.psMaterials[0].fShininess), 32 << 16);
    EXPECT_EQ(Bits(sModel.afBackground[0]), 0x4000);
    // Integers and vertex data keep their values.
    EXPECT_EQ(sModel.psLights[0].nTarget, -1);
    EXPECT_EQ(sModel.psLights[0].eType, EHulLightDirectional);
    EXPECT_EQ(sModel.psMaterials[0].nTexture, -1);
    EXPECT_EQ(sModel.psNodes[0].nParent, -1);
    float f;
    // Byte 24 is the second vertex's position x, which stays the float 1.0.
    memcpy(&f, sModel.psMeshes[0].pInterleaved + 24, 4);
    EXPECT_EQ(f, 1.0f);
}

TEST_F(FixedPointTest, AndBackWithinOneStep)
{
    ZorTSceneSwitchFixedPoint(&sModel);
    ZorTSceneSwitchFixedPoint(&sModel);
    EXPECT_EQ(sModel.nFlags, 0u);
    // Switching back keeps 0.1 within one 1/65536 step. Because of EXPECT_LE, it may not come back
    // above: 0.1 × 65536 = 6553.6 stores as 6553, which reads back as about 0.09999.
    EXPECT_NEAR(sModel.psMaterials[0].afAmbient[0], 0.1f, 1.0 / 65536);
    EXPECT_LE(sModel.psMaterials[0].afAmbient[0], 0.1f);
    EXPECT_EQ(sModel.psNodes[0].afPosition[2], 3.0f);
}

TEST_F(FixedPointTest, OutOfRangeSaturates)
{
    sModel.psNodes[0].afPosition[0] = 1e9f;
    sModel.psNodes[0].afPosition[1] = -1e9f;
    sModel.psNodes[0].afPosition[2] = NAN;
    ZorTSceneSwitchFixedPoint(&sModel);
    // Values beyond the 16.16 range clamp to the int32 limits, and NaN becomes 0.
    EXPECT_EQ(Bits(sModel.psNodes[0].afPosition[0]), INT32_MAX);
    EXPECT_EQ(Bits(sModel.psNodes[0].afPosition[1]), INT32_MIN);
    EXPECT_EQ(Bits(sModel.psNodes[0].afPosition[2]), 0);
}

// One case: a change to the sample scene, then where the first saturating value should be
// reported: record type, index and field name.
struct SSaturationCase {
    const char *pszName;
    void (*pfnChange)(ZorTModelHul &m);
    const char *pszRecord; // null: nothing saturates
    unsigned int nIndex;
    const char *pszField;
};

const SSaturationCase kSaturationCases[] = {
    { "InRange", [](ZorTModelHul &m) { m.psCameras[0].fFar = 32767.0f; }, nullptr, 0, nullptr },
    { "LowestValueFits", [](ZorTModelHul &m) { m.psNodes[0].afPosition[0] = -32768.0f; }, nullptr, 0, nullptr },
    { "CameraFarClip", [](ZorTModelHul &m) { m.psCameras[0].fFar = 1000000.0f; }, "SHulCamera", 0, "fFar" },
    { "AnimatedFieldOfView", [](ZorTModelHul &m) { m.psCameras[0].AnimFOV[1] = 32768.0f; }, "SHulCamera", 0,
      "AnimFOV" },
    { "NegativeNodeScale", [](ZorTModelHul &m) { m.psNodes[0].afScale[2] = -40000.0f; }, "SHulNode", 0, "afScale" },
    { "AnimationFrame", [](ZorTModelHul &m) { m.psNodes[0].pfAnimScale[13] = INFINITY; }, "SHulNode", 0,
      "pfAnimScale" },
    { "MaterialShininess", [](ZorTModelHul &m) { m.psMaterials[0].fShininess = 1e9f; }, "SHulMaterial", 0,
      "fShininess" },
    { "AmbientColour", [](ZorTModelHul &m) { m.afAmbient[2] = 1e6f; }, "SHulScene", 0, "afAmbient" },
    // The first in the switch's order: cameras before nodes and the scene.
    { "FirstOfSeveral",
      [](ZorTModelHul &m) {
          m.afBackground[0] = 1e6f;
          m.psNodes[0].afPosition[1] = 1e6f;
          m.psLights[0].afColour[2] = 1e6f;
      },
      "SHulLight", 0, "afColour" },
    { "IntegersAndVertexDataAreNotScanned",
      [](ZorTModelHul &m) {
          m.psNodes[0].nParent = INT32_MAX;
          float f = 1e9f;
          memcpy(m.psMeshes[0].pInterleaved, &f, 4);
      },
      nullptr, 0, nullptr },
};

class SaturationTest : public FixedPointTest, public testing::WithParamInterface<SSaturationCase> {};

TEST_P(SaturationTest, FindsTheFirstValueTheSwitchSaturates)
{
    const SSaturationCase &c = GetParam();
    c.pfnChange(sModel);
    SHulSaturation s = {};
    // The finder returns true exactly when some value would saturate, and fills s with the first
    // one found.
    ASSERT_EQ(ZorTSceneFindSaturation(&sModel, &s), c.pszRecord != nullptr);
    if (c.pszRecord) {
        EXPECT_STREQ(s.pszRecord, c.pszRecord);
        EXPECT_EQ(s.nIndex, c.nIndex);
        EXPECT_STREQ(s.pszField, c.pszField);
    }
    // A scene in fixed point has nothing left to saturate.
    ZorTSceneSwitchFixedPoint(&sModel);
    EXPECT_FALSE(ZorTSceneFindSaturation(&sModel, &s));
}

// The case names become test names, so each must be a valid identifier.
INSTANTIATE_TEST_SUITE_P(Values, SaturationTest, testing::ValuesIn(kSaturationCases),
                         [](const testing::TestParamInfo<SSaturationCase> &info) {
                             return std::string(info.param.pszName);
                         });

TEST_F(FixedPointTest, AbsentArraysAreSkipped)
{
    // Freed animation arrays are set to null so the switch skips them while it still converts the
    // camera's other floats.
    free(sModel.psNodes[0].pfAnimRotation);
    sModel.psNodes[0].pfAnimRotation = nullptr;
    free(sModel.psCameras[0].AnimFOV);
    sModel.psCameras[0].AnimFOV = nullptr;
    ZorTSceneSwitchFixedPoint(&sModel);
    EXPECT_EQ(sModel.psNodes[0].pfAnimRotation, nullptr);
    EXPECT_EQ(Bits(sModel.psCameras[0].fNear), 0x10000);
}

TEST(SceneRelease, FreesAHandBuiltSceneAndZeroFills)
{
    ZorTModelHul m;
    BuildSampleScene(m);
    // Separate arrays as well as an interleaved mesh.
    m.psMeshes = (SHulMesh *)realloc(m.psMeshes, 2 * sizeof(SHulMesh));
    m.nMeshCount = 2;
    SHulMesh &s = m.psMeshes[1];
    memset(&s, 0, sizeof(s));
    s.sVertex = { EZorTDataFloat, 3, 12, (unsigned char *)malloc(12) };
    s.nUVWCount = 1;
    s.psUVW = (CHulData *)calloc(1, sizeof(CHulData));
    s.psUVW[0] = { EZorTDataFloat, 2, 8, (unsigned char *)malloc(8) };
    s.sBatches.pnBatches = (int *)malloc(4);
    s.sBatches.nBatchCount = 1;
    // Release frees both the interleaved mesh and the mesh with separate arrays, then zero-fills
    // the whole model.
    m.Release();
    const unsigned char *p = (const unsigned char *)&m;
    for (size_t i = 0; i < sizeof(m); ++i)
        ASSERT_EQ(p[i], 0) << i;
    // A second Release on the zeroed model must do nothing.
    m.Release();
}

// ---- Every array field of every record ---------------------------------

void *Block(size_t n)
{
    // The one allocator for the fill helpers below, so every array they make comes from malloc.
    return malloc(n);
}

char *Name(const char *psz)
{
    return strcpy((char *)Block(strlen(psz) + 1), psz);
}

CHulData Array(EZorTDataType eType, unsigned int nComponents, unsigned int nStride)
{
    // Room for two elements, which matches the two vertices the meshes below declare.
    return { eType, nComponents, nStride, (unsigned char *)Block(2 * nStride) };
}

void FillCamera(void *p)
{
    SHulCamera &s = *(SHulCamera *)p;
    s.nTarget = 1;
    // Two frames of one float each.
    s.AnimFOV = (float *)Block(2 * 4);
}

void FillMaterial(void *p)
{
    ((SHulMaterial *)p)->pszName = Name("mat");
}

void FillTexture(void *p)
{
    ((SHulTexture *)p)->pszName = Name("tex");
}

void FillNode(void *p)
{
    SHulNode &s = *(SHulNode *)p;
    s.pszName = Name("node");
    // Two frames each of 3, 4 and 7 floats: 12, 16 and 28 bytes a frame.
    s.pfAnimPosition = (float *)Block(2 * 12);
    s.pfAnimRotation = (float *)Block(2 * 16);
    s.pfAnimScale = (float *)Block(2 * 28);
}

// Two vertices, one strip of one triangle, two UVW channels, one batch.
void FillMeshCommon(SHulMesh &s)
{
    s.nVertexCount = 2;
    s.nFaceCount = 1;
    s.sFaces = Array(EZorTDataUShort, 1, 2);
    s.nStripCount = 1;
    // One strip length for the single strip.
    s.pnStripLength = (unsigned int *)Block(4);
    s.nUVWCount = 2;
    s.psUVW = (CHulData *)calloc(2, sizeof(CHulData));
    s.sBatches.pnBatches = (int *)Block(2 * 4);
    s.sBatches.pnBatchBoneCnt = (int *)Block(4);
    s.sBatches.pnBatchOffset = (int *)Block(4);
    s.sBatches.nBatchBoneMax = 2;
    s.sBatches.nBatchCount = 1;
}

void FillSeparateMesh(void *p)
{
    SHulMesh &s = *(SHulMesh *)p;
    FillMeshCommon(s);
    s.sVertex = Array(EZorTDataFloat, 3, 12);
    s.sNormals = Array(EZorTDataFloat, 3, 12);
    s.sTangents = Array(EZorTDataFloat, 3, 12);
    s.sBinormals = Array(EZorTDataFloat, 3, 12);
    s.psUVW[0] = Array(EZorTDataFloat, 2, 8);
    s.psUVW[1] = Array(EZorTDataFloat, 2, 8);
    s.sVtxColours = Array(EZorTDataARGB, 1, 4);
    s.sBoneIdx = Array(EZorTDataInt, 2, 8);
    s.sBoneWeight = Array(EZorTDataFloat, 2, 8);
}

// The attribute records hold offsets into the interleaved buffer.
void FillInterleavedMesh(void *p)
{
    SHulMesh &s = *(SHulMesh *)p;
    FillMeshCommon(s);
    // 48 + 16 + 4 + 16 = 84 bytes an element. The nine offsets below step by 4 from 0 to 32, so
    // they all stay inside it.
    const unsigned int nStride = 12 * 4 + 2 * 8 + 4 + 2 * 8;
    s.pInterleaved = (unsigned char *)Block(2 * nStride);
    unsigned int nOffset = 0;
    for (CHulData *ps : { &s.sVertex, &s.sNormals, &s.sTangents, &s.sBinormals, &s.psUVW[0], &s.psUVW[1],
                          &s.sVtxColours, &s.sBoneIdx, &s.sBoneWeight }) {
        *ps = { EZorTDataFloat, 1, nStride, nullptr };
        // Stores the offset in pData, so pData is not a pointer that Release should free.
        ZorTDataSetOffset(ps, nOffset);
        nOffset += 4;
    }
}

bool AllZero(const void *p, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (((const unsigned char *)p)[i] != 0)
            return false;
    }
    return true;
}

struct SRecordRelease {
    const char *pszName;
    size_t nSize;
    void (*pfnFill)(void *p);
    void (*pfnRelease)(void *p);
};

const SRecordRelease kRecords[] = {
    { "Camera", sizeof(SHulCamera), FillCamera, [](void *p) { ZorTReleaseCamera((SHulCamera *)p); } },
    { "Material", sizeof(SHulMaterial), FillMaterial, [](void *p) { ZorTReleaseMaterial((SHulMaterial *)p); } },
    { "Texture", sizeof(SHulTexture), FillTexture, [](void *p) { ZorTReleaseTexture((SHulTexture *)p); } },
    { "Node", sizeof(SHulNode), FillNode, [](void *p) { ZorTReleaseNode((SHulNode *)p); } },
    { "SeparateMesh", sizeof(SHulMesh), FillSeparateMesh, [](void *p) { ZorTReleaseMesh((SHulMesh *)p); } },
    { "InterleavedMesh", sizeof(SHulMesh), FillInterleavedMesh, [](void *p) { ZorTReleaseMesh((SHulMesh *)p); } },
};

class RecordReleaseTest : public testing::TestWithParam<SRecordRelease> {};

// Under AddressSanitizer a missed array leaks and an offset taken for an
// array is a bad free.
TEST_P(RecordReleaseTest, FreesEveryArrayAndZeroFills)
{
    const SRecordRelease &r = GetParam();
    // calloc zeroes the fields a fill function leaves alone.
    void *p = calloc(1, r.nSize);
    r.pfnFill(p);
    r.pfnRelease(p);
    EXPECT_TRUE(AllZero(p, r.nSize));
    // A released record releases again as it is.
    r.pfnRelease(p);
    EXPECT_TRUE(AllZero(p, r.nSize));
    // Release frees only the record's arrays; the record's own memory is the test's to free.
    free(p);
}

INSTANTIATE_TEST_SUITE_P(Records, RecordReleaseTest, testing::ValuesIn(kRecords),
                         [](const testing::TestParamInfo<SRecordRelease> &info) {
                             return std::string(info.param.pszName);
                         });

// One record in every table, with mesh 0 using separate arrays and mesh 1 interleaved, so a single
// Release covers both mesh layouts.
TEST(SceneRelease, FreesEveryArrayOfEveryTable)
{
    ZorTModelHul m;
    memset((void *)&m, 0, sizeof(m));
    m.nFrameCount = 2;
    m.nCameraCount = m.nMaterialCount = m.nTextureCount = m.nNodeCount = 1;
    m.psCameras = (SHulCamera *)calloc(1, sizeof(SHulCamera));
    m.psMaterials = (SHulMaterial *)calloc(1, sizeof(SHulMaterial));
    m.psTextures = (SHulTexture *)calloc(1, sizeof(SHulTexture));
    m.psNodes = (SHulNode *)calloc(1, sizeof(SHulNode));
    m.nLightCount = 1;
    m.psLights = (SHulLight *)calloc(1, sizeof(SHulLight));
    m.nMeshCount = 2;
    m.psMeshes = (SHulMesh *)calloc(2, sizeof(SHulMesh));
    FillCamera(m.psCameras);
    FillMaterial(m.psMaterials);
    FillTexture(m.psTextures);
    FillNode(m.psNodes);
    FillSeparateMesh(&m.psMeshes[0]);
    FillInterleavedMesh(&m.psMeshes[1]);
    m.Release();
    // Release has to leave the whole model zeroed, counts included.
    EXPECT_TRUE(AllZero(&m, sizeof(m)));
}

} // namespace
