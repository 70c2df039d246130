#include "../src/mesh_internal.h"
#include "mesh_shapes.h"
#include "plain_forms.h"
#include "strip_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using StripMeshes::Triangle;

// A mesh whose vertex data is each vertex's original number, so that a
// triangle can be recognised after the vertices have been renumbered.
struct Mesh {
    std::vector<uint32_t> vertices;
    std::vector<uint16_t> indices;
    std::vector<unsigned> object; // which separate object each triangle is part of

    unsigned Triangles() const { return unsigned(indices.size() / 3); }
};

// Adds nVertices vertices and, as a new object, the triangles appended to
// the indices since nFirstIndex.
void AddObject(Mesh &m, unsigned nVertices, size_t nFirstIndex)
{
    const unsigned nObject = m.object.empty() ? 0 : m.object.back() + 1;
    for (unsigned i = 0; i < nVertices; ++i)
        m.vertices.push_back(uint32_t(m.vertices.size()));
    m.object.resize(m.object.size() + (m.indices.size() - nFirstIndex) / 3, nObject);
}

void AddGrid(Mesh &m, unsigned w, unsigned h, bool bWrap = false)
{
    const size_t nFirst = m.indices.size();
    AddObject(m, AddGridIndices(m.indices, unsigned(m.vertices.size()), w, h, bWrap), nFirst);
}

void Shuffle(Mesh &m, unsigned nSeed)
{
    const std::vector<unsigned> order = ShuffledOrder(m.Triangles(), nSeed);
    Mesh s = m;
    for (unsigned i = 0; i < order.size(); ++i) {
        std::copy_n(&m.indices[3 * order[i]], 3, &s.indices[3 * i]);
        s.object[i] = m.object[order[i]];
    }
    m = s;
}

// The faces by original vertex numbers, as the stripper's tests compare
// them.
std::vector<Triangle> Faces(const Mesh &m)
{
    StripMeshes::Indices original;
    for (uint16_t nIndex : m.indices)
        original.push_back(uint16_t(m.vertices[nIndex]));
    return StripMeshes::Faces(original);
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

// A wide family of meshes for the digest table: the mesh benchmark's eight,
// grids, tori, spheres, fans and strips whose vertex and triangle counts lie
// at the block limits, random soups, degenerate and repeated triangles and
// vertices that no triangle uses; and other limits on some of them.
Mesh Sphere(unsigned nRings)
{
    Mesh m;
    AddObject(m, AddSphereIndices(m.indices, 0, nRings), 0);
    return m;
}

Mesh Shuffled(Mesh m, unsigned nSeed)
{
    Shuffle(m, nSeed);
    return m;
}

// nTriangles triangles round one vertex: closed, on a ring of nTriangles
// vertices (nTriangles + 1 in all), or open (one more on the ring).
void AddFan(Mesh &m, unsigned nTriangles, bool bClosed)
{
    const size_t nFirst = m.indices.size();
    const unsigned nCentre = unsigned(m.vertices.size()), nRing = bClosed ? nTriangles : nTriangles + 1;
    for (unsigned i = 0; i < nTriangles; ++i)
        m.indices.insert(m.indices.end(),
                         { uint16_t(nCentre), uint16_t(nCentre + 1 + i), uint16_t(nCentre + 1 + (i + 1) % nRing) });
    AddObject(m, nRing + 1, nFirst);
}

Mesh Fans(unsigned nCopies, unsigned nTriangles, bool bClosed)
{
    Mesh m;
    for (unsigned i = 0; i < nCopies; ++i)
        AddFan(m, nTriangles, bClosed);
    return m;
}

Mesh Grids(unsigned nCopies, unsigned w, unsigned h, bool bWrap)
{
    Mesh m;
    for (unsigned i = 0; i < nCopies; ++i)
        AddGrid(m, w, h, bWrap);
    return m;
}

// Triangles with random corners among nVertices, drawn from nSeed; with
// bDistinct no triangle repeats a corner. Vertices may be left unused, and
// edges shared by many triangles.
Mesh Soup(unsigned nVertices, unsigned nTriangles, unsigned nSeed, bool bDistinct)
{
    Mesh m;
    std::mt19937 random(nSeed);
    while (m.Triangles() < nTriangles) {
        const uint16_t a = uint16_t(random() % nVertices), b = uint16_t(random() % nVertices),
                       c = uint16_t(random() % nVertices);
        if (!bDistinct || (a != b && b != c && c != a))
            m.indices.insert(m.indices.end(), { a, b, c });
    }
    AddObject(m, nVertices, 0);
    return m;
}

// A w x h grid whose quads are split along one diagonal or the other at
// random.
Mesh RandomDiagonals(unsigned w, unsigned h, unsigned nSeed)
{
    Mesh m;
    std::mt19937 random(nSeed);
    auto at = [&](unsigned x, unsigned y) { return uint16_t(y * (w + 1) + x); };
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            const uint16_t a = at(x, y), b = at(x + 1, y), c = at(x, y + 1), d = at(x + 1, y + 1);
            if (random() & 1)
                m.indices.insert(m.indices.end(), { a, b, c, c, b, d });
            else
                m.indices.insert(m.indices.end(), { a, b, d, a, d, c });
        }
    AddObject(m, (w + 1) * (h + 1), 0);
    return m;
}

