/*
 * Tests for `BuildMesh` and `AddMesh`, using small meshes built here: a unit cube, loose triangles
 * and a long skinned strip. Each test fills an `ExportMeshData`, sometimes with a skin modifier,
 * and calls `BuildMesh` through the fixture. It then checks the `SHulMesh` record of each piece:
 * counts, stream types and strides, and the values read back from the raw buffers. The split tests
 * flatten every triangle corner of the source and of the pieces into float lists and compare them,
 * so triangle order and attributes must survive splitting. The instance tests pass built meshes to
 * `AddMesh` and check which list index each one gets.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "mesh_builder.h"

namespace {

ExportFace Face(int a, int b, int c, int n = -1, int material = 0)
{
    // Every corner gets normal index n; the default of -1 is the value the tests treat as having
    // no normal. All three colour indices are -1.
    return { { a, b, c }, material, { n, n, n }, { -1, -1, -1 } };
}

/* A unit cube: 8 positions, one normal per side, one mapping channel with
 * the four corners of a square, two triangles per side. */
ExportMeshData Cube()
{
    ExportMeshData data;
    // Bit 0 of i gives x, bit 1 gives y and bit 2 gives z, so i = 6 is (0, 1, 1).
    for (int i = 0; i < 8; ++i)
        data.vertices.push_back({ float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1) });
    // The order is -x, +x, -y, +y, -z, +z, so normal index s matches side s below. Side 0 has
    // corners 0, 4, 6 and 2, which all have x = 0.
    data.normals = { { -1, 0, 0 }, { 1, 0, 0 }, { 0, -1, 0 }, { 0, 1, 0 }, { 0, 0, -1 }, { 0, 0, 1 } };
    ExportMapChannel &channel = data.channels.emplace_back();
    channel.coords = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } };
    const int sides[6][4] = { { 0, 4, 6, 2 }, { 1, 3, 7, 5 }, { 0, 1, 5, 4 },
                              { 2, 6, 7, 3 }, { 0, 2, 3, 1 }, { 4, 5, 7, 6 } };
    // Each quad becomes the fan (q0, q1, q2), (q0, q2, q3), and its UV faces use the square's
    // corners in the same order.
    for (int s = 0; s < 6; ++s) {
        const int *q = sides[s];
        data.faces.push_back(Face(q[0], q[1], q[2], s));
        data.faces.push_back(Face(q[0], q[2], q[3], s));
        channel.faces.push_back({ 0, 1, 2 });
        channel.faces.push_back({ 0, 2, 3 });
    }
    return data;
}

/* One triangle per three positions. */
ExportMeshData Triangles(std::vector<ExportVec3> positions)
{
    ExportMeshData data;
    data.vertices = std::move(positions);
    for (int i = 0; i + 2 < int(data.vertices.size()); i += 3)
        data.faces.push_back(Face(i, i + 1, i + 2));
    return data;
}

class MeshBuilderTest : public ::testing::Test {
protected:
    /* Builds the pieces; a mesh of one piece is also in mesh. */
    bool Build(const ExportMeshData &data, const ExportModifier *pSkin = nullptr)
    {
        const bool bOk = BuildMesh(pieces, data, pSkin, options, log);
        // When the build gives 0 or 2+ pieces, mesh is reset to an empty `ExportMesh`, and pieces
        // keeps a moved-from first element if there was one.
        mesh = pieces.size() == 1 ? std::move(pieces[0]) : ExportMesh();
        return bOk;
    }

    // The cube tests rely on the defaults exporting normals and the mapping channel, since turning
    // both off changes the vertex count from 24 to 8.
    SExportOptions options;
    std::string log;
    std::vector<ExportMesh> pieces;
    ExportMesh mesh;
};

