/*
 * Builds the named test meshes for the triangle stripper, runs the library's stripper or its plain
 * form on them, and checks and fingerprints what comes back. Family() lists each mesh with a
 * generator lambda that composes the mesh makers and the shufflers and damagers above it. The
 * BuildStrips functions call the C-style stripper, and TakeStrips copies its arrays into an
 * SStrips and frees them. DecodeStrips turns strips back into a triangle list, which FacesDiffer
 * compares with the input as sorted lists of rotation-free faces. StripDigest hashes a result, and
 * FormatDigestRow and ReadDigests write and read the rows of a digest file.
 */
#include "strip_meshes.h"

#include "plain_forms.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>

namespace StripMeshes {

namespace {

// The largest index plus one.
uint16_t VertexCount(const Indices &list)
{
    // Pieces uses this to number the next piece after this one, for example {0, 3, 1} gives 4. An
    // empty list gives 0.
    return list.empty() ? 0 : uint16_t(*std::max_element(list.begin(), list.end()) + 1);
}

// Shuffles the triangles with draws of its own (Fisher-Yates, the draw
// reduced modulo the range), the same on every standard library.
void ShuffleTriangles(Indices &list, std::mt19937 &random)
{
    // i counts the triangles still unshuffled, and triangle i-1 is swapped with a triangle j below
    // i. The loop stops at i = 2 because a single remaining triangle has nothing to swap with, so
    // lists of zero or one triangle stay as they are. Raw draws are reduced with % instead of a
    // distribution, so the order does not depend on the library.
    for (size_t i = list.size() / 3; i > 1; --i) {
        // j may equal i-1, which leaves that triangle in place.
        const size_t j = random() % i;
        std::swap_ranges(list.begin() + 3 * (i - 1), list.begin() + 3 * i, list.begin() + 3 * j);
    }
}

// The mesh benchmark's sphere of nRings x 2 nRings segments with its seam
// vertices doubled.
Indices SeamSphere(unsigned nRings)
{
    // Rows of nSegments + 1 vertices, the last column sharing the first one's position. The first
    // ring keeps only its (b, c, d) triangles and the last ring only its (a, c, b) ones. For
    // example, nRings = 2 gives 4 segments, a row stride of 5 and 8 triangles.
    const unsigned nSegments = 2 * nRings;
    Indices list;
    for (unsigned r = 0; r < nRings; ++r)
        for (unsigned s = 0; s < nSegments; ++s) {
            uint16_t a = uint16_t(r * (nSegments + 1) + s), b = uint16_t(a + 1);
            uint16_t c = uint16_t(a + nSegments + 1), d = uint16_t(c + 1);
            if (r != 0)
                list.insert(list.end(), { a, c, b });
            if (r != nRings - 1)
                list.insert(list.end(), { b, c, d });
        }
    return list;
}

// The mesh benchmark's shuffle of the triangles.
Indices BenchmarkShuffled(Indices list)
{
    // The index list is copied bytewise into whole-triangle records so that std::shuffle moves
    // triangles and not single indices. Unlike ShuffleTriangles, std::shuffle's draws may differ
    // between standard libraries.
    std::vector<Triangle> faces(list.size() / 3);
    std::memcpy(faces.data(), list.data(), list.size() * sizeof(uint16_t));
    std::mt19937 random(1);
    std::shuffle(faces.begin(), faces.end(), random);
    std::memcpy(list.data(), faces.data(), list.size() * sizeof(uint16_t));
    return list;
}

// A mesh spoiled at random: of every 32 triangles about two have their
// winding flipped, two are left out, one is repeated and one made
// degenerate (its last corner on its first); then every triangle is
// rotated and the list shuffled.
Indices Damaged(const Indices &mesh, unsigned nSeed)
{
    // Each triangle takes one draw, and a second draw for its rotation only if it is kept. The
    // final shuffle goes on with the same generator, so the whole result follows from nSeed alone.
    std::mt19937 random(nSeed);
    Indices list;
    for (size_t i = 0; i < mesh.size(); i += 3) {
        Triangle t{ mesh[i], mesh[i + 1], mesh[i + 2] };
        const unsigned nDraw = random() % 32;
        // Draws 0 and 1 flip the winding, 2 and 3 drop the triangle, 4 appends an unrotated copy
        // before the rotated one, 5 makes it degenerate, and 6 to 31 leave it as it is.
        if (nDraw < 2)
            std::swap(t[1], t[2]);
        else if (nDraw < 4)
            continue;
        else if (nDraw == 4)
            list.insert(list.end(), t.begin(), t.end());
        else if (nDraw == 5)
            t[2] = t[0];
        // Rotating by 0 to 2 corners keeps the winding but changes the first corner, so matching
        // must not rely on corner order.
        std::rotate(t.begin(), t.begin() + random() % 3, t.end());
        list.insert(list.end(), t.begin(), t.end());
    }
    ShuffleTriangles(list, random);
    return list;
}

// Meshes side by side, each numbered after the vertices of those before.
Indices Pieces(const std::vector<Indices> &pieces)
{
    // Each piece is offset by the sum of the VertexCount values of the pieces before it, so pieces
    // share no vertex. For example, after Icosahedron(3) the next piece starts at its largest
    // index plus one.
    Indices list;
    unsigned nBase = 0;
    for (const Indices &piece : pieces) {
        for (uint16_t v : piece)
            list.push_back(uint16_t(nBase + v));
        nBase += VertexCount(piece);
    }
    return list;
}

// The shuffle uses its own generator seeded with nSeed, so the same seed gives the same order on
// any standard library.
Indices Shuffled(Indices list, unsigned nSeed)
{
    std::mt19937 random(nSeed);
    ShuffleTriangles(list, random);
    return list;
}

// n triangles on one edge (0, 1), wound either way, beside a small grid
// that shares the edge.
Indices Fins(unsigned n)
{
    // Grid(4) uses vertices 0 to 24, so the fin apexes start at 25. The grid's first triangle runs
    // 0 to 1. Fins wound (1, 0, c), for k = 0, 3, 6, …, run the edge the other way, and the rest
    // repeat its direction. Fins(9) puts ten triangles on edge (0, 1).
    Indices list = Grid(4);
    for (unsigned k = 0; k < n; ++k) {
        const uint16_t c = uint16_t(25 + k);
        if (k % 3 == 0)
            list.insert(list.end(), { 1, 0, c });
        else
            list.insert(list.end(), { 0, 1, c });
    }
    return list;
}

// A fan of n triangles round vertex 0.
Indices Fan(unsigned n)
{
    // An open fan: vertices 0 to n + 1, with each neighbouring pair of triangles sharing the edge
    // (0, k + 1).
    Indices list;
    for (unsigned k = 1; k <= n; ++k)
        list.insert(list.end(), { 0, uint16_t(k), uint16_t(k + 1) });
    return list;
}

// A ribbon in which every fifth triangle is repeated and every seventh
// followed by a degenerate one on its first edge.
Indices UntidyRibbon(unsigned n)
{
    // Triangle 0 is both repeated and followed by a degenerate one, since 0 is a multiple of 5 and
    // of 7. The degenerate triangle (t0, t1, t1) repeats its second corner.
    const Indices ribbon = Ribbon(n);
    Indices list;
    for (unsigned k = 0; k < n; ++k) {
        const uint16_t *t = &ribbon[3 * k];
        list.insert(list.end(), t, t + 3);
        if (k % 5 == 0)
            list.insert(list.end(), t, t + 3);
        if (k % 7 == 0)
            list.insert(list.end(), { t[0], t[1], t[1] });
    }
    return list;
}

// A closed band of m quads with an ear on its first edge.
Indices EaredBand(unsigned m)
{
    // Bottom ring 0 to m-1 and top ring m to 2m-1, closed by the % m wrap. The ear (1, 0, 2m) has
    // a vertex of its own and runs the first quad's edge 0 to 1 the other way. For example, m = 12
    // gives 25 triangles.
    Indices list;
    for (unsigned i = 0; i < m; ++i) {
        const uint16_t b0 = uint16_t(i), b1 = uint16_t((i + 1) % m), t0 = uint16_t(m + i),
                       t1 = uint16_t(m + (i + 1) % m);
        list.insert(list.end(), { b0, b1, t0, t0, b1, t1 });
    }
    list.insert(list.end(), { 1, 0, uint16_t(2 * m) });
    return list;
}

// Eight pieces of unlike kinds in one list: closed, holed, open, soup and non-manifold meshes next
// to each other.
Indices MixedPieces()
{
    return Pieces({ Icosahedron(3), Torus(20, 10, 1), RandomMesh(4, 30, 20), Ribbon(200), PoleSphere(16, 16, 2),
                    RandomSoup(40, 300, 3), Fins(9), Icosahedron(1) });
}

} // namespace

// n by n quads on (n + 1)² vertices, each split along the diagonal b-c into (a, b, c) and (c, b,
// d). Grid(255) reaches index 65535, the largest a uint16_t holds: a = 254·256 + 254 = 65278 and d
// = a + 257.
Indices Grid(unsigned n)
{
    Indices list;
    for (unsigned y = 0; y < n; ++y)
        for (unsigned x = 0; x < n; ++x) {
            uint16_t a = uint16_t(y * (n + 1) + x), b = uint16_t(a + 1), c = uint16_t(a + n + 1), d = uint16_t(c + 1);
            list.insert(list.end(), { a, b, c, c, b, d });
        }
    return list;
}

// Each index is drawn on its own, so degenerate and repeated triangles and edges shared by many
// triangles all occur. nVertices must not be zero, because it is the modulus.
Indices RandomSoup(unsigned nVertices, unsigned nTriangles, unsigned nSeed)
{
    std::mt19937 random(nSeed);
    Indices list(3 * size_t(nTriangles));
    for (uint16_t &v : list)
        v = uint16_t(random() % nVertices);
    return list;
}

// Odd triangles are stored as (b, a, c), which is exactly what DecodeStrips gives for the one
// strip 0, 1, …, n + 1. A ribbon is therefore a single ideal strip.
Indices Ribbon(unsigned n)
{
    Indices list;
    for (unsigned k = 0; k < n; ++k) {
        uint16_t a = uint16_t(k), b = uint16_t(k + 1), c = uint16_t(k + 2);
        if (k % 2)
            list.insert(list.end(), { b, a, c });
        else
            list.insert(list.end(), { a, b, c });
    }
    return list;
}

// Each triangle of the w by h quads is dropped on one draw in eight, which leaves holes, and a
// kept triangle takes one more draw for its rotation. The final shuffle uses the same generator.
Indices RandomMesh(unsigned nSeed, unsigned w, unsigned h)
{
    std::mt19937 random(nSeed);
    Indices list;
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            uint16_t a = uint16_t(y * (w + 1) + x), b = uint16_t(a + 1);
            uint16_t c = uint16_t(a + w + 1), d = uint16_t(c + 1);
            // t is a copy, so the rotation does not change the list it comes from.
            for (Triangle t : { Triangle{ a, b, c }, Triangle{ c, b, d } }) {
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

// Level 0 has 20 triangles on 12 vertices, and each level splits every triangle into four. Level n
// has 20·4ⁿ triangles and 10·4ⁿ + 2 vertices, so level 6 has 81920 triangles on 40962 vertices.
Indices Icosahedron(unsigned nLevel)
{
    Indices list = {
        0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4,  11, 10, 2,  10, 7, 6, 7, 1, 8,
        3, 9,  4, 3, 4, 2, 3, 2, 6, 3, 6, 8,  3, 8,  9,  4, 9, 5, 2, 4,  11, 6,  2,  10, 8,  6, 7, 9, 8, 1
    };
    uint16_t nVertices = 12;
    for (unsigned nStep = 0; nStep < nLevel; ++nStep) {
        // The key is the unordered edge, smaller index in the high half, so both triangles on an
        // edge get the same midpoint. New vertices are numbered in the order they are first asked
        // for.
        std::map<uint32_t, uint16_t> midpoints;
        auto midpoint = [&](uint16_t a, uint16_t b) {
            const uint32_t nEdge = uint32_t(std::min(a, b)) << 16 | std::max(a, b);
            const auto it = midpoints.find(nEdge);
            return it != midpoints.end() ? it->second : (midpoints[nEdge] = nVertices++);
        };
        Indices split;
        for (size_t i = 0; i < list.size(); i += 3) {
            const uint16_t a = list[i], b = list[i + 1], c = list[i + 2];
            const uint16_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            // Three corner triangles and the middle one, each wound like its parent.
            split.insert(split.end(), { a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca });
        }
        list = std::move(split);
    }
    return list;
}

// Vertex 0 is the north pole, rings 1 to nRings-1 hold nSegments vertices each, and nSouth is
// last. at() wraps the segment number. Seed 0 draws nothing and always takes the diagonal b-c.
// PoleSphere(10, 20, 0) has 360 triangles on 182 vertices.
Indices PoleSphere(unsigned nRings, unsigned nSegments, unsigned nSeed)
{
    std::mt19937 random(nSeed);
    auto at = [&](unsigned r, unsigned s) { return uint16_t(1 + (r - 1) * nSegments + s % nSegments); };
    const uint16_t nSouth = uint16_t(1 + (nRings - 1) * nSegments);
    Indices list;
    for (unsigned s = 0; s < nSegments; ++s)
        list.insert(list.end(), { 0, at(1, s), at(1, s + 1), nSouth, at(nRings - 1, s + 1), at(nRings - 1, s) });
    for (unsigned r = 1; r + 1 < nRings; ++r)
        for (unsigned s = 0; s < nSegments; ++s) {
            const uint16_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s), d = at(r + 1, s + 1);
            if (nSeed == 0 || random() & 1)
                list.insert(list.end(), { a, c, b, b, c, d });
            else
                list.insert(list.end(), { a, c, d, a, d, b });
        }
    return list;
}

// Both directions wrap through at(), giving w·h vertices and 2wh triangles, and each quad draws
// its diagonal. Torus(8, 6, 1) has 96 triangles on 48 vertices.
Indices Torus(unsigned w, unsigned h, unsigned nSeed)
{
    std::mt19937 random(nSeed);
    auto at = [&](unsigned x, unsigned y) { return uint16_t(y % h * w + x % w); };
    Indices list;
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            const uint16_t a = at(x, y), b = at(x + 1, y), c = at(x, y + 1), d = at(x + 1, y + 1);
            if (random() & 1)
                list.insert(list.end(), { a, c, d, a, d, b });
            else
                list.insert(list.end(), { a, b, c, c, b, d });
        }
    return list;
}

// The benchmark draws a radius for every vertex before it draws the
// diagonals; the radii are drawn here too, so that the diagonals match.
Indices PerturbedSphere(unsigned nRings)
{
    // Each quad's diagonal comes from one draw, as in PoleSphere. For example, PerturbedSphere(5)
    // skips 22 radius draws and gives 40 triangles.
    std::mt19937 random(1);
    std::uniform_real_distribution<float> jitter(0.97f, 1.03f);
    const unsigned nSegments = nRings;
    for (unsigned v = 0; v < 2 + (nRings - 1) * nSegments; ++v)
        jitter(random);
    auto at = [&](unsigned r, unsigned s) { return uint16_t(1 + (r - 1) * nSegments + s % nSegments); };
    const uint16_t nSouth = uint16_t(1 + (nRings - 1) * nSegments);
    Indices list;
    for (unsigned s = 0; s < nSegments; ++s) {
        list.insert(list.end(), { 0, at(1, s), at(1, s + 1) });
        list.insert(list.end(), { nSouth, at(nRings - 1, s + 1), at(nRings - 1, s) });
    }
    for (unsigned r = 1; r + 1 < nRings; ++r)
        for (unsigned s = 0; s < nSegments; ++s) {
            const uint16_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s), d = at(r + 1, s + 1);
            if (random() & 1)
                list.insert(list.end(), { a, c, b, b, c, d });
            else
                list.insert(list.end(), { a, c, d, a, d, b });
        }
    return list;
}

