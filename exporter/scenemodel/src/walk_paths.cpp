// The stripper's walk forest: its numbering and the head counts on it.
#include "walk_paths.h"

#include <algorithm>
#include <initializer_list>
#include <limits.h>
#include <string.h>

namespace ZorTStrip {

CWalkPaths::~CWalkPaths()
{
    free(m_state);
    free(m_trees);
    free(m_cycleRanges);
    free(m_treeStart);
    free(m_cycleStart);
    free(m_cyclePlaceStart);
    free(m_place);
    free(m_placeState);
    free(m_lineOf);
    free(m_before);
    free(m_lines);
}

bool CWalkPaths::Build(const STriangle *pTri, unsigned nTriangles)
{
    if (nTriangles > (UINT_MAX - 1) / 6)
        return false;
    m_states = 6 * nTriangles;
    m_state = AllocArray<SState>(m_states);
    m_treeStart = AllocArray<int>(m_states);
    unsigned *pNext = AllocArray<unsigned>(m_states);
    unsigned *pOrder = AllocArray<unsigned>(m_states);
    m_trees = AllocArray<STree>(m_states); // only the used parts are ever touched
    m_cycleRanges = AllocArray<SCycle>(m_states);
    bool bOk = m_state && m_treeStart && pNext && pOrder && m_trees && m_cycleRanges;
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
        m_cycleStart = AllocArray<int>(m_cycles);
        m_cyclePlaceStart = AllocArray<int>(m_cycleStates);
        bOk = m_cycleStart && m_cyclePlaceStart;
    }
    if (bOk) {
        FindReach(pNext, pOrder);
        CountAllHeads(pOrder);
        bOk = LayLines(pNext, pOrder);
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
    unsigned *pCount = AllocArray<unsigned>(m_states);
    if (!pCount)
        return false;
    for (unsigned s = 0; s < m_states; ++s) {
        m_state[s] = SState{ 0, 1, 0, kNone, 0, 0, kNone };
        pCount[s] = 0;
    }
    for (unsigned s = 0; s < m_states; ++s)
        if (pNext[s] != kNone)
            ++pCount[pNext[s]];

    // Leaves up: pCount holds the states not yet taken that lead into each
    // state (kNone once the state itself is), nOut the size.
    unsigned nTaken = 0;
    for (unsigned s = 0; s < m_states; ++s) {
        if (pCount[s] != 0)
            continue;
        for (unsigned x = s;;) {
            pOrder[nTaken++] = x;
            pCount[x] = kNone;
            unsigned p = pNext[x];
            if (p == kNone)
                break;
            m_state[p].nOut += m_state[x].nOut;
            if (--pCount[p] != 0)
                break;
            x = p;
        }
    }
    m_treeStates = nTaken;
    for (unsigned s = 0; s < m_states; ++s) {
        if (pCount[s] == kNone || m_state[s].nIn == kNone)
            continue;
        const unsigned nFirst = m_cycleStates;
        unsigned c = s;
        do {
            m_state[c].nIn = kNone;
            m_state[c].nCycle = m_cycles;
            m_state[c].nDepth = m_cycleStates;
            pOrder[nTaken + m_cycleStates++] = c;
            c = pNext[c];
        } while (c != s);
        m_cycleRanges[m_cycles++] = SCycle{ nFirst, m_cycleStates - nFirst };
    }

    // Roots down, parents before children: pCount becomes the next free
    // number in each state's range, nOut the end of its range.
    unsigned nNumber = 0;
    for (unsigned i = nTaken; i-- > 0;) {
        const unsigned s = pOrder[i], p = pNext[s];
        SState &st = m_state[s];
        if (p == kNone || m_state[p].nIn == kNone) {
            st.nIn = nNumber;
            st.nTree = m_treeCount;
            st.nCycle = p == kNone ? kNone : m_state[p].nCycle;
            m_trees[m_treeCount++] = STree{ nNumber, nNumber + st.nOut, p == kNone ? kNone : m_state[p].nDepth };
            nNumber += st.nOut;
        } else {
            const SState &parent = m_state[p];
            st.nIn = pCount[p];
            pCount[p] += st.nOut;
            st.nTree = parent.nTree;
            st.nCycle = parent.nCycle;
            st.nDepth = parent.nDepth + 1;
        }
        pCount[s] = st.nIn + 1;
        st.nOut += st.nIn;
    }
    for (unsigned s = 0; s < m_states; ++s)
        if (m_state[s].nIn != kNone)
            pOrder[m_state[s].nIn] = s;
    free(pCount);
    return true;
}

// The lines: the cycles as they are placed in pOrder, then the chains, each
// from a tree state that not exactly one state leads into.
bool CWalkPaths::LayLines(const unsigned *pNext, const unsigned *pOrder)
{
    m_place = AllocArray<unsigned>(m_states);
    m_placeState = AllocArray<unsigned>(m_states);
    m_lineOf = AllocArray<unsigned>(m_states);
    m_lines = AllocArray<SLine>(m_states);
    m_before = static_cast<unsigned *>(ZorTMallocArray(m_states, 2 * sizeof(unsigned)));
    unsigned *pInto = static_cast<unsigned *>(ZorTCallocArray(m_states, sizeof(unsigned)));
    const bool bOk = m_place && m_placeState && m_lineOf && m_lines && m_before && pInto;
    if (bOk) {
        unsigned nPlace = 0, nLines = 0;
        auto place = [&](unsigned s) {
            m_place[s] = nPlace;
            m_placeState[nPlace++] = s;
            m_lineOf[s] = nLines;
        };
        for (unsigned c = 0; c < m_cycles; ++c) {
            const SCycle &cycle = m_cycleRanges[c];
            m_lines[nLines] = SLine{ nPlace, cycle.nLength, true };
            for (unsigned i = 0; i < cycle.nLength; ++i)
                place(pOrder[m_treeStates + cycle.nFirst + i]);
            ++nLines;
        }
        for (unsigned s = 0; s < m_states; ++s)
            if (pNext[s] != kNone)
                ++pInto[pNext[s]];
        for (unsigned s = 0; s < m_states; ++s) {
            if (m_state[s].nIn == kNone || pInto[s] == 1)
                continue;
            m_lines[nLines] = SLine{ nPlace, 0, false };
            for (unsigned x = s;; x = pNext[x]) {
                place(x);
                const unsigned n = pNext[x];
                if (n == kNone || m_state[n].nIn == kNone || pInto[n] != 1)
                    break;
            }
            m_lines[nLines].nLength = nPlace - m_lines[nLines].nFirst;
            ++nLines;
        }
        for (unsigned s = 0; s < m_states; ++s) {
            const SLine &line = LineOf(s);
            const unsigned nOffset = m_place[s] - line.nFirst;
            for (unsigned k = 1; k <= 2; ++k)
                m_before[2 * s + k - 1] =
                    !line.bCycle && nOffset < k
                        ? kNone
                        : m_placeState[line.nFirst + (nOffset + line.nLength - k % line.nLength) % line.nLength] / 6;
        }
    }
    free(pInto);
    return bOk;
}

// Steps from place nFrom of a cycle to place nTo, going round.
unsigned CWalkPaths::Arc(unsigned nCycle, unsigned nFrom, unsigned nTo) const
{
    return nTo >= nFrom ? nTo - nFrom : nTo + m_cycleRanges[nCycle].nLength - nFrom;
}

// Steps from state s to state u along s's path; kNone when u is not on it.
unsigned CWalkPaths::Distance(unsigned s, unsigned u) const
{
    const SState &a = m_state[s], &b = m_state[u];
    if (a.nIn != kNone) {
        if (b.nIn != kNone)
            return b.nIn <= a.nIn && a.nIn < b.nOut ? a.nDepth - b.nDepth : kNone;
        if (b.nCycle != a.nCycle)
            return kNone;
        return a.nDepth + 1 + Arc(a.nCycle, m_trees[a.nTree].nEntry, b.nDepth);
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
            if (d < m_state[s].nReach) {
                m_state[s].nReach = d;
                m_state[s].nReachEnd = u;
            }
        }
    };
    for (unsigned c = 0; c < m_cycles; ++c) {
        const SCycle &cycle = m_cycleRanges[c];
        const unsigned *pStates = pOrder + m_treeStates + cycle.nFirst;
        for (unsigned i = 0; i < cycle.nLength; ++i) {
            const unsigned s = pStates[i];
            m_state[s].nReach = cycle.nLength;
            m_state[s].nReachEnd = s;
            own(s);
        }
        for (unsigned k = 2 * cycle.nLength; k-- > 0;) {
            const unsigned s = pStates[k % cycle.nLength], n = pNext[s];
            if (m_state[n].nReach + 1 < m_state[s].nReach) {
                m_state[s].nReach = m_state[n].nReach + 1;
                m_state[s].nReachEnd = m_state[n].nReachEnd;
            }
        }
    }
    for (unsigned i = 0; i < m_treeStates; ++i) {
        const unsigned s = pOrder[i], n = pNext[s];
        m_state[s].nReach = n == kNone ? 1 : m_state[n].nReach + 1;
        m_state[s].nReachEnd = n == kNone ? kNone : m_state[n].nReachEnd;
        own(s);
    }
}

