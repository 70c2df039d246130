#include "../src/mesh_internal.h"
#include "../src/walk_paths.h"
#include "strip_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

namespace {

using namespace StripMeshes;

using Strips = SStrips;

Strips Build(const Indices &list)
{
    Strips s;
    EXPECT_TRUE(BuildStrips(list, s));
    return s;
}

Indices Stripped(Indices list)
{
    EXPECT_TRUE(ZorTTriStrip(list.data(), unsigned(list.size() / 3)));
    return list;
}

// A closed band of m quads.
Indices Band(uint16_t m)
{
    Indices list;
    for (uint16_t i = 0; i < m; ++i) {
        uint16_t b0 = i, b1 = uint16_t((i + 1) % m), t0 = uint16_t(m + i), t1 = uint16_t(m + (i + 1) % m);
        list.insert(list.end(), { b0, b1, t0, t0, b1, t1 });
    }
    return list;
}

struct RandomRow {
    uint32_t nSeed;
    std::array<int, 5> anDraws;
};

class RandomGenerator : public testing::TestWithParam<RandomRow> {};

TEST_P(RandomGenerator, FollowsTheRuntimeSequence)
{
    SZorTRandom r;
    ZorTRandomSeed(&r, GetParam().nSeed);
    for (int nExpected : GetParam().anDraws)
        EXPECT_EQ(ZorTRandomNext(&r), nExpected);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomGenerator,
                         testing::Values(RandomRow{ 0, { 38, 7719, 21238, 2437, 8855 } },
                                         RandomRow{ 1, { 41, 18467, 6334, 26500, 19169 } }));

// The face helpers that every strip check compares through: a triangle and
// its rotations are one face, repeated corners included; its reversed
// winding and its other corners are another.
TEST(FaceHelpers, TellFacesApartByTheirCornersAndWindingOnly)
{
    const struct {
        Indices a, b;
        bool bSame;
    } rows[] = {
        { { 0, 1, 2 }, { 1, 2, 0 }, true },
        { { 0, 1, 2 }, { 2, 0, 1 }, true },
        { { 1, 0, 0 }, { 0, 1, 0 }, true },
        { { 1, 0, 0 }, { 0, 0, 1 }, true },
        { { 3, 3, 3 }, { 3, 3, 3 }, true },
        { { 0, 1, 2 }, { 0, 2, 1 }, false },
        { { 0, 0, 1 }, { 0, 1, 1 }, false },
        { { 0, 1, 2, 0, 1, 2 }, { 0, 1, 2 }, false },
        { { 0, 1, 2, 3, 4, 5 }, { 4, 5, 3, 2, 0, 1 }, true },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.a) + " / " + testing::PrintToString(row.b));
        EXPECT_EQ(Faces(row.a) == Faces(row.b), row.bSame);
        EXPECT_EQ(FacesDiffer(row.a, row.b).empty(), row.bSame);
    }
}

class RibbonStrip : public testing::TestWithParam<unsigned> {};

TEST_P(RibbonStrip, IsOneStrip)
{
    Indices list = Ribbon(GetParam());
    Strips s = Build(list);
    ASSERT_EQ(s.lengths, std::vector<unsigned>{ GetParam() });
    EXPECT_EQ(Faces(DecodeStrips(s)), Faces(list));
}

INSTANTIATE_TEST_SUITE_P(Lengths, RibbonStrip, testing::Values(1u, 2u, 3u, 8u, 101u));

TEST(TriStrip, SingleTriangleIsUnchanged)
{
    Indices list{ 4, 9, 2 };
    Strips s = Build(list);
    EXPECT_EQ(s.lengths, std::vector<unsigned>{ 1 });
    EXPECT_EQ(s.indices, list);
    EXPECT_EQ(Stripped(list), list);
}

TEST(TriStrip, InconsistentWindingsAreNotAdjacent)
{
    // Both triangles run along the edge 1 -> 2.
    Strips s = Build({ 0, 1, 2, 1, 2, 3 });
    EXPECT_EQ(s.lengths, (std::vector<unsigned>{ 1, 1 }));
}

TEST(TriStrip, EdgeLinksToTheEarliestFreeTriangle)
{
    // Triangles 1 and 2 both run 1 -> 0 against triangle 0's 0 -> 1; only the
    // first of them becomes its neighbour, the other stays a strip of its own.
    Indices list{ 0, 1, 2, 1, 0, 3, 1, 0, 4 };
    Strips s = Build(list);
    ASSERT_EQ(s.lengths.size(), 2u);
    Indices first =
        DecodeStrips(Strips{ Indices(s.indices.begin(), s.indices.begin() + s.lengths[0] + 2), { s.lengths[0] } });
    EXPECT_EQ(Faces(first), Faces({ 0, 1, 2, 1, 0, 3 }));
    EXPECT_EQ(s.lengths[0], 2u);
}

TEST(TriStrip, EmptyListGivesNoStrips)
{
    Strips s = Build({});
    EXPECT_TRUE(s.lengths.empty());
    EXPECT_TRUE(Stripped({}).empty());
}

