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
        : m_indices(pIndices), m_vertexCount(nVertices), m_triangleCount(nTriangles), m_vertexLimit(nVertexLimit),
          m_triangleLimit(nTriangleLimit)
    {
    }

    void BuildAdjacency();
    void Reorder(uint16_t *pIndices, ZorTBlockObserver pObserver, void *pContext);

private:
    struct STally {
        unsigned nStamp = 0;
        unsigned nEdge = 0;
        unsigned nCount = 0;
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
    // nCount triangles; it holds in the growth of its stamp and is empty in
    // any other. The vertices' lists are m_closing by vertex, with a block
    // vertex's place in the order in which the vertices joined the block
    // (nJoined). The edges' are found by their numbers in a table open-
    // addressed from a hash of the number (m_closingEdge, a power of two
    // long, at most half of it used in a growth: m_closingEdges). The edge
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
    };
    // A growth step's candidate found through the front: its place there
    // and, from the closing counts, the triangles it would add (up to the
    // triangle room) and its ratio of triangles to new vertices, doubled (an
    // integer for one or two new vertices).
    struct SVisit {
        unsigned nFront;
        size_t nTriangles;
        size_t nRatio;
    };
    // The block's size after each step of a growth: step 0 is the block it
    // starts from, each later step adds a candidate.
    struct SStepEnd {
        unsigned nVertices;
        unsigned nTriangles;
    };
    // A seed's growth and the block's size after each of its steps, kept
    // until a triangle it depends on is emitted (see Emit), and grown again
    // then from the first step that depended on it (nFrom). Its edge score
    // is found only when a comparison needs it (bScored): the edges' counts
    // stay as they were while the growth holds.
    struct SSeed {
        SScore sScore{};
        bool bFull = false;
        bool bValid = false;
        bool bScored = false;
        unsigned nFrom = 0;
        SBlock m_block;
        std::vector<SStepEnd> m_stepEnds;
    };

    const uint16_t *Corners(unsigned t) const { return &m_corners[3 * t]; }
    const SEntry *List(unsigned v) const { return &m_entries[m_listStart[v]]; }
    const SEntry *ListEnd(unsigned v) const { return &m_entries[m_listStart[v]] + m_valence[v]; }
    void PutGroup(Group &&g);
    void KeepLiveVertices(Group &g) const;
    void UpdateLarge(unsigned v);
    void LeaveLarge(unsigned v);
    void PopLarge();

    bool InBlock(unsigned v) const { return m_vertexMark[v] == m_blockStamp; }
    // Emitted, in the block, or (while one is gathered) in the candidate.
    bool Taken(unsigned t) const { return m_triangleMark[t] >= m_blockStamp; }
    void MarkBlock(const SBlock &b);
    void AddToBlock(unsigned v);
    void LookAt(unsigned v);
    unsigned NewVertices(unsigned r);
    template <bool bScore> SCandidate GatherCandidate(unsigned r, size_t nExpected);
    void AddCandidate(unsigned r, size_t nExpected);
    void NewTallies()
    {
        ++m_edgeStamp;
        m_tallies = 0;
    }
    STally &Tally(unsigned e);
    int AddEdges(unsigned t);
    int EdgeScore(const SBlock &b);
    static int CompareRatios(const SScore &x, const SScore &y);
    static bool Better(const SScore &x, const SScore &y);
    bool Better(SSeed &x, SSeed &y);
    bool Full(const SBlock &b) const;
    SClosing &Closing(unsigned v);
    SEdgeClosing *FindClosingEdge(unsigned e);
    unsigned ClosingEdgeCount(unsigned e, unsigned a, unsigned b);
    SEdgeClosing &ClosingEdge(unsigned e, unsigned a, unsigned b);
    void Close(SClosing &closing, unsigned t);
    int ListEdgeScore(unsigned nFirst);
    unsigned ClosingCount(unsigned v);
    int ClosingScore(unsigned v);
    int ClosingScore(unsigned a, unsigned b, unsigned e);
    void Join(const unsigned *pJoined, unsigned nJoined);
    unsigned ChooseByScores();
    unsigned ChooseByCounts(size_t &nExpected);
    void Grow();
    bool Start(unsigned s);
    int MakeBlock();
    void AddGroupToBest(const Group &g);
    void Emit(unsigned t, uint16_t *&pOut);

    const uint16_t *m_indices;
    // Triangles are numbered inside by their smallest vertex (in input order
    // among equals), so that the triangles round a vertex lie close together
    // in memory whatever order they come in; the lists keep input order.
    std::vector<unsigned> m_internal; // per input triangle: its inside number
    std::vector<uint16_t> m_corners;  // per inside number: the three indices
    unsigned m_vertexCount;
    unsigned m_triangleCount;
    unsigned m_vertexLimit;
    unsigned m_triangleLimit;

    std::vector<unsigned> m_valence; // not yet emitted triangles per vertex
    // Vertex v's free triangles: m_entries[m_listStart[v] ...], m_valence[v] of
    // them, in triangle order (emitted ones leave the list).
    std::vector<unsigned> m_listStart;
    std::vector<SEntry> m_entries;
    std::vector<unsigned> m_triangleEdges; // 3 per triangle: a-b, b-c, c-a
    std::vector<unsigned> m_edgeCount;     // not yet emitted triangles per edge

    std::vector<std::vector<Group>> m_buckets; // bucket k: groups of k + 3 vertices
    std::vector<SLargeGroup> m_large;
    std::vector<unsigned> m_largeGroup;    // per vertex: its large group, or kNone
    std::vector<unsigned> m_largePosition; // and its position there

    SBlock m_current, m_best;
    // Membership of the current block by stamps, so that a reset is free: a
    // vertex or triangle is in the block when its mark is the block stamp;
    // an emitted triangle's mark is kEmitted. While a candidate is gathered
    // its vertices and triangles carry the block stamp too.
    std::vector<unsigned> m_vertexMark, m_triangleMark;
    unsigned m_blockStamp = 0;
    // The triangles on each edge of the block or candidate being scored: by
    // edge number, in a table open-addressed from a hash of the number (a
    // power of two long, at most half of it used: m_tallies), whose entries
    // of another stamp are free.
    std::vector<STally> m_edgeTally;
    unsigned m_edgeStamp = 0, m_tallies = 0;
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
    std::vector<SVisit> m_visits;
    std::vector<SClosing> m_closing;
    std::vector<SEdgeClosing> m_closingEdge;
    unsigned m_closingEdges = 0;
    std::vector<unsigned> m_nextClosing;
    unsigned m_growStamp = 0, m_joined = 0;
    // Whether any triangle names a vertex twice: only such triangles can be
    // closed by vertices outside the block alone.
    bool m_bDegenerate = false;

    std::vector<unsigned> m_seedOf; // per vertex: its seed in m_seeds, or kNone
    std::vector<SSeed> m_seeds;
    // While the large groups are tried: the seed of the best of the kept full
    // growths (kNone: none), copied into m_best once the trying is over.
    unsigned m_bestSeed = kNone;
    // What a growth depends on, from which of its steps: the triangles at a
    // vertex (nOther kNone) or those on the edge from the vertex to nOther.
    struct SDependence {
        unsigned nVertex;
        unsigned nOther;
        unsigned nStep;
    };
    // Per vertex, the seeds whose growths depend on it: a list of nodes from
    // m_firstReader[v] (kNone: none); nodes that are done with go to the free
    // list, so that nodes are allocated only while the most are in use.
    struct SReader {
        unsigned nSeed;
        unsigned nOther;
        unsigned nStep;
        unsigned nNext;
    };
    std::vector<SReader> m_readers;
    std::vector<unsigned> m_firstReader;
    unsigned m_freeReader = kNone;
    // The growth under way: its last step, the block's size after each step,
    // and what it depends on besides the triangles at the block's vertices
    // (from the step in which each vertex joined the block): the edges
    // between the new vertices of each candidate of two that was scored, and
    // in a mesh with degenerate triangles the vertices around the block
    // (m_lookMark: those of the growth's stamp met already).
    unsigned m_stepNumber = 0;
    std::vector<SStepEnd> m_stepEnds;
    std::vector<SDependence> m_dependences;
    std::vector<unsigned> m_lookMark;
    unsigned m_lookStamp = 0;
};

