/*
 * Runs each scene mesh's record through a fixed sequence of steps. First come tangent arrays and
 * an interleave, so that bone batching, tangent-space building and the triangle and vertex orders
 * all work on the single interleaved buffer, through its stride and record offsets. Then come
 * strips, optional de-indexing and a second switch of interleaving, so that the type and component
 * changes act on each record's own array, and the channels and an optional final interleave come
 * last. Each step reads the options and does nothing when its option is off or the mesh lacks what
 * it needs. PipelineSteps exposes the same step table.
 */
#include "mesh_pipeline.h"

#include <d3dx9.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

/* The vertex-cache geometry sort's block limits. */
constexpr unsigned int kSortVertexLimit = 32;
constexpr unsigned int kSortTriangleLimit = 64;
// Flags for ZorTGeometrySort: the per-range sort passes both, and the whole-mesh pass after it
// passes neither.
constexpr unsigned int kSortReorder = 1, kSortKeepNumbers = 2;

/* The records whose type and components the options choose, with the
 * option of each. */
struct SVectorRecord {
    // Pointers to members let ChangeTypes and KeepComponents walk the seven vertex records
    // together with their options; the UVW channels are handled by FormatChannels.
    CHulData SHulMesh::*pData;
    SVcOpt SExportOptions::*pOption;
};
constexpr SVectorRecord kVectorRecords[] = {
    { &SHulMesh::sVertex, &SExportOptions::sVcOptPos },        { &SHulMesh::sNormals, &SExportOptions::sVcOptNor },
    { &SHulMesh::sTangents, &SExportOptions::sVcOptTan },      { &SHulMesh::sBinormals, &SExportOptions::sVcOptBin },
    { &SHulMesh::sVtxColours, &SExportOptions::sVcOptCol },    { &SHulMesh::sBoneIdx, &SExportOptions::sVcOptBoneInd },
    { &SHulMesh::sBoneWeight, &SExportOptions::sVcOptBoneWt },
};

unsigned int Stride(const SHulMesh &mesh)
{
    // The stride of the interleaved buffer is read from the position record, so it is valid only
    // once the mesh is interleaved.
    return mesh.sVertex.nStride;
}

bool SixteenBitIndices(const SHulMesh &mesh)
{
    return mesh.sFaces.eType == EZorTDataUShort;
}

uint16_t *Indices(SHulMesh &mesh)
{
    return reinterpret_cast<uint16_t *>(mesh.sFaces.pData);
}

bool HasVertices(const SHulMesh &mesh)
{
    // The steps that work on the interleaved buffer skip a mesh without that buffer, vertices,
    // faces or indices.
    return mesh.pInterleaved && mesh.nVertexCount > 0 && mesh.nFaceCount > 0 && mesh.sFaces.pData;
}

/* Tangents need texture coordinates to follow and normals to stand on. */
bool WantsTangentSpace(const SExportOptions &options, const SHulMesh &mesh)
{
    return options.bTangentSpace && mesh.nUVWCount > 0 && mesh.sNormals.nComponents > 0;
}

/* Triangles that a reorder may move among themselves: the range of each
 * bone batch, or the whole list when the mesh has no batches. A triangle
 * moved into another batch would be drawn with that batch's bones. */
struct STriangleRange {
    unsigned int nFirst;
    unsigned int nCount;
};

std::vector<STriangleRange> TriangleRanges(const SHulMesh &mesh)
{
    const CHulSkinBatches &batches = mesh.sBatches;
    // A mesh without batches is one range covering every face.
    if (batches.nBatchCount == 0)
        return { { 0, mesh.nFaceCount } };
    std::vector<STriangleRange> ranges;
    for (unsigned int k = 0; k < batches.nBatchCount; ++k) {
        // Offsets are clamped to the face count, and each end to no less than its start, so counts
        // never go negative. Example: offsets 0, 10, 30 with 20 faces give (0,10), (10,10) and
        // (20,0).
        const unsigned int nFirst = std::min(unsigned(batches.pnBatchOffset[k]), mesh.nFaceCount);
        const unsigned int nEnd = k + 1 < batches.nBatchCount
                                      ? std::clamp(unsigned(batches.pnBatchOffset[k + 1]), nFirst, mesh.nFaceCount)
                                      : mesh.nFaceCount;
        ranges.push_back({ nFirst, nEnd - nFirst });
    }
    return ranges;
}