// A closed band with an ear: the seeding walk that starts at the ear runs
// round the band.
TEST(TriStrip, ClosedBandKeepsEveryTriangle)
{
    const uint16_t m = 12;
    Indices list = Band(m);
    list.insert(list.end(), { 1, 0, uint16_t(2 * m) });
    Strips s = Build(list);
    EXPECT_EQ(Faces(DecodeStrips(s)), Faces(list));
}

// Strips made for a sample of small meshes, pinned so that a change to the
// stripper that alters its results shows: the results depend on the exact
// random sequence, the key order, the adjacency order and the seeding walk.
// The last two meshes have seeding walks that come back round to a triangle
// and edge they have tried without a success in between; such a walk stops.
struct GoldenRow {
    const char *pName;
    Indices triangles;
    std::vector<unsigned> lengths;
    Indices strips;
};

void PrintTo(const GoldenRow &row, std::ostream *os)
{
    *os << row.pName;
}

const GoldenRow kGolden[] = {
    GoldenRow{ "grid, some triangles dropped, some repeated",
               { 0,  1, 4, 4,  1, 5,  1,  2, 6, 6,  3,  7, 4,  5,  9,  4,  9,  8,  5,  6,  9,  9, 6,
                 10, 6, 7, 11, 6, 11, 10, 8, 9, 12, 12, 9, 13, 10, 11, 14, 14, 11, 15, 14, 11, 15 },
               { 1, 2, 3, 8, 1 },
               { 1, 2, 6, 3, 7, 6, 11, 13, 12, 9, 8, 4, 15, 14, 11, 10, 6, 9, 5, 4, 1, 0, 14, 11, 15 } },
    GoldenRow{ "grid, rotated, some windings flipped, degenerate triangles, shuffled",
               { 6, 6, 4, 6, 5, 7, 6, 6, 5, 6, 4, 5, 2, 3, 5, 1, 3, 2, 5, 4, 2, 2, 0, 1, 9, 8, 6, 9, 6, 7 },
               { 3, 6, 1 },
               { 5, 7, 6, 9, 8, 5, 6, 6, 4, 5, 2, 3, 1, 2, 0, 1 } },
    GoldenRow{ "grid, dropped, rotated, repeated, shuffled",
               { 4, 1, 2, 10, 9, 6, 11, 10, 8, 6, 7,  10, 6, 3, 7, 1, 4, 0,
                 3, 4, 7, 4,  3, 0, 7,  5,  8, 8, 10, 7,  4, 2, 5, 7, 4, 5 },
               { 1, 6, 5 },
               { 10, 9, 6, 11, 10, 8, 7, 5, 4, 2, 1, 10, 6, 7, 3, 4, 0, 1 } },
    GoldenRow{ "grid of mixed diagonals, rotated, some windings flipped",
               { 0, 1, 3, 1, 4, 3, 1, 2, 4, 2, 4, 5,  6, 3,  4, 7,  6,  4,
                 7, 4, 5, 7, 5, 8, 6, 7, 9, 9, 7, 10, 8, 10, 7, 11, 10, 8 },
               { 1, 1, 6, 4 },
               { 1, 2, 4, 2, 4, 5, 10, 9, 7, 6, 4, 3, 1, 0, 11, 10, 8, 7, 5, 4 } },
    GoldenRow{ "sphere, dropped, repeated",
               { 1,  5, 6,  3, 7, 8,  4,  8,  9,  5,  10, 6,  6,  10, 11, 7,  11, 12, 7,  12, 8,  8, 12,
                 13, 8, 13, 9, 9, 13, 14, 10, 15, 11, 11, 16, 12, 12, 17, 13, 12, 17, 13, 13, 18, 14 },
               { 4, 4, 2, 1, 4 },
               { 3, 7, 8, 12, 13, 17, 15, 11, 10, 6, 5, 1, 16, 12, 11, 7, 12, 17, 13, 18, 14, 13, 9, 8, 4 } },
    GoldenRow{ "sphere, dropped, rotated, repeated, shuffled",
               { 17, 14, 13, 5, 1, 4, 10, 6,  9, 8,  9, 5,  12, 16, 13, 9,  6, 5, 11, 10, 14, 9, 13, 10, 14, 18,
                 15, 9,  6,  5, 3, 6, 7,  13, 9, 12, 8, 12, 9,  11, 7,  10, 5, 4, 8,  10, 7,  6, 10, 13, 14 },
               { 5, 6, 1, 1, 4 },
               { 17, 14, 13, 10, 9, 6, 5, 16, 13, 12, 9, 8, 5, 4, 1, 14, 18, 15, 9, 6, 5, 3, 6, 7, 10, 11, 14 } },
    GoldenRow{ "torus, some windings flipped",
               { 0, 1, 3, 1, 3, 4, 1, 2, 4, 4, 2, 5, 2, 0, 5, 5, 0, 3, 3, 4, 6, 4, 6, 7, 4, 5, 7,
                 5, 7, 8, 5, 3, 8, 8, 3, 6, 6, 7, 0, 0, 7, 1, 7, 8, 1, 1, 8, 2, 8, 6, 2, 2, 6, 0 },
               { 3, 1, 3, 3, 1, 1, 6 },
               { 1, 3, 0, 5, 2, 1, 3, 4, 1, 2, 4, 5, 7, 4, 6, 3, 8, 5, 4, 6, 7, 5, 7, 8, 0, 7, 1, 8, 2, 6, 0, 7 } },
    GoldenRow{ "torus, dropped, rotated, repeated, shuffled",
               { 0, 1, 3, 4, 5, 7, 2, 8, 6, 5, 2, 0, 6, 0, 2, 0, 3, 5, 7, 6, 4, 7, 0, 6, 5, 4,
                 2, 7, 1, 0, 5, 3, 8, 7, 8, 1, 6, 3, 4, 0, 3, 5, 4, 3, 1, 7, 5, 8, 2, 4, 1 },
               { 6, 5, 5, 1 },
               { 1, 3, 0, 5, 2, 4, 1, 3, 3, 8, 5, 7, 4, 6, 3, 8, 1, 7, 0, 6, 2, 8, 0, 3, 5 } },
    GoldenRow{ "ribbon, dropped, repeated, degenerate triangles",
               { 0, 1, 2, 0, 1, 2, 2, 1, 3, 2, 3, 4, 4,  3,  5, 4,  4,  3,  4, 5,
                 6, 6, 5, 7, 6, 7, 8, 8, 7, 9, 8, 9, 10, 10, 9, 11, 10, 11, 12 },
               { 11, 1, 1 },
               { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 1, 2, 4, 4, 3 } },
    GoldenRow{
        "fan",
        { 0, 1,  2,  0, 2,  3,  0, 3,  4,  0, 4,  5,  0, 5,  6,  0, 6,  7,  0, 7,  8,  0, 8,  9,  0, 9,  10,
          0, 10, 11, 0, 11, 12, 0, 12, 13, 0, 13, 14, 0, 14, 15, 0, 15, 16, 0, 16, 17, 0, 17, 18, 0, 18, 19 },
        { 3, 3, 3, 3, 3, 3 },
        { 1, 2, 0, 3, 4, 4, 5, 0, 6, 7, 7, 8, 0, 9, 10, 10, 11, 0, 12, 13, 13, 14, 0, 15, 16, 16, 17, 0, 18, 19 } },
    GoldenRow{
        "triangles hanging off one edge, some windings flipped",
        { 0, 1, 2, 1, 0, 3, 1,  0,  4, 0,  1, 5, 0,  1,  6, 6,  1, 7, 0,  1, 7, 1, 0,
          8, 0, 1, 9, 0, 1, 10, 10, 1, 11, 0, 1, 11, 11, 1, 12, 0, 1, 12, 0, 1, 13 },
        { 2, 2, 3, 1, 1, 1, 3, 1, 1 },
        { 3, 1, 0, 2, 5, 0, 1, 4, 7, 6, 1, 0, 8, 0, 1, 7, 0, 1, 9, 0, 1, 11, 12, 11, 1, 10, 0, 0, 1, 12, 0, 1, 13 } },
    GoldenRow{ "grid and sphere, repeated triangles",
               { 0, 1,  3,  3,  1,  4,  1,  2,  4,  4,  2,  5,  3,  4,  6,  6,  4,  7,  6,  4,  7,  4,  5,  7,  7, 5,
                 8, 61, 65, 66, 62, 66, 67, 63, 67, 68, 64, 68, 69, 65, 70, 66, 66, 71, 67, 67, 72, 68, 68, 73, 69 },
               { 4, 1, 4, 2, 2, 2, 2 },
               { 7,  6,  4,  3,  1,  0,  6,  4,  7,  8,  7,  5,  4,  2,  1, 62,
                 66, 67, 71, 63, 67, 68, 72, 64, 68, 69, 73, 70, 66, 65, 61 } },
    GoldenRow{ "random soup, dropped, flipped, degenerate triangles",
               { 1, 4, 2, 2, 10, 13, 14, 15, 13, 19, 4,  2,  11, 14, 19, 14, 8, 4, 15, 11, 9, 15, 10, 14, 4, 0,
                 1, 4, 4, 0, 14, 10, 16, 3,  10, 8,  11, 15, 12, 11, 12, 6,  5, 9, 13, 11, 5, 10, 8,  15, 16 },
               { 1, 1, 1, 1, 1, 1, 3, 2, 2, 1, 1, 1, 1 },
               { 1, 4, 2, 2, 10, 13, 14, 15, 13, 19, 4,  2, 11, 14, 19, 14, 8, 4,  9, 15, 11, 12,
                 6, 1, 4, 0, 4,  16, 14, 10, 15, 3,  10, 8, 5,  9,  13, 11, 5, 10, 8, 15, 16 } },
    GoldenRow{ "random soup of non-manifold edges, rotated, shuffled",
               { 17, 14, 6,  9,  1,  8,  12, 9,  0,  8,  15, 10, 10, 15, 16, 13, 0,  4,
                 7,  3,  15, 14, 15, 12, 15, 14, 16, 14, 10, 0,  18, 10, 12, 16, 5,  18,
                 15, 1,  17, 15, 8,  11, 11, 18, 17, 3,  11, 1,  7,  11, 15, 6,  12, 9 },
               { 1, 1, 1, 3, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1 },
               { 17, 14, 6, 9,  1,  8,  12, 9, 0,  16, 10, 15, 8,  11, 13, 0, 4,  7, 3, 15, 12, 14, 15, 16,
                 14, 10, 0, 18, 10, 12, 16, 5, 18, 15, 1,  17, 11, 18, 17, 3, 11, 1, 7, 11, 15, 6,  12, 9 } },
    GoldenRow{
        "torus and soup, dropped, degenerate triangles",
        { 3, 1, 4, 1, 2, 4, 4, 2, 5, 2, 0, 5,  5,  0,  3, 3,  4, 6,  4,  5, 7,  8, 3,
          6, 6, 7, 0, 7, 8, 1, 2, 6, 0, 5, 12, 11, 10, 8, 13, 9, 10, 11, 7, 13, 11 },
        { 1, 3, 5, 1, 1, 1, 1, 1, 1 },
        { 5, 0, 3, 6, 3, 4, 1, 2, 7, 4, 5, 2, 0, 6, 7, 8, 3, 6, 7, 8, 1, 5, 12, 11, 10, 8, 13, 9, 10, 11, 7, 13, 11 } },
    GoldenRow{
        "ribbon with triangles hanging off one edge, rotated",
        { 0, 1, 2, 2, 1, 3, 4, 2, 3, 3, 5, 4, 5, 6, 4, 7,  6, 5, 8, 6, 7,  3,  5, 4,  4, 6, 5,
          3, 4, 6, 7, 3, 4, 3, 4, 8, 4, 9, 8, 3, 4, 9, 10, 4, 3, 4, 3, 11, 11, 4, 12, 3, 4, 12 },
        { 7, 2, 1, 2, 3, 1, 1, 1 },
        { 0, 1, 2, 3, 4, 5, 6, 7, 8, 5, 4, 3, 6, 4, 6, 5, 7, 3, 4, 10, 9, 8, 4, 3, 11, 3, 4, 9, 11, 4, 12, 3, 4, 12 } },
    GoldenRow{ "ribbon and non-manifold edge whose seeding walk comes round",
               { 0, 1, 2, 2, 1, 3, 2, 3, 4, 2,  3,  4, 4,  3, 5, 4, 5, 6, 4, 5, 6, 6, 5,
                 7, 6, 7, 8, 8, 7, 9, 8, 9, 10, 10, 9, 11, 3, 4, 5, 5, 4, 6, 3, 4, 6 },
               { 1, 10, 1, 3 },
               { 2, 3, 4, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 3, 4, 5, 3, 4, 6, 5, 4 } },
    GoldenRow{ "random soup whose seeding walk comes round",
               { 3, 2, 1, 3, 1, 2, 3, 2, 1, 2, 0, 1, 1, 2, 3, 1, 2, 3, 0, 3, 2, 1, 0, 3 },
               { 2, 3, 1, 2 },
               { 1, 2, 3, 1, 3, 2, 1, 0, 3, 1, 2, 3, 0, 3, 2, 1 } },
};

