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
// - a try that can no longer come down to its threshold is given back at
//   once (see CWalkPaths);
// - the first step of a try is looked at before anything is changed, and
//   most tries end there;
// - the seeding, which tries the same triangle and edge again after every
//   success, carries on from where the strip it has just made ends instead of
//   walking along that strip again: the walk would retrace it exactly, take
//   it in whole (the count down by one, from 1 to 0) and stand at its end.
// The seeding draws no random numbers, so it is done once for all attempts.
#include "mesh_internal.h"

#include <algorithm>
#include <limits.h>
#include <string.h>

namespace {

const unsigned kNone = 0xFFFFFFFFu;

unsigned NextEdge(unsigned e) { return e == 2 ? 0 : e + 1; }
unsigned PrevEdge(unsigned e) { return e == 0 ? 2 : e - 1; }

struct SLink {
    unsigned nPrev;
    unsigned nNext;
    bool bParity;
};

struct STriangle {
    uint16_t v[3];
    unsigned anNeighbour[3];  // across edge 0 (v0-v1), 1 (v1-v2), 2 (v2-v0)
    unsigned anFirstStep[3];  // walk state after a first step across each edge; kNone
    SLink sLink;
    unsigned nWalk;     // the walk that last took it into the strip being tried
    unsigned nCounted;  // the try that last counted it as a strip head ahead
    unsigned nLogged;   // the commit that last looked at it
    bool bOutput;
};

// Position of triangle t among q's neighbours.
unsigned Position(const STriangle *pTri, unsigned q, unsigned t)
{
    const unsigned *n = pTri[q].anNeighbour;
    return n[0] == t ? 0 : n[1] == t ? 1 : 2;
}

template <typename T> T *AllocArray(size_t n) { return static_cast<T *>(ZorTMallocArray(n, sizeof(T))); }

// The path of a walk depends on the mesh alone: the next triangle is the
// neighbour across the edge the walk leaves by, and the edge it leaves that
// one by follows from the edge it came in by and the parity. So each walk
// state (triangle, leaving edge, parity) has one successor, and every walk
// runs along a path of this graph: trees that grow towards the mesh border
// or into a cycle. A try brings the strip count down only by taking in whole
// strips, and each of them begins with a strip head on the path ahead; this
// forest counts the heads on the path ahead of any state (each state once,
// a cycle that the path runs into whole), which bounds how far a try can
// still come down.
//
// The heads are counted on the paths to the root with a Fenwick tree over
// each tree's preorder: a state's head is added over its subtree.
class CWalkPaths {
public:
    ~CWalkPaths();
    bool Build(const STriangle *pTri, unsigned nTriangles);
    void Keep();
    void Reset();
    void AddHead(unsigned x, int nDelta);
    unsigned HeadsAhead(unsigned s) const;
    bool IsAhead(unsigned x, unsigned s) const;

    static unsigned State(unsigned x, unsigned e, bool bParity) { return 6 * x + 2 * e + bParity; }

private:
    struct SState {
        unsigned nIn;     // preorder number in the trees; kNone on a cycle
        unsigned nOut;    // end of its subtree in preorder
        unsigned nRoot;   // preorder number of its tree's root
        unsigned nEnd;    // end of its tree
        unsigned nCycle;  // its cycle, or the one its tree runs into, or kNone
    };

    void FindCycles(const unsigned *pNext);
    bool Number(unsigned *pNext, unsigned *pOrder);
    void CountAllHeads(const unsigned *pOrder);
    void Add(const SState &st, unsigned nAt, int nDelta);

