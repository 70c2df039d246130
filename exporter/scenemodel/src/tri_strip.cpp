// Triangle stripper: reorders a triangle list so that consecutive triangles
// form long strips. Strips are grown over triangle adjacency, improved by
// randomised passes, and the best of five seeded attempts is kept. Every
// triangle keeps its winding.
//
// A try walks from a triangle across one of its edges, takes each triangle it
// reaches out of its strip and links it into a new one, and keeps the new
// strip only when the strip count has come down far enough. Most tries are
// given back, and these keep them cheap without changing any result:
// - one link state per triangle and an undo log of the links a try changed,
//   in place of a working and a committed copy of every record;
// - the walks of a try run along the lines of the walk forest (CWalkPaths):
//   the passes bound a try along its line before it walks (BoundCanComeDown),
//   from a least change of the count per place that the commits keep up to
//   date in a tree (CLineBounds), and walk only the tries that can come down;
//   the seeding's tries are given back once the heads in their reach cannot
//   bring them down;
// - the seeding, which tries the same triangle and edge again after every
//   success, carries on from where the strip it has just made ends instead of
//   walking along that strip again: the walk would retrace it exactly, take
//   it in whole (the count down by one, from 1 to 0) and stand at its end.
// - where a walk runs along a strip the way the strip was made, the pairs of
//   steps that leave its links as they were are taken at once, and where it
//   runs back along one, the steps are taken one after another with one
//   entry in the undo log; the next triangles come from the walk's places,
//   so the links of those ahead are fetched while a step is taken;
// - a walk marks nothing: the triangles it has taken lie behind it on its
//   path, never within its reach, and its reach tells where it ends;
// - a step reads only the triangles' neighbours and links, each kind in a
//   dense array of its own;
// - once strips close round bands of a mesh, most commits of the passes
//   only turn such a strip to begin elsewhere: a try that goes round a ring
//   of the walk forest whose triangles make up one whole strip is taken at
//   once, without the walk (TakeRound); where it turns the strip to run the
//   other way round, only the triangles at the cuts are laid at once, the
//   others when they are next read (Link).
// The seeding draws no random numbers, so it is done once for all attempts;
// the attempts then share the mesh and differ only in their links, and large
// meshes run them side by side.
#include "mesh_internal.h"
#include "walk_paths.h"

#include <algorithm>
#include <latch>
#include <memory>
#include <new>
#include <string.h>
#include <system_error>
#include <thread>

namespace {

using namespace ZorTStrip;

struct SLink {
    unsigned nPrev;
    unsigned nNext;
    bool bParity;
};

// What one attempt keeps of a triangle: its links and the ring of the walk
// forest they were last laid along as part of a strip round that ring
// (kNone when never), as its kind (CWalkPaths::KindOf) times two, plus one
// for the ring that is not the first of its kind.
struct STriangleState {
    SLink sLink;
    unsigned nLaid;
};

// What the first step of a try and the output read of a triangle.
struct STriangleData {
    uint16_t v[3];
    unsigned anFirstStep[3]; // walk state after a first step across each edge; kNone
    // Where those states lie: their tree's root (kNone on a cycle) and cycle
    // (kNone when none), for the quick bound of the first step.
    unsigned anFirstTree[3];
    unsigned anFirstCycle[3];
};

// Sorts values by nDigits digits of 11 bits from bit nShift up, keeping the
// order of equal digits (a stable radix sort). pSpare is as large as
// pValues; the two are swapped as the digits go, so that the sorted values
// end in pValues.
void RadixSort(uint64_t *&pValues, uint64_t *&pSpare, unsigned n, unsigned nShift, unsigned nDigits)
{
    const unsigned kBits = 11, kBuckets = 1u << kBits;
    for (unsigned k = 0; k < nDigits; ++k, nShift += kBits) {
        unsigned anStart[kBuckets] = {};
        for (unsigned i = 0; i < n; ++i)
            ++anStart[(pValues[i] >> nShift) & (kBuckets - 1)];
        for (unsigned d = 0, nSum = 0; d < kBuckets; ++d) {
            unsigned nCount = anStart[d];
            anStart[d] = nSum;
            nSum += nCount;
        }
        for (unsigned i = 0; i < n; ++i)
            pSpare[anStart[(pValues[i] >> nShift) & (kBuckets - 1)]++] = pValues[i];
        std::swap(pValues, pSpare);
    }
}

// One strip layout under construction: indices and lengths of every strip.
struct SStripSet {
    uint16_t *pIndices;
    unsigned *pLengths;
    unsigned nCount;
};

void FreeStripSet(SStripSet &s)
{
    free(s.pIndices);
    free(s.pLengths);
    s = SStripSet{};
}

// Where a walk stands: the triangle it takes next, the edge it will leave
// that one by and its parity, the triangle taken before it and the change of
// the strip count so far. Ended: the triangle after the last one taken is
// missing or already in the strip.
struct SWalk {
    unsigned t;
    unsigned a;
    bool bParity;
    unsigned nPrevious;
    int nChange;
    bool bEnded;
    // Where the walk ends at the latest: the state out of its reach, and the
    // steps left to it.
    unsigned nEnd;
    unsigned nLeft;
    // The place of the walk's state (t, a, bParity) in the walk forest: the
    // walk goes on along the places.
    unsigned nPlace;
};

// What taking a triangle out of its strip does: the change of the strip
// count, and the triangles that become strip heads.
struct SDetach {
    int nChange;
    unsigned nHeads;
    unsigned anHeads[2];
};

struct SUndo {
    unsigned nTriangle;
    SLink sLink;
};

// The entry of a run of FollowBack.
const unsigned kRun = kNone - 1;

// The mesh as every attempt sees it: the triangles, their adjacency and the
// walk paths. Built once, then only read.
//
// Walks go from neighbour to neighbour. When neighbours lie far apart in the
// list (a list in no particular order), the triangles are numbered anew, by
// their vertices, so that a walk stays in a small part of memory. The list's
// order still decides wherever order matters: the adjacency is found in it,
// the seeding goes through it, and the passes' keys and the output use its
// numbers (Internal maps them).
class CStripMesh {
public:
    CStripMesh(const uint16_t *pIndices, unsigned nTriangles) : m_source(pIndices), m_count(nTriangles) {}
    ~CStripMesh()
    {
        free(m_tri);
        free(m_data);
        free(m_internal);
    }
    bool Build();

    unsigned Count() const { return m_count; }
    const STriangle *Triangles() const { return m_tri; }
    const STriangleData *Data() const { return m_data; }
    unsigned Internal(unsigned nInList) const { return m_internal ? m_internal[nInList] : nInList; }
    const CWalkPaths &Paths() const { return m_paths; }

private:
    bool BuildAdjacency(unsigned *pNeighbours);
    bool Scattered(const unsigned *pNeighbours) const;
    bool NumberByVertex();

    const uint16_t *m_source;
    unsigned m_count;
    STriangle *m_tri = nullptr;
    STriangleData *m_data = nullptr;
    unsigned *m_internal = nullptr; // by number in the list: number here; null when they are the same
    CWalkPaths m_paths;
};

// One attempt: strips over the mesh, seeded, then improved by passes in the
// random order of one seed.
class CStripAttempt {
public:
    explicit CStripAttempt(const CStripMesh &sMesh)
        : m_mesh(sMesh), m_tri(sMesh.Triangles()), m_count(sMesh.Count()), m_paths(sMesh.Paths()),
          m_heads(sMesh.Paths()), m_bounds(sMesh.Paths())
    {
    }
    ~CStripAttempt()
    {
        free(m_state);
        free(m_counted);
        free(m_logged);
        free(m_output);
        free(m_keys);
        free(m_spareKeys);
        free(m_undo);
        free(m_pending);
        free(m_changedPlaces);
        free(m_rounds);
    }

