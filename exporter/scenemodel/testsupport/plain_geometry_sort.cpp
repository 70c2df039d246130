// The vertex-cache geometry sort in its plain form, one block per step of
// its procedure: the adjacency, the candidate of a block for a triangle, the
// edge score, the comparison of candidates, the growth of a block, the start
// from a seed vertex, the making of one block, the triangle reorder and the
// vertex renumbering. It keeps one thing for speed, as it always has: the
// block grown from a seed, until a triangle at a vertex its growth looked at
// is emitted (the growth reads nothing else, so it would grow the same
// block again). The library's sort must give exactly the order, the
// numbering and the blocks this gives; the tests compare the two.
#include "plain_forms.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string.h>
#include <utility>
#include <vector>

namespace {

using Group = std::vector<unsigned>;

const int kNoBucket = -1;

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
};

class CPlainGeometrySort {
public:
    CPlainGeometrySort(const uint16_t *pIndices, unsigned nVertices, unsigned nTriangles, unsigned nVertexLimit,
                       unsigned nTriangleLimit)
        : m_indices(pIndices), m_vertexCount(nVertices), m_triangleCount(nTriangles), m_vertexLimit(nVertexLimit),
          m_triangleLimit(nTriangleLimit)
    {
    }

    void Adjacency();
    void TriangleReorder(uint16_t *pIndices, ZorTBlockObserver pObserver, void *pContext);

private:
    const uint16_t *Corners(unsigned t) const { return m_indices + 3 * t; }
    void PutGroup(Group &&g);
    void KeepLiveVertices(Group &g) const;

    bool InBlock(unsigned v) const { return m_vertexMark[v] == m_blockStamp; }
    void MarkBlock(const SBlock &b);
    void AddToBlock(unsigned v);
    void AddToBlock(const SBlock &c);
    bool Candidate(unsigned r, SBlock &c);
    int EdgeScore(const SBlock &b);
    bool Better(const SBlock &x, const SBlock &y) const;
    bool Full(const SBlock &b) const;
    void Growth();
    bool StartFrom(unsigned s);
    int MakeOneBlock();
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
    unsigned m_vertexCount;
    unsigned m_triangleCount;
    unsigned m_vertexLimit;
    unsigned m_triangleLimit;

    std::vector<unsigned> m_valence;   // not yet emitted triangles per vertex
    std::vector<unsigned> m_listStart; // vertex v's triangles: m_lists[m_listStart[v] ...]
    std::vector<unsigned> m_lists;
    std::vector<unsigned> m_triangleEdges; // 3 per triangle: a-b, b-c, c-a
    std::vector<unsigned> m_edgeCount;     // not yet emitted triangles per edge
    std::vector<bool> m_emitted;

    std::vector<std::vector<Group>> m_buckets; // bucket k: groups of k + 3 vertices
    std::vector<Group> m_large;

    SBlock m_current, m_best;
    // Membership of the current block (and, briefly, of a candidate or of the
    // block whose edges are being scored), by stamps so that a reset is free.
    std::vector<unsigned> m_vertexMark, m_triangleMark, m_candidateMark, m_edgeMark, m_edgeTally;
    unsigned m_blockStamp = 0, m_candidateStamp = 0, m_edgeStamp = 0;
    std::vector<unsigned> m_edgesTouched;
    std::vector<SGrowth> m_growth;                // per seed vertex
    std::vector<std::vector<unsigned>> m_readers; // per vertex: seeds whose growth looked at it
    std::vector<unsigned> m_lookedAt, m_lookMark; // the vertices of the growth under way
    unsigned m_lookStamp = 0;
};

