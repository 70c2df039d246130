// The mesh algorithms side by side with meshoptimizer, on grids and spheres
// at two sizes, in mesh order and shuffled:
// - the geometry sort against meshopt_optimizeVertexCache: time, and the
//   average cache miss ratio (misses per triangle, meshopt_analyzeVertexCache)
//   of a FIFO post-transform cache of 16 and of 32 entries;
// - the stripper against meshopt_stripify: time and strip count;
// - tangent-space generation: time.
// Each benchmark's arguments: shape (0 grid, 1 sphere), size, shuffled.
#include "../tests/mesh_shapes.h"
#include "hulscene.h"

#include <benchmark/benchmark.h>
#include <meshoptimizer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

// Five interleaved float triples, 60 bytes per vertex; that size and the offsetof values are what
// ZorTBuildTangentSpace is given as stride and channel offsets, and the tangent and binormal start
// zeroed.
struct Vertex {
    float afPos[3], afNor[3], afUV[3], afTan[3], afBin[3];
};

struct Mesh {
    std::vector<Vertex> vertices;
    // 16-bit indices, three per triangle, so a mesh can number at most 65536 vertices.
    std::vector<uint16_t> indices;
};

// An n x n grid of quads, (n + 1)^2 vertices: n = 255 is the largest that
// 16-bit indices can number (256 would take 66049 vertices).
Mesh Grid(unsigned n)
{
    // Vertices go row by row with UVs from 0 to 1 across the grid; n = 127 gives 128 x 128 = 16384
    // vertices and the 32,258 triangles quoted in Meshes.
    Mesh m;
    for (unsigned y = 0; y <= n; ++y)
        for (unsigned x = 0; x <= n; ++x)
            m.vertices.push_back(
                Vertex{ { float(x), float(y), 0 }, { 0, 0, 1 }, { float(x) / n, float(y) / n, 0 }, {}, {} });
    AddGridIndices(m.indices, 0, n, n);
    return m;
}

// A sphere of rings x 2 rings segments, with its seam vertices doubled.
Mesh Sphere(unsigned nRings)
{
    // nRings = 79 gives 158 segments and 80 x 159 = 12720 vertices; the largest size, 158 rings,
    // gives 159 x 317 = 50403, still within 16-bit indices.
    Mesh m;
    const unsigned nSegments = 2 * nRings;
    for (unsigned r = 0; r <= nRings; ++r)
        for (unsigned s = 0; s <= nSegments; ++s) {
            // th runs from pole to pole (0 to pi) and ph once round (0 to 2 pi); s = nSegments
            // lands on the same point as s = 0 but with u = 1, which is the doubled seam.
            float th = 3.14159265f * r / nRings, ph = 6.2831853f * s / nSegments;
            float p[3] = { std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th) };
            m.vertices.push_back(Vertex{
                { p[0], p[1], p[2] }, { p[0], p[1], p[2] }, { float(s) / nSegments, float(r) / nRings, 0 }, {}, {} });
        }
    AddSphereIndices(m.indices, 0, nRings);
    return m;
}

// The same triangles in a random order.
Mesh Shuffled(Mesh m)
{
    // The input indices are copied first because m.indices is overwritten in place: triangle i of
    // the result takes the three indices of triangle order[i] of the copy.
    const std::vector<uint16_t> in = m.indices;
    const std::vector<unsigned> order = ShuffledOrder(unsigned(in.size() / 3), 1);
    for (size_t i = 0; i < order.size(); ++i)
        std::copy_n(&in[3 * order[i]], 3, &m.indices[3 * i]);
    return m;
}

Mesh Make(const benchmark::State &state)
{
    // range(0) 0 picks a grid and any other value a sphere, range(1) is the size, and a non-zero
    // range(2) shuffles the triangles.
    Mesh m = state.range(0) == 0 ? Grid(unsigned(state.range(1))) : Sphere(unsigned(state.range(1)));
    return state.range(2) ? Shuffled(std::move(m)) : m;
}

size_t Triangles(const Mesh &m)
{
    return m.indices.size() / 3;
}

