// Math helpers and the evaluation of node transforms at a frame.
#include "hulscene.h"
#include "test_folder.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

namespace {

// The 1e-4 tolerance absorbs the rounding of sin and cos in slerp.
void ExpectQuat(const float af[4], float x, float y, float z, float w)
{
    EXPECT_NEAR(af[0], x, 1e-4f);
    EXPECT_NEAR(af[1], y, 1e-4f);
    EXPECT_NEAR(af[2], z, 1e-4f);
    EXPECT_NEAR(af[3], w, 1e-4f);
}

struct SSlerpCase {
    const char *pszName;
    float afQ1[4], afQ2[4], t;
    float afWant[4];
};

// A dot of -1 means the same rotation, so interpolation yields the start. A t outside 0..1 gives
// the identity, not a clamped endpoint.
const SSlerpCase kSlerpCases[] = {
    { "HalfWay", { 0, 0, 0, 1 }, { 0, 0, 1, 0 }, 0.5f, { 0, 0, 0.70710678f, 0.70710678f } },
    { "OppositeSignIsTheSameRotation", { 0, 0, 0, 1 }, { 0, 0, 0, -1 }, 0.5f, { 0, 0, 0, 1 } },
    { "NegativeDotTakesTheShortWay", { 0, 0, 0, 1 }, { 0, 0, -1, 0 }, 0.5f, { 0, 0, -0.70710678f, 0.70710678f } },
    { "StartIsFirst", { 0, 0.6f, 0, 0.8f }, { 0, 0, 1, 0 }, 0.0f, { 0, 0.6f, 0, 0.8f } },
    { "EndIsSecond", { 0, 0, 0, 1 }, { 0, 1, 0, 0 }, 1.0f, { 0, 1, 0, 0 } },
    { "BeyondOneIsIdentity", { 0, 1, 0, 0 }, { 1, 0, 0, 0 }, 1.5f, { 0, 0, 0, 1 } },
    { "BelowZeroIsIdentity", { 0, 1, 0, 0 }, { 1, 0, 0, 0 }, -0.1f, { 0, 0, 0, 1 } },
};

class SlerpTest : public testing::TestWithParam<SSlerpCase> {};

TEST_P(SlerpTest, Interpolates)
{
    const SSlerpCase &c = GetParam();
    float af[4];
    ZorTQuatSlerp(af, c.afQ1, c.afQ2, c.t);
    ExpectQuat(af, c.afWant[0], c.afWant[1], c.afWant[2], c.afWant[3]);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlerpTest, testing::ValuesIn(kSlerpCases),
                         [](const auto &info) { return std::string(info.param.pszName); });

// Dot: 4 + 10 + 18 = 32. Cross: (2·6−3·5, 3·4−1·6, 1·5−2·4) = (−3, 6, −3). Lerp z: 3 + 0.5·3 =
// 4.5. Normalising (3, 0, 4) divides by 5.
TEST(MathHelpers, VectorOperations)
{
    const float a[3] = { 1, 2, 3 }, b[3] = { 4, 5, 6 };
    float out[3];
    EXPECT_EQ(ZorTVec3Dot(a, b), 32.0f);
    ZorTVec3Cross(out, a, b);
    EXPECT_EQ(out[0], -3.0f);
    EXPECT_EQ(out[1], 6.0f);
    EXPECT_EQ(out[2], -3.0f);
    ZorTVec3Lerp(out, a, b, 0.5f);
    EXPECT_EQ(out[2], 4.5f);
    const float v[3] = { 3, 0, 4 };
    ZorTVec3Normalize(out, v);
    EXPECT_FLOAT_EQ(out[0], 0.6f);
    EXPECT_FLOAT_EQ(out[2], 0.8f);
}

// A zero vector normalises to zeros, overwriting the 9s instead of producing NaN. A zero
// quaternion stays zero and is not reset to the identity.
TEST(MathHelpers, ZeroVectorsNormaliseToZero)
{
    const float v[3] = { 0, 0, 0 };
    float out[3] = { 9, 9, 9 };
    ZorTVec3Normalize(out, v);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(out[2], 0.0f);
    float q[4] = { 0, 0, 0, 0 };
    ZorTQuatNormalize(q);
    EXPECT_EQ(q[3], 0.0f);
}

// s×t scales first, then translates, leaving the scale on the diagonal and the translation in
// 12..14. t×t puts 2 + 2 = 4 in 13 even though output and inputs are the same array. Rotation row
// 0 is where x goes, so m[1] = 1.
TEST(MathHelpers, MatricesAreRowMajorForRowVectors)
{
    float t[16], s[16], m[16];
    ZorTMatrixTranslation(t, 1, 2, 3);
    ZorTMatrixScaling(s, 2, 3, 4);
    ZorTMatrixMultiply(m, s, t);
    EXPECT_EQ(m[0], 2.0f);
    EXPECT_EQ(m[10], 4.0f);
    EXPECT_EQ(m[12], 1.0f);
    EXPECT_EQ(m[14], 3.0f);
    // The output may be an input.
    ZorTMatrixMultiply(t, t, t);
    EXPECT_EQ(t[13], 4.0f);
    // A quarter turn about z takes x to y.
    const float q[4] = { 0, 0, 0.70710678f, 0.70710678f };
    ZorTMatrixRotationQuaternion(m, q);
    EXPECT_NEAR(m[0], 0.0f, 1e-6f);
    EXPECT_NEAR(m[1], 1.0f, 1e-6f);
    EXPECT_NEAR(m[4], -1.0f, 1e-6f);
    EXPECT_EQ(m[15], 1.0f);
}

// A scene of nodes with an evaluation state, as after a load.
class AnimationTest : public testing::Test {
protected:
    // Every node starts as an unparented identity. The empty model is saved and loaded only to
    // obtain its pAnimState, which moves to sModel and is cleared in sEmpty so it is not released
    // along with sEmpty.
    void Make(unsigned int nNodes, unsigned int nFrames)
    {
        memset((void *)&sModel, 0, sizeof(sModel));
        sModel.nNodeCount = nNodes;
        sModel.nFrameCount = nFrames;
        sModel.psNodes = (SHulNode *)calloc(nNodes, sizeof(SHulNode));
        for (unsigned int i = 0; i < nNodes; ++i) {
            SHulNode &n = sModel.psNodes[i];
            n.nParent = -1;
            n.afRotation[3] = 1;
            n.afScale[0] = n.afScale[1] = n.afScale[2] = 1;
        }
        std::string path = m_folder.Path("empty.hul");
        // Reading a file builds the evaluation state.
        ZorTModelHul sEmpty;
        memset((void *)&sEmpty, 0, sizeof(sEmpty));
        ASSERT_TRUE(sEmpty.SaveBinary(path.c_str(), nullptr));
        ASSERT_TRUE(sEmpty.LoadBinary(path.c_str(), nullptr, 0));
        sModel.pAnimState = sEmpty.pAnimState;
        sEmpty.pAnimState = nullptr;
        sEmpty.Release();
    }
    void TearDown() override { sModel.Release(); }

