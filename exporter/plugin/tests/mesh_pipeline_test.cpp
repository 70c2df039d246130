/*
 * Checks the mesh post-processing applied to BuildMesh output. Each test builds a small mesh into
 * a one-mesh scene and records its triangles, index order and vertex count. It then sets
 * SExportOptions, runs PostProcessMesh (or PostProcessMeshes for the whole scene) and compares the
 * result with that record. Triangles are compared as multisets of canonical corner positions, so
 * reordering and re-indexing pass, while a lost, duplicated or rewound triangle fails. Indices
 * unrolls strips into lists, and Acmr scores an order against a 16-entry FIFO cache.
 */
#include <gtest/gtest.h>

#include <win32sim.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <set>

#include "mesh_builder.h"
#include "mesh_pipeline.h"

namespace {

typedef std::array<float, 3> Position;
typedef std::array<Position, 3> Triangle;

/* A triangle by its corner positions, turned to start at the smallest, so
 * that the same triangle with the same winding always compares equal. */
Triangle Canonical(Triangle t)
{
    // std::min_element uses std::array's lexicographic order (x, then y, then z), and a rotation
    // keeps the cyclic order: (b, c, a) becomes (a, b, c), but the reversed (a, c, b) stays
    // different.
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    return t;
}

/* A grid of n x n quads in the xy plane with one normal and one texture
 * channel; with colours a colour channel comes first. Skinned, each vertex
 * follows the bone of its column pair (x / 2), and the vertices of odd
 * columns a second bone too. */
ExportMeshData Grid(int n, bool bColours)
{
    ExportMeshData data;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            // Vertices are numbered row by row, so vertex (x, y) is y * (n + 1) + x; for n = 2,
            // the vertex at (1, 1) is 4.
            data.vertices.push_back({ float(x), float(y), 0 });
            // Each vertex gets a colour of its own, which the faces' last index triple names by
            // the same vertex numbers.
            data.colours.push_back({ float(x) / n, float(y) / n, 0.5f });
        }
    // One normal serves the whole grid, since every face's normal indices are 0.
    data.normals = { { 0, 0, 1 } };
    // With bColours, the colour channel is channel 0, holding the same values as data.colours, and
    // the UV channel follows it.
    if (bColours)
        data.channels.emplace_back().coords = data.colours;
    ExportMapChannel &uv = data.channels.emplace_back();
    // UVs run from 0 to 1 across the grid, with u following x and v following y; the TangentSpace
    // case relies on this.
    for (const ExportVec3 &v : data.vertices)
        uv.coords.push_back({ v[0] / n, v[1] / n, 0.25f });
    // add appends the same corner triple to data.faces and to every channel, keeping channel faces
    // in step; all channels must exist before the first call.
    auto add = [&](int a, int b, int c) {
        data.faces.push_back({ { a, b, c }, 0, { 0, 0, 0 }, { a, b, c } });
        for (ExportMapChannel &channel : data.channels)
            channel.faces.push_back({ a, b, c });
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // For the quad at (x, y), a and b are its lower corners and c and d its upper ones;
            // with n = 2 and x = y = 0, they are 0, 1, 3 and 4.
            const int a = y * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            // Both triangles run counter-clockwise seen from +z, matching the normal (0, 0, 1).
            add(a, b, d);
            add(a, d, c);
        }
    return data;
}

/* Two columns of n quads over three columns of vertices whose bones are
 * 0, 1 and 2. The right column's triangles start at their right corner,
 * so its batch lists bone 2 before bone 1 and the middle vertices keep
 * local bone 1 in both batches: the batches share those vertices. */