class GoldenStrips : public testing::TestWithParam<GoldenRow> {};

TEST_P(GoldenStrips, AreReproduced)
{
    const GoldenRow &row = GetParam();
    Strips s = Build(row.triangles);
    EXPECT_EQ(s.lengths, row.lengths);
    EXPECT_EQ(s.indices, row.strips);
    EXPECT_EQ(Faces(DecodeStrips(s)), Faces(row.triangles));
}

INSTANTIATE_TEST_SUITE_P(Sample, GoldenStrips, testing::ValuesIn(kGolden));

class RandomMeshStrips : public testing::TestWithParam<unsigned> {};

TEST_P(RandomMeshStrips, KeepEveryTriangleAndWinding)
{
    Indices list = RandomMesh(GetParam(), 17, 11);
    Strips s = Build(list);
    EXPECT_EQ(Faces(DecodeStrips(s)), Faces(list));
    Indices stripped = Stripped(list);
    EXPECT_EQ(stripped, DecodeStrips(s));
    EXPECT_LT(s.lengths.size(), list.size() / 3 / 4);
}

TEST_P(RandomMeshStrips, AreDeterministic)
{
    Indices list = RandomMesh(GetParam(), 9, 13);
    Strips a = Build(list), b = Build(list);
    EXPECT_EQ(a.indices, b.indices);
    EXPECT_EQ(a.lengths, b.lengths);
}