/* Replaces the interleaved buffer by a new one. */
void ReplaceVertices(SHulMesh &mesh, unsigned char *pVertices, unsigned int nCount)
{
    // The old buffer is freed and the mesh takes over the new one.
    std::free(mesh.pInterleaved);
    mesh.pInterleaved = pVertices;
    mesh.nVertexCount = nCount;
}

void CreateTangentArrays(const SExportOptions &options, SHulMesh &mesh)
{
    if (!WantsTangentSpace(options, mesh))
        return;
    // Any existing tangent or binormal array is replaced by a zeroed one of three floats per
    // vertex. A failed allocation leaves zero components, and BuildTangentSpace then skips the
    // mesh.
    for (CHulData *pData : { &mesh.sTangents, &mesh.sBinormals }) {
        std::free(pData->pData);
        *pData = { EZorTDataFloat, 3, 3 * sizeof(float),
                   static_cast<unsigned char *>(std::calloc(mesh.nVertexCount, 3 * sizeof(float))) };
        if (!pData->pData)
            *pData = { EZorTDataFloat, 0, 0, nullptr };
    }
}

void SwitchInterleave(const SExportOptions &, SHulMesh &mesh)
{
    ZorTMeshSwitchInterleave(&mesh);
}

void BatchBones(const SExportOptions &options, SHulMesh &mesh)
{
    // Batching needs a bone limit, bone indices, an interleaved buffer and 16-bit indices.
    if (options.dwBoneLimit == 0 || mesh.sBoneIdx.nComponents == 0 || !HasVertices(mesh) || !SixteenBitIndices(mesh))
        return;
    unsigned int nCount = 0;
    unsigned char *pVertices = nullptr;
    // On success Split hands back a new vertex buffer and count, which replace the old ones;
    // otherwise whatever buffer it returned is freed and the mesh stays as it was.
    if (mesh.sBatches.Split(&nCount, &pVertices, Indices(mesh), mesh.nVertexCount, mesh.pInterleaved, Stride(mesh),
                            ZorTDataOffset(&mesh.sBoneWeight), EZorTDataFloat, ZorTDataOffset(&mesh.sBoneIdx),
                            EZorTDataInt, mesh.nFaceCount, unsigned(options.dwBoneLimit), mesh.sBoneIdx.nComponents))
        ReplaceVertices(mesh, pVertices, nCount);
    else
        std::free(pVertices);
}

void BuildTangentSpace(const SExportOptions &options, SHulMesh &mesh)
{
    if (!WantsTangentSpace(options, mesh) || !HasVertices(mesh) || !SixteenBitIndices(mesh) ||
        mesh.sTangents.nComponents == 0 || mesh.sBinormals.nComponents == 0)
        return;
    unsigned int nCount = 0;
    unsigned char *pVertices = nullptr;
    // Tangents follow only the first UVW channel, and the output is written at the tangent and
    // binormal offsets inside the interleaved buffer.
    if (ZorTBuildTangentSpace(&nCount, &pVertices, Indices(mesh), mesh.nVertexCount, mesh.pInterleaved, Stride(mesh),
                              ZorTDataOffset(&mesh.sVertex), EZorTDataFloat, ZorTDataOffset(&mesh.sNormals),
                              EZorTDataFloat, ZorTDataOffset(&mesh.psUVW[0]), EZorTDataFloat,
                              ZorTDataOffset(&mesh.sTangents), EZorTDataFloat, ZorTDataOffset(&mesh.sBinormals),
                              EZorTDataFloat, mesh.nFaceCount, 0.0f)) {
        ReplaceVertices(mesh, pVertices, nCount);
        return;
    }
    // On failure the mesh keeps its buffer without tangents, and the user is told.
    MessageBox(nullptr, "Tangent-space generation failed!", "Error", MB_OK | MB_ICONERROR);
    std::free(pVertices);
}

