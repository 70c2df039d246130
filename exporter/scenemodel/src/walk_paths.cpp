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
    free(m_lines);
    free(m_where);
    free(m_placeState);
    free(m_nextPlace);
    free(m_try);
    free(m_kind);
    free(m_turn);
}

bool CWalkPaths::Build(const STriangle *pTri, unsigned nTriangles)
{
    // Places and the latest encounters are counted in ints.
    if (nTriangles > (INT_MAX - 1) / 6)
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
    if (bOk) {
        FindNearLatest(pTri);
        bOk = FindRings(pTri, nTriangles);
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

// The cycles first, each in path order as they lie in pOrder; then the
// chains, each from a tree state that not exactly one state leads into,
// along the path while the next state is a tree state that only it leads
// into.
bool CWalkPaths::LayLines(const unsigned *pNext, const unsigned *pOrder)
{
    unsigned *pCount = static_cast<unsigned *>(ZorTCallocArray(m_states, sizeof(unsigned)));
    m_where = AllocArray<SWhere>(m_states);
    m_placeState = AllocArray<unsigned>(m_states);
    m_nextPlace = AllocArray<unsigned>(m_states);
    m_try = AllocArray<STry>(m_states / 2);
    bool bOk = pCount && m_where && m_placeState && m_nextPlace && m_try;
    unsigned nLines = m_cycles;
    if (bOk) {
        for (unsigned s = 0; s < m_states; ++s)
            if (pNext[s] != kNone)
                ++pCount[pNext[s]];
        for (unsigned s = 0; s < m_states; ++s)
            nLines += m_state[s].nIn != kNone && pCount[s] != 1;
        m_lines = AllocArray<SLine>(nLines);
        bOk = m_lines;
    }
    if (bOk) {
        unsigned nPlace = 0, nLine = 0;
        auto place = [&](unsigned s) {
            const unsigned n = pNext[s], n2 = n == kNone ? kNone : pNext[n];
            m_where[s] = SWhere{ nLine, nPlace, { kNone, kNone }, { 0, 0, 0 } };
            if (s & 1)
                m_try[s / 2] = STry{
                    nLine, nPlace, m_state[s].nReach, { n == kNone ? kNone : n / 6, n2 == kNone ? kNone : n2 / 6 }
                };
            m_placeState[nPlace++] = s;
        };
        for (; nLine < m_cycles; ++nLine) {
            const SCycle &cycle = m_cycleRanges[nLine];
            m_lines[nLine] = SLine{ nPlace, cycle.nLength, true };
            for (unsigned k = 0; k < cycle.nLength; ++k)
                place(pOrder[m_treeStates + cycle.nFirst + k]);
        }
        for (unsigned s = 0; s < m_states; ++s) {
            if (m_state[s].nIn == kNone || pCount[s] == 1)
                continue;
            const unsigned nFirst = nPlace;
            for (unsigned x = s;; x = pNext[x]) {
                place(x);
                const unsigned n = pNext[x];
                if (n == kNone || m_state[n].nIn == kNone || pCount[n] != 1)
                    break;
            }
            m_lines[nLine++] = SLine{ nFirst, nPlace - nFirst, false };
        }
        for (unsigned s = 0; s < m_states; ++s) {
            m_nextPlace[m_where[s].nPlace] = pNext[s] == kNone ? kNone : m_where[pNext[s]].nPlace;
            m_longestReach = std::max(m_longestReach, m_state[s].nReach);
        }
        // The triangles before each place: on a cycle round its end (on one
        // long enough), on a chain none before its beginning.
        for (unsigned s = 0; s < m_states; ++s) {
            SWhere &where = m_where[s];
            const SLine &line = m_lines[where.nLine];
            for (unsigned nBack = 1; nBack <= 2; ++nBack) {
                const unsigned nAt = where.nPlace - line.nFirst;
                const unsigned nBefore = nAt >= nBack                       ? where.nPlace - nBack
                                         : line.bCycle && line.nLength >= 3 ? where.nPlace + line.nLength - nBack
                                                                            : kNone;
                where.anBefore[nBack - 1] = nBefore == kNone ? kNone : m_placeState[nBefore] / 6;
            }
        }
    }
    free(pCount);
    return bOk;
}

void CWalkPaths::FindNearLatest(const STriangle *pTri)
{
    for (unsigned s = 0; s < m_states; ++s) {
        SWhere &where = m_where[s];
        const SLine &line = m_lines[where.nLine];
        for (unsigned e = 0; e < 3; ++e) {
            const unsigned y = pTri[s / 6].anNeighbour[e];
            int nLatest = CLineBounds::kNoLatest;
            for (unsigned u = 6 * y; y != kNone && y != where.anBefore[0] && y != where.anBefore[1] && u < 6 * y + 6;
                 ++u) {
                if (m_where[u].nLine != where.nLine)
                    continue;
                const unsigned q = m_where[u].nPlace;
                const unsigned nBack = q < where.nPlace ? where.nPlace - q
                                       : line.bCycle    ? where.nPlace + line.nLength - q
                                                        : 0;
                if (nBack >= 3)
                    nLatest = std::max(nLatest, int(where.nPlace) - int(nBack));
            }
            where.anNearLatest[e] = nLatest;
        }
    }
}

// The rings of a kind are found among the cycles through the first
// triangle of its first ring: those of its length whose triangles all lie
// on that ring. pOn holds per triangle the cycle (plus one) that last marked
// it as its own, pAt its place on the first ring of a kind. The rings of a
// kind give each triangle the same two neighbours when every two triangles
// one after the other on each of them lie side by side on the first; then
// there are two of them at most, the ring and the ring turned round, and
// the parities of a triangle's states on the two differ for every triangle
// or for none (the parity turns at every step round a ring).
bool CWalkPaths::FindRings(const STriangle *pTri, unsigned nTriangles)
{
    m_kind = AllocArray<unsigned>(m_cycles);
    m_turn = AllocArray<STurn>(m_cycles);
    unsigned *pOn = static_cast<unsigned *>(ZorTCallocArray(nTriangles, sizeof(unsigned)));
    unsigned *pAt = AllocArray<unsigned>(nTriangles);
    if (((!m_kind || !m_turn) && m_cycles != 0) || !pOn || !pAt) {
        free(pOn);
        free(pAt);
        return false;
    }
    auto triangles = [this](unsigned c, auto visit) {
        const SLine &line = m_lines[c];
        for (unsigned p = line.nFirst; p < line.nFirst + line.nLength; ++p)
            visit(m_placeState[p] / 6);
    };
    // Not yet of a kind: c itself.
    for (unsigned c = 0; c < m_cycles; ++c) {
        bool bRing = true;
        triangles(c, [&](unsigned y) {
            const unsigned *n = pTri[y].anNeighbour;
            bRing &= pOn[y] != c + 1 && n[0] != n[1] && n[1] != n[2] && n[2] != n[0];
            pOn[y] = c + 1;
        });
        m_kind[c] = bRing ? c : kNone;
    }
    for (unsigned c = 0; c < m_cycles; ++c) {
        if (m_kind[c] != c)
            continue;
        const unsigned nLength = m_lines[c].nLength;
        unsigned k = 0;
        triangles(c, [&](unsigned y) {
            pOn[y] = c + 1;
            pAt[y] = k++;
        });
        STurn &turn = m_turn[c];
        turn = STurn{ nLength >= 3, false };
        const unsigned s0 = m_placeState[m_lines[c].nFirst], y0 = s0 / 6;
        for (unsigned u = 6 * y0; u < 6 * y0 + 6; ++u) {
            const unsigned d = m_where[u].nLine;
            if (d <= c || d >= m_cycles || m_kind[d] != d || m_lines[d].nLength != nLength)
                continue;
            bool bSame = true;
            triangles(d, [&](unsigned y) { bSame &= pOn[y] == c + 1; });
            if (!bSame)
                continue;
            m_kind[d] = c;
            turn.bParity = (s0 ^ u) & 1;
            unsigned nLast = m_placeState[m_lines[d].nFirst + nLength - 1] / 6;
            triangles(d, [&](unsigned y) {
                const unsigned nApart = pAt[y] > pAt[nLast] ? pAt[y] - pAt[nLast] : pAt[nLast] - pAt[y];
                turn.bSame &= nApart == 1 || nApart == nLength - 1;
                nLast = y;
            });
        }
    }
    free(pOn);
    free(pAt);
    return true;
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

CLineBounds::~CLineBounds()
{
    free(m_step);
    free(m_latest);
    for (unsigned nLevel = 0; nLevel < kMaxLevels; ++nLevel)
        free(m_nodes[nLevel]);
}

// Every level is laid out for whole nodes: the places and nodes after the
// last ones count as steps of 0 without encounters, which change no sum.
// A query goes along a walk's reach; nodes longer than the longest reach
// are never asked, so the levels end below them.
bool CLineBounds::Allocate()
{
    m_count[0] = m_paths.Places();
    bool bOk = true;
    while (bOk && m_levels < kMaxLevels &&
           (m_levels == 0 ||
            (m_count[m_levels] > 1 && (uint64_t(1) << (kFanBits * (m_levels + 1))) <= m_paths.LongestReach()))) {
        const unsigned nCount = (m_count[m_levels] + kFan - 1) >> kFanBits;
        m_nodes[m_levels] = AllocArray<SNode>(size_t(nCount) << kFanBits);
        m_count[++m_levels] = nCount;
        bOk = m_nodes[m_levels - 1];
        for (size_t k = 0; bOk && k < size_t(nCount) << kFanBits; ++k)
            m_nodes[m_levels - 1][k] = SNode{ 0, 0, kNoLatest };
    }
    const size_t nPlaces = size_t(m_count[1]) << kFanBits;
    m_step = static_cast<int8_t *>(ZorTCallocArray(nPlaces, sizeof(int8_t)));
    m_latest = AllocArray<int>(nPlaces);
    bOk = bOk && m_step && m_latest;
    for (size_t k = 0; bOk && k < nPlaces; ++k)
        m_latest[k] = kNoLatest;
    return bOk;
}

// Node nNode of level nLevel from its children; false when it stays as it
// was.
bool CLineBounds::Sum(unsigned nLevel, unsigned nNode)
{
    const unsigned k = nNode << kFanBits;
    SNode sum;
    if (nLevel == 1) {
        const int8_t *pStep = m_step + k;
        const int *pLatest = m_latest + k;
        const int n1 = pStep[0], n2 = n1 + pStep[1], n3 = n2 + pStep[2], n4 = n3 + pStep[3];
        sum = SNode{ n4, std::min(std::min(n1, n2), std::min(n3, n4)),
                     std::max(std::max(pLatest[0], pLatest[1]), std::max(pLatest[2], pLatest[3])) };
    } else {
        const SNode *c = m_nodes[nLevel - 2] + k;
        const int n1 = c[0].nSum, n2 = n1 + c[1].nSum, n3 = n2 + c[2].nSum;
        sum = SNode{ n3 + c[3].nSum,
                     std::min(std::min(c[0].nLeast, n1 + c[1].nLeast), std::min(n2 + c[2].nLeast, n3 + c[3].nLeast)),
                     std::max(std::max(c[0].nLatest, c[1].nLatest), std::max(c[2].nLatest, c[3].nLatest)) };
    }
    SNode &node = m_nodes[nLevel - 1][nNode];
    const bool bChanged = node.nSum != sum.nSum || node.nLeast != sum.nLeast || node.nLatest != sum.nLatest;
    node = sum;
    return bChanged;
}

void CLineBounds::Build()
{
    for (unsigned nLevel = 1; nLevel <= m_levels; ++nLevel)
        for (unsigned nNode = 0; nNode < m_count[nLevel]; ++nNode)
            Sum(nLevel, nNode);
}

// Level by level, and only as far up as nodes change. A node with two
// changed children is summed twice, the second time at hand and without a
// change, so it goes up once.
void CLineBounds::Update(unsigned *pNodes, unsigned nCount)
{
    for (unsigned nLevel = 1; nLevel <= m_levels && nCount; ++nLevel) {
        unsigned nKept = 0;
        for (unsigned i = 0; i < nCount; ++i) {
            const unsigned nNode = pNodes[i] >> kFanBits;
            if (Sum(nLevel, nNode))
                pNodes[nKept++] = nNode;
        }
        nCount = nKept;
    }
}

// Each span as whole nodes from left to right, each the largest that
// begins where the last ended, ends by the span's end and holds no
// encounter; a place with an encounter counts -1. The count falls by one a
// place at most, so once it stands further above the threshold than places
// are left, it cannot come down.
bool CLineBounds::ComesDown(const SSpan *pSpans, unsigned nSpans, int nCount, int nThreshold) const
{
    int n = nCount, nLater = 0;
    for (unsigned k = 0; k < nSpans; ++k)
        nLater += int(pSpans[k].nTo - pSpans[k].nFrom);
    for (const SSpan *pSpan = pSpans; pSpan < pSpans + nSpans; ++pSpan) {
        const unsigned nTo = pSpan->nTo;
        const int nStart = pSpan->nStart;
        nLater -= int(nTo - pSpan->nFrom);
        for (unsigned i = pSpan->nFrom; i < nTo;) {
            if (n - nThreshold > int(nTo - i) + nLater)
                return false;
            const unsigned nAligned = i == 0 ? kMaxLevels : unsigned(__builtin_ctz(i)) / kFanBits;
            const unsigned nFits = unsigned(31 - __builtin_clz(nTo - i)) / kFanBits;
            unsigned nLevel = std::min(std::min(nAligned, nFits), m_levels);
            while (nLevel > 0 && m_nodes[nLevel - 1][i >> (kFanBits * nLevel)].nLatest >= nStart)
                --nLevel;
            if (nLevel == 0) {
                n += m_latest[i] >= nStart ? -1 : m_step[i];
                ++i;
                if (n <= nThreshold)
                    return true;
                continue;
            }
            const SNode &node = m_nodes[nLevel - 1][i >> (kFanBits * nLevel)];
            if (n + node.nLeast <= nThreshold)
                return true;
            n += node.nSum;
            i += 1u << (kFanBits * nLevel);
        }
    }
    return false;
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
