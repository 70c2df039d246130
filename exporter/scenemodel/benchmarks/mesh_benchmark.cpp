// Times of the mesh algorithms on grids and spheres, in mesh order and
// shuffled, with the average cache miss ratio (misses per triangle of a FIFO
// post-transform cache of 16 and 32 entries) of the geometry sort and the
// strip count of the stripper.
#include "hulscene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct Vertex {
    float afPos[3], afNor[3], afUV[3], afTan[3], afBin[3];
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};

Mesh Grid(unsigned n)
{
    Mesh m;
    for (unsigned y = 0; y <= n; ++y)
        for (unsigned x = 0; x <= n; ++x)
            m.vertices.push_back(Vertex{{float(x), float(y), 0}, {0, 0, 1}, {float(x) / n, float(y) / n, 0}, {}, {}});
    for (unsigned y = 0; y < n; ++y)
        for (unsigned x = 0; x < n; ++x) {
            uint16_t a = uint16_t(y * (n + 1) + x), b = uint16_t(a + 1), c = uint16_t(a + n + 1), d = uint16_t(c + 1);
            m.indices.insert(m.indices.end(), {a, b, c, c, b, d});
        }
    return m;
}

// A sphere of rings x 2 rings segments, with its seam vertices doubled.
Mesh Sphere(unsigned nRings)
{
    Mesh m;
    const unsigned nSegments = 2 * nRings;
    for (unsigned r = 0; r <= nRings; ++r)
        for (unsigned s = 0; s <= nSegments; ++s) {
            float th = 3.14159265f * r / nRings, ph = 6.2831853f * s / nSegments;
            float p[3] = {std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th)};
            m.vertices.push_back(Vertex{{p[0], p[1], p[2]}, {p[0], p[1], p[2]},
                                        {float(s) / nSegments, float(r) / nRings, 0}, {}, {}});
        }
    for (unsigned r = 0; r < nRings; ++r)
        for (unsigned s = 0; s < nSegments; ++s) {
            uint16_t a = uint16_t(r * (nSegments + 1) + s), b = uint16_t(a + 1);
            uint16_t c = uint16_t(a + nSegments + 1), d = uint16_t(c + 1);
            if (r != 0)
                m.indices.insert(m.indices.end(), {a, c, b});
            if (r != nRings - 1)
                m.indices.insert(m.indices.end(), {b, c, d});
        }
    return m;
}

Mesh Shuffled(Mesh m)
{
    std::vector<std::array<uint16_t, 3>> faces(m.indices.size() / 3);
    memcpy(faces.data(), m.indices.data(), m.indices.size() * sizeof(uint16_t));
    std::mt19937 random(1);
    std::shuffle(faces.begin(), faces.end(), random);
    memcpy(m.indices.data(), faces.data(), m.indices.size() * sizeof(uint16_t));
    return m;
}

Mesh Make(const benchmark::State &state)
{
    Mesh m = state.range(0) == 0 ? Grid(unsigned(state.range(1))) : Sphere(unsigned(state.range(1)));
    return state.range(2) ? Shuffled(m) : m;
}

double Acmr(const std::vector<uint16_t> &indices, size_t nCache)
{
    std::vector<int> stamp(0x10000, -1'000'000);
    int nMisses = 0;
    for (uint16_t v : indices)
        if (nMisses - stamp[v] >= int(nCache))  // not among the last nCache vertices loaded
            stamp[v] = nMisses++;
    return 3.0 * nMisses / indices.size();
}

void Label(benchmark::State &state, const Mesh &m)
{
    state.counters["triangles"] = double(m.indices.size() / 3);
}

void BM_GeometrySort(benchmark::State &state)
{
    const Mesh in = Make(state);
    Mesh m;
    for (auto _ : state) {
        state.PauseTiming();
        m = in;
        state.ResumeTiming();
        ZorTGeometrySort(m.vertices.data(), m.indices.data(), sizeof(Vertex), unsigned(m.vertices.size()),
                         unsigned(m.indices.size() / 3), 32, 64, 1);
    }
    Label(state, in);
    state.counters["acmr16_in"] = Acmr(in.indices, 16);
    state.counters["acmr16"] = Acmr(m.indices, 16);
    state.counters["acmr32"] = Acmr(m.indices, 32);
}

void BM_TriStrip(benchmark::State &state)
{
    const Mesh in = Make(state);
    unsigned nStrips = 0;
    for (auto _ : state) {
        uint16_t *pStrips;
        unsigned *pLengths;
        ZorTBuildStrips(in.indices.data(), unsigned(in.indices.size() / 3), &pStrips, &pLengths, &nStrips);
        free(pStrips);
        free(pLengths);
    }
    Label(state, in);
    state.counters["strips"] = nStrips;
}

void BM_TangentSpace(benchmark::State &state)
{
    const Mesh in = Make(state);
    for (auto _ : state) {
        std::vector<uint16_t> indices = in.indices;
        unsigned nOut;
        unsigned char *pOut;
        ZorTBuildTangentSpace(&nOut, &pOut, indices.data(), unsigned(in.vertices.size()),
                              reinterpret_cast<const unsigned char *>(in.vertices.data()), sizeof(Vertex),
                              offsetof(Vertex, afPos), EZorTDataFloat, offsetof(Vertex, afNor), EZorTDataFloat,
                              offsetof(Vertex, afUV), EZorTDataFloat, offsetof(Vertex, afTan), EZorTDataFloat,
                              offsetof(Vertex, afBin), EZorTDataFloat, unsigned(indices.size() / 3), 0.0f);
        free(pOut);
    }
    Label(state, in);
}

// Arguments: shape (0 grid, 1 sphere), size, shuffled.
void Meshes(benchmark::internal::Benchmark *b)
{
    for (int nShuffled : {0, 1}) {
        b->Args({0, 90, nShuffled})->Args({0, 180, nShuffled});
        b->Args({1, 79, nShuffled})->Args({1, 158, nShuffled});
    }
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}

}  // namespace

BENCHMARK(BM_GeometrySort)->Apply(Meshes);
BENCHMARK(BM_TriStrip)->Apply(Meshes);
BENCHMARK(BM_TangentSpace)->Apply(Meshes);
BENCHMARK_MAIN();
