#include "../src/mesh_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Triangle = std::array<uint16_t, 3>;
using Indices = std::vector<uint16_t>;

// A triangle rotated so that its smallest index comes first; rotation keeps
// the winding, so two triangles are the same face exactly when these match.
Triangle Canonical(const uint16_t *t)
{
    int k = t[0] <= t[1] && t[0] <= t[2] ? 0 : t[1] <= t[2] ? 1 : 2;
    return {t[k], t[(k + 1) % 3], t[(k + 2) % 3]};
}

std::vector<Triangle> Faces(const Indices &list)
{
    std::vector<Triangle> faces;
    for (size_t i = 0; i + 2 < list.size(); i += 3)
        faces.push_back(Canonical(&list[i]));
    std::sort(faces.begin(), faces.end());
    return faces;
}

struct Strips {
    Indices indices;
    std::vector<unsigned> lengths;
};

Strips Build(const Indices &list)
{
    uint16_t *pIndices = nullptr;
    unsigned *pLengths = nullptr;
    unsigned nCount = 0;
    EXPECT_TRUE(ZorTBuildStrips(list.data(), unsigned(list.size() / 3), &pIndices, &pLengths, &nCount));
    Strips s;
    s.lengths.assign(pLengths, pLengths + nCount);
    size_t nIndices = 0;
    for (unsigned n : s.lengths)
        nIndices += n + 2;
    s.indices.assign(pIndices, pIndices + nIndices);
    free(pIndices);
    free(pLengths);
    return s;
}

// The triangles of strips, wound as a strip is drawn.
Indices Unstrip(const Strips &s)
{
    Indices list;
    size_t nBase = 0;
    for (unsigned n : s.lengths) {
        for (unsigned k = 0; k < n; ++k) {
            const uint16_t *v = &s.indices[nBase + k];
            if (k % 2)
                list.insert(list.end(), {v[1], v[0], v[2]});
            else
                list.insert(list.end(), {v[0], v[1], v[2]});
        }
        nBase += n + 2;
    }
    return list;
}

Indices Stripped(Indices list)
{
    EXPECT_TRUE(ZorTTriStrip(list.data(), unsigned(list.size() / 3)));
    return list;
}

// A ribbon of n triangles as one strip 0, 1, 2, ... would draw it.
Indices Ribbon(unsigned n)
{
    Indices list;
    for (unsigned k = 0; k < n; ++k) {
        uint16_t a = uint16_t(k), b = uint16_t(k + 1), c = uint16_t(k + 2);
        if (k % 2)
            list.insert(list.end(), {b, a, c});
        else
            list.insert(list.end(), {a, b, c});
    }
    return list;
}

// A w x h grid of quads, two consistently wound triangles each, with some
// triangles left out, each triangle rotated at random and the list shuffled.
Indices RandomMesh(unsigned nSeed, unsigned w, unsigned h)
{
    std::mt19937 random(nSeed);
    Indices list;
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            uint16_t a = uint16_t(y * (w + 1) + x), b = uint16_t(a + 1);
            uint16_t c = uint16_t(a + w + 1), d = uint16_t(c + 1);
            for (Triangle t : {Triangle{a, b, c}, Triangle{c, b, d}}) {
                if (random() % 8 == 0)
                    continue;
                std::rotate(t.begin(), t.begin() + random() % 3, t.end());
                list.insert(list.end(), t.begin(), t.end());
            }
        }
    std::vector<Triangle> faces(list.size() / 3);
    std::memcpy(faces.data(), list.data(), list.size() * sizeof(uint16_t));
    std::shuffle(faces.begin(), faces.end(), random);
    std::memcpy(list.data(), faces.data(), list.size() * sizeof(uint16_t));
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
                         testing::Values(RandomRow{0, {38, 7719, 21238, 2437, 8855}},
                                         RandomRow{1, {41, 18467, 6334, 26500, 19169}}));

class RibbonStrip : public testing::TestWithParam<unsigned> {};

TEST_P(RibbonStrip, IsOneStrip)
{
    Indices list = Ribbon(GetParam());
    Strips s = Build(list);
    ASSERT_EQ(s.lengths, std::vector<unsigned>{GetParam()});
    EXPECT_EQ(Faces(Unstrip(s)), Faces(list));
}

INSTANTIATE_TEST_SUITE_P(Lengths, RibbonStrip, testing::Values(1u, 2u, 3u, 8u, 101u));

TEST(TriStrip, SingleTriangleIsUnchanged)
{
    Indices list{4, 9, 2};
    Strips s = Build(list);
    EXPECT_EQ(s.lengths, std::vector<unsigned>{1});
    EXPECT_EQ(s.indices, list);
    EXPECT_EQ(Stripped(list), list);
}

TEST(TriStrip, InconsistentWindingsAreNotAdjacent)
{
    // Both triangles run along the edge 1 -> 2.
    Strips s = Build({0, 1, 2, 1, 2, 3});
    EXPECT_EQ(s.lengths, (std::vector<unsigned>{1, 1}));
}

TEST(TriStrip, EdgeLinksToTheEarliestFreeTriangle)
{
    // Triangles 1 and 2 both run 1 -> 0 against triangle 0's 0 -> 1; only the
    // first of them becomes its neighbour, the other stays a strip of its own.
    Indices list{0, 1, 2, 1, 0, 3, 1, 0, 4};
    Strips s = Build(list);
    ASSERT_EQ(s.lengths.size(), 2u);
    Indices first = Unstrip(Strips{Indices(s.indices.begin(), s.indices.begin() + s.lengths[0] + 2), {s.lengths[0]}});
    EXPECT_EQ(Faces(first), Faces({0, 1, 2, 1, 0, 3}));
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
    Indices list;
    for (uint16_t i = 0; i < m; ++i) {
        uint16_t b0 = i, b1 = uint16_t((i + 1) % m), t0 = uint16_t(m + i), t1 = uint16_t(m + (i + 1) % m);
        list.insert(list.end(), {b0, b1, t0, t0, b1, t1});
    }
    list.insert(list.end(), {1, 0, uint16_t(2 * m)});
    Strips s = Build(list);
    EXPECT_EQ(Faces(Unstrip(s)), Faces(list));
}

class RandomMeshStrips : public testing::TestWithParam<unsigned> {};

TEST_P(RandomMeshStrips, KeepEveryTriangleAndWinding)
{
    Indices list = RandomMesh(GetParam(), 17, 11);
    Strips s = Build(list);
    EXPECT_EQ(Faces(Unstrip(s)), Faces(list));
    Indices stripped = Stripped(list);
    EXPECT_EQ(stripped, Unstrip(s));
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
    mesh.sFaces = CHulData{EZorTDataUShort, 1, 2, reinterpret_cast<unsigned char *>(malloc(stripped.size() * 2))};
    memcpy(mesh.sFaces.pData, stripped.data(), stripped.size() * 2);
    ASSERT_TRUE(ZorTMeshSwitchStrips(&mesh));
    EXPECT_EQ(mesh.nStripCount, s.lengths.size());
    EXPECT_EQ(std::vector<unsigned>(mesh.pnStripLength, mesh.pnStripLength + mesh.nStripCount), s.lengths);
    free(mesh.sFaces.pData);
    free(mesh.pnStripLength);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomMeshStrips, testing::Range(1u, 9u));

}  // namespace
