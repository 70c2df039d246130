/*
 * Drives IGameExporter::DoExport against the maxsim scene and the win32sim window simulation, then
 * checks the written files, message boxes, dialogs, progress events and shell executions.
 * ExportOperationTest attaches the DLL once per suite; for each test it resets both simulations
 * and redirects the configuration folder. Scene builders add a triangle with a helper, or a grid
 * (optionally skinned), to the simulated world before Export runs. Most tests load the written
 * file back and compare triangles as multisets keyed by rotation, so reordering, stripping or
 * splitting still matches, while reversed winding does not.
 */
#include <gtest/gtest.h>

#include <maxsim.h>
#include <shellapi.h>
#include <win32sim.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "igame_exporter.h"

// The plug-in's entry point, called directly so its process-attach work runs as it would when the
// host loads it.
extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, ULONG ulReason, LPVOID pReserved);

namespace {

std::string ReadFile(const std::string &path)
{
    // Binary mode, so files compare byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/* Exports the in-memory scene with the newest build, as 3ds Max does, with
 * the configuration folder in a folder of the test's own. */
class ExportOperationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The DLL attach runs once for the suite, after a reset, so it starts from a clean
        // simulated host.
        maxsim::Reset();
        DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr);
    }

    void SetUp() override
    {
        maxsim::Reset();
        win32sim::Reset();
        folder = testing::TempDir() + "export_operation_" + std::to_string(getpid());
        // Clears a folder left behind by an earlier run with the same process id.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        maxsim::SetPluginConfigFolder(folder);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        maxsim::Reset();
    }

    int Export(const std::string &name, BOOL bSuppressPrompts = TRUE, DWORD dwOptions = 0)
    {
        // The last g_asIGameBuilds entry is the newest build. Prompts are suppressed by default so
        // no dialog script is needed, and dwOptions carries flags such as SCENE_EXPORT_SELECTED.
        IGameExporter exporter(g_asIGameBuilds[kIGameBuildCount - 1]);
        return exporter.DoExport(Path(name).c_str(), &expInterface, GetCOREInterface(), bSuppressPrompts, dwOptions);
    }

    std::string Path(const std::string &name) const { return folder + "/" + name; }
    std::string Config() const { return Path("ZorMAXExport.cfg"); }
    void WriteConfig(const std::string &text) const { std::ofstream(Config()) << text; }

    /* One triangle with normals and a texture channel, and a helper one
     * unit along each axis under it. */
    void AddTriangleScene()
    {
        maxsim::Node &node = world.AddNode("Tri", IGameObject::IGAME_MESH);
        maxsim::Mesh &mesh = node.mesh;
        mesh.verts = { { 0, 0, 0 }, { 2, 0, 0 }, { 0, 2, 0 } };
        mesh.normals = { { 0, 0, 1 } };
        // All three corners use normal 0, so the written mesh repeats (0,0,1) three times, as the
        // golden normals show.
        mesh.faces = { { { 0, 1, 2 }, { 0, 0, 0 }, { 0, 0, 0 }, 0 } };
        maxsim::MapChannel &channel = mesh.channels.emplace_back();
        // Texture vertices are the positions halved, giving the uvs (0,0), (1,0) and (0,1) in the
        // golden file.
        channel.verts = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };
        channel.faces = { { 0, 1, 2 } };
        maxsim::Node &dummy = world.AddNode("Dummy", IGameObject::IGAME_HELPER, &node);
        // A pure translation; with Tri at the origin, the helper's written position is (1, 2, 3).
        dummy.SetWorldTM(TransMatrix({ 1, 2, 3 }));
        // The ambient colour read through the host interface, expected in afAmbient.
        maxsim::SetAmbient({ 0.25f, 0.5f, 0.75f });
    }

    /* A grid of n x n quads listed column by column, with a texture
     * channel; with bones, a skin of two of them a vertex, which change
     * along x. */
    void AddGrid(int n, int nBones = 0)
    {
        // Bones are added before the grid so the grid is the last node, which ComesBackWhole
        // relies on through world.nodes.back().
        std::vector<int> bones;
        for (int b = 0; b < nBones; ++b)
            bones.push_back(world.AddNode("Bone" + std::to_string(b), IGameObject::IGAME_BONE).nId);
        maxsim::Node &node = world.AddNode("Grid", IGameObject::IGAME_MESH);
        maxsim::Mesh &mesh = node.mesh;
        maxsim::MapChannel &channel = mesh.channels.emplace_back();
        maxsim::Modifier *pSkin = nullptr;
        if (nBones > 0) {
            pSkin = &node.modifiers.emplace_back();
            *pSkin = { "Skin", true, IGameSkin::IGAME_SKIN, {} };
        }
        // Vertices are laid row by row at index y*(n+1)+x, with position (x, y) and texture
        // coordinate (x/n, y/n).
        for (int y = 0; y <= n; ++y)
            for (int x = 0; x <= n; ++x) {
                mesh.verts.push_back(Point3(float(x), float(y), 0));
                channel.verts.push_back(Point3(float(x) / n, float(y) / n, 0));
                if (pSkin) {
                    // The first bone steps with x as nBone = x*(nBones-1)/n; for example, n=260,
                    // 12 bones and x=130 give 130*11/260 = 5. The second bone is the next one,
                    // wrapping to bone 0 after the last, and the weights are 0.75 and 0.25.
                    const int nBone = x * (nBones - 1) / n;
                    pSkin->vertices.push_back({ IGameSkin::IGAME_RIGID_BLENDED,
                                                { { bones[nBone], 0.75f }, { bones[(nBone + 1) % nBones], 0.25f } } });
                }
            }
        mesh.normals = { { 0, 0, 1 } };
        // Faces are emitted column by column (outer loop over x), against the row-major vertex
        // order. Each quad with a=(x,y), b=(x+1,y), c=(x,y+1) and d=(x+1,y+1) splits into a,b,d
        // and a,d,c; for example, n=10, x=0, y=1 gives a=11, b=12, c=22, d=23.
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                const DWORD a = DWORD(y * (n + 1) + x), b = a + 1, c = a + n + 1, d = c + 1;
                mesh.faces.push_back({ { a, b, d }, { 0, 0, 0 }, { 0, 0, 0 }, 0 });
                mesh.faces.push_back({ { a, d, c }, { 0, 0, 0 }, { 0, 0, 0 }, 0 });
                channel.faces.push_back({ a, b, d });
                channel.faces.push_back({ a, d, c });
            }
    }

    bool Shown(const std::string &caption) const
    {
        // True if any recorded message box had exactly this caption.
        for (const win32sim::MessageBoxRecord &box : win32sim::MessageBoxes())
            if (box.caption == caption)
                return true;
        return false;
    }

    maxsim::Scene &world = maxsim::TheScene();
    ExpInterface expInterface;
    std::string folder;
};

