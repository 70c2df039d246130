/* Helpers shared by the mesh algorithms of the scene-model library, and the
 * few internal entry points that their tests observe. Not part of the
 * library's public header. */
#ifndef SCENEMODEL_MESH_INTERNAL_H
#define SCENEMODEL_MESH_INTERNAL_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "hulscene.h"

/* Whether a sanitizer runs: the lanes build with NDEBUG as the others do. */
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZORT_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZORT_SANITIZED 1
#endif
#endif

/* The invariants of the stripper and the geometry sort are checked where a
 * sanitizer runs and where the build asks for them (ZORT_MESH_CHECKS, which
 * the tree's test builds set); anywhere else the checks are not compiled.
 * Each costs what the step it watches costs. A broken one ends the program,
 * naming the algorithm and the invariant. */
#if defined(ZORT_SANITIZED) && !defined(ZORT_MESH_CHECKS)
#define ZORT_MESH_CHECKS 1
#endif
#ifdef ZORT_MESH_CHECKS
__attribute__((noreturn)) static inline void ZorTInvariantBroken(const char *pszAlgorithm, const char *pszText,
                                                                 const char *pszFile, int nLine)
{
    fprintf(stderr, "%s:%d: the %s's invariant %s does not hold\n", pszFile, nLine, pszAlgorithm, pszText);
    abort();
}
#define ZORT_CHECK(pszAlgorithm, bHolds)                                                                               \
    ((bHolds) ? (void)0 : ZorTInvariantBroken(pszAlgorithm, #bHolds, __FILE__, __LINE__))

/* The steps of the geometry sort that its tests break on purpose, one at a
 * time, to see the check that watches each of them trip. */
typedef enum EZorTSortFault {
    EZorTSortFaultNone,
    EZorTSortFaultEmitTwice,      /* a block's first triangle is emitted again */
    EZorTSortFaultReverseWinding, /* an emitted triangle's last two corners are swapped */
    EZorTSortFaultCountOneMore,   /* a block counts one triangle more than it emitted */
    EZorTSortFaultLowerTwice,     /* an emission lowers its first corner's valence twice */
    EZorTSortFaultKeepEmitted,    /* the lists keep the triangles just emitted */
    EZorTSortFaultSkipSets,       /* a lowered valence leaves its large group's sets as they were */
    EZorTSortFaultIgnoreRoom,     /* a candidate's new vertices fit whatever the room */
    EZorTSortFaultOpenTriangle,   /* a candidate takes triangles with a corner outside it */
    EZorTSortFaultKeepStaleGrowth /* an emission leaves the growths that read its triangles valid */
} EZorTSortFault;
extern EZorTSortFault g_eZorTSortFault;
#define ZORT_SORT_FAULT(eFault) (g_eZorTSortFault == (eFault))
#else
#define ZORT_CHECK(pszAlgorithm, bHolds) ((void)0)
#define ZORT_SORT_FAULT(eFault) false
#endif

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