/* The geometry sort of one range, on local numbers of the range's own
 * vertices (in ascending order), so that vertices of other ranges do not
 * take part; the vertices are renumbered for the whole mesh afterwards. */
void GeometrySortRange(uint16_t *pIndices, unsigned int nTriangles)
{
    // Example: range indices 40, 7, 40, 12 give the sorted distinct vertices 7, 12, 40 and the
    // local numbers 2, 0, 2, 1.
    std::vector<uint16_t> vertices(pIndices, pIndices + 3 * size_t(nTriangles));
    std::sort(vertices.begin(), vertices.end());
    vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
    std::vector<uint16_t> local(3 * size_t(nTriangles));
    for (size_t i = 0; i < local.size(); ++i)
        local[i] = uint16_t(std::lower_bound(vertices.begin(), vertices.end(), pIndices[i]) - vertices.begin());
    // With a null vertex buffer and stride 0, only the local indices are reordered; on failure the
    // range stays unchanged.
    if (!ZorTGeometrySort(nullptr, local.data(), 0, unsigned(vertices.size()), nTriangles, kSortVertexLimit,
                          kSortTriangleLimit, kSortReorder | kSortKeepNumbers))
        return;
    // Maps the sorted local numbers back to the mesh's own vertex numbers.
    for (size_t i = 0; i < local.size(); ++i)
        pIndices[i] = vertices[local[i]];
}

/* The D3DX face order of one range; the range stays as it was when the
 * optimiser fails. */
void OptimizeFacesRange(unsigned char *pIndices, unsigned int nIndexBytes, unsigned int nTriangles,
                        unsigned int nVertices)
{
    std::vector<DWORD> remap(nTriangles);
    std::iota(remap.begin(), remap.end(), 0);
    // Asks for 32-bit indices whenever they are not 2 bytes. remap starts as the identity.
    if (FAILED(D3DXOptimizeFaces(pIndices, nTriangles, nVertices, nIndexBytes != 2, remap.data())))
        return;
    const size_t nFaceBytes = 3 * size_t(nIndexBytes);
    // remap[i] names the old face placed at position i. The faces are read from a copy because the
    // range is rewritten in place.
    std::vector<unsigned char> old(pIndices, pIndices + nTriangles * nFaceBytes);
    for (unsigned int i = 0; i < nTriangles; ++i)
        std::memcpy(pIndices + i * nFaceBytes, old.data() + remap[i] * nFaceBytes, nFaceBytes);
}

void OrderTriangles(const SExportOptions &options, SHulMesh &mesh)
{
    // Only orders 1 to 3 do anything.
    if (options.eTriSort < 1 || options.eTriSort > 3 || !HasVertices(mesh))
        return;
    // Only the D3DX order (2) handles 32-bit indices.
    if (options.eTriSort != 2 && !SixteenBitIndices(mesh))
        return;
    const unsigned int nIndexBytes = SixteenBitIndices(mesh) ? 2 : 4;
    for (const STriangleRange &range : TriangleRanges(mesh)) {
        // The byte offset of the range's first face.
        unsigned char *pFirst = mesh.sFaces.pData + 3 * size_t(nIndexBytes) * range.nFirst;
        switch (options.eTriSort) {
        case 1:
            GeometrySortRange(reinterpret_cast<uint16_t *>(pFirst), range.nCount);
            break;
        case 2:
            OptimizeFacesRange(pFirst, nIndexBytes, range.nCount, mesh.nVertexCount);
            break;
        case 3:
            ZorTTriStrip(reinterpret_cast<uint16_t *>(pFirst), range.nCount);
            break;
        }
    }
    // After the ranges are sorted, a single pass over the whole mesh, with its vertex buffer,
    // renumbers the vertices.
    if (options.eTriSort == 1)
        ZorTGeometrySort(mesh.pInterleaved, Indices(mesh), Stride(mesh), mesh.nVertexCount, mesh.nFaceCount,
                         kSortVertexLimit, kSortTriangleLimit, 0);
}

/* The D3DX vertex order; the mesh stays as it was when the optimiser
 * fails. */
