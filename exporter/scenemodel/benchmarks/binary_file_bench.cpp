// Throughput of SaveBinary and LoadBinary for a mesh of 1,000,000 triangles
// (positions, normals, one UVW channel), against one fwrite / fread of the
// same number of bytes.
#include "hulscene.h"

#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

const unsigned int kTriangles = 1000000;
const unsigned int kVertices = 500000;

std::string Path()
{
    const char *psz = getenv("TMPDIR");
    return std::string(psz ? psz : "/tmp") + "/hulscene_bench.hul";
}

CHulData FloatArray(unsigned int nComponents)
{
    unsigned int nStride = 4 * nComponents;
    unsigned char *p = (unsigned char *)malloc((size_t)kVertices * nStride);
    for (size_t i = 0; i < (size_t)kVertices * nStride; ++i)
        p[i] = (unsigned char)(i * 7);
    return { EZorTDataFloat, nComponents, nStride, p };
}

void BuildLargeScene(ZorTModelHul &m)
{
    memset((void *)&m, 0, sizeof(m));
    m.nMeshCount = 1;
    m.psMeshes = (SHulMesh *)calloc(1, sizeof(SHulMesh));
    SHulMesh &s = m.psMeshes[0];
    s.nVertexCount = kVertices;
    s.nFaceCount = kTriangles;
    uint16_t *pn = (uint16_t *)malloc(3 * sizeof(uint16_t) * kTriangles);
    for (unsigned int i = 0; i < 3 * kTriangles; ++i)
        pn[i] = (uint16_t)(i % 65536);
    s.sFaces = { EZorTDataUShort, 1, 2, (unsigned char *)pn };
    s.sVertex = FloatArray(3);
    s.sNormals = FloatArray(3);
    s.nUVWCount = 1;
    s.psUVW = (CHulData *)calloc(1, sizeof(CHulData));
    s.psUVW[0] = FloatArray(2);
}

long FileBytes()
{
    FILE *p = fopen(Path().c_str(), "rb");
    fseek(p, 0, SEEK_END);
    long n = ftell(p);
    fclose(p);
    return n;
}

void BM_SaveBinary(benchmark::State &state)
{
    ZorTModelHul m;
    BuildLargeScene(m);
    for (auto _ : state) {
        if (!m.SaveBinary(Path().c_str(), nullptr))
            state.SkipWithError("SaveBinary failed");
    }
    state.SetBytesProcessed(state.iterations() * FileBytes());
    m.Release();
}

void BM_LoadBinary(benchmark::State &state)
{
    ZorTModelHul m;
    BuildLargeScene(m);
    m.SaveBinary(Path().c_str(), nullptr);
    m.Release();
    for (auto _ : state) {
        if (!m.LoadBinary(Path().c_str(), nullptr, 0))
            state.SkipWithError("LoadBinary failed");
        m.Release();
    }
    state.SetBytesProcessed(state.iterations() * FileBytes());
}

void BM_ReferenceWrite(benchmark::State &state)
{
    std::vector<unsigned char> buffer(FileBytes(), 1);
    for (auto _ : state) {
        FILE *p = fopen(Path().c_str(), "wb+");
        fwrite(buffer.data(), 1, buffer.size(), p);
        fclose(p);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)buffer.size());
}

void BM_ReferenceRead(benchmark::State &state)
{
    long n = FileBytes();
    for (auto _ : state) {
        // The reader allocates what it reads; so does the reference.
        unsigned char *pBuffer = (unsigned char *)malloc(n);
        FILE *p = fopen(Path().c_str(), "rb");
        benchmark::DoNotOptimize(fread(pBuffer, 1, n, p));
        fclose(p);
        free(pBuffer);
    }
    state.SetBytesProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(BM_SaveBinary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadBinary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReferenceWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReferenceRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