    bool Allocate();
    bool Seed();
    void CopyFrom(const CStripAttempt &sSeeded);
    void Improve(unsigned nSeed);
    bool Output(SStripSet &sOut);

private:
    struct SRound;
    SLink &Link(unsigned y);
    SLink &Edit(unsigned x);
    SDetach Effect(unsigned t);
    int Detach(unsigned t);
    bool FirstStepCanComeDown(unsigned t, unsigned a, int nThreshold);
    int StepAfter(unsigned x, unsigned t);
    int StepBound(unsigned x, unsigned N, unsigned M, bool bFirst);
    void SetBounds(unsigned x, bool bUpdate);
    void BuildBounds();
    unsigned Offset(unsigned y, unsigned nLine, unsigned nPlace) const;
    bool BoundCanComeDown(unsigned t, unsigned a, int nThreshold);
    bool TakeRound(unsigned t, unsigned a, int nThreshold);
    void TurnRound(const SRound &round);
    unsigned LayAt(unsigned k, const SRound &round);
    void NoteRound();
    void Forget(unsigned nKind);
    // STriangleState::nLaid of links laid along a ring.
    unsigned LaidAlong(unsigned nRing) const
    {
        const unsigned nKind = m_paths.KindOf(nRing);
        return 2 * nKind + (nRing != nKind);
    }
    // Whether the seeding's try under way counted y as a head ahead.
    bool CountedAhead(unsigned y) const { return !m_bBounded && m_counted[y] == m_tryNumber; }
    bool TryStrip(unsigned t, unsigned a, int nThreshold);
    bool TryAgain();
    bool Walk(int nThreshold);
    void FollowAlong();
    void FollowBack();
    unsigned GoTo(unsigned nPlace);
    bool CanComeDown(int nThreshold);
    void RollBack();
    void Commit();
    void SeedStrips(unsigned *pTried);
    void OutputStrip(unsigned t, uint16_t *&pOut, unsigned *pLengths, unsigned &nStrips);
    unsigned Internal(unsigned nInList) const { return m_mesh.Internal(nInList); }