// Every triangle of m twice in a row, the second time reversed when
// bReversed.
Mesh Doubled(const Mesh &m, bool bReversed)
{
    Mesh d;
    d.vertices = m.vertices;
    for (unsigned t = 0; t < m.Triangles(); ++t) {
        const uint16_t *p = &m.indices[3 * t];
        d.indices.insert(d.indices.end(), { p[0], p[1], p[2] });
        if (bReversed)
            d.indices.insert(d.indices.end(), { p[0], p[2], p[1] });
        else
            d.indices.insert(d.indices.end(), { p[0], p[1], p[2] });
    }
    d.object.resize(d.Triangles(), 0);
    return d;
}

// m with degenerate triangles added at every nEvery-th vertex: corners
// a, a, b (nKind 0), a, b, b (1), a, b, a (2) or a, a, a (3).
Mesh WithDegenerate(Mesh m, unsigned nEvery, unsigned nKind)
{
    for (unsigned v = 0; v + 1 < m.vertices.size(); v += nEvery) {
        const uint16_t a = uint16_t(v), b = uint16_t(v + 1);
        const uint16_t kinds[4][3] = { { a, a, b }, { a, b, b }, { a, b, a }, { a, a, a } };
        m.indices.insert(m.indices.end(), kinds[nKind], kinds[nKind] + 3);
    }
    m.object.resize(m.Triangles(), 0);
    return m;
}

// m with nUnused vertices that no triangle uses, put before vertex nAt.
Mesh WithUnused(Mesh m, unsigned nAt, unsigned nUnused)
{
    for (uint16_t &v : m.indices)
        if (v >= nAt)
            v = uint16_t(v + nUnused);
    for (unsigned i = 0; i < nUnused; ++i)
        m.vertices.push_back(uint32_t(m.vertices.size()));
    return m;
}

struct DigestRow {
    std::string name;
    std::function<Mesh()> make;
    unsigned nVertexLimit, nTriangleLimit, nFlags;

    std::string Key() const
    {
        return name + " " + std::to_string(nVertexLimit) + "/" + std::to_string(nTriangleLimit) + " " +
               std::to_string(nFlags);
    }
};