ExportMeshData Ribbon(int n)
{
    ExportMeshData data;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= 2; ++x)
            data.vertices.push_back({ float(x), float(y), 0 });
    data.normals = { { 0, 0, 1 } };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < 2; ++x) {
            // Rows hold three vertices, so vertex (x, y) is y * 3 + x; RibbonSkin and
            // BatchOrderTest use the same numbering.
            const int a = y * 3 + x, b = a + 1, c = a + 3, d = c + 1;
            // corners[0] is Grid's order, while corners[1] rotates each triangle of the right-hand
            // quad to start at b or d, keeping its winding.
            const int corners[2][2][3] = { { { a, b, d }, { a, d, c } }, { { b, d, a }, { d, c, a } } };
            for (const auto &t : corners[x])
                data.faces.push_back({ { t[0], t[1], t[2] }, 0, { 0, 0, 0 }, { -1, -1, -1 } });
        }
    return data;
}

ExportModifier RibbonSkin(int n)
{
    // Influence lists follow Ribbon's vertex numbering: vertex y * 3 + x has weight 1 on bone x,
    // so the three columns use bones 0, 1 and 2.
    ExportModifier skin{ "Skin", true, "MaxSkin", {} };
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= 2; ++x)
            skin.vertices.push_back({ { x, 1.0f } });
    return skin;
}

/* The triangles' indices in list order, also from strips. */
std::vector<unsigned> Indices(const SHulMesh &mesh)
{
    // ZorTMeshIndexCount gives the number of entries, which are read as uint16_t values.
    std::vector<unsigned> strip(ZorTMeshIndexCount(&mesh));
    for (size_t i = 0; i < strip.size(); ++i)
        strip[i] = reinterpret_cast<const uint16_t *>(mesh.sFaces.pData)[i];
    if (mesh.nStripCount == 0)
        return strip;
    std::vector<unsigned> list;
    size_t nStart = 0;
    // A strip of L triangles takes L + 2 indices, with triangle t using entries t to t + 2. Odd
    // triangles swap their first two entries, so all keep the first one's winding: strip 0 1 2 3
    // gives (0, 1, 2) and then (2, 1, 3).
    for (unsigned s = 0; s < mesh.nStripCount; ++s) {
        for (unsigned t = 0; t < mesh.pnStripLength[s]; ++t) {
            const unsigned *v = &strip[nStart + t];
            list.insert(list.end(), { v[t % 2], v[1 - t % 2], v[2] });
        }
        // Strips are stored back to back, so the next one starts L + 2 entries later.
        nStart += mesh.pnStripLength[s] + 2;
    }
    return list;
}

/* Positions of the vertices that the triangles name, read from the
 * separate float positions; de-indexed meshes list them in order. */
std::multiset<Triangle> Triangles(const SHulMesh &mesh)
{
    // Positions are read as packed three-float records, so the mesh must still hold float
    // positions at a 12-byte stride.
    const auto *pPositions = reinterpret_cast<const float *>(mesh.sVertex.pData);
    std::vector<unsigned> indices;
    // Without an index buffer, the vertices themselves are the corners: in order, three at a time
    // for lists, or numbered the way Indices unrolls strips.
    if (mesh.sFaces.pData)
        indices = Indices(mesh);
    else if (mesh.nStripCount == 0)
        for (unsigned i = 0; i < mesh.nVertexCount; ++i)
            indices.push_back(i);
    else
        for (unsigned s = 0, nStart = 0; s < mesh.nStripCount; nStart += mesh.pnStripLength[s++] + 2)
            for (unsigned t = 0; t < mesh.pnStripLength[s]; ++t)
                indices.insert(indices.end(), { nStart + t + t % 2, nStart + t + 1 - t % 2, nStart + t + 2 });
    std::multiset<Triangle> triangles;
    // One or two trailing indices that make no full triangle are ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Triangle t;
        for (int c = 0; c < 3; ++c)
            std::copy_n(pPositions + 3 * indices[i + c], 3, t[c].begin());
        // A multiset keeps duplicates, so a triangle emitted twice or dropped changes the
        // comparison.
        triangles.insert(Canonical(t));
    }
    return triangles;
}

