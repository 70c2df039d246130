// Tangent space: a tangent and a binormal for every vertex of an interleaved,
// indexed triangle mesh. Each face corner gets its own frame; the corners of
// a vertex whose frames agree share one output vertex with their averaged
// frame, and corners that disagree split the vertex into copies.
#include "mesh_internal.h"

#include <initializer_list>
#include <new>
#include <string.h>
#include <vector>

namespace {

// The most corners one vertex may have: anClusterOf holds this many, and a vertex with more fails
// the build.
const unsigned kMaxCorners = 32;
// Output vertices are named by uint16_t indices, so at most 65536 can be made.
const unsigned kMaxOutput = 0x10000; // vertices that 16-bit indices can name

// The frame of one face corner and its triangle, so that the corner's index can be pointed at its
// new vertex.
struct SCorner {
    float afTangent[3];
    float afBinormal[3];
    unsigned nTriangle;
};

struct SAttribute {
    unsigned nOffset;
    EZorTDataType eType;
};

bool Fits(const SAttribute &a, unsigned nStride)
{
    // Subtracts rather than adding offset and size, which could wrap. With 4-byte elements, offset
    // 24 in a stride of 32 leaves 8 bytes for the 12 needed and fails.
    unsigned nBytes = 3 * ZorTTypeByteSize(a.eType);
    return a.nOffset <= nStride && nBytes <= nStride - a.nOffset;
}

void Read(float af[4], const unsigned char *pVertex, const SAttribute &a)
{
    ZorTReadElement(af, pVertex + a.nOffset, a.eType, 3);
}

// Corners of a vertex join the first cluster all of whose members agree
// with them, by both tangent and binormal.
unsigned Cluster(const SCorner *pCorners, unsigned nCorners, float fThreshold, unsigned *pClusterOf)
{
    // Greedy in corner order. With a threshold of 0.9, if B agrees with A but C's tangent has a
    // dot of 0.5 with A's, then A and B form cluster 0 and C opens cluster 1. pClusterOf must hold
    // nCorners entries.
    unsigned nClusters = 0;
    for (unsigned i = 0; i < nCorners; ++i) {
        unsigned c = 0;
        for (; c < nClusters; ++c) {
            bool bAgrees = true;
            // Only earlier corners already in cluster c are compared; corners in other clusters
            // pass.
            for (unsigned j = 0; j < i && bAgrees; ++j)
                bAgrees =
                    pClusterOf[j] != c || (ZorTVec3Dot(pCorners[i].afTangent, pCorners[j].afTangent) >= fThreshold &&
                                           ZorTVec3Dot(pCorners[i].afBinormal, pCorners[j].afBinormal) >= fThreshold);
            if (bAgrees)
                break;
        }
        pClusterOf[i] = c;
        nClusters += c == nClusters;
    }
    return nClusters;
}

} // namespace

void ZorTCornerTangent(float afTangent[3], float afBinormal[3], const float afN[3], const float afP0[3],
                       const float afP1[3], const float afP2[3], const float afT0[2], const float afT1[2],
                       const float afT2[2])
{
    // The zero frame is what comes back for a zero normal, or when neither edge changes u.
    const float afZero[3] = { 0, 0, 0 };
    memcpy(afTangent, afZero, sizeof afZero);
    memcpy(afBinormal, afZero, sizeof afZero);
    float du1 = afT1[0] - afT0[0], du2 = afT2[0] - afT0[0];
    float dv1 = afT1[1] - afT0[1], dv2 = afT2[1] - afT0[1];
    if (ZorTVec3Dot(afN, afN) == 0 || (du1 == 0 && du2 == 0))
        return;
    float afE1[3], afE2[3], afD[3], s;
    for (int i = 0; i < 3; ++i) {
        afE1[i] = afP1[i] - afP0[i];
        afE2[i] = afP2[i] - afP0[i];
    }
    // The direction along which u stays constant, and v's change along it.
    if (du1 == 0) {
        memcpy(afD, afE1, sizeof afD);
        s = dv1;
    } else if (du2 == 0) {
        memcpy(afD, afE2, sizeof afD);
        s = dv2;
    } else {
        // With k = -du1/du2, du1 + k·du2 = 0, so E1 + k·E2 keeps u fixed.
        float k = -du1 / du2;
        for (int i = 0; i < 3; ++i)
            afD[i] = afE1[i] + k * afE2[i];
        s = dv1 + k * dv2;
    }
    // Flipped so that D points toward growing v.
    if (s < 0)
        for (float &d : afD)
            d = -d;
    ZorTVec3Normalize(afD, afD);
    // The tangent is N × D and the binormal is tangent × N, taken before any flip of the tangent.
    ZorTVec3Cross(afTangent, afN, afD);
    ZorTVec3Cross(afBinormal, afTangent, afN);
    // UVs (0,0), (1,0), (0,1) with N = z, E1 = x and E2 = y give D = y, s = 1, tangent -x and
    // binormal y. Since du1·dv2 - du2·dv1 = 1 is positive, the tangent turns to +x, the direction
    // of growing u.
    if (du2 * dv1 < du1 * dv2)
        for (int i = 0; i < 3; ++i)
            afTangent[i] = -afTangent[i];
    ZorTVec3Normalize(afTangent, afTangent);
    ZorTVec3Normalize(afBinormal, afBinormal);
}