/* The scene as the default options must write it, record by record. */
TEST_F(ExportOperationTest, DefaultExportWritesTheGoldenFile)
{
    AddTriangleScene();
    ASSERT_EQ(Export("scene.hul"), IMPEXP_SUCCESS);

    // Expected streams, with each corner repeating the single normal.
    const float positions[] = { 0, 0, 0, 2, 0, 0, 0, 2, 0 };
    const float normals[] = { 0, 0, 1, 0, 0, 1, 0, 0, 1 };
    const float uvs[] = { 0, 0, 1, 0, 0, 1 };
    const uint16_t faces[] = { 0, 1, 2 };
    // Heap copies, so golden owns every buffer it is given and golden.Release() can drop them all
    // at the end.
    auto copy = [](const void *pData, size_t nBytes) {
        auto *p = static_cast<unsigned char *>(std::malloc(nBytes));
        std::memcpy(p, pData, nBytes);
        return p;
    };
    ZorTModelHul golden{};
    golden.afAmbient[0] = 0.25f;
    golden.afAmbient[1] = 0.5f;
    golden.afAmbient[2] = 0.75f;
    golden.nMeshCount = 1;
    golden.psMeshes = static_cast<SHulMesh *>(std::calloc(1, sizeof(SHulMesh)));
    SHulMesh &mesh = golden.psMeshes[0];
    mesh.nVertexCount = 3;
    mesh.nFaceCount = 1;
    mesh.nUVWCount = 1;
    // Three vertices are written with 16-bit indices (stride 2). Positions and normals are three
    // floats (stride 12) and texture coordinates two (stride 8), while unused streams are written
    // empty but keep their types.
    mesh.sFaces = { EZorTDataUShort, 1, 2, copy(faces, sizeof faces) };
    mesh.sVertex = { EZorTDataFloat, 3, 12, copy(positions, sizeof positions) };
    mesh.sNormals = { EZorTDataFloat, 3, 12, copy(normals, sizeof normals) };
    mesh.sTangents = mesh.sBinormals = { EZorTDataFloat, 0, 0, nullptr };
    mesh.psUVW = static_cast<CHulData *>(std::calloc(1, sizeof(CHulData)));
    mesh.psUVW[0] = { EZorTDataFloat, 2, 8, copy(uvs, sizeof uvs) };
    mesh.sVtxColours = { EZorTDataARGB, 0, 0, nullptr };
    mesh.sBoneIdx = { EZorTDataInt, 0, 0, nullptr };
    mesh.sBoneWeight = { EZorTDataFloat, 0, 0, nullptr };
    golden.nNodeCount = 2;
    golden.nMeshNodeCount = 1;
    golden.psNodes = static_cast<SHulNode *>(std::calloc(2, sizeof(SHulNode)));
    const char *names[] = { "Tri", "Dummy" };
    for (int i = 0; i < 2; ++i) {
        SHulNode &node = golden.psNodes[i];
        // Tri is object 0 with no parent; Dummy has no object and Tri (node 0) as its parent.
        // Neither has a material, and both have identity rotation (w=1) and unit scale.
        node.nObject = i == 0 ? 0 : -1;
        node.pszName = reinterpret_cast<char *>(copy(names[i], std::strlen(names[i]) + 1));
        node.nMaterial = -1;
        node.nParent = i == 0 ? -1 : 0;
        node.afRotation[3] = 1;
        node.afScale[0] = node.afScale[1] = node.afScale[2] = 1;
    }
    golden.psNodes[1].afPosition[0] = 1;
    golden.psNodes[1].afPosition[1] = 2;
    golden.psNodes[1].afPosition[2] = 3;
    std::string options;
    // The file embeds the default options text, and the export also saves that same text as the
    // configuration file.
    WriteOptionsText(SExportOptions(), options);
    ASSERT_TRUE(golden.SaveBinary(Path("golden.hul").c_str(), options.c_str()));
    golden.Release();

    EXPECT_EQ(ReadFile(Path("scene.hul")), ReadFile(Path("golden.hul")));
    EXPECT_EQ(ReadFile(Config()), options);
}