    const CStripMesh &m_mesh;
    const STriangle *m_tri;
    unsigned m_count;
    const CWalkPaths &m_paths;
    STriangleState *m_state = nullptr;
    unsigned *m_counted = nullptr; // per triangle the try of the seeding that last counted it as a head ahead
    unsigned *m_logged = nullptr;  // per triangle the commit that last looked at it
    bool *m_output = nullptr;      // per triangle whether its strip is written
    CHeadCounts m_heads;
    SWalk m_walk{};
    SUndo *m_undo = nullptr; // links as they were before the try changed them
    unsigned m_undoCount = 0;
    // The bound of a try of the seeding on how far its count can still come
    // down: heads it has made that lie in reach and those not yet looked at,
    // and a lower bound of the committed heads in reach.
    unsigned m_ahead = 0;
    unsigned *m_pending = nullptr;
    unsigned m_pendingCount = 0;
    unsigned m_headsKnown = 0;
    // The triangle whose link to its successor the last step cut, as a strip
    // may not begin with a triangle of false parity, and that successor.
    unsigned m_cut = kNone;
    unsigned m_cutSuccessor = kNone;
    unsigned m_tryNumber = 0;
    unsigned m_commitNumber = 0;
    // The passes bound every try along its line first (BoundCanComeDown);
    // a commit brings the bounds of the triangles whose neighbours in
    // their strips it changed up to date.
    CLineBounds m_bounds;
    bool m_bBounded = false;
    unsigned *m_changedPlaces = nullptr; // the places whose bounds the commit changed
    unsigned m_changedPlaceCount = 0;
    // The kinds of rings (CWalkPaths::KindOf) whose triangles the passes
    // know to make up one whole strip: per kind the ring that strip runs
    // along and the offset there of its first triangle (nRing kNone: none
    // known). The triangles of such a strip are laid along one of the rings
    // of its kind (STriangleState::nLaid); a commit that changes the links
    // of one forgets its kind's strip.
    //
    // Where the rings of a kind give each triangle the same two neighbours,
    // a strip turned from one of them to another changes the links of all
    // its triangles but its neighbours in it only at the cuts, so only the
    // triangles at the old and the new cut are laid along the new ring at
    // once; the others are laid when their links are read next (Link).
    struct SRound {
        unsigned nRing;
        unsigned nFirst;
    };
    SRound *m_rounds = nullptr;                // by kind
    const CWalkPaths::STry *m_tried = nullptr; // where the passes' try under way began
    uint64_t *m_keys = nullptr;
    uint64_t *m_spareKeys = nullptr;
    SZorTRandom m_random{};
};

bool CStripMesh::Build()
{
    m_tri = AllocArray<STriangle>(m_count);
    m_data = AllocArray<STriangleData>(m_count);
    unsigned *pNeighbours = static_cast<unsigned *>(ZorTMallocArray(m_count, 3 * sizeof(unsigned)));
    bool bOk =
        m_tri && m_data && pNeighbours && BuildAdjacency(pNeighbours) && (!Scattered(pNeighbours) || NumberByVertex());
    if (bOk) {
        for (unsigned i = 0; i < m_count; ++i) {
            const unsigned x = Internal(i);
            memcpy(m_data[x].v, m_source + 3 * i, sizeof m_data[x].v);
            for (unsigned e = 0; e < 3; ++e) {
                const unsigned q = pNeighbours[3 * i + e];
                m_tri[x].anNeighbour[e] = q == kNone ? kNone : Internal(q);
            }
        }
        for (unsigned i = 0; i < m_count; ++i)
            for (unsigned a = 0; a < 3; ++a) {
                unsigned q = m_tri[i].anNeighbour[a];
                m_data[i].anFirstStep[a] =
                    q == kNone ? kNone : CWalkPaths::State(q, PrevEdge(Position(m_tri, q, i)), false);
            }
        bOk = m_paths.Build(m_tri, m_count);
    }
    if (bOk)
        for (unsigned i = 0; i < m_count; ++i)
            for (unsigned a = 0; a < 3; ++a) {
                const unsigned s = m_data[i].anFirstStep[a];
                m_data[i].anFirstTree[a] = s == kNone ? kNone : m_paths.TreeOf(s);
                m_data[i].anFirstCycle[a] = s == kNone ? kNone : m_paths.CycleOf(s);
            }
    free(pNeighbours);
    return bOk;
}

// Whether neighbours lie a long way apart in the list, on average more than
// a few thousand triangles.
bool CStripMesh::Scattered(const unsigned *pNeighbours) const
{
    const unsigned kFar = 4096;
    uint64_t nDistance = 0, nPairs = 0;
    for (unsigned i = 0; i < 3 * m_count; ++i) {
        const unsigned j = i / 3, k = pNeighbours[i];
        if (k != kNone && k < j) {
            nDistance += j - k;
            ++nPairs;
        }
    }
    return nDistance > nPairs * kFar;
}

// The new numbers: the triangles by their smallest vertex number (in list
// order where that is the same). Vertex numbers mostly follow the surface,
// so neighbours come out near each other.
bool CStripMesh::NumberByVertex()
{
    m_internal = AllocArray<unsigned>(m_count);
    uint64_t *pKeys = AllocArray<uint64_t>(m_count);
    uint64_t *pSpare = AllocArray<uint64_t>(m_count);
    const bool bOk = m_internal && pKeys && pSpare;
    if (bOk) {
        for (unsigned i = 0; i < m_count; ++i) {
            const uint16_t *v = m_source + 3 * i;
            pKeys[i] = (uint64_t(std::min({ v[0], v[1], v[2] })) << 32) | i;
        }
        RadixSort(pKeys, pSpare, m_count, 32, 2);
        for (unsigned k = 0; k < m_count; ++k)
            m_internal[uint32_t(pKeys[k])] = k;
    }
    free(pKeys);
    free(pSpare);
    return bOk;
}

// Triangle j's edge (a, b) links to the earliest earlier triangle k that has
// the reversed edge (b, a) with its neighbour slot still free (k's edges tested
// in the order 0, 1, 2). Only sides of one undirected edge meet, so the sides
// are sorted by undirected edge and then by slot (3 x triangle + edge), and
// each run is gone through in slot order, which is the order of the
// triangles: a side that finds no free reversed side of an earlier triangle
// stays free, in a queue per direction, and the front of the reversed
// direction's queue is always the earliest free one. Taken slots never
// become free again.
bool CStripMesh::BuildAdjacency(unsigned *pNeighbours)
{
    const unsigned nSides = 3 * m_count;
    uint64_t *pSides = AllocArray<uint64_t>(nSides);
    uint64_t *pSpare = AllocArray<uint64_t>(nSides);
    unsigned *pQueues = static_cast<unsigned *>(ZorTMallocArray(nSides, 3 * sizeof(unsigned)));
    const bool bOk = pSides && pSpare && pQueues;
    if (bOk) {
        for (unsigned i = 0; i < nSides; ++i) {
            const uint16_t *v = m_source + (i - i % 3);
            uint32_t a = v[i % 3], b = v[NextEdge(i % 3)];
            pSides[i] = (uint64_t(std::min(a, b) << 16 | std::max(a, b)) << 32) | i;
            pNeighbours[i] = kNone;
        }
        RadixSort(pSides, pSpare, nSides, 32, 3);

        // Direction of a side: 0 from the smaller vertex, 1 from the larger,
        // 2 when both ends are one vertex (its own reverse).
        const unsigned kReversed[3] = { 1, 0, 2 };
        auto queue = [&](unsigned d, unsigned nRun) { return pQueues + size_t(nSides) * d + nRun; };
        for (unsigned nRun = 0, nEnd; nRun < nSides; nRun = nEnd) {
            const uint32_t nEdge = uint32_t(pSides[nRun] >> 32);
            unsigned anFront[3] = { 0, 0, 0 }, anBack[3] = { 0, 0, 0 };
            for (nEnd = nRun; nEnd < nSides && uint32_t(pSides[nEnd] >> 32) == nEdge; ++nEnd) {
                const unsigned nSlot = uint32_t(pSides[nEnd]), j = nSlot / 3;
                const uint16_t *v = m_source + 3 * j;
                const unsigned a = v[nSlot % 3], b = v[NextEdge(nSlot % 3)];
                const unsigned d = a < b ? 0 : a > b ? 1 : 2, r = kReversed[d];
                unsigned *pFree = queue(r, nRun);
                if (anFront[r] < anBack[r] && pFree[anFront[r]] / 3 < j) {
                    const unsigned nOther = pFree[anFront[r]++];
                    pNeighbours[nOther] = j;
                    pNeighbours[nSlot] = nOther / 3;
                } else {
                    queue(d, nRun)[anBack[d]++] = nSlot;
                }
            }
        }
    }
    free(pSides);
    free(pSpare);
    free(pQueues);
    return bOk;
}

bool CStripAttempt::Allocate()
{
    m_state = AllocArray<STriangleState>(m_count);
    m_counted = static_cast<unsigned *>(ZorTCallocArray(m_count, sizeof(unsigned)));
    m_logged = static_cast<unsigned *>(ZorTCallocArray(m_count, sizeof(unsigned)));
    m_output = static_cast<bool *>(ZorTCallocArray(m_count, sizeof(bool)));
    m_keys = AllocArray<uint64_t>(m_count);
    m_spareKeys = AllocArray<uint64_t>(m_count);
    // A step changes the links of 5 triangles at most: the one taken, the
    // one before it in the new strip, and 3 of its old strip.
    m_undo = static_cast<SUndo *>(ZorTMallocArray(m_count, 5 * sizeof(SUndo)));
    m_pending = static_cast<unsigned *>(ZorTMallocArray(m_count, 2 * sizeof(unsigned))); // 2 a step at most
    m_changedPlaces = static_cast<unsigned *>(ZorTMallocArray(m_count, 6 * sizeof(unsigned)));
    m_rounds = AllocArray<SRound>(m_paths.Cycles());
    return m_state && m_counted && m_logged && m_output && m_keys && m_spareKeys && m_undo && m_pending &&
           m_changedPlaces && (m_rounds || m_paths.Cycles() == 0) && m_heads.Allocate() && m_bounds.Allocate();
}

// The next number of a kind of mark; when the numbers wrap round, the old
// marks are cleared (clearMarks) so that none of them can match again.
template <typename TClear> void NextNumber(unsigned &nNumber, TClear clearMarks)
{
    if (++nNumber == 0) {
        clearMarks();
        nNumber = 1;
    }
}

// The links of triangle y, laid first along the ring its strip runs round
// where they still lie along the other ring of its kind: y lies away from
// the cut, which the turns lay at once, so its neighbours swap and its
// parity turns with the kind's.
inline SLink &CStripAttempt::Link(unsigned y)
{
    STriangleState &x = m_state[y];
    if (x.nLaid != kNone) {
        const unsigned nKind = x.nLaid >> 1, nRing = m_rounds[nKind].nRing;
        if (nRing != kNone && (nRing != nKind) != (x.nLaid & 1))
            x = STriangleState{ SLink{ x.sLink.nNext, x.sLink.nPrev, x.sLink.bParity != m_paths.TurnOf(nKind).bParity },
                                x.nLaid ^ 1 };
    }
    return x.sLink;
}

// The links of triangle x, to be changed; the try can give them back.
SLink &CStripAttempt::Edit(unsigned x)
{
    SLink &l = Link(x);
    ZORT_STRIP_CHECK(m_undoCount < 5 * size_t(m_count));
    m_undo[m_undoCount++] = SUndo{ x, l };
    return l;
}

SDetach CStripAttempt::Effect(unsigned t)
{
    const SLink &l = Link(t);
    if (l.nNext == kNone)
        return SDetach{ l.nPrev == kNone ? -1 : 0, 0, {} };
    // A strip never begins with a triangle of false parity: the successor
    // that begins the rest of the strip is cut off from its own successor.
    const SLink &n = Link(l.nNext);
    if (!n.bParity && n.nNext != kNone)
        return SDetach{ (l.nPrev != kNone) + 1, 2, { l.nNext, n.nNext } };
    return SDetach{ l.nPrev != kNone, 1, { l.nNext } };
}

// Takes t out of its strip; returns the change of the strip count and
// notes the triangles that become strip heads.
int CStripAttempt::Detach(unsigned t)
{
    const SDetach d = Effect(t);
    SLink &l = Edit(t);
    if (l.nPrev != kNone)
        Edit(l.nPrev).nNext = kNone;
    if (l.nNext != kNone) {
        SLink &n = Edit(l.nNext);
        n.nPrev = kNone;
        if (d.nHeads == 2) {
            n.nNext = kNone;
            Edit(d.anHeads[1]).nPrev = kNone;
        }
    }
    l.nPrev = l.nNext = kNone;
    m_cut = d.nHeads == 2 ? d.anHeads[0] : kNone;
    m_cutSuccessor = d.nHeads == 2 ? d.anHeads[1] : kNone;
    ZORT_STRIP_CHECK(m_pendingCount + d.nHeads <= 2 * size_t(m_count));
    for (unsigned i = 0; i < d.nHeads; ++i)
        m_pending[m_pendingCount++] = d.anHeads[i];
    return d.nChange;
}

// The first step of a try of the seeding from t across edge a, without
// changing anything: false when the walk would end after it, or could not
// come down to the threshold from there, with the count above the threshold.
bool CStripAttempt::FirstStepCanComeDown(unsigned t, unsigned a, int nThreshold)
{
    const SDetach d = Effect(t);
    const int nChange = 1 + d.nChange;
    if (nChange <= nThreshold)
        return true;
    const STriangleData &x = m_mesh.Data()[t];
    const unsigned s = x.anFirstStep[a];
    if (s == kNone)
        return false;
    const unsigned nNeed = unsigned(nChange - nThreshold);
    return d.nHeads + m_heads.HeadsOn(x.anFirstTree[a], x.anFirstCycle[a]) >= nNeed &&
           d.nHeads + m_heads.HeadsUpTo(s, m_paths.ReachEndOf(CWalkPaths::State(t, a, true))) >= nNeed;
}

// The change of the count when the walk takes x right after its first
// triangle t, from the links as they stood before t was taken: t leaves its
// strip, and with it the link of x to t, and to a triangle that t's leaving
// cut off.
int CStripAttempt::StepAfter(unsigned x, unsigned t)
{
    const SLink &l = Link(x);
    bool bPrev = l.nPrev != kNone && l.nPrev != t;
    if (bPrev && Link(l.nPrev).nPrev == t && !Link(l.nPrev).bParity)
        bPrev = false; // the predecessor, of false parity, began the rest of t's strip
    const bool bNext = l.nNext != kNone && l.nNext != t && !(l.nPrev == t && !l.bParity);
    if (!bNext)
        return bPrev ? 0 : -1;
    const SLink &n = Link(l.nNext);
    return (bPrev ? 1 : 0) + (!n.bParity && n.nNext != kNone && n.nNext != t);
}

// The least change of the count when a walk takes x right after N, which
// it took right after M, where the walk took neither of x's neighbours in
// its strip before M (see BoundCanComeDown). bFirst: the walk's third step,
// after its first two were counted exactly.
int CStripAttempt::StepBound(unsigned x, unsigned N, unsigned M, bool bFirst)
{
    const SLink &l = Link(x);
    if (M == l.nPrev || M == l.nNext || (l.nPrev == kNone && l.nNext == kNone))
        return -1;
    const bool bAlong = N == l.nPrev || N == l.nNext;
    if (l.nPrev == kNone || l.nNext == kNone)
        return bAlong ? -1 : 0;
    if (!bAlong)
        return 1;
    return bFirst && N == l.nPrev && !l.bParity ? -1 : 0;
}

// The bounds at the places of x's states, as the links stand: the step,
// and the latest place, three places back at least, of a state of one of
// x's neighbours in its strip, other than the two triangles before (those
// of its neighbours across each edge the walk forest keeps).
void CStripAttempt::SetBounds(unsigned x, bool bUpdate)
{
    const SLink &l = Link(x);
    const unsigned *n = m_tri[x].anNeighbour;
    bool abNear[3];
    for (unsigned e = 0; e < 3; ++e)
        abNear[e] = n[e] != kNone && (n[e] == l.nPrev || n[e] == l.nNext);
    for (unsigned s = 6 * x; s < 6 * x + 6; ++s) {
        const CWalkPaths::SWhere &where = m_paths.WhereIs(s);
        const unsigned nPlace = where.nPlace, N = where.anBefore[0], M = where.anBefore[1];
        int nStep = 0, nLatest = CLineBounds::kNoLatest;
        if (N != kNone && M != kNone) {
            nStep = StepBound(x, N, M, false);
            for (unsigned e = 0; e < 3; ++e)
                if (abNear[e])
                    nLatest = std::max(nLatest, where.anNearLatest[e]);
        }
        if (bUpdate && m_bounds.Same(nPlace, nStep, nLatest))
            continue;
        m_bounds.Set(nPlace, nStep, nLatest);
        if (bUpdate) {
            ZORT_STRIP_CHECK(m_changedPlaceCount < 6 * size_t(m_count));
            m_changedPlaces[m_changedPlaceCount++] = nPlace;
        }
    }
}

void CStripAttempt::BuildBounds()
{
    for (unsigned x = 0; x < m_count; ++x)
        SetBounds(x, false);
    m_bounds.Build();
    for (unsigned c = 0; c < m_paths.Cycles(); ++c)
        m_rounds[c].nRing = kNone;
    m_bBounded = true;
}

// A try of the passes whose walk goes round a ring of a kind whose
// triangles make up one whole strip: it takes that strip in, the count one
// above its start until the last triangle (what is left of the old strip
// is a strip at least), and comes back round to t with the count back at
// its start. So a try with threshold -1 gives everything back, and one with
// threshold 0 keeps the strip turned to begin with t and run along the
// walk's ring, and changes the count by nothing. Such tries come in great
// numbers once strips close round bands of a mesh; here they are taken
// without the walk. Returns whether the try was such a one.
bool CStripAttempt::TakeRound(unsigned t, unsigned a, int nThreshold)
{
    const CWalkPaths::STry &where = m_paths.TryOf(t, a);
    const unsigned nKind = m_paths.KindOf(where.nLine);
    if (nKind == kNone || m_rounds[nKind].nRing == kNone)
        return false;
    if (nThreshold < 0)
        return true;
    SRound &round = m_rounds[nKind];
    const SRound turned{ where.nLine, where.nPlace - m_paths.Line(where.nLine).nFirst };
    if (turned.nRing == round.nRing && turned.nFirst == round.nFirst)
        return true;
    const CWalkPaths::STurn &turn = m_paths.TurnOf(nKind);
    if (turned.nRing != round.nRing && !turn.bSame) {
        round = turned;
        TurnRound(round);
    } else {
        // The offsets on the new ring of the triangles before and at each
        // cut: the old strip's last and first, and those before t and t.
        const unsigned nLength = m_paths.Line(round.nRing).nLength;
        auto before = [nLength](unsigned k) { return k == 0 ? nLength - 1 : k - 1; };
        auto on = [&](unsigned k) { return turned.nRing == round.nRing || k == 0 ? k : nLength - k; };
        const unsigned anCut[4] = { on(before(round.nFirst)), on(round.nFirst), before(turned.nFirst), turned.nFirst };
        round = turned;
        for (unsigned k : anCut)
            SetBounds(LayAt(k, round), true);
    }
    m_bounds.Update(m_changedPlaces, m_changedPlaceCount);
    m_changedPlaceCount = 0;
    return true;
}

// Links the triangles of a ring into one strip from its offset
// round.nFirst on, each with the parity of its state there; sets the bounds
// of those whose neighbours in their strip changed.
void CStripAttempt::TurnRound(const SRound &round)
{
    const CWalkPaths::SLine &ring = m_paths.Line(round.nRing);
    auto at = [&](unsigned k) { return m_paths.StateAt(ring.nFirst + (k < ring.nLength ? k : k - ring.nLength)); };
    const unsigned nLaid = LaidAlong(round.nRing);
    unsigned nPrevious = kNone, s = at(round.nFirst);
    for (unsigned k = 1; k <= ring.nLength; ++k) {
        const unsigned y = s / 6;
        const bool bParity = s & 1;
        const unsigned nNext = k == ring.nLength ? kNone : (s = at(round.nFirst + k)) / 6;
        STriangleState &x = m_state[y];
        const SLink &l = x.sLink;
        const bool bSame = (l.nPrev == nPrevious && l.nNext == nNext) || (l.nPrev == nNext && l.nNext == nPrevious);
        x = STriangleState{ SLink{ nPrevious, nNext, bParity }, nLaid };
        if (!bSame)
            SetBounds(y, true);
        nPrevious = y;
    }
}

// Lays the links of the triangle at offset k on the ring of a strip round
// one along it: its neighbours there, but none across the cut, and the
// parity of its state there. Returns the triangle.
unsigned CStripAttempt::LayAt(unsigned k, const SRound &round)
{
    const CWalkPaths::SLine &ring = m_paths.Line(round.nRing);
    const unsigned nLength = ring.nLength;
    const unsigned nBefore = k == 0 ? nLength - 1 : k - 1, nAfter = k + 1 == nLength ? 0 : k + 1;
    auto at = [&](unsigned j) { return m_paths.StateAt(ring.nFirst + j); };
    const unsigned y = at(k) / 6;
    m_state[y] = STriangleState{ SLink{ k == round.nFirst ? kNone : at(nBefore) / 6,
                                        nAfter == round.nFirst ? kNone : at(nAfter) / 6, bool(at(k) & 1) },
                                 LaidAlong(round.nRing) };
    return y;
}

// After a commit of the passes: a walk that took as many triangles as its
// ring has took them all, into one strip.
void CStripAttempt::NoteRound()
{
    const unsigned nKind = m_paths.KindOf(m_tried->nLine);
    if (nKind == kNone)
        return;
    const CWalkPaths::SLine &ring = m_paths.Line(m_tried->nLine);
    if (m_tried->nReach - m_walk.nLeft != ring.nLength)
        return;
    m_rounds[nKind] = SRound{ m_tried->nLine, m_tried->nPlace - ring.nFirst };
    for (unsigned p = ring.nFirst; p < ring.nFirst + ring.nLength; ++p)
        m_state[m_paths.StateAt(p) / 6].nLaid = LaidAlong(m_tried->nLine);
}

// Forgets the strip round a ring of a kind, once a commit has changed the
// links of one of its triangles (each read, and so laid along the ring the
// strip runs round): the others are laid along it first.
void CStripAttempt::Forget(unsigned nKind)
{
    SRound &round = m_rounds[nKind];
    if (round.nRing == kNone)
        return;
    const CWalkPaths::SLine &ring = m_paths.Line(round.nRing);
    for (unsigned p = ring.nFirst; p < ring.nFirst + ring.nLength; ++p)
        Link(m_paths.StateAt(p) / 6);
    round.nRing = kNone;
}

// The offset from nPlace along line nLine at which a state of y lies, the
// nearest ahead; kNone where none does.
unsigned CStripAttempt::Offset(unsigned y, unsigned nLine, unsigned nPlace) const
{
    const CWalkPaths::SLine &line = m_paths.Line(nLine);
    unsigned nOffset = kNone;
    for (unsigned u = 6 * y; u < 6 * y + 6; ++u) {
        const CWalkPaths::SWhere &at = m_paths.WhereIs(u);
        if (at.nLine == nLine && (line.bCycle || at.nPlace >= nPlace))
            nOffset = std::min(nOffset, at.nPlace >= nPlace ? at.nPlace - nPlace : at.nPlace + line.nLength - nPlace);
    }
    return nOffset;
}

// Whether a try from t across edge a can come down to the threshold, bounded
// along its line: the change of its first two steps exactly, then per step
// the least change given that the walk took the two triangles before it
// (StepBound), lowered to -1 where it took one of the triangle's neighbours
// in its strip before those two (an encounter, which the bounds mark per
// place as the latest place of a neighbour behind it).
//
// The count falls only when the walk takes a strip of one triangle. Taking
// a triangle in the middle of its strip from elsewhere than its neighbours
// there changes the count by +1 at least, from a neighbour by 0 at least,
// and an end of a strip from elsewhere than its neighbour by 0 at least, as
// long as it has kept its neighbours. It loses them to the walk when the
// walk takes them (an encounter, or the triangle before, which the step
// looks at), and a neighbour to a cut: a rest of a strip that would begin
// with a triangle of false parity loses it. A cut raises the step that makes
// it by one more than its bound, which pays for one of its two losses: the
// triangle cut off, when the walk takes it right after (any later its
// neighbour was taken before: an encounter), or else the one after it,
// which lost its predecessor. So the bounds' running sum stays at or below
// the count, but for cuts of the two steps counted exactly, which are
// counted here.
//
// Tries whose reach leaves their line are walked.
bool CStripAttempt::BoundCanComeDown(unsigned t, unsigned a, int nThreshold)
{
    const CWalkPaths::STry &where = m_paths.TryOf(t, a);
    const unsigned nReach = where.nReach, x1 = where.anAfter[0];
    int nCount = 1 + Effect(t).nChange;
    if (nCount <= nThreshold)
        return true;
    if (nReach == 1)
        return false;
    if ((nCount += StepAfter(x1, t)) <= nThreshold)
        return true;
    if (nReach == 2)
        return false;
    const CWalkPaths::SLine &line = m_paths.Line(where.nLine);
    const unsigned nPlace = where.nPlace, nAt = nPlace - line.nFirst;
    if (!line.bCycle && nAt + nReach > line.nLength)
        return true;
    // The cuts of the first two steps: the triangle cut off and the one that
    // loses it. Each lowers the bound by one where the one that loses it
    // lies ahead in reach, before the one cut off; where it lies is looked
    // at only when the bound lowered by all of them can come down.
    unsigned anCut[2], anLoses[2], nCuts = 0;
    auto cut = [&](unsigned x, unsigned nTaken) {
        const SLink &l = Link(x);
        if (l.nNext == kNone || l.nNext == nTaken || (l.nPrev == nTaken && !l.bParity))
            return;
        const unsigned y = l.nNext, z = Link(y).nNext;
        if (!Link(y).bParity && z != kNone && z != nTaken) {
            anCut[nCuts] = y;
            anLoses[nCuts++] = z;
        }
    };
    cut(t, kNone);
    cut(x1, t);
    const int nThird = StepBound(where.anAfter[1], x1, t, true);
    // Places nAt + 3 to nAt + nReach - 1 of the line, going round a cycle
    // once at most: those after the turn count one length on.
    const unsigned nFrom = nAt + 3, nTo = nAt + nReach, nLength = line.nLength;
    CLineBounds::SSpan aSpans[2];
    unsigned nSpans = 0;
    if (nFrom < nLength)
        aSpans[nSpans++] = CLineBounds::SSpan{ line.nFirst + nFrom, line.nFirst + std::min(nTo, nLength), int(nPlace) };
    if (nTo > nLength)
        aSpans[nSpans++] = CLineBounds::SSpan{ line.nFirst + (nFrom > nLength ? nFrom - nLength : 0),
                                               line.nFirst + nTo - nLength, int(nPlace) - int(nLength) };
    auto comesDown = [&](unsigned nLowered) {
        const int n = nCount - int(nLowered) + nThird;
        return n <= nThreshold || m_bounds.ComesDown(aSpans, nSpans, n, nThreshold);
    };
    if (!comesDown(nCuts))
        return false;
    unsigned nLowered = 0;
    for (unsigned k = 0; k < nCuts; ++k) {
        const unsigned nAtLoses = Offset(anLoses[k], where.nLine, nPlace);
        nLowered += nAtLoses >= 2 && nAtLoses < nReach && !(Offset(anCut[k], where.nLine, nPlace) < nAtLoses);
    }
    return nLowered == nCuts || comesDown(nLowered);
}

bool CStripAttempt::TryStrip(unsigned t, unsigned a, int nThreshold)
{
    if (m_bBounded && TakeRound(t, a, nThreshold))
        return false;
    if (m_bBounded ? !BoundCanComeDown(t, a, nThreshold) : !FirstStepCanComeDown(t, a, nThreshold))
        return false;
    // The end of the reach only bounds walks of the seeding.
    const unsigned s = CWalkPaths::State(t, a, true);
    const CWalkPaths::STry &where = m_paths.TryOf(t, a);
    m_tried = &where;
    m_walk =
        SWalk{ t, a, true, kNone, 1, false, m_bBounded ? kNone : m_paths.ReachEndOf(s), where.nReach, where.nPlace };
    return Walk(nThreshold);
}

// Tries the strip that the last successful try began once more, from the
// same triangle and edge, with threshold -1: the walk retraces that strip to
// its end, the count then 0, and goes on from there.
bool CStripAttempt::TryAgain()
{
    if (m_walk.bEnded)
        return false;
    m_walk.nChange = 0;
    return Walk(-1);
}

// Takes triangles into the strip from where the walk stands while the count
// change is above the threshold; then keeps the strip and returns whether
// the count changed, or gives everything back and returns false.
bool CStripAttempt::Walk(int nThreshold)
{
    SWalk &w = m_walk;
    m_undoCount = 0;
    NextNumber(m_tryNumber, [this] {
        for (unsigned i = 0; i < m_count; ++i)
            m_counted[i] = 0;
    });
    m_ahead = m_pendingCount = m_headsKnown = 0;
    m_cut = kNone;
    // What sizes the undo log and the pending heads: a step notes the links
    // of 5 triangles at most and makes 2 heads at most.
    [[maybe_unused]] const unsigned nLeftAtStart = w.nLeft;
    [[maybe_unused]] auto stepsHold = [&] {
        const size_t nSteps = nLeftAtStart - w.nLeft;
        return m_undoCount <= 5 * nSteps && m_pendingCount <= 2 * nSteps;
    };
    while (w.nChange > nThreshold) {
        const unsigned t = w.t;
        const SLink &x = Link(t);
        // Its successor in the strips as they were before the try: the walk
        // cuts links but makes none to triangles it has not taken.
        const unsigned nSuccessor = x.nNext != kNone ? x.nNext : t == m_cut ? m_cutSuccessor : kNone;
        const bool bFollows = x.bParity == w.bParity;
        if (CountedAhead(t))
            --m_ahead;
        w.nChange += Detach(t);
        m_state[t].sLink = SLink{ w.nPrevious, kNone, w.bParity };
        if (w.nPrevious != kNone)
            Edit(w.nPrevious).nNext = t;
        --w.nLeft;
        // The next triangle is already in the strip exactly when the reach
        // is used up.
        const unsigned nNext = m_paths.NextPlace(w.nPlace);
        if (nNext == kNone || w.nLeft == 0) {
            w.bEnded = true;
            if (w.nChange <= nThreshold)
                break;
            RollBack();
            return false;
        }
        const unsigned q = GoTo(nNext);
        w.nPrevious = t;
        if (w.nChange > nThreshold && !m_bBounded && !CanComeDown(nThreshold)) {
            RollBack();
            return false;
        }
        if (w.nChange > nThreshold && bFollows && nSuccessor == q)
            FollowAlong();
        else if (w.nChange > nThreshold)
            FollowBack();
        ZORT_STRIP_CHECK(stepsHold());
    }
    ZORT_STRIP_CHECK(stepsHold());
    Commit();
    return w.nChange != 0;
}

// The walk has stepped from a triangle to its successor with the parity the
// triangle had in its strip, so it runs along that strip as the walk that
// made it did (each next step follows from the triangle, the one before it
// and the parity). From a triangle of true parity, each pair of steps along
// the rest of the strip takes the head of that rest (+1: its successor of
// false parity is cut off its own successor), then that cut-off triangle
// (-1), and leaves the strip's links as they were: only the ends of the
// stretch change. So whole pairs are taken at once while the rest has a
// third triangle and the walk can go on; the count stays above the
// threshold throughout (it is there before, and one above in between).
// The committed heads in reach are counted afresh at the next step.
void CStripAttempt::FollowAlong()
{
    SWalk &w = m_walk;
    const unsigned nFirst = w.t;
    if (!w.bParity || Link(nFirst).nPrev != kNone)
        return;
    unsigned u = nFirst, nPlace = w.nPlace, nLast = kNone, nSteps = 0;
    for (;;) {
        // The strip's next two triangles are the walk's.
        const unsigned nPlace1 = m_paths.NextPlace(nPlace);
        const unsigned nPlace2 = nPlace1 == kNone ? kNone : m_paths.NextPlace(nPlace1);
        if (nPlace2 == kNone || w.nLeft < 3)
            break;
        const unsigned v = m_paths.StateAt(nPlace1) / 6;
        if (Link(u).nNext != v || Link(v).nNext == kNone)
            break;
        for (unsigned y : { u, v })
            if (CountedAhead(y))
                --m_ahead;
        w.nLeft -= 2;
        nSteps += 2;
        nLast = v;
        u = m_paths.StateAt(nPlace2) / 6;
        nPlace = nPlace2;
    }
    if (nSteps == 0)
        return;
    Edit(w.nPrevious).nNext = nFirst;
    Edit(nFirst).nPrev = w.nPrevious;
    Edit(nLast).nNext = kNone;
    Edit(u).nPrev = kNone;
    m_headsKnown = 0;
    GoTo(nPlace);
    w.nPrevious = nLast;
    m_cut = kNone;
}

// The walk stands at a triangle that has a predecessor but, its successor
// taken, no successor, and goes on to that predecessor: a step takes it as
// the last triangle of what is left of its strip, which changes the count
// by nothing and makes no head. Such steps are taken one after another
// without the rest of a step's work; the committed heads known in reach
// fall by one a step as ever. The links of the first triangle taken and
// of the one before it are noted; those of the others follow from their
// new ones (their strip turned round), so one entry notes them all (kRun:
// the second triangle taken, the one after the last and whether parities
// turned), and the triangle the walk then stands at had only its successor.
void CStripAttempt::FollowBack()
{
    SWalk &w = m_walk;
    // The walk's next triangle, as its places go.
    auto next = [this](unsigned nPlace) {
        const unsigned nNext = m_paths.NextPlace(nPlace);
        return nNext == kNone ? kNone : m_paths.StateAt(nNext) / 6;
    };
    unsigned x = w.t, p = Link(x).nPrev, nPlace = w.nPlace;
    if (Link(x).nNext != kNone || p == kNone || w.nLeft < 2 || next(nPlace) != p)
        return;
    auto passed = [this](unsigned y) {
        if (CountedAhead(y))
            --m_ahead;
        if (m_headsKnown)
            --m_headsKnown;
    };
    passed(x);
    Edit(x) = SLink{ w.nPrevious, kNone, w.bParity };
    Edit(w.nPrevious).nNext = x;
    unsigned nPrevious = x, nLeft = w.nLeft - 1, nSecond = kNone;
    bool bParity = w.bParity, bTurned = false; // bParity: that of the last triangle taken
    for (;;) {
        // The triangle at the next place, which is p: found by the places,
        // the memory can fetch the links of those ahead meanwhile.
        nPlace = m_paths.NextPlace(nPlace);
        x = m_paths.StateAt(nPlace) / 6;
        SLink &l = Link(x);
        p = l.nPrev;
        if (p == kNone || nLeft < 2 || next(nPlace) != p)
            break;
        bParity = !bParity;
        if (nSecond == kNone) {
            nSecond = x;
            bTurned = l.bParity != bParity;
        }
        passed(x);
        l = SLink{ nPrevious, kNone, bParity };
        m_state[nPrevious].sLink.nNext = x;
        --nLeft;
        nPrevious = x;
    }
    ZORT_STRIP_CHECK(m_undoCount + 2 <= 5 * size_t(m_count));
    if (nSecond != kNone)
        m_undo[m_undoCount++] = SUndo{ kRun, SLink{ nSecond, x, bTurned } };
    SLink &l = m_state[x].sLink;
    m_undo[m_undoCount++] = SUndo{ x, SLink{ l.nPrev, nPrevious, l.bParity } };
    l.nNext = kNone;
    GoTo(nPlace);
    w.nPrevious = nPrevious;
    w.nLeft = nLeft;
    m_cut = kNone;
}

// Moves the walk to the state at nPlace; returns its triangle.
unsigned CStripAttempt::GoTo(unsigned nPlace)
{
    const unsigned s = m_paths.StateAt(nPlace);
    m_walk.t = s / 6;
    m_walk.a = s % 6 / 2;
    m_walk.bParity = s & 1;
    m_walk.nPlace = nPlace;
    return s / 6;
}

// Whether the count can still come down to the threshold, asked after
// every step of the seeding's walks (those of the passes are bounded before
// they start): it falls by one for each whole strip the walk takes in, and
// every strip that lies wholly ahead begins with a head in reach, either a
// head of the committed strips or one made by this try. The heads made are
// looked at as they come (each once); of the committed heads, the cheaper
// bounds come first: those in reach fall by one a step at most.
bool CStripAttempt::CanComeDown(int nThreshold)
{
    const unsigned nNeed = unsigned(m_walk.nChange - nThreshold);
    const unsigned s = CWalkPaths::State(m_walk.t, m_walk.a, m_walk.bParity);
    for (unsigned i = 0; i < m_pendingCount; ++i) {
        const unsigned y = m_pending[i];
        // Mostly the triangle the walk stands at, which is in reach. The
        // triangles the walk has taken are never in reach.
        if (y == m_walk.t ? m_walk.nLeft > 0 : m_paths.IsWithin(y, s, m_walk.nLeft)) {
            m_counted[y] = m_tryNumber;
            ++m_ahead;
        }
    }
    m_pendingCount = 0;
    if (m_headsKnown)
        --m_headsKnown;
    if (m_ahead + m_headsKnown >= nNeed)
        return true;
    if (m_ahead + m_heads.HeadsAheadAtMost(s) < nNeed)
        return false;
    m_headsKnown = m_heads.HeadsUpTo(s, m_walk.nEnd);
    return m_ahead + m_headsKnown >= nNeed;
}

void CStripAttempt::RollBack()
{
    while (m_undoCount) {
        const SUndo &u = m_undo[--m_undoCount];
        if (u.nTriangle != kRun) {
            m_state[u.nTriangle].sLink = u.sLink;
            continue;
        }
        // A strip turned round by FollowBack: each triangle's successor was
        // its predecessor, and the last one's the triangle after the run.
        for (unsigned x = u.sLink.nPrev; x != kNone;) {
            SLink &l = m_state[x].sLink;
            const unsigned nNext = l.nNext;
            l = SLink{ nNext == kNone ? u.sLink.nNext : nNext, l.nPrev, l.bParity != u.sLink.bParity };
            x = nNext;
        }
    }
}

// Keeps the try's links and brings the head counts (for the seeding) or the
// bounds (for the passes) up to date: the first undo entry of a triangle
// holds its links from before the try.
void CStripAttempt::Commit()
{
    NextNumber(m_commitNumber, [this] { memset(m_logged, 0, m_count * sizeof(unsigned)); });
    for (unsigned i = 0; i < m_undoCount; ++i) {
        const SUndo &u = m_undo[i];
        // The triangles of a run that FollowBack noted at once kept their
        // neighbours and are no heads, before and after; the last of them has
        // an entry of its own after the run.
        if (u.nTriangle == kRun || m_logged[u.nTriangle] == m_commitNumber)
            continue;
        STriangleState &x = m_state[u.nTriangle];
        m_logged[u.nTriangle] = m_commitNumber;
        // Every strip that the try changed has a triangle with an entry of
        // its own: the runs of FollowBack begin after one.
        if (m_bBounded && x.nLaid != kNone)
            Forget(x.nLaid >> 1);
        bool bWasHead = u.sLink.nPrev == kNone, bIsHead = x.sLink.nPrev == kNone;
        if (bWasHead != bIsHead && !m_bBounded)
            m_heads.AddHead(u.nTriangle, bIsHead ? 1 : -1);
        // The bounds see a triangle's neighbours in its strip, not their
        // order: a strip turned round keeps them.
        const SLink &o = u.sLink, &l = x.sLink;
        if (m_bBounded && !((o.nPrev == l.nPrev && o.nNext == l.nNext) || (o.nPrev == l.nNext && o.nNext == l.nPrev)))
            SetBounds(u.nTriangle, true);
    }
    m_undoCount = 0;
    m_bounds.Update(m_changedPlaces, m_changedPlaceCount);
    m_changedPlaceCount = 0;
    if (m_bBounded)
        NoteRound();
}

// Grows strips from every triangle with exactly one neighbour, walking on
// across the mesh while the tries fail. A walk that comes back to a
// triangle and edge it has tried since its last success would go round for
// ever, so it stops there: pTried holds per triangle edge the round of the
// walk that last tried it.
void CStripAttempt::SeedStrips(unsigned *pTried)
{
    unsigned nRound = 0;
    for (unsigned nInList = 0; nInList < m_count; ++nInList) {
        const unsigned i = Internal(nInList);
        const unsigned *n = m_tri[i].anNeighbour;
        if ((n[0] != kNone) + (n[1] != kNone) + (n[2] != kNone) != 1)
            continue;
        unsigned a = n[0] != kNone ? 0 : n[1] != kNone ? 1 : 2;
        unsigned t = i;
        ++nRound;
        while (pTried[3 * t + a] != nRound) {
            pTried[3 * t + a] = nRound;
            if (TryStrip(t, a, -1)) {
                while (TryAgain()) {
                }
                pTried[3 * t + a] = ++nRound;
            }
            unsigned p2 = m_tri[t].anNeighbour[a];
            if (p2 == kNone)
                break;
            a = NextEdge(Position(m_tri, p2, t));
            t = m_tri[p2].anNeighbour[a];
            if (t == kNone)
                break;
            a = PrevEdge(Position(m_tri, t, p2));
        }
    }
}

// Every triangle a strip of its own, then the seeding.
bool CStripAttempt::Seed()
{
    unsigned *pTried = static_cast<unsigned *>(ZorTCallocArray(m_count, 3 * sizeof(unsigned)));
    if (!pTried)
        return false;
    for (unsigned i = 0; i < m_count; ++i)
        m_state[i] = STriangleState{ SLink{ kNone, kNone, true }, kNone };
    m_heads.SetAllHeads();
    SeedStrips(pTried);
    free(pTried);
    return true;
}

void CStripAttempt::CopyFrom(const CStripAttempt &sSeeded)
{
    for (unsigned i = 0; i < m_count; ++i)
        m_state[i] = STriangleState{ sSeeded.m_state[i].sLink, kNone };
    m_heads.CopyFrom(sSeeded.m_heads);
}

void CStripAttempt::Improve(unsigned nSeed)
{
    BuildBounds();
    ZorTRandomSeed(&m_random, nSeed);
    int nThreshold = 0;
    for (unsigned nQuiet = 0; nQuiet < 2;) {
        for (unsigned i = 0; i < m_count; ++i) {
            uint32_t nKey = uint32_t(ZorTRandomNext(&m_random));
            nKey *= uint32_t(ZorTRandomNext(&m_random));
            m_keys[i] = (uint64_t(nKey) << 32) | i;
        }
        // By ascending key, equal keys by triangle number: the keys are
        // products of two 15-bit draws, below 2^30, above the triangle
        // numbers in the order they were made.
        RadixSort(m_keys, m_spareKeys, m_count, 32, 3);
        bool bChanged = false;
        // The tries go through the mesh at random: what the first reads of
        // a triangle is fetched a few triangles ahead.
        const unsigned kAhead = 8;
        for (unsigned i = 0; i < m_count; ++i) {
            if (i + kAhead < m_count) {
                const unsigned y = Internal(uint32_t(m_keys[i + kAhead]));
                __builtin_prefetch(&m_paths.TryOf(y, 0));
                __builtin_prefetch(&m_paths.TryOf(y, 2));
                __builtin_prefetch(&m_state[y]);
            }
            for (unsigned a = 0; a < 3; ++a)
                bChanged |= TryStrip(Internal(uint32_t(m_keys[i])), a, nThreshold);
        }
        nQuiet = bChanged ? 0 : nQuiet + 1;
        nThreshold = nThreshold == 0 ? -1 : 0;
    }
}

// Writes the strips that the links from t on make. A strip's first two
// indices put last its first triangle's edge that the successor was entered
// across (the successor's first edge that leads back, as the walk took it):
// a triangle and its reversed twin are neighbours across two or three edges,
// and only that one carries the strip on as the walk made it. Each later
// triangle adds its index that is not one of the last two written, and the
// strip ends before a triangle that would not be drawn as itself: a
// degenerate one made of the last two alone, or one whose predecessor lies
// across two of its edges and whose strip goes on from the other. That
// triangle begins the next strip. nStrips counts the strips written.
void CStripAttempt::OutputStrip(unsigned t, uint16_t *&pOut, unsigned *pLengths, unsigned &nStrips)
{
    const STriangleData *pData = m_mesh.Data();
    unsigned nLength = 0;
    for (unsigned nNext; t != kNone; t = nNext) {
        const uint16_t *v = pData[t].v;
        nNext = Link(t).nNext;
        m_output[t] = true;
        if (nLength) {
            // Drawn (a, b, c) at an even place of the strip, (b, a, c) at an
            // odd one, where a, b are the last two indices.
            const uint16_t p = pOut[nLength % 2 ? -1 : -2], q = pOut[nLength % 2 ? -2 : -1];
            const unsigned k = v[0] == p && v[1] == q ? 0 : v[1] == p && v[2] == q ? 1 : v[2] == p && v[0] == q ? 2 : 3;
            if (k < 3) {
                *pOut++ = v[PrevEdge(k)];
                ++nLength;
                continue;
            }
            pLengths[nStrips++] = nLength;
        }
        nLength = 1;
        unsigned e = 0;
        if (nNext == kNone) {
            e = 1;
        } else {
            const uint16_t *w = pData[nNext].v;
            const unsigned i = Position(m_tri, nNext, t);
            while (!(v[e] == w[NextEdge(i)] && v[NextEdge(e)] == w[i]))
                ++e;
        }
        *pOut++ = v[PrevEdge(e)];
        *pOut++ = v[e];
        *pOut++ = v[NextEdge(e)];
    }
    pLengths[nStrips++] = nLength;
}

bool CStripAttempt::Output(SStripSet &sOut)
{
    sOut.pIndices = static_cast<uint16_t *>(ZorTMallocArray(m_count, 3 * sizeof(uint16_t)));
    sOut.pLengths = AllocArray<unsigned>(m_count);
    sOut.nCount = 0;
    if (!sOut.pIndices || !sOut.pLengths) {
        FreeStripSet(sOut);
        return false;
    }
    uint16_t *pOut = sOut.pIndices;
    for (unsigned nInList = 0; nInList < m_count; ++nInList) {
        const unsigned i = Internal(nInList);
        if (!m_output[i] && Link(i).nPrev == kNone)
            OutputStrip(i, pOut, sOut.pLengths, sOut.nCount);
    }
    return true;
}

const unsigned kAttempts = 5;

// One attempt: it copies the seeded strips, unless it holds them, and
// improves them with its own seed.
struct SAttemptRun {
    std::unique_ptr<CStripAttempt> pAttempt;
    unsigned nSeed = 0;
    const CStripAttempt *pSeeded = nullptr;
    std::latch *pCopied = nullptr; // counted down once the copy is made
    SStripSet sResult{};
    bool bOk = false;

