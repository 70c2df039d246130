/*
 * Checks CHulSkinBatches::Split, which groups a mesh's triangles into batches whose bones fit a
 * limit, rewrites each vertex's bone numbers as indices into its batch's bone list, copies
 * vertices that batches share and rewrites the 16-bit index list in place. The local Split wrapper
 * passes an interleaved Vertex array and a copy of the indices, then keeps the output vertices.
 * Each output vertex carries its input number in fId, so a test can trace every copy back. Seeded
 * random grids check general properties; small hand-built meshes check shared vertices, zero
 * weights, bone -1, out-of-range counts and index overflow.
 */
#include "hulscene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Interleaved vertex: its original number, four float weights, four int
// bone indices.
struct Vertex {
    // A float, so it rides along in every copy Split makes and maps an output vertex back to its
    // input.
    float fId;
    float afWeights[4];
    int32_t anBones[4];
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};

struct Batched {
    bool bOk;
    CHulSkinBatches batches;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};

Batched Split(const Mesh &m, unsigned nLimit, unsigned nPerVertex)
{
    // The indices are copied into the result first because Split rewrites them in place; on
    // refusal they stay as given, as BonesPerVertexOutOfRange checks.
    Batched b{ false, {}, {}, m.indices };
    unsigned nOut = 0;
    unsigned char *pOut = nullptr;
    // The layout is given as stride and member offsets, with float weights and int bones; the
    // triangle count is the index count over three.
    b.bOk = b.batches.Split(&nOut, &pOut, b.indices.data(), unsigned(m.vertices.size()),
                            reinterpret_cast<const unsigned char *>(m.vertices.data()), sizeof(Vertex),
                            offsetof(Vertex, afWeights), EZorTDataFloat, offsetof(Vertex, anBones), EZorTDataInt,
                            unsigned(m.indices.size() / 3), nLimit, nPerVertex);
    // The nOut output vertices are copied out only on success; the buffer is freed either way.
    if (b.bOk)
        b.vertices.assign(reinterpret_cast<Vertex *>(pOut), reinterpret_cast<Vertex *>(pOut) + nOut);
    free(pOut);
    return b;
}

void Free(CHulSkinBatches &b)
{
    // Tests that get batches back free these three arrays here.
    free(b.pnBatches);
    free(b.pnBatchBoneCnt);
    free(b.pnBatchOffset);
}

// A grid whose vertices use up to B bones of a few regions, some with zero
// weight and some without a node (-1).
Mesh RandomSkin(unsigned nSeed, unsigned nPerVertex)
{
    // Fixed seeds make each row's mesh the same on every run.
    std::mt19937 random(nSeed);
    // A 13 by 10 grid, 130 vertices, and 12 by 9 cells of two triangles each, 216 triangles.
    const unsigned w = 12, h = 9;
    Mesh m;
    for (unsigned y = 0; y <= h; ++y)
        for (unsigned x = 0; x <= w; ++x) {
            Vertex v{ float(m.vertices.size()), {}, {} };
            for (unsigned k = 0; k < nPerVertex; ++k) {
                // Bones come from the vertex's 3 by 3 block plus 0 to 2: at x 7, y 4 that is 2 + 4
                // + 0..2, bones 6 to 8; over the grid they range from 0 to 18.
                v.anBones[k] = int32_t(x / 3 + 4 * (y / 3) + random() % 3);
                // About one weight in five is zero and, independently, about one influence in
                // seventeen gets bone -1.
                v.afWeights[k] = random() % 5 == 0 ? 0.0f : 0.25f;
                if (random() % 17 == 0)
                    v.anBones[k] = -1;
            }
            m.vertices.push_back(v);
        }
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            // a and b are neighbours in a row, c and d the vertices below them; each cell becomes
            // triangles a-b-c and c-b-d.
            uint16_t a = uint16_t(y * (w + 1) + x), b = uint16_t(a + 1), c = uint16_t(a + w + 1), d = uint16_t(c + 1);
            m.indices.insert(m.indices.end(), { a, b, c, c, b, d });
        }
    return m;
}

struct SkinRow {
    unsigned nSeed, nLimit, nPerVertex;
};

class BoneBatchProperties : public testing::TestWithParam<SkinRow> {};

