/*
 * Tests the D3DX face and vertex optimisers. For faces the remap must name each old face exactly
 * once and lower the average cache miss ratio that meshoptimizer measures for the reordered list.
 * For vertices the remap must follow the faces' first fetches, with unused vertices last. Invalid
 * calls must be refused without writing to the output array.
 */
#include <gtest/gtest.h>

#include <d3dx9.h>
#include <meshoptimizer.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

/* A grid of n x n quads, two triangles each, listed column by column so
 * that the cache has something to improve. */
std::vector<uint16_t> Grid(unsigned n)
{
    // Vertex (x, y) is y * (n + 1) + x; with n = 1 the quad gives triangles 0, 1, 3 and 0, 3, 2.
    // The outer loop runs over x, so the quads go down each column.
    std::vector<uint16_t> indices;
    for (unsigned x = 0; x < n; ++x)
        for (unsigned y = 0; y < n; ++y) {
            const uint16_t a = uint16_t(y * (n + 1) + x), b = uint16_t(a + 1), c = uint16_t(a + n + 1),
                           d = uint16_t(c + 1);
            indices.insert(indices.end(), { a, b, d, a, d, c });
        }
    return indices;
}

float Acmr(const std::vector<unsigned int> &indices, unsigned nVertices)
{
    // Average cache miss ratio for a 16-entry cache with warp and primitive group sizes of 0;
    // lower means better reuse.
    return meshopt_analyzeVertexCache(indices.data(), indices.size(), nVertices, 16, 0, 0).acmr;
}

template <typename T> std::vector<unsigned int> Wide(const std::vector<T> &indices)
{
    // Widens the indices to the 32-bit values meshoptimizer analyses.
    return { indices.begin(), indices.end() };
}

// Takes a copy so sorting leaves the caller's remap alone; true only when the values are exactly 0
// to size - 1.
bool IsPermutation(std::vector<DWORD> remap)
{
    std::sort(remap.begin(), remap.end());
    for (size_t i = 0; i < remap.size(); ++i)
        if (remap[i] != i)
            return false;
    return true;
}

TEST(OptimizeFacesTest, RemapNamesEveryOldFaceOnceAndImprovesTheCache)
{
    // Twelve by twelve quads give 288 faces over 169 vertices, well within 16-bit indices.
    const unsigned n = 12, nVertices = (n + 1) * (n + 1);
    const std::vector<uint16_t> indices = Grid(n);
    const UINT uFaces = UINT(indices.size() / 3);
    // Prefilled with 0xFFFFFFFF so an entry the call never wrote fails the permutation check.
    std::vector<DWORD> remap(uFaces, 0xFFFFFFFF);
    ASSERT_EQ(D3DXOptimizeFaces(indices.data(), uFaces, nVertices, FALSE, remap.data()), S_OK);
    ASSERT_TRUE(IsPermutation(remap));

    std::vector<unsigned int> reordered;
    // New face i is old face remap[i], so its three indices are copied in that order.
    for (DWORD old : remap)
        reordered.insert(reordered.end(), indices.begin() + 3 * old, indices.begin() + 3 * old + 3);
    EXPECT_LT(Acmr(reordered, nVertices), Acmr(Wide(indices), nVertices));
}

TEST(OptimizeFacesTest, EqualFacesAndThirtyTwoBitIndicesAreHandled)
{
    // Faces 0 and 1 are equal and face 2 is a rotation of them; each must still get its own slot
    // in the remap.
    const std::vector<uint32_t> indices = { 0, 1, 2, 0, 1, 2, 1, 2, 0, 2, 3, 0 };
    std::vector<DWORD> remap(4);
    ASSERT_EQ(D3DXOptimizeFaces(indices.data(), 4, 4, TRUE, remap.data()), S_OK);
    EXPECT_TRUE(IsPermutation(remap));
}

TEST(OptimizeVerticesTest, RemapIsAFullPermutationWithUnusedVerticesLastInOrder)
{
    /* Vertices 0, 3 and 6 are unused; the faces fetch 5, 4, 2 first. */
    const std::vector<uint16_t> indices = { 5, 4, 2, 2, 4, 1, 7, 1, 4 };
    std::vector<DWORD> remap(8, 0xFFFFFFFF);
    ASSERT_EQ(D3DXOptimizeVertices(indices.data(), 3, 8, FALSE, remap.data()), S_OK);
    // The first fetches 5, 4, 2, 1 and 7 become new vertices 0 to 4; the unused 0, 3 and 6 follow
    // in their old order.
    EXPECT_EQ(remap, (std::vector<DWORD>{ 5, 4, 2, 1, 7, 0, 3, 6 }));
}

struct InvalidCase {
    const char *name;
    std::vector<uint16_t> indices;
    UINT uFaces;
    UINT uVertices;
    bool bNullRemap;
};

class InvalidCallTest : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidCallTest, IsRefusedBeforeMeshoptimizerSeesIt)
{
    const InvalidCase &c = GetParam();
    // One slot longer than either count and filled with 7, so any write by a refused call is
    // caught.
    std::vector<DWORD> remap(std::max<size_t>(c.uVertices, c.uFaces) + 1, 7);
    DWORD *pRemap = c.bNullRemap ? nullptr : remap.data();
    // An empty index list is passed as a null pointer.
    const void *pIndices = c.indices.empty() ? nullptr : c.indices.data();
    EXPECT_EQ(D3DXOptimizeFaces(pIndices, c.uFaces, c.uVertices, FALSE, pRemap), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXOptimizeVertices(pIndices, c.uFaces, c.uVertices, FALSE, pRemap), D3DERR_INVALIDCALL);
    EXPECT_TRUE(std::all_of(remap.begin(), remap.end(), [](DWORD d) { return d == 7; }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InvalidCallTest,
    ::testing::Values(InvalidCase{ "IndexOutOfRange", { 0, 1, 3 }, 1, 3, false },
                      InvalidCase{ "NoFaces", { 0, 1, 2 }, 0, 3, false },
                      InvalidCase{ "NoVertices", { 0, 0, 0 }, 1, 0, false },
                      InvalidCase{ "NoIndices", {}, 1, 3, false }, InvalidCase{ "NoRemap", { 0, 1, 2 }, 1, 3, true },
                      InvalidCase{ "TooManyVerticesForSixteenBits", { 0, 1, 2 }, 1, 0x10001, false }),
    [](const auto &info) { return info.param.name; });

} // namespace