typedef std::array<float, 6> Corners;

/* Where meshoptimizer decides the order: every triangle once with its
 * winding, and the cache no worse than in the scene's own order. */
TEST_F(ExportOperationTest, CacheOrdersKeepEveryTriangle)
{
    const int n = 10;
    AddGrid(n);
    // eTriSort=2 together with bSortVtx=1 lets both the triangle and the vertex order change.
    WriteConfig("eTriSort=2\nbSortVtx=1\n");
    ASSERT_EQ(Export("grid.hul"), IMPEXP_SUCCESS);

    ZorTModelHul model{};
    ASSERT_TRUE(model.LoadBinary(Path("grid.hul").c_str(), nullptr, 0));
    ASSERT_EQ(model.nMeshCount, 1u);
    const SHulMesh &mesh = model.psMeshes[0];
    const auto *pIndices = reinterpret_cast<const uint16_t *>(mesh.sFaces.pData);
    const auto *pPositions = reinterpret_cast<const float *>(mesh.sVertex.pData);
    // Canonical key of a triangle: its corners as (x, y), rotated so the smallest comes first. The
    // rotation keeps the cyclic order and hence the winding, so a reversed triangle gives a
    // different key.
    auto triangle = [&](const unsigned *v) {
        std::array<std::array<float, 2>, 3> t;
        for (int c = 0; c < 3; ++c)
            t[c] = { pPositions[3 * v[c]], pPositions[3 * v[c] + 1] };
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        return Corners{ t[0][0], t[0][1], t[1][0], t[1][1], t[2][0], t[2][1] };
    };
    std::multiset<Corners> exported, expected;
    std::vector<unsigned> indices(pIndices, pIndices + 3 * mesh.nFaceCount);
    for (unsigned f = 0; f < mesh.nFaceCount; ++f)
        exported.insert(triangle(&indices[3 * f]));
    for (const FaceEx &face : world.nodes.front().mesh.faces) {
        std::array<std::array<float, 2>, 3> t;
        for (int c = 0; c < 3; ++c)
            t[c] = { world.nodes.front().mesh.verts[face.vert[c]].x, world.nodes.front().mesh.verts[face.vert[c]].y };
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        expected.insert(Corners{ t[0][0], t[0][1], t[1][0], t[1][1], t[2][0], t[2][1] });
    }
    EXPECT_EQ(exported, expected);

    // Average cache miss ratio for a 16-entry FIFO cache, measured as misses per triangle; for
    // example, 30 misses over 60 indices (20 triangles) give 30*3/60 = 1.5.
    auto acmr = [](const std::vector<unsigned> &list) {
        std::deque<unsigned> cache;
        int nMisses = 0;
        for (unsigned v : list)
            if (std::find(cache.begin(), cache.end(), v) == cache.end()) {
                ++nMisses;
                cache.push_back(v);
                if (cache.size() > 16)
                    cache.pop_front();
            }
        return float(nMisses) * 3 / float(list.size());
    };
    std::vector<unsigned> original;
    for (const FaceEx &face : world.nodes.front().mesh.faces)
        original.insert(original.end(), { face.vert[0], face.vert[1], face.vert[2] });
    // The exported order must miss no more often than the scene's column-by-column order.
    EXPECT_LE(acmr(indices), acmr(original));
    model.Release();
}

struct LargeMeshCase {
    const char *pszName;
    const char *pszOptions;
    int nBones;
};