namespace {

// Takes the stripper's result into s and frees it.
bool TakeStrips(bool bOk, uint16_t *pIndices, unsigned *pLengths, unsigned nCount, SStrips &s)
{
    // A failed call gives no lengths and so copies no indices. A strip of n triangles holds n + 2
    // indices, so lengths {3, 1} take 8 indices.
    s.lengths.assign(pLengths, pLengths + (bOk ? nCount : 0));
    size_t nIndices = 0;
    for (unsigned n : s.lengths)
        nIndices += n + 2;
    s.indices.assign(pIndices, pIndices + nIndices);
    free(pIndices);
    free(pLengths);
    return bOk;
}

} // namespace

bool BuildStrips(const Indices &list, SStrips &s)
{
    uint16_t *pIndices = nullptr;
    unsigned *pLengths = nullptr, nCount = 0;
    const bool bOk = ZorTBuildStrips(list.data(), unsigned(list.size() / 3), &pIndices, &pLengths, &nCount);
    return TakeStrips(bOk, pIndices, pLengths, nCount, s);
}

// bSideBySide is passed on unchanged. The digests tool clears it with --one-after-another.
bool BuildStrips(const Indices &list, bool bSideBySide, SStrips &s)
{
    uint16_t *pIndices = nullptr;
    unsigned *pLengths = nullptr, nCount = 0;
    const bool bOk =
        ZorTBuildStripsSideBySide(list.data(), unsigned(list.size() / 3), &pIndices, &pLengths, &nCount, bSideBySide);
    return TakeStrips(bOk, pIndices, pLengths, nCount, s);
}