    void Copy()
    {
        if (!pSeeded)
            return;
        pAttempt->CopyFrom(*pSeeded);
        pSeeded = nullptr;
        pCopied->count_down();
    }

    void Run()
    {
        Copy();
        pAttempt->Improve(nSeed);
        bOk = pAttempt->Output(sResult);
    }
};

// The five attempts; in threads of their own when asked, where they can be
// started, otherwise one after another. The first attempt seeds the strips,
// and goes on once the others have their copies.
bool RunAttempts(const CStripMesh &sMesh, bool bSideBySide, SStripSet &sBest)
{
    SAttemptRun aRuns[kAttempts];
    for (unsigned i = 0; i < kAttempts; ++i) {
        aRuns[i].pAttempt.reset(new (std::nothrow) CStripAttempt(sMesh));
        aRuns[i].nSeed = i;
        if (!aRuns[i].pAttempt || !aRuns[i].pAttempt->Allocate())
            return false;
    }
    if (!aRuns[0].pAttempt->Seed())
        return false;
    std::latch sCopied(kAttempts - 1);
    for (unsigned i = 1; i < kAttempts; ++i) {
        aRuns[i].pSeeded = aRuns[0].pAttempt.get();
        aRuns[i].pCopied = &sCopied;
    }

    std::thread aThreads[kAttempts];
    for (unsigned i = 1; i < kAttempts && bSideBySide; ++i) {
        try {
            aThreads[i] = std::thread(&SAttemptRun::Run, &aRuns[i]);
        } catch (const std::system_error &) {
            break;
        }
    }
    for (unsigned i = 1; i < kAttempts; ++i)
        if (!aThreads[i].joinable())
            aRuns[i].Copy();
    sCopied.wait();
    for (unsigned i = 0; i < kAttempts; ++i) {
        if (aThreads[i].joinable())
            aThreads[i].join();
        else
            aRuns[i].Run();
    }

    bool bOk = true;
    for (SAttemptRun &run : aRuns)
        bOk &= run.bOk;
    for (unsigned i = 0; i < kAttempts && bOk; ++i)
        if (i == 0 || aRuns[i].sResult.nCount < sBest.nCount)
            std::swap(sBest, aRuns[i].sResult);
    for (SAttemptRun &run : aRuns)
        FreeStripSet(run.sResult);
    return bOk;
}

} // namespace