std::vector<DigestRow> DigestRows()
{
    std::vector<DigestRow> rows;
    auto add = [&](const std::string &name, std::function<Mesh()> make, unsigned nVertexLimit = 32,
                   unsigned nTriangleLimit = 64, unsigned nFlags = 1) {
        rows.push_back(DigestRow{ name, std::move(make), nVertexLimit, nTriangleLimit, nFlags });
    };
    // The mesh benchmark's eight: its grids and spheres in order and
    // shuffled with seed 1.
    for (bool bShuffled : { false, true }) {
        const std::string suffix = bShuffled ? "-shuffled" : "";
        for (unsigned n : { 127u, 255u })
            add("grid" + std::to_string(n) + suffix, [=] {
                Mesh m = Grids(1, n, n, false);
                return bShuffled ? Shuffled(m, 1) : m;
            });
        for (unsigned n : { 79u, 158u })
            add("sphere" + std::to_string(n) + suffix, [=] {
                Mesh m = Sphere(n);
                return bShuffled ? Shuffled(m, 1) : m;
            });
    }
    const unsigned grids[][2] = { { 1, 1 },  { 2, 1 },  { 3, 3 },   { 4, 3 },  { 4, 4 },   { 5, 5 },
                                  { 14, 1 }, { 15, 1 }, { 16, 1 },  { 31, 1 }, { 32, 1 },  { 6, 4 },
                                  { 7, 3 },  { 8, 8 },  { 10, 10 }, { 20, 7 }, { 40, 40 }, { 64, 64 } };
    for (const auto &g : grids) {
        const unsigned w = g[0], h = g[1];
        const std::string name = "grid" + std::to_string(w) + "x" + std::to_string(h);
        add(name, [=] { return Grids(1, w, h, false); });
        for (unsigned nSeed : { 2u, 3u })
            add(name + "-shuffled" + std::to_string(nSeed), [=] { return Shuffled(Grids(1, w, h, false), nSeed); });
    }
    add("grid100x50-shuffled2", [] { return Shuffled(Grids(1, 100, 50, false), 2); });
    // Tori: 8 x 4 is 32 vertices and 64 triangles, one block.
    const unsigned tori[][2] = { { 3, 3 }, { 4, 4 }, { 8, 4 }, { 9, 4 }, { 8, 5 }, { 16, 2 }, { 12, 9 }, { 30, 30 } };
    for (const auto &g : tori) {
        const unsigned w = g[0], h = g[1];
        const std::string name = "torus" + std::to_string(w) + "x" + std::to_string(h);
        add(name, [=] { return Grids(1, w, h, true); });
        add(name + "-shuffled2", [=] { return Shuffled(Grids(1, w, h, true), 2); });
    }
    for (unsigned n : { 2u, 3u, 4u, 8u, 16u, 40u }) {
        add("sphere" + std::to_string(n), [=] { return Sphere(n); });
        add("sphere" + std::to_string(n) + "-shuffled3", [=] { return Shuffled(Sphere(n), 3); });
    }
    // Fans round one vertex at and around the vertex and triangle limits,
    // one alone and many copies, and fans of high valence.
    for (unsigned n : { 29u, 30u, 31u, 32u, 33u, 62u, 63u, 64u, 65u, 1000u })
        for (bool bClosed : { false, true }) {
            const std::string name = (bClosed ? "closedfan" : "openfan") + std::to_string(n);
            add(name, [=] { return Fans(1, n, bClosed); });
            if (n < 100)
                add("20x" + name + "-shuffled4", [=] { return Shuffled(Fans(20, n, bClosed), 4); });
        }
    // Many components of the size of a block or around it, strips of 30, 32
    // and 34 vertices and tori of 32.
    for (unsigned w : { 14u, 15u, 16u })
        add("30xgrid" + std::to_string(w) + "x1-shuffled5", [=] { return Shuffled(Grids(30, w, 1, false), 5); });
    add("30xtorus8x4-shuffled5", [] { return Shuffled(Grids(30, 8, 4, true), 5); });
    add("Islands", Islands);
    add("PointTriangles", PointTriangles);
    // Random soups: any corners (degenerate triangles, unused vertices) or
    // three distinct ones; the last one over every 16-bit vertex number.
    // (A soup's time grows faster than its size: its growths reach far and
    // keep many readers, whose memory outgrows the caches; one of 60,000
    // triangles takes about ten seconds natively.)
    const unsigned soups[][2] = { { 10, 20 }, { 40, 100 }, { 300, 1000 }, { 2000, 5000 }, { 65536, 3000 } };
    for (const auto &s : soups)
        for (bool bDistinct : { false, true }) {
            const unsigned nVertices = s[0], nTriangles = s[1];
            add("soup" + std::to_string(nVertices) + "v" + std::to_string(nTriangles) + "t" +
                    (bDistinct ? "-distinct" : ""),
                [=] { return Soup(nVertices, nTriangles, 6, bDistinct); });
        }
    add("diagonals60x60", [] { return RandomDiagonals(60, 60, 7); });
    add("diagonals60x60-shuffled8", [] { return Shuffled(RandomDiagonals(60, 60, 7), 8); });
    add("diagonals200x150-shuffled8", [] { return Shuffled(RandomDiagonals(200, 150, 7), 8); });
    // Repeated triangles, degenerate ones of every kind and unused vertices.
    for (bool bReversed : { false, true })
        add(std::string("grid12x12-doubled") + (bReversed ? "-reversed" : ""),
            [=] { return Shuffled(Doubled(Grids(1, 12, 12, false), bReversed), 9); });
    for (unsigned nKind = 0; nKind < 4; ++nKind) {
        add("grid20x20-degenerate" + std::to_string(nKind),
            [=] { return Shuffled(WithDegenerate(Grids(1, 20, 20, false), 5, nKind), 10); });
        add("degenerateonly" + std::to_string(nKind), [=] {
            Mesh m = WithDegenerate(Grids(1, 20, 20, false), 1, nKind);
            m.indices.erase(m.indices.begin(), m.indices.begin() + 3 * 800);
            m.object.resize(m.Triangles());
            return Shuffled(m, 10);
        });
    }
    for (unsigned nAt : { 0u, 50u, 121u }) {
        add("grid10x10-unused" + std::to_string(nAt), [=] { return WithUnused(Grids(1, 10, 10, false), nAt, 7); });
        add("grid10x10-unused" + std::to_string(nAt) + "-shuffled11",
            [=] { return WithUnused(Shuffled(Grids(1, 10, 10, false), 11), nAt, 7); });
    }
    add("soup300v100t-unused", [] { return Soup(300, 100, 12, true); });
    // Other block limits, and the sort without renumbering.
    const unsigned limits[][2] = { { 3, 1 },    { 3, 64 }, { 4, 2 },     { 5, 7 },   { 12, 20 },  { 16, 32 },
                                   { 16, 200 }, { 32, 1 }, { 32, 1000 }, { 40, 30 }, { 64, 128 }, { 255, 1000 } };
    const std::pair<const char *, Mesh (*)()> limitMeshes[] = {
        { "grid40x40-shuffled2", [] { return Shuffled(Grids(1, 40, 40, false), 2); } },
        { "sphere16-shuffled3", [] { return Shuffled(Sphere(16), 3); } },
        { "soup300v1000t", [] { return Soup(300, 1000, 6, false); } },
        { "Islands", Islands },
        { "20xclosedfan31-shuffled4", [] { return Shuffled(Fans(20, 31, true), 4); } },
    };
    for (const auto &[pszName, pMake] : limitMeshes) {
        for (const auto &l : limits)
            add(pszName, pMake, l[0], l[1]);
        add(pszName, pMake, 32, 64, 3);
    }
    return rows;
}

