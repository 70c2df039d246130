#include "../src/mesh_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <random>
#include <set>
#include <vector>

namespace {

using Triangle = std::array<uint16_t, 3>;

// A mesh whose vertex data is each vertex's original number, so that a
// triangle can be recognised after the vertices have been renumbered.
struct Mesh {
    std::vector<uint32_t> vertices;
    std::vector<uint16_t> indices;
    std::vector<unsigned> object; // which separate object each triangle is part of

    unsigned Triangles() const { return unsigned(indices.size() / 3); }
};

void AddGrid(Mesh &m, unsigned w, unsigned h, bool bWrap = false)
{
    unsigned nBase = unsigned(m.vertices.size()), nObject = m.object.empty() ? 0 : m.object.back() + 1;
    unsigned nw = bWrap ? w : w + 1, nh = bWrap ? h : h + 1;
    for (unsigned i = 0; i < nw * nh; ++i)
        m.vertices.push_back(uint32_t(m.vertices.size()));
    auto at = [&](unsigned x, unsigned y) { return uint16_t(nBase + (y % nh) * nw + x % nw); };
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            m.indices.insert(m.indices.end(), { at(x, y), at(x + 1, y), at(x, y + 1) });
            m.indices.insert(m.indices.end(), { at(x, y + 1), at(x + 1, y), at(x + 1, y + 1) });
            m.object.insert(m.object.end(), { nObject, nObject });
        }
}

void Shuffle(Mesh &m, unsigned nSeed)
{
    std::vector<unsigned> order(m.Triangles());
    for (unsigned i = 0; i < order.size(); ++i)
        order[i] = i;
    std::mt19937 random(nSeed);
    std::shuffle(order.begin(), order.end(), random);
    Mesh s = m;
    for (unsigned i = 0; i < order.size(); ++i) {
        std::copy_n(&m.indices[3 * order[i]], 3, &s.indices[3 * i]);
        s.object[i] = m.object[order[i]];
    }
    m = s;
}

// The faces by original vertex numbers, each rotated to its smallest number.
std::vector<Triangle> Faces(const Mesh &m)
{
    std::vector<Triangle> faces;
    for (unsigned t = 0; t < m.Triangles(); ++t) {
        Triangle f;
        for (int n = 0; n < 3; ++n)
            f[n] = uint16_t(m.vertices[m.indices[3 * t + n]]);
        std::rotate(f.begin(), std::min_element(f.begin(), f.end()), f.end());
        faces.push_back(f);
    }
    std::sort(faces.begin(), faces.end());
    return faces;
}

// Misses per triangle of a FIFO post-transform cache.
double Acmr(const std::vector<uint16_t> &indices, size_t nCache)
{
    std::deque<uint16_t> fifo;
    unsigned nMisses = 0;
    for (uint16_t v : indices) {
        if (std::find(fifo.begin(), fifo.end(), v) != fifo.end())
            continue;
        ++nMisses;
        fifo.push_back(v);
        if (fifo.size() > nCache)
            fifo.pop_front();
    }
    return 3.0 * nMisses / indices.size();
}

struct SBlockRange {
    unsigned nFirst, nCount;
};

void Record(void *pContext, unsigned nFirst, unsigned nCount)
{
    static_cast<std::vector<SBlockRange> *>(pContext)->push_back({ nFirst, nCount });
}

struct Sorted {
    Mesh mesh;
    std::vector<SBlockRange> blocks;
};

Sorted Sort(const Mesh &m, unsigned nFlags = 1, unsigned nVertexLimit = 32, unsigned nTriangleLimit = 64)
{
    Sorted s{ m, {} };
    EXPECT_TRUE(ZorTGeometrySortObserved(s.mesh.vertices.data(), s.mesh.indices.data(), sizeof(uint32_t),
                                         unsigned(m.vertices.size()), m.Triangles(), nVertexLimit, nTriangleLimit,
                                         nFlags, Record, &s.blocks));
    return s;
}

struct MeshRow {
    const char *pszName;
    Mesh (*pMake)();
};

Mesh Grid40()
{
    Mesh m;
    AddGrid(m, 40, 40);
    return m;
}
Mesh ShuffledGrid()
{
    Mesh m = Grid40();
    Shuffle(m, 7);
    return m;
}
Mesh Torus()
{
    Mesh m;
    AddGrid(m, 12, 9, true);
    Shuffle(m, 3);
    return m;
}
Mesh Islands()
{
    Mesh m;
    std::mt19937 random(11);
    for (int i = 0; i < 30; ++i)
        AddGrid(m, 1 + random() % 7, 1 + random() % 5);
    Shuffle(m, 5);
    return m;
}
// Degenerate triangles leave groups of one or two vertices behind.
Mesh WithDegenerates()
{
    Mesh m;
    AddGrid(m, 9, 9);
    for (uint16_t v = 0; v < 60; v += 7)
        m.indices.insert(m.indices.end(), { v, v, uint16_t(v + 1) });
    m.vertices.push_back(uint32_t(m.vertices.size()));
    uint16_t lone = uint16_t(m.vertices.size() - 1);
    m.indices.insert(m.indices.end(), { lone, lone, lone });
    m.object.resize(m.Triangles(), 0);
    Shuffle(m, 9);
    return m;
}

