// The triangle stripper in its plain form, one block per step of its
// procedure and nothing kept for speed: a working and a committed link state
// per triangle, a mark per tried triangle, the adjacency found by comparing
// each triangle with every earlier one. The library's stripper must give
// exactly the strips this gives; the tests compare the two.
#include "plain_forms.h"

#include "../src/mesh_internal.h"

#include <algorithm>
#include <string.h>
#include <vector>

namespace {

const unsigned kNone = 0xFFFFFFFFu;

unsigned NextEdge(unsigned e)
{
    return e == 2 ? 0 : e + 1;
}
unsigned PrevEdge(unsigned e)
{
    return e == 0 ? 2 : e - 1;
}

// Triangle record: its indices and neighbours, a working and a committed
// link state, the mark of the strip being tried; and whether its strip is
// written.
struct SLink {
    unsigned nPrev;
    unsigned nNext;
    bool bParity;
};

struct STriangle {
    uint16_t v[3];
    unsigned anNeighbour[3]; // across edge 0 (v0-v1), 1 (v1-v2), 2 (v2-v0)
    SLink sWork;
    SLink sDone;
    bool bMarked;
    bool bOutput;
};

const SLink kAlone = { kNone, kNone, true };

class CPlainStripper {
public:
    CPlainStripper(const uint16_t *pIndices, unsigned nTriangles)
        : m_source(pIndices), m_count(nTriangles), m_tri(nTriangles), m_seedTried(3 * size_t(nTriangles))
    {
    }

    void Attempt(unsigned nSeed);
    void Output(std::vector<uint16_t> &indices, std::vector<unsigned> &lengths);

private:
    unsigned Position(unsigned q, unsigned t) const;
    void Adjacency();
    int Detach(unsigned t);
    bool TryStrip(unsigned t, unsigned a, int nThreshold);
    void Settle(bool bCommit);
    void Seeding();
    void ImprovementPasses();
    void OutputStrip(unsigned t, std::vector<uint16_t> &indices, std::vector<unsigned> &lengths);