// 64-bit FNV-1a over the output: indices, vertices as renumbered (their
// original numbers) and block sizes.
uint64_t OutputDigest(const Sorted &s)
{
    uint64_t h = 0xcbf29ce484222325u;
    auto add = [&h](uint32_t n) {
        for (unsigned k = 0; k < 4; ++k)
            h = (h ^ ((n >> (8 * k)) & 0xff)) * 0x100000001b3u;
    };
    for (uint16_t v : s.mesh.indices)
        add(v);
    for (uint32_t v : s.mesh.vertices)
        add(v);
    for (const SBlockRange &b : s.blocks)
        add(b.nCount);
    return h;
}

struct SDigest {
    unsigned nTriangles;
    uint64_t nDigest;
};

// The fixture's rows: "name vertex-limit/triangle-limit flags triangles
// digest", by the key of the first three.
std::map<std::string, SDigest> ReadDigests()
{
    std::map<std::string, SDigest> digests;
    std::ifstream in(SCENEMODEL_SORT_DIGESTS);
    EXPECT_TRUE(in) << SCENEMODEL_SORT_DIGESTS;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name, limits, flags, digest;
        unsigned nTriangles;
        EXPECT_TRUE(fields >> name >> limits >> flags >> nTriangles >> digest) << line;
        digests[name + " " + limits + " " + flags] = SDigest{ nTriangles, std::stoull(digest, nullptr, 16) };
    }
    return digests;
}

