// Throughput of SaveBinary and LoadBinary for a mesh of 1,000,000 triangles
// (positions, normals, one UVW channel), against one fwrite / fread of the
// same number of bytes.
//
// Every row works on files of this run's own (made in TMPDIR, or /tmp, and
// removed at exit), so that two runs at once do not share one, and the file
// the reading rows read is written before the first of them runs, in
// whatever order the rows come.
#include "hulscene.h"

#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const unsigned int kTriangles = 1000000;
const unsigned int kVertices = 500000;

// A file of this run's own, removed when the program ends.
class CTempFile {
public:
    explicit CTempFile(const char *pszName)
    {
        const char *psz = getenv("TMPDIR");
        std::string pattern = std::string(psz && *psz ? psz : "/tmp") + "/" + pszName + "_XXXXXX";
        int fd = mkstemp(&pattern[0]);
        if (fd >= 0) {
            close(fd);
            m_path = pattern;
        }
    }
    ~CTempFile()
    {
        if (!m_path.empty())
            unlink(m_path.c_str());
    }
    CTempFile(const CTempFile &) = delete;
    CTempFile &operator=(const CTempFile &) = delete;

    // Empty when no file could be made.
    const std::string &Path() const { return m_path; }

private:
    std::string m_path;
};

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

// The bytes of a file; -1 when it cannot be read.
long FileBytes(const std::string &path)
{
    FILE *p = fopen(path.c_str(), "rb");
    if (!p)
        return -1;
    long n = fseek(p, 0, SEEK_END) == 0 ? ftell(p) : -1;
    fclose(p);
    return n;
}

// The large scene saved once, on first use: the file that the reading rows
// read and whose size the writing rows write. Empty when it could not be
// written.
const std::string &SceneFile()
{
    static CTempFile s_file("hulscene_bench_scene");
    static bool s_bSaved = [] {
        ZorTModelHul m;
        BuildLargeScene(m);
        bool bOk = !s_file.Path().empty() && m.SaveBinary(s_file.Path().c_str(), nullptr);
        m.Release();
        return bOk;
    }();
    static const std::string s_none;
    return s_bSaved ? s_file.Path() : s_none;
}

// The size of the saved scene, or 0 after reporting the row as failed.
long SceneBytes(benchmark::State &state)
{
    long n = SceneFile().empty() ? -1 : FileBytes(SceneFile());
    if (n <= 0) {
        state.SkipWithError("the scene file could not be written");
        return 0;
    }
    return n;
}

// A file for a writing row, or empty after reporting the row as failed.
std::string OutputFile(benchmark::State &state, const CTempFile &file)
{
    if (file.Path().empty())
        state.SkipWithError("no temporary file");
    return file.Path();
}

void BM_SaveBinary(benchmark::State &state)
{
    static CTempFile s_file("hulscene_bench_save");
    std::string path = OutputFile(state, s_file);
    long n = SceneBytes(state);
    if (path.empty() || n == 0)
        return;
    ZorTModelHul m;
    BuildLargeScene(m);
    for (auto _ : state) {
        if (!m.SaveBinary(path.c_str(), nullptr)) {
            state.SkipWithError("SaveBinary failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * n);
    m.Release();
}

void BM_LoadBinary(benchmark::State &state)
{
    long n = SceneBytes(state);
    if (n == 0)
        return;
    ZorTModelHul m;
    for (auto _ : state) {
        if (!m.LoadBinary(SceneFile().c_str(), nullptr, 0)) {
            state.SkipWithError("LoadBinary failed");
            break;
        }
        m.Release();
    }
    state.SetBytesProcessed(state.iterations() * n);
}

void BM_ReferenceWrite(benchmark::State &state)
{
    static CTempFile s_file("hulscene_bench_write");
    std::string path = OutputFile(state, s_file);
    long n = SceneBytes(state);
    if (path.empty() || n == 0)
        return;
    std::vector<unsigned char> buffer(n, 1);
    for (auto _ : state) {
        FILE *p = fopen(path.c_str(), "wb+");
        if (!p) {
            state.SkipWithError("fopen failed");
            break;
        }
        fwrite(buffer.data(), 1, buffer.size(), p);
        fclose(p);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)buffer.size());
}

void BM_ReferenceRead(benchmark::State &state)
{
    long n = SceneBytes(state);
    if (n == 0)
        return;
    for (auto _ : state) {
        // The reader allocates what it reads; so does the reference.
        unsigned char *pBuffer = (unsigned char *)malloc(n);
        FILE *p = fopen(SceneFile().c_str(), "rb");
        if (!p) {
            free(pBuffer);
            state.SkipWithError("fopen failed");
            break;
        }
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