// The counts of the first strips, in which every triangle is a head: each
// state weighs 1, added at its preorder number and taken off at its
// subtree's end; then each tree's Fenwick tree is built over these, in
// preorder.
void CWalkPaths::CountAllHeads(const unsigned *pOrder)
{
    for (unsigned c = 0; c < m_cycles; ++c)
        for (unsigned k = 1; k <= m_cycleRanges[c].nLength; ++k)
            m_cyclePlaceStart[m_cycleRanges[c].nFirst + k - 1] = int(k & -k);
    memset(m_treeStart, 0, m_treeStates * sizeof(int));
    memset(m_cycleStart, 0, m_cycles * sizeof(int));
    for (unsigned s = 0; s < m_states; ++s) {
        const SState &st = m_state[s];
        if (st.nIn == kNone) {
            ++m_cycleStart[st.nCycle];
            continue;
        }
        ++m_treeStart[st.nIn];
        if (st.nOut < m_trees[st.nTree].nEnd)
            --m_treeStart[st.nOut];
    }
    for (unsigned i = 0; i < m_treeStates; ++i) {
        const SState &st = m_state[pOrder[i]];
        const STree &tree = m_trees[st.nTree];
        unsigned j = st.nIn - tree.nRoot + 1;
        unsigned k = j + (j & -j);
        if (k <= tree.nEnd - tree.nRoot)
            m_treeStart[tree.nRoot + k - 1] += m_treeStart[st.nIn];
    }
}