class LargeMeshTest : public ExportOperationTest, public ::testing::WithParamInterface<LargeMeshCase> {};

/* One triangle corner as written: position (x, y), and the node and weight
 * of each bone. */
typedef std::array<float, 6> WrittenCorner;

/* The corners of a written mesh's triangles in triangle order, each bone
 * found through the batch of its triangle. */
std::vector<WrittenCorner> WrittenCorners(SHulMesh &mesh)
{
    // Interleaved data is split back into separate streams first so the per-stream pointers below
    // are valid; this changes mesh in place.
    if (mesh.pInterleaved)
        ZorTMeshSwitchInterleave(&mesh);
    // Without an index buffer (a de-indexed mesh), the sequence is simply 0 to n-1.
    const unsigned nIndices = ZorTMeshIndexCount(&mesh);
    std::vector<unsigned> sequence(nIndices);
    for (unsigned i = 0; i < nIndices; ++i)
        if (mesh.sFaces.pData)
            ZorTReadIndex16(&sequence[i], mesh.sFaces.pData + i * mesh.sFaces.nStride, mesh.sFaces.eType);
        else
            sequence[i] = i;
    std::vector<unsigned> corners;
    if (mesh.nStripCount == 0)
        corners = sequence;
    // A strip of L triangles spans L+2 indices, and triangle t uses indices t to t+2 of its strip
    // with the first two swapped on odd t, so every triangle keeps its winding. For example, strip
    // 5,6,7,8 gives 5,6,7 for t=0 and 7,6,8 for t=1.
    for (unsigned s = 0, nFirst = 0; s < mesh.nStripCount; nFirst += mesh.pnStripLength[s++] + 2)
        for (unsigned t = 0; t < mesh.pnStripLength[s]; ++t) {
            const unsigned *v = &sequence[nFirst + t];
            corners.insert(corners.end(), { v[t % 2], v[1 - t % 2], v[2] });
        }
    const CHulSkinBatches &batches = mesh.sBatches;
    std::vector<WrittenCorner> written;
    for (size_t i = 0; i < corners.size(); ++i) {
        const unsigned v = corners[i];
        float afPosition[4], afBones[4] = {}, afWeights[4] = {};
        ZorTReadElement(afPosition, mesh.sVertex.pData + v * mesh.sVertex.nStride, mesh.sVertex.eType,
                        mesh.sVertex.nComponents);
        WrittenCorner corner{ afPosition[0], afPosition[1], 0, 0, 0, 0 };
        // Bone data is read only for two-component skins; other meshes keep zeros in the bone
        // slots.
        if (mesh.sBoneIdx.nComponents == 2) {
            ZorTReadElement(afBones, mesh.sBoneIdx.pData + v * mesh.sBoneIdx.nStride, mesh.sBoneIdx.eType, 2);
            ZorTReadElement(afWeights, mesh.sBoneWeight.pData + v * mesh.sBoneWeight.nStride, mesh.sBoneWeight.eType,
                            2);
            unsigned k = 0;
            // Picks the batch of triangle i/3: the last batch whose starting triangle offset is
            // not past it. With offsets 0 and 40, triangle 39 falls in batch 0 and triangle 40 in
            // batch 1.
            while (k + 1 < batches.nBatchCount && unsigned(batches.pnBatchOffset[k + 1]) <= i / 3)
                ++k;
            for (int b = 0; b < 2; ++b) {
                const int nLocal = int(afBones[b]);
                // Batch-local bone numbers map to node numbers through the batch's row of
                // nBatchBoneMax entries; without batches, the stored number is used as it is.
                corner[2 + 2 * b] =
                    float(batches.nBatchCount ? batches.pnBatches[k * batches.nBatchBoneMax + nLocal] : nLocal);
                corner[3 + 2 * b] = afWeights[b];
            }
        }
        written.push_back(corner);
    }
    return written;
}

/* A mesh of more vertices than 16-bit indices number comes back whole, in
 * pieces placed by the node and children of it that do not move them:
 * every triangle once with its winding, each corner with its bones. */
