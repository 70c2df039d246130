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
    free(iTreeStart);
    free(iCycleStart);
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
    iTrees = AllocArray<STree>(iStates);  // only the used part is ever touched
    bool bOk = iState && iTreeStart && pNext && pOrder && iTrees;
    if (bOk) {
        for (unsigned x = 0; x < nTriangles; ++x)
            for (unsigned e = 0; e < 3; ++e)
                for (bool bParity : {false, true}) {
                    unsigned q = pTri[x].anNeighbour[e];
                    unsigned a = q == kNone ? 0 : Position(pTri, q, x);
                    a = bParity ? PrevEdge(a) : NextEdge(a);
                    pNext[State(x, e, bParity)] = q == kNone ? kNone : State(q, a, !bParity);
                }
        bOk = Number(pNext, pOrder);
    }
    if (bOk) {
        iCycleStart = AllocArray<int>(iCycles);
        bOk = iCycleStart != nullptr;
    }
    if (bOk)
        CountAllHeads(pOrder);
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
// next range of its parent.
bool CWalkPaths::Number(const unsigned *pNext, unsigned *pOrder)
{
    unsigned *pCount = AllocArray<unsigned>(iStates);
    if (!pCount)
        return false;
    for (unsigned s = 0; s < iStates; ++s) {
        iState[s] = SState{0, 1, 0, kNone};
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
        unsigned c = s;
        do {
            iState[c].nIn = kNone;
            iState[c].nCycle = iCycles;
            c = pNext[c];
        } while (c != s);
        ++iCycles;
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
            iTrees[iTreeCount++] = STree{nNumber, nNumber + st.nOut};
            nNumber += st.nOut;
        } else {
            const SState &parent = iState[p];
            st.nIn = pCount[p];
            pCount[p] += st.nOut;
            st.nTree = parent.nTree;
            st.nCycle = parent.nCycle;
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
}

bool CHeadCounts::Allocate()
{
    iTree = AllocArray<int>(iPaths.iTreeStates);
    iTreeHeads = AllocArray<int>(iPaths.iTreeCount);
    iCycleHeads = AllocArray<int>(iPaths.iCycles);
    return iTree && iTreeHeads && iCycleHeads;
}

void CHeadCounts::SetAllHeads()
{
    memcpy(iTree, iPaths.iTreeStart, iPaths.iTreeStates * sizeof(int));
    memcpy(iCycleHeads, iPaths.iCycleStart, iPaths.iCycles * sizeof(int));
    for (unsigned t = 0; t < iPaths.iTreeCount; ++t)
        iTreeHeads[t] = int(iPaths.iTrees[t].nEnd - iPaths.iTrees[t].nRoot);
}

void CHeadCounts::CopyFrom(const CHeadCounts &sOther)
{
    memcpy(iTree, sOther.iTree, iPaths.iTreeStates * sizeof(int));
    memcpy(iTreeHeads, sOther.iTreeHeads, iPaths.iTreeCount * sizeof(int));
    memcpy(iCycleHeads, sOther.iCycleHeads, iPaths.iCycles * sizeof(int));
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
            continue;
        }
        iTreeHeads[st.nTree] += nDelta;
        Add(st, st.nIn, nDelta);
        if (st.nOut < iPaths.iTrees[st.nTree].nEnd)
            Add(st, st.nOut, -nDelta);
    }
}

unsigned CHeadCounts::HeadsAhead(unsigned s) const
{
    const SState &st = iPaths.iState[s];
    int n = st.nCycle == kNone ? 0 : iCycleHeads[st.nCycle];
    if (st.nIn != kNone)
        for (unsigned nRoot = iPaths.iTrees[st.nTree].nRoot, k = st.nIn - nRoot + 1; k > 0; k -= k & -k)
            n += iTree[nRoot + k - 1];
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

}  // namespace ZorTStrip