void OrderVertices(const SExportOptions &options, SHulMesh &mesh)
{
    if (!options.bSortVtx || !HasVertices(mesh))
        return;
    const unsigned int nVertices = mesh.nVertexCount, nStride = Stride(mesh);
    std::vector<DWORD> remap(nVertices);
    std::iota(remap.begin(), remap.end(), 0);
    // remap[i] names the old vertex placed at position i; a failure leaves the mesh unchanged.
    if (FAILED(D3DXOptimizeVertices(mesh.sFaces.pData, mesh.nFaceCount, nVertices, !SixteenBitIndices(mesh),
                                    remap.data())))
        return;
    auto *pVertices = static_cast<unsigned char *>(std::malloc(size_t(nVertices) * nStride));
    if (!pVertices)
        return;
    std::vector<unsigned int> newNumber(nVertices);
    for (unsigned int i = 0; i < nVertices; ++i) {
        std::memcpy(pVertices + size_t(i) * nStride, mesh.pInterleaved + size_t(remap[i]) * nStride, nStride);
        // Inverse map. Example: remap 2, 0, 1 gives newNumber[2] = 0, newNumber[0] = 1 and
        // newNumber[1] = 2, so index 2 becomes 0.
        newNumber[remap[i]] = i;
    }
    ReplaceVertices(mesh, pVertices, nVertices);
    const unsigned int nIndexBytes = ZorTDataElementBytes(&mesh.sFaces);
    for (size_t i = 0; i < 3 * size_t(mesh.nFaceCount); ++i) {
        unsigned char *pIndex = mesh.sFaces.pData + i * nIndexBytes;
        unsigned int n = 0;
        ZorTReadIndex16(&n, pIndex, mesh.sFaces.eType);
        // An index outside the vertex range is written back unchanged.
        ZorTWriteIndex16(pIndex, mesh.sFaces.eType, n < nVertices ? newNumber[n] : n);
    }
}

/* The strips of one range, appended to the mesh's new strip lists; false
 * when the range could not be stripped. */
bool StripRange(const uint16_t *pIndices, const STriangleRange &range, std::vector<uint16_t> &strips,
                std::vector<unsigned int> &lengths)
{
    // A temporary record holding only this range's faces, so the range is stripped on its own; its
    // buffers are freed below.
    SHulMesh part{};
    part.nFaceCount = range.nCount;
    part.sFaces = { EZorTDataUShort, 1, sizeof(uint16_t),
                    static_cast<unsigned char *>(std::malloc(3 * sizeof(uint16_t) * range.nCount)) };
    if (!part.sFaces.pData)
        return false;
    std::memcpy(part.sFaces.pData, pIndices + 3 * size_t(range.nFirst), 3 * sizeof(uint16_t) * range.nCount);
    const bool bOk = ZorTMeshSwitchStrips(&part);
    if (bOk) {
        const auto *pStrips = reinterpret_cast<const uint16_t *>(part.sFaces.pData);
        strips.insert(strips.end(), pStrips, pStrips + ZorTMeshIndexCount(&part));
        lengths.insert(lengths.end(), part.pnStripLength, part.pnStripLength + part.nStripCount);
    }
    std::free(part.sFaces.pData);
    std::free(part.pnStripLength);
    return bOk;
}

/* Strips end at batch boundaries, so that each batch is drawn from its own
 * strips. */
