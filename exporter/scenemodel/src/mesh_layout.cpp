// Mesh layout transforms: interleaving and de-interleaving of the vertex
// attributes, de-indexing, and the switch between triangle lists and strips.
#include "mesh_internal.h"

#include <initializer_list>
#include <string.h>

namespace {

// The attribute records of a mesh in interleaved order: position, normal,
// tangent, binormal, colour, UVW channels, bone indices, bone weights.
template <typename F> void ForEachAttribute(SHulMesh *m, F f)
{
    // This fixed order decides the interleaved offsets in Interleave and the slot each attribute
    // takes in DeInterleave's array table, so every pass must see the same sequence; UVW channels
    // are skipped while psUVW is null.
    for (CHulData *d : { &m->sVertex, &m->sNormals, &m->sTangents, &m->sBinormals, &m->sVtxColours })
        f(*d);
    for (unsigned i = 0; i < m->nUVWCount && m->psUVW; ++i)
        f(m->psUVW[i]);
    f(m->sBoneIdx);
    f(m->sBoneWeight);
}

// A zero stride marks an attribute the mesh does not have.
bool Present(const CHulData &d)
{
    return d.nStride != 0;
}

// Each present attribute's own array holds vertex-count elements, at
// least one element size apart.
bool Interleave(SHulMesh *m)
{
    // nS becomes the size of one interleaved vertex; it is checked against the 32-bit stride field
    // before any buffer is touched, so a failed check leaves the mesh as it was.
    size_t nS = 0;
    bool bValid = true;
    ForEachAttribute(m, [&](CHulData &d) {
        nS += ZorTDataElementBytes(&d);
        bValid &= !Present(d) || (d.pData && d.nStride >= ZorTDataElementBytes(&d));
    });
    if (!bValid || nS > 0xFFFFFFFFu)
        return false;
    // If the vertex count times nS overflows size_t, this is null and the call fails.
    unsigned char *pOut = static_cast<unsigned char *>(ZorTCallocArray(m->nVertexCount, nS));
    if (!pOut)
        return false;
    size_t nOffset = 0;
    // Offsets follow the attribute order: with a 12-byte position and a 12-byte normal as the only
    // records with element bytes, nS is 24 and the normal's offset is 12.
    ForEachAttribute(m, [&](CHulData &d) {
        if (!Present(d))
            return;
        size_t nBytes = ZorTDataElementBytes(&d);
        for (size_t i = 0; i < m->nVertexCount; ++i)
            memcpy(pOut + nOffset + i * nS, d.pData + i * d.nStride, nBytes);
        // The attribute now reaches its data through its offset and the common stride in the
        // shared buffer, so its own array is released.
        free(d.pData);
        d.nStride = unsigned(nS);
        ZorTDataSetOffset(&d, uint32_t(nOffset));
        nOffset += nBytes;
    });
    m->pInterleaved = pOut;
    return true;
}

// Every attribute must lie within one interleaved element, whose size is
// the stride of the position record (the stride that sizes the buffer).
// All arrays are allocated before the mesh is touched, so that a failure
// leaves it as it was.
bool DeInterleave(SHulMesh *m)
{
    // The position record's stride is taken as the interleaved vertex size.
    const size_t nS = m->sVertex.nStride;
    bool bValid = true;
    unsigned nPresent = 0;
    ForEachAttribute(m, [&](CHulData &d) {
        size_t nOffset = ZorTDataOffset(&d);
        // The size is compared by subtraction only after nOffset <= nS holds, so a large offset
        // cannot wrap a sum; for example, stride 24 and offset 12 allow at most 12 bytes.
        bValid &= !Present(d) || (d.nStride == nS && nOffset <= nS && ZorTDataElementBytes(&d) <= nS - nOffset);
        nPresent += Present(d);
    });
    unsigned char **ppArrays = static_cast<unsigned char **>(ZorTCallocArray(nPresent, sizeof(unsigned char *)));
    if (!bValid || !ppArrays) {
        free(ppArrays);
        return false;
    }
    unsigned nArray = 0;
    ForEachAttribute(m, [&](CHulData &d) {
        size_t nBytes = ZorTDataElementBytes(&d);
        // A present attribute with zero element bytes keeps a null slot so that slot numbers stay
        // in step with the copy pass below, which then copies nothing for it.
        if (!Present(d) || nBytes == 0)
            nArray += Present(d);
        else if (!(ppArrays[nArray++] = static_cast<unsigned char *>(ZorTCallocArray(m->nVertexCount, nBytes))))
            bValid = false;
    });
    // free ignores the null slots, and the mesh has not been changed yet.
    if (!bValid) {
        for (unsigned i = 0; i < nPresent; ++i)
            free(ppArrays[i]);
        free(ppArrays);
        return false;
    }
    nArray = 0;
    ForEachAttribute(m, [&](CHulData &d) {
        if (!Present(d))
            return;
        size_t nBytes = ZorTDataElementBytes(&d), nOffset = ZorTDataOffset(&d);
        unsigned char *pArray = ppArrays[nArray++];
        for (size_t i = 0; pArray && i < m->nVertexCount; ++i)
            memcpy(pArray + i * nBytes, m->pInterleaved + nOffset + i * nS, nBytes);
        // Each new array is tightly packed, so its stride is the element size.
        d.nStride = unsigned(nBytes);
        d.pData = pArray;
    });
    free(ppArrays);
    free(m->pInterleaved);
    m->pInterleaved = nullptr;
    return true;
}

// Reads all indices of the mesh as unsigned numbers; null when the index
// data is not 16-bit or memory runs out.
unsigned *ReadIndices(const SHulMesh *m, unsigned nCount)
{
    // Only 16-bit unsigned index records with a stride of at least two bytes are read.
    if (m->sFaces.eType != EZorTDataUShort || !m->sFaces.pData || m->sFaces.nStride < 2)
        return nullptr;
    unsigned *pIndices = static_cast<unsigned *>(ZorTMallocArray(nCount, sizeof(unsigned)));
    for (unsigned i = 0; pIndices && i < nCount; ++i)
        ZorTReadIndex16(&pIndices[i], m->sFaces.pData + size_t(i) * m->sFaces.nStride, m->sFaces.eType);
    return pIndices;
}

// Replaces the index data by nCount indices, written with the record's own
// type and stride.
bool WriteIndices(SHulMesh *m, const unsigned *pIndices, unsigned nCount)
{
    // The new buffer is filled before the old one is freed, so a failed allocation leaves the
    // indices untouched.
    unsigned char *pData = static_cast<unsigned char *>(ZorTMallocArray(nCount, m->sFaces.nStride));
    if (!pData)
        return false;
    for (unsigned i = 0; i < nCount; ++i)
        ZorTWriteIndex16(pData + size_t(i) * m->sFaces.nStride, m->sFaces.eType, pIndices[i]);
    free(m->sFaces.pData);
    m->sFaces.pData = pData;
    return true;
}

// Greedily joins consecutive list triangles into strips: a triangle continues the current strip
// when it shares the edge the strip's winding expects, and otherwise starts a new strip of three
// indices. Example: (0,1,2),(2,1,3) becomes the strip 0 1 2 3 of length 2.
bool ListToStrips(SHulMesh *m)
{
    const unsigned nFaces = m->nFaceCount;
    unsigned *pList = ReadIndices(m, ZorTMeshIndexCount(m));
    unsigned *pStrips = static_cast<unsigned *>(ZorTMallocArray(nFaces, 3 * sizeof(unsigned)));
    // One length slot per face covers the worst case of every triangle starting its own strip, so
    // nStrip stays in range.
    unsigned *pLengths = static_cast<unsigned *>(ZorTCallocArray(nFaces, sizeof(unsigned)));
    bool bOk = pList && pStrips && pLengths;
    unsigned nStrip = 0, nOut = 0;
    for (unsigned t = 0; bOk && t < nFaces; ++t) {
        // For the first triangle p equals v, but n is 0 there, so p is never compared.
        const unsigned *v = pList + 3 * t, *p = v - (t ? 3 : 0);
        unsigned n = pLengths[nStrip];
        // After an odd number of triangles the next must begin with the previous one's third and
        // second corners; after an even number, with its first and third. This matches how
        // StripsToList reads alternate triangles.
        bool bContinues =
            n != 0 && ((n % 2 == 1 && v[0] == p[2] && v[1] == p[1]) || (n % 2 == 0 && v[0] == p[0] && v[1] == p[2]));
        if (bContinues) {
            pStrips[nOut++] = v[2];
        } else {
            if (n != 0)
                ++nStrip;
            memcpy(pStrips + nOut, v, 3 * sizeof(unsigned));
            nOut += 3;
        }
        ++pLengths[nStrip];
    }
    // The last strip counts when it has any triangle, giving one past the last strip index.
    unsigned nCount = nStrip + (nFaces != 0 && pLengths && pLengths[nStrip] != 0);
    bOk = bOk && WriteIndices(m, pStrips, nOut);
    if (bOk) {
        free(m->pnStripLength);
        // Shrinking to the strip count is optional; if realloc fails, the larger block is kept.
        void *pShrunk = realloc(pLengths, nCount * sizeof(unsigned));
        m->pnStripLength = static_cast<unsigned *>(pShrunk ? pShrunk : pLengths);
        m->nStripCount = nCount;
        // Ownership has moved to the mesh, so the cleanup below must not free it.
        pLengths = nullptr;
    }
    free(pList);
    free(pStrips);
    free(pLengths);
    return bOk;
}

// The strip lengths must add up to the face count, so that the list has
// room for every strip triangle.
bool StripsToList(SHulMesh *m)
{
    // The sum is taken in 64 bits so that many long strips cannot wrap round to match the face
    // count.
    unsigned long long nTotal = 0;
    for (unsigned s = 0; s < m->nStripCount; ++s)
        nTotal += m->pnStripLength[s];
    if (nTotal != m->nFaceCount)
        return false;
    unsigned *pStrips = ReadIndices(m, ZorTMeshIndexCount(m));
    unsigned *pList = static_cast<unsigned *>(ZorTMallocArray(m->nFaceCount, 3 * sizeof(unsigned)));
    bool bOk = pStrips && pList;
    const unsigned *v = pStrips;
    unsigned *pOut = pList;
    for (unsigned s = 0; bOk && s < m->nStripCount; ++s) {
        unsigned n = m->pnStripLength[s];
        for (unsigned t = 0; t < n; ++t) {
            // Odd triangles swap their first two corners to keep one winding: strip 0 1 2 3 gives
            // (0,1,2) and then (2,1,3).
            bool bOdd = t & 1;
            *pOut++ = v[t + bOdd];
            *pOut++ = v[t + !bOdd];
            *pOut++ = v[t + 2];
        }
        // A strip of n triangles spans n + 2 indices.
        v += n + 2;
    }
    bOk = bOk && WriteIndices(m, pList, 3 * m->nFaceCount);
    if (bOk) {
        free(m->pnStripLength);
        m->pnStripLength = nullptr;
        m->nStripCount = 0;
    }
    free(pStrips);
    free(pList);
    return bOk;
}

} // namespace

