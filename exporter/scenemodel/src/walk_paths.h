// The stripper's mesh triangles and its walk forest: the paths that walks
// over the triangle adjacency take, and the strip heads counted on them.
#ifndef SCENEMODEL_WALK_PATHS_H
#define SCENEMODEL_WALK_PATHS_H

#include "mesh_internal.h"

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

// A triangle of the mesh, the same for every attempt.
struct STriangle {
    uint16_t v[3];
    unsigned anNeighbour[3]; // across edge 0 (v0-v1), 1 (v1-v2), 2 (v2-v0)
    unsigned anFirstStep[3]; // walk state after a first step across each edge; kNone
    // Where those states lie: their tree's root (kNone on a cycle) and cycle
    // (kNone when none), for the quick bound of the first step.
    unsigned anFirstTree[3];
    unsigned anFirstCycle[3];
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
//
// For the exact count of a try the states are also laid out on lines: each
// cycle is one, in path order, and the tree states form chains, each state
// followed by its successor as long as that is a tree state with no other
// state leading into it. A walk whose reach lies on one line takes the
// triangles of consecutive places (see CStepSums).
class CWalkPaths {
public:
    struct SLine {
        unsigned nFirst;
        unsigned nLength;
        bool bCycle;
    };

    ~CWalkPaths();
    bool Build(const STriangle *pTri, unsigned nTriangles);
    unsigned ReachOf(unsigned s) const { return m_state[s].nReach; }
    unsigned ReachEndOf(unsigned s) const { return m_state[s].nReachEnd; }
    bool IsWithin(unsigned x, unsigned s, unsigned nSteps) const;
    unsigned TreeOf(unsigned s) const { return m_state[s].nIn == kNone ? kNone : m_state[s].nTree; }
    unsigned CycleOf(unsigned s) const { return m_state[s].nCycle; }

    static unsigned State(unsigned x, unsigned e, bool bParity) { return 6 * x + 2 * e + bParity; }

    unsigned Places() const { return m_states; }
    unsigned PlaceOf(unsigned s) const { return m_place[s]; }
    unsigned StateAt(unsigned nPlace) const { return m_placeState[nPlace]; }
    const SLine &LineOf(unsigned s) const { return m_lines[m_lineOf[s]]; }
    unsigned LineNumberOf(unsigned s) const { return m_lineOf[s]; }
    // The triangle of the place k = 1 or 2 places before s's on its line;
    // kNone before a chain's beginning.
    unsigned TriangleBefore(unsigned s, unsigned k) const { return m_before[2 * s + k - 1]; }
    // Whether a walk from s stays on s's line for all its reach.
    bool ReachOnLine(unsigned s) const
    {
        const SLine &line = LineOf(s);
        return line.bCycle || m_place[s] + m_state[s].nReach <= line.nFirst + line.nLength;
    }
    // Steps along the line from place nFrom back to place nTo, both on
    // line; 0 when nTo does not lie behind (on a chain, at or after nFrom).
    static unsigned Behind(const SLine &line, unsigned nFrom, unsigned nTo)
    {
        if (line.bCycle)
            return nTo <= nFrom ? nFrom - nTo : nFrom + line.nLength - nTo;
        return nTo < nFrom ? nFrom - nTo : 0;
    }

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

    unsigned m_states = 0;
    unsigned m_treeStates = 0;
    unsigned m_treeCount = 0;
    unsigned m_cycles = 0;
    unsigned m_cycleStates = 0;
    SState *m_state = nullptr;
    STree *m_trees = nullptr;
    SCycle *m_cycleRanges = nullptr;
    // The counts when every triangle is a strip of its own: by preorder
    // number the trees' Fenwick trees, per cycle its heads, and by place the
    // cycles' Fenwick trees.
    int *m_treeStart = nullptr;
    int *m_cycleStart = nullptr;
    int *m_cyclePlaceStart = nullptr;
    unsigned *m_place = nullptr;      // by state: its place on the lines
    unsigned *m_placeState = nullptr; // by place: the state there
    unsigned *m_lineOf = nullptr;     // by state
    unsigned *m_before = nullptr;     // by state, two each (TriangleBefore)
    SLine *m_lines = nullptr;
};

// Two sums over the places of the lines, kept by one attempt as its strips
// change, each place holding a value of the state there:
// - its step: how taking the state's triangle changes the strip count when
//   the walk has taken the triangles of the two places before it and no
//   other of those its change depends on;
// - its latest start: the place minus the steps back to the nearest place
//   of a triangle that its change depends on, other than those two (INT_MIN
//   when there is none); a walk that starts at or before the latest start
//   has taken that triangle, and its step there must be worked out in full.
// The places are summed in blocks, so that a query (where along a range
// the running count first comes down to a threshold; the first place of a
// range whose latest start is at or after a given place) goes a block at a
// time, and only into the blocks where the answer lies.
class CStepSums {
public:
    explicit CStepSums(const CWalkPaths &sPaths) : m_paths(sPaths) {}
    ~CStepSums();
    bool Allocate();
    void CopyFrom(const CStepSums &sOther);
    // Sets the values of a place; its block's sums are worked out again when
    // a query comes to them.
    void Set(unsigned nPlace, int nStep, int nLatest);
    // The first place of [nFrom, nTo) at which nCount plus the steps from
    // nFrom up to and including it is at most nThreshold, nCount then the
    // count there; kNone when none is, nCount then plus all the steps.
    unsigned FirstAtMost(unsigned nFrom, unsigned nTo, int &nCount, int nThreshold) const;
    // The first place of [nFrom, nTo) whose latest start is at least nStart;
    // kNone when none is.
    unsigned FirstLatestFrom(unsigned nFrom, unsigned nTo, int nStart) const;

private:
    // The places in blocks, each with the sums of its places; a block's
    // sums are worked out again when a query needs them after a change.
    static const unsigned kBlock = 64;
    struct SSums {
        int nSum;    // of the steps
        int nLowest; // the lowest sum of first steps
        int nLatest; // the greatest latest start
    };
    const SSums &Block(unsigned b) const;

    const CWalkPaths &m_paths;
    unsigned m_blocks = 0;
    int *m_step = nullptr;   // by place
    int *m_latest = nullptr; // by place
    mutable SSums *m_block = nullptr;
    mutable bool *m_stale = nullptr; // by block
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

} // namespace ZorTStrip

#endif
