// Bone batching: groups the triangles of a skinned, interleaved, indexed
// mesh into batches of at most N bones each, reorders the triangles batch by
// batch, replaces every vertex's bone indices by indices into its batch's
// bone list, and duplicates vertices that batches need with different local
// indices.
#include "mesh_internal.h"

#include <algorithm>
#include <array>
#include <new>
#include <string.h>
#include <vector>

namespace {

// Marks an empty copy chain in Output and "no candidate yet" in MergeBatches.
const unsigned kNone = 0xFFFFFFFFu;
// Output stops before making a copy that this count would reach, so every copy's number fits the
// uint16_t output indices.
const unsigned kMaxOutput = 0x10000; // vertices that 16-bit indices can name

using BoneSet = std::vector<int>;

bool Contains(const BoneSet &set, int nBone)
{
    // A linear search; the sets are built without duplicates and hold at most m_limit bones.
    return std::find(set.begin(), set.end(), nBone) != set.end();
}

bool Includes(const BoneSet &outer, const BoneSet &inner)
{
    // True for an empty inner set, so a triangle with no weighted bones fits any batch.
    return std::all_of(inner.begin(), inner.end(), [&](int b) { return Contains(outer, b); });
}

unsigned NewBones(const BoneSet &to, const BoneSet &from)
{
    // Counts the bones of from that to lacks. For example, to {1,2} and from {2,3,4} give 2.
    return unsigned(std::count_if(from.begin(), from.end(), [&](int b) { return !Contains(to, b); }));
}

// A bone index truncated toward zero; -1 (no bone) for values out of range.
int BoneNumber(float f)
{
    // The test also rejects NaN, and the upper bound keeps the conversion to int in range. For
    // example, 2.7 gives 2, -0.5 gives 0 and -1 gives -1.
    return f > -1.0f && f < 2147483648.0f ? int(f) : -1;
}

// An influence whose bone is no exported node (-1) influences no bone: its
// weight becomes 0, and the weights left are scaled to sum to 1 when any
// is left. True when a weight was dropped.
bool DropBonelessWeights(float afWeights[4], const float afBones[4], unsigned nPerVertex)
{
    // For example, weights 0.5, 0.3 and 0.2 with the second bone at -1 become 0.714, 0 and 0.286.
    // A zero weight on a bad bone does not count as dropped, and when every weight is dropped they
    // all stay 0.
    bool bDropped = false;
    float fKept = 0;
    for (unsigned k = 0; k < nPerVertex; ++k) {
        if (afWeights[k] != 0 && BoneNumber(afBones[k]) < 0) {
            afWeights[k] = 0;
            bDropped = true;
        }
        fKept += afWeights[k];
    }
    if (bDropped && fKept != 0)
        for (unsigned k = 0; k < nPerVertex; ++k)
            afWeights[k] /= fKept;
    return bDropped;
}

// Holds borrowed pointers into the caller's arrays. MakeBatches fills m_triangleBones and
// m_batches, MergeBatches shrinks m_batches, and Output reads both, so the calls must come in that
// order.
class CBatcher {
public:
    CBatcher(const uint16_t *pIndices, const unsigned char *pVertices, unsigned nStride, unsigned nWeightOffset,
             EZorTDataType eWeightType, unsigned nBoneOffset, EZorTDataType eBoneType, unsigned nTriangles,
             unsigned nLimit, unsigned nPerVertex)
        : m_indices(pIndices), m_vertices(pVertices), m_stride(nStride), m_weightOffset(nWeightOffset),
          m_weightType(eWeightType), m_boneOffset(nBoneOffset), m_boneType(eBoneType), m_triangleCount(nTriangles),
          m_limit(nLimit), m_perVertex(nPerVertex)
    {
    }