// Triangles whose three corners are one vertex, on the first vertex of
// small islands (where the growth of a block in them starts) and across a
// large grid: a block can then start with a triangle closed inside it.
Mesh PointTriangles()
{
    Mesh m;
    std::mt19937 random(13);
    std::vector<uint16_t> points;
    for (int i = 0; i < 12; ++i) {
        points.push_back(uint16_t(m.vertices.size()));
        AddGrid(m, 1 + random() % 5, 1 + random() % 4);
    }
    AddGrid(m, 20, 12);
    for (uint16_t v = 0; v < m.vertices.size(); v += 23)
        points.push_back(v);
    for (uint16_t v : points)
        m.indices.insert(m.indices.end(), { v, v, v });
    m.object.resize(m.Triangles(), 0);
    Shuffle(m, 4);
    return m;
}

class GeometrySortMeshes : public testing::TestWithParam<MeshRow> {};

TEST_P(GeometrySortMeshes, EmitsEveryTriangleOnceWithItsWinding)
{
    Mesh m = GetParam().pMake();
    Sorted s = Sort(m);
    EXPECT_EQ(Faces(s.mesh), Faces(m));
}

TEST_P(GeometrySortMeshes, BlocksStayWithinTheLimits)
{
    Mesh m = GetParam().pMake();
    Sorted s = Sort(m);
    unsigned nNext = 0;
    for (const SBlockRange &b : s.blocks) {
        ASSERT_EQ(b.nFirst, nNext);
        nNext += b.nCount;
        EXPECT_LE(b.nCount, 64u);
        std::set<uint16_t> touched(s.mesh.indices.begin() + 3 * b.nFirst,
                                   s.mesh.indices.begin() + 3 * (b.nFirst + b.nCount));
        EXPECT_LE(touched.size(), 32u);
    }
    EXPECT_EQ(nNext, m.Triangles());
}

TEST_P(GeometrySortMeshes, RenumbersVerticesByFirstUse)
{
    Sorted s = Sort(GetParam().pMake());
    int nMax = -1;
    for (uint16_t v : s.mesh.indices) {
        EXPECT_LE(int(v), nMax + 1);
        nMax = std::max(nMax, int(v));
    }
    EXPECT_EQ(s.mesh.indices[0], 0);
}

TEST_P(GeometrySortMeshes, LowersTheCacheMissRatio)
{
    Mesh m = GetParam().pMake();
    Shuffle(m, 1);
    Sorted s = Sort(m);
    for (size_t nCache : { 16u, 32u })
        EXPECT_LT(Acmr(s.mesh.indices, nCache), Acmr(m.indices, nCache)) << nCache;
}

INSTANTIATE_TEST_SUITE_P(Shapes, GeometrySortMeshes,
                         testing::Values(MeshRow{ "Grid", Grid40 }, MeshRow{ "ShuffledGrid", ShuffledGrid },
                                         MeshRow{ "Torus", Torus }, MeshRow{ "Islands", Islands },
                                         MeshRow{ "Degenerates", WithDegenerates }),
                         [](const testing::TestParamInfo<MeshRow> &row) { return std::string(row.param.pszName); });

// The blocks and the order within them, pinned by a hash of the output
// (indices, vertices as renumbered, block sizes) as the sort gave them
// before its candidates were kept and numbered for speed: a faster sort must
// give the same output.
struct PinnedRow {
    const char *pszName;
    Mesh (*pMake)();
    unsigned nVertexLimit, nTriangleLimit, nFlags;
    uint32_t nHash;
};

void PrintTo(const PinnedRow &row, std::ostream *os)
{
    *os << row.pszName << " " << row.nVertexLimit << "/" << row.nTriangleLimit << " flags " << row.nFlags;
}

uint32_t OutputHash(const Sorted &s)
{
    uint32_t h = 0;
    for (uint16_t v : s.mesh.indices)
        h = h * 31 + v;
    for (uint32_t v : s.mesh.vertices)
        h = h * 31 + v;
    for (const SBlockRange &b : s.blocks)
        h = h * 31 + b.nCount;
    return h;
}

class GeometrySortPinned : public testing::TestWithParam<PinnedRow> {};

TEST_P(GeometrySortPinned, GivesTheSameBlocksAndOrder)
{
    const PinnedRow &row = GetParam();
    EXPECT_EQ(OutputHash(Sort(row.pMake(), row.nFlags, row.nVertexLimit, row.nTriangleLimit)), row.nHash);
}