CHeadCounts::~CHeadCounts()
{
    free(m_tree);
    free(m_treeHeads);
    free(m_cycleHeads);
    free(m_cyclePlaces);
}

bool CHeadCounts::Allocate()
{
    m_tree = AllocArray<int>(m_paths.m_treeStates);
    m_treeHeads = AllocArray<int>(m_paths.m_treeCount);
    m_cycleHeads = AllocArray<int>(m_paths.m_cycles);
    m_cyclePlaces = AllocArray<int>(m_paths.m_cycleStates);
    return m_tree && m_treeHeads && m_cycleHeads && m_cyclePlaces;
}

void CHeadCounts::SetAllHeads()
{
    memcpy(m_tree, m_paths.m_treeStart, m_paths.m_treeStates * sizeof(int));
    memcpy(m_cycleHeads, m_paths.m_cycleStart, m_paths.m_cycles * sizeof(int));
    memcpy(m_cyclePlaces, m_paths.m_cyclePlaceStart, m_paths.m_cycleStates * sizeof(int));
    for (unsigned t = 0; t < m_paths.m_treeCount; ++t)
        m_treeHeads[t] = int(m_paths.m_trees[t].nEnd - m_paths.m_trees[t].nRoot);
}

void CHeadCounts::CopyFrom(const CHeadCounts &sOther)
{
    memcpy(m_tree, sOther.m_tree, m_paths.m_treeStates * sizeof(int));
    memcpy(m_treeHeads, sOther.m_treeHeads, m_paths.m_treeCount * sizeof(int));
    memcpy(m_cycleHeads, sOther.m_cycleHeads, m_paths.m_cycles * sizeof(int));
    memcpy(m_cyclePlaces, sOther.m_cyclePlaces, m_paths.m_cycleStates * sizeof(int));
}

