// The stripper and the geometry sort in their plain forms, step by step as
// their procedures go, with nothing kept for speed: the tests hold the
// library's fast forms against them, and both must give exactly the same
// output. Their digests in the digest files are these forms' outputs.
#ifndef SCENEMODEL_PLAIN_FORMS_H
#define SCENEMODEL_PLAIN_FORMS_H

#include "../src/mesh_internal.h"

// As ZorTBuildStrips.
bool ZorTBuildStripsPlain(const uint16_t *pIndices, unsigned nTriangles, uint16_t **ppStripIndices,
                          unsigned **ppStripLengths, unsigned *pnStripCount);

// As ZorTGeometrySortObserved.
bool ZorTGeometrySortPlain(void *pVertices, uint16_t *pIndices, unsigned nStride, unsigned nVertexCount,
                           unsigned nTriangleCount, unsigned nVertexLimit, unsigned nTriangleLimit, unsigned nFlags,
                           ZorTBlockObserver pObserver, void *pContext);

#endif