// Adjacency: valences, the triangle lists of the vertices, the edges with
// their counts, and the vertices grouped into connected components, each
// collected from its first vertex outwards.
void CPlainGeometrySort::Adjacency()
{
    m_valence.assign(m_vertexCount, 0);
    for (unsigned i = 0; i < 3 * m_triangleCount; ++i)
        ++m_valence[m_indices[i]];

    m_listStart.assign(m_vertexCount + 1, 0);
    for (unsigned v = 0; v < m_vertexCount; ++v)
        m_listStart[v + 1] = m_listStart[v] + m_valence[v];
    m_lists.resize(3 * m_triangleCount);
    std::vector<unsigned> fill(m_listStart.begin(), m_listStart.end() - 1);
    for (unsigned i = 0; i < 3 * m_triangleCount; ++i)
        m_lists[fill[m_indices[i]]++] = i / 3;

    // Edges as undirected vertex pairs, numbered through a sort of all
    // triangle sides; an edge's count is the number of sides naming it.
    std::vector<uint64_t> sides(3 * m_triangleCount);
    for (unsigned i = 0; i < 3 * m_triangleCount; ++i) {
        unsigned a = m_indices[i], b = m_indices[i % 3 == 2 ? i - 2 : i + 1];
        uint32_t nKey = (std::min(a, b) << 16) | std::max(a, b);
        sides[i] = (uint64_t(nKey) << 32) | i;
    }
    std::sort(sides.begin(), sides.end());
    m_triangleEdges.resize(3 * m_triangleCount);
    for (unsigned i = 0; i < sides.size(); ++i) {
        if (i == 0 || (sides[i] >> 32) != (sides[i - 1] >> 32))
            m_edgeCount.push_back(0);
        ++m_edgeCount.back();
        m_triangleEdges[uint32_t(sides[i])] = unsigned(m_edgeCount.size() - 1);
    }
    m_emitted.assign(m_triangleCount, false);

    m_vertexMark.assign(m_vertexCount, 0);
    m_triangleMark.assign(m_triangleCount, 0);
    m_candidateMark.assign(m_triangleCount, 0);
    m_edgeMark.assign(m_edgeCount.size(), 0);
    m_edgeTally.assign(m_edgeCount.size(), 0);
    m_growth.resize(m_vertexCount);
    m_readers.resize(m_vertexCount);
    m_lookMark.assign(m_vertexCount, 0);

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
                    unsigned w = Corners(m_lists[k])[n];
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
void CPlainGeometrySort::PutGroup(Group &&g)
{
    if (g.size() >= m_vertexLimit)
        m_large.push_back(std::move(g));
    else
        m_buckets[g.size() < 3 ? 0 : g.size() - 3].push_back(std::move(g));
}

void CPlainGeometrySort::KeepLiveVertices(Group &g) const
{
    g.erase(std::remove_if(g.begin(), g.end(), [this](unsigned v) { return m_valence[v] == 0; }), g.end());
}

void CPlainGeometrySort::MarkBlock(const SBlock &b)
{
    ++m_blockStamp;
    for (unsigned v : b.m_vertices)
        m_vertexMark[v] = m_blockStamp;
    for (unsigned t : b.m_triangles)
        m_triangleMark[t] = m_blockStamp;
}

void CPlainGeometrySort::AddToBlock(unsigned v)
{
    m_current.m_vertices.push_back(v);
    m_vertexMark[v] = m_blockStamp;
}

void CPlainGeometrySort::AddToBlock(const SBlock &c)
{
    for (unsigned v : c.m_vertices)
        AddToBlock(v);
    for (unsigned t : c.m_triangles) {
        m_current.m_triangles.push_back(t);
        m_triangleMark[t] = m_blockStamp;
    }
}

// Candidate of the current block for triangle r: r's vertices that are new
// to the block, and the free triangles around them that lie within the
// block and r. False when the new vertices do not fit.
bool CPlainGeometrySort::Candidate(unsigned r, SBlock &c)
{
    const uint16_t *rv = Corners(r);
    c.Clear();
    for (unsigned n = 0; n < 3; ++n)
        if (m_lookMark[rv[n]] != m_lookStamp) {
            m_lookMark[rv[n]] = m_lookStamp;
            m_lookedAt.push_back(rv[n]);
        }
    for (unsigned n = 0; n < 3; ++n)
        if (!InBlock(rv[n]) && std::find(c.m_vertices.begin(), c.m_vertices.end(), rv[n]) == c.m_vertices.end())
            c.m_vertices.push_back(rv[n]);
    if (m_vertexLimit - m_current.m_vertices.size() < c.m_vertices.size())
        return false;
    ++m_candidateStamp;
    auto reachable = [&](unsigned w) { return InBlock(w) || w == rv[0] || w == rv[1] || w == rv[2]; };
    for (unsigned n = 0; n < 3; ++n)
        for (unsigned k = m_listStart[rv[n]]; k < m_listStart[rv[n] + 1]; ++k) {
            if (m_current.m_triangles.size() + c.m_triangles.size() >= m_triangleLimit)
                return true;
            unsigned t = m_lists[k];
            const uint16_t *tv = Corners(t);
            if (m_emitted[t] || m_triangleMark[t] == m_blockStamp || m_candidateMark[t] == m_candidateStamp ||
                !reachable(tv[0]) || !reachable(tv[1]) || !reachable(tv[2]))
                continue;
            m_candidateMark[t] = m_candidateStamp;
            c.m_triangles.push_back(t);
        }
    return true;
}

// Edge score: over the edges the triangles touch, +1 for an edge whose only
// free triangle is here, -1 for one with exactly one free triangle
// elsewhere.
int CPlainGeometrySort::EdgeScore(const SBlock &b)
{
    ++m_edgeStamp;
    m_edgesTouched.clear();
    for (unsigned t : b.m_triangles)
        for (unsigned n = 0; n < 3; ++n) {
            unsigned e = m_triangleEdges[3 * t + n];
            if (m_edgeMark[e] != m_edgeStamp) {
                m_edgeMark[e] = m_edgeStamp;
                m_edgeTally[e] = 0;
                m_edgesTouched.push_back(e);
            }
            ++m_edgeTally[e];
        }
    int nScore = 0;
    for (unsigned e : m_edgesTouched) {
        unsigned a = m_edgeCount[e], b = m_edgeTally[e];
        nScore += (a == 1 && b == 1) ? 1 : (a - b == 1) ? -1 : 0;
    }
    return nScore;
}

// Candidate x better than candidate y. Ratios of triangles to new vertices
// are compared exactly: they differ by more than 0.1 when
// 10 |tx vy - ty vx| > vx vy, with no new vertices as an infinite ratio.
bool CPlainGeometrySort::Better(const SBlock &x, const SBlock &y) const
{
    long long tx = x.m_triangles.size(), vx = x.m_vertices.size();
    long long ty = y.m_triangles.size(), vy = y.m_vertices.size();
    bool bDiffer = (vx == 0 || vy == 0) ? vx != vy : 10 * std::llabs(tx * vy - ty * vx) > vx * vy;
    if (bDiffer)
        return vx == 0 || (vy != 0 && tx * vy > ty * vx);
    if (x.m_edgeScore == y.m_edgeScore)
        return tx > ty;
    return x.m_edgeScore > y.m_edgeScore;
}

bool CPlainGeometrySort::Full(const SBlock &b) const
{
    return m_vertexLimit - b.m_vertices.size() < 3 || b.m_triangles.size() >= m_triangleLimit;
}

// Growth of a block: the best candidate over the open triangles of its
// vertices is added, until none is left or the block is at its triangle
// limit.
void CPlainGeometrySort::Growth()
{
    SBlock candidate, kept;
    while (!m_current.Empty()) {
        bool bKept = false;
        for (size_t i = 0; i < m_current.m_vertices.size(); ++i) {
            unsigned v = m_current.m_vertices[i];
            if (m_valence[v] == 0)
                continue;
            for (unsigned k = m_listStart[v]; k < m_listStart[v + 1]; ++k) {
                unsigned t = m_lists[k];
                if (m_emitted[t] || m_triangleMark[t] == m_blockStamp || !Candidate(t, candidate))
                    continue;
                candidate.m_edgeScore = EdgeScore(candidate);
                if (!bKept || Better(candidate, kept)) {
                    std::swap(kept, candidate);
                    bKept = true;
                }
            }
        }
        if (!bKept)
            return;
        AddToBlock(kept);
        if (m_current.m_triangles.size() >= m_triangleLimit)
            return;
    }
}

// Start from a seed vertex: grows a block from seed s of the last large
// group. A block that fills up
// competes for the best block; one that does not is a whole piece of the
// group and is split off as a group of its own.
bool CPlainGeometrySort::StartFrom(unsigned s)
{
    SGrowth &growth = m_growth[s];
    if (!growth.bValid) {
        m_current.Clear();
        MarkBlock(m_current);
        AddToBlock(s);
        ++m_lookStamp;
        m_lookedAt.assign(1, s);
        m_lookMark[s] = m_lookStamp;
        Growth();
        growth.bFull = Full(m_current);
        if (growth.bFull)
            m_current.m_edgeScore = EdgeScore(m_current);
        growth.m_block = m_current;
        growth.bValid = true;
        for (unsigned v : m_lookedAt)
            m_readers[v].push_back(s);
    }
    if (growth.bFull) {
        if (m_best.Empty() || Better(growth.m_block, m_best))
            m_best = growth.m_block;
        return false;
    }
    m_current = growth.m_block;
    MarkBlock(m_current);
    Group &g = m_large.back();
    g.erase(std::remove_if(g.begin(), g.end(), [this](unsigned v) { return InBlock(v); }), g.end());
    PutGroup(Group(m_current.m_vertices));
    if (g.size() < m_vertexLimit) {
        Group rest = std::move(g);
        m_large.pop_back();
        KeepLiveVertices(rest);
        if (!rest.empty())
            PutGroup(std::move(rest));
    }
    return true;
}

void CPlainGeometrySort::AddGroupToBest(const Group &g)
{
    MarkBlock(m_best);
    for (unsigned v : g) {
        m_best.m_vertices.push_back(v);
        for (unsigned k = m_listStart[v]; k < m_listStart[v + 1]; ++k) {
            unsigned t = m_lists[k];
            if (!m_emitted[t] && m_triangleMark[t] != m_blockStamp) {
                m_triangleMark[t] = m_blockStamp;
                m_best.m_triangles.push_back(t);
            }
        }
    }
}

// Making one block: fills the best block; returns the bucket whose last
// group it took its final growth from, or kNoBucket.
int CPlainGeometrySort::MakeOneBlock()
{
    while (!m_large.empty()) {
        const Group &g = m_large.back();
        bool bSplit = false;
        for (size_t i = 0; i < g.size() && !bSplit; ++i)
            bSplit = m_valence[g[i]] == 1 && StartFrom(g[i]);
        if (bSplit)
            continue;
        if (m_best.Empty()) {
            auto first = std::find_if(g.begin(), g.end(), [this](unsigned v) { return m_valence[v] > 0; });
            if (first != g.end() && StartFrom(*first))
                continue;
            if (m_best.Empty()) {
                m_large.pop_back();
                continue;
            }
        }
        if (Full(m_best))
            return kNoBucket;
        break;
    }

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
        Growth();
        m_best = m_current;
        return j;
    }
    return kNoBucket;
}

