// The stripper's mesh triangles and its walk forest: the paths that walks
// over the triangle adjacency take, and the strip heads counted on them.
//
// The stripper's own words:
// - try: one attempt at a new strip from a triangle across one of its
//   edges, with a threshold: it is kept when the strip count has come down
//   to the threshold, else given back (its links restored from the undo
//   log).
// - walk: the steps of a try, from each triangle to its neighbour across the
//   edge it is left by; each step takes a triangle out of its strip and
//   links it after the one before.
// - state: where a walk stands, (triangle, edge it leaves by, parity), six
//   to a triangle (CWalkPaths::State); each has one next state, so walks run
//   along paths of the walk forest.
// - place: a state's position once the paths are laid out one after
//   another: the states a walk goes through lie at consecutive places.
// - line: a run of places, one cycle or a chain of tree states.
// - cycle: a path that closes on itself, into which the trees of the forest
//   run.
// - ring: a cycle through each of its triangles once, no triangle of which
//   has one neighbour across two edges.
// - kind: the rings through the same triangles (mostly a ring and the ring
//   turned round), numbered by the first of them.
// - reach: how many steps a walk from a state can take before it comes to a
//   triangle it has taken; the walk ends there at the latest.
// - head: a triangle that begins a strip (it has no predecessor).
// - cut: a link taken apart: when a triangle leaves its strip the rest of
//   that strip may not begin with a triangle of false parity, which is cut
//   off its successor; and where a strip round a ring begins and ends.
// - turn: a strip round a ring made to begin elsewhere on it, or to run
//   round it the other way.
// - laid: a triangle's links are laid along a ring when they were set as
//   part of a strip round that ring; after a turn those away from the cuts
//   are laid along the new ring only when they are next read.
#ifndef SCENEMODEL_WALK_PATHS_H
#define SCENEMODEL_WALK_PATHS_H

#include "mesh_internal.h"

// The invariants that size the stripper's buffers (mesh_internal.h says where
// they are checked).
#define ZORT_STRIP_CHECK(bHolds) ZORT_CHECK("stripper", bHolds)

namespace ZorTStrip {

const unsigned kNone = 0xFFFFFFFFu;

inline unsigned NextEdge(unsigned e)
{
    return e == 2 ? 0 : e + 1;
}
inline unsigned PrevEdge(unsigned e)
{
    return e == 0 ? 2 : e - 1;
}

// A triangle's neighbours, the same for every attempt: what a walk reads at
// every step, on its own so that walks run over a dense array.
struct STriangle {
    unsigned anNeighbour[3]; // across edge 0 (v0-v1), 1 (v1-v2), 2 (v2-v0)
};

// Position of triangle t among q's neighbours.
inline unsigned Position(const STriangle *pTri, unsigned q, unsigned t)
{
    const unsigned *n = pTri[q].anNeighbour;
    return n[0] == t ? 0 : n[1] == t ? 1 : 2;
}

template <typename T> inline T *AllocArray(size_t n)
{
    return static_cast<T *>(ZorTMallocArray(n, sizeof(T)));
}

// The path of a walk depends on the mesh alone: the next triangle is the
// neighbour across the edge the walk leaves by, and the edge it leaves that
// one by follows from the edge it came in by and the parity. So each walk
// state (triangle, leaving edge, parity) has one successor, and every walk
// runs along a path of this graph: trees that grow towards the mesh border
// or into a cycle. A try brings the strip count down only by taking in whole
// strips, and each of them begins with a strip head on the path ahead; this
// forest counts the heads on the path ahead of any state, which bounds how
// far a try can still come down.
//
// A walk ends at the first triangle it comes back to, so from a state it
// reaches only the states before the first one whose triangle is already
// behind it on the path: its reach, which on a closed mesh is a short part of
// the path (a walk crosses itself once round the mesh), whereas the whole
// path runs into a cycle that may hold most of the mesh's heads. A walk
// ends where the reach of its first state ends, so only the heads up to
// there bound it, far more tightly than the heads ahead. Each state keeps
// the length of its reach and the state at which it ends.
//
// The heads are counted on the paths to the root with a Fenwick tree over
// each tree's preorder: a state's head is added over its subtree; and along
// each cycle with a Fenwick tree over its states in path order. The forest
// is the mesh's; the counts are an attempt's (CHeadCounts).
class CWalkPaths {
public:
    ~CWalkPaths();
    bool Build(const STriangle *pTri, unsigned nTriangles);
    unsigned ReachEndOf(unsigned s) const { return m_state[s].nReachEnd; }
    bool IsWithin(unsigned x, unsigned s, unsigned nSteps) const;
    unsigned TreeOf(unsigned s) const { return m_state[s].nIn == kNone ? kNone : m_state[s].nTree; }
    unsigned CycleOf(unsigned s) const { return m_state[s].nCycle; }

