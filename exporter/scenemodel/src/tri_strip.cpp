// Triangle stripper: reorders a triangle list so that consecutive triangles
// form long strips. Strips are grown over triangle adjacency, improved by
// randomised passes, and the best of five seeded attempts is kept. Every
// triangle keeps its winding.
#include "mesh_internal.h"

#include <algorithm>
#include <string.h>

namespace {

const unsigned kNone = 0xFFFFFFFFu;

unsigned NextEdge(unsigned e) { return e == 2 ? 0 : e + 1; }
unsigned PrevEdge(unsigned e) { return e == 0 ? 2 : e - 1; }

struct SLink {
    unsigned nPrev;
    unsigned nNext;
    bool bParity;
};

struct STriangle {
    uint16_t v[3];
    unsigned anNeighbour[3];  // across edge 0 (v0-v1), 1 (v1-v2), 2 (v2-v0)
    SLink sWork;              // links while a strip is being tried
    SLink sDone;              // links of the last committed state
    bool bMarked;             // member of the strip being tried
    bool bOutput;
};

// One strip layout under construction: indices and lengths of every strip.
struct SStripSet {
    uint16_t *pIndices;
    unsigned *pLengths;
    unsigned nCount;
};

void FreeStripSet(SStripSet &s)
{
    free(s.pIndices);
    free(s.pLengths);
    s = SStripSet{};
}

class CStripper {
public:
    CStripper(const uint16_t *pIndices, unsigned nTriangles)
        : iSource(pIndices), iCount(nTriangles) {}
    ~CStripper()
    {
        free(iTri);
        free(iNeighbours);
        free(iTried);
        free(iTouched);
        free(iKeys);
    }

    bool Allocate();
    void BuildAdjacency(uint64_t *pEdges, unsigned *pCursor);
    void Attempt(unsigned nSeed);
    bool Output(SStripSet &sOut);

private:
    unsigned Position(unsigned q, unsigned t) const;
    int Detach(unsigned t);
    bool TryStrip(unsigned t, unsigned a, int nThreshold);
    void Settle(bool bCommit);
    void SeedStrips();
    void ImprovementPasses();
    void OutputStrip(unsigned t, uint16_t *&pOut, unsigned &nLength);

