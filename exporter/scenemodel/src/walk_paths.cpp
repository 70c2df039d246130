// The stripper's walk forest: its numbering and the head counts on it.
#include "walk_paths.h"

#include <initializer_list>
#include <limits.h>
#include <string.h>

namespace ZorTStrip {

CWalkPaths::~CWalkPaths()
{
    free(iState);
    free(iTrees);
    free(iCycleRanges);
    free(iTreeStart);
    free(iCycleStart);
    free(iCyclePlaceStart);
}

bool CWalkPaths::Build(const STriangle *pTri, unsigned nTriangles)
{
    if (nTriangles > (UINT_MAX - 1) / 6)
        return false;
    iStates = 6 * nTriangles;
    iState = AllocArray<SState>(iStates);
    iTreeStart = AllocArray<int>(iStates);
    unsigned *pNext = AllocArray<unsigned>(iStates);
    unsigned *pOrder = AllocArray<unsigned>(iStates);
    iTrees = AllocArray<STree>(iStates); // only the used parts are ever touched
    iCycleRanges = AllocArray<SCycle>(iStates);
    bool bOk = iState && iTreeStart && pNext && pOrder && iTrees && iCycleRanges;
    if (bOk) {
        for (unsigned x = 0; x < nTriangles; ++x)
            for (unsigned e = 0; e < 3; ++e)
                for (bool bParity : { false, true }) {
                    unsigned q = pTri[x].anNeighbour[e];
                    unsigned a = q == kNone ? 0 : Position(pTri, q, x);
                    a = bParity ? PrevEdge(a) : NextEdge(a);
                    pNext[State(x, e, bParity)] = q == kNone ? kNone : State(q, a, !bParity);
                }
        bOk = Number(pNext, pOrder);
    }
    if (bOk) {
        iCycleStart = AllocArray<int>(iCycles);
        iCyclePlaceStart = AllocArray<int>(iCycleStates);
        bOk = iCycleStart && iCyclePlaceStart;
    }
    if (bOk) {
        FindReach(pNext, pOrder);
        CountAllHeads(pOrder);
    }
    free(pNext);
    free(pOrder);
    return bOk;
}

// Numbers the tree states so that every subtree is one range that begins
// with its root, each tree after the other (pOrder: the states by number). A
// tree state's parent is its successor, unless that is missing or on a
// cycle: the state is then the root of a tree, which runs into that cycle.
// The states are taken from the leaves up, each once all that lead into it
// are (their sizes summed into it); what is never taken lies on the cycles.
// The numbers are then handed out from the roots down, each state taking the
// next range of its parent. The cycle states are placed in path order after
// the tree states in pOrder.
bool CWalkPaths::Number(const unsigned *pNext, unsigned *pOrder)
{
    unsigned *pCount = AllocArray<unsigned>(iStates);
    if (!pCount)
        return false;
    for (unsigned s = 0; s < iStates; ++s) {
        iState[s] = SState{ 0, 1, 0, kNone, 0, 0, kNone };
        pCount[s] = 0;
    }
    for (unsigned s = 0; s < iStates; ++s)
        if (pNext[s] != kNone)
            ++pCount[pNext[s]];

    // Leaves up: pCount holds the states not yet taken that lead into each
    // state (kNone once the state itself is), nOut the size.
    unsigned nTaken = 0;
    for (unsigned s = 0; s < iStates; ++s) {
        if (pCount[s] != 0)
            continue;
        for (unsigned x = s;;) {
            pOrder[nTaken++] = x;
            pCount[x] = kNone;
            unsigned p = pNext[x];
            if (p == kNone)
                break;
            iState[p].nOut += iState[x].nOut;
            if (--pCount[p] != 0)
                break;
            x = p;
        }
    }
    iTreeStates = nTaken;
    for (unsigned s = 0; s < iStates; ++s) {
        if (pCount[s] == kNone || iState[s].nIn == kNone)
            continue;
        const unsigned nFirst = iCycleStates;
        unsigned c = s;
        do {
            iState[c].nIn = kNone;
            iState[c].nCycle = iCycles;
            iState[c].nDepth = iCycleStates;
            pOrder[nTaken + iCycleStates++] = c;
            c = pNext[c];
        } while (c != s);
        iCycleRanges[iCycles++] = SCycle{ nFirst, iCycleStates - nFirst };
    }

    // Roots down, parents before children: pCount becomes the next free
    // number in each state's range, nOut the end of its range.
    unsigned nNumber = 0;
    for (unsigned i = nTaken; i-- > 0;) {
        const unsigned s = pOrder[i], p = pNext[s];
        SState &st = iState[s];
        if (p == kNone || iState[p].nIn == kNone) {
            st.nIn = nNumber;
            st.nTree = iTreeCount;
            st.nCycle = p == kNone ? kNone : iState[p].nCycle;
            iTrees[iTreeCount++] = STree{ nNumber, nNumber + st.nOut, p == kNone ? kNone : iState[p].nDepth };
            nNumber += st.nOut;
        } else {
            const SState &parent = iState[p];
            st.nIn = pCount[p];
            pCount[p] += st.nOut;
            st.nTree = parent.nTree;
            st.nCycle = parent.nCycle;
            st.nDepth = parent.nDepth + 1;
        }
        pCount[s] = st.nIn + 1;
        st.nOut += st.nIn;
    }
    for (unsigned s = 0; s < iStates; ++s)
        if (iState[s].nIn != kNone)
            pOrder[iState[s].nIn] = s;
    free(pCount);
    return true;
}

// Steps from place nFrom of a cycle to place nTo, going round.
unsigned CWalkPaths::Arc(unsigned nCycle, unsigned nFrom, unsigned nTo) const
{
    return nTo >= nFrom ? nTo - nFrom : nTo + iCycleRanges[nCycle].nLength - nFrom;
}

// Steps from state s to state u along s's path; kNone when u is not on it.
unsigned CWalkPaths::Distance(unsigned s, unsigned u) const
{
    const SState &a = iState[s], &b = iState[u];
    if (a.nIn != kNone) {
        if (b.nIn != kNone)
            return b.nIn <= a.nIn && a.nIn < b.nOut ? a.nDepth - b.nDepth : kNone;
        if (b.nCycle != a.nCycle)
            return kNone;
        return a.nDepth + 1 + Arc(a.nCycle, iTrees[a.nTree].nEntry, b.nDepth);
    }
    if (b.nIn != kNone || b.nCycle != a.nCycle)
        return kNone;
    return Arc(a.nCycle, a.nDepth, b.nDepth);
}

// The end of each state's reach: its successor's, unless a state of its own
// triangle comes first on its path (on a cycle, at the latest the state
// itself once round). The cycles are done first, going round backwards
// twice so that every state has seen each one ahead of it; then the trees
// from the roots down.
void CWalkPaths::FindReach(const unsigned *pNext, const unsigned *pOrder)
{
    auto own = [&](unsigned s) {
        const unsigned x = s / 6;
        for (unsigned u = 6 * x; u < 6 * x + 6; ++u) {
            const unsigned d = u == s ? kNone : Distance(s, u);
            if (d < iState[s].nReach) {
                iState[s].nReach = d;
                iState[s].nReachEnd = u;
            }
        }
    };
    for (unsigned c = 0; c < iCycles; ++c) {
        const SCycle &cycle = iCycleRanges[c];
        const unsigned *pStates = pOrder + iTreeStates + cycle.nFirst;
        for (unsigned i = 0; i < cycle.nLength; ++i) {
            const unsigned s = pStates[i];
            iState[s].nReach = cycle.nLength;
            iState[s].nReachEnd = s;
            own(s);
        }
        for (unsigned k = 2 * cycle.nLength; k-- > 0;) {
            const unsigned s = pStates[k % cycle.nLength], n = pNext[s];
            if (iState[n].nReach + 1 < iState[s].nReach) {
                iState[s].nReach = iState[n].nReach + 1;
                iState[s].nReachEnd = iState[n].nReachEnd;
            }
        }
    }
    for (unsigned i = 0; i < iTreeStates; ++i) {
        const unsigned s = pOrder[i], n = pNext[s];
        iState[s].nReach = n == kNone ? 1 : iState[n].nReach + 1;
        iState[s].nReachEnd = n == kNone ? kNone : iState[n].nReachEnd;
        own(s);
    }
}

// The counts of the first strips, in which every triangle is a head: each
// state weighs 1, added at its preorder number and taken off at its
// subtree's end; then each tree's Fenwick tree is built over these, in
// preorder.
void CWalkPaths::CountAllHeads(const unsigned *pOrder)
{
    for (unsigned c = 0; c < iCycles; ++c)
        for (unsigned k = 1; k <= iCycleRanges[c].nLength; ++k)
            iCyclePlaceStart[iCycleRanges[c].nFirst + k - 1] = int(k & -k);
    memset(iTreeStart, 0, iTreeStates * sizeof(int));
    memset(iCycleStart, 0, iCycles * sizeof(int));
    for (unsigned s = 0; s < iStates; ++s) {
        const SState &st = iState[s];
        if (st.nIn == kNone) {
            ++iCycleStart[st.nCycle];
            continue;
        }
        ++iTreeStart[st.nIn];
        if (st.nOut < iTrees[st.nTree].nEnd)
            --iTreeStart[st.nOut];
    }
    for (unsigned i = 0; i < iTreeStates; ++i) {
        const SState &st = iState[pOrder[i]];
        const STree &tree = iTrees[st.nTree];
        unsigned j = st.nIn - tree.nRoot + 1;
        unsigned k = j + (j & -j);
        if (k <= tree.nEnd - tree.nRoot)
            iTreeStart[tree.nRoot + k - 1] += iTreeStart[st.nIn];
    }
}

CHeadCounts::~CHeadCounts()
{
    free(iTree);
    free(iTreeHeads);
    free(iCycleHeads);
    free(iCyclePlaces);
}

bool CHeadCounts::Allocate()
{
    iTree = AllocArray<int>(iPaths.iTreeStates);
    iTreeHeads = AllocArray<int>(iPaths.iTreeCount);
    iCycleHeads = AllocArray<int>(iPaths.iCycles);
    iCyclePlaces = AllocArray<int>(iPaths.iCycleStates);
    return iTree && iTreeHeads && iCycleHeads && iCyclePlaces;
}

void CHeadCounts::SetAllHeads()
{
    memcpy(iTree, iPaths.iTreeStart, iPaths.iTreeStates * sizeof(int));
    memcpy(iCycleHeads, iPaths.iCycleStart, iPaths.iCycles * sizeof(int));
    memcpy(iCyclePlaces, iPaths.iCyclePlaceStart, iPaths.iCycleStates * sizeof(int));
    for (unsigned t = 0; t < iPaths.iTreeCount; ++t)
        iTreeHeads[t] = int(iPaths.iTrees[t].nEnd - iPaths.iTrees[t].nRoot);
}

void CHeadCounts::CopyFrom(const CHeadCounts &sOther)
{
    memcpy(iTree, sOther.iTree, iPaths.iTreeStates * sizeof(int));
    memcpy(iTreeHeads, sOther.iTreeHeads, iPaths.iTreeCount * sizeof(int));
    memcpy(iCycleHeads, sOther.iCycleHeads, iPaths.iCycles * sizeof(int));
    memcpy(iCyclePlaces, sOther.iCyclePlaces, iPaths.iCycleStates * sizeof(int));
}

// Adds nDelta at preorder number nAt of the tree of st.
void CHeadCounts::Add(const SState &st, unsigned nAt, int nDelta)
{
    const CWalkPaths::STree &tree = iPaths.iTrees[st.nTree];
    const unsigned nSize = tree.nEnd - tree.nRoot;
    for (unsigned k = nAt - tree.nRoot + 1; k <= nSize; k += k & -k)
        iTree[tree.nRoot + k - 1] += nDelta;
}

// Triangle x has become a strip head (nDelta 1) or stopped being one (-1).
void CHeadCounts::AddHead(unsigned x, int nDelta)
{
    for (unsigned s = 6 * x; s < 6 * x + 6; ++s) {
        const SState &st = iPaths.iState[s];
        if (st.nIn == kNone) {
            iCycleHeads[st.nCycle] += nDelta;
            const CWalkPaths::SCycle &cycle = iPaths.iCycleRanges[st.nCycle];
            for (unsigned k = st.nDepth - cycle.nFirst + 1; k <= cycle.nLength; k += k & -k)
                iCyclePlaces[cycle.nFirst + k - 1] += nDelta;
            continue;
        }
        iTreeHeads[st.nTree] += nDelta;
        Add(st, st.nIn, nDelta);
        if (st.nOut < iPaths.iTrees[st.nTree].nEnd)
            Add(st, st.nOut, -nDelta);
    }
}

// The heads on the tree path from st to its root.
int CHeadCounts::OnTreePath(const SState &st) const
{
    int n = 0;
    for (unsigned nRoot = iPaths.iTrees[st.nTree].nRoot, k = st.nIn - nRoot + 1; k > 0; k -= k & -k)
        n += iTree[nRoot + k - 1];
    return n;
}

// The heads of a cycle from place nFrom up to place nTo, going round; all of
// them when the two are the same.
int CHeadCounts::OnArc(unsigned nCycle, unsigned nFrom, unsigned nTo) const
{
    const CWalkPaths::SCycle &cycle = iPaths.iCycleRanges[nCycle];
    auto before = [&](unsigned nPlace) {
        int n = 0;
        for (unsigned k = nPlace - cycle.nFirst; k > 0; k -= k & -k)
            n += iCyclePlaces[cycle.nFirst + k - 1];
        return n;
    };
    const int n = before(nTo) - before(nFrom);
    return nTo > nFrom ? n : n + iCycleHeads[nCycle];
}

// The heads on the path from s up to state nEnd, which lies ahead of it (all
// of a cycle when the two are the same; nEnd kNone: the whole path, which
// then runs into no cycle).
unsigned CHeadCounts::HeadsUpTo(unsigned s, unsigned nEnd) const
{
    const SState &st = iPaths.iState[s];
    if (st.nIn == kNone)
        return unsigned(OnArc(st.nCycle, st.nDepth, iPaths.iState[nEnd].nDepth));
    int n = OnTreePath(st);
    if (nEnd != kNone) {
        const SState &end = iPaths.iState[nEnd];
        if (end.nIn != kNone)
            n -= OnTreePath(end);
        else if (end.nDepth != iPaths.iTrees[st.nTree].nEntry)
            n += OnArc(st.nCycle, iPaths.iTrees[st.nTree].nEntry, end.nDepth);
    }
    return unsigned(n);
}

// Whether triangle x lies within nSteps steps of state s on its path.
bool CWalkPaths::IsWithin(unsigned x, unsigned s, unsigned nSteps) const
{
    for (unsigned u = 6 * x; u < 6 * x + 6; ++u)
        if (Distance(s, u) < nSteps)
            return true;
    return false;
}

} // namespace ZorTStrip