/* Misses of a 16-entry FIFO vertex cache per triangle. */
float Acmr(const std::vector<unsigned> &indices)
{
    // A hit leaves the queue as it is; only a miss pushes the vertex and, past 16 entries, evicts
    // the oldest.
    std::deque<unsigned> cache;
    int nMisses = 0;
    for (unsigned v : indices)
        if (std::find(cache.begin(), cache.end(), v) == cache.end()) {
            ++nMisses;
            cache.push_back(v);
            if (cache.size() > 16)
                cache.pop_front();
        }
    // The result is misses per triangle: 6 misses over 4 triangles give 1.5. A vertex's first use
    // always misses, so no order scores below vertices divided by triangles.
    return float(nMisses) / float(indices.size() / 3);
}

/* What a mesh was before the pipeline. */
struct SBuilt {
    // Build fills this straight after BuildMesh, before any option is applied, and each check
    // compares against it.
    std::multiset<Triangle> triangles;
    std::vector<unsigned> indices;
    unsigned nVertices = 0;
};

/* One built mesh, held in a scene so that it is released whatever layout
 * the pipeline leaves it in. */
class MeshPipelineTest : public ::testing::Test {
protected:
    // Clearing win32sim's records makes each message-box check see only what this test showed.
    void SetUp() override { win32sim::Reset(); }
    // Every mesh a test builds or assembles by hand sits in scene, so this call runs on it
    // whatever its layout.
    void TearDown() override { scene.Release(); }

    SHulMesh &Build(const ExportMeshData &data, const ExportModifier *pSkin = nullptr)
    {
        // These options steer only BuildMesh; the pipeline later runs with the member options,
        // which a test sets between Build and PostProcessMesh.
        SExportOptions buildOptions;
        buildOptions.exportVertexColor = 1;
        buildOptions.exportSkin = pSkin != nullptr;
        std::vector<ExportMesh> pieces;
        std::string log;
        // Both checks are non-fatal, so on failure the test continues, and pieces.at(0) throws if
        // nothing was built.
        EXPECT_TRUE(BuildMesh(pieces, data, pSkin, buildOptions, log));
        EXPECT_EQ(pieces.size(), 1u);
        scene.nMeshCount = 1;
        scene.psMeshes = static_cast<SHulMesh *>(std::calloc(1, sizeof(SHulMesh)));
        // std::exchange moves the built SHulMesh into the scene and leaves an empty one in the
        // piece, so from here on the arrays are reached only through the scene.
        scene.psMeshes[0] = std::exchange(pieces.at(0).sMesh, SHulMesh{});
        // The record is taken from the scene's copy before any post-processing.
        built = { Triangles(scene.psMeshes[0]), Indices(scene.psMeshes[0]), scene.psMeshes[0].nVertexCount };
        return scene.psMeshes[0];
    }

    ZorTModelHul scene{};
    SExportOptions options;
    SBuilt built;
};

// Compares the three layout fields of one attribute; pData is not examined.
void ExpectData(const CHulData &data, EZorTDataType eType, unsigned nComponents, unsigned nStride)
{
    EXPECT_EQ(data.eType, eType);
    EXPECT_EQ(data.nComponents, nComponents);
    EXPECT_EQ(data.nStride, nStride);
}

// set edits the options before PostProcessMesh; check receives the processed mesh and the record
// that Build took.
struct OptionCase {
    const char *name;
    std::function<void(SExportOptions &)> set;
    std::function<void(const SHulMesh &, const SBuilt &)> check;
};

class PipelineOptionTest : public MeshPipelineTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(PipelineOptionTest, GivesItsLayout)
{
    // A 6 x 6 grid with colours gives 49 vertices, 72 triangles and two mapping channels, the
    // first being colours.
    SHulMesh &mesh = Build(Grid(6, true));
    GetParam().set(options);
    PostProcessMesh(options, mesh);
    GetParam().check(mesh, built);
    EXPECT_TRUE(win32sim::MessageBoxes().empty());
}

