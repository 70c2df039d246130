// Vertex-cache geometry sort: reorders the triangles of an indexed list into
// blocks that each touch at most a given number of vertices and hold at most
// a given number of triangles, so that a small post-transform vertex cache is
// used well, then renumbers the vertices in order of first use.
#include "mesh_internal.h"

#include <algorithm>
#include <cstdlib>
#include <memory_resource>
#include <new>
#include <string.h>
#include <utility>
#include <vector>

#ifdef ZORT_MESH_CHECKS
EZorTSortFault g_eZorTSortFault = EZorTSortFaultNone;
#endif

// The sort's invariants: every triangle is emitted once, with its corners in
// their order; the free triangles counted per vertex and per edge, the
// vertices' lists and the large groups' sets agree with the emissions; a
// block grows within its limits and takes only triangles whose corners are
// its vertices; a growth kept for a seed holds no emitted triangle. Each is
// checked where it could break, at the cost of the step it watches
// (mesh_internal.h says in which builds).
#define ZORT_SORT_CHECK(bHolds) ZORT_CHECK("geometry sort", bHolds)

namespace {

using Group = std::vector<unsigned>;
// The arrays sized by the mesh, which come from one allocation per call (see
// CGeometrySort::m_arena).
template <typename T> using Array = std::pmr::vector<T>;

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
        m_words.assign((n + 63) / 64, 0);
        m_summary.assign((m_words.size() + 63) / 64, 0);
    }
    void Insert(unsigned p)
    {
        m_words[p / 64] |= Bit(p);
        m_summary[p / 4096] |= Bit(p / 64);
    }
    bool Contains(unsigned p) const { return (m_words[p / 64] >> (p % 64)) & 1; }
    void Erase(unsigned p)
    {
        if (!(m_words[p / 64] &= ~Bit(p)))
            m_summary[p / 4096] &= ~Bit(p / 64);
    }
    // The first member at p or after it, or kNone.
    unsigned Next(unsigned p) const
    {
        size_t w = p / 64;
        if (w >= m_words.size())
            return kNone;
        if (uint64_t m = m_words[w] & (~uint64_t(0) << (p % 64)))
            return unsigned(64 * w + Lowest(m));
        ++w;
        for (size_t s = w / 64; s < m_summary.size(); ++s) {
            uint64_t m = m_summary[s];
            if (s == w / 64)
                m &= w % 64 ? ~uint64_t(0) << (w % 64) : ~uint64_t(0);
            if (m) {
                size_t nWord = 64 * s + Lowest(m);
                return unsigned(64 * nWord + Lowest(m_words[nWord]));
            }
        }
        return kNone;
    }
    // The last member before p, or kNone.
    unsigned Previous(unsigned p) const
    {
        if (p == 0)
            return kNone;
        const size_t w = (p - 1) / 64;
        if (uint64_t m = m_words[w] & (~uint64_t(0) >> (63 - (p - 1) % 64)))
            return unsigned(64 * w + Highest(m));
        for (size_t s = w / 64 + 1; s-- > 0;) {
            uint64_t m = m_summary[s];
            if (s == w / 64)
                m &= (uint64_t(1) << (w % 64)) - 1;
            if (m) {
                const size_t nWord = 64 * s + Highest(m);
                return unsigned(64 * nWord + Highest(m_words[nWord]));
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
    static unsigned Highest(uint64_t m)
    {
        return m >> 32 ? 63 - unsigned(__builtin_clz(uint32_t(m >> 32))) : 31 - unsigned(__builtin_clz(uint32_t(m)));
    }

    std::vector<uint64_t> m_words;
    std::vector<uint64_t> m_summary;
};

// A group of at least the vertex limit. Its vertices keep their group order
// while blocks are split off it: a vertex that leaves the group only drops
// out of the sets, which hold by position the vertices still in it that have
// exactly one free triangle, and those that have any.
// Blocks are made by trying the one-triangle vertices in position order
// while keeping the best growth; as the vertices and their growths change
// only where blocks are emitted, a trying that starts with no best kept
// notes at each vertex the best so far (m_bestAt), and the next one resumes
// after the first m_scanned runs of 64 positions, where nothing has changed
// since.
struct SLargeGroup {
    Group m_order;
    unsigned m_count = 0;
    CPositionSet m_single;
    CPositionSet m_live;
    std::vector<unsigned> m_bestAt;
    unsigned m_scanned = 0;

    // A change at position p.
    void Touch(unsigned p) { m_scanned = std::min(m_scanned, p / 64); }
};

// What blocks and candidates are compared by.
struct SScore {
    unsigned nTriangles;
    unsigned nVertices;
    int nEdges;
};

// A triangle of a vertex's list with its two other corners and the edge
// between them, so that a walk round the vertex need not look the
// triangle's corners up.
struct SEntry {
    unsigned nTriangle;
    uint16_t nOther[2];
    unsigned nEdge;
};

// Triangles and vertices of one block or candidate.
struct SBlock {
    std::vector<unsigned> m_vertices;
    std::vector<unsigned> m_triangles;

    void Clear()
    {
        m_vertices.clear();
        m_triangles.clear();
    }
    bool Empty() const { return m_vertices.empty(); }
};

class CGeometrySort {
public:
    CGeometrySort(const uint16_t *pIndices, unsigned nVertices, unsigned nTriangles, unsigned nVertexLimit,
                  unsigned nTriangleLimit)
        : m_arena(ArenaSize(nVertices, nTriangles)), m_indices(pIndices), m_vertexCount(nVertices),
          m_triangleCount(nTriangles), m_vertexLimit(nVertexLimit), m_triangleLimit(nTriangleLimit)
    {
    }

    void BuildAdjacency();
    void Reorder(uint16_t *pIndices, ZorTBlockObserver pObserver, void *pContext);

private:
    // An edge: its free triangles (the sides naming it); the triangles on it
    // of the block or candidate being scored, counted in the scoring of its
    // stamp; and the triangles on its closing list in the growth under way (0
    // when it has none there), which a step reads for every candidate of two
    // new vertices.
    struct SEdge {
        unsigned nFree = 0;
        unsigned nStamp = 0;
        unsigned nCount = 0;
        unsigned nClosing = 0;
    };
    // A candidate's score, and whether the vertex room allows it.
    struct SCandidate {
        SScore sScore{};
        bool bExists = false;
    };
    // While a block grows, per vertex outside it: the free triangles outside
    // the block whose corners are that vertex and block vertices; per edge
    // between two vertices outside it: those whose corners are the edge's
    // ends and block vertices. They are the triangles that a candidate with
    // those new vertices closes: a candidate with new vertex w closes those
    // of w, one with new vertices v and w those of v, of w and of the edge
    // v-w. Each is a list through m_nextClosing from nFirst (kNone: empty), of
    // nCount triangles. The vertices' lists are m_closing by vertex, each
    // holding in the growth of its stamp (empty in any other), with a block
    // vertex's place in the order in which the vertices joined the block
    // (nJoined). The edges' are those of the growth in m_closingEdge, in the
    // order they were made (m_closingEdges of them), each found through its
    // edge's slot (m_edgeSlot), which holds its place when that list is the
    // edge's (any other value is left from an earlier growth). The edge
    // score of a list's candidate is kept once found (bScored), for an edge
    // with the counts of its ends' lists then (anScoredEnds, smaller end
    // first).
    struct SClosing {
        unsigned nStamp = 0;
        unsigned nCount = 0;
        unsigned nFirst = kNone;
        unsigned nJoined = kNone;
        int nEdgeScore = 0;
        bool bScored = false;
    };
    struct SEdgeClosing : SClosing {
        unsigned nEdge = 0;
        unsigned anScoredEnds[2] = {};
        bool bDependedOn = false;
    };
    // A growth step's candidate found through the front: its place there
    // and, from the closing counts, the triangles it would add (up to the
    // triangle room).
    struct SVisit {
        unsigned nFront;
        unsigned nTriangles;
    };
    // The block's size after each step of a growth: step 0 is the block it
    // starts from, each later step adds a candidate; and the growing that
    // made the step (m_growings then).
    struct SStepEnd {
        unsigned nVertices;
        unsigned nTriangles;
        unsigned nGrowing;
    };
    // A seed's growth and the block's size after each of its steps, kept
    // until a triangle it depends on is emitted (see Emit), and grown again
    // then from the first step that depended on it (SSeedState::nFrom). Its
    // edge score is found only when a comparison needs it (bScored): the
    // edges' counts stay as they were while the growth holds.
    struct SSeed {
        SScore sScore{};
        bool bFull = false;
        bool bScored = false;
        SBlock m_block;
        std::vector<SStepEnd> m_stepEnds;
    };
    // What an emission reads of a seed: its vertex, and whether its growth
    // holds.
    struct SSeedState {
        unsigned nVertex;
        unsigned nFrom = 0;
        bool bValid = false;
    };

    const uint16_t *Corners(unsigned t) const { return &m_corners[3 * t]; }
    const SEntry *List(unsigned v) const { return &m_entries[m_lists[v].nStart]; }
    const SEntry *ListEnd(unsigned v) const { return &m_entries[m_lists[v].nStart] + m_lists[v].nFree; }
    void PutGroup(Group &&g);
    void KeepLiveVertices(Group &g) const;
    void UpdateLarge(unsigned v);
    void Lowered(unsigned v);
    void LeaveLarge(unsigned v);
    void PopLarge();

    bool InBlock(unsigned v) const { return m_vertexMark[v] == m_blockStamp; }
    // Emitted, in the block, or (while one is gathered) in the candidate.
    bool Taken(unsigned t) const { return m_triangleMark[t] >= m_blockStamp; }
    void MarkBlock(const SBlock &b);
    void AddToBlock(unsigned v);
    void LookAt(unsigned v);
    void DependOnEdge(unsigned e, unsigned a, unsigned b);
    unsigned NewVertices(unsigned r);
    template <bool bScore> SCandidate GatherCandidate(unsigned r, size_t nExpected);
    void AddCandidate(unsigned r, size_t nExpected);
    void NewTallies() { ++m_edgeStamp; }
    SEdge &Tally(unsigned e);
    int AddEdges(unsigned t);
    int EdgeScore(const SBlock &b);
    static int CompareRatios(const SScore &x, const SScore &y);
    static bool Better(const SScore &x, const SScore &y);
    bool Better(SSeed &x, SSeed &y);
    bool Full(const SBlock &b) const;
    SClosing &Closing(unsigned v);
    void OpenClosing(SClosing &closing, unsigned v);
    SEdgeClosing *FindClosingEdge(unsigned e);
    unsigned ClosingEdgeCount(unsigned e, unsigned a, unsigned b);
    SEdgeClosing &ClosingEdge(unsigned e, unsigned a, unsigned b);
    SEdgeClosing &OpenClosingEdge(unsigned e, unsigned a, unsigned b);
    static void Empty(SClosing &closing);
    void Close(SClosing &closing, unsigned t);
    void Close(SEdgeClosing &closing, unsigned t);
    int ListEdgeScore(unsigned nFirst);
    unsigned ClosingCount(unsigned v);
    int ClosingScore(unsigned v);
    int ClosingScore(unsigned a, unsigned b, unsigned e);
    void Join(const unsigned *pJoined, unsigned nJoined, bool bWholeBlock);
    unsigned ChooseByScores();
    template <bool bDegenerate> SVisit *VisitFront(SVisit *pVisits);
    unsigned ChooseByCounts(size_t &nExpected);
    void Grow();
    bool Start(unsigned s);
    int MakeBlock();
    void AddGroupToBest(const Group &g);
    void Emit(unsigned t, uint16_t *&pOut);
    void DropEmitted(const std::vector<unsigned> &triangles);
#ifdef ZORT_MESH_CHECKS
    bool SetsAgree(unsigned v) const;
    bool FreeOnly(unsigned v) const;
    bool NoneEmitted(const SBlock &b) const;
#endif

    // While the edges are found, per vertex as the larger end of a side:
    // the smaller end it was last met with, and their edge, side by side.
    struct SLast {
        unsigned nSmaller;
        unsigned nEdge;
    };
    static size_t ArenaSize(unsigned nVertices, unsigned nTriangles);

    // The arrays sized by the mesh are carved from one block, given back
    // whole at the end of the call: the C library's allocator hands many
    // large blocks freed together back to the system, and every page of
    // them is then touched afresh, at a fault each, by the next call. The
    // block is sized for them all at once (those of edges for half as many
    // edges as sides, as in a closed mesh; more come from a further block).
    std::pmr::monotonic_buffer_resource m_arena;
    const uint16_t *m_indices;
    // Triangles are numbered inside by their smallest vertex (in input order
    // among equals), so that the triangles round a vertex lie close together
    // in memory whatever order they come in; the lists keep input order.
    Array<unsigned> m_internal{ &m_arena }; // per input triangle: its inside number
#ifdef ZORT_MESH_CHECKS
    Array<unsigned> m_inputOf{ &m_arena }; // per inside number: the input triangle, for the checks
#endif
    Array<uint16_t> m_corners{ &m_arena }; // per inside number: the three indices
    unsigned m_vertexCount;
    unsigned m_triangleCount;
    unsigned m_vertexLimit;
    unsigned m_triangleLimit;

    // Per vertex, its free triangles (its valence): m_entries[nStart ...],
    // nFree of them, in triangle order (emitted ones leave the list); the two
    // together, as they are read together.
    struct SList {
        unsigned nStart;
        unsigned nFree;
    };
    Array<SList> m_lists{ &m_arena };
    Array<SEntry> m_entries{ &m_arena };
    Array<unsigned> m_triangleEdges{ &m_arena }; // 3 per triangle: a-b, b-c, c-a
    Array<SEdge> m_edges{ &m_arena };

    std::vector<std::vector<Group>> m_buckets; // bucket k: groups of k + 3 vertices
    std::vector<SLargeGroup> m_large;
    Array<unsigned> m_largeGroup{ &m_arena };    // per vertex: its large group, or kNone
    Array<unsigned> m_largePosition{ &m_arena }; // and its position there

    SBlock m_current, m_best;
    // Membership of the current block by stamps, so that a reset is free: a
    // vertex or triangle is in the block when its mark is the block stamp;
    // an emitted triangle's mark is kEmitted. While a candidate is gathered
    // its vertices and triangles carry the block stamp too.
    Array<unsigned> m_vertexMark{ &m_arena }, m_triangleMark{ &m_arena };
    unsigned m_blockStamp = 0;
    unsigned m_edgeStamp = 0;
    // The candidate last built: its new vertices and its triangles.
    unsigned m_newVertices[3];
    std::vector<unsigned> m_gathered;
    // While a block grows: its orphans, free triangles outside it whose
    // corners all lie in it. Adding a candidate adds every triangle that its
    // new vertices close, so a block has orphans only from the start of its
    // growth (a triangle whose corners are all the seed) until they join it.
    std::vector<unsigned> m_orphans;
    // While a block grows: its free triangles outside it at its vertices, in
    // the order of the first of their corners to join it and that corner's
    // list order; those that have joined the block since are dropped as they
    // are met.
    std::vector<SEntry> m_front;
    std::vector<SVisit> m_visits; // as many as the front can hold
    Array<SClosing> m_closing{ &m_arena };
    std::vector<SEdgeClosing> m_closingEdge;
    Array<unsigned> m_edgeSlot{ &m_arena };
    unsigned m_closingEdges = 0;
    // The vertices whose lists the growth under way has made: a list of
    // another growth is left with no triangles, so that a count can be read
    // without its stamp.
    std::vector<unsigned> m_opened;
    Array<unsigned> m_nextClosing{ &m_arena };
    unsigned m_growStamp = 0, m_joined = 0;
    // Whether any triangle names a vertex twice: only such triangles can be
    // closed by vertices outside the block alone.
    bool m_bDegenerate = false;

    Array<unsigned> m_seedOf{ &m_arena }; // per vertex: its seed in m_seeds, or kNone
    std::vector<SSeed> m_seeds;
    std::vector<SSeedState> m_seedStates; // per seed in m_seeds
    // While the large groups are tried: the seed of the best of the kept full
    // growths (kNone: none), copied into m_best once the trying is over.
    unsigned m_bestSeed = kNone;
    // What a growth depends on, from which of its steps: the triangles at a
    // vertex, or on an edge (bEdge).
    struct SDependence {
        unsigned nWhat;
        bool bEdge;
        unsigned nStep;
    };
    // Per vertex and per edge, the seeds (in m_seeds) whose growths depend
    // on its triangles: a list of nodes from m_firstReader[v] or
    // m_firstEdgeReader[e] (kNone: none); nodes that are done with are kept
    // for reuse (m_freeReaders, the last freed first, which the emission has
    // just read), so that nodes are allocated only while the most are in use.
    // A node of a step that has been grown again since is left over: its
    // growing is no longer the step's. The links are kept apart from the
    // nodes (m_nextReader), so that a walk down a list runs through them
    // without waiting for each node it passes.
    struct SReader {
        unsigned nSeed;
        unsigned nStep;
        unsigned nGrowing;
    };
    std::vector<SReader> m_readers;
    std::vector<unsigned> m_nextReader;
    Array<unsigned> m_firstReader{ &m_arena }, m_firstEdgeReader{ &m_arena };
    std::vector<unsigned> m_freeReaders;
    // The growth under way: its last step, the block's size after each step,
    // and what it depends on besides the triangles at the block's vertices
    // (from the step in which each vertex joined the block): the edges
    // between the new vertices of each candidate of two that was scored, and
    // in a mesh with degenerate triangles the vertices around the block that
    // are corners of degenerate triangles: a closing list outside the block
    // starts with the degenerate triangles of its vertex or edge, which no
    // block vertex reaches (m_lookMark: those of the growth's stamp met
    // already; kNone for a vertex that no degenerate triangle names).
    unsigned m_stepNumber = 0;
    unsigned m_growings = 0;
    std::vector<SStepEnd> m_stepEnds;
    std::vector<SDependence> m_dependences;
    Array<unsigned> m_lookMark{ &m_arena };
    unsigned m_lookStamp = 0;
};

// The room that the arrays sized by the mesh take (see m_arena), with some
// for their alignment; at most 256 MB in one block, the rest in more.
size_t CGeometrySort::ArenaSize(unsigned nVertices, unsigned nTriangles)
{
    const uint64_t nPerTriangle = 3 * sizeof(SEntry) + 3 * sizeof(SEdge) + 6 * sizeof(uint16_t) + 6 * sizeof(unsigned);
    const uint64_t nPerVertex = sizeof(SList) + sizeof(SClosing) + 11 * sizeof(unsigned) + sizeof(SLast) + 1;
    const uint64_t nPerEdge = 2 * sizeof(unsigned);
    const uint64_t nSize =
        nPerTriangle * nTriangles + nPerVertex * nVertices + nPerEdge * (3 * uint64_t(nTriangles) / 2);
    return size_t(std::min(nSize + 4096, uint64_t(1) << 28));
}

// Counting sort: into place, the place of each of the positions 0 .. n-1
// when they are ordered by key (keys below nKeys), equal keys in position
// order.
template <typename Key> void PlaceByKey(Array<unsigned> &place, unsigned n, unsigned nKeys, Key key)
{
    Array<unsigned> start(nKeys + 1, 0, place.get_allocator());
    place.resize(n);
    for (unsigned i = 0; i < n; ++i)
        ++start[key(i) + 1];
    for (unsigned k = 0; k < nKeys; ++k)
        start[k + 1] += start[k];
    for (unsigned i = 0; i < n; ++i)
        place[i] = start[key(i)]++;
}

void CGeometrySort::BuildAdjacency()
{
    const unsigned nSides = 3 * m_triangleCount;
    auto smallest = [this](unsigned t) {
        return std::min({ m_indices[3 * t], m_indices[3 * t + 1], m_indices[3 * t + 2] });
    };
    PlaceByKey(m_internal, m_triangleCount, m_vertexCount, smallest);
    m_corners.resize(nSides);
    for (unsigned t = 0; t < m_triangleCount; ++t)
        std::copy_n(m_indices + 3 * t, 3, &m_corners[3 * m_internal[t]]);
#ifdef ZORT_MESH_CHECKS
    m_inputOf.resize(m_triangleCount);
    for (unsigned t = 0; t < m_triangleCount; ++t)
        m_inputOf[m_internal[t]] = t;
#endif

    m_lists.assign(m_vertexCount, SList{ 0, 0 });
    for (unsigned i = 0; i < nSides; ++i)
        ++m_lists[m_indices[i]].nFree;
    for (unsigned v = 1; v < m_vertexCount; ++v)
        m_lists[v].nStart = m_lists[v - 1].nStart + m_lists[v - 1].nFree;
    // Each entry's edge is first the number of its corner in the triangle.
    m_entries.resize(nSides);
    {
        Array<unsigned> fill(m_vertexCount, &m_arena);
        for (unsigned v = 0; v < m_vertexCount; ++v)
            fill[v] = m_lists[v].nStart;
        for (unsigned t = 0; t < m_triangleCount; ++t) {
            const unsigned nInternal = m_internal[t];
            const uint16_t *c = m_indices + 3 * t;
            m_entries[fill[c[0]]++] = SEntry{ nInternal, { c[1], c[2] }, 0 };
            m_entries[fill[c[1]]++] = SEntry{ nInternal, { c[2], c[0] }, 1 };
            m_entries[fill[c[2]]++] = SEntry{ nInternal, { c[0], c[1] }, 2 };
        }
    }

    // Edges as undirected vertex pairs: each side is met in the list of its
    // smaller end (of its first end when both are one vertex), where the sides
    // to the same other end share an edge; an edge's count is the number of
    // sides naming it.
    m_triangleEdges.resize(nSides);
    m_edges.reserve(nSides);
    {
        Array<SLast> last(m_vertexCount, SLast{ kNone, 0 }, &m_arena);
        // The side from corner n to corner n + 1, and the one from n - 1 to n.
        static const uint8_t kSideFrom[2][3] = { { 0, 1, 2 }, { 2, 0, 1 } };
        for (unsigned a = 0; a < m_vertexCount; ++a)
            for (const SEntry *p = List(a), *pEnd = ListEnd(a); p != pEnd; ++p)
                for (unsigned k = 0; k < 2; ++k) {
                    const unsigned b = p->nOther[k];
                    if (k == 0 ? a > b : a >= b)
                        continue;
                    SLast &lastOf = last[b];
                    if (lastOf.nSmaller != a) {
                        lastOf = SLast{ a, unsigned(m_edges.size()) };
                        m_edges.emplace_back();
                    }
                    ++m_edges[lastOf.nEdge].nFree;
                    m_triangleEdges[3 * p->nTriangle + kSideFrom[k][p->nEdge]] = lastOf.nEdge;
                }
    }
    for (unsigned t = 0; t < m_triangleCount && !m_bDegenerate; ++t) {
        const uint16_t *c = Corners(t);
        m_bDegenerate = c[0] == c[1] || c[1] == c[2] || c[2] == c[0];
    }

    m_vertexMark.assign(m_vertexCount, 0);
    m_triangleMark.assign(m_triangleCount, 0);
    unsigned nMaxValence = 0;
    for (unsigned v = 0; v < m_vertexCount; ++v)
        nMaxValence = std::max(nMaxValence, m_lists[v].nFree);
    m_gathered.resize(3 * size_t(nMaxValence));
    m_closing.assign(m_vertexCount, SClosing{});
    m_edgeSlot.assign(m_edges.size(), 0);
    m_nextClosing.resize(m_triangleCount);
    m_seedOf.assign(m_vertexCount, kNone);
    m_firstReader.assign(m_vertexCount, kNone);
    m_firstEdgeReader.assign(m_edges.size(), kNone);
    if (m_bDegenerate) {
        m_lookMark.assign(m_vertexCount, kNone);
        for (unsigned t = 0; t < m_triangleCount; ++t) {
            const uint16_t *c = Corners(t);
            if (c[0] == c[1] || c[1] == c[2] || c[2] == c[0])
                m_lookMark[c[0]] = m_lookMark[c[1]] = m_lookMark[c[2]] = 0;
        }
    }
    m_largeGroup.assign(m_vertexCount, kNone);
    m_largePosition.assign(m_vertexCount, 0);

    // Connected components, each collected from its first vertex outwards,
    // the corners of each triangle in order: after the entry's vertex (its
    // corner n, which the entry still holds) come its other corners in order
    // but for corner 1, whose others are corners 2 and 0.
    m_buckets.resize(m_vertexLimit - 2);
    Array<uint8_t> visited(m_vertexCount, 0, &m_arena);
    for (unsigned s = 0; s < m_vertexCount; ++s) {
        if (visited[s])
            continue;
        Group g{ s };
        visited[s] = 1;
        for (size_t i = 0; i < g.size(); ++i)
            for (const SEntry *p = List(g[i]), *pEnd = ListEnd(g[i]); p != pEnd; ++p) {
                const bool bSecond = p->nEdge == 1;
                const unsigned w0 = p->nOther[bSecond ? 1 : 0], w1 = p->nOther[bSecond ? 0 : 1];
                if (!visited[w0]) {
                    visited[w0] = 1;
                    g.push_back(w0);
                }
                if (!visited[w1]) {
                    visited[w1] = 1;
                    g.push_back(w1);
                }
            }
        PutGroup(std::move(g));
    }
    static const uint8_t kNext[3] = { 1, 2, 0 };
    for (SEntry &entry : m_entries)
        entry.nEdge = m_triangleEdges[3 * entry.nTriangle + kNext[entry.nEdge]];
}

// Groups of fewer than 3 vertices (left over by degenerate triangles or by a
// compaction) share bucket 0 with the groups of 3.
void CGeometrySort::PutGroup(Group &&g)
{
    if (g.size() < m_vertexLimit) {
        m_buckets[g.size() < 3 ? 0 : g.size() - 3].push_back(std::move(g));
        return;
    }
    SLargeGroup &large = m_large.emplace_back();
    large.m_order = std::move(g);
    large.m_count = unsigned(large.m_order.size());
    large.m_single.Resize(large.m_count);
    large.m_live.Resize(large.m_count);
    large.m_bestAt.resize(large.m_count);
    for (unsigned p = 0; p < large.m_count; ++p) {
        unsigned v = large.m_order[p];
        m_largeGroup[v] = unsigned(m_large.size() - 1);
        m_largePosition[v] = p;
        UpdateLarge(v);
    }
}

// Brings the sets of v's large group up to date with v's free triangles.
void CGeometrySort::UpdateLarge(unsigned v)
{
    if (m_largeGroup[v] == kNone)
        return;
    SLargeGroup &g = m_large[m_largeGroup[v]];
    unsigned p = m_largePosition[v];
    const bool bSingle = m_lists[v].nFree == 1;
    if (bSingle != g.m_single.Contains(p)) {
        if (bSingle)
            g.m_single.Insert(p);
        else
            g.m_single.Erase(p);
        g.Touch(p);
    }
    if (m_lists[v].nFree > 0)
        g.m_live.Insert(p);
    else
        g.m_live.Erase(p);
}

// The same after v's free triangles fell by one: only a vertex left with one
// or none changes its sets.
inline void CGeometrySort::Lowered(unsigned v)
{
    if (m_lists[v].nFree > 1 || m_largeGroup[v] == kNone)
        return;
    SLargeGroup &g = m_large[m_largeGroup[v]];
    const unsigned p = m_largePosition[v];
    if (m_lists[v].nFree == 1)
        g.m_single.Insert(p);
    else {
        g.m_single.Erase(p);
        g.m_live.Erase(p);
    }
    g.Touch(p);
}

void CGeometrySort::LeaveLarge(unsigned v)
{
    SLargeGroup &g = m_large[m_largeGroup[v]];
    if (g.m_single.Contains(m_largePosition[v]))
        g.Touch(m_largePosition[v]);
    g.m_single.Erase(m_largePosition[v]);
    g.m_live.Erase(m_largePosition[v]);
    --g.m_count;
    m_largeGroup[v] = kNone;
}

// Takes the last large group off the large list.
void CGeometrySort::PopLarge()
{
    const unsigned nGroup = unsigned(m_large.size() - 1);
    for (unsigned v : m_large.back().m_order)
        if (m_largeGroup[v] == nGroup)
            m_largeGroup[v] = kNone;
    m_large.pop_back();
}

void CGeometrySort::KeepLiveVertices(Group &g) const
{
    g.erase(std::remove_if(g.begin(), g.end(), [this](unsigned v) { return m_lists[v].nFree == 0; }), g.end());
}

void CGeometrySort::MarkBlock(const SBlock &b)
{
    ++m_blockStamp;
    for (unsigned v : b.m_vertices)
        m_vertexMark[v] = m_blockStamp;
    for (unsigned t : b.m_triangles)
        if (m_triangleMark[t] != kEmitted)
            m_triangleMark[t] = m_blockStamp;
}

void CGeometrySort::AddToBlock(unsigned v)
{
    m_current.m_vertices.push_back(v);
    m_vertexMark[v] = m_blockStamp;
}

inline void CGeometrySort::LookAt(unsigned v)
{
    if (m_bDegenerate && m_lookMark[v] < m_lookStamp) {
        m_lookMark[v] = m_lookStamp;
        m_dependences.push_back(SDependence{ v, false, m_stepNumber });
    }
}

// The growth under way depends on the triangles on edge e between a and b,
// from the step under way unless from an earlier one already.
inline void CGeometrySort::DependOnEdge(unsigned e, unsigned a, unsigned b)
{
    SEdgeClosing &closing = ClosingEdge(e, a, b);
    if (!closing.bDependedOn) {
        closing.bDependedOn = true;
        m_dependences.push_back(SDependence{ e, true, m_stepNumber });
    }
}

// Triangle r's corners that are new to the block, into m_newVertices, and
// r's corners looked at by the growth under way (LookAt), and with two new
// vertices the edge between them depended on.
inline unsigned CGeometrySort::NewVertices(unsigned r)
{
    const uint16_t *rv = Corners(r);
    unsigned nNew = 0;
    for (unsigned n = 0; n < 3; ++n) {
        const unsigned v = rv[n];
        LookAt(v);
        // A corner met before is in the block or among the new ones already.
        if (!InBlock(v) && (n < 1 || v != rv[0]) && (n < 2 || v != rv[1]))
            m_newVertices[nNew++] = v;
    }
    if (nNew == 2)
        for (unsigned n = 0; n < 3; ++n)
            if ((rv[n] == m_newVertices[0] || rv[n] == m_newVertices[1]) &&
                (rv[(n + 1) % 3] == m_newVertices[0] || rv[(n + 1) % 3] == m_newVertices[1]) &&
                rv[n] != rv[(n + 1) % 3]) {
                DependOnEdge(m_triangleEdges[3 * r + n], rv[n], rv[(n + 1) % 3]);
                break;
            }
    return nNew;
}

// The candidate of the current block for triangle r: r's vertices that are
// new to the block (m_newVertices), and the free triangles around them that
// lie within the block and r (m_gathered), found through the lists of r's
// corners in order up to the triangle limit, with their edge score when
// bScore; bExists is false when the new vertices do not fit. The gathering
// stops once it holds nExpected triangles, when that many are known to be
// all there are.
template <bool bScore> CGeometrySort::SCandidate CGeometrySort::GatherCandidate(unsigned r, size_t nExpected)
{
    SCandidate candidate;
    const unsigned nNew = NewVertices(r);
    candidate.sScore = SScore{ 0, nNew, 0 };
    candidate.bExists =
        m_vertexLimit - m_current.m_vertices.size() >= nNew || ZORT_SORT_FAULT(EZorTSortFaultIgnoreRoom);
    if (!candidate.bExists)
        return candidate;
    const unsigned acCorners[3] = { Corners(r)[0], Corners(r)[1], Corners(r)[2] };
    // r's new vertices count as block vertices while the triangles are
    // gathered, and the gathered ones as block triangles; both go back to
    // "not in the block" afterwards.
    // The marks are read through local pointers, which the stores to them
    // cannot be taken to change.
    const unsigned nStamp = m_blockStamp;
    unsigned *const pVertexMark = m_vertexMark.data();
    unsigned *const pTriangleMark = m_triangleMark.data();
    for (unsigned i = 0; i < nNew; ++i)
        pVertexMark[m_newVertices[i]] = nStamp;
    const size_t nRoom =
        m_triangleLimit > m_current.m_triangles.size() ? m_triangleLimit - m_current.m_triangles.size() : 0;
    unsigned *const pFirst = m_gathered.data();
    unsigned *const pCap = pFirst + std::min({ nRoom, nExpected, m_gathered.size() });
    unsigned *pOut = pFirst;
    if (bScore)
        NewTallies();
    int nEdgeScore = 0;
    for (unsigned n = 0; n < 3 && pOut != pCap; ++n)
        for (const SEntry *pEntry = List(acCorners[n]), *pEnd = ListEnd(acCorners[n]); pEntry != pEnd; ++pEntry) {
            const unsigned t = pEntry->nTriangle;
            if (pTriangleMark[t] >= nStamp || pVertexMark[pEntry->nOther[0]] != nStamp ||
                (pVertexMark[pEntry->nOther[1]] != nStamp && !ZORT_SORT_FAULT(EZorTSortFaultOpenTriangle)))
                continue;
            pTriangleMark[t] = nStamp;
            *pOut++ = t;
            if (bScore)
                nEdgeScore += AddEdges(t);
            if (pOut == pCap)
                break;
        }
    candidate.sScore.nTriangles = unsigned(pOut - pFirst);
    candidate.sScore.nEdges = nEdgeScore;
    for (const unsigned *p = pFirst; p != pOut; ++p)
        pTriangleMark[*p] = 0;
    for (unsigned i = 0; i < nNew; ++i)
        pVertexMark[m_newVertices[i]] = 0;
    return candidate;
}

// Builds the candidate for triangle r again and adds its new vertices and
// triangles to the block.
void CGeometrySort::AddCandidate(unsigned r, size_t nExpected)
{
    const SCandidate candidate = GatherCandidate<false>(r, nExpected);
    const bool bOrphans = !m_orphans.empty();
    const unsigned *pNew = m_newVertices, *pNewEnd = pNew + candidate.sScore.nVertices;
    const unsigned *pAdded = m_gathered.data(), *pAddedEnd = pAdded + candidate.sScore.nTriangles;
    for (const unsigned *p = pNew; p != pNewEnd; ++p)
        AddToBlock(*p);
    for (const unsigned *p = pAdded; p != pAddedEnd; ++p) {
        if (bOrphans)
            m_orphans.erase(std::remove(m_orphans.begin(), m_orphans.end(), *p), m_orphans.end());
        m_current.m_triangles.push_back(*p);
        m_triangleMark[*p] = m_blockStamp;
        ZORT_SORT_CHECK(InBlock(Corners(*p)[0]) && InBlock(Corners(*p)[1]) && InBlock(Corners(*p)[2]));
    }
    ZORT_SORT_CHECK(m_current.m_vertices.size() <= m_vertexLimit && m_current.m_triangles.size() <= m_triangleLimit);
    // A block that holds the triangle limit grows no further.
    if (m_current.m_triangles.size() < m_triangleLimit)
        Join(pNew, unsigned(pNewEnd - pNew), false);
}

// Adds triangle t's edges to the tallies of the edge stamp; returns the
// change of the edge score: over the edges touched, +1 for an edge whose
// only free triangle is counted, -1 for one with exactly one free triangle
// not counted.
inline int CGeometrySort::AddEdges(unsigned t)
{
    int nChange = 0;
    for (unsigned n = 0; n < 3; ++n) {
        const unsigned e = m_triangleEdges[3 * t + n];
        // With a free triangles on the edge (a > b), b of them counted
        // before this one: the edge scores -1 while b = a - 1 and b > 0,
        // and +1 at a = b = 1; so it gains 1 at b + 1 = a and loses 1 at
        // b + 2 = a.
        SEdge &edge = Tally(e);
        const unsigned a = edge.nFree, b = edge.nCount++;
        nChange += int(a == b + 1) - int(a == b + 2);
    }
    return nChange;
}

// Edge e's tally in the scoring of the edge stamp.
inline CGeometrySort::SEdge &CGeometrySort::Tally(unsigned e)
{
    SEdge &edge = m_edges[e];
    if (edge.nStamp != m_edgeStamp) {
        edge.nStamp = m_edgeStamp;
        edge.nCount = 0;
    }
    return edge;
}

int CGeometrySort::EdgeScore(const SBlock &b)
{
    NewTallies();
    int nScore = 0;
    for (unsigned t : b.m_triangles)
        nScore += AddEdges(t);
    return nScore;
}

// Ratios of triangles to new vertices are compared exactly: they differ by
// more than 0.1 when 10 |tx vy - ty vx| > vx vy, with no new vertices as an
// infinite ratio. 1 when x's is the larger of two that differ, -1 when y's
// is, 0 when they do not differ.
inline int CGeometrySort::CompareRatios(const SScore &x, const SScore &y)
{
    const unsigned tx = x.nTriangles, vx = x.nVertices, ty = y.nTriangles, vy = y.nVertices;
    // With the same number of new vertices v (1 to 9, as for any candidate)
    // the ratios differ by |tx - ty| / v, more than 0.1 as soon as they differ.
    if (vx == vy && vx - 1 < 9)
        return int(tx > ty) - int(tx < ty);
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
    return bDiffer ? (bLarger ? 1 : -1) : 0;
}

inline bool CGeometrySort::Better(const SScore &x, const SScore &y)
{
    if (const int nRatios = CompareRatios(x, y))
        return nRatios > 0;
    if (x.nEdges == y.nEdges)
        return x.nTriangles > y.nTriangles;
    return x.nEdges > y.nEdges;
}

// The same for two seeds' growths, their edge scores found if need be.
bool CGeometrySort::Better(SSeed &x, SSeed &y)
{
    if (const int nRatios = CompareRatios(x.sScore, y.sScore))
        return nRatios > 0;
    for (SSeed *pSeed : { &x, &y })
        if (!pSeed->bScored) {
            pSeed->sScore.nEdges = EdgeScore(pSeed->m_block);
            pSeed->bScored = true;
        }
    return Better(x.sScore, y.sScore);
}

bool CGeometrySort::Full(const SBlock &b) const
{
    return m_vertexLimit - b.m_vertices.size() < 3 || b.m_triangles.size() >= m_triangleLimit;
}

// The closing list of vertex v, or of the edge e between a and b, in the
// growth under way. A list starts empty in its growth, but for the triangles
// whose corners are v alone, or a and b alone: no block vertex reaches them.
inline CGeometrySort::SClosing &CGeometrySort::Closing(unsigned v)
{
    SClosing &closing = m_closing[v];
    if (closing.nStamp != m_growStamp)
        OpenClosing(closing, v);
    return closing;
}

void CGeometrySort::OpenClosing(SClosing &closing, unsigned v)
{
    Empty(closing);
    closing.nStamp = m_growStamp;
    m_opened.push_back(v);
    if (m_bDegenerate)
        for (const SEntry *pFirst = List(v), *p = pFirst, *pEnd = ListEnd(v); p != pEnd; ++p)
            if (p->nOther[0] == v && p->nOther[1] == v && (p == pFirst || p[-1].nTriangle != p->nTriangle))
                Close(closing, p->nTriangle);
}

inline CGeometrySort::SEdgeClosing *CGeometrySort::FindClosingEdge(unsigned e)
{
    const unsigned i = m_edgeSlot[e];
    return i < m_closingEdges && m_closingEdge[i].nEdge == e ? &m_closingEdge[i] : nullptr;
}

// The number of triangles on the list of edge e between a and b.
inline unsigned CGeometrySort::ClosingEdgeCount(unsigned e, unsigned a, unsigned b)
{
    const SEdgeClosing *pClosing = FindClosingEdge(e);
    return pClosing ? pClosing->nCount : m_bDegenerate ? ClosingEdge(e, a, b).nCount : 0;
}

// Making a list may move the others.
inline CGeometrySort::SEdgeClosing &CGeometrySort::ClosingEdge(unsigned e, unsigned a, unsigned b)
{
    SEdgeClosing *pClosing = FindClosingEdge(e);
    return pClosing ? *pClosing : OpenClosingEdge(e, a, b);
}

CGeometrySort::SEdgeClosing &CGeometrySort::OpenClosingEdge(unsigned e, unsigned a, unsigned b)
{
    if (m_closingEdges == m_closingEdge.size())
        m_closingEdge.emplace_back();
    m_edgeSlot[e] = m_closingEdges;
    SEdgeClosing &closing = m_closingEdge[m_closingEdges++];
    Empty(closing);
    closing.bDependedOn = false;
    closing.nEdge = e;
    if (m_bDegenerate)
        for (const SEntry *pFirst = List(a), *p = pFirst, *pEnd = ListEnd(a); p != pEnd; ++p) {
            const unsigned o0 = p->nOther[0], o1 = p->nOther[1];
            if ((o0 == a || o0 == b) && (o1 == a || o1 == b) && (o0 == b || o1 == b) &&
                (p == pFirst || p[-1].nTriangle != p->nTriangle))
                Close(closing, p->nTriangle);
        }
    return closing;
}

// Field by field: a whole new record would be copied through memory that
// the reads after it cannot take their values from at once.
inline void CGeometrySort::Empty(SClosing &closing)
{
    closing.nCount = 0;
    closing.nFirst = kNone;
    closing.nJoined = kNone;
    closing.bScored = false;
}

inline void CGeometrySort::Close(SEdgeClosing &closing, unsigned t)
{
    Close(static_cast<SClosing &>(closing), t);
    ++m_edges[closing.nEdge].nClosing;
}

inline void CGeometrySort::Close(SClosing &closing, unsigned t)
{
    m_nextClosing[t] = closing.nFirst;
    closing.nFirst = t;
    ++closing.nCount;
    closing.bScored = false;
}

inline unsigned CGeometrySort::ClosingCount(unsigned v)
{
    const SClosing &closing = m_closing[v];
    return closing.nStamp == m_growStamp ? closing.nCount : m_bDegenerate ? Closing(v).nCount : 0;
}

// The change of the edge score that the triangles of a closing list make,
// added to the tallies of the edge stamp.
inline int CGeometrySort::ListEdgeScore(unsigned nFirst)
{
    int nScore = 0;
    for (unsigned t = nFirst; t != kNone; t = m_nextClosing[t])
        nScore += AddEdges(t);
    return nScore;
}

// The edge score of the candidate whose one new vertex is v, and of the one
// whose new vertices are a and b (with the edge e between them); each is
// kept until a list it reads grows.
int CGeometrySort::ClosingScore(unsigned v)
{
    SClosing &closing = Closing(v);
    if (!closing.bScored) {
        NewTallies();
        closing.nEdgeScore = ListEdgeScore(closing.nFirst);
        closing.bScored = true;
    }
    return closing.nEdgeScore;
}

int CGeometrySort::ClosingScore(unsigned a, unsigned b, unsigned e)
{
    const SClosing &closingA = Closing(std::min(a, b)), &closingB = Closing(std::max(a, b));
    SEdgeClosing &closing = ClosingEdge(e, a, b);
    if (!closing.bScored || closing.anScoredEnds[0] != closingA.nCount || closing.anScoredEnds[1] != closingB.nCount) {
        NewTallies();
        closing.nEdgeScore =
            ListEdgeScore(closingA.nFirst) + ListEdgeScore(closingB.nFirst) + ListEdgeScore(closing.nFirst);
        closing.bScored = true;
        closing.anScoredEnds[0] = closingA.nCount;
        closing.anScoredEnds[1] = closingB.nCount;
    }
    return closing.nEdgeScore;
}

// Takes in the vertices that have just joined the block, in order: each
// free triangle outside the block at them goes to the front at the first of
// its corners to join the block (its corners outside the block are looked
// at: the next step looks at the candidate of every triangle of the front),
// to the orphans when its corners are all in the block, and otherwise to a
// closing list at the first of its corners to join now: to that of its one
// corner outside the block, or of the edge between its two. The second
// entry of a triangle that names a vertex twice is passed over.
void CGeometrySort::Join(const unsigned *pJoined, unsigned nJoined, bool bWholeBlock)
{
    // The place of a vertex in the joining order: with the whole block
    // joining, by its record; otherwise among those joining now (1 or 2),
    // every other block vertex coming before them.
    const unsigned nFirstNow = m_joined;
    if (bWholeBlock)
        for (unsigned i = 0; i < nJoined; ++i)
            Closing(pJoined[i]).nJoined = m_joined++;
    auto joined = [&](unsigned v) {
        if (bWholeBlock)
            return m_closing[v].nJoined - nFirstNow;
        return v == pJoined[0] ? 0 : nJoined > 1 && v == pJoined[1] ? 1 : kNone;
    };
    const unsigned nStamp = m_blockStamp;
    const unsigned *const pVertexMark = m_vertexMark.data();
    const unsigned *const pTriangleMark = m_triangleMark.data();
    if (!bWholeBlock && !m_bDegenerate) {
        // One or two vertices joining a mesh whose triangles name three
        // vertices: a triangle with a corner outside the block and one inside
        // belongs to the front only when the inside one joins after u, and
        // has been taken in already when it joined before u; nothing is
        // looked at.
        for (unsigned i = 0; i < nJoined; ++i) {
            const unsigned u = pJoined[i], nBefore = i > 0 ? pJoined[i - 1] : kNone,
                           nAfter = i + 1 < nJoined ? pJoined[i + 1] : kNone;
            for (const SEntry *p = List(u), *pEnd = ListEnd(u); p != pEnd; ++p) {
                const unsigned t = p->nTriangle, o0 = p->nOther[0], o1 = p->nOther[1];
                if (pTriangleMark[t] >= nStamp)
                    continue;
                const bool bIn0 = pVertexMark[o0] == nStamp, bIn1 = pVertexMark[o1] == nStamp;
                if (!bIn0 && !bIn1) {
                    m_front.push_back(*p);
                    Close(ClosingEdge(p->nEdge, o0, o1), t);
                } else if (bIn0 && bIn1) {
                    if (std::find(m_orphans.begin(), m_orphans.end(), t) == m_orphans.end())
                        m_orphans.push_back(t);
                } else {
                    const unsigned nIn = bIn0 ? o0 : o1;
                    if (nIn == nBefore)
                        continue;
                    if (nIn == nAfter)
                        m_front.push_back(*p);
                    Close(Closing(bIn0 ? o1 : o0), t);
                }
            }
        }
        return;
    }
    for (unsigned i = 0; i < nJoined; ++i) {
        const unsigned u = pJoined[i];
        for (const SEntry *pFirst = List(u), *p = pFirst, *pEnd = ListEnd(u); p != pEnd; ++p) {
            const unsigned t = p->nTriangle, o0 = p->nOther[0], o1 = p->nOther[1];
            if (pTriangleMark[t] >= nStamp || (p != pFirst && p[-1].nTriangle == t))
                continue;
            const bool bIn0 = pVertexMark[o0] == nStamp, bIn1 = pVertexMark[o1] == nStamp;
            // Before u among those joining now (kNone: before all of them).
            const unsigned n0 = bIn0 ? joined(o0) : kNone - 1, n1 = bIn1 ? joined(o1) : kNone - 1;
            if ((!bIn0 || (n0 != kNone && n0 >= i)) && (!bIn1 || (n1 != kNone && n1 >= i))) {
                m_front.push_back(*p);
                if (!bIn0)
                    LookAt(o0);
                if (!bIn1)
                    LookAt(o1);
            }
            if (bIn0 && bIn1) {
                if (std::find(m_orphans.begin(), m_orphans.end(), t) == m_orphans.end())
                    m_orphans.push_back(t);
                continue;
            }
            if ((bIn0 && n0 < i) || (bIn1 && n1 < i))
                continue;
            if (!bIn0 && !bIn1 && o0 != o1)
                Close(ClosingEdge(p->nEdge, o0, o1), t);
            else
                Close(Closing(bIn0 ? o1 : o0), t);
        }
    }
}

// A growth step's choice with every candidate built: the first of the best
// in front order.
unsigned CGeometrySort::ChooseByScores()
{
    unsigned nKept = kNone;
    SScore kept{};
    for (const SEntry &entry : m_front) {
        const unsigned t = entry.nTriangle;
        if (Taken(t))
            continue;
        const SCandidate candidate = GatherCandidate<true>(t, SIZE_MAX);
        if (candidate.bExists && (nKept == kNone || Better(candidate.sScore, kept))) {
            kept = candidate.sScore;
            nKept = t;
        }
    }
    return nKept;
}

// The visits of the highest ratio among the front's candidates, in front
// order, into pVisits; returns their end. The taken triangles leave the
// front as it is walked. A mesh with degenerate triangles makes its closing
// lists as they are read; without, the counts are read straight from the
// records, through local pointers, which the stores of the visits could
// otherwise be taken to change.
template <bool bDegenerate> CGeometrySort::SVisit *CGeometrySort::VisitFront(SVisit *const pVisits)
{
    const size_t nVertexRoom =
        ZORT_SORT_FAULT(EZorTSortFaultIgnoreRoom) ? SIZE_MAX : m_vertexLimit - m_current.m_vertices.size();
    const size_t nTriangleRoom = m_triangleLimit - m_current.m_triangles.size();
    const unsigned nStamp = m_blockStamp;
    const unsigned *const pVertexMark = m_vertexMark.data();
    const unsigned *const pTriangleMark = m_triangleMark.data();
    const SClosing *const pClosing = m_closing.data();
    const SEdge *const pEdges = m_edges.data();
    auto vertexCount = [&](unsigned v) -> size_t {
        if (bDegenerate)
            return ClosingCount(v);
        return pClosing[v].nCount;
    };
    auto edgeCount = [&](unsigned e, unsigned a, unsigned b) -> size_t {
        if (bDegenerate)
            return ClosingEdgeCount(e, a, b);
        return pEdges[e].nClosing;
    };
    SVisit *pVisit = pVisits;
    uint64_t nBest = 0;
    SEntry *const pFront = m_front.data();
    const unsigned nEntries = unsigned(m_front.size());
    unsigned nKept = 0;
    for (unsigned i = 0; i < nEntries; ++i) {
        const SEntry entry = pFront[i];
        if (pTriangleMark[entry.nTriangle] >= nStamp)
            continue;
        const unsigned nAt = nKept++;
        pFront[nAt] = entry;
        const unsigned o0 = entry.nOther[0], o1 = entry.nOther[1];
        const bool bOut0 = pVertexMark[o0] != nStamp, bOut1 = pVertexMark[o1] != nStamp;
        size_t nTriangles;
        uint64_t nRatio;
        if (bOut0 && bOut1 && o0 != o1) {
            if (nVertexRoom < 2)
                continue;
            nTriangles = std::min(vertexCount(o0) + vertexCount(o1) + edgeCount(entry.nEdge, o0, o1), nTriangleRoom);
            nRatio = nTriangles;
        } else {
            if (nVertexRoom < 1)
                continue;
            nTriangles = std::min(vertexCount(bOut0 ? o0 : o1), nTriangleRoom);
            nRatio = 2 * uint64_t(nTriangles);
        }
        if (nRatio < nBest)
            continue;
        if (nRatio > nBest) {
            nBest = nRatio;
            pVisit = pVisits;
        }
        *pVisit++ = SVisit{ nAt, unsigned(nTriangles) };
    }
    m_front.resize(nKept);
    return pVisit;
}

// The same choice when the block has no orphans; nExpected is set to the
// triangles the chosen candidate adds. Every candidate then has one or two
// new vertices and closes exactly the triangles of their closing lists, up
// to the triangle room; and for such candidates Better is an order: by the
// ratio of triangles to new vertices (ratios that differ do so by a quarter
// or more), then the edge score, then the triangles. So the first of the
// best is the first of the best among the candidates of the highest ratio,
// and only they are scored: from the closing lists, or by building them
// when the triangle room cuts them short.
unsigned CGeometrySort::ChooseByCounts(size_t &nExpected)
{
    const size_t nTriangleRoom = m_triangleLimit - m_current.m_triangles.size();
    if (m_visits.size() < m_front.size())
        m_visits.resize(m_front.capacity());
    SVisit *const pVisits = m_visits.data();
    const SVisit *const pVisit = m_bDegenerate ? VisitFront<true>(pVisits) : VisitFront<false>(pVisits);
    unsigned nKept = kNone;
    if (pVisit - pVisits == 1) {
        // The one candidate of the highest ratio is the best unscored.
        nExpected = pVisits->nTriangles;
        nKept = m_front[pVisits->nFront].nTriangle;
    } else {
        SScore kept{};
        for (const SVisit *pVisited = pVisits; pVisited != pVisit; ++pVisited) {
            const SVisit &visit = *pVisited;
            const SEntry &entry = m_front[visit.nFront];
            const unsigned t = entry.nTriangle, o0 = entry.nOther[0], o1 = entry.nOther[1];
            const bool bOut0 = !InBlock(o0), bOut1 = !InBlock(o1), bTwo = bOut0 && bOut1 && o0 != o1;
            SScore score{ unsigned(visit.nTriangles), bTwo ? 2u : 1u, 0 };
            if (visit.nTriangles == nTriangleRoom)
                score = GatherCandidate<true>(t, SIZE_MAX).sScore;
            else if (bTwo) {
                DependOnEdge(entry.nEdge, o0, o1);
                score.nEdges = ClosingScore(o0, o1, entry.nEdge);
            } else
                score.nEdges = ClosingScore(bOut0 ? o0 : o1);
            if (nKept == kNone || Better(score, kept)) {
                kept = score;
                nKept = t;
                nExpected = visit.nTriangles;
            }
        }
    }
    return nKept;
}

// Each step scores the candidates of the triangles around the block and adds
// the best.
// A growth goes on from the block after the steps in m_stepEnds (none: the
// block is its start, step 0).
void CGeometrySort::Grow()
{
    ++m_growStamp;
    ++m_lookStamp;
    m_joined = 0;
    for (unsigned v : m_opened)
        m_closing[v].nCount = 0;
    m_opened.clear();
    for (unsigned i = 0; i < m_closingEdges; ++i)
        m_edges[m_closingEdge[i].nEdge].nClosing = 0;
    m_closingEdges = 0;
    m_orphans.clear();
    m_front.clear();
    ++m_growings;
    if (m_stepEnds.empty())
        m_stepEnds.push_back(
            SStepEnd{ unsigned(m_current.m_vertices.size()), unsigned(m_current.m_triangles.size()), m_growings });
    m_stepNumber = unsigned(m_stepEnds.size() - 1);
    if (m_current.m_triangles.size() >= m_triangleLimit)
        return;
    Join(m_current.m_vertices.data(), unsigned(m_current.m_vertices.size()), true);
    while (!m_current.Empty()) {
        ++m_stepNumber;
        size_t nExpected = SIZE_MAX;
        const unsigned nKept = m_orphans.empty() ? ChooseByCounts(nExpected) : ChooseByScores();
        if (nKept == kNone)
            return;
        AddCandidate(nKept, nExpected);
        m_stepEnds.push_back(
            SStepEnd{ unsigned(m_current.m_vertices.size()), unsigned(m_current.m_triangles.size()), m_growings });
        if (m_current.m_triangles.size() >= m_triangleLimit)
            return;
    }
}

// Grows a block from seed s of the last large group. A block that fills up
// competes for the best block; one that does not is a whole piece of the
// group and is split off as a group of its own.
bool CGeometrySort::Start(unsigned s)
{
    if (m_seedOf[s] == kNone) {
        m_seedOf[s] = unsigned(m_seeds.size());
        m_seeds.emplace_back();
        m_seedStates.push_back(SSeedState{ s });
    }
    const unsigned nSeed = m_seedOf[s];
    SSeed &seed = m_seeds[nSeed];
    SSeedState &state = m_seedStates[nSeed];
    if (!state.bValid) {
        // The steps before nFrom are as they were: the block after them,
        // and their sizes, are where the growth goes on from.
        const unsigned nFrom = std::min(state.nFrom, unsigned(seed.m_stepEnds.size()));
        m_current.Clear();
        m_stepEnds.clear();
        if (nFrom == 0)
            m_current.m_vertices.push_back(s);
        else {
            const SStepEnd &end = seed.m_stepEnds[nFrom - 1];
            m_current.m_vertices.assign(seed.m_block.m_vertices.begin(),
                                        seed.m_block.m_vertices.begin() + end.nVertices);
            m_current.m_triangles.assign(seed.m_block.m_triangles.begin(),
                                         seed.m_block.m_triangles.begin() + end.nTriangles);
            m_stepEnds.assign(seed.m_stepEnds.begin(), seed.m_stepEnds.begin() + nFrom);
        }
        MarkBlock(m_current);
        m_dependences.clear();
        Grow();
        seed.bFull = Full(m_current);
        seed.sScore = SScore{ unsigned(m_current.m_triangles.size()), unsigned(m_current.m_vertices.size()), 0 };
        seed.bScored = false;
        state.bValid = true;
        // The steps before nFrom have their readers still.
        auto read = [&](unsigned &nFirst, unsigned nStep) {
            if (nStep < nFrom)
                return;
            unsigned nNode;
            if (m_freeReaders.empty()) {
                nNode = unsigned(m_readers.size());
                m_readers.emplace_back();
                m_nextReader.emplace_back();
            } else {
                nNode = m_freeReaders.back();
                m_freeReaders.pop_back();
            }
            m_readers[nNode] = SReader{ nSeed, nStep, m_growings };
            m_nextReader[nNode] = nFirst;
            nFirst = nNode;
        };
        for (unsigned nStep = 0, i = 0; nStep < m_stepEnds.size(); ++nStep)
            for (; i < m_stepEnds[nStep].nVertices; ++i)
                read(m_firstReader[m_current.m_vertices[i]], nStep);
        for (const SDependence &d : m_dependences)
            read(d.bEdge ? m_firstEdgeReader[d.nWhat] : m_firstReader[d.nWhat], d.nStep);
        // The growth is kept by exchanging its block and the kept one; the
        // block that comes back (empty, for a seed grown the first time) is
        // given room for a growth of this size at once rather than little by
        // little.
        std::swap(seed.m_block, m_current);
        std::swap(seed.m_stepEnds, m_stepEnds);
        m_current.m_vertices.reserve(seed.m_block.m_vertices.size());
        m_current.m_triangles.reserve(seed.m_block.m_triangles.size());
        m_stepEnds.reserve(seed.m_stepEnds.size());
    } else
        ZORT_SORT_CHECK(NoneEmitted(seed.m_block));
    if (seed.bFull) {
        if (m_bestSeed == kNone || Better(seed, m_seeds[m_seedOf[m_bestSeed]]))
            m_bestSeed = s;
        return false;
    }
    m_current = seed.m_block;
    MarkBlock(m_current);
    const unsigned nGroup = unsigned(m_large.size() - 1);
    for (unsigned v : m_current.m_vertices)
        if (m_largeGroup[v] == nGroup)
            LeaveLarge(v);
    PutGroup(Group(m_current.m_vertices));
    if (m_large.back().m_count < m_vertexLimit) {
        Group rest;
        for (unsigned v : m_large.back().m_order)
            if (m_largeGroup[v] == nGroup && m_lists[v].nFree > 0)
                rest.push_back(v);
        PopLarge();
        if (!rest.empty())
            PutGroup(std::move(rest));
    }
    return true;
}

void CGeometrySort::AddGroupToBest(const Group &g)
{
    MarkBlock(m_best);
    for (unsigned v : g) {
        m_best.m_vertices.push_back(v);
        for (const SEntry *p = List(v); p != ListEnd(v); ++p) {
            unsigned t = p->nTriangle;
            if (!Taken(t)) {
                m_triangleMark[t] = m_blockStamp;
                m_best.m_triangles.push_back(t);
            }
        }
    }
}

// Fills the best block; returns the bucket whose last group it took its
// final growth from, or kNoBucket.
int CGeometrySort::MakeBlock()
{
    m_bestSeed = kNone;
    while (!m_large.empty()) {
        SLargeGroup &g = m_large.back();
        // A start that splits the group may take it off the list. Trying
        // with no best kept yet resumes after the known runs.
        bool bSplit = false;
        const bool bResume = m_bestSeed == kNone;
        unsigned p = 0;
        if (bResume) {
            p = 64 * g.m_scanned;
            const unsigned q = g.m_single.Previous(p);
            m_bestSeed = q == kNone ? kNone : g.m_bestAt[q];
        }
        for (p = g.m_single.Next(p); p != kNone; p = g.m_single.Next(p + 1)) {
            if (bResume)
                g.m_scanned = p / 64;
            if ((bSplit = Start(g.m_order[p])))
                break;
            if (bResume)
                g.m_bestAt[p] = m_bestSeed;
        }
        if (bResume && !bSplit)
            g.m_scanned = unsigned((g.m_order.size() + 63) / 64);
        if (bSplit)
            continue;
        if (m_bestSeed == kNone) {
            unsigned p = g.m_live.Next(0);
            if (p != kNone && Start(g.m_order[p]))
                continue;
            if (m_bestSeed == kNone) {
                PopLarge();
                continue;
            }
        }
        m_best = m_seeds[m_seedOf[m_bestSeed]].m_block;
        if (Full(m_best))
            return kNoBucket;
        break;
    }
    // A split may have emptied the large list after a full growth was kept.
    if (m_best.Empty() && m_bestSeed != kNone)
        m_best = m_seeds[m_seedOf[m_bestSeed]].m_block;

    int nRoom = int(m_vertexLimit - m_best.m_vertices.size());
    for (int k = nRoom - 3; k >= 0 && nRoom > 2;) {
        if (m_buckets[k].empty()) {
            --k;
            continue;
        }
        Group g = std::move(m_buckets[k].back());
        m_buckets[k].pop_back();
        AddGroupToBest(g);
        nRoom = int(m_vertexLimit - m_best.m_vertices.size());
        k = std::min(k, nRoom - 3);
    }
    if (Full(m_best))
        return kNoBucket;

    m_current = m_best;
    MarkBlock(m_current);
    for (int j = int(m_vertexLimit) - 3; j >= 1; --j) {
        if (m_buckets[j].empty())
            continue;
        AddToBlock(m_buckets[j].back().front());
        m_stepEnds.clear();
        m_dependences.clear();
        Grow();
        m_best = m_current;
        return j;
    }
    return kNoBucket;
}

void CGeometrySort::Emit(unsigned t, uint16_t *&pOut)
{
    ZORT_SORT_CHECK(m_triangleMark[t] != kEmitted);
    m_triangleMark[t] = kEmitted;
    const uint16_t *tv = Corners(t);
    // The growths that depend on the triangles at t's corners or on its
    // edges no longer hold.
    for (unsigned n = 0; n < 6; ++n) {
        unsigned &nFirst = n < 3 ? m_firstReader[tv[n]] : m_firstEdgeReader[m_triangleEdges[3 * t + n - 3]];
        if (nFirst == kNone || ZORT_SORT_FAULT(EZorTSortFaultKeepStaleGrowth))
            continue;
        for (unsigned nNode = nFirst; nNode != kNone; nNode = m_nextReader[nNode]) {
            const SReader &reader = m_readers[nNode];
            m_freeReaders.push_back(nNode);
            // A growth that no longer holds and goes again from this step or
            // an earlier one is left as it is, without reading its steps.
            SSeedState &state = m_seedStates[reader.nSeed];
            if (!state.bValid && state.nFrom <= reader.nStep)
                continue;
            const std::vector<SStepEnd> &stepEnds = m_seeds[reader.nSeed].m_stepEnds;
            if (reader.nStep >= stepEnds.size() || stepEnds[reader.nStep].nGrowing != reader.nGrowing)
                continue;
            state.nFrom = reader.nStep;
            if (state.bValid) {
                state.bValid = false;
                if (m_largeGroup[state.nVertex] != kNone)
                    m_large[m_largeGroup[state.nVertex]].Touch(m_largePosition[state.nVertex]);
            }
        }
        nFirst = kNone;
    }
    for (unsigned n = 0; n < 3; ++n) {
        const unsigned v = tv[n], e = m_triangleEdges[3 * t + n];
        ZORT_SORT_CHECK(m_lists[v].nFree > 0 && m_edges[e].nFree > 0);
        --m_lists[v].nFree;
        if (ZORT_SORT_FAULT(EZorTSortFaultLowerTwice) && n == 0 && m_lists[v].nFree > 0)
            --m_lists[v].nFree;
        if (!ZORT_SORT_FAULT(EZorTSortFaultSkipSets))
            Lowered(v);
        ZORT_SORT_CHECK(SetsAgree(v));
        --m_edges[e].nFree;
        *pOut++ = uint16_t(v);
    }
    if (ZORT_SORT_FAULT(EZorTSortFaultReverseWinding))
        std::swap(pOut[-2], pOut[-1]);
    ZORT_SORT_CHECK(std::equal(pOut - 3, pOut, m_indices + 3 * m_inputOf[t]));
}

#ifdef ZORT_MESH_CHECKS
// Whether v's large group's sets hold v as its free triangles say.
bool CGeometrySort::SetsAgree(unsigned v) const
{
    if (m_largeGroup[v] == kNone)
        return true;
    const SLargeGroup &g = m_large[m_largeGroup[v]];
    const unsigned p = m_largePosition[v];
    return g.m_single.Contains(p) == (m_lists[v].nFree == 1) && g.m_live.Contains(p) == (m_lists[v].nFree > 0);
}

// Whether v's list holds free triangles only.
bool CGeometrySort::FreeOnly(unsigned v) const
{
    return std::none_of(List(v), ListEnd(v),
                        [this](const SEntry &e) { return m_triangleMark[e.nTriangle] == kEmitted; });
}

bool CGeometrySort::NoneEmitted(const SBlock &b) const
{
    return std::none_of(b.m_triangles.begin(), b.m_triangles.end(),
                        [this](unsigned t) { return m_triangleMark[t] == kEmitted; });
}
#endif

// Takes the triangles of a block just emitted out of the lists of their
// corners, which keep their order: each list once, however many of them it
// holds (its vertex marked with a stamp of its own meanwhile). The lists
// hold their free triangles and the emitted ones until then: nothing reads
// them while a block is emitted.
void CGeometrySort::DropEmitted(const std::vector<unsigned> &triangles)
{
    const unsigned nStamp = ++m_blockStamp;
    for (unsigned t : triangles)
        for (const unsigned v : { Corners(t)[0], Corners(t)[1], Corners(t)[2] }) {
            if (m_vertexMark[v] == nStamp)
                continue;
            m_vertexMark[v] = nStamp;
            SEntry *pOut = &m_entries[m_lists[v].nStart];
            for (const SEntry *pIn = pOut, *pEnd = pOut + m_lists[v].nFree; pOut != pEnd; ++pIn)
                if (m_triangleMark[pIn->nTriangle] != kEmitted || ZORT_SORT_FAULT(EZorTSortFaultKeepEmitted))
                    *pOut++ = *pIn;
            ZORT_SORT_CHECK(FreeOnly(v));
        }
}

void CGeometrySort::Reorder(uint16_t *pIndices, ZorTBlockObserver pObserver, void *pContext)
{
    Array<uint16_t> order(3 * size_t(m_triangleCount), &m_arena);
    uint16_t *pOut = order.data();
    unsigned nEmitted = 0;
    while (nEmitted < m_triangleCount) {
        m_current.Clear();
        m_best.Clear();
        int j = MakeBlock();
        if (m_best.Empty()) {
            // Nothing is left to group: triangles that no group reaches any
            // more go out in input order, so that the loop always ends.
            unsigned nFirst = nEmitted;
            for (unsigned t : m_internal)
                if (m_triangleMark[t] != kEmitted)
                    Emit(t, pOut), ++nEmitted;
            if (pObserver)
                pObserver(pContext, nFirst, nEmitted - nFirst);
            break;
        }
        for (unsigned t : m_best.m_triangles)
            Emit(t, pOut);
        if (ZORT_SORT_FAULT(EZorTSortFaultEmitTwice))
            Emit(m_best.m_triangles.front(), pOut);
        DropEmitted(m_best.m_triangles);
        if (pObserver)
            pObserver(pContext, nEmitted, unsigned(m_best.m_triangles.size()));
        nEmitted += unsigned(m_best.m_triangles.size()) + ZORT_SORT_FAULT(EZorTSortFaultCountOneMore);
        if (j != kNoBucket) {
            Group g = std::move(m_buckets[j].back());
            m_buckets[j].pop_back();
            KeepLiveVertices(g);
            if (!g.empty())
                PutGroup(std::move(g));
        }
    }
    ZORT_SORT_CHECK(pOut == order.data() + order.size());
    std::copy(order.begin(), order.end(), pIndices);
}

// New vertex numbers in order of first use; vertices that no triangle uses
// keep their data after the used ones. The vertex data is moved in place,
// each cycle of the new numbering through one vertex's room.
void Renumber(uint8_t *pVertices, uint16_t *pIndices, unsigned nStride, unsigned nVertices, unsigned nTriangles)
{
    const unsigned kUnseen = 0xFFFFFFFFu;
    std::vector<unsigned> newNumber(nVertices, kUnseen);
    std::vector<uint8_t> carried(2 * size_t(nStride));
    unsigned nNext = 0;
    for (unsigned i = 0; i < 3 * nTriangles; ++i) {
        if (newNumber[pIndices[i]] == kUnseen)
            newNumber[pIndices[i]] = nNext++;
        pIndices[i] = uint16_t(newNumber[pIndices[i]]);
    }
    for (unsigned v = 0; v < nVertices; ++v)
        if (newNumber[v] == kUnseen)
            newNumber[v] = nNext++;
    // Vertex v's data goes to newNumber[v]; a vertex whose data is in place
    // is marked by its new number set to kUnseen.
    uint8_t *pCarried = carried.data(), *pDisplaced = pCarried + nStride;
    for (unsigned v = 0; v < nVertices && nStride != 0; ++v) {
        if (newNumber[v] == kUnseen || newNumber[v] == v)
            continue;
        memcpy(pCarried, pVertices + size_t(v) * nStride, nStride);
        for (unsigned nAt = v; newNumber[nAt] != kUnseen;) {
            const unsigned nTo = newNumber[nAt];
            newNumber[nAt] = kUnseen;
            memcpy(pDisplaced, pVertices + size_t(nTo) * nStride, nStride);
            memcpy(pVertices + size_t(nTo) * nStride, pCarried, nStride);
            std::swap(pCarried, pDisplaced);
            nAt = nTo;
        }
    }
}

} // namespace

bool ZorTGeometrySortObserved(void *pVertices, uint16_t *pIndices, unsigned nStride, unsigned nVertexCount,
                              unsigned nTriangleCount, unsigned nVertexLimit, unsigned nTriangleLimit, unsigned nFlags,
                              ZorTBlockObserver pObserver, void *pContext)
{
    const bool bReorder = nFlags & 1, bRenumber = !(nFlags & 2);
    if ((bReorder && (nVertexLimit < 3 || nTriangleLimit == 0)) ||
        uint64_t(nTriangleCount) * 3 * sizeof(uint64_t) > SIZE_MAX ||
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