void MakeStrips(const SExportOptions &options, SHulMesh &mesh)
{
    // Old strip lengths are cleared first, so a mesh left as a triangle list carries none.
    std::free(mesh.pnStripLength);
    mesh.pnStripLength = nullptr;
    mesh.nStripCount = 0;
    // Strips are built only when ePrimType is 1.
    if (options.ePrimType != 1)
        return;
    // Without batches or 16-bit indices, the whole mesh is stripped in one call.
    if (mesh.sBatches.nBatchCount == 0 || !SixteenBitIndices(mesh) || !mesh.sFaces.pData) {
        ZorTMeshSwitchStrips(&mesh);
        return;
    }
    std::vector<uint16_t> strips;
    std::vector<unsigned int> lengths;
    for (const STriangleRange &range : TriangleRanges(mesh))
        if (range.nCount > 0 && !StripRange(Indices(mesh), range, strips, lengths))
            return;
    auto *pStrips = static_cast<unsigned char *>(std::malloc(strips.size() * sizeof(uint16_t)));
    auto *pLengths = static_cast<unsigned int *>(std::malloc(lengths.size() * sizeof(unsigned int)));
    // If either allocation fails, both buffers are freed and the mesh keeps its triangle list.
    if (!pStrips || !pLengths) {
        std::free(pStrips);
        std::free(pLengths);
        return;
    }
    std::memcpy(pStrips, strips.data(), strips.size() * sizeof(uint16_t));
    std::memcpy(pLengths, lengths.data(), lengths.size() * sizeof(unsigned int));
    // The concatenated strips of all ranges replace the triangle list.
    std::free(mesh.sFaces.pData);
    mesh.sFaces.pData = pStrips;
    mesh.pnStripLength = pLengths;
    mesh.nStripCount = unsigned(lengths.size());
}

void ExpandIndices(const SExportOptions &options, SHulMesh &mesh)
{
    // De-indexing runs only when indexed output is off.
    if (!options.bIndexed)
        ZorTMeshExpandIndices(&mesh);
}

void ChangeTypes(const SExportOptions &options, SHulMesh &mesh)
{
    for (const SVectorRecord &record : kVectorRecords)
        ZorTDataChangeType(&(mesh.*record.pData), mesh.nVertexCount, (options.*record.pOption).eType);
}

void KeepComponents(const SExportOptions &options, SHulMesh &mesh)
{
    for (const SVectorRecord &record : kVectorRecords)
        ZorTDataKeepComponents(&(mesh.*record.pData), mesh.nVertexCount, (options.*record.pOption).nEnable & 0x0F);
}

/* Channels beyond the eighth have no options and stay floats. */
void FormatChannels(const SExportOptions &options, SHulMesh &mesh)
{
    // Counts down from the last of at most eight channels to channel 0.
    for (unsigned int i = std::min(mesh.nUVWCount, 8u); i-- > 0;) {
        ZorTDataChangeType(&mesh.psUVW[i], mesh.nVertexCount, options.psVcOptUVW[i].eType);
        ZorTDataKeepComponents(&mesh.psUVW[i], mesh.nVertexCount, options.psVcOptUVW[i].nEnable & 0x0F);
    }
}

void FinalInterleave(const SExportOptions &options, SHulMesh &mesh)
{
    if (options.bInterleaved)
        ZorTMeshSwitchInterleave(&mesh);
}

// The order matters. Tangent arrays come before the interleave, so that their offsets lie in the
// buffer that tangent space writes. Triangle ranges come from the batches, so the orders run after
// batching. Type and component changes run after the de-interleave.
constexpr SPipelineStep kSteps[] = {
    { "tangent arrays", CreateTangentArrays },
    { "interleave", SwitchInterleave },
    { "bone batching", BatchBones },
    { "tangent space", BuildTangentSpace },
    { "triangle order", OrderTriangles },
    { "vertex order", OrderVertices },
    { "strips", MakeStrips },
    { "de-indexing", ExpandIndices },
    { "de-interleave", SwitchInterleave },
    { "data types", ChangeTypes },
    { "components", KeepComponents },
    { "UVW channels", FormatChannels },
    { "final interleave", FinalInterleave },
};

} // namespace

// A view of the same step table that PostProcessMesh runs.
std::span<const SPipelineStep> PipelineSteps()
{
    return kSteps;
}

void PostProcessMesh(const SExportOptions &options, SHulMesh &mesh)
{
    for (const SPipelineStep &step : kSteps)
        step.pfnRun(options, mesh);
}

void PostProcessMeshes(SHulScene &scene, const SExportOptions &options)
{
    for (unsigned int i = 0; i < scene.nMeshCount; ++i)
        PostProcessMesh(options, scene.psMeshes[i]);
    // Fixed point is applied to the whole scene, once every mesh has been through the steps.
    if (options.bFixedPoint)
        ZorTSceneSwitchFixedPoint(&scene);
}