TEST_P(LargeMeshTest, ComesBackWhole)
{
    // n=260 gives 261*261 = 68121 vertices, more than 65536, and 2*260*260 = 135200 triangles.
    const int n = 260;
    AddGrid(n, GetParam().nBones);
    WriteConfig(GetParam().pszOptions);
    ASSERT_EQ(Export("grid.hul"), IMPEXP_SUCCESS);

    ZorTModelHul model{};
    ASSERT_TRUE(model.LoadBinary(Path("grid.hul").c_str(), nullptr, 0));
    unsigned nGrid = 0;
    // Finds the source node by name; it must be among the mesh nodes.
    while (nGrid < model.nNodeCount && std::string(model.psNodes[nGrid].pszName) != "Grid")
        ++nGrid;
    ASSERT_LT(nGrid, model.nMeshNodeCount);
    std::multiset<std::array<WrittenCorner, 3>> exported, expected;
    unsigned nPieces = 0;
    for (unsigned i = 0; i < model.nMeshNodeCount; ++i) {
        const SHulNode &node = model.psNodes[i];
        // Each extra piece is a child of Grid named after its position among the mesh nodes
        // visited, with identity transform. Position 0, rotation 0 and scale 1 sum to 1 on each
        // axis.
        if (i != nGrid) {
            EXPECT_EQ(node.nParent, int(nGrid));
            EXPECT_EQ(std::string(node.pszName), "Grid." + std::to_string(nPieces));
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(node.afPosition[c] + node.afRotation[c] + node.afScale[c], 1.0f);
            EXPECT_EQ(node.afRotation[3], 1.0f);
        }
        SHulMesh &mesh = model.psMeshes[node.nObject];
        // Indexed pieces hold at most 65536 vertices, all that 16-bit indices can address;
        // de-indexed ones hold three per triangle.
        EXPECT_LE(mesh.nVertexCount, mesh.sFaces.pData ? 65536u : 3 * mesh.nFaceCount);
        EXPECT_EQ(mesh.sBatches.nBatchCount > 0, GetParam().nBones > 0);
        const std::vector<WrittenCorner> corners = WrittenCorners(mesh);
        for (size_t t = 0; t + 2 < corners.size(); t += 3) {
            std::array<WrittenCorner, 3> triangle = { corners[t], corners[t + 1], corners[t + 2] };
            std::rotate(triangle.begin(), std::min_element(triangle.begin(), triangle.end()), triangle.end());
            exported.insert(triangle);
        }
        ++nPieces;
    }
    EXPECT_GT(nPieces, 1u);
    /* Bones are written as node numbers. */
    std::map<int, int> nodeOfId;
    // Maps each source node id to its written node number by name, since bones are written as node
    // numbers.
    for (const maxsim::Node &source : world.nodes)
        for (unsigned i = 0; i < model.nNodeCount; ++i)
            if (source.name == model.psNodes[i].pszName)
                nodeOfId[source.nId] = int(i);
    // The grid was added last, after its bones.
    const maxsim::Node &grid = world.nodes.back();
    for (const FaceEx &face : grid.mesh.faces) {
        std::array<WrittenCorner, 3> triangle;
        for (int c = 0; c < 3; ++c) {
            const Point3 &p = grid.mesh.verts[face.vert[c]];
            triangle[c] = { p.x, p.y, 0, 0, 0, 0 };
            if (!grid.modifiers.empty()) {
                const auto &bones = grid.modifiers[0].vertices[face.vert[c]].bones;
                for (int b = 0; b < 2; ++b) {
                    triangle[c][2 + 2 * b] = float(nodeOfId.at(bones[b].first));
                    triangle[c][3 + 2 * b] = bones[b].second;
                }
            }
        }
        std::rotate(triangle.begin(), std::min_element(triangle.begin(), triangle.end()), triangle.end());
        expected.insert(triangle);
    }
    // One exported entry per source triangle; the multiset comparison ignores order and splitting.
    EXPECT_EQ(exported.size(), 135200u);
    EXPECT_TRUE(exported == expected);
    model.Release();
}

// AllOptions combines sorting, strips, tangents, interleaving, fixed point and sVcOptPos.eType=9,
// and CacheOrderDeIndexed writes no index buffer. SkinnedAllOptions uses 12 bones with a limit of
// 4 per batch, so the pieces need several batches.
INSTANTIATE_TEST_SUITE_P(
    Options, LargeMeshTest,
    ::testing::Values(LargeMeshCase{ "Defaults", "", 0 },
                      LargeMeshCase{ "AllOptions",
                                     "eTriSort=1\nbSortVtx=1\nePrimType=1\nbTangentSpace=1\nbInterleaved=1\n"
                                     "bFixedPoint=1\nsVcOptPos.eType=9\n",
                                     0 },
                      LargeMeshCase{ "CacheOrderDeIndexed", "eTriSort=2\nbIndexed=0\n", 0 },
                      LargeMeshCase{ "SkinnedAllOptions",
                                     "exportSkin=1\ndwBoneLimit=4\neTriSort=1\nbSortVtx=1\nePrimType=1\n"
                                     "bTangentSpace=1\nbInterleaved=1\nbFixedPoint=1\n",
                                     12 }),
    [](const ::testing::TestParamInfo<LargeMeshCase> &info) { return std::string(info.param.pszName); });

/* A double-sided grid (every face also reversed, on the same vertices: a
 * triangle and its twin are neighbours across all their edges) sorted by
 * the stripper comes back with every triangle once and in its winding, as
 * a list and as strips, indexed or not, interleaved and in fixed point. */