    TestFolder m_folder;
    ZorTModelHul sModel;
};

// Node 0 scales by 2 and moves by (1,2,3), then its parent adds x = 10, giving a translation of
// (11,2,3) with a diagonal of 2.
TEST_F(AnimationTest, ChildOfTranslatedParent)
{
    Make(2, 0);
    SHulNode &n = sModel.psNodes[0];
    n.afPosition[0] = 1;
    n.afPosition[1] = 2;
    n.afPosition[2] = 3;
    n.afScale[0] = n.afScale[1] = n.afScale[2] = 2;
    n.nParent = 1;
    sModel.psNodes[1].afPosition[0] = 10;
    float m[16];
    ASSERT_TRUE(sModel.NodeWorld(m, 0));
    EXPECT_EQ(m[12], 11.0f);
    EXPECT_EQ(m[13], 2.0f);
    EXPECT_EQ(m[14], 3.0f);
    EXPECT_EQ(m[15], 1.0f);
    EXPECT_EQ(m[0], 2.0f);
    EXPECT_EQ(m[5], 2.0f);
    EXPECT_EQ(m[10], 2.0f);
}

// A 0↔1 cycle, a parent index of 2 with only two nodes, and a node index of 2 must all return
// false.
TEST_F(AnimationTest, BadParentsFailInsteadOfLooping)
{
    Make(2, 0);
    float m[16];
    sModel.psNodes[0].nParent = 1;
    sModel.psNodes[1].nParent = 0;
    EXPECT_FALSE(sModel.NodeWorld(m, 0));
    sModel.psNodes[1].nParent = 2;
    EXPECT_FALSE(sModel.NodeWorld(m, 0));
    EXPECT_FALSE(sModel.NodeWorld(m, 2));
}

// Position keys take 3 floats per frame, and scale keys sit 7 floats apart. At frame 1.75 the
// position is 10 + 0.75·10 = 17.5 and the scale is 2 + 0.75·1 = 2.75.
TEST_F(AnimationTest, FramesBlendBetweenKeys)
{
    Make(1, 3);
    SHulNode &n = sModel.psNodes[0];
    n.pfAnimPosition = (float *)calloc(9, sizeof(float));
    n.pfAnimPosition[3] = 10;
    n.pfAnimPosition[6] = 20;
    n.pfAnimScale = (float *)calloc(21, sizeof(float));
    for (int k = 0; k < 3; ++k)
        n.pfAnimScale[7 * k] = n.pfAnimScale[7 * k + 1] = n.pfAnimScale[7 * k + 2] = 1.0f + k;
    float m[16];
    sModel.SetAnimFrame(1.75f);
    sModel.NodeTranslation(m, 0);
    EXPECT_FLOAT_EQ(m[12], 17.5f);
    sModel.NodeScaling(m, 0);
    EXPECT_FLOAT_EQ(m[0], 2.75f);
    // At the last frame the next key is the last key itself.
    sModel.SetAnimFrame(2.0f);
    sModel.NodeTranslation(m, 0);
    EXPECT_EQ(m[12], 20.0f);
}

// Halfway between the identity and a half turn about z is a quarter turn, which takes x to y (m[1]
// = 1).
TEST_F(AnimationTest, RotationKeysAreSlerped)
{
    Make(1, 2);
    SHulNode &n = sModel.psNodes[0];
    const float af[8] = { 0, 0, 0, 1, 0, 0, 1, 0 };
    n.pfAnimRotation = (float *)malloc(sizeof(af));
    memcpy(n.pfAnimRotation, af, sizeof(af));
    float m[16];
    sModel.SetAnimFrame(0.5f);
    sModel.NodeRotation(m, 0);
    EXPECT_NEAR(m[0], 0.0f, 1e-6f);
    EXPECT_NEAR(m[1], 1.0f, 1e-6f);
}

// With nFrameCount 0 the zeroed track is ignored, and the static y of 5 stays.
TEST_F(AnimationTest, WithoutFramesTheStaticTransformHolds)
{
    Make(1, 0);
    SHulNode &n = sModel.psNodes[0];
    n.afPosition[1] = 5;
    n.pfAnimPosition = (float *)calloc(3, sizeof(float));
    float m[16];
    sModel.SetAnimFrame(2.75f);
    sModel.NodeTranslation(m, 0);
    EXPECT_EQ(m[13], 5.0f);
}

} // namespace