TEST_F(MeshBuilderTest, CubeGetsOneVertexPerSideCorner)
{
    ASSERT_TRUE(Build(Cube()));
    const SHulMesh &s = mesh.sMesh;
    // A cube corner touches three sides, each with its own normal and UV corner, so it is split: 6
    // sides × 4 corners = 24 vertices.
    EXPECT_EQ(s.nVertexCount, 24u);
    EXPECT_EQ(s.nFaceCount, 12u);
    EXPECT_EQ(s.nUVWCount, 1u);
    EXPECT_EQ(s.nStripCount, 0u);
    EXPECT_EQ(s.pInterleaved, nullptr);

    EXPECT_EQ(s.sFaces.eType, EZorTDataUShort);
    EXPECT_EQ(s.sFaces.nComponents, 1u);
    EXPECT_EQ(s.sFaces.nStride, 2u);
    // The index buffer is read as 16-bit values. Its 36 entries (12 faces × 3) must equal the
    // triangles list.
    const auto *pIndices = reinterpret_cast<const uint16_t *>(s.sFaces.pData);
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(pIndices[i], mesh.triangles[i]);

    EXPECT_EQ(s.sVertex.eType, EZorTDataFloat);
    EXPECT_EQ(s.sVertex.nStride, 12u);
    EXPECT_EQ(s.sNormals.nComponents, 3u);
    const auto *pNormals = reinterpret_cast<const float *>(s.sNormals.pData);
    // The test expects the first built vertex to come from side 0, whose normal is (-1, 0, 0).
    EXPECT_EQ(pNormals[0], -1.0f);
    EXPECT_EQ(s.psUVW[0].nComponents, 3u);
    EXPECT_EQ(s.sTangents.nComponents, 0u);
    EXPECT_EQ(s.sTangents.pData, nullptr);
    // The colour stream keeps its ARGB type even when it has no components and no data.
    EXPECT_EQ(s.sVtxColours.eType, EZorTDataARGB);
    EXPECT_EQ(s.sVtxColours.nComponents, 0u);
    EXPECT_EQ(s.sVtxColours.pData, nullptr);
    EXPECT_EQ(s.sBoneIdx.nComponents, 0u);
    EXPECT_EQ(s.sBoneWeight.pData, nullptr);
}

TEST_F(MeshBuilderTest, WithoutNormalsOrChannelsTheCubeSharesItsCorners)
{
    options.exportNormals = 0;
    options.exportMappingChannel = 0;
    ASSERT_TRUE(Build(Cube()));
    // Without normals or UVs, the corners of different sides share a position and nothing else, so
    // only the 8 positions remain.
    EXPECT_EQ(mesh.sMesh.nVertexCount, 8u);
    EXPECT_EQ(mesh.sMesh.nUVWCount, 0u);
    EXPECT_EQ(mesh.sMesh.psUVW, nullptr);
    EXPECT_EQ(mesh.sMesh.sNormals.nComponents, 0u);
    EXPECT_EQ(mesh.sMesh.sNormals.nStride, 0u);
    EXPECT_EQ(mesh.sMesh.sNormals.pData, nullptr);
}

TEST_F(MeshBuilderTest, SameTriangleOnceEachWinding)
{
    ExportMeshData data = Triangles({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } });
    // (1, 2, 0) and (2, 0, 1) are rotations of (0, 1, 2), so they are the same triangle with the
    // same winding and collapse into one. The reversed (0, 2, 1) below counts as a second
    // triangle.
    data.faces.push_back(Face(1, 2, 0));
    data.faces.push_back(Face(2, 0, 1));
    ASSERT_TRUE(Build(data));
    EXPECT_EQ(mesh.sMesh.nFaceCount, 1u);
    data.faces.push_back(Face(0, 2, 1));
    ASSERT_TRUE(Build(data));
    EXPECT_EQ(mesh.sMesh.nFaceCount, 2u);
}

TEST_F(MeshBuilderTest, DegenerateFacesAreDropped)
{
    // `Triangles` makes only (0, 1, 2) from four positions. Vertex 3 repeats vertex 1's position
    // and is used only by a dropped face, so it is not emitted.
    ExportMeshData data = Triangles({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 0, 0 } });
    data.faces.push_back(Face(0, 1, 3)); /* two corners at one position */
    data.faces.push_back(Face(0, 0, 2)); /* two equal indices */
    data.faces.push_back(Face(0, 1, 9)); /* an index beyond the vertices */
    ASSERT_TRUE(Build(data));
    EXPECT_EQ(mesh.sMesh.nFaceCount, 1u);
    EXPECT_EQ(mesh.sMesh.nVertexCount, 3u);
}

