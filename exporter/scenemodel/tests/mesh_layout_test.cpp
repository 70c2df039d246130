/*
 * Tests the mesh layout switches on a scene holding one mesh: 16-bit triangle lists to strips and
 * back, separate attribute arrays to one interleaved buffer and back, and indexed faces expanded
 * to one vertex per index. Each test fills the fixture's mesh with malloc'd arrays, calls a switch
 * and checks the records it leaves. TearDown's Release then frees whatever the switch produced.
 * While a mesh is interleaved, each attribute record's pData holds a byte offset into pInterleaved
 * rather than a pointer. A switch that refuses its input returns false, and the tests check that
 * the mesh keeps its fields.
 */
#include "hulscene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A scene of one mesh, released with the scene.
class MeshLayout : public testing::Test {
protected:
    void SetUp() override
    {
        iScene.nMeshCount = 1;
        // calloc zero-fills the mesh, so every count, pointer and attribute record starts empty
        // and a test sets only the fields it uses.
        iScene.psMeshes = static_cast<SHulMesh *>(calloc(1, sizeof(SHulMesh)));
        iMesh = iScene.psMeshes;
    }
    void TearDown() override { iScene.Release(); }

    template <typename T> static unsigned char *Copy(const std::vector<T> &values)
    {
        // The extra byte keeps the size above zero for an empty vector, so malloc is never asked
        // for zero bytes.
        void *p = malloc(values.size() * sizeof(T) + 1);
        memcpy(p, values.data(), values.size() * sizeof(T));
        return static_cast<unsigned char *>(p);
    }
    static void SetFloats(CHulData &d, unsigned nComponents, const std::vector<float> &values)
    {
        // The stride is one tightly packed element, for example 3 components give 12 bytes.
        d = CHulData{ EZorTDataFloat, nComponents, unsigned(nComponents * sizeof(float)), Copy(values) };
    }
    void SetIndices(const std::vector<uint16_t> &indices, unsigned nFaces)
    {
        // The face count is set separately because the index count of a list is derived from it, 3
        // per face.
        iMesh->sFaces = CHulData{ EZorTDataUShort, 1, 2, Copy(indices) };
        iMesh->nFaceCount = nFaces;
    }
    std::vector<uint16_t> Indices() const
    {
        const uint16_t *p = reinterpret_cast<const uint16_t *>(iMesh->sFaces.pData);
        // ZorTMeshIndexCount follows the current layout: 3 × nFaceCount for a list, or the strip
        // total once strips exist, so this reads back either form.
        return std::vector<uint16_t>(p, p + ZorTMeshIndexCount(iMesh));
    }
    // After interleaving, pData carries a byte offset, so it is read back as an integer.
    static size_t Offset(const CHulData &d) { return reinterpret_cast<size_t>(d.pData); }

    ZorTModelHul iScene{};
    SHulMesh *iMesh = nullptr;
};

// One case: the input list, the strip indices expected from it, and the expected triangle count of
// each strip.
struct StripRow {
    std::vector<uint16_t> list;
    std::vector<uint16_t> strips;
    std::vector<unsigned> lengths;
};

class StripToggle : public MeshLayout, public testing::WithParamInterface<StripRow> {};

TEST_P(StripToggle, ListToStripsAndBack)
{
    const StripRow &row = GetParam();
    SetIndices(row.list, unsigned(row.list.size() / 3));
    ASSERT_TRUE(ZorTMeshSwitchStrips(iMesh));
    EXPECT_EQ(Indices(), row.strips);
    // Each strip of n triangles uses n + 2 indices, so the lengths also fix how many indices
    // Indices() returns.
    ASSERT_EQ(iMesh->nStripCount, row.lengths.size());
    EXPECT_EQ(std::vector<unsigned>(iMesh->pnStripLength, iMesh->pnStripLength + iMesh->nStripCount), row.lengths);
    EXPECT_EQ(iMesh->nFaceCount, row.list.size() / 3);

    // A second switch on a stripped mesh returns it to a list, dropping the strip lengths and
    // restoring the original index order and 16-bit format.
    ASSERT_TRUE(ZorTMeshSwitchStrips(iMesh));
    EXPECT_EQ(iMesh->nStripCount, 0u);
    EXPECT_EQ(iMesh->pnStripLength, nullptr);
    EXPECT_EQ(Indices(), row.list);
    EXPECT_EQ(iMesh->sFaces.eType, EZorTDataUShort);
    EXPECT_EQ(iMesh->sFaces.nStride, 2u);
}