// The strip toggle of the mesh layout finds exactly the strips the stripper
// made in the rewritten list.
TEST_P(RandomMeshStrips, StripToggleFindsTheSameStrips)
{
    Indices list = RandomMesh(GetParam(), 15, 10);
    Strips s = Build(list);
    Indices stripped = Stripped(list);
    SHulMesh mesh{};
    mesh.nFaceCount = unsigned(stripped.size() / 3);
    mesh.sFaces = CHulData{ EZorTDataUShort, 1, 2, reinterpret_cast<unsigned char *>(malloc(stripped.size() * 2)) };
    memcpy(mesh.sFaces.pData, stripped.data(), stripped.size() * 2);
    ASSERT_TRUE(ZorTMeshSwitchStrips(&mesh));
    EXPECT_EQ(mesh.nStripCount, s.lengths.size());
    EXPECT_EQ(std::vector<unsigned>(mesh.pnStripLength, mesh.pnStripLength + mesh.nStripCount), s.lengths);
    free(mesh.sFaces.pData);
    free(mesh.pnStripLength);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomMeshStrips, testing::Range(1u, 9u));

// The strip count and a hash of the lengths and indices.
void ExpectPinned(const Strips &s, unsigned nStrips, uint32_t nHash)
{
    EXPECT_EQ(s.lengths.size(), nStrips);
    EXPECT_EQ(StripDigest(s), nHash);
}

