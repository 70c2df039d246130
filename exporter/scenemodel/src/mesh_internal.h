/* Helpers shared by the mesh algorithms of the scene-model library, and the
 * few internal entry points that their tests observe. Not part of the
 * library's public header. */
#ifndef SCENEMODEL_MESH_INTERNAL_H
#define SCENEMODEL_MESH_INTERNAL_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include "hulscene.h"

/* malloc / calloc of n elements of the given size; null when n x size does
 * not fit in a size_t. */
static inline void *ZorTMallocArray(size_t n, size_t size)
{
    if (size != 0 && n > SIZE_MAX / size)
        return NULL;
    return malloc(n && size ? n * size : 1);
}

static inline void *ZorTCallocArray(size_t n, size_t size)
{
    if (size != 0 && n > SIZE_MAX / size)
        return NULL;
    return calloc(n ? n : 1, size ? size : 1);
}

/* The C runtime's rand/srand generator, whose exact sequence the stripper's
 * results depend on: state x 214013 + 2531011, result bits 16 to 30. */
typedef struct SZorTRandom {
    uint32_t nState;
} SZorTRandom;

static inline void ZorTRandomSeed(SZorTRandom *pRandom, uint32_t nSeed)
{
    pRandom->nState = nSeed;
}

static inline int ZorTRandomNext(SZorTRandom *pRandom)
{
    pRandom->nState = pRandom->nState * 214013u + 2531011u;
    return (int)((pRandom->nState >> 16) & 0x7FFF);
}

/* The stripper with its five attempts run side by side in threads of their
 * own (bSideBySide) or one after another; the results are the same. */
bool ZorTBuildStripsSideBySide(const uint16_t *pIndices, unsigned nTriangles, uint16_t **ppStripIndices,
                               unsigned **ppStripLengths, unsigned *pnStripCount, bool bSideBySide);

/* The geometry sort with an observer that is told the size of every block
 * as it is emitted (null: nobody listens). */
typedef void (*ZorTBlockObserver)(void *pContext, unsigned nFirstTriangle, unsigned nTriangles);

bool ZorTGeometrySortObserved(void *pVertices, uint16_t *pIndices, unsigned nStride, unsigned nVertexCount,
                              unsigned nTriangleCount, unsigned nVertexLimit, unsigned nTriangleLimit, unsigned nFlags,
                              ZorTBlockObserver pObserver, void *pContext);

#endif