// Worked cases: four triangles that chain give one strip of 6 indices (4 + 2), and two triangles
// the switch does not join stay as two strips of one. A chain plus a lone triangle gives lengths 2
// and 1 (4 + 3 = 7 indices). The last case starts with a repeated index and still becomes one
// strip of 2.
INSTANTIATE_TEST_SUITE_P(
    Lists, StripToggle,
    testing::Values(StripRow{ { 0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5 }, { 0, 1, 2, 3, 4, 5 }, { 4 } },
                    StripRow{ { 0, 1, 2, 1, 2, 3 }, { 0, 1, 2, 1, 2, 3 }, { 1, 1 } },
                    StripRow{ { 0, 1, 2, 2, 1, 3, 7, 8, 9 }, { 0, 1, 2, 3, 7, 8, 9 }, { 2, 1 } },
                    StripRow{ { 5, 5, 6, 6, 5, 7 }, { 5, 5, 6, 7 }, { 2 } }));

TEST_F(MeshLayout, StripLengthsThatDisagreeWithTheFacesAreRefused)
{
    SetIndices({ 0, 1, 2, 3, 4 }, 2);
    iMesh->nStripCount = 1;
    iMesh->pnStripLength = static_cast<unsigned *>(malloc(sizeof(unsigned)));
    iMesh->pnStripLength[0] = 3; // 3 triangles would need 5 indices, the faces say 2
    EXPECT_FALSE(ZorTMeshSwitchStrips(iMesh));
    // A refused switch leaves the strip table as it was.
    EXPECT_EQ(iMesh->nStripCount, 1u);
}

TEST_F(MeshLayout, OnlySixteenBitIndicesSwitch)
{
    // With the type changed to int and a stride of 4, the six ushorts are read as three 32-bit
    // indices, which is one face.
    SetIndices({ 0, 1, 2, 0, 0, 0 }, 1);
    iMesh->sFaces.eType = EZorTDataInt;
    iMesh->sFaces.nStride = 4;
    EXPECT_FALSE(ZorTMeshSwitchStrips(iMesh));
    EXPECT_EQ(iMesh->nStripCount, 0u);
}

// Five attributes on two vertices: position 12 bytes, normal 12, colour 4, and two 8-byte UVW
// channels.
TEST_F(MeshLayout, InterleavesInAttributeOrderAndBack)
{
    iMesh->nVertexCount = 2;
    const std::vector<float> pos{ 1, 2, 3, 4, 5, 6 }, nor{ 0, 0, 1, 0, 1, 0 }, uv0{ 0.5f, 0.25f, 1, 0 };
    const std::vector<float> uv1{ 7, 8, 9, 10 };
    const std::vector<uint32_t> colour{ 0xFF102030u, 0x80405060u };
    SetFloats(iMesh->sVertex, 3, pos);
    SetFloats(iMesh->sNormals, 3, nor);
    iMesh->nUVWCount = 2;
    iMesh->psUVW = static_cast<CHulData *>(calloc(2, sizeof(CHulData)));
    SetFloats(iMesh->psUVW[0], 2, uv0);
    SetFloats(iMesh->psUVW[1], 2, uv1);
    iMesh->sVtxColours = CHulData{ EZorTDataARGB, 1, 4, Copy(colour) };

    ASSERT_TRUE(ZorTMeshSwitchInterleave(iMesh));
    ASSERT_NE(iMesh->pInterleaved, nullptr);
    const CHulData *apRecords[] = { &iMesh->sVertex, &iMesh->sNormals, &iMesh->sVtxColours, &iMesh->psUVW[0],
                                    &iMesh->psUVW[1] };
    // The offsets show the packing order: position 0, normal 12, colour 24, UVW0 28, UVW1 36,
    // giving a 44-byte element.
    const size_t anOffsets[] = { 0, 12, 24, 28, 36 };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Offset(*apRecords[i]), anOffsets[i]) << i;
        EXPECT_EQ(apRecords[i]->nStride, 44u) << i;
    }
    // An attribute with no data stays out of the element and keeps stride 0.
    EXPECT_EQ(iMesh->sTangents.nStride, 0u);
    float fY;
    // Byte 44 starts the second vertex, and 4 bytes in is its position y, which is 5 in pos.
    memcpy(&fY, iMesh->pInterleaved + 44 + 4, sizeof fY);
    EXPECT_EQ(fY, 5.0f);

    // Switching back gives each attribute its packed stride again and copies the values out
    // unchanged.
    ASSERT_TRUE(ZorTMeshSwitchInterleave(iMesh));
    EXPECT_EQ(iMesh->pInterleaved, nullptr);
    EXPECT_EQ(iMesh->sVertex.nStride, 12u);
    EXPECT_EQ(iMesh->psUVW[1].nStride, 8u);
    EXPECT_EQ(iMesh->sVtxColours.nStride, 4u);
    EXPECT_EQ(0, memcmp(iMesh->sVertex.pData, pos.data(), 24));
    EXPECT_EQ(0, memcmp(iMesh->sNormals.pData, nor.data(), 24));
    EXPECT_EQ(0, memcmp(iMesh->psUVW[0].pData, uv0.data(), 16));
    EXPECT_EQ(0, memcmp(iMesh->psUVW[1].pData, uv1.data(), 16));
    EXPECT_EQ(0, memcmp(iMesh->sVtxColours.pData, colour.data(), 8));
}