INSTANTIATE_TEST_SUITE_P(Meshes, GeometrySortPinned,
                         testing::Values(PinnedRow{ "Grid", Grid40, 32, 64, 1, 0x4bd89274 },
                                         PinnedRow{ "ShuffledGrid", ShuffledGrid, 32, 64, 1, 0x5d0d6ba0 },
                                         PinnedRow{ "ShuffledGrid", ShuffledGrid, 12, 20, 1, 0x08579e2e },
                                         PinnedRow{ "ShuffledGrid", ShuffledGrid, 16, 200, 3, 0xf0cd1670 },
                                         PinnedRow{ "Torus", Torus, 32, 64, 1, 0x74768740 },
                                         PinnedRow{ "Torus", Torus, 3, 1, 1, 0x8829658a },
                                         PinnedRow{ "Islands", Islands, 32, 64, 1, 0xb47b5c68 },
                                         PinnedRow{ "Islands", Islands, 40, 30, 1, 0x43a9a04b },
                                         PinnedRow{ "Degenerates", WithDegenerates, 32, 64, 1, 0xc0240d2e },
                                         PinnedRow{ "Degenerates", WithDegenerates, 5, 7, 1, 0x628c4290 },
                                         PinnedRow{ "PointTriangles", PointTriangles, 32, 64, 1, 0x0773e70a },
                                         PinnedRow{ "PointTriangles", PointTriangles, 12, 20, 1, 0x7a705c8e }));

TEST(GeometrySort, SmallClosedMeshIsOneBlock)
{
    // A torus of 32 vertices and 64 triangles.
    Mesh m;
    AddGrid(m, 8, 4, true);
    Sorted s = Sort(m);
    ASSERT_EQ(s.blocks.size(), 1u);
    EXPECT_EQ(s.blocks[0].nCount, 64u);
}

TEST(GeometrySort, SeparateObjectsComeOutOneAfterTheOther)
{
    Mesh m;
    AddGrid(m, 3, 2);
    AddGrid(m, 2, 3);
    AddGrid(m, 4, 1);
    Shuffle(m, 2);
    Sorted s = Sort(m);
    // Map every output triangle back to its object through its faces.
    std::vector<unsigned> objectOf(m.vertices.size());
    for (unsigned t = 0; t < m.Triangles(); ++t)
        for (int n = 0; n < 3; ++n)
            objectOf[m.indices[3 * t + n]] = m.object[t];
    std::vector<unsigned> runs;
    for (unsigned t = 0; t < s.mesh.Triangles(); ++t) {
        unsigned o = objectOf[s.mesh.vertices[s.mesh.indices[3 * t]]];
        if (runs.empty() || runs.back() != o)
            runs.push_back(o);
    }
    EXPECT_EQ(runs.size(), 3u);
}

TEST(GeometrySort, RenumberingAloneKeepsTheTriangleOrder)
{
    Mesh m = ShuffledGrid();
    Sorted s = Sort(m, 0);
    for (unsigned i = 0; i < m.indices.size(); ++i)
        EXPECT_EQ(s.mesh.vertices[s.mesh.indices[i]], m.vertices[m.indices[i]]);
    EXPECT_EQ(s.mesh.indices[0], 0);
}

TEST(GeometrySort, UnusedVerticesKeepTheirDataAfterTheUsedOnes)
{
    Mesh m;
    AddGrid(m, 2, 2);
    m.vertices.insert(m.vertices.begin(), 1000); // vertex 0, used by no triangle
    for (uint16_t &v : m.indices)
        ++v;
    Sorted s = Sort(m, 0);
    EXPECT_EQ(s.mesh.vertices.back(), 1000u);
    std::vector<uint32_t> a = m.vertices, b = s.mesh.vertices;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
}

TEST(GeometrySort, FlagTwoAloneChangesNothing)
{
    Mesh m = ShuffledGrid();
    Sorted s = Sort(m, 2);
    EXPECT_EQ(s.mesh.indices, m.indices);
    EXPECT_EQ(s.mesh.vertices, m.vertices);
}

TEST(GeometrySort, RefusesBadInput)
{
    Mesh m;
    AddGrid(m, 2, 2);
    Mesh bad = m;
    bad.indices[4] = uint16_t(bad.vertices.size());
    EXPECT_FALSE(ZorTGeometrySort(bad.vertices.data(), bad.indices.data(), 4, unsigned(bad.vertices.size()),
                                  bad.Triangles(), 32, 64, 1));
    EXPECT_FALSE(
        ZorTGeometrySort(m.vertices.data(), m.indices.data(), 4, unsigned(m.vertices.size()), m.Triangles(), 2, 64, 1));
    Mesh copy = m;
    EXPECT_FALSE(ZorTGeometrySort(copy.vertices.data(), copy.indices.data(), 4, unsigned(copy.vertices.size()),
                                  copy.Triangles(), 32, 0, 1));
    EXPECT_EQ(copy.indices, m.indices);
}

} // namespace