bool BuildStripsPlain(const Indices &list, SStrips &s)
{
    uint16_t *pIndices = nullptr;
    unsigned *pLengths = nullptr, nCount = 0;
    const bool bOk = ZorTBuildStripsPlain(list.data(), unsigned(list.size() / 3), &pIndices, &pLengths, &nCount);
    return TakeStrips(bOk, pIndices, pLengths, nCount, s);
}

// Triangle t of a strip is made from indices t to t + 2, with odd ones swapped back to the strip's
// winding. For example, the strip 0 1 2 3 gives (0, 1, 2) and (2, 1, 3). The bound stops at the
// end of the indices if the lengths ask for more.
Indices DecodeStrips(const SStrips &s)
{
    Indices list;
    size_t nBase = 0;
    for (unsigned n : s.lengths) {
        for (unsigned t = 0; t < n && nBase + t + 2 < s.indices.size(); ++t) {
            const uint16_t *v = &s.indices[nBase + t];
            if (t % 2)
                list.insert(list.end(), { v[1], v[0], v[2] });
            else
                list.insert(list.end(), { v[0], v[1], v[2] });
        }
        nBase += n + 2;
    }
    return list;
}

// The smallest of the three rotations, so (5, 2, 7) and (7, 5, 2) both give (2, 7, 5). A flipped
// triangle stays different.
Triangle Face(const uint16_t *t)
{
    return std::min({ Triangle{ t[0], t[1], t[2] }, Triangle{ t[1], t[2], t[0] }, Triangle{ t[2], t[0], t[1] } });
}