bool ZorTMeshSwitchInterleave(SHulMesh *psMesh)
{
    // A mesh without vertices has nothing to move, so either layout counts as done.
    if (psMesh->nVertexCount == 0)
        return true;
    // Whether the interleaved buffer exists decides the direction, so repeated calls toggle
    // between the two layouts.
    return psMesh->pInterleaved ? DeInterleave(psMesh) : Interleave(psMesh);
}

bool ZorTMeshExpandIndices(SHulMesh *psMesh)
{
    // Only interleaved, indexed meshes are expanded; anything else returns success unchanged.
    if (!psMesh->pInterleaved || psMesh->nVertexCount == 0 || !psMesh->sFaces.pData)
        return true;
    const unsigned nCount = ZorTMeshIndexCount(psMesh);
    const size_t nS = psMesh->sVertex.nStride;
    unsigned *pIndices = ReadIndices(psMesh, nCount);
    unsigned char *pOut = static_cast<unsigned char *>(ZorTCallocArray(nCount, nS));
    bool bOk = pIndices && pOut;
    // Every index is checked before any copy, so an out-of-range index fails without touching the
    // mesh.
    for (unsigned i = 0; bOk && i < nCount; ++i)
        bOk = pIndices[i] < psMesh->nVertexCount;
    for (unsigned i = 0; bOk && i < nCount; ++i)
        memcpy(pOut + i * nS, psMesh->pInterleaved + size_t(pIndices[i]) * nS, nS);
    free(pIndices);
    if (!bOk) {
        free(pOut);
        return false;
    }
    free(psMesh->pInterleaved);
    psMesh->pInterleaved = pOut;
    // Example: indices 0 1 2 2 1 3 over 4 vertices yield 6 vertices, each a copy of the nS-byte
    // element it named, and the index record is then cleared so the mesh is no longer indexed.
    psMesh->nVertexCount = nCount;
    free(psMesh->sFaces.pData);
    psMesh->sFaces.pData = nullptr;
    psMesh->sFaces.nComponents = 0;
    psMesh->sFaces.nStride = 0;
    return true;
}

bool ZorTMeshSwitchStrips(SHulMesh *psMesh)
{
    if (psMesh->nFaceCount == 0)
        return true;
    // A strip count of zero marks a list, so each call flips the layout.
    return psMesh->nStripCount == 0 ? ListToStrips(psMesh) : StripsToList(psMesh);
}