    void ReadSkin(unsigned v, float afWeights[4], float afBones[4]) const;
    bool TriangleBones(unsigned t, BoneSet &set) const;
    bool MakeBatches();
    void MergeBatches();
    bool Output(CHulSkinBatches *psBatches, unsigned *pnOutCount, unsigned char **ppOut, uint16_t *pNewIndices);

private:
    const uint16_t *m_indices;
    const unsigned char *m_vertices;
    unsigned m_stride, m_weightOffset;
    EZorTDataType m_weightType;
    unsigned m_boneOffset;
    EZorTDataType m_boneType;
    unsigned m_triangleCount, m_limit, m_perVertex;
    std::vector<BoneSet> m_triangleBones;
    std::vector<BoneSet> m_batches;
};

void CBatcher::ReadSkin(unsigned v, float afWeights[4], float afBones[4]) const
{
    // size_t keeps v * stride from wrapping in unsigned arithmetic.
    const unsigned char *pVertex = m_vertices + size_t(v) * m_stride;
    ZorTReadElement(afWeights, pVertex + m_weightOffset, m_weightType, m_perVertex);
    ZorTReadElement(afBones, pVertex + m_boneOffset, m_boneType, m_perVertex);
}

// The distinct bones that the triangle's vertices use with a weight; false
// when they are more than a batch can hold.
bool CBatcher::TriangleBones(unsigned t, BoneSet &set) const
{
    set.clear();
    for (unsigned n = 0; n < 3; ++n) {
        float afWeights[4], afBones[4];
        ReadSkin(m_indices[3 * t + n], afWeights, afBones);
        for (unsigned k = 0; k < m_perVertex; ++k) {
            int nBone = BoneNumber(afBones[k]);
            // Zero weights and boneless influences use no batch slot.
            if (afWeights[k] != 0 && nBone >= 0 && !Contains(set, nBone))
                set.push_back(nBone);
        }
    }
    // A triangle needing more bones than a batch holds cannot be placed, and MakeBatches then
    // fails the whole split.
    return set.size() <= m_limit;
}

// Each triangle goes to the first batch that holds all its bones, or to the
// first whose bones are all among its own (that batch then takes the
// triangle's set), or starts a batch.
bool CBatcher::MakeBatches()
{
    // Each triangle processed so far fits some batch, because a batch is only ever replaced by a
    // superset. For example, {1,2} then {1,2,3} leaves one batch {1,2,3}, and a later {4} starts a
    // second one.
    m_triangleBones.resize(m_triangleCount);
    for (unsigned t = 0; t < m_triangleCount; ++t) {
        BoneSet &set = m_triangleBones[t];
        if (!TriangleBones(t, set))
            return false;
        auto batch = std::find_if(m_batches.begin(), m_batches.end(),
                                  [&](const BoneSet &b) { return Includes(b, set) || Includes(set, b); });
        if (batch == m_batches.end())
            m_batches.push_back(set);
        else if (!Includes(*batch, set))
            *batch = set;
    }
    return true;
}

// Each batch takes in, one at a time, the later batch that adds the fewest
// new bones while the sum stays within the limit.
void CBatcher::MergeBatches()
{
    // size() is read again on each pass because erase shrinks the list.
    for (size_t c = 0; c < m_batches.size(); ++c) {
        for (;;) {
            size_t nBest = 0;
            unsigned nBestNew = kNone;
            for (size_t d = c + 1; d < m_batches.size(); ++d) {
                unsigned nNew = NewBones(m_batches[c], m_batches[d]);
                // The strict less-than keeps the earliest of equal candidates. For example, with
                // limit 4 and c {1,2}, d1 {2,3} adds 1 and wins over d2 {5,6}; then c is {1,2,3},
                // and d2 would make 5 bones, so it is rejected.
                if (nNew < m_limit && m_batches[c].size() + nNew <= m_limit && nNew < nBestNew) {
                    nBest = d;
                    nBestNew = nNew;
                }
            }
            if (nBestNew == kNone)
                break;
            for (int b : m_batches[nBest])
                if (!Contains(m_batches[c], b))
                    m_batches[c].push_back(b);
            // The triangles of the erased batch still fit c, which now holds all of its bones.
            m_batches.erase(m_batches.begin() + nBest);
        }
    }
}

bool CBatcher::Output(CHulSkinBatches *psBatches, unsigned *pnOutCount, unsigned char **ppOut, uint16_t *pNewIndices)
{
    const size_t nBatches = m_batches.size();
    std::vector<std::vector<unsigned>> members(nBatches);
    for (unsigned t = 0; t < m_triangleCount; ++t) {
        size_t k = 0;
        // The search always ends within the list, since merging keeps every triangle's set inside
        // some remaining batch.
        while (!Includes(m_batches[k], m_triangleBones[t]))
            ++k;
        members[k].push_back(t);
    }

    // A table of nBatches rows with m_limit bone slots each; row k holds batch k's bones.
    psBatches->pnBatches = static_cast<int *>(ZorTCallocArray(nBatches, size_t(m_limit) * sizeof(int)));
    psBatches->pnBatchBoneCnt = static_cast<int *>(ZorTMallocArray(nBatches, sizeof(int)));
    psBatches->pnBatchOffset = static_cast<int *>(ZorTMallocArray(nBatches, sizeof(int)));
    // On failure, Split releases whatever was allocated.
    if (!psBatches->pnBatches || !psBatches->pnBatchBoneCnt || !psBatches->pnBatchOffset)
        return false;
    psBatches->nBatchBoneMax = m_limit;
    psBatches->nBatchCount = unsigned(nBatches);

    // Copies of every input vertex, each with its remapped bone indices.
    std::vector<unsigned> firstCopy(0x10000, kNone), nextCopy;
    std::vector<std::array<float, 4>> copyBones;
    size_t nCapacity = 0;
    unsigned nOut = 0, nWritten = 0;
    for (size_t k = 0; k < nBatches; ++k) {
        const BoneSet &set = m_batches[k];
        std::copy(set.begin(), set.end(), psBatches->pnBatches + k * m_limit);
        psBatches->pnBatchBoneCnt[k] = int(set.size());
        psBatches->pnBatchOffset[k] = int(nWritten);
        for (unsigned t : members[k]) {
            for (unsigned n = 0; n < 3; ++n) {
                unsigned v = m_indices[3 * t + n];
                float afWeights[4], afBones[4];
                ReadSkin(v, afWeights, afBones);
                const bool bDropped = DropBonelessWeights(afWeights, afBones, m_perVertex);
                std::array<float, 4> local{};
                for (unsigned b = 0; b < m_perVertex; ++b) {
                    auto at = std::find(set.begin(), set.end(), BoneNumber(afBones[b]));
                    // The local index is the bone's place in the batch. For example, in batch
                    // {7,3,9} bone 9 maps to 2. A zero weight or a bone outside the batch maps to
                    // 0.
                    local[b] = afWeights[b] == 0 || at == set.end() ? 0.0f : float(at - set.begin());
                }
                unsigned c = firstCopy[v];
                // A copy is reused only when its remapped bones match exactly, so triangles that
                // agree on the mapping share one output vertex.
                while (c != kNone && copyBones[c] != local)
                    c = nextCopy[c];
                if (c == kNone) {
                    if (nOut == kMaxOutput)
                        return false;
                    if (nOut == nCapacity) {
                        // Capacity grows 256, 512, 1024 and so on. The check rules out a zero
                        // stride and an overflowing byte size.
                        nCapacity = nCapacity ? 2 * nCapacity : 256;
                        // If realloc fails, the old block stays in *ppOut, and Split frees it.
                        void *pGrown = m_stride && nCapacity <= SIZE_MAX / m_stride
                                           ? realloc(*ppOut, nCapacity * m_stride)
                                           : nullptr;
                        if (!pGrown)
                            return false;
                        *ppOut = static_cast<unsigned char *>(pGrown);
                    }
                    c = nOut++;
                    unsigned char *pCopy = *ppOut + size_t(c) * m_stride;
                    // The whole vertex is copied, then only the bone field is overwritten, and the
                    // weight field too when weights changed.
                    memcpy(pCopy, m_vertices + size_t(v) * m_stride, m_stride);
                    ZorTWriteElement(pCopy + m_boneOffset, m_boneType, m_perVertex, local.data());
                    // Weights that were not renormalised keep their stored bytes unchanged.
                    if (bDropped)
                        ZorTWriteElement(pCopy + m_weightOffset, m_weightType, m_perVertex, afWeights);
                    copyBones.push_back(local);
                    nextCopy.push_back(firstCopy[v]);
                    firstCopy[v] = c;
                }
                // nWritten counts triangles emitted so far, so the new index list runs batch by
                // batch; pnBatchOffset stores each batch's first triangle in this count.
                pNewIndices[3 * nWritten + n] = uint16_t(c);
            }
            ++nWritten;
        }
    }
    *pnOutCount = nOut;
    return true;
}

void FreeBatches(CHulSkinBatches *psBatches)
{
    free(psBatches->pnBatches);
    free(psBatches->pnBatchBoneCnt);
    free(psBatches->pnBatchOffset);
    // Zeroing the whole struct clears the counts along with the pointers.
    memset(psBatches, 0, sizeof *psBatches);
}

} // namespace