void CPlainGeometrySort::Emit(unsigned t, uint16_t *&pOut)
{
    m_emitted[t] = true;
    for (unsigned n = 0; n < 3; ++n) {
        std::vector<unsigned> &readers = m_readers[Corners(t)[n]];
        for (unsigned s : readers)
            m_growth[s].bValid = false;
        readers.clear();
        --m_valence[Corners(t)[n]];
        --m_edgeCount[m_triangleEdges[3 * t + n]];
        *pOut++ = Corners(t)[n];
    }
}

// Triangle reorder: blocks made and emitted until every triangle is.
void CPlainGeometrySort::TriangleReorder(uint16_t *pIndices, ZorTBlockObserver pObserver, void *pContext)
{
    std::vector<uint16_t> order(3 * m_triangleCount);
    uint16_t *pOut = order.data();
    unsigned nEmitted = 0;
    while (nEmitted < m_triangleCount) {
        m_current.Clear();
        m_best.Clear();
        int j = MakeOneBlock();
        if (m_best.Empty()) {
            // Nothing is left to group: triangles that no group reaches any
            // more go out in input order, so that the loop always ends.
            unsigned nFirst = nEmitted;
            for (unsigned t = 0; t < m_triangleCount; ++t)
                if (!m_emitted[t])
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
    memcpy(pIndices, order.data(), order.size() * sizeof(uint16_t));
}

// Vertex renumbering: new numbers in order of first use; vertices that no
// triangle uses keep their data after the used ones.
void VertexRenumbering(uint8_t *pVertices, uint16_t *pIndices, unsigned nStride, unsigned nVertices,
                       unsigned nTriangles)
{
    const unsigned kUnseen = 0xFFFFFFFFu;
    std::vector<unsigned> newNumber(nVertices, kUnseen);
    std::vector<uint8_t> buffer(size_t(nVertices) * nStride);
    unsigned nNext = 0;
    auto place = [&](unsigned v) {
        newNumber[v] = nNext;
        if (nStride != 0)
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

bool ZorTGeometrySortPlain(void *pVertices, uint16_t *pIndices, unsigned nStride, unsigned nVertexCount,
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
            CPlainGeometrySort sSort(pIndices, nVertexCount, nTriangleCount, nVertexLimit, nTriangleLimit);
            sSort.Adjacency();
            sSort.TriangleReorder(pIndices, pObserver, pContext);
        }
        if (bRenumber)
            VertexRenumbering(static_cast<uint8_t *>(pVertices), pIndices, nStride, nVertexCount, nTriangleCount);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}