void CountCacheMisses(benchmark::State &state, const Mesh &in, const std::vector<uint16_t> &indices)
{
    // meshopt_analyzeVertexCache takes 32-bit indices, so the 16-bit list is widened once; both
    // cache sizes are measured on the same list.
    std::vector<unsigned> list(indices.begin(), indices.end());
    for (unsigned nCache : { 16u, 32u }) {
        meshopt_VertexCacheStatistics s =
            meshopt_analyzeVertexCache(list.data(), list.size(), in.vertices.size(), nCache, 0, 0);
        state.counters[nCache == 16 ? "acmr16" : "acmr32"] = s.acmr;
    }
    state.counters["triangles"] = double(Triangles(in));
}

void BM_GeometrySort(benchmark::State &state)
{
    const Mesh in = Make(state);
    Mesh m;
    for (auto _ : state) {
        // The copy is left out of the timing; every iteration needs it because ZorTGeometrySort
        // rewrites the vertices and indices of m in place.
        state.PauseTiming();
        m = in;
        state.ResumeTiming();
        if (!ZorTGeometrySort(m.vertices.data(), m.indices.data(), sizeof(Vertex), unsigned(m.vertices.size()),
                              unsigned(Triangles(m)), 32, 64, 1))
            state.SkipWithError("ZorTGeometrySort failed");
    }
    // m holds the result of the last iteration, and its order is what the miss ratios describe.
    CountCacheMisses(state, in, m.indices);
}

void BM_MeshoptVertexCache(benchmark::State &state)
{
    const Mesh in = Make(state);
    // The output buffer is allocated once, outside the loop, so only the optimisation itself is
    // timed.
    std::vector<uint16_t> out(in.indices.size());
    for (auto _ : state)
        meshopt_optimizeVertexCache(out.data(), in.indices.data(), in.indices.size(), in.vertices.size());
    CountCacheMisses(state, in, out);
}

void BuildStrips(benchmark::State &state, const Mesh &in)
{
    // The reported strip count is the one from the last iteration; the two arrays that
    // ZorTBuildStrips hands back are freed in every iteration.
    unsigned nStrips = 0;
    for (auto _ : state) {
        uint16_t *pStrips;
        unsigned *pLengths;
        if (!ZorTBuildStrips(in.indices.data(), unsigned(Triangles(in)), &pStrips, &pLengths, &nStrips))
            state.SkipWithError("ZorTBuildStrips failed");
        free(pStrips);
        free(pLengths);
    }
    state.counters["triangles"] = double(Triangles(in));
    state.counters["strips"] = nStrips;
}

void BM_TriStrip(benchmark::State &state)
{
    BuildStrips(state, Make(state));
}

// Strips separated by restart indices.
void BM_MeshoptStripify(benchmark::State &state)
{
    const Mesh in = Make(state);
    // Strips come out as one buffer with this value between them, so strips = restarts + 1: the
    // output a b c R d e f holds one restart and two strips, and an empty output counts as none.
    const unsigned kRestart = ~0u;
    std::vector<unsigned> list(in.indices.begin(), in.indices.end());
    std::vector<unsigned> out(meshopt_stripifyBound(list.size()));
    size_t nOut = 0;
    for (auto _ : state)
        nOut = meshopt_stripify(out.data(), list.data(), list.size(), in.vertices.size(), kRestart);
    state.counters["triangles"] = double(Triangles(in));
    state.counters["strips"] = nOut == 0 ? 0 : 1 + double(std::count(out.begin(), out.begin() + nOut, kRestart));
}