bool CHulSkinBatches::Split(unsigned int *pnOutCount, unsigned char **ppOut, uint16_t *pIndices,
                            unsigned int nVertexCount, const unsigned char *pVertices, unsigned int nStride,
                            unsigned int nWeightOffset, EZorTDataType eWeightType, unsigned int nBoneOffset,
                            EZorTDataType eBoneType, unsigned int nTriangleCount, unsigned int nBoneLimit,
                            unsigned int nBonesPerVertex)
{
    // Results of an earlier call are released before anything else happens.
    FreeBatches(this);
    *pnOutCount = 0;
    *ppOut = nullptr;
    // At most 4 bones per vertex, matching the 4-float arrays that ReadSkin fills.
    if (nBonesPerVertex < 1 || nBonesPerVertex > 4 || nBoneLimit == 0 ||
        uint64_t(nTriangleCount) * 3 * sizeof(uint16_t) > SIZE_MAX)
        return false;
    auto fits = [&](unsigned nOffset, EZorTDataType eType) {
        // The offset plus the element bytes must fit within the stride; the check subtracts
        // instead of adding so that it cannot overflow.
        return nOffset <= nStride && ZorTTypeByteSize(eType) * nBonesPerVertex <= nStride - nOffset;
    };
    if (!fits(nWeightOffset, eWeightType) || !fits(nBoneOffset, eBoneType))
        return false;
    // Every index must name an input vertex, since ReadSkin trusts them.
    for (size_t i = 0; i < size_t(nTriangleCount) * 3; ++i)
        if (pIndices[i] >= nVertexCount)
            return false;
    bool bOk = false;
    try {
        CBatcher sBatcher(pIndices, pVertices, nStride, nWeightOffset, eWeightType, nBoneOffset, eBoneType,
                          nTriangleCount, nBoneLimit, nBonesPerVertex);
        // The new indices go to a separate array because Output keeps reading pIndices; a failed
        // call also leaves pIndices unchanged.
        std::vector<uint16_t> newIndices(size_t(nTriangleCount) * 3);
        bOk = sBatcher.MakeBatches();
        if (bOk) {
            sBatcher.MergeBatches();
            bOk = sBatcher.Output(this, pnOutCount, ppOut, newIndices.data());
        }
        if (bOk)
            std::copy(newIndices.begin(), newIndices.end(), pIndices);
    } catch (const std::bad_alloc &) {
        bOk = false;
    }
    // On failure every output is cleared: no batches, no vertices and a zero count.
    if (!bOk) {
        FreeBatches(this);
        free(*ppOut);
        *ppOut = nullptr;
        *pnOutCount = 0;
    }
    return bOk;
}