Sorted SortPlain(const Mesh &m, unsigned nFlags, unsigned nVertexLimit, unsigned nTriangleLimit)
{
    Sorted s{ m, {} };
    EXPECT_TRUE(ZorTGeometrySortPlain(s.mesh.vertices.data(), s.mesh.indices.data(), sizeof(uint32_t),
                                      unsigned(m.vertices.size()), m.Triangles(), nVertexLimit, nTriangleLimit, nFlags,
                                      Record, &s.blocks));
    return s;
}

// Sorts the rows with at most nMaxTriangles triangles (as the fixture
// counts them), with the library's sort or its plain form, and checks them
// against the fixture; a row that the fixture lacks fails with the line to
// add.
void CheckDigests(unsigned nMaxTriangles, bool bPlain = false)
{
    const std::map<std::string, SDigest> digests = ReadDigests();
    std::set<std::string> keys;
    for (const DigestRow &row : DigestRows()) {
        EXPECT_TRUE(keys.insert(row.Key()).second) << "two rows " << row.Key();
        const auto it = digests.find(row.Key());
        if (it != digests.end() && it->second.nTriangles > nMaxTriangles)
            continue;
        const Mesh m = row.make();
        const Sorted s = bPlain ? SortPlain(m, row.nFlags, row.nVertexLimit, row.nTriangleLimit)
                                : Sort(m, row.nFlags, row.nVertexLimit, row.nTriangleLimit);
        char szLine[160];
        snprintf(szLine, sizeof szLine, "%s %u %016llx", row.Key().c_str(), m.Triangles(),
                 (unsigned long long)OutputDigest(s));
        if (it == digests.end())
            ADD_FAILURE() << "not in the fixture: " << szLine;
        else
            EXPECT_TRUE(it->second.nTriangles == m.Triangles() && it->second.nDigest == OutputDigest(s))
                << "gives " << szLine;
    }
    for (const auto &[key, digest] : digests)
        EXPECT_TRUE(keys.count(key)) << "a fixture row of no mesh: " << key;
}

// The test run sorts the meshes of up to 4,000 triangles; the whole table
// runs with --gtest_also_run_disabled_tests --gtest_filter='*Digests*'.
TEST(GeometrySortDigests, SmallMeshes)
{
    CheckDigests(4000);
}

TEST(GeometrySortDigests, DISABLED_AllMeshes)
{
    CheckDigests(~0u);
}

// The fixture is the plain form's output: this writes its lines.
TEST(GeometrySortDigests, DISABLED_AllMeshesThroughThePlainForm)
{
    CheckDigests(~0u, true);
}

// The plain form of the sort (testsupport) against the library's over the
// rows of the digest table of up to about 8,000 triangles: the same order,
// numbering and blocks exactly. The digests are those of the plain form, so
// a row whose digest changes tells which of the two moved.
//
// The plain form is slow on vertices of high valence and on large soups
// (a fan of 1,000 triangles takes it seconds), and slower still under a
// sanitizer: there it is held against the library on the rows of fewer than
// 1,000 triangles, the native test build holding it on them all with the
// same invariant checks compiled in. The library's sort runs on every row in
// both, its output checked against the input.
struct PlainRow {
    const DigestRow *pRow;
};

#ifdef ZORT_SANITIZED
const unsigned kPlainTriangles = 999;
#else
const unsigned kPlainTriangles = 8192;
#endif

void PrintTo(const PlainRow &row, std::ostream *os)
{
    *os << row.pRow->Key();
}

std::vector<PlainRow> PlainRows()
{
    static const std::vector<DigestRow> rows = DigestRows();
    std::vector<PlainRow> plain;
    for (const DigestRow &row : rows)
        plain.push_back(PlainRow{ &row });
    return plain;
}