// Trailing indices short of a whole triangle are ignored. Sorting lets set_difference treat the
// faces as a multiset.
std::vector<Triangle> Faces(const Indices &list)
{
    std::vector<Triangle> faces;
    for (size_t i = 0; i + 2 < list.size(); i += 3)
        faces.push_back(Face(&list[i]));
    std::sort(faces.begin(), faces.end());
    return faces;
}

// Counts matter: a face found twice in expected and once in actual is one lost. The message names
// the smallest lost face, or the smallest gained one if none is lost.
std::string FacesDiffer(const Indices &expected, const Indices &actual)
{
    const std::vector<Triangle> a = Faces(expected), b = Faces(actual);
    std::vector<Triangle> lost, gained;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(lost));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(gained));
    if (lost.empty() && gained.empty())
        return std::string();
    char acText[160];
    const bool bLost = !lost.empty();
    const Triangle &t = bLost ? lost.front() : gained.front();
    snprintf(acText, sizeof acText, "%zu triangles lost, %zu gained; %s (%u %u %u)", lost.size(), gained.size(),
             bLost ? "lost" : "gained", t[0], t[1], t[2]);
    return acText;
}

// Each twin is the triangle with its last two corners swapped, so it faces the other way. The
// twins follow either each original or the whole list.
Indices DoubleSided(const Indices &list, bool bAfterEach)
{
    Indices twins;
    for (size_t i = 0; i + 2 < list.size(); i += 3) {
        if (bAfterEach)
            twins.insert(twins.end(), list.begin() + i, list.begin() + i + 3);
        twins.insert(twins.end(), { list[i], list[i + 2], list[i + 1] });
    }
    if (bAfterEach)
        return twins;
    Indices both = list;
    both.insert(both.end(), twins.begin(), twins.end());
    return both;
}