/* Separate arrays of the default types: the UVW channel keeps x and y. */
void ExpectSeparateDefaults(const SHulMesh &mesh)
{
    EXPECT_EQ(mesh.pInterleaved, nullptr);
    ExpectData(mesh.sVertex, EZorTDataFloat, 3, 12);
    ExpectData(mesh.sNormals, EZorTDataFloat, 3, 12);
    ExpectData(mesh.sVtxColours, EZorTDataARGB, 1, 4);
    // Grid(6, true) supplies two mapping channels, yet one UVW array is expected.
    ASSERT_EQ(mesh.nUVWCount, 1u);
    ExpectData(mesh.psUVW[0], EZorTDataFloat, 2, 8);
    EXPECT_EQ(mesh.sTangents.pData, nullptr);
    EXPECT_EQ(mesh.sBatches.nBatchCount, 0u);
}

const OptionCase kOptionCases[] = {
    { "Defaults", [](SExportOptions &) {},
      [](const SHulMesh &mesh, const SBuilt &before) {
          ExpectSeparateDefaults(mesh);
          // With no option set, the index order and vertex count stay as BuildMesh produced them.
          EXPECT_EQ(Indices(mesh), before.indices);
          EXPECT_EQ(mesh.nVertexCount, before.nVertices);
          EXPECT_EQ(mesh.nStripCount, 0u);
      } },
    { "Interleaved", [](SExportOptions &o) { o.bInterleaved = 1; },
      [](const SHulMesh &mesh, const SBuilt &) {
          ASSERT_NE(mesh.pInterleaved, nullptr);
          // Each vertex takes 36 bytes: 12 for the position, 12 for the normal, 4 for the ARGB
          // colour and 8 for the two-float UV, in that order.
          EXPECT_EQ(mesh.sVertex.nStride, 36u);
          EXPECT_EQ(ZorTDataOffset(&mesh.sVertex), 0u);
          EXPECT_EQ(ZorTDataOffset(&mesh.sNormals), 12u);
          EXPECT_EQ(ZorTDataOffset(&mesh.sVtxColours), 24u);
          EXPECT_EQ(ZorTDataOffset(&mesh.psUVW[0]), 28u);
          EXPECT_EQ(mesh.psUVW[0].nStride, 36u);
      } },
    { "Dec3nPositionInterleaved",
      [](SExportOptions &o) {
          o.bInterleaved = 1;
          o.sVcOptPos.eType = EZorTDataDec3N;
      },
      [](const SHulMesh &mesh, const SBuilt &) {
          // Packing the position into one 4-byte value shrinks the record from 36 to 28 bytes and
          // moves the normal to offset 4.
          ExpectData(mesh.sVertex, EZorTDataDec3N, 1, 28);
          EXPECT_EQ(ZorTDataOffset(&mesh.sVertex), 0u);
          EXPECT_EQ(ZorTDataOffset(&mesh.sNormals), 4u);
      } },
    { "NormalAsOneShort",
      [](SExportOptions &o) {
          // Only the resulting normal layout is checked: one short component at a 2-byte stride.
          o.sVcOptNor = { EZorTDataShort, 0x81 };
          o.sVcOptCol = { EZorTDataARGB, 0x0F };
      },
      [](const SHulMesh &mesh, const SBuilt &) { ExpectData(mesh.sNormals, EZorTDataShort, 1, 2); } },
    { "DeIndexed", [](SExportOptions &o) { o.bIndexed = 0; },
      [](const SHulMesh &mesh, const SBuilt &before) {
          EXPECT_EQ(mesh.sFaces.pData, nullptr);
          // Each triangle gets three vertices of its own, so 72 triangles give 216 vertices.
          EXPECT_EQ(mesh.nVertexCount, 3 * mesh.nFaceCount);
          EXPECT_EQ(Triangles(mesh), before.triangles);
      } },
    { "Strips", [](SExportOptions &o) { o.ePrimType = 1; },
      [](const SHulMesh &mesh, const SBuilt &before) {
          // Strip lengths count triangles, so they must add up to nFaceCount.
          ASSERT_GT(mesh.nStripCount, 0u);
          unsigned nTriangles = 0;
          for (unsigned s = 0; s < mesh.nStripCount; ++s)
              nTriangles += mesh.pnStripLength[s];
          EXPECT_EQ(nTriangles, mesh.nFaceCount);
          EXPECT_EQ(Triangles(mesh), before.triangles);
      } },
    { "DeIndexedStrips",
      [](SExportOptions &o) {
          o.ePrimType = 1;
          o.bIndexed = 0;
      },
      [](const SHulMesh &mesh, const SBuilt &before) {
          EXPECT_EQ(mesh.sFaces.pData, nullptr);
          ASSERT_GT(mesh.nStripCount, 0u);
          unsigned nIndices = 0;
          for (unsigned s = 0; s < mesh.nStripCount; ++s)
              nIndices += mesh.pnStripLength[s] + 2;
          // De-indexed strips store each strip's L + 2 corners as vertices, so the vertex count
          // equals the sum of those.
          EXPECT_EQ(mesh.nVertexCount, nIndices);
          EXPECT_EQ(Triangles(mesh), before.triangles);
      } },
    { "TangentSpace", [](SExportOptions &o) { o.bTangentSpace = 1; },
      [](const SHulMesh &mesh, const SBuilt &) {
          ExpectData(mesh.sTangents, EZorTDataFloat, 3, 12);
          ExpectData(mesh.sBinormals, EZorTDataFloat, 3, 12);
          const float *pTangent = reinterpret_cast<const float *>(mesh.sTangents.pData);
          EXPECT_NEAR(pTangent[0], 1.0f, 1e-5f); /* u runs along x */
      } },
    { "SortVertices", [](SExportOptions &o) { o.bSortVtx = 1; },
      [](const SHulMesh &mesh, const SBuilt &before) {
          EXPECT_EQ(Indices(mesh)[0], 0u);
          EXPECT_EQ(Triangles(mesh), before.triangles);
      } },
};

