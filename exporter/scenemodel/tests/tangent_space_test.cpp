/*
 * Tests ZorTBuildTangentSpace, which takes 16-bit triangle indices and a vertex buffer described
 * by its stride and by the offset and type of position, normal, UVW, tangent and binormal. It
 * returns a new malloc'd buffer and vertex count, and it rewrites the index array in place to name
 * the new vertices. The cases cover vertices kept whole on a flat quad, seam vertices split where
 * the UV mapping mirrors, unused vertices dropped, and frames without direction written as zeros.
 * They also cover failure on repeated or out-of-range indices, on more than 32 triangle corners at
 * one vertex, and on more output vertices than 16-bit indices can name.
 */
#include "hulscene.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

// Interleaved float vertex: position, normal, UVW, tangent, binormal.
struct Vertex {
    float afPos[3];
    float afNor[3];
    float afUV[3];
    float afTan[3];
    float afBin[3];
};

struct Result {
    bool bOk;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};

Result Build(const std::vector<Vertex> &in, std::vector<uint16_t> indices)
{
    unsigned nOut = 0;
    unsigned char *pOut = nullptr;
    Result r;
    // indices is a local copy whose buffer the call rewrites, so r.indices names vertices of the
    // output buffer.
    r.bOk = ZorTBuildTangentSpace(&nOut, &pOut, indices.data(), unsigned(in.size()),
                                  reinterpret_cast<const unsigned char *>(in.data()), sizeof(Vertex),
                                  offsetof(Vertex, afPos), EZorTDataFloat, offsetof(Vertex, afNor), EZorTDataFloat,
                                  offsetof(Vertex, afUV), EZorTDataFloat, offsetof(Vertex, afTan), EZorTDataFloat,
                                  offsetof(Vertex, afBin), EZorTDataFloat, unsigned(indices.size() / 3), 0.0f);
    if (r.bOk)
        r.vertices.assign(reinterpret_cast<Vertex *>(pOut), reinterpret_cast<Vertex *>(pOut) + nOut);
    // pOut starts null, so it is freed whether or not the build succeeded.
    free(pOut);
    r.indices = indices;
    return r;
}

Vertex At(float x, float y, float u, float v)
{
    // Every vertex lies on z = 0 with normal +z. The tangent and binormal start at zero for the
    // build to fill.
    return Vertex{ { x, y, 0 }, { 0, 0, 1 }, { u, v, 0 }, {}, {} };
}

void ExpectFinite(const std::vector<Vertex> &vertices)
{
    for (const Vertex &v : vertices)
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(std::isfinite(v.afTan[i]));
            EXPECT_TRUE(std::isfinite(v.afBin[i]));
        }
}

TEST(TangentSpace, FlatQuadKeepsItsFourVertices)
{
    // u grows with x and v with y, so every tangent lies along ±x and every binormal along ±y.
    Result r = Build({ At(0, 0, 0, 0), At(1, 0, 1, 0), At(0, 1, 0, 1), At(1, 1, 1, 1) }, { 0, 1, 2, 2, 1, 3 });
    ASSERT_TRUE(r.bOk);
    ASSERT_EQ(r.vertices.size(), 4u);
    for (const Vertex &v : r.vertices) {
        EXPECT_NEAR(std::fabs(v.afTan[0]), 1.0f, 1e-6f);
        EXPECT_NEAR(std::fabs(v.afBin[1]), 1.0f, 1e-6f);
        EXPECT_NEAR(v.afTan[1], 0.0f, 1e-6f);
        EXPECT_NEAR(v.afBin[0], 0.0f, 1e-6f);
    }
    // Each output vertex is the input vertex its corners named.
    EXPECT_EQ(std::set<uint16_t>(r.indices.begin(), r.indices.end()).size(), 4u);
    // Corner 5 was input vertex 3, the one at (1, 1).
    EXPECT_EQ(r.vertices[r.indices[5]].afPos[0], 1.0f);
    EXPECT_EQ(r.vertices[r.indices[5]].afPos[1], 1.0f);
}

TEST(TangentSpace, MirroredSeamSplitsItsVertices)
{
    // Two quads share the edge x = 1; the right one mirrors u.
    std::vector<Vertex> in{ At(0, 0, 0, 0), At(1, 0, 1, 0), At(0, 1, 0, 1),
                            At(1, 1, 1, 1), At(2, 0, 0, 0), At(2, 1, 0, 1) };
    // In the right quad u falls as x rises. The two seam vertices each gain a copy: 6 + 2 = 8
    // output vertices.
    Result r = Build(in, { 0, 1, 2, 2, 1, 3, 1, 4, 3, 3, 4, 5 });
    ASSERT_TRUE(r.bOk);
    EXPECT_EQ(r.vertices.size(), 8u);
    // The seam vertices 1 and 3 are used through different copies on the two
    // sides, and each copy's tangent matches the side it serves.
    EXPECT_NE(r.indices[1], r.indices[6]);
    EXPECT_NE(r.indices[5], r.indices[8]);
    for (int i : { 1, 4 })
        EXPECT_LT(r.vertices[r.indices[i]].afTan[0] * r.vertices[r.indices[6]].afTan[0], 0.0f);
    EXPECT_EQ(r.vertices[r.indices[6]].afPos[0], 1.0f);
    ExpectFinite(r.vertices);
}