Strips BuildSideBySide(const Indices &list, bool bSideBySide)
{
    Strips s;
    EXPECT_TRUE(BuildStrips(list, bSideBySide, s));
    return s;
}

// Meshes large enough for the attempts to run side by side: the results
// are pinned (strip count and a hash of lengths and indices), and are the
// same when the attempts run one after another. The largest is in so little
// order that the stripper numbers its triangles anew.
struct LargeRow {
    unsigned nSeed;
    unsigned nWidth, nHeight;
    unsigned nTriangles;
    unsigned nStrips;
    uint32_t nHash;
};

void PrintTo(const LargeRow &row, std::ostream *os)
{
    *os << row.nWidth << "x" << row.nHeight << " seed " << row.nSeed;
}

class LargeMeshStrips : public testing::TestWithParam<LargeRow> {};

TEST_P(LargeMeshStrips, AreReproducedSideBySideAndOneAfterAnother)
{
    const LargeRow &row = GetParam();
    Indices list = RandomMesh(row.nSeed, row.nWidth, row.nHeight);
    ASSERT_EQ(list.size() / 3, row.nTriangles);
    // Every row is large enough for ZorTBuildStrips to run its attempts side
    // by side: its result is the side-by-side one.
    ASSERT_GE(row.nTriangles, 2048u);
    Strips s = Build(list);
    ExpectPinned(s, row.nStrips, row.nHash);
    Strips t = BuildSideBySide(list, false);
    EXPECT_EQ(t.lengths, s.lengths);
    EXPECT_EQ(t.indices, s.indices);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LargeMeshStrips,
                         testing::Values(LargeRow{ 1, 64, 48, 5445, 829, 0x661f389d },
                                         LargeRow{ 2, 64, 48, 5401, 825, 0x6856d1db },
                                         LargeRow{ 3, 64, 48, 5380, 860, 0x39ad8b46 },
                                         LargeRow{ 1, 128, 96, 21503, 3416, 0x3273a953 }));

// Closed and irregular meshes, on which walks run round the surface and
// strips meet at all angles: the results are pinned (strip count and a hash
// of lengths and indices) so that a change to how the stripper finds them
// shows at once.
struct ClosedRow {
    const char *pName;
    Indices (*pMake)();
    unsigned nTriangles, nStrips;
    uint32_t nHash;
};

void PrintTo(const ClosedRow &row, std::ostream *os)
{
    *os << row.pName;
}

class ClosedMeshStrips : public testing::TestWithParam<ClosedRow> {};

TEST_P(ClosedMeshStrips, AreReproducedWithEveryTriangle)
{
    const ClosedRow &row = GetParam();
    const Indices list = row.pMake();
    Strips s = Build(list);
    ASSERT_EQ(list.size() / 3, row.nTriangles);
    EXPECT_EQ(Faces(DecodeStrips(s)), Faces(list));
    ExpectPinned(s, row.nStrips, row.nHash);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ClosedMeshStrips,
    testing::Values(
        ClosedRow{ "icosahedron level 2", [] { return Icosahedron(2); }, 320, 16, 2562426736u },
        ClosedRow{ "icosahedron level 3", [] { return Icosahedron(3); }, 1280, 32, 1433971585u },
        ClosedRow{ "sphere with poles", [] { return PoleSphere(10, 20, 0); }, 360, 26, 3920588330u },
        ClosedRow{ "sphere with random diagonals", [] { return PoleSphere(12, 12, 1); }, 264, 33, 1033004080u },
        ClosedRow{ "larger sphere with random diagonals", [] { return PoleSphere(24, 48, 5); }, 2208, 269,
                   2343194264u },
        ClosedRow{ "torus with random diagonals", [] { return Torus(40, 30, 2); }, 2400, 611, 229582741u }));

// The strips of the mesh family, pinned by digest in the file that
// scenemodel_strip_digests writes: the short rows here, all of them when that
// program runs with --check.
struct FamilyRow {
    const SFamilyMesh *pMesh;
};

void PrintTo(const FamilyRow &row, std::ostream *os)
{
    *os << row.pMesh->pName;
}

std::vector<FamilyRow> ShortFamily()
{
    std::vector<FamilyRow> rows;
    for (const SFamilyMesh &mesh : Family())
        if (!mesh.bLong)
            rows.push_back(FamilyRow{ &mesh });
    return rows;
}