    const uint16_t *iSource;
    unsigned iCount;
    STriangle *iTri = nullptr;
    unsigned *iNeighbours = nullptr;  // adjacency, 3 per triangle, built once
    unsigned *iTried = nullptr;
    unsigned *iTouched = nullptr;  // tried triangles and their neighbours, 4 per try
    unsigned iTriedCount = 0;
    uint64_t *iKeys = nullptr;
    SZorTRandom iRandom{};
};

bool CStripper::Allocate()
{
    iTri = static_cast<STriangle *>(ZorTMallocArray(iCount, sizeof(STriangle)));
    iNeighbours = static_cast<unsigned *>(ZorTMallocArray(iCount, 3 * sizeof(unsigned)));
    iTried = static_cast<unsigned *>(ZorTMallocArray(iCount, sizeof(unsigned)));
    iTouched = static_cast<unsigned *>(ZorTMallocArray(iCount, 4 * sizeof(unsigned)));
    iKeys = static_cast<uint64_t *>(ZorTMallocArray(iCount, sizeof(uint64_t)));
    uint64_t *pEdges = static_cast<uint64_t *>(ZorTMallocArray(iCount, 3 * sizeof(uint64_t)));
    unsigned *pCursor = static_cast<unsigned *>(ZorTMallocArray(iCount, 3 * sizeof(unsigned)));
    bool bOk = iTri && iNeighbours && iTried && iTouched && iKeys && pEdges && pCursor;
    if (bOk)
        BuildAdjacency(pEdges, pCursor);
    free(pEdges);
    free(pCursor);
    return bOk;
}

// Triangle j's edge (a, b) links to the earliest earlier triangle k that has
// the reversed edge (b, a) with its neighbour slot still free (k's edges tested
// in the order 0, 1, 2). All directed edges are sorted by (edge, triangle,
// slot); a cursor per edge skips the slots that have been taken, which never
// become free again, so each lookup finds that earliest free slot.
void CStripper::BuildAdjacency(uint64_t *pEdges, unsigned *pCursor)
{
    const unsigned nEdges = iCount * 3;
    for (unsigned i = 0; i < nEdges; ++i) {
        const uint16_t *v = iSource + (i - i % 3);
        uint32_t nKey = (uint32_t(v[i % 3]) << 16) | v[NextEdge(i % 3)];
        pEdges[i] = (uint64_t(nKey) << 32) | i;
        iNeighbours[i] = kNone;
    }
    std::sort(pEdges, pEdges + nEdges);
    // pCursor[start of a run] is the first slot of that run that may be free.
    for (unsigned i = 0; i < nEdges; ++i)
        pCursor[i] = i;

    for (unsigned j = 0; j < iCount; ++j) {
        const uint16_t *v = iSource + 3 * j;
        for (unsigned x = 0; x < 3; ++x) {
            uint64_t nReversed = (uint32_t(v[NextEdge(x)]) << 16) | v[x];
            unsigned nRun = unsigned(std::lower_bound(pEdges, pEdges + nEdges, nReversed << 32) - pEdges);
            if (nRun == nEdges || (pEdges[nRun] >> 32) != nReversed)
                continue;
            unsigned p = pCursor[nRun];
            while (p < nEdges && (pEdges[p] >> 32) == nReversed
                   && iNeighbours[uint32_t(pEdges[p])] != kNone)
                ++p;
            pCursor[nRun] = p;
            if (p == nEdges || (pEdges[p] >> 32) != nReversed)
                continue;
            unsigned nSlot = uint32_t(pEdges[p]);
            unsigned k = nSlot / 3;
            if (k >= j)
                continue;
            iNeighbours[nSlot] = j;
            iNeighbours[3 * j + x] = k;
        }
    }
}

unsigned CStripper::Position(unsigned q, unsigned t) const
{
    const unsigned *n = iTri[q].anNeighbour;
    return n[0] == t ? 0 : n[1] == t ? 1 : 2;
}

// Takes t out of its working strip; returns the change of the strip count.
int CStripper::Detach(unsigned t)
{
    SLink &l = iTri[t].sWork;
    if (l.nNext == kNone) {
        if (l.nPrev == kNone)
            return -1;
        iTri[l.nPrev].sWork.nNext = kNone;
        l.nPrev = kNone;
        return 0;
    }
    SLink &n = iTri[l.nNext].sWork;
    n.nPrev = kNone;
    l.nNext = kNone;
    int nChange = 0;
    if (l.nPrev != kNone) {
        iTri[l.nPrev].sWork.nNext = kNone;
        l.nPrev = kNone;
        nChange = 1;
    }
    // A strip never begins with a triangle of false parity.
    if (!n.bParity && n.nNext != kNone) {
        iTri[n.nNext].sWork.nPrev = kNone;
        n.nNext = kNone;
        ++nChange;
    }
    return nChange;
}

// Commit copies the working state of every tried triangle and of its
// committed neighbours (successor, the successor's successor, predecessor:
// the triangles its detaching may have changed) into the committed state;
// roll back does the reverse. The neighbours are all found before anything is
// copied, so that none is missed through a link that was just committed.
void CStripper::Settle(bool bCommit)
{
    unsigned nTouched = 0;
    for (unsigned i = 0; i < iTriedCount; ++i) {
        const SLink &d = iTri[iTried[i]].sDone;
        unsigned nNextNext = d.nNext != kNone ? iTri[d.nNext].sDone.nNext : kNone;
        for (unsigned n : {d.nNext, nNextNext, d.nPrev})
            if (n != kNone && !iTri[n].bMarked)
                iTouched[nTouched++] = n;
    }
    for (unsigned i = 0; i < iTriedCount; ++i) {
        iTri[iTried[i]].bMarked = false;
        iTouched[nTouched++] = iTried[i];
    }
    for (unsigned i = 0; i < nTouched; ++i) {
        STriangle &x = iTri[iTouched[i]];
        if (bCommit)
            x.sDone = x.sWork;
        else
            x.sWork = x.sDone;
    }
    iTriedCount = 0;
}

bool CStripper::TryStrip(unsigned t, unsigned a, int nThreshold)
{
    bool bParity = true;
    int nChange = 1;
    unsigned nPrevious = kNone;
    iTriedCount = 0;
    while (nChange > nThreshold) {
        nChange += Detach(t);
        SLink &l = iTri[t].sWork;
        l.nPrev = nPrevious;
        l.nNext = kNone;
        l.bParity = bParity;
        if (nPrevious != kNone)
            iTri[nPrevious].sWork.nNext = t;
        iTri[t].bMarked = true;
        iTried[iTriedCount++] = t;
        unsigned q = iTri[t].anNeighbour[a];
        if (q == kNone || iTri[q].bMarked) {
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

// Grows strips from every triangle with exactly one neighbour, walking on
// across the mesh while the tries fail.
void CStripper::SeedStrips()
{
    for (unsigned i = 0; i < iCount; ++i) {
        const unsigned *n = iTri[i].anNeighbour;
        if ((n[0] != kNone) + (n[1] != kNone) + (n[2] != kNone) != 1)
            continue;
        unsigned a = n[0] != kNone ? 0 : n[1] != kNone ? 1 : 2;
        unsigned t = i;
        for (;;) {
            if (TryStrip(t, a, -1))
                continue;
            unsigned p2 = iTri[t].anNeighbour[a];
            if (p2 == kNone)
                break;
            a = NextEdge(Position(p2, t));
            t = iTri[p2].anNeighbour[a];
            if (t == kNone)
                break;
            a = PrevEdge(Position(t, p2));
        }
    }
}

void CStripper::ImprovementPasses()
{
    int nThreshold = 0;
    for (unsigned nQuiet = 0; nQuiet < 2;) {
        for (unsigned i = 0; i < iCount; ++i) {
            uint32_t nKey = uint32_t(ZorTRandomNext(&iRandom));
            nKey *= uint32_t(ZorTRandomNext(&iRandom));
            iKeys[i] = (uint64_t(nKey) << 32) | i;
        }
        std::sort(iKeys, iKeys + iCount);
        bool bChanged = false;
        for (unsigned i = 0; i < iCount; ++i)
            for (unsigned a = 0; a < 3; ++a)
                bChanged |= TryStrip(uint32_t(iKeys[i]), a, nThreshold);
        nQuiet = bChanged ? 0 : nQuiet + 1;
        nThreshold = nThreshold == 0 ? -1 : 0;
    }
}

void CStripper::Attempt(unsigned nSeed)
{
    for (unsigned i = 0; i < iCount; ++i) {
        STriangle &t = iTri[i];
        memcpy(t.v, iSource + 3 * i, sizeof t.v);
        memcpy(t.anNeighbour, iNeighbours + 3 * i, sizeof t.anNeighbour);
        t.sWork = SLink{kNone, kNone, true};
        t.sDone = t.sWork;
        t.bMarked = false;
        t.bOutput = false;
    }
    ZorTRandomSeed(&iRandom, nSeed);
    SeedStrips();
    ImprovementPasses();
}

// Writes the strip that begins with t. Its first two indices put the edge
// shared with the successor last, so that t's third index follows; each
// later triangle adds its index that is not one of the last two written (for
// a degenerate triangle made only of those two, the corner opposite the edge
// it shares with its predecessor).
void CStripper::OutputStrip(unsigned t, uint16_t *&pOut, unsigned &nLength)
{
    STriangle &first = iTri[t];
    first.bOutput = true;
    nLength = 1;
    if (first.sDone.nNext == kNone) {
        memcpy(pOut, first.v, sizeof first.v);
        pOut += 3;
        return;
    }
    unsigned e = Position(t, first.sDone.nNext);
    *pOut++ = first.v[PrevEdge(e)];
    *pOut++ = first.v[e];
    *pOut++ = first.v[NextEdge(e)];
    for (unsigned nPrev = t; (t = iTri[nPrev].sDone.nNext) != kNone; nPrev = t) {
        STriangle &x = iTri[t];
        unsigned k = 0;
        while (k < 3 && (x.v[k] == pOut[-2] || x.v[k] == pOut[-1]))
            ++k;
        *pOut++ = k < 3 ? x.v[k] : x.v[PrevEdge(Position(t, nPrev))];
        x.bOutput = true;
        ++nLength;
    }
}

bool CStripper::Output(SStripSet &sOut)
{
    sOut.pIndices = static_cast<uint16_t *>(ZorTMallocArray(iCount, 3 * sizeof(uint16_t)));
    sOut.pLengths = static_cast<unsigned *>(ZorTMallocArray(iCount, sizeof(unsigned)));
    sOut.nCount = 0;
    if (!sOut.pIndices || !sOut.pLengths) {
        FreeStripSet(sOut);
        return false;
    }
    uint16_t *pOut = sOut.pIndices;
    for (unsigned i = 0; i < iCount; ++i)
        if (!iTri[i].bOutput && iTri[i].sDone.nPrev == kNone)
            OutputStrip(i, pOut, sOut.pLengths[sOut.nCount++]);
    return true;
}

}  // namespace

bool ZorTBuildStrips(const uint16_t *pIndices, unsigned nTriangles, uint16_t **ppStripIndices,
                     unsigned **ppStripLengths, unsigned *pnStripCount)
{
    *ppStripIndices = nullptr;
    *ppStripLengths = nullptr;
    *pnStripCount = 0;
    CStripper sStripper(pIndices, nTriangles);
    if (!sStripper.Allocate())
        return false;
    SStripSet sBest{};
    for (unsigned nSeed = 0; nSeed < 5; ++nSeed) {
        SStripSet sResult{};
        sStripper.Attempt(nSeed);
        if (!sStripper.Output(sResult)) {
            FreeStripSet(sBest);
            return false;
        }
        if (nSeed == 0 || sResult.nCount < sBest.nCount)
            std::swap(sBest, sResult);
        FreeStripSet(sResult);
    }
    *ppStripIndices = sBest.pIndices;
    *ppStripLengths = sBest.pLengths;
    *pnStripCount = sBest.nCount;
    return true;
}

bool ZorTTriStrip(uint16_t *pIndices, unsigned nTriangles)
{
    uint16_t *pStrips;
    unsigned *pLengths;
    unsigned nStrips;
    if (!ZorTBuildStrips(pIndices, nTriangles, &pStrips, &pLengths, &nStrips))
        return false;
    const uint16_t *s = pStrips;
    uint16_t *pOut = pIndices;
    for (unsigned i = 0; i < nStrips; ++i) {
        for (unsigned k = 0; k < pLengths[i]; ++k) {
            bool bOdd = k & 1;
            *pOut++ = s[k + bOdd];
            *pOut++ = s[k + !bOdd];
            *pOut++ = s[k + 2];
        }
        s += pLengths[i] + 2;
    }
    free(pStrips);
    free(pLengths);
    return true;
}
