// Meshes for the stripper's tests and its digest driver: index-list
// generators, the named family of meshes whose strips are pinned by digest,
// and the digest itself.
#ifndef SCENEMODEL_STRIP_MESHES_H
#define SCENEMODEL_STRIP_MESHES_H

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace StripMeshes {

using Triangle = std::array<uint16_t, 3>;
using Indices = std::vector<uint16_t>;

// A ribbon of n triangles as one strip 0, 1, 2, ... would draw it.
Indices Ribbon(unsigned n);
// The mesh benchmark's n x n grid of quads, (a, b, c) and (c, b, d) each.
Indices Grid(unsigned n);
// nTriangles triangles of vertices drawn from nVertices: with few vertices
// every edge is shared by many triangles and many triangles are degenerate.
Indices RandomSoup(unsigned nVertices, unsigned nTriangles, unsigned nSeed);
// A w x h grid of quads, two consistently wound triangles each, with some
// triangles left out, each triangle rotated at random and the list shuffled.
Indices RandomMesh(unsigned nSeed, unsigned w, unsigned h);
// An icosahedron whose faces are split into four at their edge midpoints
// nLevel times.
Indices Icosahedron(unsigned nLevel);
// A sphere of nRings rings and nSegments segments with a single vertex at
// each pole; each quad split along its first diagonal, or along one drawn
// at random when nSeed is not 0.
Indices PoleSphere(unsigned nRings, unsigned nSegments, unsigned nSeed);
// A torus of w x h quads, each split along a diagonal drawn at random.
Indices Torus(unsigned w, unsigned h, unsigned nSeed);
// The mesh benchmark's perturbed sphere of nRings rings and as many
// segments: the same triangles in the same order.
Indices PerturbedSphere(unsigned nRings);

// Strips as the stripper gives them.
struct SStrips {
    Indices indices;
    std::vector<unsigned> lengths;
};

// The strips of a triangle list, the five attempts side by side as
// ZorTBuildStrips decides or, bSideBySide false, one after another; false
// when the stripper fails.
bool BuildStrips(const Indices &list, SStrips &s);
bool BuildStrips(const Indices &list, bool bSideBySide, SStrips &s);

// The same through the plain form of the stripper.
bool BuildStripsPlain(const Indices &list, SStrips &s);

// FNV-1a over the lengths (as 32-bit words) and then the indices (16-bit).
uint32_t StripDigest(const SStrips &s);

// The triangles that strips draw, in order: triangle t of a strip is
// (v[t], v[t+1], v[t+2]) for even t and (v[t+1], v[t], v[t+2]) for odd t.
Indices DecodeStrips(const SStrips &s);
// A triangle turned to its least rotation: two triangles are the same face
// with the same winding exactly when these are equal.
Triangle Face(const uint16_t *t);
// The faces of a list, sorted: equal for two lists that hold the same
// triangles, each as often and in a rotation of its winding.
std::vector<Triangle> Faces(const Indices &list);
// What tells the triangles of two lists apart as faces: empty when they
// are the same, else the first face that one has more often than the other.
std::string FacesDiffer(const Indices &expected, const Indices &actual);
// Every triangle of a list followed by its reversed twin (bAfterEach) or
// all the twins after the whole list: a double-sided mesh.
Indices DoubleSided(const Indices &list, bool bAfterEach);

// A mesh of the family: its name, how it is made, and whether it is one of
// the long rows, run by hand (scenemodel_strip_digests) rather than in the
// test run (those too long for it, and those it pins by other rows).
struct SFamilyMesh {
    const char *pName;
    Indices (*pMake)();
    bool bLong;
};

const std::vector<SFamilyMesh> &Family();

// A row of the digest file: name,triangles,strips,digest (hexadecimal).
struct SDigestRow {
    unsigned nTriangles = 0;
    unsigned nStrips = 0;
    uint32_t nDigest = 0;
};

std::string FormatDigestRow(const char *pName, const SDigestRow &row);
// The rows of a digest file by name; false when it cannot be read or a line
// is not a row (a first line naming the columns is passed over).
bool ReadDigests(const char *pPath, std::map<std::string, SDigestRow> &rows);

} // namespace StripMeshes

#endif