class GeometrySortPlain : public testing::TestWithParam<PlainRow> {};

TEST_P(GeometrySortPlain, GivesWhatTheFastFormGives)
{
    const DigestRow &row = *GetParam().pRow;
    const Mesh m = row.make();
    if (m.Triangles() > 8192)
        GTEST_SKIP() << m.Triangles() << " triangles: the long run's";
    const Sorted fast = Sort(m, row.nFlags, row.nVertexLimit, row.nTriangleLimit);
    // Against the input: every triangle once, with its winding.
    EXPECT_EQ(Faces(fast.mesh), Faces(m));
    if (m.Triangles() > kPlainTriangles)
        return;
    const Sorted plain = SortPlain(m, row.nFlags, row.nVertexLimit, row.nTriangleLimit);
    EXPECT_EQ(fast.mesh.indices, plain.mesh.indices);
    EXPECT_EQ(fast.mesh.vertices, plain.mesh.vertices);
    ASSERT_EQ(fast.blocks.size(), plain.blocks.size());
    for (size_t i = 0; i < fast.blocks.size(); ++i)
        EXPECT_TRUE(fast.blocks[i].nFirst == plain.blocks[i].nFirst && fast.blocks[i].nCount == plain.blocks[i].nCount)
            << "block " << i;
}

INSTANTIATE_TEST_SUITE_P(Table, GeometrySortPlain, testing::ValuesIn(PlainRows()));

#ifdef ZORT_MESH_CHECKS
// Each of the sort's invariant checks trips when the step it watches is
// broken on purpose (the fault hook of the checked builds), ending the sort
// with the invariant's text.
struct FaultRow {
    const char *pszName;
    EZorTSortFault eFault;
    Mesh (*pMake)();
    const char *pszInvariant; // a pattern of the text of the check that trips
};

void PrintTo(const FaultRow &row, std::ostream *os)
{
    *os << row.pszName;
}

class GeometrySortChecks : public testing::TestWithParam<FaultRow> {};

TEST_P(GeometrySortChecks, TripWhenTheirStepIsBroken)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const FaultRow &row = GetParam();
    const Mesh m = row.pMake();
    EXPECT_DEATH(
        {
            g_eZorTSortFault = row.eFault;
            Sort(m);
        },
        std::string("the geometry sort's invariant ") + row.pszInvariant + " does not hold");
    EXPECT_EQ(g_eZorTSortFault, EZorTSortFaultNone);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, GeometrySortChecks,
    testing::Values(FaultRow{ "EmitTwice", EZorTSortFaultEmitTwice, Grid40, "m_triangleMark.t. != kEmitted" },
                    FaultRow{ "ReverseWinding", EZorTSortFaultReverseWinding, Grid40, "std::equal.*m_inputOf.t.." },
                    FaultRow{ "CountOneMore", EZorTSortFaultCountOneMore, ShuffledGrid, "pOut == order.data.. .*" },
                    FaultRow{ "LowerTwice", EZorTSortFaultLowerTwice, ShuffledGrid,
                              "m_lists.v..nFree > 0 && m_edges.e..nFree > 0" },
                    FaultRow{ "KeepEmitted", EZorTSortFaultKeepEmitted, ShuffledGrid, "FreeOnly.v." },
                    FaultRow{ "SkipSets", EZorTSortFaultSkipSets, ShuffledGrid, "SetsAgree.v." },
                    FaultRow{ "IgnoreRoom", EZorTSortFaultIgnoreRoom, ShuffledGrid,
                              "m_current.m_vertices.size.. <= m_vertexLimit .*" },
                    FaultRow{ "OpenTriangle", EZorTSortFaultOpenTriangle, ShuffledGrid, "InBlock.Corners.*" },
                    FaultRow{ "KeepStaleGrowth", EZorTSortFaultKeepStaleGrowth, ShuffledGrid,
                              "NoneEmitted.seed.m_block." }),
    [](const testing::TestParamInfo<FaultRow> &row) { return std::string(row.param.pszName); });
#endif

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