// Meshes on which strips meet at irregular angles and walks cross the whole
// surface: an icosahedron whose faces are split into four at their edge
// midpoints level times (20 x 4^level triangles), and a sphere of rings x
// rings segments with one vertex at each pole, each quad split along a
// diagonal drawn at random and every vertex moved off the sphere a little.
Mesh Icosahedron(unsigned nLevel)
{
    // The 12 vertices are the cyclic permutations of (plus or minus 1, plus or minus t, 0), with t
    // the golden ratio; the next line lists the 20 faces.
    const float t = 1.6180340f;
    Mesh m;
    for (const std::array<float, 3> &p : std::vector<std::array<float, 3>>{ { -1, t, 0 },
                                                                            { 1, t, 0 },
                                                                            { -1, -t, 0 },
                                                                            { 1, -t, 0 },
                                                                            { 0, -1, t },
                                                                            { 0, 1, t },
                                                                            { 0, -1, -t },
                                                                            { 0, 1, -t },
                                                                            { t, 0, -1 },
                                                                            { t, 0, 1 },
                                                                            { -t, 0, -1 },
                                                                            { -t, 0, 1 } })
        m.vertices.push_back(Vertex{ { p[0], p[1], p[2] }, {}, {}, {}, {} });
    m.indices = { 0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4,  11, 10, 2,  10, 7, 6, 7, 1, 8,
                  3, 9,  4, 3, 4, 2, 3, 2, 6, 3, 6, 8,  3, 8,  9,  4, 9, 5, 2, 4,  11, 6,  2,  10, 8,  6, 7, 9, 8, 1 };
    for (unsigned nStep = 0; nStep < nLevel; ++nStep) {
        std::map<uint32_t, uint16_t> midpoints; // by edge (smaller, larger vertex)
        auto midpoint = [&](uint16_t a, uint16_t b) {
            // The smaller index goes in the high 16 bits, so edge (11, 5) and edge (5, 11) both
            // give the key 5 << 16 | 11, and the two triangles that share an edge share its
            // midpoint vertex.
            const uint32_t nEdge = uint32_t(std::min(a, b)) << 16 | std::max(a, b);
            const auto it = midpoints.find(nEdge);
            if (it != midpoints.end())
                return it->second;
            const Vertex &va = m.vertices[a], &vb = m.vertices[b];
            m.vertices.push_back(Vertex{
                { (va.afPos[0] + vb.afPos[0]) / 2, (va.afPos[1] + vb.afPos[1]) / 2, (va.afPos[2] + vb.afPos[2]) / 2 },
                {},
                {},
                {},
                {} });
            return midpoints[nEdge] = uint16_t(m.vertices.size() - 1);
        };
        std::vector<uint16_t> split;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const uint16_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
            const uint16_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            // Each triangle becomes its three corner triangles plus the middle one (ab, bc, ca),
            // so level 6 reaches 81,920 triangles on 10 x 4^6 + 2 = 40962 vertices; level 7 would
            // need 163842, beyond 16-bit indices.
            split.insert(split.end(), { a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca });
        }
        m.indices = std::move(split);
    }
    // Midpoints are taken between unnormalised points, and only afterwards is every vertex pushed
    // out to the unit sphere, where its normal equals its position.
    for (Vertex &v : m.vertices) {
        const float fLength = std::sqrt(v.afPos[0] * v.afPos[0] + v.afPos[1] * v.afPos[1] + v.afPos[2] * v.afPos[2]);
        for (unsigned k = 0; k < 3; ++k)
            v.afNor[k] = v.afPos[k] /= fLength;
    }
    return m;
}

Mesh PerturbedSphere(unsigned nRings)
{
    // A fixed seed gives the same mesh on every run, with each radius between 0.97 and 1.03.
    std::mt19937 random(1);
    std::uniform_real_distribution<float> jitter(0.97f, 1.03f);
    Mesh m;
    auto add = [&](float th, float ph) {
        const float r = jitter(random);
        const float p[3] = { r * std::sin(th) * std::cos(ph), r * std::sin(th) * std::sin(ph), r * std::cos(th) };
        m.vertices.push_back(Vertex{ { p[0], p[1], p[2] }, {}, {}, {}, {} });
    };
    // There are as many segments as rings: rings = 200 gives 2 + 199 x 200 = 39802 vertices and 2
    // x 200 cap triangles plus 2 x 198 x 200 band triangles, 79,600 in all.
    const unsigned nSegments = nRings;
    add(0, 0);
    for (unsigned r = 1; r < nRings; ++r)
        for (unsigned s = 0; s < nSegments; ++s)
            add(3.14159265f * r / nRings, 6.2831853f * s / nSegments);
    add(3.14159265f, 0);
    // Index 0 is the north pole, so ring r starts at 1 + (r - 1) x nSegments; s is taken modulo
    // nSegments, so the last quad of a ring closes on s = 0 and no seam vertex is doubled.
    auto at = [&](unsigned r, unsigned s) { return uint16_t(1 + (r - 1) * nSegments + s % nSegments); };
    const uint16_t nSouth = uint16_t(m.vertices.size() - 1);
    for (unsigned s = 0; s < nSegments; ++s) {
        m.indices.insert(m.indices.end(), { 0, at(1, s), at(1, s + 1) });
        // The south cap lists its corners in the reverse order from the north cap.
        m.indices.insert(m.indices.end(), { nSouth, at(nRings - 1, s + 1), at(nRings - 1, s) });
    }
    for (unsigned r = 1; r + 1 < nRings; ++r)
        for (unsigned s = 0; s < nSegments; ++s) {
            const uint16_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s), d = at(r + 1, s + 1);
            // The low bit of the next random number picks the quad's diagonal: b to c, or a to d.
            if (random() & 1)
                m.indices.insert(m.indices.end(), { a, c, b, b, c, d });
            else
                m.indices.insert(m.indices.end(), { a, c, d, a, d, b });
        }
    return m;
}