class DoubleSidedTest : public ExportOperationTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(DoubleSidedTest, StripperKeepsEveryFace)
{
    AddGrid(3);
    maxsim::Mesh &mesh = world.nodes.back().mesh;
    const size_t nFaces = mesh.faces.size();
    // Appends a reversed twin of every face (corners 1 and 2 swapped) and of its texture face,
    // doubling the 18 triangles of the 3×3 grid to 36.
    for (size_t f = 0; f < nFaces; ++f) {
        FaceEx face = mesh.faces[f];
        std::swap(face.vert[1], face.vert[2]);
        mesh.faces.push_back(face);
        std::array<DWORD, 3> uv = mesh.channels[0].faces[f];
        std::swap(uv[1], uv[2]);
        mesh.channels[0].faces.push_back(uv);
    }
    WriteConfig(GetParam());
    ASSERT_EQ(Export("grid.hul"), IMPEXP_SUCCESS);

    ZorTModelHul model{};
    ASSERT_TRUE(model.LoadBinary(Path("grid.hul").c_str(), nullptr, 0));
    ASSERT_EQ(model.nMeshCount, 1u);
    const std::vector<WrittenCorner> corners = WrittenCorners(model.psMeshes[0]);
    std::multiset<std::array<WrittenCorner, 3>> exported, expected;
    for (size_t t = 0; t + 2 < corners.size(); t += 3) {
        std::array<WrittenCorner, 3> triangle = { corners[t], corners[t + 1], corners[t + 2] };
        std::rotate(triangle.begin(), std::min_element(triangle.begin(), triangle.end()), triangle.end());
        exported.insert(triangle);
    }
    for (const FaceEx &face : mesh.faces) {
        std::array<WrittenCorner, 3> triangle;
        for (int c = 0; c < 3; ++c)
            triangle[c] = { mesh.verts[face.vert[c]].x, mesh.verts[face.vert[c]].y, 0, 0, 0, 0 };
        std::rotate(triangle.begin(), std::min_element(triangle.begin(), triangle.end()), triangle.end());
        expected.insert(triangle);
    }
    EXPECT_EQ(exported.size(), 36u);
    EXPECT_TRUE(exported == expected);
    model.Release();
}

// eTriSort=3 in every layout; the later layouts add strips, then no index buffer with interleaving
// and fixed point.
INSTANTIATE_TEST_SUITE_P(Layouts, DoubleSidedTest,
                         ::testing::Values("eTriSort=3\n", "eTriSort=3\nePrimType=1\n",
                                           "eTriSort=3\nePrimType=1\nbIndexed=0\nbInterleaved=1\nbFixedPoint=1\n"
                                           "sVcOptPos.eType=9\n",
                                           "eTriSort=3\nbIndexed=0\nbInterleaved=1\nbFixedPoint=1\n"
                                           "sVcOptPos.eType=9\n"));

/* A mesh with positions at infinity, or normals or texture coordinates that
 * are not numbers, fails the export: nothing is written, the failure names
 * the mesh and the attribute, and no command runs. */
struct NonFiniteExportCase {
    const char *pszName;
    void (*pSpoil)(maxsim::Mesh &mesh);
    const char *pszAttribute;
};

// Makes gtest print a case by its name instead of its bytes.
void PrintTo(const NonFiniteExportCase &c, std::ostream *os)
{
    *os << c.pszName;
}

class NonFiniteExportTest : public ExportOperationTest, public ::testing::WithParamInterface<NonFiniteExportCase> {};