// Adds nDelta at preorder number nAt of the tree of st.
void CHeadCounts::Add(const SState &st, unsigned nAt, int nDelta)
{
    const CWalkPaths::STree &tree = m_paths.m_trees[st.nTree];
    const unsigned nSize = tree.nEnd - tree.nRoot;
    for (unsigned k = nAt - tree.nRoot + 1; k <= nSize; k += k & -k)
        m_tree[tree.nRoot + k - 1] += nDelta;
}

// Triangle x has become a strip head (nDelta 1) or stopped being one (-1).
void CHeadCounts::AddHead(unsigned x, int nDelta)
{
    for (unsigned s = 6 * x; s < 6 * x + 6; ++s) {
        const SState &st = m_paths.m_state[s];
        if (st.nIn == kNone) {
            m_cycleHeads[st.nCycle] += nDelta;
            const CWalkPaths::SCycle &cycle = m_paths.m_cycleRanges[st.nCycle];
            for (unsigned k = st.nDepth - cycle.nFirst + 1; k <= cycle.nLength; k += k & -k)
                m_cyclePlaces[cycle.nFirst + k - 1] += nDelta;
            continue;
        }
        m_treeHeads[st.nTree] += nDelta;
        Add(st, st.nIn, nDelta);
        if (st.nOut < m_paths.m_trees[st.nTree].nEnd)
            Add(st, st.nOut, -nDelta);
    }
}

// The heads on the tree path from st to its root.
int CHeadCounts::OnTreePath(const SState &st) const
{
    int n = 0;
    for (unsigned nRoot = m_paths.m_trees[st.nTree].nRoot, k = st.nIn - nRoot + 1; k > 0; k -= k & -k)
        n += m_tree[nRoot + k - 1];
    return n;
}

// The heads of a cycle from place nFrom up to place nTo, going round; all of
// them when the two are the same.
int CHeadCounts::OnArc(unsigned nCycle, unsigned nFrom, unsigned nTo) const
{
    const CWalkPaths::SCycle &cycle = m_paths.m_cycleRanges[nCycle];
    auto before = [&](unsigned nPlace) {
        int n = 0;
        for (unsigned k = nPlace - cycle.nFirst; k > 0; k -= k & -k)
            n += m_cyclePlaces[cycle.nFirst + k - 1];
        return n;
    };
    const int n = before(nTo) - before(nFrom);
    return nTo > nFrom ? n : n + m_cycleHeads[nCycle];
}

