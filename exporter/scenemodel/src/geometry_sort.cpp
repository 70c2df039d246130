// Vertex-cache geometry sort: reorders the triangles of an indexed list into
// blocks that each touch at most a given number of vertices and hold at most
// a given number of triangles, so that a small post-transform vertex cache is
// used well, then renumbers the vertices in order of first use.
#include "mesh_internal.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string.h>
#include <utility>
#include <vector>

namespace {

using Group = std::vector<unsigned>;

const int kNoBucket = -1;
const unsigned kNone = 0xFFFFFFFFu;
// The triangle mark of an emitted triangle: above every block stamp.
const unsigned kEmitted = 0xFFFFFFFFu;

// A set of positions 0 .. n-1 that finds the next member after a position
// at once: a bit per position, and a bit per word of those that is set when
// the word has any member.
class CPositionSet {
public:
    void Resize(unsigned n)
    {
        iWords.assign((n + 63) / 64, 0);
        iSummary.assign((iWords.size() + 63) / 64, 0);
    }
    void Insert(unsigned p)
    {
        iWords[p / 64] |= Bit(p);
        iSummary[p / 4096] |= Bit(p / 64);
    }
    void Erase(unsigned p)
    {
        if (!(iWords[p / 64] &= ~Bit(p)))
            iSummary[p / 4096] &= ~Bit(p / 64);
    }
    // The first member at p or after it, or kNone.
    unsigned Next(unsigned p) const
    {
        size_t w = p / 64;
        if (w >= iWords.size())
            return kNone;
        if (uint64_t m = iWords[w] & (~uint64_t(0) << (p % 64)))
            return unsigned(64 * w + Lowest(m));
        ++w;
        for (size_t s = w / 64; s < iSummary.size(); ++s) {
            uint64_t m = iSummary[s];
            if (s == w / 64)
                m &= w % 64 ? ~uint64_t(0) << (w % 64) : ~uint64_t(0);
            if (m) {
                size_t nWord = 64 * s + Lowest(m);
                return unsigned(64 * nWord + Lowest(iWords[nWord]));
            }
        }
        return kNone;
    }

private:
    static uint64_t Bit(unsigned n) { return uint64_t(1) << (n % 64); }
    // Two 32-bit scans: 32-bit targets have no 64-bit one.
    static unsigned Lowest(uint64_t m)
    {
        return uint32_t(m) ? unsigned(__builtin_ctz(uint32_t(m))) : 32 + unsigned(__builtin_ctz(uint32_t(m >> 32)));
    }

    std::vector<uint64_t> iWords;
    std::vector<uint64_t> iSummary;
};

// A group of at least the vertex limit. Its vertices keep their group order
// while blocks are split off it: a vertex that leaves the group only drops
// out of the sets, which hold by position the vertices still in it that have
// exactly one free triangle, and those that have any.
struct SLargeGroup {
    Group iOrder;
    unsigned iCount = 0;
    CPositionSet iSingle;
    CPositionSet iLive;
};

// What blocks and candidates are compared by.
struct SScore {
    unsigned nTriangles;
    unsigned nVertices;
    int nEdges;
};

// A triangle of a vertex's list with its two other corners, so that a walk
// round the vertex need not look the triangle's corners up.
struct SEntry {
    unsigned nTriangle;
    uint16_t nOther[2];
};

// Triangles, vertices and the edges touched by one block or candidate.
struct SBlock {
    std::vector<unsigned> iVertices;
    std::vector<unsigned> iTriangles;
    int iEdgeScore = 0;

    void Clear()
    {
        iVertices.clear();
        iTriangles.clear();
    }
    bool Empty() const { return iVertices.empty(); }
    SScore Score() const { return SScore{ unsigned(iTriangles.size()), unsigned(iVertices.size()), iEdgeScore }; }
};

class CGeometrySort {
public:
    CGeometrySort(const uint16_t *pIndices, unsigned nVertices, unsigned nTriangles, unsigned nVertexLimit,
                  unsigned nTriangleLimit)
        : iIndices(pIndices), iVertexCount(nVertices), iTriangleCount(nTriangles), iVertexLimit(nVertexLimit),
          iTriangleLimit(nTriangleLimit)
    {
    }

    void BuildAdjacency();
    void Reorder(uint16_t *pIndices, ZorTBlockObserver pObserver, void *pContext);

private:
    // A candidate's score as built in growth step nBuilt, whether the vertex
    // room allowed it then and whether the triangle limit cut it short.
    struct SMemo {
        unsigned nBuilt = 0;
        bool bExists = false;
        bool bCapped = false;
        SScore sScore{};
    };