// Each case's name becomes the test name unchanged, so it must be letters and digits only.
INSTANTIATE_TEST_SUITE_P(Options, PipelineOptionTest, ::testing::ValuesIn(kOptionCases),
                         [](const auto &info) { return std::string(info.param.name); });

/* Every triangle once with its winding, and no worse for the cache. */
class TriangleOrderTest : public MeshPipelineTest, public ::testing::WithParamInterface<int> {};

TEST_P(TriangleOrderTest, KeepsEveryTriangleAndItsWinding)
{
    // A 12 x 12 grid gives 169 vertices and 288 triangles.
    SHulMesh &mesh = Build(Grid(12, false));
    options.eTriSort = GetParam();
    PostProcessMesh(options, mesh);
    EXPECT_EQ(Triangles(mesh), built.triangles);
    // Every sort must change the order, so a sort that leaves the built order alone fails.
    EXPECT_NE(Indices(mesh), built.indices);
    // Sort 3 need only keep the triangles and change the order; sorts 1 and 2 must also not raise
    // the misses per triangle.
    if (GetParam() != 3) {
        EXPECT_LE(Acmr(Indices(mesh)), Acmr(built.indices));
    }
}

INSTANTIATE_TEST_SUITE_P(Sorts, TriangleOrderTest, ::testing::Values(1, 2, 3));

TEST_F(MeshPipelineTest, TangentSpaceWithoutTextureCoordinatesDoesNothing)
{
    ExportMeshData data = Grid(2, false);
    // Clearing the channels after Grid removes both the UVs and the channel faces, leaving no
    // texture coordinates at all.
    data.channels.clear();
    SHulMesh &mesh = Build(data);
    options.bTangentSpace = 1;
    PostProcessMesh(options, mesh);
    EXPECT_EQ(mesh.sTangents.pData, nullptr);
    EXPECT_EQ(mesh.sTangents.nComponents, 0u);
    EXPECT_TRUE(win32sim::MessageBoxes().empty());
}