class FamilyStrips : public testing::TestWithParam<FamilyRow> {};

TEST_P(FamilyStrips, MatchTheirDigests)
{
    static std::map<std::string, SDigestRow> digests;
    if (digests.empty()) {
        ASSERT_TRUE(ReadDigests(SCENEMODEL_STRIP_DIGESTS, digests));
    }
    const SFamilyMesh &mesh = *GetParam().pMesh;
    const auto it = digests.find(mesh.pName);
    ASSERT_NE(it, digests.end()) << "no digest for " << mesh.pName;
    const Indices list = mesh.pMake();
    Strips s = Build(list);
    SDigestRow row{ unsigned(list.size() / 3), unsigned(s.lengths.size()), StripDigest(s) };
    EXPECT_EQ(FormatDigestRow(mesh.pName, row), FormatDigestRow(mesh.pName, it->second));
    EXPECT_EQ(FacesDiffer(list, DecodeStrips(s)), "");
}

// The plain form of the stripper (testsupport) gives the same strips
// exactly, on the short rows of up to about 8,000 triangles (the plain form
// is slow); scenemodel_strip_digests --plain --check runs it on them all.
// Under a sanitizer, where it is slower still, on the rows of up to 2,000
// triangles: the native test build holds it against the stripper on the
// others, with the same invariant checks compiled in, and the stripper runs
// on every row in both (MatchTheirDigests).
#ifdef ZORT_SANITIZED
const unsigned kPlainTriangles = 2000;
#else
const unsigned kPlainTriangles = 8192;
#endif

TEST_P(FamilyStrips, AreThoseOfThePlainForm)
{
    const SFamilyMesh &mesh = *GetParam().pMesh;
    const Indices list = mesh.pMake();
    if (list.size() / 3 > kPlainTriangles)
        GTEST_SKIP() << list.size() / 3 << " triangles: the "
                     << (kPlainTriangles < 8192 ? "native build's" : "long run's");
    Strips plain;
    ASSERT_TRUE(BuildStripsPlain(list, plain));
    Strips s = Build(list);
    EXPECT_EQ(s.lengths, plain.lengths);
    EXPECT_EQ(s.indices, plain.indices);
    EXPECT_EQ(FacesDiffer(list, DecodeStrips(plain)), "");
}

INSTANTIATE_TEST_SUITE_P(Short, FamilyStrips, testing::ValuesIn(ShortFamily()));

// Triangles that are neighbours across two or three edges: a triangle and
// its reversed twin on the same three vertices, as double-sided faces come.
// A strip that links a twin may go on from either of its edges; the output
// writes its first triangle so that the strip goes on as it was linked, and
// ends a strip before a triangle that its indices would not draw. Also
// degenerate triangles, which the output draws exactly or in a strip of
// their own. Every row's strips draw its triangles, each once and in its
// winding, as the plain form's do.
struct TwinRow {
    const char *pName;
    Indices triangles;
};

void PrintTo(const TwinRow &row, std::ostream *os)
{
    *os << row.pName;
}

// A 4 x 4 grid (vertices 0 to 24) with triangle nAt's twin listed before or
// after it.
Indices GridWithTwin(unsigned nAt, bool bTwinFirst)
{
    Indices list;
    for (uint16_t y = 0; y < 4; ++y)
        for (uint16_t x = 0; x < 4; ++x) {
            const uint16_t a = uint16_t(5 * y + x), b = uint16_t(a + 1), c = uint16_t(a + 5), d = uint16_t(c + 1);
            list.insert(list.end(), { a, b, c, c, b, d });
        }
    const uint16_t *t = &list[3 * nAt];
    const Indices twin{ t[0], t[2], t[1] };
    list.insert(list.begin() + 3 * (nAt + !bTwinFirst), twin.begin(), twin.end());
    return list;
}

const TwinRow kTwins[] = {
    { "quad, each face also reversed", { 0, 1, 3, 0, 3, 2, 0, 3, 1, 0, 2, 3 } },
    { "double-sided 3x3 grid", DoubleSided(Grid(3), false) },
    { "double-sided 3x3 grid, twins after each", DoubleSided(Grid(3), true) },
    { "twin inside a grid, listed first", GridWithTwin(13, true) },
    { "twin inside a grid, listed after", GridWithTwin(13, false) },
    { "twin at a grid's border, listed first", GridWithTwin(1, true) },
    { "twin at a grid's border, listed after", GridWithTwin(1, false) },
    { "double-sided holed grid, strips running on from twins", DoubleSided(RandomMesh(2, 12, 9), false) },
    { "double-sided holed grid, twins after each", DoubleSided(RandomMesh(4, 12, 9), true) },
    { "three triangles on one edge, one of them a twin", { 0, 1, 2, 1, 0, 2, 1, 0, 3, 2, 1, 3 } },
    { "degenerate triangles inside a ribbon", { 0, 1, 2, 2, 1, 3, 2, 3, 3, 3, 2, 4, 2, 3, 4, 4, 3, 5, 4, 5, 4 } },
    { "degenerate triangles on their own", { 0, 0, 1, 1, 0, 0, 0, 1, 1, 2, 2, 2, 1, 0, 1 } },
    { "random soup of few vertices", RandomSoup(8, 100, 1) },
};

