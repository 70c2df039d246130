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

private:
    static uint64_t Bit(unsigned n) { return uint64_t(1) << (n % 64); }
    // Two 32-bit scans: 32-bit targets have no 64-bit one.
    static unsigned Lowest(uint64_t m)
    {
        return uint32_t(m) ? unsigned(__builtin_ctz(uint32_t(m))) : 32 + unsigned(__builtin_ctz(uint32_t(m >> 32)));
    }

    std::vector<uint64_t> m_words;
    std::vector<uint64_t> m_summary;
};

// A group of at least the vertex limit. Its vertices keep their group order
// while blocks are split off it: a vertex that leaves the group only drops
// out of the sets, which hold by position the vertices still in it that have
// exactly one free triangle, and those that have any.
struct SLargeGroup {
    Group m_order;
    unsigned m_count = 0;
    CPositionSet m_single;
    CPositionSet m_live;
};

// What blocks and candidates are compared by.
struct SScore {
    unsigned nTriangles;
    unsigned nVertices;
    int nEdges;
};

// A triangle of a vertex's list with its two other corners, so that a walk
// round the vertex need not look the triangle's corners up.
struct SEntry {
    unsigned nTriangle;
    uint16_t nOther[2];
};

// Triangles, vertices and the edges touched by one block or candidate.
struct SBlock {
    std::vector<unsigned> m_vertices;
    std::vector<unsigned> m_triangles;
    int m_edgeScore = 0;

    void Clear()
    {
        m_vertices.clear();
        m_triangles.clear();
    }
    bool Empty() const { return m_vertices.empty(); }
    SScore Score() const { return SScore{ unsigned(m_triangles.size()), unsigned(m_vertices.size()), m_edgeScore }; }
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
    // A candidate's score as built in growth step nBuilt, whether the vertex
    // room allowed it then and whether the triangle limit cut it short.
    struct SMemo {
        unsigned nBuilt = 0;
        bool bExists = false;
        bool bCapped = false;
        SScore sScore{};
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
    void CountOpen(unsigned v);
    unsigned NewVertices(unsigned r);
    template <bool bFromNew> void GatherCandidate(unsigned r, SMemo &score);
    void BuildCandidate(unsigned r, SMemo &score);
    void ScoreCandidate(unsigned r, SMemo &score);
    void AddCandidate(unsigned r);
    const SMemo &Candidate(unsigned t, unsigned v, const SEntry &entry, unsigned nGrowStart);
    int AddEdges(unsigned t);
    int EdgeScore(const SBlock &b);
    static bool Better(const SScore &x, const SScore &y);
    bool Full(const SBlock &b) const;
    void Grow();
    bool Start(unsigned s);
    int MakeBlock();
    void AddGroupToBest(const Group &g);
    void Emit(unsigned t, uint16_t *&pOut);

