#include <d3dx9.h>

#include <meshoptimizer.h>

#include <algorithm>
#include <array>
#include <map>
#include <new>
#include <vector>

namespace {

/* The faces' indices as 32-bit values; false when a count is 0 or out of
 * reach, a pointer is null or an index names no vertex (meshoptimizer
 * asserts on those). */
bool ReadIndices(std::vector<unsigned int> &indices, LPCVOID pIndices, UINT uNumFaces, UINT uNumVertices,
                 BOOL b32BitIndices, const DWORD *pRemap)
{
    if (!pIndices || !pRemap || uNumFaces == 0 || uNumVertices == 0 || uNumFaces > UINT(-1) / 3)
        return false;
    if (!b32BitIndices && uNumVertices > 0x10000)
        return false;
    indices.resize(size_t(uNumFaces) * 3);
    for (size_t i = 0; i < indices.size(); ++i) {
        indices[i] =
            b32BitIndices ? static_cast<const uint32_t *>(pIndices)[i] : static_cast<const uint16_t *>(pIndices)[i];
        if (indices[i] >= uNumVertices)
            return false;
    }
    return true;
}

/* A face by its rotation that starts at the lowest index, so that a face
 * found again in any rotation has the same key. */
std::array<unsigned int, 3> FaceKey(const unsigned int *pFace)
{
    std::array<unsigned int, 3> key = { pFace[0], pFace[1], pFace[2] };
    std::rotate(key.begin(), std::min_element(key.begin(), key.end()), key.end());
    return key;
}

} // namespace

HRESULT D3DXOptimizeFaces(LPCVOID pIndices, UINT uNumFaces, UINT uNumVertices, BOOL b32BitIndices, DWORD *pFaceRemap)
{
    try {
        std::vector<unsigned int> indices;
        if (!ReadIndices(indices, pIndices, uNumFaces, uNumVertices, b32BitIndices, pFaceRemap))
            return D3DERR_INVALIDCALL;
        std::vector<unsigned int> ordered(indices.size());
        meshopt_optimizeVertexCache(ordered.data(), indices.data(), indices.size(), uNumVertices);

        /* Equal faces are handed out in their old order. */
        std::map<std::array<unsigned int, 3>, std::vector<DWORD>> faces;
        for (UINT f = uNumFaces; f-- > 0;)
            faces[FaceKey(&indices[3 * size_t(f)])].push_back(f);
        std::vector<DWORD> remap(uNumFaces);
        for (UINT f = 0; f < uNumFaces; ++f) {
            auto found = faces.find(FaceKey(&ordered[3 * size_t(f)]));
            if (found == faces.end() || found->second.empty())
                return E_FAIL;
            remap[f] = found->second.back();
            found->second.pop_back();
        }
        std::copy(remap.begin(), remap.end(), pFaceRemap);
        return S_OK;
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    }
}

HRESULT D3DXOptimizeVertices(LPCVOID pIndices, UINT uNumFaces, UINT uNumVertices, BOOL b32BitIndices,
                             DWORD *pVertexRemap)
{
    try {
        std::vector<unsigned int> indices;
        if (!ReadIndices(indices, pIndices, uNumFaces, uNumVertices, b32BitIndices, pVertexRemap))
            return D3DERR_INVALIDCALL;
        /* meshoptimizer maps old to new and leaves unused vertices out. */
        std::vector<unsigned int> newOf(uNumVertices);
        const size_t nUsed =
            meshopt_optimizeVertexFetchRemap(newOf.data(), indices.data(), indices.size(), uNumVertices);
        std::vector<DWORD> remap(uNumVertices);
        std::vector<bool> placed(uNumVertices, false);
        size_t nUnused = nUsed;
        for (UINT v = 0; v < uNumVertices; ++v) {
            const unsigned int n = newOf[v] == ~0u ? unsigned(nUnused++) : newOf[v];
            if (n >= uNumVertices || placed[n])
                return E_FAIL;
            placed[n] = true;
            remap[n] = v;
        }
        std::copy(remap.begin(), remap.end(), pVertexRemap);
        return S_OK;
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    }
}