class TwinStrips : public testing::TestWithParam<TwinRow> {};

TEST_P(TwinStrips, DrawEveryTriangleOnceInItsWinding)
{
    const Indices &list = GetParam().triangles;
    Strips s = Build(list), plain;
    EXPECT_EQ(FacesDiffer(list, DecodeStrips(s)), "");
    unsigned nTriangles = 0;
    for (unsigned n : s.lengths)
        nTriangles += n;
    EXPECT_EQ(nTriangles, list.size() / 3);
    ASSERT_TRUE(BuildStripsPlain(list, plain));
    EXPECT_EQ(s.lengths, plain.lengths);
    EXPECT_EQ(s.indices, plain.indices);
    // The list that ZorTTriStrip writes holds the same triangles.
    EXPECT_EQ(FacesDiffer(list, Stripped(list)), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, TwinStrips, testing::ValuesIn(kTwins));

// The smallest case: one strip of all four triangles, which the output once
// wrote as 0 3 1 0 3 2, drawing (0 3 1) twice and losing (0 3 2).
TEST(TriStrip, QuadWithReversedFacesIsOneStripOfItsFourTriangles)
{
    Strips s = Build({ 0, 1, 3, 0, 3, 2, 0, 3, 1, 0, 2, 3 });
    EXPECT_EQ(s.lengths, std::vector<unsigned>{ 4 });
    EXPECT_EQ(Faces(DecodeStrips(s)), Faces({ 0, 1, 3, 0, 3, 2, 0, 3, 1, 0, 2, 3 }));
}

// A mesh's walk forest, over the neighbours across reversed edges.
struct SForest {
    std::vector<ZorTStrip::STriangle> triangles;
    ZorTStrip::CWalkPaths paths;

    bool Build(const Indices &list)
    {
        const unsigned nTriangles = unsigned(list.size() / 3);
        std::map<std::pair<uint16_t, uint16_t>, unsigned> edges;
        for (unsigned j = 0; j < nTriangles; ++j)
            for (unsigned e = 0; e < 3; ++e)
                edges.emplace(std::make_pair(list[3 * j + e], list[3 * j + (e + 1) % 3]), j);
        triangles.resize(nTriangles);
        for (unsigned j = 0; j < nTriangles; ++j)
            for (unsigned e = 0; e < 3; ++e) {
                const auto it = edges.find(std::make_pair(list[3 * j + (e + 1) % 3], list[3 * j + e]));
                triangles[j].anNeighbour[e] = it == edges.end() || it->second == j ? ZorTStrip::kNone : it->second;
            }
        return paths.Build(triangles.data(), nTriangles);
    }
};

// The stripper's bounds along the lines of the walk forest: their tree
// against a running sum place by place, with random steps and encounters,
// changed a few places at a time, over random ranges.
struct BoundsRow {
    const char *pName;
    Indices (*pMake)();
};

void PrintTo(const BoundsRow &row, std::ostream *os)
{
    *os << row.pName;
}

class LineBounds : public testing::TestWithParam<BoundsRow> {};

TEST_P(LineBounds, ComeDownAsTheirPlacesDo)
{
    using ZorTStrip::CLineBounds;
    SForest forest;
    ASSERT_TRUE(forest.Build(GetParam().pMake()));
    const ZorTStrip::CWalkPaths &paths = forest.paths;
    CLineBounds bounds(paths);
    ASSERT_TRUE(bounds.Allocate());

    const unsigned nPlaces = paths.Places();
    std::mt19937 random(7);
    std::vector<int> steps(nPlaces), latest(nPlaces);
    auto draw = [&](unsigned nPlace) {
        steps[nPlace] = int(random() % 3) - 1;
        latest[nPlace] = random() % 4 ? CLineBounds::kNoLatest : int(nPlace) - int(3 + random() % 40);
        bounds.Set(nPlace, steps[nPlace], latest[nPlace]);
    };
    for (unsigned nPlace = 0; nPlace < nPlaces; ++nPlace)
        draw(nPlace);
    bounds.Build();
    for (unsigned nRound = 0; nRound < 40; ++nRound) {
        std::vector<unsigned> changed;
        for (unsigned k = 0; k < 1 + nRound % 9; ++k) {
            changed.push_back(unsigned(random() % nPlaces));
            draw(changed.back());
        }
        bounds.Update(changed.data(), unsigned(changed.size()));
        // One span, or two as a walk round a cycle has.
        for (unsigned nQuery = 0; nQuery < 100; ++nQuery) {
            CLineBounds::SSpan aSpans[2];
            const unsigned nSpans = 1 + nQuery % 2;
            for (unsigned k = 0; k < nSpans; ++k) {
                const unsigned nFrom = unsigned(random() % nPlaces);
                const unsigned nTo = nFrom + unsigned(random() % std::min(nPlaces - nFrom + 1, 2000u));
                aSpans[k] = CLineBounds::SSpan{ nFrom, nTo, int(nFrom) - int(random() % 8) };
            }
            const int nThreshold = -int(random() % 2), nBegin = int(random() % 8) - 1;
            int n = nBegin;
            bool bDown = false;
            for (unsigned k = 0; k < nSpans; ++k)
                for (unsigned i = aSpans[k].nFrom; i < aSpans[k].nTo && !bDown; ++i) {
                    n += latest[i] >= aSpans[k].nStart ? -1 : steps[i];
                    bDown = n <= nThreshold;
                }
            ASSERT_EQ(bounds.ComesDown(aSpans, nSpans, nBegin, nThreshold), bDown)
                << "places " << aSpans[0].nFrom << " to " << aSpans[0].nTo << " from " << aSpans[0].nStart
                << (nSpans == 2 ? ", then more" : "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, LineBounds,
                         testing::Values(BoundsRow{ "icosahedron (cycles)", [] { return Icosahedron(3); } },
                                         BoundsRow{ "holed grid (chains)", [] { return RandomMesh(2, 40, 30); } },
                                         BoundsRow{ "ribbon (one long chain)", [] { return Ribbon(3000); } }));

// The rings of the walk forest by kind, against each triangle's neighbours
// and parity round each ring: a kind said to give every triangle the same
// neighbours has two rings at most, and the parities on the second are
// those on the first, all turned or none; any other kind has a triangle
// whose neighbours differ between two of its rings. Meshes whose walk
// forest has a ring and the ring turned round.
struct RingRow {
    const char *pName;
    Indices (*pMake)();
};

void PrintTo(const RingRow &row, std::ostream *os)
{
    *os << row.pName;
}

class RingKinds : public testing::TestWithParam<RingRow> {};

TEST_P(RingKinds, SayWhetherTheirRingsShareNeighbours)
{
    SForest forest;
    ASSERT_TRUE(forest.Build(GetParam().pMake()));
    const ZorTStrip::CWalkPaths &paths = forest.paths;
    struct SOnRing {
        std::pair<unsigned, unsigned> neighbours; // the smaller first
        bool bParity;
        unsigned nOffset;
    };
    auto onRing = [&](unsigned nRing) {
        const ZorTStrip::CWalkPaths::SLine &line = paths.Line(nRing);
        std::map<unsigned, SOnRing> on;
        auto at = [&](unsigned k) { return paths.StateAt(line.nFirst + k % line.nLength); };
        for (unsigned k = 0; k < line.nLength; ++k) {
            const unsigned a = at(k + line.nLength - 1) / 6, b = at(k + 1) / 6;
            on[at(k) / 6] = SOnRing{ std::minmax(a, b), bool(at(k) & 1), k };
        }
        return on;
    };
    std::map<unsigned, std::vector<unsigned>> kinds; // the rings of each kind
    for (unsigned c = 0; c < paths.Cycles(); ++c)
        if (paths.KindOf(c) != ZorTStrip::kNone)
            kinds[paths.KindOf(c)].push_back(c);
    bool bTurned = false;
    for (const auto &[nKind, rings] : kinds) {
        ASSERT_EQ(rings.front(), nKind);
        const std::map<unsigned, SOnRing> first = onRing(nKind);
        const ZorTStrip::CWalkPaths::STurn &turn = paths.TurnOf(nKind);
        const unsigned nLength = paths.Line(nKind).nLength;
        bool bSame = nLength >= 3, bParityTurns = false;
        for (unsigned r : rings) {
            const std::map<unsigned, SOnRing> other = onRing(r);
            ASSERT_EQ(other.size(), first.size()) << "kind " << nKind << ", ring " << r;
            std::vector<bool> turns;
            for (const auto &[y, at] : other) {
                ASSERT_EQ(first.count(y), 1u) << "kind " << nKind << ", ring " << r << ", triangle " << y;
                bSame &= at.neighbours == first.at(y).neighbours;
                turns.push_back(at.bParity != first.at(y).bParity);
                if (turn.bSame && r != nKind) {
                    EXPECT_EQ(at.nOffset, (nLength - first.at(y).nOffset) % nLength)
                        << "kind " << nKind << ", triangle " << y;
                }
            }
            bParityTurns |= turns.front();
            if (turn.bSame) {
                EXPECT_EQ(std::count(turns.begin(), turns.end(), turns.front()), ptrdiff_t(turns.size()))
                    << "kind " << nKind << ", ring " << r;
            }
        }
        EXPECT_EQ(turn.bSame, bSame) << "kind " << nKind;
        if (!bSame)
            continue;
        EXPECT_LE(rings.size(), 2u) << "kind " << nKind;
        EXPECT_EQ(turn.bParity, bParityTurns) << "kind " << nKind;
        bTurned |= rings.size() == 2;
    }
    EXPECT_TRUE(bTurned) << "no kind is a ring and the ring turned round";
}

INSTANTIATE_TEST_SUITE_P(Meshes, RingKinds,
                         testing::Values(RingRow{ "icosahedron", [] { return Icosahedron(3); } },
                                         RingRow{ "closed band", [] { return Band(24); } }));

} // namespace