TEST_P(BoneBatchProperties, HoldForRandomSkins)
{
    const SkinRow &row = GetParam();
    Mesh m = RandomSkin(row.nSeed, row.nPerVertex);
    Batched b = Split(m, row.nLimit, row.nPerVertex);
    ASSERT_TRUE(b.bOk);
    const CHulSkinBatches &s = b.batches;
    // Bones of batch k start at pnBatches + k * nBatchBoneMax, so the maximum equals the limit
    // even when batches use fewer.
    EXPECT_EQ(s.nBatchBoneMax, row.nLimit);
    ASSERT_GT(s.nBatchCount, 0u);
    EXPECT_EQ(s.pnBatchOffset[0], 0);
    const unsigned nTriangles = unsigned(m.indices.size() / 3);
    std::multiset<std::vector<float>> before, after;
    for (unsigned k = 0; k < s.nBatchCount; ++k) {
        EXPECT_LE(unsigned(s.pnBatchBoneCnt[k]), row.nLimit);
        // Batch k covers triangles from its offset to the next batch's offset, the last batch up
        // to the triangle count, so offsets must not decrease.
        unsigned nEnd = k + 1 < s.nBatchCount ? unsigned(s.pnBatchOffset[k + 1]) : nTriangles;
        ASSERT_LE(unsigned(s.pnBatchOffset[k]), nEnd);
        const int *pBones = s.pnBatches + k * s.nBatchBoneMax;
        for (unsigned t = unsigned(s.pnBatchOffset[k]); t < nEnd; ++t) {
            std::vector<float> ids;
            for (int n = 0; n < 3; ++n) {
                const Vertex &out = b.vertices[b.indices[3 * t + n]];
                const Vertex &in = m.vertices[size_t(out.fId)];
                ids.push_back(out.fId);
                float fKept = 0;
                // fKept sums the weights of influences with a real bone. With weights 0.25 and
                // 0.25 on bones 4 and -1, fKept is 0.25; since the -1 influence had weight, the
                // kept one comes out 0.25 / 0.25 = 1 and the other 0.
                for (unsigned c = 0; c < row.nPerVertex; ++c)
                    fKept += in.anBones[c] >= 0 ? in.afWeights[c] : 0.0f;
                for (unsigned c = 0; c < row.nPerVertex; ++c) {
                    // Weights of influences without a bone move onto the
                    // vertex's real bones.
                    float fWeight = in.anBones[c] >= 0 ? in.afWeights[c] : 0.0f;
                    bool bDropped = false;
                    for (unsigned d = 0; d < row.nPerVertex; ++d)
                        bDropped |= in.anBones[d] < 0 && in.afWeights[d] != 0;
                    if (bDropped && fKept != 0)
                        fWeight /= fKept;
                    EXPECT_FLOAT_EQ(out.afWeights[c], fWeight);
                    int nLocal = out.anBones[c];
                    ASSERT_GE(nLocal, 0);
                    // A batch with no bones still lets local index 0 through, hence adding one
                    // when the count is 0.
                    ASSERT_LT(nLocal, s.pnBatchBoneCnt[k] + (s.pnBatchBoneCnt[k] == 0));
                    // Only a weighted influence with a real bone must name its bone through the
                    // batch's list; every other influence comes out as local index 0.
                    if (in.afWeights[c] != 0 && in.anBones[c] >= 0)
                        EXPECT_EQ(pBones[nLocal], in.anBones[c]);
                    else
                        EXPECT_EQ(nLocal, 0);
                }
            }
            // Triangles are recorded as their three input numbers in corner order, so the
            // multisets match only if each input triangle comes out as often as it went in,
            // corners unrotated.
            after.insert(ids);
        }
    }
    for (unsigned t = 0; t < nTriangles; ++t)
        before.insert({ float(m.indices[3 * t]), float(m.indices[3 * t + 1]), float(m.indices[3 * t + 2]) });
    EXPECT_EQ(after, before);
    Free(b.batches);
}

INSTANTIATE_TEST_SUITE_P(Skins, BoneBatchProperties,
                         testing::Values(SkinRow{ 1, 8, 1 }, SkinRow{ 2, 8, 2 }, SkinRow{ 3, 12, 4 },
                                         SkinRow{ 4, 6, 2 }, SkinRow{ 5, 16, 3 }, SkinRow{ 6, 4, 1 }));