    const uint16_t *m_source;
    unsigned m_count;
    std::vector<STriangle> m_tri;
    std::vector<unsigned> m_tried;
    std::vector<unsigned> m_touched;
    std::vector<unsigned> m_seedTried; // per triangle edge the seeding walk that last tried it
    unsigned m_seedRound = 0;
    SZorTRandom m_random{};
};

unsigned CPlainStripper::Position(unsigned q, unsigned t) const
{
    const unsigned *n = m_tri[q].anNeighbour;
    return n[0] == t ? 0 : n[1] == t ? 1 : 2;
}

// Adjacency: each triangle j from 1 on is compared with every earlier
// triangle k in order until its three edges are matched; j's edge (a, b)
// matches k's edge e when k has (b, a) there (k's edges tested 0, 1, 2) and
// k's neighbour e is still empty.
void CPlainStripper::Adjacency()
{
    for (unsigned j = 1; j < m_count; ++j) {
        STriangle &tj = m_tri[j];
        bool abDone[3] = { false, false, false };
        for (unsigned k = 0; k < j && !(abDone[0] && abDone[1] && abDone[2]); ++k) {
            STriangle &tk = m_tri[k];
            for (unsigned x = 0; x < 3; ++x) {
                if (abDone[x])
                    continue;
                const uint16_t a = tj.v[x], b = tj.v[NextEdge(x)];
                for (unsigned e = 0; e < 3 && !abDone[x]; ++e)
                    if (tk.v[e] == b && tk.v[NextEdge(e)] == a && tk.anNeighbour[e] == kNone) {
                        tk.anNeighbour[e] = j;
                        tj.anNeighbour[x] = k;
                        abDone[x] = true;
                    }
            }
        }
    }
}

// Detaching a triangle from its working strip: returns the change of the
// strip count.
int CPlainStripper::Detach(unsigned t)
{
    SLink &l = m_tri[t].sWork;
    if (l.nNext == kNone) {
        if (l.nPrev == kNone)
            return -1;
        m_tri[l.nPrev].sWork.nNext = kNone;
        l.nPrev = kNone;
        return 0;
    }
    SLink &n = m_tri[l.nNext].sWork;
    n.nPrev = kNone;
    l.nNext = kNone;
    int nChange = 0;
    if (l.nPrev != kNone) {
        m_tri[l.nPrev].sWork.nNext = kNone;
        l.nPrev = kNone;
        nChange = 1;
    }
    // A strip never begins with a triangle of false parity.
    if (!n.bParity && n.nNext != kNone) {
        m_tri[n.nNext].sWork.nPrev = kNone;
        n.nNext = kNone;
        ++nChange;
    }
    return nChange;
}

// Roll back and commit: every tried triangle, its committed successor and
// that one's committed successor, and its committed predecessor (each when
// not marked) get their working state from their committed state, or the
// other way round; then the tried triangle itself, which loses its mark. The
// set is found before anything is copied.
void CPlainStripper::Settle(bool bCommit)
{
    std::vector<unsigned> &touched = m_touched;
    touched.clear();
    for (unsigned t : m_tried) {
        const SLink &d = m_tri[t].sDone;
        const unsigned nNextNext = d.nNext != kNone ? m_tri[d.nNext].sDone.nNext : kNone;
        for (unsigned n : { d.nNext, nNextNext, d.nPrev })
            if (n != kNone && !m_tri[n].bMarked)
                touched.push_back(n);
    }
    for (unsigned t : m_tried) {
        m_tri[t].bMarked = false;
        touched.push_back(t);
    }
    for (unsigned t : touched) {
        STriangle &x = m_tri[t];
        if (bCommit)
            x.sDone = x.sWork;
        else
            x.sWork = x.sDone;
    }
    m_tried.clear();
}

// Trying a strip from triangle t across its edge a, with a threshold.
bool CPlainStripper::TryStrip(unsigned t, unsigned a, int nThreshold)
{
    bool bParity = true;
    int nChange = 1;
    unsigned nPrevious = kNone;
    m_tried.clear();
    while (nChange > nThreshold) {
        nChange += Detach(t);
        m_tri[t].sWork = SLink{ nPrevious, kNone, bParity };
        if (nPrevious != kNone)
            m_tri[nPrevious].sWork.nNext = t;
        m_tri[t].bMarked = true;
        m_tried.push_back(t);
        const unsigned q = m_tri[t].anNeighbour[a];
        if (q == kNone || m_tri[q].bMarked) {
            if (nChange <= nThreshold)
                break;
            Settle(false);
            return false;
        }
        a = Position(q, t);
        a = bParity ? PrevEdge(a) : NextEdge(a);
        bParity = !bParity;
        nPrevious = t;
        t = q;
    }
    Settle(true);
    return nChange != 0;
}

// Seeding: from every triangle with exactly one neighbour, strips are tried
// across that edge, again after each success, and the walk goes on across
// the mesh while they fail. A walk that comes back to a triangle and edge
// that it has tried since its last success stops there (it would go round
// for ever).
void CPlainStripper::Seeding()
{
    for (unsigned i = 0; i < m_count; ++i) {
        const unsigned *n = m_tri[i].anNeighbour;
        if ((n[0] != kNone) + (n[1] != kNone) + (n[2] != kNone) != 1)
            continue;
        unsigned a = n[0] != kNone ? 0 : n[1] != kNone ? 1 : 2;
        unsigned t = i;
        ++m_seedRound;
        while (m_seedTried[3 * t + a] != m_seedRound) {
            m_seedTried[3 * t + a] = m_seedRound;
            if (TryStrip(t, a, -1)) {
                while (TryStrip(t, a, -1)) {
                }
                m_seedTried[3 * t + a] = ++m_seedRound;
            }
            const unsigned p2 = m_tri[t].anNeighbour[a];
            if (p2 == kNone)
                break;
            a = NextEdge(Position(p2, t));
            t = m_tri[p2].anNeighbour[a];
            if (t == kNone)
                break;
            a = PrevEdge(Position(t, p2));
        }
    }
}

// Improvement passes: a key per triangle from two draws, the triangles in
// ascending key order (equal keys by triangle number), three tries each;
// until two passes in a row change nothing, the threshold turning between 0
// and -1 after each pass.
void CPlainStripper::ImprovementPasses()
{
    std::vector<uint64_t> keys(m_count);
    int nThreshold = 0;
    for (unsigned nQuiet = 0; nQuiet < 2;) {
        for (unsigned i = 0; i < m_count; ++i) {
            uint32_t nKey = uint32_t(ZorTRandomNext(&m_random));
            nKey *= uint32_t(ZorTRandomNext(&m_random));
            keys[i] = (uint64_t(nKey) << 32) | i;
        }
        std::sort(keys.begin(), keys.end());
        bool bChanged = false;
        for (uint64_t nKey : keys)
            for (unsigned a = 0; a < 3; ++a)
                bChanged |= TryStrip(uint32_t(nKey), a, nThreshold);
        nQuiet = bChanged ? 0 : nQuiet + 1;
        nThreshold = nThreshold == 0 ? -1 : 0;
    }
}

// One attempt: the adjacency and fresh records, the generator seeded, the
// seeding and the passes.
void CPlainStripper::Attempt(unsigned nSeed)
{
    for (unsigned i = 0; i < m_count; ++i) {
        STriangle &t = m_tri[i];
        memcpy(t.v, m_source + 3 * i, sizeof t.v);
        std::fill(t.anNeighbour, t.anNeighbour + 3, kNone);
        t.sWork = t.sDone = kAlone;
        t.bMarked = t.bOutput = false;
    }
    std::fill(m_seedTried.begin(), m_seedTried.end(), 0);
    m_seedRound = 0;
    Adjacency();
    ZorTRandomSeed(&m_random, nSeed);
    Seeding();
    ImprovementPasses();
}

// Output of a strip that begins with t. Its first two indices put last the
// edge across which its successor was entered (the first edge of the
// successor that leads back to it, as the try took it), so that its third
// index follows; each later triangle adds its index that is not one of the
// last two written. The strip ends before a triangle that the indices would
// not give back as itself in its winding, which then begins the next strip:
// a degenerate triangle made only of the last two, and a triangle whose
// predecessor in the strip lies across two of its edges and whose strip has
// gone on from the other one.
void CPlainStripper::OutputStrip(unsigned t, std::vector<uint16_t> &indices, std::vector<unsigned> &lengths)
{
    unsigned nLength = 0;
    for (; t != kNone; t = m_tri[t].sDone.nNext) {
        STriangle &x = m_tri[t];
        x.bOutput = true;
        unsigned k = 3;
        if (nLength) {
            // The last two indices a, b: the triangle is drawn (a, b, c) at
            // an even place of the strip and (b, a, c) at an odd one.
            const uint16_t a = indices[indices.size() - 2], b = indices.back();
            const uint16_t p = nLength % 2 ? b : a, q = nLength % 2 ? a : b;
            k = 0;
            while (k < 3 && !(x.v[k] == p && x.v[NextEdge(k)] == q))
                ++k;
        }
        if (k < 3) {
            indices.push_back(x.v[PrevEdge(k)]);
            ++nLength;
            continue;
        }
        if (nLength)
            lengths.push_back(nLength);
        nLength = 1;
        if (x.sDone.nNext == kNone) {
            indices.insert(indices.end(), x.v, x.v + 3);
            continue;
        }
        const unsigned nNext = x.sDone.nNext, i = Position(nNext, t);
        const STriangle &y = m_tri[nNext];
        unsigned e = 0;
        while (!(x.v[e] == y.v[NextEdge(i)] && x.v[NextEdge(e)] == y.v[i]))
            ++e;
        indices.insert(indices.end(), { x.v[PrevEdge(e)], x.v[e], x.v[NextEdge(e)] });
    }
    lengths.push_back(nLength);
}

// Output of an attempt: the strips in the order of their first triangles.
void CPlainStripper::Output(std::vector<uint16_t> &indices, std::vector<unsigned> &lengths)
{
    indices.clear();
    lengths.clear();
    for (unsigned i = 0; i < m_count; ++i)
        if (!m_tri[i].bOutput && m_tri[i].sDone.nPrev == kNone)
            OutputStrip(i, indices, lengths);
}

} // namespace

