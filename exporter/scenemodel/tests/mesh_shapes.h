// Index lists of the shapes that the mesh tests and the mesh benchmark run
// on, so that a test can pin what the benchmark measures.
#ifndef SCENEMODEL_TESTS_MESH_SHAPES_H
#define SCENEMODEL_TESTS_MESH_SHAPES_H

#include <algorithm>
#include <random>
#include <stdint.h>
#include <vector>

// Appends a grid of w x h quads, each split into the triangles a, b, c and
// c, b, d (a, b the quad's lower corners, c, d the upper ones), on vertices
// numbered row by row from nBase; returns the number of vertices it uses:
// (w + 1) x (h + 1), or w x h when bWrap joins the last row and column to
// the first (a torus).
inline unsigned AddGridIndices(std::vector<uint16_t> &indices, unsigned nBase, unsigned w, unsigned h,
                               bool bWrap = false)
{
    const unsigned nw = bWrap ? w : w + 1, nh = bWrap ? h : h + 1;
    auto at = [&](unsigned x, unsigned y) { return uint16_t(nBase + (y % nh) * nw + x % nw); };
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            indices.insert(indices.end(),
                           { at(x, y), at(x + 1, y), at(x, y + 1), at(x, y + 1), at(x + 1, y), at(x + 1, y + 1) });
    return nw * nh;
}

// Appends a sphere of nRings rings of 2 x nRings segments on (nRings + 1) x
// (2 nRings + 1) vertices numbered ring by ring from nBase, the seam's and
// the poles' vertices doubled (the poles' rings hold one triangle a quad);
// returns the number of vertices it uses.
inline unsigned AddSphereIndices(std::vector<uint16_t> &indices, unsigned nBase, unsigned nRings)
{
    const unsigned nSegments = 2 * nRings;
    for (unsigned r = 0; r < nRings; ++r)
        for (unsigned s = 0; s < nSegments; ++s) {
            const uint16_t a = uint16_t(nBase + r * (nSegments + 1) + s), b = uint16_t(a + 1);
            const uint16_t c = uint16_t(a + nSegments + 1), d = uint16_t(c + 1);
            if (r != 0)
                indices.insert(indices.end(), { a, c, b });
            if (r != nRings - 1)
                indices.insert(indices.end(), { b, c, d });
        }
    return (nRings + 1) * (nSegments + 1);
}

// The positions 0 .. n-1 in a random order drawn from nSeed: position i of
// a shuffled list holds the item at order[i].
inline std::vector<unsigned> ShuffledOrder(unsigned n, unsigned nSeed)
{
    std::vector<unsigned> order(n);
    for (unsigned i = 0; i < n; ++i)
        order[i] = i;
    std::mt19937 random(nSeed);
    std::shuffle(order.begin(), order.end(), random);
    return order;
}

#endif