// 12 + 12 + 8 = 32: no colour here, so the UVW channel follows the normal directly at 24.
TEST_F(MeshLayout, PositionNormalAndOneChannelMakeThirtyTwoBytes)
{
    iMesh->nVertexCount = 1;
    SetFloats(iMesh->sVertex, 3, { 1, 2, 3 });
    SetFloats(iMesh->sNormals, 3, { 0, 1, 0 });
    iMesh->nUVWCount = 1;
    iMesh->psUVW = static_cast<CHulData *>(calloc(1, sizeof(CHulData)));
    SetFloats(iMesh->psUVW[0], 2, { 0.5f, 0.5f });
    ASSERT_TRUE(ZorTMeshSwitchInterleave(iMesh));
    EXPECT_EQ(iMesh->sVertex.nStride, 32u);
    EXPECT_EQ(Offset(iMesh->sNormals), 12u);
    EXPECT_EQ(Offset(iMesh->psUVW[0]), 24u);
}

TEST_F(MeshLayout, OffsetsOutsideTheElementAreRefused)
{
    iMesh->nVertexCount = 1;
    SetFloats(iMesh->sVertex, 3, { 1, 2, 3 });
    SetFloats(iMesh->sNormals, 3, { 0, 1, 0 });
    ASSERT_TRUE(ZorTMeshSwitchInterleave(iMesh));
    // The element is 24 bytes (position 12 + normal 12), so a normal placed at 16 would run past
    // its end.
    iMesh->sNormals.pData = reinterpret_cast<unsigned char *>(size_t(16)); // 16 + 12 > 24
    EXPECT_FALSE(ZorTMeshSwitchInterleave(iMesh));
    // The refusal leaves the mesh interleaved.
    EXPECT_NE(iMesh->pInterleaved, nullptr);
    // Restores the offset the switch produced before TearDown releases the mesh.
    iMesh->sNormals.pData = reinterpret_cast<unsigned char *>(size_t(12));
}

// Expansion needs an interleaved mesh, so the fixture interleaves it first.
TEST_F(MeshLayout, ExpandIndicesGivesOneVertexPerIndex)
{
    iMesh->nVertexCount = 4;
    SetFloats(iMesh->sVertex, 1, { 10, 11, 12, 13 });
    SetIndices({ 0, 1, 2, 2, 1, 3 }, 2);
    ASSERT_TRUE(ZorTMeshSwitchInterleave(iMesh));
    ASSERT_TRUE(ZorTMeshExpandIndices(iMesh));
    // Indices 0,1,2,2,1,3 copy vertices 10,11,12,12,11,13, which is six vertices. The face count
    // stays 2 while the index array is freed and its stride cleared.
    EXPECT_EQ(iMesh->nVertexCount, 6u);
    EXPECT_EQ(iMesh->nFaceCount, 2u);
    EXPECT_EQ(iMesh->sFaces.pData, nullptr);
    EXPECT_EQ(iMesh->sFaces.nStride, 0u);
    EXPECT_EQ(iMesh->sFaces.eType, EZorTDataUShort);
    std::vector<float> values(6);
    memcpy(values.data(), iMesh->pInterleaved, 24);
    EXPECT_EQ(values, (std::vector<float>{ 10, 11, 12, 12, 11, 13 }));
}

// Index 2 names a third vertex of a two-vertex mesh.
TEST_F(MeshLayout, ExpandIndicesRefusesAnIndexOutOfRange)
{
    iMesh->nVertexCount = 2;
    SetFloats(iMesh->sVertex, 1, { 10, 11 });
    SetIndices({ 0, 1, 2 }, 1);
    ASSERT_TRUE(ZorTMeshSwitchInterleave(iMesh));
    EXPECT_FALSE(ZorTMeshExpandIndices(iMesh));
    // On refusal the vertex count and the index array are kept.
    EXPECT_EQ(iMesh->nVertexCount, 2u);
    EXPECT_NE(iMesh->sFaces.pData, nullptr);
}

} // namespace