// Counting sort: the place of each of the positions 0 .. n-1 when they are
// ordered by key (keys below nKeys), equal keys in position order.
template <typename Key> std::vector<unsigned> PlaceByKey(unsigned n, unsigned nKeys, Key key)
{
    std::vector<unsigned> start(nKeys + 1, 0), place(n);
    for (unsigned i = 0; i < n; ++i)
        ++start[key(i) + 1];
    for (unsigned k = 0; k < nKeys; ++k)
        start[k + 1] += start[k];
    for (unsigned i = 0; i < n; ++i)
        place[i] = start[key(i)]++;
    return place;
}

void CGeometrySort::BuildAdjacency()
{
    const unsigned nSides = 3 * m_triangleCount;
    auto smallest = [this](unsigned t) {
        return std::min({ m_indices[3 * t], m_indices[3 * t + 1], m_indices[3 * t + 2] });
    };
    m_internal = PlaceByKey(m_triangleCount, m_vertexCount, smallest);
    m_corners.resize(nSides);
    for (unsigned t = 0; t < m_triangleCount; ++t)
        std::copy_n(m_indices + 3 * t, 3, &m_corners[3 * m_internal[t]]);

    m_valence.assign(m_vertexCount, 0);
    for (unsigned i = 0; i < nSides; ++i)
        ++m_valence[m_indices[i]];
    m_listStart.assign(m_vertexCount + 1, 0);
    for (unsigned v = 0; v < m_vertexCount; ++v)
        m_listStart[v + 1] = m_listStart[v] + m_valence[v];
    // Each entry's edge is first the number of its corner in the triangle.
    m_entries.resize(nSides);
    {
        std::vector<unsigned> fill(m_listStart.begin(), m_listStart.end() - 1);
        for (unsigned i = 0; i < nSides; ++i) {
            const unsigned t = m_internal[i / 3], n = i % 3;
            m_entries[fill[m_indices[i]]++] = SEntry{ t, { Corners(t)[(n + 1) % 3], Corners(t)[(n + 2) % 3] }, n };
        }
    }

    // Edges as undirected vertex pairs: each side is met in the list of its
    // smaller end (of its first end when both are one vertex), where the sides
    // to the same other end share an edge; an edge's count is the number of
    // sides naming it.
    m_triangleEdges.resize(nSides);
    m_edgeCount.reserve(nSides);
    {
        std::vector<unsigned> lastSmaller(m_vertexCount, kNone), edgeOf(m_vertexCount);
        auto name = [&](unsigned a, unsigned b, unsigned nSide) {
            if (lastSmaller[b] != a) {
                lastSmaller[b] = a;
                edgeOf[b] = unsigned(m_edgeCount.size());
                m_edgeCount.push_back(0);
            }
            ++m_edgeCount[edgeOf[b]];
            m_triangleEdges[nSide] = edgeOf[b];
        };
        for (unsigned a = 0; a < m_vertexCount; ++a)
            for (const SEntry *p = List(a), *pEnd = ListEnd(a); p != pEnd; ++p) {
                const unsigned t = p->nTriangle, n = p->nEdge;
                if (a <= p->nOther[0])
                    name(a, p->nOther[0], 3 * t + n);
                if (a < p->nOther[1])
                    name(a, p->nOther[1], 3 * t + (n + 2) % 3);
            }
    }
    for (SEntry &entry : m_entries)
        entry.nEdge = m_triangleEdges[3 * entry.nTriangle + (entry.nEdge + 1) % 3];
    for (unsigned t = 0; t < m_triangleCount && !m_bDegenerate; ++t) {
        const uint16_t *c = Corners(t);
        m_bDegenerate = c[0] == c[1] || c[1] == c[2] || c[2] == c[0];
    }

    m_vertexMark.assign(m_vertexCount, 0);
    m_triangleMark.assign(m_triangleCount, 0);
    m_edgeTally.assign(m_edgeCount.size(), STally{});
    unsigned nMaxValence = 0;
    for (unsigned v = 0; v < m_vertexCount; ++v)
        nMaxValence = std::max(nMaxValence, m_valence[v]);
    m_gathered.resize(3 * size_t(nMaxValence));
    m_closing.assign(m_vertexCount, SClosing{});
    m_closingEdge.assign(64, SEdgeClosing{});
    m_nextClosing.resize(m_triangleCount);
    m_seedOf.assign(m_vertexCount, kNone);
    m_firstReader.assign(m_vertexCount, kNone);
    m_lookMark.assign(m_vertexCount, 0);
    m_largeGroup.assign(m_vertexCount, kNone);
    m_largePosition.assign(m_vertexCount, 0);

    // Connected components, each collected from its first vertex outwards.
    m_buckets.resize(m_vertexLimit - 2);
    std::vector<bool> visited(m_vertexCount, false);
    for (unsigned s = 0; s < m_vertexCount; ++s) {
        if (visited[s])
            continue;
        Group g{ s };
        visited[s] = true;
        for (size_t i = 0; i < g.size(); ++i) {
            unsigned v = g[i];
            for (const SEntry *p = List(v), *pEnd = ListEnd(v); p != pEnd; ++p)
                for (unsigned n = 0; n < 3; ++n) {
                    unsigned w = Corners(p->nTriangle)[n];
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
    const bool bSingle = m_valence[v] == 1;
    if (bSingle != g.m_single.Contains(p)) {
        if (bSingle)
            g.m_single.Insert(p);
        else
            g.m_single.Erase(p);
        g.Touch(p);
    }
    if (m_valence[v] > 0)
        g.m_live.Insert(p);
    else
        g.m_live.Erase(p);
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
    g.erase(std::remove_if(g.begin(), g.end(), [this](unsigned v) { return m_valence[v] == 0; }), g.end());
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
    if (m_bDegenerate && m_lookMark[v] != m_lookStamp) {
        m_lookMark[v] = m_lookStamp;
        m_dependences.push_back(SDependence{ v, kNone, m_stepNumber });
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
        m_dependences.push_back(SDependence{ m_newVertices[0], m_newVertices[1], m_stepNumber });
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
    candidate.bExists = m_vertexLimit - m_current.m_vertices.size() >= nNew;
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
                pVertexMark[pEntry->nOther[1]] != nStamp)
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
    }
    // A block that holds the triangle limit grows no further.
    if (m_current.m_triangles.size() < m_triangleLimit)
        Join(pNew, unsigned(pNewEnd - pNew));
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
        const unsigned a = m_edgeCount[e], b = Tally(e).nCount++;
        nChange += int(a == b + 1) - int(a == b + 2);
    }
    return nChange;
}

// Edge e's tally in the scoring of the edge stamp.
inline CGeometrySort::STally &CGeometrySort::Tally(unsigned e)
{
    STally &tally = m_edgeTally[e];
    if (tally.nStamp != m_edgeStamp) {
        tally.nStamp = m_edgeStamp;
        tally.nCount = 0;
    }
    return tally;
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
CGeometrySort::SClosing &CGeometrySort::Closing(unsigned v)
{
    SClosing &closing = m_closing[v];
    if (closing.nStamp != m_growStamp) {
        closing = SClosing{ m_growStamp };
        if (m_bDegenerate)
            for (const SEntry *pFirst = List(v), *p = pFirst, *pEnd = ListEnd(v); p != pEnd; ++p)
                if (p->nOther[0] == v && p->nOther[1] == v && (p == pFirst || p[-1].nTriangle != p->nTriangle))
                    Close(closing, p->nTriangle);
    }
    return closing;
}

CGeometrySort::SEdgeClosing *CGeometrySort::FindClosingEdge(unsigned e)
{
    const size_t nMask = m_closingEdge.size() - 1;
    for (size_t i = (e * 0x9E3779B1u) & nMask;; i = (i + 1) & nMask) {
        SEdgeClosing &closing = m_closingEdge[i];
        if (closing.nStamp != m_growStamp || closing.nEdge == e)
            return &closing;
    }
}

// The number of triangles on the list of edge e between a and b.
inline unsigned CGeometrySort::ClosingEdgeCount(unsigned e, unsigned a, unsigned b)
{
    const SEdgeClosing *pClosing = FindClosingEdge(e);
    return pClosing->nStamp == m_growStamp ? pClosing->nCount : m_bDegenerate ? ClosingEdge(e, a, b).nCount : 0;
}

CGeometrySort::SEdgeClosing &CGeometrySort::ClosingEdge(unsigned e, unsigned a, unsigned b)
{
    SEdgeClosing *pClosing = FindClosingEdge(e);
    if (pClosing->nStamp != m_growStamp) {
        if (2 * (m_closingEdges + 1) > m_closingEdge.size()) {
            std::vector<SEdgeClosing> old(2 * m_closingEdge.size());
            old.swap(m_closingEdge);
            for (const SEdgeClosing &moved : old)
                if (moved.nStamp == m_growStamp)
                    *FindClosingEdge(moved.nEdge) = moved;
            pClosing = FindClosingEdge(e);
        }
        ++m_closingEdges;
        SEdgeClosing &closing = *pClosing;
        closing = SEdgeClosing{};
        closing.nStamp = m_growStamp;
        closing.nEdge = e;
        if (m_bDegenerate)
            for (const SEntry *pFirst = List(a), *p = pFirst, *pEnd = ListEnd(a); p != pEnd; ++p) {
                const unsigned o0 = p->nOther[0], o1 = p->nOther[1];
                if ((o0 == a || o0 == b) && (o1 == a || o1 == b) && (o0 == b || o1 == b) &&
                    (p == pFirst || p[-1].nTriangle != p->nTriangle))
                    Close(closing, p->nTriangle);
            }
    }
    return *pClosing;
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
int CGeometrySort::ListEdgeScore(unsigned nFirst)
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
void CGeometrySort::Join(const unsigned *pJoined, unsigned nJoined)
{
    const unsigned nFirstNow = m_joined;
    for (unsigned i = 0; i < nJoined; ++i) {
        SClosing &closing = m_closing[pJoined[i]];
        if (closing.nStamp != m_growStamp)
            closing = SClosing{ m_growStamp };
        closing.nJoined = m_joined++;
    }
    // The place in the joining order of a block vertex.
    auto joined = [this](unsigned v) { return m_closing[v].nJoined; };
    for (unsigned i = 0; i < nJoined; ++i) {
        const unsigned u = pJoined[i], nU = nFirstNow + i;
        for (const SEntry *pFirst = List(u), *p = pFirst, *pEnd = ListEnd(u); p != pEnd; ++p) {
            const unsigned t = p->nTriangle, o0 = p->nOther[0], o1 = p->nOther[1];
            if (Taken(t) || (p != pFirst && p[-1].nTriangle == t))
                continue;
            const bool bIn0 = InBlock(o0), bIn1 = InBlock(o1);
            const unsigned n0 = bIn0 ? joined(o0) : kNone, n1 = bIn1 ? joined(o1) : kNone;
            if ((!bIn0 || n0 >= nU) && (!bIn1 || n1 >= nU)) {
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
            if ((bIn0 && n0 >= nFirstNow && n0 < nU) || (bIn1 && n1 >= nFirstNow && n1 < nU))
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
    const size_t nVertexRoom = m_vertexLimit - m_current.m_vertices.size();
    const size_t nTriangleRoom = m_triangleLimit - m_current.m_triangles.size();
    const unsigned nStamp = m_blockStamp;
    const unsigned *const pVertexMark = m_vertexMark.data();
    const unsigned *const pTriangleMark = m_triangleMark.data();
    m_visits.resize(m_front.size());
    SVisit *pVisit = m_visits.data();
    size_t nBest = 0;
    SEntry *const pFront = m_front.data(), *pKeep = pFront;
    for (const SEntry *p = pFront, *pEnd = p + m_front.size(); p != pEnd; ++p) {
        if (pTriangleMark[p->nTriangle] >= nStamp)
            continue;
        if (pKeep != p)
            *pKeep = *p;
        ++pKeep;
        const unsigned o0 = p->nOther[0], o1 = p->nOther[1];
        const bool bOut0 = pVertexMark[o0] != nStamp, bOut1 = pVertexMark[o1] != nStamp;
        size_t nTriangles, nRatio;
        if (bOut0 && bOut1 && o0 != o1) {
            if (nVertexRoom < 2)
                continue;
            nTriangles = std::min<size_t>(
                size_t(ClosingCount(o0)) + ClosingCount(o1) + ClosingEdgeCount(p->nEdge, o0, o1), nTriangleRoom);
            nRatio = nTriangles;
        } else {
            if (nVertexRoom < 1)
                continue;
            nTriangles = std::min<size_t>(ClosingCount(bOut0 ? o0 : o1), nTriangleRoom);
            nRatio = 2 * nTriangles;
        }
        nBest = std::max(nBest, nRatio);
        *pVisit++ = SVisit{ unsigned(pKeep - 1 - pFront), nTriangles, nRatio };
    }
    m_visits.resize(size_t(pVisit - m_visits.data()));
    m_front.resize(size_t(pKeep - pFront));
    unsigned nKept = kNone;
    SScore kept{};
    for (const SVisit &visit : m_visits) {
        if (visit.nRatio != nBest)
            continue;
        const SEntry &entry = m_front[visit.nFront];
        const unsigned t = entry.nTriangle, o0 = entry.nOther[0], o1 = entry.nOther[1];
        const bool bOut0 = !InBlock(o0), bOut1 = !InBlock(o1), bTwo = bOut0 && bOut1 && o0 != o1;
        SScore score{ unsigned(visit.nTriangles), bTwo ? 2u : 1u, 0 };
        if (visit.nTriangles == nTriangleRoom)
            score = GatherCandidate<true>(t, SIZE_MAX).sScore;
        else if (bTwo) {
            m_dependences.push_back(SDependence{ o0, o1, m_stepNumber });
            score.nEdges = ClosingScore(o0, o1, entry.nEdge);
        } else
            score.nEdges = ClosingScore(bOut0 ? o0 : o1);
        if (nKept == kNone || Better(score, kept)) {
            kept = score;
            nKept = t;
            nExpected = visit.nTriangles;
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
    m_closingEdges = 0;
    m_orphans.clear();
    m_front.clear();
    if (m_stepEnds.empty())
        m_stepEnds.push_back(SStepEnd{ unsigned(m_current.m_vertices.size()), unsigned(m_current.m_triangles.size()) });
    m_stepNumber = unsigned(m_stepEnds.size() - 1);
    if (m_current.m_triangles.size() >= m_triangleLimit)
        return;
    Join(m_current.m_vertices.data(), unsigned(m_current.m_vertices.size()));
    while (!m_current.Empty()) {
        ++m_stepNumber;
        size_t nExpected = SIZE_MAX;
        const unsigned nKept = m_orphans.empty() ? ChooseByCounts(nExpected) : ChooseByScores();
        if (nKept == kNone)
            return;
        AddCandidate(nKept, nExpected);
        m_stepEnds.push_back(SStepEnd{ unsigned(m_current.m_vertices.size()), unsigned(m_current.m_triangles.size()) });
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
    }
    SSeed &seed = m_seeds[m_seedOf[s]];
    if (!seed.bValid) {
        // The steps before nFrom are as they were: the block after them,
        // and their sizes, are where the growth goes on from.
        const unsigned nFrom = std::min(seed.nFrom, unsigned(seed.m_stepEnds.size()));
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
        seed.m_block = m_current;
        seed.m_stepEnds = m_stepEnds;
        seed.bValid = true;
        // The steps before nFrom have their readers still.
        auto read = [&](unsigned v, unsigned nOther, unsigned nStep) {
            if (nStep < nFrom)
                return;
            unsigned nNode = m_freeReader;
            if (nNode == kNone) {
                nNode = unsigned(m_readers.size());
                m_readers.emplace_back();
            } else
                m_freeReader = m_readers[nNode].nNext;
            m_readers[nNode] = SReader{ s, nOther, nStep, m_firstReader[v] };
            m_firstReader[v] = nNode;
        };
        for (unsigned nStep = 0, i = 0; nStep < m_stepEnds.size(); ++nStep)
            for (; i < m_stepEnds[nStep].nVertices; ++i)
                read(m_current.m_vertices[i], kNone, nStep);
        for (const SDependence &d : m_dependences)
            read(d.nVertex, d.nOther, d.nStep);
    }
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
            if (m_largeGroup[v] == nGroup && m_valence[v] > 0)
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
    m_triangleMark[t] = kEmitted;
    const uint16_t *tv = Corners(t);
    for (unsigned n = 0; n < 3; ++n)
        if ((n < 1 || tv[n] != tv[0]) && (n < 2 || tv[n] != tv[1])) {
            // Out of the list, which keeps its order.
            SEntry *p = &m_entries[m_listStart[tv[n]]], *pEnd = p + m_valence[tv[n]];
            while (p->nTriangle != t)
                ++p;
            for (SEntry *pIn = p + 1; pIn != pEnd; ++pIn)
                if (pIn->nTriangle != t)
                    *p++ = *pIn;
        }
    for (unsigned n = 0; n < 3; ++n) {
        const unsigned v = tv[n];
        // The readers at v of the triangles at v, or of those on an edge of t.
        for (unsigned *pNode = &m_firstReader[v]; *pNode != kNone;) {
            SReader &reader = m_readers[*pNode];
            if (reader.nOther != kNone && reader.nOther != tv[(n + 1) % 3] && reader.nOther != tv[(n + 2) % 3]) {
                pNode = &reader.nNext;
                continue;
            }
            SSeed &seed = m_seeds[m_seedOf[reader.nSeed]];
            seed.nFrom = seed.bValid ? reader.nStep : std::min(seed.nFrom, reader.nStep);
            seed.bValid = false;
            if (m_largeGroup[reader.nSeed] != kNone)
                m_large[m_largeGroup[reader.nSeed]].Touch(m_largePosition[reader.nSeed]);
            const unsigned nFreed = *pNode;
            *pNode = reader.nNext;
            m_readers[nFreed].nNext = m_freeReader;
            m_freeReader = nFreed;
        }
        --m_valence[v];
        UpdateLarge(v);
        --m_edgeCount[m_triangleEdges[3 * t + n]];
        *pOut++ = uint16_t(v);
    }
}

void CGeometrySort::Reorder(uint16_t *pIndices, ZorTBlockObserver pObserver, void *pContext)
{
    std::vector<uint16_t> order(3 * m_triangleCount);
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
        if (pObserver)
            pObserver(pContext, nEmitted, unsigned(m_best.m_triangles.size()));
        nEmitted += unsigned(m_best.m_triangles.size());
        if (j != kNoBucket) {
            Group g = std::move(m_buckets[j].back());
            m_buckets[j].pop_back();
            KeepLiveVertices(g);
            if (!g.empty())
                PutGroup(std::move(g));
        }
    }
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
    for (unsigned v = 0; v < nVertices; ++v) {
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