TEST_F(MeshBuilderTest, NoFacesOrOnlyDegenerateFacesLeaveTheRecordEmpty)
{
    ExportMeshData data = Cube();
    for (ExportFace &face : data.faces)
        face.anVertex[2] = face.anVertex[1];
    ASSERT_TRUE(Build(data));
    EXPECT_EQ(mesh.sMesh.nVertexCount, 0u);
    EXPECT_EQ(mesh.sMesh.nUVWCount, 0u);
    EXPECT_EQ(mesh.sMesh.psUVW, nullptr);
    EXPECT_EQ(mesh.sMesh.sVertex.pData, nullptr);
}

TEST_F(MeshBuilderTest, MissingAttributesReadAsZero)
{
    ExportMeshData data = Triangles({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } });
    data.normals = { { 0, 0, 1 } };
    // Corner 0 keeps index -1, corner 1 points at the only normal, and corner 2's index 7 is past
    // the list's end. Only corner 1 gets (0, 0, 1); the others read as zero.
    data.faces[0].anNormal[1] = 0;
    data.faces[0].anNormal[2] = 7;
    ExportMapChannel &channel = data.channels.emplace_back();
    channel.coords = { { 0.5f, 0.5f, 0 } };
    // As with normals, UV index -1 and index 3 (past the single coordinate) both give zero
    // coordinates.
    channel.faces.push_back({ 0, -1, 3 });
    ASSERT_TRUE(Build(data));
    ASSERT_EQ(mesh.vertices.size(), 3u);
    EXPECT_EQ(mesh.vertices[0].normal, (ExportVec3{ 0, 0, 0 }));
    EXPECT_EQ(mesh.vertices[1].normal, (ExportVec3{ 0, 0, 1 }));
    EXPECT_EQ(mesh.vertices[2].normal, (ExportVec3{ 0, 0, 0 }));
    EXPECT_EQ(mesh.vertices[0].uvw[0], (ExportVec3{ 0.5f, 0.5f, 0 }));
    EXPECT_EQ(mesh.vertices[1].uvw[0], (ExportVec3{ 0, 0, 0 }));
    EXPECT_EQ(mesh.vertices[2].uvw[0], (ExportVec3{ 0, 0, 0 }));
}

TEST_F(MeshBuilderTest, ColouredMeshDropsTheColourChannel)
{
    options.exportVertexColor = 1;
    ExportMeshData data = Triangles({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } });
    data.colours = { { 1.0f, 0.5f, 0.0f }, { 2.0f, -1.0f, 0.999f } };
    data.faces[0].anColour[0] = 0;
    data.faces[0].anColour[1] = 1;
    data.faces[0].anColour[2] = 1;
    // Two channels with one coordinate each, and every corner uses it. After colour export, only
    // the second channel (u = 0.25) is left.
    for (float u : { 0.9f, 0.25f }) {
        ExportMapChannel &channel = data.channels.emplace_back();
        channel.coords = { { u, 0, 0 } };
        channel.faces.push_back({ 0, 0, 0 });
    }
    ASSERT_TRUE(Build(data));
    const SHulMesh &s = mesh.sMesh;
    EXPECT_EQ(s.nUVWCount, 1u);
    EXPECT_EQ(reinterpret_cast<const float *>(s.psUVW[0].pData)[0], 0.25f);
    EXPECT_EQ(s.sVtxColours.nComponents, 1u);
    EXPECT_EQ(s.sVtxColours.nStride, 4u);
    const auto *pColours = reinterpret_cast<const uint32_t *>(s.sVtxColours.pData);
    // The expected values show each component scaled to a byte with truncation and clamping, and
    // the top byte zero. (1.0, 0.5, 0.0) gives 0x00FF7F00. (2.0, -1.0, 0.999) gives 0xFF, 0x00 and
    // 0xFE, so 0x00FF00FE.
    EXPECT_EQ(pColours[0], 0x00FF7F00u);
    EXPECT_EQ(pColours[1], 0x00FF00FEu);
}