// Each byte of the lengths and then of the indices is XORed in and multiplied through, so a change
// of strip order, length or index changes the digest.
uint32_t StripDigest(const SStrips &s)
{
    uint32_t h = 2166136261u;
    auto add = [&h](const void *p, size_t n) {
        const unsigned char *c = static_cast<const unsigned char *>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ c[i]) * 16777619u;
    };
    add(s.lengths.data(), s.lengths.size() * sizeof(unsigned));
    add(s.indices.data(), s.indices.size() * sizeof(uint16_t));
    return h;
}

// Closed, open, holed, shuffled, damaged and scattered meshes, soups,
// non-manifold edges, degenerate and repeated triangles, pieces apart. The
// long rows are those that take more than a moment under emulation, and
// those that the stripper's test pins by other rows.
const std::vector<SFamilyMesh> &Family()
{
    // Built once, on the first call. The third field marks the long rows, which --short skips.
    static const std::vector<SFamilyMesh> kFamily = {
        { "icosahedron level 0", [] { return Icosahedron(0); }, false },
        { "icosahedron level 1", [] { return Icosahedron(1); }, false },
        { "icosahedron level 2", [] { return Icosahedron(2); }, true },
        { "icosahedron level 3", [] { return Icosahedron(3); }, true },
        { "icosahedron level 4", [] { return Icosahedron(4); }, false },
        { "icosahedron level 5", [] { return Icosahedron(5); }, true },
        { "icosahedron level 6", [] { return Icosahedron(6); }, true },
        { "icosahedron level 5 shuffled", [] { return Shuffled(Icosahedron(5), 7); }, true },
        { "icosahedron level 2 damaged", [] { return Damaged(Icosahedron(2), 1); }, false },
        { "icosahedron level 3 damaged", [] { return Damaged(Icosahedron(3), 2); }, false },
        { "icosahedron level 4 damaged", [] { return Damaged(Icosahedron(4), 3); }, false },
        { "icosahedron level 5 damaged", [] { return Damaged(Icosahedron(5), 4); }, true },
        { "perturbed sphere 5", [] { return PerturbedSphere(5); }, false },
        { "perturbed sphere 10", [] { return PerturbedSphere(10); }, false },
        { "perturbed sphere 20", [] { return PerturbedSphere(20); }, false },
        { "perturbed sphere 30", [] { return PerturbedSphere(30); }, false },
        { "perturbed sphere 40", [] { return PerturbedSphere(40); }, false },
        { "perturbed sphere 50", [] { return PerturbedSphere(50); }, true },
        { "perturbed sphere 60", [] { return PerturbedSphere(60); }, true },
        { "perturbed sphere 70", [] { return PerturbedSphere(70); }, true },
        { "perturbed sphere 80", [] { return PerturbedSphere(80); }, true },
        { "perturbed sphere 100", [] { return PerturbedSphere(100); }, true },
        { "perturbed sphere 120", [] { return PerturbedSphere(120); }, true },
        { "perturbed sphere 150", [] { return PerturbedSphere(150); }, true },
        { "perturbed sphere 200", [] { return PerturbedSphere(200); }, true },
        { "perturbed sphere 100 shuffled", [] { return Shuffled(PerturbedSphere(100), 8); }, true },
        { "perturbed sphere 30 damaged", [] { return Damaged(PerturbedSphere(30), 5); }, false },
        { "perturbed sphere 100 damaged", [] { return Damaged(PerturbedSphere(100), 6); }, true },
        { "pole sphere 10x20", [] { return PoleSphere(10, 20, 0); }, true },
        { "pole sphere 12x12 seed 1", [] { return PoleSphere(12, 12, 1); }, true },
        { "pole sphere 24x48 seed 5", [] { return PoleSphere(24, 48, 5); }, true },
        { "pole sphere 40x40 seed 3", [] { return PoleSphere(40, 40, 3); }, false },
        { "pole sphere 60x120", [] { return PoleSphere(60, 120, 0); }, true },
        { "torus 8x6 seed 1", [] { return Torus(8, 6, 1); }, false },
        { "torus 40x30 seed 2", [] { return Torus(40, 30, 2); }, true },
        { "torus 100x80 seed 3", [] { return Torus(100, 80, 3); }, true },
        { "torus 200x150 seed 4", [] { return Torus(200, 150, 4); }, true },
        { "grid 16", [] { return Grid(16); }, false },
        { "grid 127", [] { return Grid(127); }, true },
        { "grid 255", [] { return Grid(255); }, true },
        { "grid 127 shuffled", [] { return BenchmarkShuffled(Grid(127)); }, true },
        { "grid 255 shuffled", [] { return BenchmarkShuffled(Grid(255)); }, true },
        { "seam sphere 20", [] { return SeamSphere(20); }, false },
        { "seam sphere 79", [] { return SeamSphere(79); }, true },
        { "seam sphere 158", [] { return SeamSphere(158); }, true },
        { "seam sphere 79 shuffled", [] { return BenchmarkShuffled(SeamSphere(79)); }, true },
        { "seam sphere 158 shuffled", [] { return BenchmarkShuffled(SeamSphere(158)); }, true },
        { "holed grid 17x11 seed 1", [] { return RandomMesh(1, 17, 11); }, false },
        { "holed grid 9x13 seed 2", [] { return RandomMesh(2, 9, 13); }, false },
        { "holed grid 15x10 seed 3", [] { return RandomMesh(3, 15, 10); }, false },
        { "holed grid 64x48 seed 1", [] { return RandomMesh(1, 64, 48); }, true },
        { "holed grid 64x48 seed 2", [] { return RandomMesh(2, 64, 48); }, true },
        { "holed grid 64x48 seed 3", [] { return RandomMesh(3, 64, 48); }, true },
        { "holed grid 128x96 seed 1", [] { return RandomMesh(1, 128, 96); }, true },
        { "holed grid 255x200 seed 5", [] { return RandomMesh(5, 255, 200); }, true },
        { "random soup 8x100 seed 1", [] { return RandomSoup(8, 100, 1); }, false },
        { "random soup 30x400 seed 2", [] { return RandomSoup(30, 400, 2); }, false },
        { "random soup 200x3000 seed 3", [] { return RandomSoup(200, 3000, 3); }, false },
        { "random soup 1000x3000 seed 4", [] { return RandomSoup(1000, 3000, 4); }, false },
        { "random soup 20000x30000 seed 5", [] { return RandomSoup(20000, 30000, 5); }, false },
        { "fins 9", [] { return Fins(9); }, false },
        { "fins 40", [] { return Fins(40); }, false },
        { "fan 30", [] { return Fan(30); }, false },
        { "ribbon 1", [] { return Ribbon(1); }, false },
        { "ribbon 2", [] { return Ribbon(2); }, false },
        { "ribbon 101", [] { return Ribbon(101); }, false },
        { "ribbon 5000", [] { return Ribbon(5000); }, false },
        { "untidy ribbon 300", [] { return UntidyRibbon(300); }, false },
        { "eared band 12", [] { return EaredBand(12); }, false },
        { "eared band 500", [] { return EaredBand(500); }, false },
        { "double-sided grid 3", [] { return DoubleSided(Grid(3), false); }, false },
        { "double-sided grid 16 twins after each", [] { return DoubleSided(Grid(16), true); }, false },
        { "double-sided holed grid 12x9 seed 2", [] { return DoubleSided(RandomMesh(2, 12, 9), false); }, false },
        { "double-sided holed grid 12x9 seed 4", [] { return DoubleSided(RandomMesh(4, 12, 9), false); }, false },
        { "double-sided holed grid 12x9 seed 5 twins after each",
          [] { return DoubleSided(RandomMesh(5, 12, 9), true); }, false },
        { "double-sided icosahedron level 3", [] { return DoubleSided(Icosahedron(3), false); }, false },
        { "double-sided torus 40x30 seed 2 shuffled", [] { return Shuffled(DoubleSided(Torus(40, 30, 2), false), 13); },
          false },
        { "double-sided perturbed sphere 60", [] { return DoubleSided(PerturbedSphere(60), false); }, true },
        { "pieces", [] { return MixedPieces(); }, false },
        { "pieces shuffled", [] { return Shuffled(MixedPieces(), 9); }, false },
        { "pieces damaged", [] { return Damaged(MixedPieces(), 10); }, false },
        { "large pieces",
          [] {
              return Pieces({ Icosahedron(5), PerturbedSphere(60), Torus(60, 40, 7), RandomMesh(6, 80, 60),
                              RandomSoup(500, 2000, 8) });
          },
          true },
        { "large pieces shuffled",
          [] {
              return Shuffled(Pieces({ Icosahedron(4), PerturbedSphere(70), Damaged(Torus(80, 60, 9), 11) }), 12);
          },
          true },
    };
    return kFamily;
}