    // The block grown from a seed, kept until a triangle at one of the
    // vertices its growth looked at is emitted: the growth reads nothing
    // else, so the kept block is exactly the one a new growth would give.
    struct SGrowth {
        SBlock m_block;
        bool bFull = false;
        bool bValid = false;
    };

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
    // While the large groups are tried: the best of the kept full growths,
    // copied into m_best once the trying is over.
    const SBlock *m_bestGrowth = nullptr;
    // Membership of the current block by stamps, so that a reset is free: a
    // vertex or triangle is in the block when its mark is the block stamp;
    // an emitted triangle's mark is kEmitted. While a candidate is gathered
    // its vertices and triangles carry the block stamp too.
    std::vector<unsigned> m_vertexMark, m_triangleMark;
    unsigned m_blockStamp = 0;
    // Per edge, the triangles on it of the block or candidate being scored.
    struct STally {
        unsigned nStamp = 0;
        unsigned nCount = 0;
    };
    std::vector<STally> m_edgeTally;
    unsigned m_edgeStamp = 0;
    // Per block vertex while a block grows: its list entries neither taken
    // nor emitted.
    std::vector<unsigned> m_open;
    // The candidate last built: its new vertices and its triangles.
    unsigned m_newVertices[3];
    std::vector<unsigned> m_gathered;
    // While a block grows: its orphans, free triangles outside it whose
    // corners all lie in it. Adding a candidate adds every triangle that its
    // new vertices close, so a block has orphans only from the start of its
    // growth (a triangle whose corners are all the seed) until they join it.
    std::vector<unsigned> m_orphans;
    std::vector<SGrowth> m_growth; // per seed vertex
    // Per vertex, the seeds whose growth looked at it: a list of nodes from
    // m_firstReader[v] (kNone: none); lists that are done with go to the
    // free list, so that nodes are allocated only while the most are in use.
    struct SReader {
        unsigned nSeed;
        unsigned nNext;
    };
    std::vector<SReader> m_readers;
    std::vector<unsigned> m_firstReader;
    unsigned m_freeReader = kNone;
    // The vertices the growth under way has looked at: m_lookedAt[0 .. m_looked).
    std::vector<unsigned> m_lookedAt, m_lookMark;
    unsigned m_looked = 0, m_lookStamp = 0;
    // m_memo: per triangle, its candidate's score as built in growth step
    // nBuilt (SMemo). It holds while the block changes nowhere near: m_touched
    // is, per vertex, the last step that added one of its triangles or a
    // vertex of a triangle next to it to the block.
    std::vector<SMemo> m_memo;
    std::vector<unsigned> m_touched;
    unsigned m_step = 0;
};

// Counting sort: the positions 0 .. n-1 ordered by key (keys below
// nKeys), equal keys in position order.
template <typename Key> std::vector<unsigned> OrderByKey(unsigned n, unsigned nKeys, Key key)
{
    std::vector<unsigned> start(nKeys + 1, 0), order(n);
    for (unsigned i = 0; i < n; ++i)
        ++start[key(i) + 1];
    for (unsigned k = 0; k < nKeys; ++k)
        start[k + 1] += start[k];
    for (unsigned i = 0; i < n; ++i)
        order[start[key(i)]++] = i;
    return order;
}

void CGeometrySort::BuildAdjacency()
{
    const unsigned nSides = 3 * m_triangleCount;
    auto smallest = [this](unsigned t) {
        return std::min({ m_indices[3 * t], m_indices[3 * t + 1], m_indices[3 * t + 2] });
    };
    const std::vector<unsigned> byVertex = OrderByKey(m_triangleCount, m_vertexCount, smallest);
    m_internal.resize(m_triangleCount);
    m_corners.resize(nSides);
    for (unsigned t = 0; t < m_triangleCount; ++t) {
        m_internal[byVertex[t]] = t;
        std::copy_n(m_indices + 3 * byVertex[t], 3, &m_corners[3 * t]);
    }

    m_valence.assign(m_vertexCount, 0);
    for (unsigned i = 0; i < nSides; ++i)
        ++m_valence[m_indices[i]];
    m_listStart.assign(m_vertexCount + 1, 0);
    for (unsigned v = 0; v < m_vertexCount; ++v)
        m_listStart[v + 1] = m_listStart[v] + m_valence[v];
    m_entries.resize(nSides);
    std::vector<unsigned> fill(m_listStart.begin(), m_listStart.end() - 1);
    for (unsigned i = 0; i < nSides; ++i) {
        const unsigned t = m_internal[i / 3], n = i % 3;
        m_entries[fill[m_indices[i]]++] = SEntry{ t, { Corners(t)[(n + 1) % 3], Corners(t)[(n + 2) % 3] } };
    }

    // Edges as undirected vertex pairs: the sides are gone through by their
    // smaller vertex, and those with the same larger vertex share an edge;
    // an edge's count is the number of sides naming it.
    auto ends = [this](unsigned i) {
        const unsigned a = m_corners[i], b = m_corners[i % 3 == 2 ? i - 2 : i + 1];
        return std::make_pair(std::min(a, b), std::max(a, b));
    };
    const std::vector<unsigned> bySmaller =
        OrderByKey(nSides, m_vertexCount, [&](unsigned i) { return ends(i).first; });
    std::vector<unsigned> lastSmaller(m_vertexCount, kNone), edgeOf(m_vertexCount);
    m_triangleEdges.resize(nSides);
    for (unsigned i : bySmaller) {
        const auto [a, b] = ends(i);
        if (lastSmaller[b] != a) {
            lastSmaller[b] = a;
            edgeOf[b] = unsigned(m_edgeCount.size());
            m_edgeCount.push_back(0);
        }
        ++m_edgeCount[edgeOf[b]];
        m_triangleEdges[i] = edgeOf[b];
    }
    m_vertexMark.assign(m_vertexCount, 0);
    m_triangleMark.assign(m_triangleCount, 0);
    m_edgeTally.assign(m_edgeCount.size(), STally{});
    m_open.assign(m_vertexCount, 0);
    unsigned nMaxValence = 0;
    for (unsigned v = 0; v < m_vertexCount; ++v)
        nMaxValence = std::max(nMaxValence, m_valence[v]);
    m_gathered.resize(3 * size_t(nMaxValence));
    m_growth.resize(m_vertexCount);
    m_firstReader.assign(m_vertexCount, kNone);
    m_lookMark.assign(m_vertexCount, 0);
    m_lookedAt.resize(m_vertexCount);
    m_memo.resize(m_triangleCount);
    m_touched.assign(m_vertexCount, 0);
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
            for (unsigned k = m_listStart[v]; k < m_listStart[v + 1]; ++k)
                for (unsigned n = 0; n < 3; ++n) {
                    unsigned w = Corners(m_entries[k].nTriangle)[n];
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
    if (m_valence[v] == 1)
        g.m_single.Insert(p);
    else
        g.m_single.Erase(p);
    if (m_valence[v] > 0)
        g.m_live.Insert(p);
    else
        g.m_live.Erase(p);
}

void CGeometrySort::LeaveLarge(unsigned v)
{
    SLargeGroup &g = m_large[m_largeGroup[v]];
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

// Counts the open entries of block vertex v, and adds the orphans among
// them to m_orphans.
void CGeometrySort::CountOpen(unsigned v)
{
    unsigned nOpen = 0;
    for (const SEntry *p = List(v), *pEnd = ListEnd(v); p != pEnd; ++p)
        if (!Taken(p->nTriangle)) {
            ++nOpen;
            if (InBlock(p->nOther[0]) && InBlock(p->nOther[1]) &&
                std::find(m_orphans.begin(), m_orphans.end(), p->nTriangle) == m_orphans.end())
                m_orphans.push_back(p->nTriangle);
        }
    m_open[v] = nOpen;
}

// Triangle r's corners that are new to the block, into m_newVertices, and
// r's corners noted as looked at by the growth under way.
inline unsigned CGeometrySort::NewVertices(unsigned r)
{
    const uint16_t *rv = Corners(r);
    unsigned nNew = 0;
    for (unsigned n = 0; n < 3; ++n) {
        const unsigned v = rv[n];
        if (m_lookMark[v] != m_lookStamp) {
            m_lookMark[v] = m_lookStamp;
            m_lookedAt[m_looked++] = v;
        }
        // A corner met before is in the block or among the new ones already.
        if (!InBlock(v) && (n < 1 || v != rv[0]) && (n < 2 || v != rv[1]))
            m_newVertices[nNew++] = v;
    }
    return nNew;
}

// The candidate of the current block for triangle r: r's vertices that are
// new to the block (m_newVertices), and the free triangles around them that
// lie within the block and r (m_gathered), found through the lists of r's
// corners in order or (bFromNew) of its new vertices only; bExists is false
// when the new vertices do not fit.
template <bool bFromNew> void CGeometrySort::GatherCandidate(unsigned r, SMemo &score)
{
    const unsigned nNew = NewVertices(r);
    score.sScore = SScore{ 0, nNew, 0 };
    score.bCapped = false;
    score.bExists = m_vertexLimit - m_current.m_vertices.size() >= nNew;
    if (!score.bExists)
        return;
    const unsigned acCorners[3] = { Corners(r)[0], Corners(r)[1], Corners(r)[2] };
    const unsigned *const pLists = bFromNew ? m_newVertices : acCorners;
    const unsigned nLists = bFromNew ? nNew : 3;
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
    // The triangle limit may cut the gathering short; a candidate is marked
    // capped as soon as it holds the room left, whether or not more would
    // have come (a capped score is only ever built again).
    const size_t nRoom =
        m_triangleLimit > m_current.m_triangles.size() ? m_triangleLimit - m_current.m_triangles.size() : 0;
    unsigned *const pFirst = m_gathered.data();
    unsigned *const pCap = pFirst + std::min(nRoom, m_gathered.size());
    unsigned *pOut = pFirst;
    ++m_edgeStamp;
    int nEdgeScore = 0;
    for (unsigned n = 0; n < nLists && pOut != pCap; ++n)
        for (const SEntry *pEntry = List(pLists[n]), *pEnd = ListEnd(pLists[n]); pEntry != pEnd; ++pEntry) {
            const unsigned t = pEntry->nTriangle;
            if (pTriangleMark[t] >= nStamp || pVertexMark[pEntry->nOther[0]] != nStamp ||
                pVertexMark[pEntry->nOther[1]] != nStamp)
                continue;
            pTriangleMark[t] = nStamp;
            *pOut++ = t;
            nEdgeScore += AddEdges(t);
            if (pOut == pCap)
                break;
        }
    score.bCapped = pOut == pCap;
    score.sScore.nTriangles = unsigned(pOut - pFirst);
    score.sScore.nEdges = nEdgeScore;
    for (const unsigned *p = pFirst; p != pOut; ++p)
        pTriangleMark[*p] = 0;
    for (unsigned i = 0; i < nNew; ++i)
        pVertexMark[m_newVertices[i]] = 0;
}

void CGeometrySort::BuildCandidate(unsigned r, SMemo &score)
{
    GatherCandidate<false>(r, score);
}

// The score of the candidate for triangle r, as BuildCandidate gives it.
// Without orphans every triangle of the candidate has a new vertex, so only
// the lists of the new vertices are gone through; the score does not depend
// on the order in which the triangles are found unless the triangle limit
// cuts the gathering short, and then the candidate is built in order.
void CGeometrySort::ScoreCandidate(unsigned r, SMemo &score)
{
    if (!m_orphans.empty()) {
        BuildCandidate(r, score);
        return;
    }
    GatherCandidate<true>(r, score);
    if (score.bExists && (score.bCapped || score.sScore.nVertices == 0))
        BuildCandidate(r, score);
}

// Builds the candidate for triangle r again and adds its new vertices and
// triangles to the block. Keeps the open counts of the block's vertices (the
// new ones are counted after their triangles have joined) and marks the
// vertices whose candidates may have changed.
// Without orphans before or after, the triangles added all have a new vertex,
// and a candidate changes only when it has a new vertex or gains a free
// triangle at a new vertex, whose corners outside the block must then all be
// the candidate's: marking the new vertices and those outside corners is
// enough. Otherwise every vertex sharing a triangle with a new vertex and
// every corner of the added triangles is marked.
void CGeometrySort::AddCandidate(unsigned r)
{
    SMemo score;
    BuildCandidate(r, score);
    const bool bOrphans = !m_orphans.empty();
    const unsigned *pNew = m_newVertices, *pNewEnd = pNew + score.sScore.nVertices;
    const unsigned *pAdded = m_gathered.data(), *pAddedEnd = pAdded + score.sScore.nTriangles;
    for (const unsigned *p = pNew; p != pNewEnd; ++p)
        AddToBlock(*p);
    for (const unsigned *p = pAdded; p != pAddedEnd; ++p) {
        if (bOrphans)
            m_orphans.erase(std::remove(m_orphans.begin(), m_orphans.end(), *p), m_orphans.end());
        m_current.m_triangles.push_back(*p);
        m_triangleMark[*p] = m_blockStamp;
        for (unsigned n = 0; n < 3; ++n)
            --m_open[Corners(*p)[n]];
    }
    for (const unsigned *p = pNew; p != pNewEnd; ++p)
        CountOpen(*p);
    if (!bOrphans && m_orphans.empty() && pNew != pNewEnd) {
        for (const unsigned *p = pNew; p != pNewEnd; ++p) {
            m_touched[*p] = m_step;
            for (const SEntry *pEntry = List(*p), *pEnd = ListEnd(*p); pEntry != pEnd; ++pEntry)
                if (!Taken(pEntry->nTriangle))
                    for (unsigned w : pEntry->nOther)
                        if (!InBlock(w))
                            m_touched[w] = m_step;
        }
        return;
    }
    for (const unsigned *p = pAdded; p != pAddedEnd; ++p)
        for (unsigned n = 0; n < 3; ++n)
            m_touched[Corners(*p)[n]] = m_step;
    for (const unsigned *p = pNew; p != pNewEnd; ++p) {
        m_touched[*p] = m_step;
        for (const SEntry *pEntry = List(*p); pEntry != ListEnd(*p); ++pEntry) {
            m_touched[pEntry->nOther[0]] = m_step;
            m_touched[pEntry->nOther[1]] = m_step;
        }
    }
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
        STally &tally = m_edgeTally[e];
        if (tally.nStamp != m_edgeStamp) {
            tally.nStamp = m_edgeStamp;
            tally.nCount = 0;
        }
        // With a free triangles on the edge (a > b), b of them counted
        // before this one: the edge scores -1 while b = a - 1 and b > 0,
        // and +1 at a = b = 1; so it gains 1 at b + 1 = a and loses 1 at
        // b + 2 = a.
        const unsigned a = m_edgeCount[e], b = tally.nCount++;
        nChange += int(a == b + 1) - int(a == b + 2);
    }
    return nChange;
}

int CGeometrySort::EdgeScore(const SBlock &b)
{
    ++m_edgeStamp;
    int nScore = 0;
    for (unsigned t : b.m_triangles)
        nScore += AddEdges(t);
    return nScore;
}

// Ratios of triangles to new vertices are compared exactly: they differ by
// more than 0.1 when 10 |tx vy - ty vx| > vx vy, with no new vertices as an
// infinite ratio.
inline bool CGeometrySort::Better(const SScore &x, const SScore &y)
{
    const unsigned tx = x.nTriangles, vx = x.nVertices, ty = y.nTriangles, vy = y.nVertices;
    // With the same number of new vertices v (1 to 9, as for any candidate)
    // the ratios differ by |tx - ty| / v, more than 0.1 as soon as they differ.
    if (vx == vy && vx - 1 < 9)
        return tx != ty ? tx > ty : x.nEdges > y.nEdges;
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
    if (bDiffer)
        return bLarger;
    if (x.nEdges == y.nEdges)
        return tx > ty;
    return x.nEdges > y.nEdges;
}

bool CGeometrySort::Full(const SBlock &b) const
{
    return m_vertexLimit - b.m_vertices.size() < 3 || b.m_triangles.size() >= m_triangleLimit;
}

// The score of triangle t's candidate, built again only when the block has
// changed around it since: a candidate reads the block membership of the
// triangles at t's vertices and of their vertices, and the triangle limit,
// where it was reached or may be now. The vertex room only shrinks, so a
// candidate that did not fit still does not.
const CGeometrySort::SMemo &CGeometrySort::Candidate(unsigned t, unsigned v, const SEntry &entry, unsigned nGrowStart)
{
    SMemo &memo = m_memo[t];
    bool bValid = memo.nBuilt >= nGrowStart && m_touched[v] < memo.nBuilt && m_touched[entry.nOther[0]] < memo.nBuilt &&
                  m_touched[entry.nOther[1]] < memo.nBuilt && !memo.bCapped &&
                  m_current.m_triangles.size() + memo.sScore.nTriangles < m_triangleLimit;
    if (bValid) {
        memo.bExists = memo.bExists && m_vertexLimit - m_current.m_vertices.size() >= size_t(memo.sScore.nVertices);
        return memo;
    }
    memo.nBuilt = m_step;
    ScoreCandidate(t, memo);
    return memo;
}

// Each step looks at the triangles around the block, most of them from more
// than one of its vertices and most of them again in the next step; only
// the scores of their candidates are kept (Candidate), and the candidate
// that wins is built once more to be added.
void CGeometrySort::Grow()
{
    const unsigned nGrowStart = m_step + 1;
    m_orphans.clear();
    for (unsigned v : m_current.m_vertices)
        CountOpen(v);
    while (!m_current.Empty()) {
        ++m_step;
        unsigned nKept = kNone;
        SScore kept{};
        for (size_t i = 0; i < m_current.m_vertices.size(); ++i) {
            const unsigned v = m_current.m_vertices[i];
            const SEntry *pEntry = List(v);
            for (unsigned nOpen = m_open[v]; nOpen > 0; ++pEntry) {
                const SEntry &entry = *pEntry;
                const unsigned t = entry.nTriangle;
                if (Taken(t))
                    continue;
                --nOpen;
                const SMemo &score = Candidate(t, v, entry, nGrowStart);
                if (score.bExists && (nKept == kNone || Better(score.sScore, kept))) {
                    kept = score.sScore;
                    nKept = t;
                }
            }
        }
        if (nKept == kNone)
            return;
        AddCandidate(nKept);
        if (m_current.m_triangles.size() >= m_triangleLimit)
            return;
    }
}

// Grows a block from seed s of the last large group. A block that fills up
// competes for the best block; one that does not is a whole piece of the
// group and is split off as a group of its own.
bool CGeometrySort::Start(unsigned s)
{
    SGrowth &growth = m_growth[s];
    if (!growth.bValid) {
        m_current.Clear();
        MarkBlock(m_current);
        AddToBlock(s);
        ++m_lookStamp;
        m_lookedAt[0] = s;
        m_looked = 1;
        m_lookMark[s] = m_lookStamp;
        Grow();
        growth.bFull = Full(m_current);
        if (growth.bFull)
            m_current.m_edgeScore = EdgeScore(m_current);
        growth.m_block = m_current;
        growth.bValid = true;
        for (unsigned i = 0; i < m_looked; ++i) {
            const unsigned v = m_lookedAt[i];
            unsigned nNode = m_freeReader;
            if (nNode == kNone) {
                nNode = unsigned(m_readers.size());
                m_readers.emplace_back();
            } else
                m_freeReader = m_readers[nNode].nNext;
            m_readers[nNode] = SReader{ s, m_firstReader[v] };
            m_firstReader[v] = nNode;
        }
    }
    if (growth.bFull) {
        if (!m_bestGrowth || Better(growth.m_block.Score(), m_bestGrowth->Score()))
            m_bestGrowth = &growth.m_block;
        return false;
    }
    m_current = growth.m_block;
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
    m_bestGrowth = nullptr;
    while (!m_large.empty()) {
        const SLargeGroup &g = m_large.back();
        // A start that splits the group may take it off the list.
        bool bSplit = false;
        for (unsigned p = g.m_single.Next(0); p != kNone; p = g.m_single.Next(p + 1))
            if ((bSplit = Start(g.m_order[p])))
                break;
        if (bSplit)
            continue;
        if (!m_bestGrowth) {
            unsigned p = g.m_live.Next(0);
            if (p != kNone && Start(g.m_order[p]))
                continue;
            if (!m_bestGrowth) {
                PopLarge();
                continue;
            }
        }
        m_best = *m_bestGrowth;
        if (Full(m_best))
            return kNoBucket;
        break;
    }
    // A split may have emptied the large list after a full growth was kept.
    if (m_best.Empty() && m_bestGrowth)
        m_best = *m_bestGrowth;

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
            SEntry *pList = &m_entries[m_listStart[tv[n]]];
            std::remove_if(pList, pList + m_valence[tv[n]], [t](const SEntry &e) { return e.nTriangle == t; });
        }
    for (unsigned n = 0; n < 3; ++n) {
        unsigned &nFirst = m_firstReader[Corners(t)[n]];
        if (nFirst != kNone) {
            unsigned nLast = nFirst;
            for (;; nLast = m_readers[nLast].nNext) {
                m_growth[m_readers[nLast].nSeed].bValid = false;
                if (m_readers[nLast].nNext == kNone)
                    break;
            }
            m_readers[nLast].nNext = m_freeReader;
            m_freeReader = nFirst;
            nFirst = kNone;
        }
        --m_valence[Corners(t)[n]];
        UpdateLarge(Corners(t)[n]);
        --m_edgeCount[m_triangleEdges[3 * t + n]];
        *pOut++ = Corners(t)[n];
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
// keep their data after the used ones.
void Renumber(uint8_t *pVertices, uint16_t *pIndices, unsigned nStride, unsigned nVertices, unsigned nTriangles)
{
    const unsigned kUnseen = 0xFFFFFFFFu;
    std::vector<unsigned> newNumber(nVertices, kUnseen);
    std::vector<uint8_t> buffer(size_t(nVertices) * nStride);
    unsigned nNext = 0;
    auto place = [&](unsigned v) {
        newNumber[v] = nNext;
        memcpy(buffer.data() + size_t(nNext) * nStride, pVertices + size_t(v) * nStride, nStride);
        ++nNext;
    };
    for (unsigned i = 0; i < 3 * nTriangles; ++i) {
        if (newNumber[pIndices[i]] == kUnseen)
            place(pIndices[i]);
        pIndices[i] = uint16_t(newNumber[pIndices[i]]);
    }
    for (unsigned v = 0; v < nVertices; ++v)
        if (newNumber[v] == kUnseen)
            place(v);
    if (!buffer.empty())
        memcpy(pVertices, buffer.data(), buffer.size());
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