Mesh Quad(int b0, int b1)
{
    Mesh m;
    for (int i = 0; i < 4; ++i)
        m.vertices.push_back(Vertex{ float(i), { 0.5f, 0.25f, 0.25f, 0 }, { b0, b1, b0 + 2, 0 } });
    m.indices = { 0, 1, 2, 2, 1, 3 };
    return m;
}

TEST(BoneBatch, OneSetOfBonesIsOneBatch)
{
    Batched b = Split(Quad(0, 1), 8, 3);
    ASSERT_TRUE(b.bOk);
    ASSERT_EQ(b.batches.nBatchCount, 1u);
    EXPECT_EQ(b.batches.pnBatchBoneCnt[0], 3);
    EXPECT_EQ(std::vector<int>(b.batches.pnBatches, b.batches.pnBatches + 3), (std::vector<int>{ 0, 1, 2 }));
    EXPECT_EQ(b.batches.pnBatchOffset[0], 0);
    EXPECT_EQ(b.vertices.size(), 4u);
    Free(b.batches);
}

TEST(BoneBatch, SharedVertexOfTwoHalvesIsCopied)
{
    // Halves of bones {0, 1, 2, 3} and {3, 4, 5, 6} do not fit one batch of
    // 4; vertex 2 uses only bone 3, local index 3 in the first batch and 0 in
    // the second.
    Mesh m;
    auto add = [&](std::array<float, 4> weights, std::array<int32_t, 4> bones) {
        m.vertices.push_back(Vertex{ float(m.vertices.size()),
                                     { weights[0], weights[1], weights[2], weights[3] },
                                     { bones[0], bones[1], bones[2], bones[3] } });
    };
    for (int i = 0; i < 2; ++i)
        add({ 0.25f, 0.25f, 0.25f, 0.25f }, { 0, 1, 2, 3 });
    add({ 1, 0, 0, 0 }, { 3, 0, 0, 0 });
    for (int i = 0; i < 2; ++i)
        add({ 0.25f, 0.25f, 0.25f, 0.25f }, { 3, 4, 5, 6 });
    m.indices = { 0, 1, 2, 2, 3, 4 };
    Batched b = Split(m, 4, 4);
    ASSERT_TRUE(b.bOk);
    ASSERT_EQ(b.batches.nBatchCount, 2u);
    EXPECT_EQ(b.batches.pnBatchOffset[1], 1);
    EXPECT_EQ(b.vertices.size(), 6u);
    EXPECT_NE(b.indices[2], b.indices[3]);
    EXPECT_EQ(b.vertices[b.indices[2]].anBones[0], 3);
    EXPECT_EQ(b.vertices[b.indices[3]].anBones[0], 0);
    Free(b.batches);
}

TEST(BoneBatch, ZeroWeightBoneIsNeitherCountedNorKept)
{
    Mesh m = Quad(0, 1);
    for (Vertex &v : m.vertices) {
        // Bone 9 has weight 0 in every vertex, so only bones 0 and 2 are counted and that slot
        // comes out as local index 0.
        v.afWeights[1] = 0;
        v.anBones[1] = 9;
    }
    Batched b = Split(m, 8, 3);
    ASSERT_TRUE(b.bOk);
    EXPECT_EQ(b.batches.pnBatchBoneCnt[0], 2);
    for (const Vertex &v : b.vertices)
        EXPECT_EQ(v.anBones[1], 0);
    Free(b.batches);
}

// Bones and weights of the three vertices of one triangle, and the weights
// and local indices that each vertex must come out with.
struct BonelessRow {
    const char *pszName;
    std::array<int32_t, 2> anBones;
    std::array<float, 2> afWeights;
    std::array<float, 2> afExpectedWeights;
    std::array<int32_t, 2> anExpectedLocal;
    int nBatchBones;
};

class BonelessInfluence : public testing::TestWithParam<BonelessRow> {};