TEST_P(NonFiniteExportTest, FailsTheExport)
{
    // The single mesh of AddTriangleScene is spoiled before export; the failure report is expected
    // to be the only message box.
    AddTriangleScene();
    GetParam().pSpoil(world.nodes.front().mesh);
    WriteConfig("sClPostTarget=/bin/true\n");
    EXPECT_EQ(Export("scene.hul"), IMPEXP_FAIL);
    EXPECT_FALSE(std::filesystem::exists(Path("scene.hul")));
    const auto &boxes = win32sim::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ZorMAXExport: export failed");
    EXPECT_NE(boxes[0].text.find(std::string("Error: the mesh of node Tri has ") + GetParam().pszAttribute +
                                 " that are not finite numbers"),
              std::string::npos)
        << boxes[0].text;
    EXPECT_TRUE(win32sim::ShellExecutions().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, NonFiniteExportTest,
    ::testing::Values(NonFiniteExportCase{ "InfinitePositions",
                                           [](maxsim::Mesh &mesh) { mesh.verts[1] = Point3(INFINITY, 0, -INFINITY); },
                                           "vertex positions" },
                      NonFiniteExportCase{ "NotANumberNormal",
                                           [](maxsim::Mesh &mesh) { mesh.normals[0] = Point3(0, 0, NAN); },
                                           "vertex normals" },
                      NonFiniteExportCase{ "NotANumberTextureCoordinate",
                                           [](maxsim::Mesh &mesh) { mesh.channels[0].verts[2] = Point3(NAN, 1, 0); },
                                           "texture coordinates" }),
    [](const ::testing::TestParamInfo<NonFiniteExportCase> &info) { return std::string(info.param.pszName); });

TEST_F(ExportOperationTest, AFailedWriteIsRetriedThenFailsTheExport)
{
    AddTriangleScene();
    WriteConfig("sClPostTarget=/bin/true\n");
    win32sim::AnswerMessageBoxes({ IDRETRY, IDRETRY });
    // The target's folder is missing, so every write fails. Two scripted Retry answers give three
    // attempts, each with a retry box and a progress title; the third box ends the retries, and
    // the failure box follows.
    EXPECT_EQ(Export("missing/scene.hul"), IMPEXP_FAIL);

    const auto &boxes = win32sim::MessageBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(boxes[i].text, "File-write failed.");
        EXPECT_EQ(boxes[i].caption, "ZorMAXExport: error");
        EXPECT_EQ(boxes[i].uType, MB_RETRYCANCEL | MB_ICONWARNING | MB_TOPMOST | MB_SETFOREGROUND);
    }
    EXPECT_EQ(boxes[3].caption, "ZorMAXExport: export failed");
    EXPECT_FALSE(Shown("ZorMAXExport: export complete"));
    EXPECT_TRUE(win32sim::ShellExecutions().empty());
    int nFailedWrites = 0;
    for (const maxsim::ProgressEvent &event : maxsim::Progress())
        nFailedWrites += event.title == "File write failed!";
    EXPECT_EQ(nFailedWrites, 3);
    EXPECT_EQ(maxsim::Progress().back().eKind, maxsim::ProgressEvent::EEnd);
}

TEST_F(ExportOperationTest, CompletionReportsTheTimeAndConsoleLogThenRunsTheCommand)
{
    AddTriangleScene();
    // The skin has one rigid vertex with no bones, which produces the console warning in the
    // completion box.
    maxsim::Modifier &skin = world.nodes.front().modifiers.emplace_back();
    skin = { "Skin", true, IGameSkin::IGAME_SKIN, { { IGameSkin::IGAME_RIGID, {} } } };
    WriteConfig("exportSkin=1\nsClPostTarget=/no/such/viewer\nsClPostArgs=\"%s\" -x\nsClPostCWD=" + folder + "\n");
    win32sim::SetTickCount(1000, 1234);
    ASSERT_EQ(Export("scene.hul"), IMPEXP_SUCCESS);

    const auto &boxes = win32sim::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ZorMAXExport: export complete");
    EXPECT_EQ(boxes[0].text, "Time: 1.234000s\n\nConsole log:\nWarning: a skinned mesh had 1 (out of 1) vertices that "
                             "are not affected by any bones.\n");
    EXPECT_EQ(boxes[0].uType, MB_OK | MB_ICONINFORMATION | MB_TOPMOST | MB_SETFOREGROUND);
    ASSERT_EQ(win32sim::ShellExecutions().size(), 1u);
    // The configured command is handed over exactly as set, with %s kept in the parameters; here
    // it is only recorded, not run.
    const win32sim::ShellExecution &run = win32sim::ShellExecutions()[0];
    EXPECT_EQ(run.verb, "");
    EXPECT_EQ(run.file, "/no/such/viewer");
    EXPECT_EQ(run.parameters, "\"%s\" -x");
    EXPECT_EQ(run.directory, folder);
    EXPECT_EQ(run.nShow, SW_SHOWNORMAL);
}

struct TargetCase {
    const char *name;
    int nResult;
    bool bHeader;
};