    const uint16_t *Corners(unsigned t) const { return &iCorners[3 * t]; }
    const SEntry *List(unsigned v) const { return &iEntries[iListStart[v]]; }
    const SEntry *ListEnd(unsigned v) const { return &iEntries[iListStart[v]] + iValence[v]; }
    void PutGroup(Group &&g);
    void KeepLiveVertices(Group &g) const;
    void UpdateLarge(unsigned v);
    void LeaveLarge(unsigned v);
    void PopLarge();

    bool InBlock(unsigned v) const { return iVertexMark[v] == iBlockStamp; }
    // Emitted, in the block, or (while one is gathered) in the candidate.
    bool Taken(unsigned t) const { return iTriangleMark[t] >= iBlockStamp; }
    void MarkBlock(const SBlock &b);
    void AddToBlock(unsigned v);
    void CountOpen(unsigned v);
    void BuildCandidate(unsigned r, SMemo &score);
    void AddCandidate(unsigned r);
    const SMemo &Candidate(unsigned t, unsigned v, const SEntry &entry, unsigned nGrowStart);
    int AddEdges(unsigned t);
    int EdgeScore(const SBlock &b);
    static bool Better(const SScore &x, const SScore &y);
    bool Full(const SBlock &b) const;
    void Grow();
    bool Start(unsigned s);
    int MakeBlock();
    void AddGroupToBest(const Group &g);
    void Emit(unsigned t, uint16_t *&pOut);

    // The block grown from a seed, kept until a triangle at one of the
    // vertices its growth looked at is emitted: the growth reads nothing
    // else, so the kept block is exactly the one a new growth would give.
    struct SGrowth {
        SBlock iBlock;
        bool bFull = false;
        bool bValid = false;
    };

    const uint16_t *iIndices;
    // Triangles are numbered inside by their smallest vertex (in input order
    // among equals), so that the triangles round a vertex lie close together
    // in memory whatever order they come in; the lists keep input order.
    std::vector<unsigned> iInternal; // per input triangle: its inside number
    std::vector<uint16_t> iCorners;  // per inside number: the three indices
    unsigned iVertexCount;
    unsigned iTriangleCount;
    unsigned iVertexLimit;
    unsigned iTriangleLimit;

    std::vector<unsigned> iValence; // not yet emitted triangles per vertex
    // Vertex v's free triangles: iEntries[iListStart[v] ...], iValence[v] of
    // them, in triangle order (emitted ones leave the list).
    std::vector<unsigned> iListStart;
    std::vector<SEntry> iEntries;
    std::vector<unsigned> iTriangleEdges; // 3 per triangle: a-b, b-c, c-a
    std::vector<unsigned> iEdgeCount;     // not yet emitted triangles per edge

    std::vector<std::vector<Group>> iBuckets; // bucket k: groups of k + 3 vertices
    std::vector<SLargeGroup> iLarge;
    std::vector<unsigned> iLargeGroup;    // per vertex: its large group, or kNone
    std::vector<unsigned> iLargePosition; // and its position there

