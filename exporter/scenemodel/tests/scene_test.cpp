// Scene records: the index count, the fixed-point switch and releasing.
#include "hulscene.h"
#include "sample_scene.h"

#include <gtest/gtest.h>

#include <math.h>

namespace {

TEST(Scene, IndexCountOfListsAndStrips)
{
    SHulMesh s = {};
    s.nFaceCount = 5;
    EXPECT_EQ(ZorTMeshIndexCount(&s), 15u);
    unsigned int an[2] = { 3, 1 };
    s.pnStripLength = an;
    s.nStripCount = 2;
    EXPECT_EQ(ZorTMeshIndexCount(&s), 8u);
}

class FixedPointTest : public testing::Test {
protected:
    void SetUp() override { BuildSampleScene(sModel); }
    void TearDown() override { sModel.Release(); }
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
    memcpy(&f, sModel.psMeshes[0].pInterleaved + 24, 4);
    EXPECT_EQ(f, 1.0f);
}

TEST_F(FixedPointTest, AndBackWithinOneStep)
{
    ZorTSceneSwitchFixedPoint(&sModel);
    ZorTSceneSwitchFixedPoint(&sModel);
    EXPECT_EQ(sModel.nFlags, 0u);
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
    EXPECT_EQ(Bits(sModel.psNodes[0].afPosition[0]), INT32_MAX);
    EXPECT_EQ(Bits(sModel.psNodes[0].afPosition[1]), INT32_MIN);
    EXPECT_EQ(Bits(sModel.psNodes[0].afPosition[2]), 0);
}

TEST_F(FixedPointTest, AbsentArraysAreSkipped)
{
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
    m.Release();
    const unsigned char *p = (const unsigned char *)&m;
    for (size_t i = 0; i < sizeof(m); ++i)
        ASSERT_EQ(p[i], 0) << i;
    m.Release();
}

} // namespace