TEST(TangentSpace, VertexNoTriangleUsesDisappears)
{
    // Vertex 1 at (5, 5) appears in no triangle, so 3 of the 4 input vertices remain.
    Result r = Build({ At(0, 0, 0, 0), At(5, 5, 0, 0), At(1, 0, 1, 0), At(0, 1, 0, 1) }, { 0, 2, 3 });
    ASSERT_TRUE(r.bOk);
    EXPECT_EQ(r.vertices.size(), 3u);
    for (const Vertex &v : r.vertices)
        EXPECT_NE(v.afPos[0], 5.0f);
}

// Frames that have no direction come out as zero vectors, never NaN.
struct ZeroRow {
    const char *pszName;
    std::array<Vertex, 3> corners;
};

class ZeroFrames : public testing::TestWithParam<ZeroRow> {};

TEST_P(ZeroFrames, GiveZeroVectors)
{
    const auto &c = GetParam().corners;
    Result r = Build({ c[0], c[1], c[2] }, { 0, 1, 2 });
    ASSERT_TRUE(r.bOk);
    ASSERT_EQ(r.vertices.size(), 3u);
    for (const Vertex &v : r.vertices)
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(v.afTan[i], 0.0f);
            EXPECT_EQ(v.afBin[i], 0.0f);
        }
}

Vertex WithoutNormal(Vertex v)
{
    std::memset(v.afNor, 0, sizeof v.afNor);
    return v;
}

// SameU holds u at 3 on all corners, so no direction follows. ZeroNormal has no normal. Collinear
// has corners on one line, so the triangle has no area. All three still build.
INSTANTIATE_TEST_SUITE_P(Cases, ZeroFrames,
                         testing::Values(ZeroRow{ "SameU", { At(0, 0, 3, 0), At(1, 0, 3, 1), At(0, 1, 3, 2) } },
                                         ZeroRow{ "ZeroNormal",
                                                  { WithoutNormal(At(0, 0, 0, 0)), WithoutNormal(At(1, 0, 1, 0)),
                                                    WithoutNormal(At(0, 1, 0, 1)) } },
                                         ZeroRow{ "Collinear", { At(0, 0, 0, 0), At(1, 0, 1, 0), At(2, 0, 2, 1) } }),
                         [](const testing::TestParamInfo<ZeroRow> &row) { return std::string(row.param.pszName); });

TEST(TangentSpace, DegenerateTriangleFails)
{
    // A repeated index fails outright, unlike the collinear triangle above.
    EXPECT_FALSE(Build({ At(0, 0, 0, 0), At(1, 0, 1, 0), At(0, 1, 0, 1) }, { 0, 1, 1 }).bOk);
}

TEST(TangentSpace, IndexOutOfRangeFails)
{
    // Index 3 names a fourth vertex of a three-vertex buffer.
    EXPECT_FALSE(Build({ At(0, 0, 0, 0), At(1, 0, 1, 0), At(0, 1, 0, 1) }, { 0, 1, 3 }).bOk);
}

// A fan around vertex 0: 32 triangles are allowed, a 33rd corner fails.
class FanCorners : public testing::TestWithParam<unsigned> {};

TEST_P(FanCorners, AtMostThirtyTwoPerVertex)
{
    unsigned n = GetParam();
    std::vector<Vertex> in{ At(0, 0, 0.5f, 0.5f) };
    std::vector<uint16_t> indices;
    // n + 1 rim vertices and n triangles, each touching centre vertex 0, give it n corners.
    for (unsigned k = 0; k <= n; ++k) {
        float a = 6.2831853f * k / (n + 1);
        in.push_back(At(std::cos(a), std::sin(a), std::cos(a), std::sin(a)));
    }
    for (unsigned k = 1; k <= n; ++k)
        indices.insert(indices.end(), { 0, uint16_t(k), uint16_t(k + 1) });
    EXPECT_EQ(Build(in, indices).bOk, n <= 32);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FanCorners, testing::Values(32u, 33u));

TEST(TangentSpace, MoreOutputVerticesThanSixteenBitIndicesNameFails)
{
    // Pairs of triangles mirrored across their shared edge: 4 input vertices
    // become 6 output vertices, so 60000 vertices would need 90000.
    std::vector<Vertex> in;
    std::vector<uint16_t> indices;
    // 15000 groups of 4 vertices. The two triangles of each group share the edge b to b + 1, with
    // u mirrored across it.
    for (uint16_t b = 0; b < 60000; b += 4) {
        in.insert(in.end(), { At(0, 0, 0, 0), At(0, 1, 0, 1), At(1, 0, 1, 0), At(-1, 0, 1, 0) });
        indices.insert(indices.end(), { b, uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 1), uint16_t(b + 3), b });
    }
    EXPECT_FALSE(Build(in, indices).bOk);
    in.resize(40000);
    // Two thirds of the input: 40000 vertices become 60000 output vertices, which still fit in
    // 16-bit indices.
    indices.resize(indices.size() * 40000 / 60000);
    EXPECT_TRUE(Build(in, indices).bOk);
}

} // namespace