    SBlock iCurrent, iBest;
    // While the large groups are tried: the best of the kept full growths,
    // copied into iBest once the trying is over.
    const SBlock *iBestGrowth = nullptr;
    // Membership of the current block by stamps, so that a reset is free: a
    // vertex or triangle is in the block when its mark is the block stamp;
    // an emitted triangle's mark is kEmitted. While a candidate is gathered
    // its vertices and triangles carry the block stamp too.
    std::vector<unsigned> iVertexMark, iTriangleMark;
    unsigned iBlockStamp = 0;
    // Per edge, the triangles on it of the block or candidate being scored.
    struct STally {
        unsigned nStamp = 0;
        unsigned nCount = 0;
    };
    std::vector<STally> iEdgeTally;
    unsigned iEdgeStamp = 0;
    // Per block vertex while a block grows: its list entries neither taken
    // nor emitted.
    std::vector<unsigned> iOpen;
    // The candidate last built: its new vertices and its triangles.
    unsigned iNewVertices[3];
    std::vector<unsigned> iGathered;
    std::vector<SGrowth> iGrowth; // per seed vertex
    // Per vertex, the seeds whose growth looked at it: a list of nodes from
    // iFirstReader[v] (kNone: none); lists that are done with go to the
    // free list, so that nodes are allocated only while the most are in use.
    struct SReader {
        unsigned nSeed;
        unsigned nNext;
    };
    std::vector<SReader> iReaders;
    std::vector<unsigned> iFirstReader;
    unsigned iFreeReader = kNone;
    // The vertices the growth under way has looked at: iLookedAt[0 .. iLooked).
    std::vector<unsigned> iLookedAt, iLookMark;
    unsigned iLooked = 0, iLookStamp = 0;
    // iMemo: per triangle, its candidate's score as built in growth step
    // nBuilt (SMemo). It holds while the block changes nowhere near: iTouched
    // is, per vertex, the last step that added one of its triangles or a
    // vertex of a triangle next to it to the block.
    std::vector<SMemo> iMemo;
    std::vector<unsigned> iTouched;
    unsigned iStep = 0;
};

// Counting sort: the positions 0 .. n-1 ordered by key (keys below
// nKeys), equal keys in position order.
template <typename Key> std::vector<unsigned> OrderByKey(unsigned n, unsigned nKeys, Key key)
{
    std::vector<unsigned> start(nKeys + 1, 0), order(n);
    for (unsigned i = 0; i < n; ++i)
        ++start[key(i) + 1];
    for (unsigned k = 0; k < nKeys; ++k)
        start[k + 1] += start[k];
    for (unsigned i = 0; i < n; ++i)
        order[start[key(i)]++] = i;
    return order;
}

void CGeometrySort::BuildAdjacency()
{
    const unsigned nSides = 3 * iTriangleCount;
    auto smallest = [this](unsigned t) {
        return std::min({ iIndices[3 * t], iIndices[3 * t + 1], iIndices[3 * t + 2] });
    };
    const std::vector<unsigned> byVertex = OrderByKey(iTriangleCount, iVertexCount, smallest);
    iInternal.resize(iTriangleCount);
    iCorners.resize(nSides);
    for (unsigned t = 0; t < iTriangleCount; ++t) {
        iInternal[byVertex[t]] = t;
        std::copy_n(iIndices + 3 * byVertex[t], 3, &iCorners[3 * t]);
    }

    iValence.assign(iVertexCount, 0);
    for (unsigned i = 0; i < nSides; ++i)
        ++iValence[iIndices[i]];
    iListStart.assign(iVertexCount + 1, 0);
    for (unsigned v = 0; v < iVertexCount; ++v)
        iListStart[v + 1] = iListStart[v] + iValence[v];
    iEntries.resize(nSides);
    std::vector<unsigned> fill(iListStart.begin(), iListStart.end() - 1);
    for (unsigned i = 0; i < nSides; ++i) {
        const unsigned t = iInternal[i / 3], n = i % 3;
        iEntries[fill[iIndices[i]]++] = SEntry{ t, { Corners(t)[(n + 1) % 3], Corners(t)[(n + 2) % 3] } };
    }

    // Edges as undirected vertex pairs: the sides are gone through by their
    // smaller vertex, and those with the same larger vertex share an edge;
    // an edge's count is the number of sides naming it.
    auto ends = [this](unsigned i) {
        const unsigned a = iCorners[i], b = iCorners[i % 3 == 2 ? i - 2 : i + 1];
        return std::make_pair(std::min(a, b), std::max(a, b));
    };
    const std::vector<unsigned> bySmaller = OrderByKey(nSides, iVertexCount, [&](unsigned i) { return ends(i).first; });
    std::vector<unsigned> lastSmaller(iVertexCount, kNone), edgeOf(iVertexCount);
    iTriangleEdges.resize(nSides);
    for (unsigned i : bySmaller) {
        const auto [a, b] = ends(i);
        if (lastSmaller[b] != a) {
            lastSmaller[b] = a;
            edgeOf[b] = unsigned(iEdgeCount.size());
            iEdgeCount.push_back(0);
        }
        ++iEdgeCount[edgeOf[b]];
        iTriangleEdges[i] = edgeOf[b];
    }
    iVertexMark.assign(iVertexCount, 0);
    iTriangleMark.assign(iTriangleCount, 0);
    iEdgeTally.assign(iEdgeCount.size(), STally{});
    iOpen.assign(iVertexCount, 0);
    unsigned nMaxValence = 0;
    for (unsigned v = 0; v < iVertexCount; ++v)
        nMaxValence = std::max(nMaxValence, iValence[v]);
    iGathered.resize(3 * size_t(nMaxValence));
    iGrowth.resize(iVertexCount);
    iFirstReader.assign(iVertexCount, kNone);
    iLookMark.assign(iVertexCount, 0);
    iLookedAt.resize(iVertexCount);
    iMemo.resize(iTriangleCount);
    iTouched.assign(iVertexCount, 0);
    iLargeGroup.assign(iVertexCount, kNone);
    iLargePosition.assign(iVertexCount, 0);

    // Connected components, each collected from its first vertex outwards.
    iBuckets.resize(iVertexLimit - 2);
    std::vector<bool> visited(iVertexCount, false);
    for (unsigned s = 0; s < iVertexCount; ++s) {
        if (visited[s])
            continue;
        Group g{ s };
        visited[s] = true;
        for (size_t i = 0; i < g.size(); ++i) {
            unsigned v = g[i];
            for (unsigned k = iListStart[v]; k < iListStart[v + 1]; ++k)
                for (unsigned n = 0; n < 3; ++n) {
                    unsigned w = Corners(iEntries[k].nTriangle)[n];
                    if (!visited[w]) {
                        visited[w] = true;
                        g.push_back(w);
                    }
                }
        }
        PutGroup(std::move(g));
    }
}

// Groups of fewer than 3 vertices (left over by degenerate triangles or by a
// compaction) share bucket 0 with the groups of 3.
void CGeometrySort::PutGroup(Group &&g)
{
    if (g.size() < iVertexLimit) {
        iBuckets[g.size() < 3 ? 0 : g.size() - 3].push_back(std::move(g));
        return;
    }
    SLargeGroup &large = iLarge.emplace_back();
    large.iOrder = std::move(g);
    large.iCount = unsigned(large.iOrder.size());
    large.iSingle.Resize(large.iCount);
    large.iLive.Resize(large.iCount);
    for (unsigned p = 0; p < large.iCount; ++p) {
        unsigned v = large.iOrder[p];
        iLargeGroup[v] = unsigned(iLarge.size() - 1);
        iLargePosition[v] = p;
        UpdateLarge(v);
    }
}

// Brings the sets of v's large group up to date with v's free triangles.
void CGeometrySort::UpdateLarge(unsigned v)
{
    if (iLargeGroup[v] == kNone)
        return;
    SLargeGroup &g = iLarge[iLargeGroup[v]];
    unsigned p = iLargePosition[v];
    if (iValence[v] == 1)
        g.iSingle.Insert(p);
    else
        g.iSingle.Erase(p);
    if (iValence[v] > 0)
        g.iLive.Insert(p);
    else
        g.iLive.Erase(p);
}

void CGeometrySort::LeaveLarge(unsigned v)
{
    SLargeGroup &g = iLarge[iLargeGroup[v]];
    g.iSingle.Erase(iLargePosition[v]);
    g.iLive.Erase(iLargePosition[v]);
    --g.iCount;
    iLargeGroup[v] = kNone;
}

// Takes the last large group off the large list.
void CGeometrySort::PopLarge()
{
    const unsigned nGroup = unsigned(iLarge.size() - 1);
    for (unsigned v : iLarge.back().iOrder)
        if (iLargeGroup[v] == nGroup)
            iLargeGroup[v] = kNone;
    iLarge.pop_back();
}

void CGeometrySort::KeepLiveVertices(Group &g) const
{
    g.erase(std::remove_if(g.begin(), g.end(), [this](unsigned v) { return iValence[v] == 0; }), g.end());
}

void CGeometrySort::MarkBlock(const SBlock &b)
{
    ++iBlockStamp;
    for (unsigned v : b.iVertices)
        iVertexMark[v] = iBlockStamp;
    for (unsigned t : b.iTriangles)
        if (iTriangleMark[t] != kEmitted)
            iTriangleMark[t] = iBlockStamp;
}

void CGeometrySort::AddToBlock(unsigned v)
{
    iCurrent.iVertices.push_back(v);
    iVertexMark[v] = iBlockStamp;
}

void CGeometrySort::CountOpen(unsigned v)
{
    unsigned nOpen = 0;
    for (const SEntry *p = List(v); p != ListEnd(v); ++p)
        nOpen += !Taken(p->nTriangle);
    iOpen[v] = nOpen;
}

// The candidate of the current block for triangle r: r's vertices that are
// new to the block (iNewVertices), and the free triangles around them that
// lie within the block and r (iGathered); bExists is false when the new
// vertices do not fit.
void CGeometrySort::BuildCandidate(unsigned r, SMemo &score)
{
    const uint16_t *rv = Corners(r);
    unsigned nNew = 0;
    for (unsigned n = 0; n < 3; ++n) {
        const unsigned v = rv[n];
        if (iLookMark[v] != iLookStamp) {
            iLookMark[v] = iLookStamp;
            iLookedAt[iLooked++] = v;
        }
        // A corner met before is in the block or among the new ones already.
        if (!InBlock(v) && (n < 1 || v != rv[0]) && (n < 2 || v != rv[1]))
            iNewVertices[nNew++] = v;
    }
    score.sScore = SScore{ 0, nNew, 0 };
    score.bCapped = false;
    score.bExists = iVertexLimit - iCurrent.iVertices.size() >= nNew;
    if (!score.bExists)
        return;
    // r's new vertices count as block vertices while the triangles are
    // gathered, and the gathered ones as block triangles; both go back to
    // "not in the block" afterwards.
    // The marks are read through local pointers, which the stores to them
    // cannot be taken to change.
    const unsigned nStamp = iBlockStamp;
    unsigned *const pVertexMark = iVertexMark.data();
    unsigned *const pTriangleMark = iTriangleMark.data();
    for (unsigned i = 0; i < nNew; ++i)
        pVertexMark[iNewVertices[i]] = nStamp;
    // The triangle limit may cut the gathering short; a candidate is marked
    // capped as soon as it holds the room left, whether or not more would
    // have come (a capped score is only ever built again).
    const size_t nRoom = iTriangleLimit > iCurrent.iTriangles.size() ? iTriangleLimit - iCurrent.iTriangles.size() : 0;
    unsigned *const pFirst = iGathered.data();
    unsigned *const pCap = pFirst + std::min(nRoom, iGathered.size());
    unsigned *pOut = pFirst;
    ++iEdgeStamp;
    int nEdgeScore = 0;
    if (pOut == pCap)
        score.bCapped = true;
    else
        for (unsigned n = 0; n < 3; ++n)
            for (const SEntry *pEntry = List(rv[n]), *pEnd = ListEnd(rv[n]); pEntry != pEnd; ++pEntry) {
                const unsigned t = pEntry->nTriangle;
                if (pTriangleMark[t] >= nStamp || pVertexMark[pEntry->nOther[0]] != nStamp ||
                    pVertexMark[pEntry->nOther[1]] != nStamp)
                    continue;
                pTriangleMark[t] = nStamp;
                *pOut++ = t;
                nEdgeScore += AddEdges(t);
                if (pOut == pCap) {
                    score.bCapped = true;
                    n = 3;
                    break;
                }
            }
    score.sScore.nTriangles = unsigned(pOut - pFirst);
    score.sScore.nEdges = nEdgeScore;
    for (const unsigned *p = pFirst; p != pOut; ++p)
        pTriangleMark[*p] = 0;
    for (unsigned i = 0; i < nNew; ++i)
        pVertexMark[iNewVertices[i]] = 0;
}

// Builds the candidate for triangle r again and adds its new vertices and
// triangles to the block. Keeps the open counts of the block's vertices (the
// new ones are counted after their triangles have joined) and marks the
// vertices whose candidates may have changed: those sharing a triangle with
// a new vertex and the corners of the new triangles.
void CGeometrySort::AddCandidate(unsigned r)
{
    SMemo score;
    BuildCandidate(r, score);
    const unsigned *pNew = iNewVertices, *pNewEnd = pNew + score.sScore.nVertices;
    const unsigned *pAdded = iGathered.data(), *pAddedEnd = pAdded + score.sScore.nTriangles;
    for (const unsigned *p = pNew; p != pNewEnd; ++p)
        AddToBlock(*p);
    for (const unsigned *p = pAdded; p != pAddedEnd; ++p) {
        iCurrent.iTriangles.push_back(*p);
        iTriangleMark[*p] = iBlockStamp;
        for (unsigned n = 0; n < 3; ++n) {
            --iOpen[Corners(*p)[n]];
            iTouched[Corners(*p)[n]] = iStep;
        }
    }
    for (const unsigned *p = pNew; p != pNewEnd; ++p) {
        CountOpen(*p);
        iTouched[*p] = iStep;
        for (const SEntry *pEntry = List(*p); pEntry != ListEnd(*p); ++pEntry) {
            iTouched[pEntry->nOther[0]] = iStep;
            iTouched[pEntry->nOther[1]] = iStep;
        }
    }
}

// Adds triangle t's edges to the tallies of the edge stamp; returns the
// change of the edge score: over the edges touched, +1 for an edge whose
// only free triangle is counted, -1 for one with exactly one free triangle
// not counted.
inline int CGeometrySort::AddEdges(unsigned t)
{
    int nChange = 0;
    for (unsigned n = 0; n < 3; ++n) {
        const unsigned e = iTriangleEdges[3 * t + n];
        STally &tally = iEdgeTally[e];
        if (tally.nStamp != iEdgeStamp) {
            tally.nStamp = iEdgeStamp;
            tally.nCount = 0;
        }
        // With a free triangles on the edge (a > b), b of them counted
        // before this one: the edge scores -1 while b = a - 1 and b > 0,
        // and +1 at a = b = 1; so it gains 1 at b + 1 = a and loses 1 at
        // b + 2 = a.
        const unsigned a = iEdgeCount[e], b = tally.nCount++;
        nChange += int(a == b + 1) - int(a == b + 2);
    }
    return nChange;
}

int CGeometrySort::EdgeScore(const SBlock &b)
{
    ++iEdgeStamp;
    int nScore = 0;
    for (unsigned t : b.iTriangles)
        nScore += AddEdges(t);
    return nScore;
}

// Ratios of triangles to new vertices are compared exactly: they differ by
// more than 0.1 when 10 |tx vy - ty vx| > vx vy, with no new vertices as an
// infinite ratio.
inline bool CGeometrySort::Better(const SScore &x, const SScore &y)
{
    const unsigned tx = x.nTriangles, vx = x.nVertices, ty = y.nTriangles, vy = y.nVertices;
    bool bDiffer, bLarger;
    if (vx == 0 || vy == 0) {
        bDiffer = vx != vy;
        bLarger = vx == 0;
    } else if ((tx | vx | ty | vy) < 0x2000) {
        // Products below 2^26: the comparison fits 32 bits.
        const int a = int(tx * vy), b = int(ty * vx);
        bDiffer = 10 * std::abs(a - b) > int(vx * vy);
        bLarger = a > b;
    } else {
        const long long a = (long long)tx * vy, b = (long long)ty * vx;
        bDiffer = 10 * std::llabs(a - b) > (long long)vx * vy;
        bLarger = a > b;
    }
    if (bDiffer)
        return bLarger;
    if (x.nEdges == y.nEdges)
        return tx > ty;
    return x.nEdges > y.nEdges;
}

bool CGeometrySort::Full(const SBlock &b) const
{
    return iVertexLimit - b.iVertices.size() < 3 || b.iTriangles.size() >= iTriangleLimit;
}

// The score of triangle t's candidate, built again only when the block has
// changed around it since: a candidate reads the block membership of the
// triangles at t's vertices and of their vertices, and the triangle limit,
// where it was reached or may be now. The vertex room only shrinks, so a
// candidate that did not fit still does not.
const CGeometrySort::SMemo &CGeometrySort::Candidate(unsigned t, unsigned v, const SEntry &entry, unsigned nGrowStart)
{
    SMemo &memo = iMemo[t];
    bool bValid = memo.nBuilt >= nGrowStart && iTouched[v] < memo.nBuilt && iTouched[entry.nOther[0]] < memo.nBuilt &&
                  iTouched[entry.nOther[1]] < memo.nBuilt && !memo.bCapped &&
                  iCurrent.iTriangles.size() + memo.sScore.nTriangles < iTriangleLimit;
    if (bValid) {
        memo.bExists = memo.bExists && iVertexLimit - iCurrent.iVertices.size() >= size_t(memo.sScore.nVertices);
        return memo;
    }
    memo.nBuilt = iStep;
    BuildCandidate(t, memo);
    return memo;
}

// Each step looks at the triangles around the block, most of them from more
// than one of its vertices and most of them again in the next step; only
// the scores of their candidates are kept (Candidate), and the candidate
// that wins is built once more to be added.
void CGeometrySort::Grow()
{
    const unsigned nGrowStart = iStep + 1;
    for (unsigned v : iCurrent.iVertices)
        CountOpen(v);
    while (!iCurrent.Empty()) {
        ++iStep;
        unsigned nKept = kNone;
        SScore kept{};
        for (size_t i = 0; i < iCurrent.iVertices.size(); ++i) {
            const unsigned v = iCurrent.iVertices[i];
            const SEntry *pEntry = List(v);
            for (unsigned nOpen = iOpen[v]; nOpen > 0; ++pEntry) {
                const SEntry &entry = *pEntry;
                const unsigned t = entry.nTriangle;
                if (Taken(t))
                    continue;
                --nOpen;
                const SMemo &score = Candidate(t, v, entry, nGrowStart);
                if (score.bExists && (nKept == kNone || Better(score.sScore, kept))) {
                    kept = score.sScore;
                    nKept = t;
                }
            }
        }
        if (nKept == kNone)
            return;
        AddCandidate(nKept);
        if (iCurrent.iTriangles.size() >= iTriangleLimit)
            return;
    }
}

// Grows a block from seed s of the last large group. A block that fills up
// competes for the best block; one that does not is a whole piece of the
// group and is split off as a group of its own.
bool CGeometrySort::Start(unsigned s)
{
    SGrowth &growth = iGrowth[s];
    if (!growth.bValid) {
        iCurrent.Clear();
        MarkBlock(iCurrent);
        AddToBlock(s);
        ++iLookStamp;
        iLookedAt[0] = s;
        iLooked = 1;
        iLookMark[s] = iLookStamp;
        Grow();
        growth.bFull = Full(iCurrent);
        if (growth.bFull)
            iCurrent.iEdgeScore = EdgeScore(iCurrent);
        growth.iBlock = iCurrent;
        growth.bValid = true;
        for (unsigned i = 0; i < iLooked; ++i) {
            const unsigned v = iLookedAt[i];
            unsigned nNode = iFreeReader;
            if (nNode == kNone) {
                nNode = unsigned(iReaders.size());
                iReaders.emplace_back();
            } else
                iFreeReader = iReaders[nNode].nNext;
            iReaders[nNode] = SReader{ s, iFirstReader[v] };
            iFirstReader[v] = nNode;
        }
    }
    if (growth.bFull) {
        if (!iBestGrowth || Better(growth.iBlock.Score(), iBestGrowth->Score()))
            iBestGrowth = &growth.iBlock;
        return false;
    }
    iCurrent = growth.iBlock;
    MarkBlock(iCurrent);
    const unsigned nGroup = unsigned(iLarge.size() - 1);
    for (unsigned v : iCurrent.iVertices)
        if (iLargeGroup[v] == nGroup)
            LeaveLarge(v);
    PutGroup(Group(iCurrent.iVertices));
    if (iLarge.back().iCount < iVertexLimit) {
        Group rest;
        for (unsigned v : iLarge.back().iOrder)
            if (iLargeGroup[v] == nGroup && iValence[v] > 0)
                rest.push_back(v);
        PopLarge();
        if (!rest.empty())
            PutGroup(std::move(rest));
    }
    return true;
}

void CGeometrySort::AddGroupToBest(const Group &g)
{
    MarkBlock(iBest);
    for (unsigned v : g) {
        iBest.iVertices.push_back(v);
        for (const SEntry *p = List(v); p != ListEnd(v); ++p) {
            unsigned t = p->nTriangle;
            if (!Taken(t)) {
                iTriangleMark[t] = iBlockStamp;
                iBest.iTriangles.push_back(t);
            }
        }
    }
}

// Fills the best block; returns the bucket whose last group it took its
// final growth from, or kNoBucket.
int CGeometrySort::MakeBlock()
{
    iBestGrowth = nullptr;
    while (!iLarge.empty()) {
        const SLargeGroup &g = iLarge.back();
        // A start that splits the group may take it off the list.
        bool bSplit = false;
        for (unsigned p = g.iSingle.Next(0); p != kNone; p = g.iSingle.Next(p + 1))
            if ((bSplit = Start(g.iOrder[p])))
                break;
        if (bSplit)
            continue;
        if (!iBestGrowth) {
            unsigned p = g.iLive.Next(0);
            if (p != kNone && Start(g.iOrder[p]))
                continue;
            if (!iBestGrowth) {
                PopLarge();
                continue;
            }
        }
        iBest = *iBestGrowth;
        if (Full(iBest))
            return kNoBucket;
        break;
    }
    // A split may have emptied the large list after a full growth was kept.
    if (iBest.Empty() && iBestGrowth)
        iBest = *iBestGrowth;

    int nRoom = int(iVertexLimit - iBest.iVertices.size());
    for (int k = nRoom - 3; k >= 0 && nRoom > 2;) {
        if (iBuckets[k].empty()) {
            --k;
            continue;
        }
        Group g = std::move(iBuckets[k].back());
        iBuckets[k].pop_back();
        AddGroupToBest(g);
        nRoom = int(iVertexLimit - iBest.iVertices.size());
        k = std::min(k, nRoom - 3);
    }
    if (Full(iBest))
        return kNoBucket;

    iCurrent = iBest;
    MarkBlock(iCurrent);
    for (int j = int(iVertexLimit) - 3; j >= 1; --j) {
        if (iBuckets[j].empty())
            continue;
        AddToBlock(iBuckets[j].back().front());
        Grow();
        iBest = iCurrent;
        return j;
    }
    return kNoBucket;
}

void CGeometrySort::Emit(unsigned t, uint16_t *&pOut)
{
    iTriangleMark[t] = kEmitted;
    const uint16_t *tv = Corners(t);
    for (unsigned n = 0; n < 3; ++n)
        if ((n < 1 || tv[n] != tv[0]) && (n < 2 || tv[n] != tv[1])) {
            SEntry *pList = &iEntries[iListStart[tv[n]]];
            std::remove_if(pList, pList + iValence[tv[n]], [t](const SEntry &e) { return e.nTriangle == t; });
        }
    for (unsigned n = 0; n < 3; ++n) {
        unsigned &nFirst = iFirstReader[Corners(t)[n]];
        if (nFirst != kNone) {
            unsigned nLast = nFirst;
            for (;; nLast = iReaders[nLast].nNext) {
                iGrowth[iReaders[nLast].nSeed].bValid = false;
                if (iReaders[nLast].nNext == kNone)
                    break;
            }
            iReaders[nLast].nNext = iFreeReader;
            iFreeReader = nFirst;
            nFirst = kNone;
        }
        --iValence[Corners(t)[n]];
        UpdateLarge(Corners(t)[n]);
        --iEdgeCount[iTriangleEdges[3 * t + n]];
        *pOut++ = Corners(t)[n];
    }
}

void CGeometrySort::Reorder(uint16_t *pIndices, ZorTBlockObserver pObserver, void *pContext)
{
    std::vector<uint16_t> order(3 * iTriangleCount);
    uint16_t *pOut = order.data();
    unsigned nEmitted = 0;
    while (nEmitted < iTriangleCount) {
        iCurrent.Clear();
        iBest.Clear();
        int j = MakeBlock();
        if (iBest.Empty()) {
            // Nothing is left to group: triangles that no group reaches any
            // more go out in input order, so that the loop always ends.
            unsigned nFirst = nEmitted;
            for (unsigned t : iInternal)
                if (iTriangleMark[t] != kEmitted)
                    Emit(t, pOut), ++nEmitted;
            if (pObserver)
                pObserver(pContext, nFirst, nEmitted - nFirst);
            break;
        }
        for (unsigned t : iBest.iTriangles)
            Emit(t, pOut);
        if (pObserver)
            pObserver(pContext, nEmitted, unsigned(iBest.iTriangles.size()));
        nEmitted += unsigned(iBest.iTriangles.size());
        if (j != kNoBucket) {
            Group g = std::move(iBuckets[j].back());
            iBuckets[j].pop_back();
            KeepLiveVertices(g);
            if (!g.empty())
                PutGroup(std::move(g));
        }
    }
    std::copy(order.begin(), order.end(), pIndices);
}

// New vertex numbers in order of first use; vertices that no triangle uses
// keep their data after the used ones.
void Renumber(uint8_t *pVertices, uint16_t *pIndices, unsigned nStride, unsigned nVertices, unsigned nTriangles)
{
    const unsigned kUnseen = 0xFFFFFFFFu;
    std::vector<unsigned> newNumber(nVertices, kUnseen);
    std::vector<uint8_t> buffer(size_t(nVertices) * nStride);
    unsigned nNext = 0;
    auto place = [&](unsigned v) {
        newNumber[v] = nNext;
        memcpy(buffer.data() + size_t(nNext) * nStride, pVertices + size_t(v) * nStride, nStride);
        ++nNext;
    };
    for (unsigned i = 0; i < 3 * nTriangles; ++i) {
        if (newNumber[pIndices[i]] == kUnseen)
            place(pIndices[i]);
        pIndices[i] = uint16_t(newNumber[pIndices[i]]);
    }
    for (unsigned v = 0; v < nVertices; ++v)
        if (newNumber[v] == kUnseen)
            place(v);
    if (!buffer.empty())
        memcpy(pVertices, buffer.data(), buffer.size());
}

} // namespace