// The digest is written as 8 zero-padded lowercase hex digits. ReadDigests splits a row at its
// first comma, so the name must contain none.
std::string FormatDigestRow(const char *pName, const SDigestRow &row)
{
    char acRow[256];
    snprintf(acRow, sizeof acRow, "%s,%u,%u,%08" PRIx32, pName, row.nTriangles, row.nStrips, row.nDigest);
    return acRow;
}

// The name is the text before the first comma, and a later row with the same name replaces an
// earlier one. Only the first line, the header, may fail to parse; any later bad line stops the
// reading with false. An empty file gives true with no rows.
bool ReadDigests(const char *pPath, std::map<std::string, SDigestRow> &rows)
{
    FILE *pFile = fopen(pPath, "r");
    if (!pFile)
        return false;
    char acLine[256];
    bool bOk = true, bFirst = true;
    while (bOk && fgets(acLine, sizeof acLine, pFile)) {
        char *pComma = strchr(acLine, ',');
        SDigestRow row;
        if (pComma && sscanf(pComma + 1, "%u,%u,%" SCNx32, &row.nTriangles, &row.nStrips, &row.nDigest) == 3)
            rows[std::string(acLine, pComma)] = row;
        else
            bOk = bFirst;
        bFirst = false;
    }
    fclose(pFile);
    return bOk;
}

} // namespace StripMeshes
