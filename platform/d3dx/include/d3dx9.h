/* The D3DX mesh optimisers for the post-transform vertex cache. */
#ifndef KIV_D3DX9_H
#define KIV_D3DX9_H

#include <windows.h>

#define D3DERR_INVALIDCALL ((HRESULT)0x8876086CL)

/* The order of faces that uses the vertex cache best: pFaceRemap[i] is the
 * old number of new face i. Indices are 16-bit unless b32BitIndices. */
HRESULT D3DXOptimizeFaces(LPCVOID pIndices, UINT uNumFaces, UINT uNumVertices, BOOL b32BitIndices, DWORD *pFaceRemap);

/* The order of vertices in which the faces fetch them: pVertexRemap[i] is
 * the old number of new vertex i; vertices that no face uses come last, in
 * their old order. */
HRESULT D3DXOptimizeVertices(LPCVOID pIndices, UINT uNumFaces, UINT uNumVertices, BOOL b32BitIndices,
                             DWORD *pVertexRemap);

#endif