ExportModifier Skin(std::vector<std::vector<ExportInfluence>> vertices)
{
    ExportModifier skin;
    skin.name = "Skin";
    skin.bIsSkin = true;
    skin.skinKind = "MaxSkin";
    skin.vertices = std::move(vertices);
    return skin;
}

TEST_F(MeshBuilderTest, BoneListsArePaddedToTheLargestVertex)
{
    // Vertex 0 has two influences and vertex 1 has four. Vertex 2 has no entry in the skin.
    const ExportModifier skin =
        Skin({ { { 3, 0.25f }, { 5, 0.75f } }, { { 1, 0.1f }, { 2, 0.2f }, { 3, 0.3f }, { 4, 0.4f } } });
    ASSERT_TRUE(Build(Triangles({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }), &skin));
    const SHulMesh &s = mesh.sMesh;
    EXPECT_EQ(s.sBoneIdx.eType, EZorTDataInt);
    EXPECT_EQ(s.sBoneIdx.nComponents, 4u);
    EXPECT_EQ(s.sBoneIdx.nStride, 16u);
    EXPECT_EQ(s.sBoneWeight.nComponents, 4u);
    const auto *pBones = reinterpret_cast<const int *>(s.sBoneIdx.pData);
    const auto *pWeights = reinterpret_cast<const float *>(s.sBoneWeight.pData);
    // Every vertex is padded to the largest count, 4, with bone -1 and weight 0. Vertex 2 is
    // padding only.
    const int bones[12] = { 3, 5, -1, -1, 1, 2, 3, 4, -1, -1, -1, -1 };
    const float weights[12] = { 0.25f, 0.75f, 0, 0, 0.1f, 0.2f, 0.3f, 0.4f, 0, 0, 0, 0 };
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(pBones[i], bones[i]) << i;
        EXPECT_EQ(pWeights[i], weights[i]) << i;
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(MeshBuilderTest, MoreThanFourInfluencesKeepTheLargestFour)
{
    const ExportModifier skin =
        Skin({ { { 1, 0.05f }, { 2, 0.3f }, { 3, 0.1f }, { 4, 0.2f }, { 5, 0.05f }, { 6, 0.1f } }, { { 7, 1.0f } } });
    ASSERT_TRUE(Build(Triangles({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }), &skin));
    EXPECT_EQ(mesh.sMesh.sBoneIdx.nComponents, 4u);
    const ExportVertex &v = mesh.vertices[0];
    EXPECT_EQ(v.boneIds, (std::vector<int>{ 2, 3, 4, 6 }));
    ASSERT_EQ(v.boneWeights.size(), 4u);
    EXPECT_NEAR(v.boneWeights[0], 0.3f / 0.7f, 1e-6);
    EXPECT_NEAR(v.boneWeights[0] + v.boneWeights[1] + v.boneWeights[2] + v.boneWeights[3], 1.0f, 1e-6);
    EXPECT_EQ(log,
              "Warning: a skinned mesh had 1 vertices with more than 4 bone influences; the 4 largest were kept.\n");
}

/* A strip of triangles (i, i + 1, i + 2) over n vertices on two lines,
 * with a texture channel and a skin of two bones a vertex. */
ExportMeshData SkinnedStrip(int n, ExportModifier &skin)
{
    ExportMeshData data;
    ExportMapChannel &channel = data.channels.emplace_back();
    skin = Skin({});
    for (int i = 0; i < n; ++i) {
        // Even i lie on y = 0 and odd i on y = 1, with x = i / 2, so each triangle (i, i + 1, i +
        // 2) spans both lines.
        data.vertices.push_back({ float(i / 2), float(i % 2), 0 });
        channel.coords.push_back({ float(i / 2) / n, float(i % 2), 0 });
        // Bone ids vary with i (0 to 6 and 7 to 11, 12 distinct), with weights 0.75 and 0.25.
        // Every vertex has exactly two influences.
        skin.vertices.push_back({ { i % 7, 0.75f }, { 7 + i % 5, 0.25f } });
    }
    for (int i = 0; i + 2 < n; ++i) {
        data.faces.push_back(Face(i, i + 1, i + 2));
        channel.faces.push_back({ i, i + 1, i + 2 });
    }
    return data;
}

/* One triangle corner: position, texture coordinates, bones and weights. */
using Corner = std::vector<float>;

// Lays out each source face corner as position, then each channel's coordinates, then (bone,
// weight) pairs, so the result can be compared with `PieceCorners`.
std::vector<Corner> SourceCorners(const ExportMeshData &data, const ExportModifier *pSkin)
{
    std::vector<Corner> corners;
    for (size_t f = 0; f < data.faces.size(); ++f)
        for (int c = 0; c < 3; ++c) {
            const int v = data.faces[f].anVertex[c];
            Corner corner(data.vertices[v].begin(), data.vertices[v].end());
            for (const ExportMapChannel &channel : data.channels)
                corner.insert(corner.end(), channel.coords[channel.faces[f][c]].begin(),
                              channel.coords[channel.faces[f][c]].end());
            if (pSkin)
                for (const ExportInfluence &influence : pSkin->vertices[v])
                    corner.insert(corner.end(), { float(influence.nBone), influence.fWeight });
            corners.push_back(corner);
        }
    return corners;
}

// Builds the same corner layout from a piece's buffers. Every corner is looked up through the
// 16-bit index buffer, and each of the nBones slots contributes a (bone, weight) pair.
std::vector<Corner> PieceCorners(const SHulMesh &s)
{
    std::vector<Corner> corners;
    const auto *pIndices = reinterpret_cast<const uint16_t *>(s.sFaces.pData);
    const auto *pPositions = reinterpret_cast<const float *>(s.sVertex.pData);
    const unsigned int nBones = s.sBoneIdx.nComponents;
    for (unsigned int i = 0; i < 3 * s.nFaceCount; ++i) {
        const unsigned int v = pIndices[i];
        Corner corner(pPositions + 3 * v, pPositions + 3 * v + 3);
        for (unsigned int c = 0; c < s.nUVWCount; ++c) {
            const auto *pUVW = reinterpret_cast<const float *>(s.psUVW[c].pData) + 3 * v;
            corner.insert(corner.end(), pUVW, pUVW + 3);
        }
        for (unsigned int b = 0; b < nBones; ++b)
            corner.insert(corner.end(), { float(reinterpret_cast<const int *>(s.sBoneIdx.pData)[nBones * v + b]),
                                          reinterpret_cast<const float *>(s.sBoneWeight.pData)[nBones * v + b] });
        corners.push_back(corner);
    }
    return corners;
}

struct SplitCase {
    const char *pszName;
    int nVertices;
    bool bSkin;
    int bTangentSpace;
    int nBoneLimit;
    size_t nPieces;
    // With tangent space or bone batches, 21845 triangles × 3 corners = 65535 vertices, which
    // still fits 16-bit indices.
    size_t nMaxTriangles; /* a piece's triangles at most */
};

class MeshSplitTest : public MeshBuilderTest, public ::testing::WithParamInterface<SplitCase> {};

/* Pieces hold every triangle, in order, with all its attributes; each fits
 * 16-bit indices, with room for a vertex per corner where the pipeline may
 * copy vertices. */
TEST_P(MeshSplitTest, PiecesKeepEveryTriangle)
{
    const SplitCase &row = GetParam();
    ExportModifier skin;
    const ExportMeshData data = SkinnedStrip(row.nVertices, skin);
    const ExportModifier *pSkin = row.bSkin ? &skin : nullptr;
    options.bTangentSpace = row.bTangentSpace;
    options.dwBoneLimit = row.nBoneLimit;
    // `BuildMesh` is called directly, not through `Build`, because most rows expect more than one
    // piece.
    ASSERT_TRUE(BuildMesh(pieces, data, pSkin, options, log));
    EXPECT_EQ(pieces.size(), row.nPieces);
    std::vector<Corner> corners;
    for (const ExportMesh &piece : pieces) {
        const SHulMesh &s = piece.sMesh;
        // A piece's largest index is 65535, so it may hold at most 65536 vertices.
        EXPECT_LE(s.nVertexCount, 65536u);
        EXPECT_LE(s.nFaceCount, row.nMaxTriangles);
        EXPECT_EQ(s.nVertexCount, piece.vertices.size());
        EXPECT_EQ(s.nUVWCount, data.channels.size());
        // Two bone slots, since every strip vertex has exactly two influences.
        EXPECT_EQ(s.sBoneIdx.nComponents, pSkin ? 2u : 0u);
        const std::vector<Corner> own = PieceCorners(s);
        corners.insert(corners.end(), own.begin(), own.end());
    }
    // Concatenating the pieces' corners must reproduce the source exactly, which catches dropped,
    // reordered or altered triangles.
    EXPECT_TRUE(corners == SourceCorners(data, pSkin));
    // No vertex has more than four influences, so no warning may be logged.
    EXPECT_TRUE(log.empty()) << log;
}

INSTANTIATE_TEST_SUITE_P(Meshes, MeshSplitTest,
                         ::testing::Values(SplitCase{ "TheMostVerticesAreOneMesh", 65536, false, 0, 8, 1, 65534 },
                                           SplitCase{ "OneVertexMore", 65537, false, 0, 8, 2, 65534 },
                                           SplitCase{ "TangentSpace", 65538, false, 1, 8, 4, 21845 },
                                           SplitCase{ "SkinWithoutBatches", 65538, true, 0, 0, 2, 65534 },
                                           SplitCase{ "SkinWithBatches", 65538, true, 0, 8, 4, 21845 }),
                         [](const ::testing::TestParamInfo<SplitCase> &info) {
                             // The case name becomes the test name's suffix.
                             return std::string(info.param.pszName);
                         });

struct InstanceCase {
    float fOffset;
    int nIndex;
};

class MeshInstanceTest : public MeshBuilderTest, public ::testing::WithParamInterface<InstanceCase> {};

TEST_P(MeshInstanceTest, NearlyEqualMeshesShareOne)
{
    std::vector<ExportMesh> meshes;
    ASSERT_TRUE(Build(Cube()));
    // The first mesh goes into an empty list and gets index 0.
    EXPECT_EQ(AddMesh(meshes, std::move(mesh)), 0);
    ExportMeshData moved = Cube();
    for (ExportVec3 &v : moved.vertices)
        v[0] += GetParam().fOffset;
    ASSERT_TRUE(Build(moved));
    // An offset of 0.00005 still matches the first cube and reuses index 0, while 0.001 makes a
    // new entry at index 1.
    EXPECT_EQ(AddMesh(meshes, std::move(mesh)), GetParam().nIndex);
    EXPECT_EQ(meshes.size(), size_t(GetParam().nIndex + 1));
}

INSTANTIATE_TEST_SUITE_P(Offsets, MeshInstanceTest,
                         ::testing::Values(InstanceCase{ 0.0f, 0 }, InstanceCase{ 0.00005f, 0 },
                                           InstanceCase{ 0.001f, 1 }));

TEST_F(MeshBuilderTest, MeshesDifferingInMaterialOrTrianglesDoNotShare)
{
    std::vector<ExportMesh> meshes;
    ASSERT_TRUE(Build(Cube()));
    AddMesh(meshes, std::move(mesh));
    ExportMeshData other = Cube();
    // A material change on one face is enough to give a new entry.
    other.faces[3].nMaterial = 1;
    ASSERT_TRUE(Build(other));
    EXPECT_EQ(AddMesh(meshes, std::move(mesh)), 1);
    other = Cube();
    // Swapping the two triangles and their UV faces together keeps every corner's attributes. Only
    // the triangle order differs, and that alone gives a new entry.
    std::swap(other.faces[0], other.faces[1]);
    std::swap(other.channels[0].faces[0], other.channels[0].faces[1]);
    ASSERT_TRUE(Build(other));
    EXPECT_EQ(AddMesh(meshes, std::move(mesh)), 2);
}

} // namespace