    static unsigned State(unsigned x, unsigned e, bool bParity) { return 6 * x + 2 * e + bParity; }

    // The lines: the paths laid out as places one after another, so that
    // the states a walk goes through are consecutive places of one line,
    // a cycle (which a walk goes round once at most) or a chain of tree
    // states (which a walk may leave at its end).
    struct SLine {
        unsigned nFirst; // its first place
        unsigned nLength;
        bool bCycle;
    };
    // Where a state lies, with what the bounds read of its path.
    struct SWhere {
        unsigned nLine;
        unsigned nPlace;
        unsigned anBefore[2]; // the triangles one and two places before; kNone before a chain's beginning
        // Per edge of the state's triangle, the latest place before this one,
        // three back at least, of a state of the neighbour across it, unless
        // that is one of the two triangles before (CLineBounds::kNoLatest).
        int anNearLatest[3];
    };
    const SWhere &WhereIs(unsigned s) const { return m_where[s]; }
    // What a try of the passes reads of the state it starts from, (x, e,
    // true): by 3 x + e, so that the three tries of a triangle read
    // neighbours.
    struct STry {
        unsigned nLine;
        unsigned nPlace;
        unsigned nReach;
        unsigned anAfter[2]; // the triangles one and two steps on; kNone where the path ends
    };
    const STry &TryOf(unsigned x, unsigned e) const { return m_try[3 * x + e]; }
    const SLine &Line(unsigned nLine) const { return m_lines[nLine]; }
    unsigned StateAt(unsigned nPlace) const { return m_placeState[nPlace]; }
    // The place of the state after the one at nPlace; kNone where the path
    // ends. Mostly the next place of the line.
    unsigned NextPlace(unsigned nPlace) const { return m_nextPlace[nPlace]; }
    unsigned Places() const { return m_states; }
    unsigned LongestReach() const { return m_longestReach; }

    // The rings: cycles that go through each of their triangles once, none
    // of which has one neighbour across two edges. A walk from a state of a
    // ring takes the ring's triangles, and no others, until it comes back
    // round; so does a walk round any ring of its kind, the rings through the
    // same triangles (mostly the ring and the ring turned round). A kind is
    // numbered by its first ring; kNone for a cycle that is no ring. The
    // cycles are lines 0 to Cycles() - 1.
    unsigned Cycles() const { return m_cycles; }
    unsigned KindOf(unsigned nLine) const { return nLine < m_cycles ? m_kind[nLine] : kNone; }
    // Whether every ring of a kind gives each of its triangles the same two
    // neighbours (bSame): then the kind is a ring and, where there is one,
    // the ring turned round, and a strip round one of them has the same
    // neighbours in it, but at the cut, as a strip round the other. Then
    // also a triangle's states on the two have opposite parities for every
    // triangle or for none (bParity), and the triangle at offset k on one
    // lies at offset -k on the other, round the length: every cycle begins
    // with its smallest state, so both begin with the same triangle.
    struct STurn {
        bool bSame;
        bool bParity;
    };
    const STurn &TurnOf(unsigned nKind) const { return m_turn[nKind]; }

private:
    friend class CHeadCounts;

    struct SState {
        unsigned nIn;    // preorder number in the trees; kNone on a cycle
        unsigned nOut;   // end of its subtree in preorder
        unsigned nTree;  // its tree
        unsigned nCycle; // its cycle, or the one its tree runs into, or kNone
        // Steps to its tree's root; on a cycle, its place in the cycles'
        // states in path order, each cycle after the other.
        unsigned nDepth;
        unsigned nReach;    // steps a walk from it can take at most
        unsigned nReachEnd; // the first state out of reach; kNone: the path ends first
    };
    // A tree's range of preorder numbers. There are few trees, so these
    // stay at hand.
    struct STree {
        unsigned nRoot;
        unsigned nEnd;
        unsigned nEntry; // place of the cycle state it runs into
    };
    // A cycle's range of places.
    struct SCycle {
        unsigned nFirst;
        unsigned nLength;
    };

    bool Number(const unsigned *pNext, unsigned *pOrder);
    unsigned Distance(unsigned s, unsigned u) const;
    unsigned Arc(unsigned nCycle, unsigned nFrom, unsigned nTo) const;
    void FindReach(const unsigned *pNext, const unsigned *pOrder);
    void CountAllHeads(const unsigned *pOrder);
    bool LayLines(const unsigned *pNext, const unsigned *pOrder);
    void FindNearLatest(const STriangle *pTri);
    bool FindRings(const STriangle *pTri, unsigned nTriangles);