class TargetTest : public ExportOperationTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetTest, TheExtensionChoosesTheFormat)
{
    AddTriangleScene();
    // Only .hul (in any case) and .h are accepted; other names cancel, leaving neither a target
    // nor a configuration file. A header target starts with a C comment.
    EXPECT_EQ(Export(GetParam().name), GetParam().nResult);
    const bool bWritten = GetParam().nResult == IMPEXP_SUCCESS;
    EXPECT_EQ(std::filesystem::exists(Path(GetParam().name)), bWritten);
    EXPECT_EQ(std::filesystem::exists(Config()), bWritten);
    if (bWritten) {
        EXPECT_EQ(ReadFile(Path(GetParam().name)).rfind("/*", 0) == 0, GetParam().bHeader);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, TargetTest,
                         ::testing::Values(TargetCase{ "scene.HUL", IMPEXP_SUCCESS, false },
                                           TargetCase{ "scene.h", IMPEXP_SUCCESS, true },
                                           TargetCase{ "scene.hulx", IMPEXP_CANCEL, false },
                                           TargetCase{ "scene", IMPEXP_CANCEL, false }),
                         [](const auto &info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST_F(ExportOperationTest, TheDialogIsShownUnlessPromptsAreSuppressed)
{
    AddTriangleScene();
    WriteConfig("dwBoneLimit=4\n");
    // With prompts suppressed no dialog appears, yet the configuration is still saved. With
    // prompts on, the dialog is owned by the main window, and Cancel returns IMPEXP_CANCEL without
    // writing the target.
    ASSERT_EQ(Export("quiet.hul"), IMPEXP_SUCCESS);
    EXPECT_TRUE(win32sim::Dialogs().empty());
    EXPECT_NE(ReadFile(Config()).find("dwBoneLimit=4\nePrimType=0\n"), std::string::npos);

    win32sim::ScriptDialog({ win32sim::Click(IDOK) });
    ASSERT_EQ(Export("asked.hul", FALSE), IMPEXP_SUCCESS);
    ASSERT_EQ(win32sim::Dialogs().size(), 1u);
    EXPECT_EQ(win32sim::Dialogs()[0].hOwner, GetCOREInterface()->GetMAXHWnd());

    win32sim::ScriptDialog({ win32sim::Click(IDCANCEL) });
    EXPECT_EQ(Export("cancelled.hul", FALSE), IMPEXP_CANCEL);
    EXPECT_FALSE(std::filesystem::exists(Path("cancelled.hul")));
}

TEST_F(ExportOperationTest, FixedPointScenesLoadBackAsFloats)
{
    AddTriangleScene();
    WriteConfig("bFixedPoint=1\n");
    ASSERT_EQ(Export("fixed.hul"), IMPEXP_SUCCESS);
    ZorTModelHul model{};
    ASSERT_TRUE(model.LoadBinary(Path("fixed.hul").c_str(), nullptr, 0));
    // The 1/65536 tolerance allows for fixed-point rounding, while a whole number like 2 comes
    // back exact.
    EXPECT_NEAR(model.psNodes[1].afPosition[2], 3.0f, 1.0f / 65536);
    EXPECT_NEAR(model.afAmbient[0], 0.25f, 1.0f / 65536);
    EXPECT_EQ(reinterpret_cast<const float *>(model.psMeshes[0].sVertex.pData)[3], 2.0f);
    model.Release();
}

TEST_F(ExportOperationTest, OnlySelectedNodesWhenAsked)
{
    AddTriangleScene();
    world.AddNode("Hidden", IGameObject::IGAME_HELPER).bSelected = false;
    // The unselected helper is skipped, leaving Tri and Dummy.
    ASSERT_EQ(Export("selected.hul", TRUE, SCENE_EXPORT_SELECTED), IMPEXP_SUCCESS);
    ZorTModelHul model{};
    ASSERT_TRUE(model.LoadBinary(Path("selected.hul").c_str(), nullptr, 0));
    EXPECT_EQ(model.nNodeCount, 2u);
    model.Release();
}

TEST_F(ExportOperationTest, IGameErrorsGoToTheDebugOutput)
{
    AddTriangleScene();
    // A vertex marked failing makes IGame report an error, which is printed to debug output while
    // the export still succeeds.
    world.nodes.front().mesh.failingVerts = { 1 };
    ASSERT_EQ(Export("errors.hul"), IMPEXP_SUCCESS);
    ASSERT_FALSE(maxsim::DebugOutput().empty());
    EXPECT_EQ(maxsim::DebugOutput()[0].rfind("ErrorCode = 1 ErrorText = ", 0), 0u);
}

TEST_F(ExportOperationTest, AnEscapingExceptionClosesProgressAndIGame)
{
    AddTriangleScene();
    // The throwing world transform escapes DoExport. Before it leaves, the crash box is shown,
    // progress is ended, IGame is released (no top-level nodes remain) and no target file exists.
    world.nodes.front().worldTM = [](TimeValue) -> Matrix3 { throw std::runtime_error("scene trouble"); };
    EXPECT_THROW(Export("crash.hul"), std::runtime_error);
    ASSERT_EQ(win32sim::MessageBoxes().size(), 1u);
    EXPECT_EQ(win32sim::MessageBoxes()[0].text,
              "Crashed while interacting with 3ds max.\nThis is probably due to either a) this build of the exporter "
              "is incompatible with this build of 3ds max; or b) a bug.");
    EXPECT_EQ(win32sim::MessageBoxes()[0].caption, "ZorMAXExport");
    EXPECT_EQ(win32sim::MessageBoxes()[0].uType, MB_OK);
    EXPECT_EQ(maxsim::Progress().back().eKind, maxsim::ProgressEvent::EEnd);
    EXPECT_EQ(GetIGameInterface()->GetTopLevelNodeCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(Path("crash.hul")));
}

} // namespace