bool ZorTGeometrySortObserved(void *pVertices, uint16_t *pIndices, unsigned nStride, unsigned nVertexCount,
                              unsigned nTriangleCount, unsigned nVertexLimit, unsigned nTriangleLimit, unsigned nFlags,
                              ZorTBlockObserver pObserver, void *pContext)
{
    const bool bReorder = nFlags & 1, bRenumber = !(nFlags & 2);
    if ((bReorder && (nVertexLimit < 3 || nTriangleLimit == 0)) || nTriangleCount > SIZE_MAX / 3 / sizeof(uint64_t) ||
        (nStride != 0 && nVertexCount > SIZE_MAX / nStride))
        return false;
    for (unsigned i = 0; i < 3 * nTriangleCount; ++i)
        if (pIndices[i] >= nVertexCount)
            return false;
    try {
        if (bReorder) {
            CGeometrySort sSort(pIndices, nVertexCount, nTriangleCount, nVertexLimit, nTriangleLimit);
            sSort.BuildAdjacency();
            sSort.Reorder(pIndices, pObserver, pContext);
        }
        if (bRenumber)
            Renumber(static_cast<uint8_t *>(pVertices), pIndices, nStride, nVertexCount, nTriangleCount);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

bool ZorTGeometrySort(void *pVertices, uint16_t *pIndices, unsigned nStride, unsigned nVertexCount,
                      unsigned nTriangleCount, unsigned nVertexLimit, unsigned nTriangleLimit, unsigned nFlags)
{
    return ZorTGeometrySortObserved(pVertices, pIndices, nStride, nVertexCount, nTriangleCount, nVertexLimit,
                                    nTriangleLimit, nFlags, nullptr, nullptr);
}