    unsigned m_states = 0;
    unsigned m_treeStates = 0;
    unsigned m_treeCount = 0;
    unsigned m_cycles = 0;
    unsigned m_cycleStates = 0;
    unsigned m_longestReach = 0;
    SState *m_state = nullptr;
    STree *m_trees = nullptr;
    SCycle *m_cycleRanges = nullptr;
    // The counts when every triangle is a strip of its own: by preorder
    // number the trees' Fenwick trees, per cycle its heads, and by place the
    // cycles' Fenwick trees.
    int *m_treeStart = nullptr;
    int *m_cycleStart = nullptr;
    int *m_cyclePlaceStart = nullptr;
    SLine *m_lines = nullptr;
    SWhere *m_where = nullptr; // by state
    STry *m_try = nullptr;
    unsigned *m_placeState = nullptr; // by place
    unsigned *m_nextPlace = nullptr;  // by place
    unsigned *m_kind = nullptr;       // by cycle
    STurn *m_turn = nullptr;          // by kind
};

// The strip heads on the walk paths, as one attempt's strips stand.
class CHeadCounts {
public:
    explicit CHeadCounts(const CWalkPaths &sPaths) : m_paths(sPaths) {}
    ~CHeadCounts();
    bool Allocate();
    void SetAllHeads();
    void CopyFrom(const CHeadCounts &sOther);
    void AddHead(unsigned x, int nDelta);
    unsigned HeadsUpTo(unsigned s, unsigned nEnd) const;
    // At least HeadsUpTo(s, any end), at the cost of one or two reads: the heads of
    // s's whole tree and of its cycle. Most trees have none.
    unsigned HeadsAheadAtMost(unsigned s) const { return HeadsOn(m_paths.TreeOf(s), m_paths.CycleOf(s)); }
    unsigned HeadsOn(unsigned nTree, unsigned nCycle) const
    {
        return unsigned((nCycle == kNone ? 0 : m_cycleHeads[nCycle]) + (nTree == kNone ? 0 : m_treeHeads[nTree]));
    }

private:
    using SState = CWalkPaths::SState;
    void Add(const SState &st, unsigned nAt, int nDelta);
    int OnTreePath(const SState &st) const;
    int OnArc(unsigned nCycle, unsigned nFrom, unsigned nTo) const;

    const CWalkPaths &m_paths;
    int *m_tree = nullptr;
    int *m_treeHeads = nullptr; // per tree
    int *m_cycleHeads = nullptr;
    int *m_cyclePlaces = nullptr; // by place
};

// Lower bounds of the change of the strip count along the lines, as one
// attempt's strips stand: per place the least a walk's step there can change
// the count (given that the walk took the two places before it), and the
// latest place behind it of a neighbour in its strip of the place's triangle,
// whose taking could change that step (an encounter: such a step lowers the
// count by one at most). A walk from place nStart meets the encounter at a
// place if the latest lies at nStart or after it. The places are summed in
// a tree of fan-out 4, each node keeping the sum of its places, the least of
// the running sums over them, and the latest of their encounters; the tree
// ends at the level of the longest reach.
class CLineBounds {
public:
    static const int kNoLatest = -2147483647 - 1;

    explicit CLineBounds(const CWalkPaths &sPaths) : m_paths(sPaths) {}
    ~CLineBounds();
    bool Allocate();
    // Sets a place; Build then sums all places, Update those set since.
    void Set(unsigned nPlace, int nStep, int nLatest)
    {
        m_step[nPlace] = int8_t(nStep);
        m_latest[nPlace] = nLatest;
    }
    bool Same(unsigned nPlace, int nStep, int nLatest) const
    {
        return m_step[nPlace] == nStep && m_latest[nPlace] == nLatest;
    }
    void Build();
    // Sums the places again that Set has changed since the last time:
    // pPlaces, nCount of them (overwritten).
    void Update(unsigned *pPlaces, unsigned nCount);
    // Places [nFrom, nTo) of a walk from place nStart.
    struct SSpan {
        unsigned nFrom;
        unsigned nTo;
        int nStart;
    };
    // Whether a walk whose count stands at nCount can come down to
    // nThreshold over the places of spans, one after the other.
    bool ComesDown(const SSpan *pSpans, unsigned nSpans, int nCount, int nThreshold) const;

private:
    struct SNode {
        int nSum;
        int nLeast; // the least running sum over the places, the first one included
        int nLatest;
    };
    bool Sum(unsigned nLevel, unsigned nNode);

    const CWalkPaths &m_paths;
    int8_t *m_step = nullptr; // by place
    int *m_latest = nullptr;  // by place
    // The levels of the tree: level 0 the places, level k > 0 nodes of
    // kFan^k places each (m_nodes[k - 1]); per level its count.
    static const unsigned kFanBits = 2, kFan = 1u << kFanBits, kMaxLevels = 16;
    SNode *m_nodes[kMaxLevels] = {};
    unsigned m_count[kMaxLevels + 1] = {};
    unsigned m_levels = 0;
};

} // namespace ZorTStrip

#endif