// Arguments: shape (0 icosahedron, 1 perturbed sphere), level or rings.
void BM_TriStripIrregular(benchmark::State &state)
{
    // range(1) is the subdivision level for the icosahedron and the ring count for the perturbed
    // sphere.
    const unsigned n = unsigned(state.range(1));
    BuildStrips(state, state.range(0) == 0 ? Icosahedron(n) : PerturbedSphere(n));
}

// Icosahedron levels 4 to 6 (5,120, 20,480 and 81,920 triangles) and
// perturbed spheres of 19,800 and 79,600 triangles.
void IrregularMeshes(benchmark::internal::Benchmark *b)
{
    b->ArgNames({ "shape", "n" });
    // Levels 4 to 6 are each a factor of four apart, and spheres of 100 and 200 rings are about
    // four apart.
    b->Args({ 0, 4 })->Args({ 0, 5 })->Args({ 0, 6 })->Args({ 1, 100 })->Args({ 1, 200 });
    b->Unit(benchmark::kMillisecond);
}

void BM_TangentSpace(benchmark::State &state)
{
    const Mesh in = Make(state);
    for (auto _ : state) {
        // The indices are copied inside the timed loop, because ZorTBuildTangentSpace takes them
        // through a non-const pointer.
        std::vector<uint16_t> indices = in.indices;
        unsigned nOut;
        // pOut starts null, so the free below does nothing in an iteration where the call leaves
        // it unset.
        unsigned char *pOut = nullptr;
        if (!ZorTBuildTangentSpace(&nOut, &pOut, indices.data(), unsigned(in.vertices.size()),
                                   reinterpret_cast<const unsigned char *>(in.vertices.data()), sizeof(Vertex),
                                   offsetof(Vertex, afPos), EZorTDataFloat, offsetof(Vertex, afNor), EZorTDataFloat,
                                   offsetof(Vertex, afUV), EZorTDataFloat, offsetof(Vertex, afTan), EZorTDataFloat,
                                   offsetof(Vertex, afBin), EZorTDataFloat, unsigned(Triangles(in)), 0.0f))
            state.SkipWithError("ZorTBuildTangentSpace failed");
        free(pOut);
    }
    state.counters["triangles"] = double(Triangles(in));
}

// Grids of 32,258 and 130,050 triangles, spheres of 24,806 and 99,224: each
// pair a factor of four apart.
void Meshes(benchmark::internal::Benchmark *b)
{
    b->ArgNames({ "shape", "n", "shuffled" });
    for (int nShuffled : { 0, 1 }) {
        // Grids of n = 127 and 255 give 2n^2 triangles, and spheres use 79 and 158 rings, each
        // with and without shuffling.
        b->Args({ 0, 127, nShuffled })->Args({ 0, 255, nShuffled });
        b->Args({ 1, 79, nShuffled })->Args({ 1, 158, nShuffled });
    }
    b->Unit(benchmark::kMillisecond);
}

} // namespace

// All of the mesh benchmarks use the same Meshes argument set, so rows for one algorithm and its
// meshoptimizer counterpart compare the same inputs.
BENCHMARK(BM_GeometrySort)->Apply(Meshes);
BENCHMARK(BM_MeshoptVertexCache)->Apply(Meshes);
BENCHMARK(BM_TriStrip)->Apply(Meshes);
BENCHMARK(BM_TriStripIrregular)->Apply(IrregularMeshes);
BENCHMARK(BM_MeshoptStripify)->Apply(Meshes);
BENCHMARK(BM_TangentSpace)->Apply(Meshes);
BENCHMARK_MAIN();