// The five attempts with seeds 0 to 4; a later one is kept only when it has
// strictly fewer strips.
bool ZorTBuildStripsPlain(const uint16_t *pIndices, unsigned nTriangles, uint16_t **ppStripIndices,
                          unsigned **ppStripLengths, unsigned *pnStripCount)
{
    CPlainStripper sStripper(pIndices, nTriangles);
    std::vector<uint16_t> best, indices;
    std::vector<unsigned> bestLengths, lengths;
    for (unsigned nSeed = 0; nSeed < 5; ++nSeed) {
        sStripper.Attempt(nSeed);
        sStripper.Output(indices, lengths);
        if (nSeed == 0 || lengths.size() < bestLengths.size()) {
            best.swap(indices);
            bestLengths.swap(lengths);
        }
    }
    *ppStripIndices = static_cast<uint16_t *>(ZorTMallocArray(best.size(), sizeof(uint16_t)));
    *ppStripLengths = static_cast<unsigned *>(ZorTMallocArray(bestLengths.size(), sizeof(unsigned)));
    *pnStripCount = unsigned(bestLengths.size());
    if (!*ppStripIndices || !*ppStripLengths) {
        free(*ppStripIndices);
        free(*ppStripLengths);
        *ppStripIndices = nullptr;
        *ppStripLengths = nullptr;
        *pnStripCount = 0;
        return false;
    }
    memcpy(*ppStripIndices, best.data(), best.size() * sizeof(uint16_t));
    memcpy(*ppStripLengths, bestLengths.data(), bestLengths.size() * sizeof(unsigned));
    return true;
}