bool ZorTBuildStripsSideBySide(const uint16_t *pIndices, unsigned nTriangles, uint16_t **ppStripIndices,
                               unsigned **ppStripLengths, unsigned *pnStripCount, bool bSideBySide)
{
    *ppStripIndices = nullptr;
    *ppStripLengths = nullptr;
    *pnStripCount = 0;
    CStripMesh sMesh(pIndices, nTriangles);
    SStripSet sBest{};
    if (!sMesh.Build() || !RunAttempts(sMesh, bSideBySide, sBest)) {
        FreeStripSet(sBest);
        return false;
    }
    *ppStripIndices = sBest.pIndices;
    *ppStripLengths = sBest.pLengths;
    *pnStripCount = sBest.nCount;
    return true;
}

// Threads pay off from meshes of a few thousand triangles on.
bool ZorTBuildStrips(const uint16_t *pIndices, unsigned nTriangles, uint16_t **ppStripIndices,
                     unsigned **ppStripLengths, unsigned *pnStripCount)
{
    return ZorTBuildStripsSideBySide(pIndices, nTriangles, ppStripIndices, ppStripLengths, pnStripCount,
                                     nTriangles >= 2048);
}
bool ZorTTriStrip(uint16_t *pIndices, unsigned nTriangles)
{
    uint16_t *pStrips;
    unsigned *pLengths;
    unsigned nStrips;
    if (!ZorTBuildStrips(pIndices, nTriangles, &pStrips, &pLengths, &nStrips))
        return false;
    const uint16_t *s = pStrips;
    uint16_t *pOut = pIndices;
    for (unsigned i = 0; i < nStrips; ++i) {
        for (unsigned k = 0; k < pLengths[i]; ++k) {
            bool bOdd = k & 1;
            *pOut++ = s[k + bOdd];
            *pOut++ = s[k + !bOdd];
            *pOut++ = s[k + 2];
        }
        s += pLengths[i] + 2;
    }
    free(pStrips);
    free(pLengths);
    return true;
}