bool ZorTBuildTangentSpace(unsigned int *pnOutCount, unsigned char **ppOut, uint16_t *pIndices,
                           unsigned int nVertexCount, const unsigned char *pVertices, unsigned int nStride,
                           unsigned int nPosOffset, EZorTDataType ePosType, unsigned int nNorOffset,
                           EZorTDataType eNorType, unsigned int nUVOffset, EZorTDataType eUVType,
                           unsigned int nTanOffset, EZorTDataType eTanType, unsigned int nBinOffset,
                           EZorTDataType eBinType, unsigned int nTriangleCount, float fThreshold)
{
    *pnOutCount = 0;
    *ppOut = nullptr;
    const SAttribute sPos{ nPosOffset, ePosType }, sNor{ nNorOffset, eNorType }, sUV{ nUVOffset, eUVType };
    const SAttribute sTan{ nTanOffset, eTanType }, sBin{ nBinOffset, eBinType };
    // Every attribute, whether read or written, must lie within one vertex.
    for (const SAttribute &a : { sPos, sNor, sUV, sTan, sBin })
        if (!Fits(a, nStride))
            return false;
    // Refuses counts whose byte sizes would not fit in size_t.
    if (uint64_t(nTriangleCount) * 3 * sizeof(SCorner) > SIZE_MAX || uint64_t(nVertexCount) * 3 > SIZE_MAX)
        return false;
    // Room for three output vertices per input vertex, the most the capacity check below allows.
    const size_t nCapacity = size_t(nVertexCount) * 3;
    *ppOut = static_cast<unsigned char *>(ZorTMallocArray(nCapacity, nStride));
    if (!*ppOut)
        return false;
    const size_t nCorners = size_t(nTriangleCount) * 3;
    // Checked before any vertex is read, since the reads index pVertices by these values.
    for (size_t i = 0; i < nCorners; ++i)
        if (pIndices[i] >= nVertexCount)
            return false;

    try {
        // Corners grouped by vertex, in triangle order.
        std::vector<unsigned> start(nVertexCount + 1, 0);
        // Counting sort of corners by vertex. Triangles (0,1,2) and (2,1,3) count 1, 2, 2 and 1
        // corners, which the sums below turn into start = 0, 1, 3, 5, 6, so vertex n's corners lie
        // from start[n] up to start[n+1].
        for (size_t t = 0; t < nTriangleCount; ++t) {
            const uint16_t *v = pIndices + 3 * t;
            // A triangle that repeats a vertex is refused, which also keeps the lookup of a
            // vertex's slot in its triangle unambiguous.
            if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2])
                return false;
            // More than kMaxCorners corners on one vertex fails, since anClusterOf holds no more.
            for (int n = 0; n < 3; ++n)
                if (++start[v[n] + 1] > kMaxCorners)
                    return false;
        }
        for (unsigned v = 0; v < nVertexCount; ++v)
            start[v + 1] += start[v];
        std::vector<SCorner> corners(nCorners);
        // fill holds each vertex's next free slot. Triangles go in order, so each vertex's corners
        // stay in triangle order.
        std::vector<unsigned> fill(start.begin(), start.end() - 1);
        for (unsigned t = 0; t < nTriangleCount; ++t) {
            const uint16_t *v = pIndices + 3 * t;
            float afP[3][4], afN[3][4], afT[3][4];
            for (int n = 0; n < 3; ++n) {
                const unsigned char *pVertex = pVertices + size_t(v[n]) * nStride;
                Read(afP[n], pVertex, sPos);
                Read(afN[n], pVertex, sNor);
                Read(afT[n], pVertex, sUV);
            }
            for (int n = 0; n < 3; ++n) {
                int a = n, b = (n + 1) % 3, c = (n + 2) % 3;
                SCorner &k = corners[fill[v[n]]++];
                // The arguments are rotated so that the corner's own vertex comes first, with its
                // normal and the two edges leaving it.
                ZorTCornerTangent(k.afTangent, k.afBinormal, afN[a], afP[a], afP[b], afP[c], afT[a], afT[b], afT[c]);
                k.nTriangle = t;
            }
        }

        // The new indices go into a copy, because pIndices must still show which slot of a
        // triangle held vertex n.
        std::vector<uint16_t> newIndices(pIndices, pIndices + nCorners);
        unsigned anClusterOf[kMaxCorners];
        unsigned nOut = 0;
        for (unsigned n = 0; n < nVertexCount; ++n) {
            const SCorner *pCorners = &corners[start[n]];
            unsigned nCount = start[n + 1] - start[n];
            // Each cluster becomes one output vertex carrying the summed, then normalized, frame
            // of its corners.
            unsigned nClusters = Cluster(pCorners, nCount, fThreshold, anClusterOf);
            for (unsigned c = 0; c < nClusters; ++c) {
                float afTangent[4] = { 0, 0, 0, 0 }, afBinormal[4] = { 0, 0, 0, 0 };
                for (unsigned i = 0; i < nCount; ++i) {
                    if (anClusterOf[i] != c)
                        continue;
                    for (int j = 0; j < 3; ++j) {
                        afTangent[j] += pCorners[i].afTangent[j];
                        afBinormal[j] += pCorners[i].afBinormal[j];
                    }
                    uint16_t *v = &newIndices[3 * size_t(pCorners[i].nTriangle)];
                    const uint16_t *o = pIndices + 3 * size_t(pCorners[i].nTriangle);
                    // Points the corner's slot at the new vertex; vertex n appears exactly once in
                    // the triangle.
                    v[o[0] == n ? 0 : o[1] == n ? 1 : 2] = uint16_t(nOut);
                }
                // Fails once the capacity or the 16-bit index range would be passed.
                if (nOut == nCapacity || nOut == kMaxOutput)
                    return false;
                ZorTVec3Normalize(afTangent, afTangent);
                ZorTVec3Normalize(afBinormal, afBinormal);
                unsigned char *pVertex = *ppOut + size_t(nOut) * nStride;
                // The whole source vertex is copied, then only its tangent and binormal are
                // overwritten.
                memcpy(pVertex, pVertices + size_t(n) * nStride, nStride);
                ZorTWriteElement(pVertex + nTanOffset, eTanType, 3, afTangent);
                ZorTWriteElement(pVertex + nBinOffset, eBinType, 3, afBinormal);
                *pnOutCount = ++nOut;
            }
        }
        // Shrinks the block to the vertices made, at least one byte. If realloc fails, the larger
        // block stays valid and is kept.
        void *pShrunk = realloc(*ppOut, nOut ? size_t(nOut) * nStride : 1);
        if (pShrunk)
            *ppOut = static_cast<unsigned char *>(pShrunk);
        // pIndices changes only here, after every step has succeeded.
        memcpy(pIndices, newIndices.data(), nCorners * sizeof(uint16_t));
    } catch (const std::bad_alloc &) {
        // A failed vector allocation ends the build with false.
        return false;
    }
    return true;
}