TEST_P(BonelessInfluence, InfluencesNoBone)
{
    const BonelessRow &row = GetParam();
    Mesh m;
    for (int i = 0; i < 3; ++i)
        m.vertices.push_back(
            Vertex{ float(i), { row.afWeights[0], row.afWeights[1], 0, 0 }, { row.anBones[0], row.anBones[1], 0, 0 } });
    m.indices = { 0, 1, 2 };
    // Two influences per vertex, all three vertices alike, under a limit of 8.
    Batched b = Split(m, 8, 2);
    ASSERT_TRUE(b.bOk);
    ASSERT_EQ(b.batches.nBatchCount, 1u);
    EXPECT_EQ(b.batches.pnBatchBoneCnt[0], row.nBatchBones);
    ASSERT_EQ(b.vertices.size(), 3u);
    for (const Vertex &v : b.vertices) {
        EXPECT_EQ(v.afWeights[0], row.afExpectedWeights[0]);
        EXPECT_EQ(v.afWeights[1], row.afExpectedWeights[1]);
        EXPECT_EQ(v.anBones[0], row.anExpectedLocal[0]);
        EXPECT_EQ(v.anBones[1], row.anExpectedLocal[1]);
    }
    Free(b.batches);
}

// OneRealBone renormalises 0.5 to 1; NoRealBone has nothing to divide by, so both weights become 0
// and the batch has no bones; BonelessFirst moves all weight onto bone 3, local index 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, BonelessInfluence,
    testing::Values(BonelessRow{ "OneRealBone", { 0, -1 }, { 0.5f, 0.5f }, { 1.0f, 0.0f }, { 0, 0 }, 1 },
                    BonelessRow{ "NoRealBone", { -1, -1 }, { 0.5f, 0.5f }, { 0.0f, 0.0f }, { 0, 0 }, 0 },
                    BonelessRow{ "BonelessFirst", { -1, 3 }, { 0.75f, 0.25f }, { 0.0f, 1.0f }, { 0, 0 }, 1 },
                    BonelessRow{ "AllRealKeepTheirWeights", { 2, 3 }, { 0.5f, 0.25f }, { 0.5f, 0.25f }, { 0, 1 }, 2 }),
    [](const testing::TestParamInfo<BonelessRow> &info) { return std::string(info.param.pszName); });

class BonesPerVertexOutOfRange : public testing::TestWithParam<unsigned> {};

TEST_P(BonesPerVertexOutOfRange, IsRefused)
{
    // Vertex has four slots; 0 and 5 bones per vertex are refused with the batches left zero and
    // the indices as given.
    Batched b = Split(Quad(0, 1), 8, GetParam());
    EXPECT_FALSE(b.bOk);
    EXPECT_EQ(b.batches.nBatchCount, 0u);
    EXPECT_EQ(b.batches.pnBatches, nullptr);
    EXPECT_EQ(b.indices, Quad(0, 1).indices);
}

INSTANTIATE_TEST_SUITE_P(Counts, BonesPerVertexOutOfRange, testing::Values(0u, 5u));

TEST(BoneBatch, TriangleWithMoreBonesThanTheLimitIsRefused)
{
    // Quad(0, 1) needs three bones within each triangle, above a limit of 2.
    EXPECT_FALSE(Split(Quad(0, 1), 2, 3).bOk);
}

TEST(BoneBatch, MoreCopiesThanSixteenBitIndicesNameIsRefused)
{
    // Each vertex v uses bone 0; it meets batch {5, 0} (local index 1) and
    // batch {0, 6} (local index 0), which cannot merge within 2 bones.
    Mesh m;
    auto add = [&](int nBone) {
        m.vertices.push_back(Vertex{ float(m.vertices.size()), { 1, 0, 0, 0 }, { nBone, 0, 0, 0 } });
        return uint16_t(m.vertices.size() - 1);
    };
    // x and y use bone 5, z and w bone 6, and every v added below uses bone 0.
    uint16_t x = add(5), y = add(5), z = add(6), w = add(6);
    for (int i = 0; i < 40000; ++i) {
        uint16_t v = add(0);
        m.indices.insert(m.indices.end(), { x, y, v, v, z, w });
    }
    // With 40000 v vertices needing two copies each, the output would be 80004 vertices, more than
    // 16-bit indices can reach.
    EXPECT_FALSE(Split(m, 2, 1).bOk);
    // Keeping the first 30000 pairs of triangles gives 2 × 30000 + 4 = 60004 vertices, which fit;
    // the 10000 v vertices no triangle uses are left out of the output.
    m.indices.resize(2 * 3 * 30000);
    Batched b = Split(m, 2, 1);
    EXPECT_TRUE(b.bOk);
    EXPECT_EQ(b.vertices.size(), 60004u);
    Free(b.batches);
}

} // namespace