/* Reordering a batched mesh keeps every triangle in its batch: the bones
 * its vertices name through the batch's bone list are those they had. */
struct BatchCase {
    int eTriSort;
    int ePrimType;
};

class BatchOrderTest : public MeshPipelineTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(BatchOrderTest, TrianglesStayWithTheirBones)
{
    const int n = 16;
    // The skin must outlive Build, which reads it, and the checks below, which compare against it.
    const ExportModifier skin = RibbonSkin(n);
    SHulMesh &mesh = Build(Ribbon(n), &skin);
    // Two bones per batch cannot hold all three bones, so the ribbon has to split into two
    // batches.
    options.dwBoneLimit = 2;
    options.eTriSort = GetParam().eTriSort;
    options.ePrimType = GetParam().ePrimType;
    PostProcessMesh(options, mesh);

    const CHulSkinBatches &batches = mesh.sBatches;
    ASSERT_EQ(batches.nBatchCount, 2u);
    // Ribbon has 3 * (n + 1) = 51 vertices; 102 would mean every vertex copied into both batches,
    // so a smaller count shows that batches share vertices.
    ASSERT_LT(mesh.nVertexCount, 3u * (n + 1) * 2);

    EXPECT_EQ(Triangles(mesh), built.triangles);
    const std::vector<unsigned> indices = Indices(mesh);
    const auto *pPositions = reinterpret_cast<const float *>(mesh.sVertex.pData);
    const auto *pBones = reinterpret_cast<const int *>(mesh.sBoneIdx.pData);
    const auto *pWeights = reinterpret_cast<const float *>(mesh.sBoneWeight.pData);
    const unsigned nPerVertex = mesh.sBoneIdx.nComponents;
    for (unsigned k = 0; k < batches.nBatchCount; ++k) {
        // Batch k covers triangles from its offset up to the next batch's offset; the last batch
        // runs up to nFaceCount.
        const unsigned nEnd = k + 1 < batches.nBatchCount ? unsigned(batches.pnBatchOffset[k + 1]) : mesh.nFaceCount;
        for (unsigned t = unsigned(batches.pnBatchOffset[k]); t < nEnd; ++t)
            for (int c = 0; c < 3; ++c) {
                const unsigned v = indices[3 * t + c];
                const std::vector<ExportInfluence> &expected =
                    skin.vertices[size_t(pPositions[3 * v + 1]) * 3 + size_t(pPositions[3 * v])];
                for (unsigned b = 0; b < nPerVertex && b < expected.size(); ++b) {
                    ASSERT_GT(pWeights[nPerVertex * v + b], 0.0f);
                    // Bone indices are local to the batch; through pnBatches, a row of
                    // nBatchBoneMax entries per batch, they must lead back to the vertex's
                    // original bone.
                    const int nLocal = pBones[nPerVertex * v + b];
                    ASSERT_LT(nLocal, batches.pnBatchBoneCnt[k]);
                    EXPECT_EQ(batches.pnBatches[k * batches.nBatchBoneMax + nLocal], expected[b].nBone)
                        << "triangle " << t << " of batch " << k;
                }
            }
    }
    // Strip starts are counted in triangles, the unit of pnBatchOffset, so a strip that ran across
    // a batch boundary would leave a batch offset outside the set.
    if (mesh.nStripCount > 0) {
        /* Each batch starts a strip. */
        std::set<unsigned> starts;
        unsigned nTriangles = 0;
        for (unsigned s = 0; s < mesh.nStripCount; nTriangles += mesh.pnStripLength[s++])
            starts.insert(nTriangles);
        for (unsigned k = 0; k < batches.nBatchCount; ++k)
            EXPECT_TRUE(starts.count(unsigned(batches.pnBatchOffset[k]))) << "batch " << k;
    }
}