    unsigned iStates = 0;
    unsigned iTreeStates = 0;
    unsigned iCycles = 0;
    SState *iState = nullptr;
    int *iTree = nullptr;  // by preorder number: the trees' Fenwick trees
    int *iTreeStart = nullptr;  // the counts that Reset goes back to
    int *iCycleHeads = nullptr;
    int *iCycleStart = nullptr;
};

CWalkPaths::~CWalkPaths()
{
    free(iState);
    free(iTree);
    free(iTreeStart);
    free(iCycleHeads);
    free(iCycleStart);
}

bool CWalkPaths::Build(const STriangle *pTri, unsigned nTriangles)
{
    if (nTriangles > (UINT_MAX - 1) / 6)
        return false;
    iStates = 6 * nTriangles;
    iState = AllocArray<SState>(iStates);
    iTree = AllocArray<int>(iStates);
    iTreeStart = AllocArray<int>(iStates);
    unsigned *pNext = AllocArray<unsigned>(iStates);
    unsigned *pOrder = AllocArray<unsigned>(iStates);
    bool bOk = iState && iTree && iTreeStart && pNext && pOrder;
    if (bOk) {
        for (unsigned x = 0; x < nTriangles; ++x)
            for (unsigned e = 0; e < 3; ++e)
                for (bool bParity : {false, true}) {
                    unsigned q = pTri[x].anNeighbour[e];
                    unsigned a = q == kNone ? 0 : Position(pTri, q, x);
                    a = bParity ? PrevEdge(a) : NextEdge(a);
                    pNext[State(x, e, bParity)] = q == kNone ? kNone : State(q, a, !bParity);
                }
        FindCycles(pNext);
        bOk = Number(pNext, pOrder);
    }
    if (bOk) {
        iCycleHeads = AllocArray<int>(iCycles);
        iCycleStart = AllocArray<int>(iCycles);
        bOk = iCycleHeads && iCycleStart;
    }
    if (bOk)
        CountAllHeads(pOrder);
    free(pNext);
    free(pOrder);
    return bOk;
}

// Follows each unexplored state until its path ends or meets an explored
// state; a path that meets itself has closed a cycle. nIn holds the state
// that each exploration started from.
void CWalkPaths::FindCycles(const unsigned *pNext)
{
    for (unsigned s = 0; s < iStates; ++s)
        iState[s].nIn = iState[s].nCycle = kNone;
    for (unsigned nStart = 0; nStart < iStates; ++nStart) {
        unsigned s = nStart;
        for (; s != kNone && iState[s].nIn == kNone; s = pNext[s])
            iState[s].nIn = nStart;
        if (s == kNone || iState[s].nIn != nStart || iState[s].nCycle != kNone)
            continue;
        unsigned c = s;
        do {
            iState[c].nCycle = iCycles;
            c = pNext[c];
        } while (c != s);
        ++iCycles;
    }
}

// Numbers the tree states in preorder (pOrder: the states in that order). A
// tree state's parent is its successor, unless that is missing or on a
// cycle: the state is then the root of a tree, which runs into that cycle.
// pNext becomes the parents.
bool CWalkPaths::Number(unsigned *pNext, unsigned *pOrder)
{
    unsigned *pStart = AllocArray<unsigned>(size_t(iStates) + 1);
    unsigned *pChildren = AllocArray<unsigned>(iStates);
    unsigned *pStack = AllocArray<unsigned>(iStates);
    bool bOk = pStart && pChildren && pStack;
    if (bOk) {
        for (unsigned s = 0; s < iStates; ++s)
            iState[s].nIn = iState[s].nCycle == kNone ? 0 : kNone;
        for (unsigned s = 0; s < iStates; ++s) {
            unsigned p = pNext[s];
            if (iState[s].nIn == kNone || p == kNone || iState[p].nIn == kNone) {
                if (iState[s].nIn != kNone && p != kNone)
                    iState[s].nCycle = iState[p].nCycle;
                pNext[s] = kNone;
            }
        }

        // Children grouped by parent; pStack serves as the fill cursor.
        memset(pStart, 0, (size_t(iStates) + 1) * sizeof(unsigned));
        for (unsigned s = 0; s < iStates; ++s)
            if (pNext[s] != kNone)
                ++pStart[pNext[s] + 1];
        for (unsigned s = 0; s < iStates; ++s)
            pStart[s + 1] += pStart[s];
        memcpy(pStack, pStart, iStates * sizeof(unsigned));
        for (unsigned s = 0; s < iStates; ++s)
            if (pNext[s] != kNone)
                pChildren[pStack[pNext[s]]++] = s;

        // Preorder from every root; a tree state inherits its root's cycle.
        unsigned nTime = 0;
        for (unsigned r = 0; r < iStates; ++r) {
            if (iState[r].nIn == kNone || pNext[r] != kNone)
                continue;
            unsigned nDepth = 0;
            pStack[nDepth++] = r;
            while (nDepth) {
                unsigned s = pStack[--nDepth];
                SState &st = iState[s];
                st.nIn = nTime;
                st.nOut = 1;
                st.nRoot = iState[r].nIn;
                if (pNext[s] != kNone)
                    st.nCycle = iState[pNext[s]].nCycle;
                for (unsigned i = pStart[s]; i < pStart[s + 1]; ++i)
                    pStack[nDepth++] = pChildren[i];
                ++nTime;
            }
        }
        iTreeStates = nTime;
        for (unsigned s = 0; s < iStates; ++s)
            if (iState[s].nIn != kNone)
                pOrder[iState[s].nIn] = s;

        // Subtree ends: sizes summed from the children up, which come after
        // their parents in preorder.
        for (unsigned i = nTime; i-- > 0;) {
            unsigned p = pNext[pOrder[i]];
            if (p != kNone)
                iState[p].nOut += iState[pOrder[i]].nOut;
        }
        for (unsigned i = 0; i < nTime; ++i) {
            SState &st = iState[pOrder[i]];
            st.nOut += i;
            st.nEnd = iState[pOrder[st.nRoot]].nOut;
        }
    }
    free(pStart);
    free(pChildren);
    free(pStack);
    return bOk;
}

// The counts of the first strips, in which every triangle is a head: each
// state weighs 1, added at its preorder number and taken off at its
// subtree's end; then each tree's Fenwick tree is built over these, in
// preorder.
void CWalkPaths::CountAllHeads(const unsigned *pOrder)
{
    memset(iTreeStart, 0, iTreeStates * sizeof(int));
    memset(iCycleStart, 0, iCycles * sizeof(int));
    for (unsigned s = 0; s < iStates; ++s) {
        const SState &st = iState[s];
        if (st.nIn == kNone) {
            ++iCycleStart[st.nCycle];
            continue;
        }
        ++iTreeStart[st.nIn];
        if (st.nOut < st.nEnd)
            --iTreeStart[st.nOut];
    }
    for (unsigned i = 0; i < iTreeStates; ++i) {
        const SState &st = iState[pOrder[i]];
        unsigned j = st.nIn - st.nRoot + 1;
        unsigned k = j + (j & -j);
        if (k <= st.nEnd - st.nRoot)
            iTreeStart[st.nRoot + k - 1] += iTreeStart[st.nIn];
    }
}

// Keeps the counts as they stand, for Reset to go back to.
void CWalkPaths::Keep()
{
    memcpy(iTreeStart, iTree, iTreeStates * sizeof(int));
    memcpy(iCycleStart, iCycleHeads, iCycles * sizeof(int));
}

void CWalkPaths::Reset()
{
    memcpy(iTree, iTreeStart, iTreeStates * sizeof(int));
    memcpy(iCycleHeads, iCycleStart, iCycles * sizeof(int));
}

// Adds nDelta at preorder number nAt of the tree of st.
void CWalkPaths::Add(const SState &st, unsigned nAt, int nDelta)
{
    const unsigned nSize = st.nEnd - st.nRoot;
    for (unsigned k = nAt - st.nRoot + 1; k <= nSize; k += k & -k)
        iTree[st.nRoot + k - 1] += nDelta;
}

// Triangle x has become a strip head (nDelta 1) or stopped being one (-1).
void CWalkPaths::AddHead(unsigned x, int nDelta)
{
    for (unsigned s = 6 * x; s < 6 * x + 6; ++s) {
        const SState &st = iState[s];
        if (st.nIn == kNone) {
            iCycleHeads[st.nCycle] += nDelta;
            continue;
        }
        Add(st, st.nIn, nDelta);
        if (st.nOut < st.nEnd)
            Add(st, st.nOut, -nDelta);
    }
}

unsigned CWalkPaths::HeadsAhead(unsigned s) const
{
    const SState &st = iState[s];
    int n = st.nCycle == kNone ? 0 : iCycleHeads[st.nCycle];
    if (st.nIn != kNone)
        for (unsigned k = st.nIn - st.nRoot + 1; k > 0; k -= k & -k)
            n += iTree[st.nRoot + k - 1];
    return unsigned(n);
}

// Whether triangle x lies on the path ahead of state s, counting the whole
// of a cycle as ahead.
bool CWalkPaths::IsAhead(unsigned x, unsigned s) const
{
    const SState &st = iState[s];
    for (const SState *p = iState + 6 * x; p != iState + 6 * x + 6; ++p) {
        if (p->nIn == kNone) {
            if (p->nCycle == st.nCycle)
                return true;
        } else if (st.nIn != kNone && p->nIn <= st.nIn && st.nIn < p->nOut) {
            return true;
        }
    }
    return false;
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

class CStripper {
public:
    CStripper(const uint16_t *pIndices, unsigned nTriangles)
        : iSource(pIndices), iCount(nTriangles) {}
    ~CStripper()
    {
        free(iTri);
        free(iKeys);
        free(iSeeded);
        free(iUndo);
        free(iPending);
        free(iSeedTried);
    }

    bool Allocate();
    void Seed();
    void Attempt(unsigned nSeed);
    bool Output(SStripSet &sOut);

private:
    void BuildAdjacency(unsigned *pNeighbours, uint64_t *pEdges, unsigned *pCursor);
    SLink &Edit(unsigned x);
    SDetach Effect(unsigned t) const;
    int Detach(unsigned t);
    bool FirstStepCanComeDown(unsigned t, unsigned a, int nThreshold) const;
    bool TryStrip(unsigned t, unsigned a, int nThreshold);
    bool TryAgain();
    bool Walk(int nThreshold);
    bool CanComeDown(int nThreshold);
    void RollBack();
    void Commit();
    void SeedStrips();
    void ImprovementPasses();
    void OutputStrip(unsigned t, uint16_t *&pOut, unsigned &nLength);
    void Next(unsigned &nNumber, unsigned STriangle::*pField);

    const uint16_t *iSource;
    unsigned iCount;
    STriangle *iTri = nullptr;
    SLink *iSeeded = nullptr;  // the links after the seeding
    CWalkPaths iPaths;
    SWalk iWalk{};
    SUndo *iUndo = nullptr;  // links as they were before the try changed them
    unsigned iUndoCount = 0;
    // The bound of the try on how far its count can still come down: heads
    // it has made, those known to lie ahead and those not yet looked at, and
    // a lower bound of the committed heads ahead.
    unsigned iAhead = 0;
    unsigned *iPending = nullptr;
    unsigned iPendingCount = 0;
    unsigned iHeadsKnown = 0;
    unsigned iWalkNumber = 0;
    unsigned iTryNumber = 0;
    unsigned iCommitNumber = 0;
    unsigned *iSeedTried = nullptr;  // per triangle edge: the seeding round that tried it
    unsigned iSeedRound = 0;
    uint64_t *iKeys = nullptr;
    SZorTRandom iRandom{};
};

bool CStripper::Allocate()
{
    iTri = AllocArray<STriangle>(iCount);
    iSeeded = AllocArray<SLink>(iCount);
    iKeys = AllocArray<uint64_t>(iCount);
    // A step changes the links of 5 triangles at most: the one taken, the
    // one before it in the new strip, and 3 of its old strip.
    iUndo = static_cast<SUndo *>(ZorTMallocArray(iCount, 5 * sizeof(SUndo)));
    iPending = static_cast<unsigned *>(ZorTMallocArray(iCount, 2 * sizeof(unsigned)));  // 2 a step at most
    iSeedTried = static_cast<unsigned *>(ZorTMallocArray(iCount, 3 * sizeof(unsigned)));
    unsigned *pNeighbours = static_cast<unsigned *>(ZorTMallocArray(iCount, 3 * sizeof(unsigned)));
    uint64_t *pEdges = static_cast<uint64_t *>(ZorTMallocArray(iCount, 3 * sizeof(uint64_t)));
    unsigned *pCursor = static_cast<unsigned *>(ZorTMallocArray(iCount, 3 * sizeof(unsigned)));
    bool bOk = iTri && iSeeded && iKeys && iUndo && iPending && iSeedTried && pNeighbours && pEdges
               && pCursor;
    if (bOk) {
        BuildAdjacency(pNeighbours, pEdges, pCursor);
        for (unsigned i = 0; i < iCount; ++i) {
            memcpy(iTri[i].v, iSource + 3 * i, sizeof iTri[i].v);
            memcpy(iTri[i].anNeighbour, pNeighbours + 3 * i, sizeof iTri[i].anNeighbour);
        }
        for (unsigned i = 0; i < iCount; ++i)
            for (unsigned a = 0; a < 3; ++a) {
                unsigned q = iTri[i].anNeighbour[a];
                iTri[i].anFirstStep[a] =
                    q == kNone ? kNone : CWalkPaths::State(q, PrevEdge(Position(iTri, q, i)), false);
            }
        bOk = iPaths.Build(iTri, iCount);
    }
    free(pNeighbours);
    free(pEdges);
    free(pCursor);
    return bOk;
}

// Triangle j's edge (a, b) links to the earliest earlier triangle k that has
// the reversed edge (b, a) with its neighbour slot still free (k's edges tested
// in the order 0, 1, 2). All directed edges are sorted by (edge, triangle,
// slot); a cursor per edge skips the slots that have been taken, which never
// become free again, so each lookup finds that earliest free slot.
void CStripper::BuildAdjacency(unsigned *pNeighbours, uint64_t *pEdges, unsigned *pCursor)
{
    const unsigned nEdges = iCount * 3;
    for (unsigned i = 0; i < nEdges; ++i) {
        const uint16_t *v = iSource + (i - i % 3);
        uint32_t nKey = (uint32_t(v[i % 3]) << 16) | v[NextEdge(i % 3)];
        pEdges[i] = (uint64_t(nKey) << 32) | i;
        pNeighbours[i] = kNone;
    }
    std::sort(pEdges, pEdges + nEdges);
    // pCursor[start of a run] is the first slot of that run that may be free.
    for (unsigned i = 0; i < nEdges; ++i)
        pCursor[i] = i;

    for (unsigned j = 0; j < iCount; ++j) {
        const uint16_t *v = iSource + 3 * j;
        for (unsigned x = 0; x < 3; ++x) {
            uint64_t nReversed = (uint32_t(v[NextEdge(x)]) << 16) | v[x];
            unsigned nRun = unsigned(std::lower_bound(pEdges, pEdges + nEdges, nReversed << 32) - pEdges);
            if (nRun == nEdges || (pEdges[nRun] >> 32) != nReversed)
                continue;
            unsigned p = pCursor[nRun];
            while (p < nEdges && (pEdges[p] >> 32) == nReversed
                   && pNeighbours[uint32_t(pEdges[p])] != kNone)
                ++p;
            pCursor[nRun] = p;
            if (p == nEdges || (pEdges[p] >> 32) != nReversed)
                continue;
            unsigned nSlot = uint32_t(pEdges[p]);
            unsigned k = nSlot / 3;
            if (k >= j)
                continue;
            pNeighbours[nSlot] = j;
            pNeighbours[3 * j + x] = k;
        }
    }
}

// The next number of a kind of mark; when the numbers wrap round, the old
// marks are cleared so that none of them can match again.
void CStripper::Next(unsigned &nNumber, unsigned STriangle::*pField)
{
    if (++nNumber == 0) {
        for (unsigned i = 0; i < iCount; ++i)
            iTri[i].*pField = 0;
        nNumber = 1;
    }
}

// The links of triangle x, to be changed; the try can give them back.
SLink &CStripper::Edit(unsigned x)
{
    iUndo[iUndoCount++] = SUndo{x, iTri[x].sLink};
    return iTri[x].sLink;
}

SDetach CStripper::Effect(unsigned t) const
{
    const SLink &l = iTri[t].sLink;
    if (l.nNext == kNone)
        return SDetach{l.nPrev == kNone ? -1 : 0, 0, {}};
    // A strip never begins with a triangle of false parity: the successor
    // that begins the rest of the strip is cut off from its own successor.
    const SLink &n = iTri[l.nNext].sLink;
    if (!n.bParity && n.nNext != kNone)
        return SDetach{(l.nPrev != kNone) + 1, 2, {l.nNext, n.nNext}};
    return SDetach{l.nPrev != kNone, 1, {l.nNext}};
}

// Takes t out of its strip; returns the change of the strip count and
// notes the triangles that become strip heads.
int CStripper::Detach(unsigned t)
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
    for (unsigned i = 0; i < d.nHeads; ++i)
        iPending[iPendingCount++] = d.anHeads[i];
    return d.nChange;
}

// The first step of a try from t across edge a, without changing anything:
// false when the walk would end after it, or could not come down to the
// threshold from there, with the count above the threshold.
bool CStripper::FirstStepCanComeDown(unsigned t, unsigned a, int nThreshold) const
{
    const SDetach d = Effect(t);
    const int nChange = 1 + d.nChange;
    if (nChange <= nThreshold)
        return true;
    const unsigned s = iTri[t].anFirstStep[a];
    if (s == kNone)
        return false;
    return d.nHeads + iPaths.HeadsAhead(s) >= unsigned(nChange - nThreshold);
}

bool CStripper::TryStrip(unsigned t, unsigned a, int nThreshold)
{
    if (!FirstStepCanComeDown(t, a, nThreshold))
        return false;
    Next(iWalkNumber, &STriangle::nWalk);
    iWalk = SWalk{t, a, true, kNone, 1, false};
    return Walk(nThreshold);
}

// Tries the strip that the last successful try began once more, from the
// same triangle and edge, with threshold -1: the walk retraces that strip to
// its end, the count then 0, and goes on from there.
bool CStripper::TryAgain()
{
    if (iWalk.bEnded)
        return false;
    iWalk.nChange = 0;
    return Walk(-1);
}

// Takes triangles into the strip from where the walk stands while the count
// change is above the threshold; then keeps the strip and returns whether
// the count changed, or gives everything back and returns false.
bool CStripper::Walk(int nThreshold)
{
    SWalk &w = iWalk;
    iUndoCount = 0;
    Next(iTryNumber, &STriangle::nCounted);
    iAhead = iPendingCount = iHeadsKnown = 0;
    while (w.nChange > nThreshold) {
        const unsigned t = w.t;
        STriangle &x = iTri[t];
        if (x.nCounted == iTryNumber)
            --iAhead;
        w.nChange += Detach(t);
        x.sLink = SLink{w.nPrevious, kNone, w.bParity};
        if (w.nPrevious != kNone)
            Edit(w.nPrevious).nNext = t;
        x.nWalk = iWalkNumber;
        unsigned q = x.anNeighbour[w.a];
        if (q == kNone || iTri[q].nWalk == iWalkNumber) {
            w.bEnded = true;
            if (w.nChange <= nThreshold)
                break;
            RollBack();
            return false;
        }
        unsigned a = Position(iTri, q, t);
        w.a = w.bParity ? PrevEdge(a) : NextEdge(a);
        w.bParity = !w.bParity;
        w.nPrevious = t;
        w.t = q;
        if (w.nChange > nThreshold && !CanComeDown(nThreshold)) {
            RollBack();
            return false;
        }
    }
    Commit();
    return w.nChange != 0;
}

// Whether the count can still come down to the threshold, asked after
// every step: it falls by one for each whole strip the walk takes in, and
// every strip that lies wholly ahead begins with a head ahead, either a head
// of the committed strips or one made by this try. The cheaper bounds come
// first: the committed heads ahead fall by one a step at most, and the heads
// made are looked at only when counting them all does not settle it.
bool CStripper::CanComeDown(int nThreshold)
{
    const unsigned nNeed = unsigned(iWalk.nChange - nThreshold);
    if (iHeadsKnown)
        --iHeadsKnown;
    if (iAhead + iPendingCount + iHeadsKnown >= nNeed)
        return true;
    const unsigned s = CWalkPaths::State(iWalk.t, iWalk.a, iWalk.bParity);
    iHeadsKnown = iPaths.HeadsAhead(s);
    if (iAhead + iPendingCount + iHeadsKnown < nNeed)
        return false;
    for (unsigned i = 0; i < iPendingCount; ++i) {
        const unsigned y = iPending[i];
        if (iTri[y].nWalk != iWalkNumber && (y == iWalk.t || iPaths.IsAhead(y, s))) {
            iTri[y].nCounted = iTryNumber;
            ++iAhead;
        }
    }
    iPendingCount = 0;
    return iAhead + iHeadsKnown >= nNeed;
}

void CStripper::RollBack()
{
    while (iUndoCount) {
        const SUndo &u = iUndo[--iUndoCount];
        iTri[u.nTriangle].sLink = u.sLink;
    }
}

// Keeps the try's links and brings the head counts up to date: the first
// undo entry of a triangle holds its links from before the try.
void CStripper::Commit()
{
    Next(iCommitNumber, &STriangle::nLogged);
    for (unsigned i = 0; i < iUndoCount; ++i) {
        const SUndo &u = iUndo[i];
        STriangle &x = iTri[u.nTriangle];
        if (x.nLogged == iCommitNumber)
            continue;
        x.nLogged = iCommitNumber;
        bool bWasHead = u.sLink.nPrev == kNone, bIsHead = x.sLink.nPrev == kNone;
        if (bWasHead != bIsHead)
            iPaths.AddHead(u.nTriangle, bIsHead ? 1 : -1);
    }
    iUndoCount = 0;
}

// Grows strips from every triangle with exactly one neighbour, walking on
// across the mesh while the tries fail. A walk that comes back to a
// triangle and edge it has tried since its last success would go round for
// ever, so it stops there.
void CStripper::SeedStrips()
{
    for (unsigned i = 0; i < iCount; ++i) {
        const unsigned *n = iTri[i].anNeighbour;
        if ((n[0] != kNone) + (n[1] != kNone) + (n[2] != kNone) != 1)
            continue;
        unsigned a = n[0] != kNone ? 0 : n[1] != kNone ? 1 : 2;
        unsigned t = i;
        ++iSeedRound;
        while (iSeedTried[3 * t + a] != iSeedRound) {
            iSeedTried[3 * t + a] = iSeedRound;
            if (TryStrip(t, a, -1)) {
                while (TryAgain()) {}
                iSeedTried[3 * t + a] = ++iSeedRound;
            }
            unsigned p2 = iTri[t].anNeighbour[a];
            if (p2 == kNone)
                break;
            a = NextEdge(Position(iTri, p2, t));
            t = iTri[p2].anNeighbour[a];
            if (t == kNone)
                break;
            a = PrevEdge(Position(iTri, t, p2));
        }
    }
}

void CStripper::ImprovementPasses()
{
    int nThreshold = 0;
    for (unsigned nQuiet = 0; nQuiet < 2;) {
        for (unsigned i = 0; i < iCount; ++i) {
            uint32_t nKey = uint32_t(ZorTRandomNext(&iRandom));
            nKey *= uint32_t(ZorTRandomNext(&iRandom));
            iKeys[i] = (uint64_t(nKey) << 32) | i;
        }
        std::sort(iKeys, iKeys + iCount);
        bool bChanged = false;
        for (unsigned i = 0; i < iCount; ++i)
            for (unsigned a = 0; a < 3; ++a)
                bChanged |= TryStrip(uint32_t(iKeys[i]), a, nThreshold);
        nQuiet = bChanged ? 0 : nQuiet + 1;
        nThreshold = nThreshold == 0 ? -1 : 0;
    }
}

void CStripper::Seed()
{
    for (unsigned i = 0; i < iCount; ++i) {
        STriangle &t = iTri[i];
        t.sLink = SLink{kNone, kNone, true};
        t.nWalk = t.nCounted = t.nLogged = 0;
    }
    memset(iSeedTried, 0, iCount * 3 * sizeof(unsigned));
    iPaths.Reset();
    SeedStrips();
    for (unsigned i = 0; i < iCount; ++i)
        iSeeded[i] = iTri[i].sLink;
    iPaths.Keep();
}

void CStripper::Attempt(unsigned nSeed)
{
    for (unsigned i = 0; i < iCount; ++i) {
        iTri[i].sLink = iSeeded[i];
        iTri[i].bOutput = false;
    }
    iPaths.Reset();
    ZorTRandomSeed(&iRandom, nSeed);
    ImprovementPasses();
}

// Writes the strip that begins with t. Its first two indices put the edge
// shared with the successor last, so that t's third index follows; each
// later triangle adds its index that is not one of the last two written (for
// a degenerate triangle made only of those two, the corner opposite the edge
// it shares with its predecessor).
void CStripper::OutputStrip(unsigned t, uint16_t *&pOut, unsigned &nLength)
{
    STriangle &first = iTri[t];
    first.bOutput = true;
    nLength = 1;
    if (first.sLink.nNext == kNone) {
        memcpy(pOut, first.v, sizeof first.v);
        pOut += 3;
        return;
    }
    unsigned e = Position(iTri, t, first.sLink.nNext);
    *pOut++ = first.v[PrevEdge(e)];
    *pOut++ = first.v[e];
    *pOut++ = first.v[NextEdge(e)];
    for (unsigned nPrev = t; (t = iTri[nPrev].sLink.nNext) != kNone; nPrev = t) {
        STriangle &x = iTri[t];
        unsigned k = 0;
        while (k < 3 && (x.v[k] == pOut[-2] || x.v[k] == pOut[-1]))
            ++k;
        *pOut++ = k < 3 ? x.v[k] : x.v[PrevEdge(Position(iTri, t, nPrev))];
        x.bOutput = true;
        ++nLength;
    }
}

bool CStripper::Output(SStripSet &sOut)
{
    sOut.pIndices = static_cast<uint16_t *>(ZorTMallocArray(iCount, 3 * sizeof(uint16_t)));
    sOut.pLengths = AllocArray<unsigned>(iCount);
    sOut.nCount = 0;
    if (!sOut.pIndices || !sOut.pLengths) {
        FreeStripSet(sOut);
        return false;
    }
    uint16_t *pOut = sOut.pIndices;
    for (unsigned i = 0; i < iCount; ++i)
        if (!iTri[i].bOutput && iTri[i].sLink.nPrev == kNone)
            OutputStrip(i, pOut, sOut.pLengths[sOut.nCount++]);
    return true;
}

}  // namespace

bool ZorTBuildStrips(const uint16_t *pIndices, unsigned nTriangles, uint16_t **ppStripIndices,
                     unsigned **ppStripLengths, unsigned *pnStripCount)
{
    *ppStripIndices = nullptr;
    *ppStripLengths = nullptr;
    *pnStripCount = 0;
    CStripper sStripper(pIndices, nTriangles);
    if (!sStripper.Allocate())
        return false;
    sStripper.Seed();
    SStripSet sBest{};
    for (unsigned nSeed = 0; nSeed < 5; ++nSeed) {
        SStripSet sResult{};
        sStripper.Attempt(nSeed);
        if (!sStripper.Output(sResult)) {
            FreeStripSet(sBest);
            return false;
        }
        if (nSeed == 0 || sResult.nCount < sBest.nCount)
            std::swap(sBest, sResult);
        FreeStripSet(sResult);
    }
    *ppStripIndices = sBest.pIndices;
    *ppStripLengths = sBest.pLengths;
    *pnStripCount = sBest.nCount;
    return true;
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