// The heads on the path from s up to state nEnd, which lies ahead of it (all
// of a cycle when the two are the same; nEnd kNone: the whole path, which
// then runs into no cycle).
unsigned CHeadCounts::HeadsUpTo(unsigned s, unsigned nEnd) const
{
    const SState &st = m_paths.m_state[s];
    if (st.nIn == kNone)
        return unsigned(OnArc(st.nCycle, st.nDepth, m_paths.m_state[nEnd].nDepth));
    int n = OnTreePath(st);
    if (nEnd != kNone) {
        const SState &end = m_paths.m_state[nEnd];
        if (end.nIn != kNone)
            n -= OnTreePath(end);
        else if (end.nDepth != m_paths.m_trees[st.nTree].nEntry)
            n += OnArc(st.nCycle, m_paths.m_trees[st.nTree].nEntry, end.nDepth);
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

CStepSums::~CStepSums()
{
    free(m_step);
    free(m_latest);
    free(m_block);
    free(m_stale);
}

bool CStepSums::Allocate()
{
    const unsigned nPlaces = m_paths.Places();
    m_blocks = nPlaces / kBlock + 1;
    m_step = AllocArray<int>(nPlaces);
    m_latest = AllocArray<int>(nPlaces);
    m_block = AllocArray<SSums>(m_blocks);
    m_stale = AllocArray<bool>(m_blocks);
    if (!m_step || !m_latest || !m_block || !m_stale)
        return false;
    for (unsigned i = 0; i < nPlaces; ++i)
        m_step[i] = 0, m_latest[i] = INT_MIN;
    for (unsigned b = 0; b < m_blocks; ++b)
        m_stale[b] = true;
    return true;
}

void CStepSums::CopyFrom(const CStepSums &sOther)
{
    memcpy(m_step, sOther.m_step, m_paths.Places() * sizeof(int));
    memcpy(m_latest, sOther.m_latest, m_paths.Places() * sizeof(int));
    memcpy(m_block, sOther.m_block, m_blocks * sizeof(SSums));
    memcpy(m_stale, sOther.m_stale, m_blocks * sizeof(bool));
}

void CStepSums::Set(unsigned nPlace, int nStep, int nLatest)
{
    if (m_step[nPlace] == nStep && m_latest[nPlace] == nLatest)
        return;
    m_step[nPlace] = nStep;
    m_latest[nPlace] = nLatest;
    m_stale[nPlace / kBlock] = true;
}

const CStepSums::SSums &CStepSums::Block(unsigned b) const
{
    SSums &sums = m_block[b];
    if (m_stale[b]) {
        m_stale[b] = false;
        sums = SSums{ 0, INT_MAX, INT_MIN };
        const unsigned nEnd = std::min((b + 1) * kBlock, m_paths.Places());
        for (unsigned i = b * kBlock; i < nEnd; ++i) {
            sums.nSum += m_step[i];
            sums.nLowest = std::min(sums.nLowest, sums.nSum);
            sums.nLatest = std::max(sums.nLatest, m_latest[i]);
        }
    }
    return sums;
}

unsigned CStepSums::FirstAtMost(unsigned nFrom, unsigned nTo, int &nCount, int nThreshold) const
{
    for (unsigned i = nFrom; i < nTo;) {
        const SSums &sums = Block(i / kBlock);
        if (i % kBlock == 0 && i + kBlock <= nTo) {
            if (nCount + sums.nLowest > nThreshold) {
                nCount += sums.nSum;
                i += kBlock;
                continue;
            }
        }
        for (const unsigned nStop = std::min(nTo, (i / kBlock + 1) * kBlock); i < nStop; ++i) {
            nCount += m_step[i];
            if (nCount <= nThreshold)
                return i;
        }
    }
    return kNone;
}

unsigned CStepSums::FirstLatestFrom(unsigned nFrom, unsigned nTo, int nStart) const
{
    for (unsigned i = nFrom; i < nTo;) {
        if (Block(i / kBlock).nLatest < nStart && i % kBlock == 0 && i + kBlock <= nTo) {
            i += kBlock;
            continue;
        }
        for (const unsigned nStop = std::min(nTo, (i / kBlock + 1) * kBlock); i < nStop; ++i)
            if (m_latest[i] >= nStart)
                return i;
    }
    return kNone;
}

} // namespace ZorTStrip