// Sort 0 with strips checks strips on their own; each sort also runs with lists, and sorts 1 and 3
// with strips, in names such as Sort3Strips.
INSTANTIATE_TEST_SUITE_P(Orders, BatchOrderTest,
                         ::testing::Values(BatchCase{ 0, 1 }, BatchCase{ 1, 0 }, BatchCase{ 2, 0 }, BatchCase{ 3, 0 },
                                           BatchCase{ 3, 1 }, BatchCase{ 1, 1 }),
                         [](const auto &info) {
                             return "Sort" + std::to_string(info.param.eTriSort) +
                                    (info.param.ePrimType ? "Strips" : "List");
                         });

/* Meshes that the optimisers refuse (more vertices than 16-bit indices
 * reach) keep their order. */
TEST_F(MeshPipelineTest, AFailedOptimiserLeavesTheMeshAsItWas)
{
    // 70000 is beyond 65535, the largest 16-bit index, although the two faces use only vertices 0
    // to 3.
    const unsigned nVertices = 70000;
    scene.nMeshCount = 1;
    scene.psMeshes = static_cast<SHulMesh *>(std::calloc(1, sizeof(SHulMesh)));
    SHulMesh &mesh = scene.psMeshes[0];
    mesh.nVertexCount = nVertices;
    mesh.nFaceCount = 2;
    // Coordinate i holds the value i, so any reordering of vertices would show in the sampled
    // values.
    auto *pPositions = static_cast<float *>(std::malloc(nVertices * 12));
    for (unsigned i = 0; i < 3 * nVertices; ++i)
        pPositions[i] = float(i);
    mesh.sVertex = { EZorTDataFloat, 3, 12, reinterpret_cast<unsigned char *>(pPositions) };
    const uint16_t faces[] = { 3, 2, 1, 1, 2, 0 };
    mesh.sFaces = { EZorTDataUShort, 1, 2, static_cast<unsigned char *>(std::malloc(sizeof faces)) };
    std::memcpy(mesh.sFaces.pData, faces, sizeof faces);

    // A triangle sort and a vertex sort are both requested, and neither may change the faces or
    // the positions.
    options.eTriSort = 2;
    options.bSortVtx = 1;
    PostProcessMesh(options, mesh);
    EXPECT_EQ(std::memcmp(mesh.sFaces.pData, faces, sizeof faces), 0);
    const auto *pAfter = reinterpret_cast<const float *>(mesh.sVertex.pData);
    // Every 997th of the 210000 coordinates is sampled, 211 in all.
    for (unsigned i = 0; i < 3 * nVertices; i += 997)
        ASSERT_EQ(pAfter[i], float(i));
}

TEST_F(MeshPipelineTest, FixedPointConvertsTheSceneButNotTheVertices)
{
    // Grid(1, false) is one quad with vertices (0,0), (1,0), (0,1) and (1,1), so float 3 is vertex
    // 1's x, 1.0.
    Build(Grid(1, false));
    scene.nNodeCount = 1;
    scene.psNodes = static_cast<SHulNode *>(std::calloc(1, sizeof(SHulNode)));
    scene.psNodes[0].afPosition[0] = 1.5f;
    scene.afAmbient[1] = 0.25f;
    options.bFixedPoint = 1;
    // The fixed-point conversion is checked through PostProcessMeshes, which works on the whole
    // scene rather than one mesh.
    PostProcessMeshes(scene, options);
    EXPECT_TRUE(scene.nFlags & HUL_SCENE_FIXED_POINT);
    int32_t nFixed;
    std::memcpy(&nFixed, &scene.psNodes[0].afPosition[0], 4);
    // 16.16 fixed point scales by 65536: 1.5 becomes 98304 (0x18000) and 0.25 becomes 16384
    // (0x4000). memcpy reads the stored bits back as an integer.
    EXPECT_EQ(nFixed, 0x18000);
    std::memcpy(&nFixed, &scene.afAmbient[1], 4);
    EXPECT_EQ(nFixed, 0x4000);
    EXPECT_EQ(reinterpret_cast<const float *>(scene.psMeshes[0].sVertex.pData)[3], 1.0f);
}

} // namespace
