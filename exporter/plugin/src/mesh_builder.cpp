/*
 * Builds scene-model meshes from a node's face data. Each kept face gives three corner vertices,
 * made from the position, normal, mapping-channel coordinates, a packed colour and capped bone
 * influences. FindOrAddVertex merges equal corners through the mesh's hash lookup, and
 * AddUniqueTriangle drops repeated triangles. A mesh with more vertices than 16-bit indices reach
 * is cut by SplitMesh, and FillArrays then allocates the record's arrays for each piece.
 * ExportMesh owns its record and releases it on destruction or move assignment, and AddMesh lets
 * equal meshes share one entry. NonFiniteAttribute reads the same values in the same way as
 * BuildMesh, so a mesh can be checked before it is built.
 */
#include "mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <utility>

namespace {

/* The most vertices that 16-bit indices can number. */
constexpr size_t kMaxMeshVertices = 65536;

/* Tangent space and bone batching may give every triangle corner a vertex
 * of its own; a piece of this many triangles keeps them all within 16-bit
 * indices. */
constexpr size_t kMaxCopyingTriangles = kMaxMeshVertices / 3;

// Null for a negative or past-the-end index, so a scene index of -1 or one beyond its array reads
// as missing rather than out of bounds.
template <typename T> const T *At(const std::vector<T> &items, int nIndex)
{
    return nIndex >= 0 && static_cast<size_t>(nIndex) < items.size() ? &items[nIndex] : nullptr;
}

// A missing element reads as the zero vector, the same value that NonFiniteAttribute checks for
// each corner.
ExportVec3 ValueAt(const std::vector<ExportVec3> &items, int nIndex)
{
    const ExportVec3 *pValue = At(items, nIndex);
    return pValue ? *pValue : ExportVec3{};
}

/* A colour component x 255, truncated toward zero and clamped to 0..255. */
uint32_t ColourByte(float f)
{
    // The negated test also sends NaN, as well as zero and negatives, to 0. Example: 0.5 gives
    // 127.5 and returns 127; 1.2 gives 306 and returns 255.
    const double v = double(f) * 255;
    if (!(v > 0))
        return 0;
    return v >= 255 ? 255 : static_cast<uint32_t>(v);
}

bool Finite(const ExportVec3 &v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

/* A face names three different vertices, each of them there. */
bool NamesThreeVertices(const ExportMeshData &data, const ExportFace &face)
{
    const int *v = face.anVertex;
    return v[0] != v[1] && v[1] != v[2] && v[0] != v[2] && At(data.vertices, v[0]) && At(data.vertices, v[1]) &&
           At(data.vertices, v[2]);
}

/* The faces that the mesh building keeps: three different vertices at three
 * different positions. */
bool KeptFace(const ExportMeshData &data, const ExportFace &face)
{
    if (!NamesThreeVertices(data, face))
        return false;
    // The indices were checked just above, so these references are in range. Two distinct vertex
    // numbers at one position still make a zero-area face, and that face is dropped.
    const ExportVec3 &a = data.vertices[face.anVertex[0]], &b = data.vertices[face.anVertex[1]],
                     &c = data.vertices[face.anVertex[2]];
    return a != b && b != c && a != c;
}

/* Which mapping channels a mesh's corners take their texture coordinates
 * from: in a coloured mesh the first one carries the colours. */
struct SCornerChannels {
    // True only when colour export is on and at least one face has a colour index of 0 or more.
    bool bColoured;
    // Mapping channel 0 holds the colours in a coloured mesh, so its texture coordinates start at
    // channel 1.
    size_t nFirstUVW;
    // One past the last channel read; 0 when mapping-channel export is off, so the corner loops
    // run no times.
    size_t nChannels;
};

SCornerChannels CornerChannels(const ExportMeshData &data, const SExportOptions &options)
{
    const bool bColoured =
        options.exportVertexColor && std::any_of(data.faces.begin(), data.faces.end(), [](const ExportFace &f) {
            return f.anColour[0] >= 0 || f.anColour[1] >= 0 || f.anColour[2] >= 0;
        });
    // Example: a coloured mesh with three channels reads channels 1 and 2 as texture coordinates,
    // so BuildMesh gets two UVW arrays.
    return { bColoured, size_t(bColoured ? 1 : 0), options.exportMappingChannel ? data.channels.size() : 0 };
}

uint32_t PackColour(const ExportVec3 &c)
{
    // Red goes to bits 16 to 23, green to bits 8 to 15 and blue to bits 0 to 7, and the top byte
    // stays 0. Example: (1, 0.5, 0) packs to 0xFF7F00.
    return (ColourByte(c[0]) << 16) + (ColourByte(c[1]) << 8) + ColourByte(c[2]);
}

/* The influences of each mesh vertex: a vertex beyond the skin's list has
 * none, and one with more than the vertex formats hold keeps its largest
 * weights, in their order, scaled to sum to 1. */
std::vector<std::vector<ExportInfluence>> MeshInfluences(const ExportModifier &skin, size_t nVertices,
                                                         std::string &consoleLog)
{
    // One list per mesh vertex, so a lookup by vertex number never runs off the end even when the
    // skin lists fewer vertices.
    std::vector<std::vector<ExportInfluence>> influences(nVertices);
    int nCapped = 0;
    for (size_t v = 0; v < nVertices && v < skin.vertices.size(); ++v) {
        const std::vector<ExportInfluence> &all = skin.vertices[v];
        if (all.size() <= kMaxBoneInfluences) {
            influences[v] = all;
            continue;
        }
        ++nCapped;
        // Sorts positions rather than influences, so each kept influence can be returned to its
        // place in the skin's list.
        std::vector<size_t> order(all.size());
        std::iota(order.begin(), order.end(), 0);
        // The stable sort keeps the earlier influence on equal weights. Example: weights 0.1, 0.4,
        // 0.2, 0.2, 0.1 sort to positions 1, 2, 3, 0, 4; the first four, re-sorted, are 0 to 3;
        // they sum to 0.9 and scale to 0.111, 0.444, 0.222, 0.222.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return all[a].fWeight > all[b].fWeight; });
        order.resize(kMaxBoneInfluences);
        std::sort(order.begin(), order.end());
        double fSum = 0;
        for (size_t i : order)
            fSum += all[i].fWeight;
        for (size_t i : order)
            influences[v].push_back({ all[i].nBone, fSum > 0 ? float(all[i].fWeight / fSum) : all[i].fWeight });
    }
    if (nCapped > 0) {
        char line[160];
        // snprintf truncates the warning if it ever exceeds the buffer.
        std::snprintf(line, sizeof line,
                      "Warning: a skinned mesh had %d vertices with more than %u bone influences; "
                      "the %u largest were kept.\n",
                      nCapped, unsigned(kMaxBoneInfluences), unsigned(kMaxBoneInfluences));
        consoleLog += line;
    }
    return influences;
}

/* Mixes a float into a hash; both zeros hash alike, as they compare equal. */
void Mix(size_t &hash, float f)
{
    // Maps -0.0f to +0.0f, so vertices that Equal finds equal also get equal hashes.
    const float value = f == 0 ? 0.0f : f;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // The constants are the 32-bit FNV offset basis and prime, applied to whole 32-bit words
    // instead of single bytes.
    hash = (hash ^ bits) * 0x01000193u;
}

// Hashes exactly the fields that Equal compares, so equal vertices always fall into the same
// lookup bucket.
size_t HashVertex(const ExportVertex &v)
{
    size_t hash = 0x811C9DC5u;
    for (float f : v.position)
        Mix(hash, f);
    for (float f : v.normal)
        Mix(hash, f);
    for (const ExportVec3 &uvw : v.uvw)
        for (float f : uvw)
            Mix(hash, f);
    hash = (hash ^ static_cast<uint32_t>(v.nMaterial)) * 0x01000193u;
    for (uint32_t c : v.colours)
        hash = (hash ^ c) * 0x01000193u;
    return hash;
}

bool Equal(const ExportVertex &a, const ExportVertex &b)
{
    // Exact float comparison; -0 and +0 compare equal, which matches Mix.
    return a.position == b.position && a.nMaterial == b.nMaterial && a.normal == b.normal && a.uvw == b.uvw &&
           a.colours == b.colours;
}

float Distance(const ExportVec3 &a, const ExportVec3 &b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

bool SameInstance(const ExportVertex &a, const ExportVertex &b)
{
    // Positions and normals may differ by less than 0.0001 in distance; everything else, bones
    // included, must match exactly. AddMesh is the only user.
    return Distance(a.position, b.position) < 0.0001f && Distance(a.normal, b.normal) < 0.0001f &&
           a.nMaterial == b.nMaterial && a.boneIds == b.boneIds && a.boneWeights == b.boneWeights &&
           a.colours == b.colours && a.uvw == b.uvw;
}

/* An attribute array of nElements elements of nComponents values each. */
template <typename T>
bool Allocate(CHulData &sData, EZorTDataType eType, unsigned int nComponents, size_t nElements, T *&pValues)
{
    // The stride is the element size times the components, so a record with zero components has
    // stride 0 and no buffer.
    sData = { eType, nComponents, static_cast<unsigned int>(sizeof(T) * nComponents), nullptr };
    pValues = nullptr;
    const size_t nBytes = sizeof(T) * nComponents * nElements;
    // A zero-size array counts as a success with a null pointer, so normals, colours or bones that
    // are switched off need no allocation.
    if (nBytes == 0)
        return true;
    sData.pData = static_cast<unsigned char *>(std::malloc(nBytes));
    pValues = reinterpret_cast<T *>(sData.pData);
    // On a failed allocation, the arrays allocated before it stay attached to the record.
    return pValues != nullptr;
}

/* Fills the record's arrays from the build data. */
bool FillArrays(ExportMesh &mesh, bool bNormals, bool bColoured, unsigned int nUVW, unsigned int nBones)
{
    SHulMesh &s = mesh.sMesh;
    const size_t nVertices = mesh.vertices.size();
    s.nVertexCount = static_cast<unsigned int>(nVertices);
    s.nFaceCount = static_cast<unsigned int>(mesh.triangles.size() / 3);

    uint16_t *pIndices;
    float *pPositions, *pNormals, *pUnused, *pWeights;
    uint32_t *pColours;
    int *pBones;
    // The chain stops at the first failure. Tangents and binormals get no components here; the
    // pipeline's CreateTangentArrays adds them later.
    bool bOk = Allocate(s.sFaces, EZorTDataUShort, 1, mesh.triangles.size(), pIndices) &&
               Allocate(s.sVertex, EZorTDataFloat, 3, nVertices, pPositions) &&
               Allocate(s.sNormals, EZorTDataFloat, bNormals ? 3 : 0, nVertices, pNormals) &&
               Allocate(s.sTangents, EZorTDataFloat, 0, nVertices, pUnused) &&
               Allocate(s.sBinormals, EZorTDataFloat, 0, nVertices, pUnused) &&
               Allocate(s.sVtxColours, EZorTDataARGB, bColoured ? 1 : 0, nVertices, pColours) &&
               Allocate(s.sBoneIdx, EZorTDataInt, nBones, nVertices, pBones) &&
               Allocate(s.sBoneWeight, EZorTDataFloat, nBones, nVertices, pWeights);
    if (!bOk)
        return false;
    // Each piece holds at most 65536 vertices, numbered 0 to 65535, so every vertex number fits in
    // 16 bits.
    for (size_t i = 0; i < mesh.triangles.size(); ++i)
        pIndices[i] = static_cast<uint16_t>(mesh.triangles[i]);

    std::vector<float *> uvw(nUVW);
    if (nUVW > 0) {
        // calloc leaves each channel record zeroed until Allocate fills it, so a failure partway
        // leaves only empty records after it.
        s.psUVW = static_cast<CHulData *>(std::calloc(nUVW, sizeof(CHulData)));
        if (!s.psUVW)
            return false;
        s.nUVWCount = nUVW;
        for (unsigned int c = 0; c < nUVW; ++c)
            if (!Allocate(s.psUVW[c], EZorTDataFloat, 3, nVertices, uvw[c]))
                return false;
    }

    for (size_t v = 0; v < nVertices; ++v) {
        const ExportVertex &vertex = mesh.vertices[v];
        std::copy(vertex.position.begin(), vertex.position.end(), pPositions + 3 * v);
        if (bNormals)
            std::copy(vertex.normal.begin(), vertex.normal.end(), pNormals + 3 * v);
        for (unsigned int c = 0; c < nUVW; ++c) {
            // A channel the corner lacks is written as zeros.
            const ExportVec3 coord = c < vertex.uvw.size() ? vertex.uvw[c] : ExportVec3{};
            std::copy(coord.begin(), coord.end(), uvw[c] + 3 * v);
        }
        if (bColoured)
            pColours[v] = vertex.colours.empty() ? 0 : vertex.colours[0];
        for (unsigned int b = 0; b < nBones; ++b) {
            const bool bHas = b < vertex.boneIds.size();
            // Unused slots get bone -1 and weight 0. Example: with nBones 3, a vertex with two
            // influences has slot 2 set to -1 and 0.
            pBones[nBones * v + b] = bHas ? vertex.boneIds[b] : -1;
            pWeights[nBones * v + b] = bHas ? vertex.boneWeights[b] : 0.0f;
        }
    }
    return true;
}

/* Pieces of the mesh's build data in triangle order, each of at most
 * kMaxMeshVertices vertices and nMaxTriangles triangles; a vertex used by
 * triangles of several pieces is in each of them. */
std::vector<ExportMesh> SplitMesh(const ExportMesh &mesh, size_t nMaxTriangles)
{
    std::vector<ExportMesh> pieces;
    // Maps a mesh vertex number to its number in the current piece, or -1 when the vertex is not
    // in that piece.
    std::vector<int> local(mesh.vertices.size(), -1);
    // Lists the entries of local to reset, so starting a piece costs only the size of the last
    // piece, not the whole table.
    std::vector<int> used; /* the mesh's numbers of the current piece's vertices */
    for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
        const int *v = &mesh.triangles[t];
        // The three numbers of a triangle differ, so this counts exactly the vertices the piece
        // would gain.
        const size_t nNew = size_t(local[v[0]] < 0) + size_t(local[v[1]] < 0) + size_t(local[v[2]] < 0);
        // Example: a piece at 65535 vertices and a triangle with two new corners gives 65537, so a
        // new piece starts, and all three vertices are copied into it.
        if (pieces.empty() || pieces.back().triangles.size() / 3 == nMaxTriangles ||
            pieces.back().vertices.size() + nNew > kMaxMeshVertices) {
            for (int n : used)
                local[n] = -1;
            used.clear();
            pieces.emplace_back();
        }
        ExportMesh &piece = pieces.back();
        for (int c = 0; c < 3; ++c) {
            if (local[v[c]] < 0) {
                local[v[c]] = static_cast<int>(piece.vertices.size());
                piece.vertices.push_back(mesh.vertices[v[c]]);
                used.push_back(v[c]);
            }
            piece.triangles.push_back(local[v[c]]);
        }
    }
    return pieces;
}

} // namespace

// The source is left with an empty record, so it no longer holds the arrays that this object now
// owns.
ExportMesh::ExportMesh(ExportMesh &&other) noexcept
    : sMesh(std::exchange(other.sMesh, SHulMesh{})), vertices(std::move(other.vertices)),
      triangles(std::move(other.triangles)), vertexLookup(std::move(other.vertexLookup)),
      triangleLookup(std::move(other.triangleLookup))
{
}

ExportMesh &ExportMesh::operator=(ExportMesh &&other) noexcept
{
    if (this != &other) {
        // The self-move check above prevents this object's record from being released and then
        // taken back.
        ZorTReleaseMesh(&sMesh);
        sMesh = std::exchange(other.sMesh, SHulMesh{});
        vertices = std::move(other.vertices);
        triangles = std::move(other.triangles);
        vertexLookup = std::move(other.vertexLookup);
        triangleLookup = std::move(other.triangleLookup);
    }
    return *this;
}

ExportMesh::~ExportMesh()
{
    ZorTReleaseMesh(&sMesh);
}

bool BuildMesh(std::vector<ExportMesh> &pieces, const ExportMeshData &data, const ExportModifier *pSkin,
               const SExportOptions &options, std::string &consoleLog)
{
    pieces.clear();
    // The list always starts with one mesh, so an empty or fully degenerate mesh returns true with
    // one piece whose arrays are empty.
    ExportMesh &mesh = pieces.emplace_back();
    std::vector<std::vector<ExportInfluence>> influences;
    size_t nBones = 0;
    if (pSkin) {
        // nBones becomes the largest influence count of any vertex, at most kMaxBoneInfluences,
        // and sets the component count of the bone arrays.
        influences = MeshInfluences(*pSkin, data.vertices.size(), consoleLog);
        for (const auto &vertex : influences)
            nBones = std::max(nBones, vertex.size());
    }
    if (data.faces.empty())
        return true;
    mesh.triangles.reserve(3 * data.faces.size());

    const SCornerChannels channels = CornerChannels(data, options);
    const bool bColoured = channels.bColoured;
    const size_t nFirstUVW = channels.nFirstUVW, nChannels = channels.nChannels;

    for (size_t f = 0; f < data.faces.size(); ++f) {
        const ExportFace &face = data.faces[f];
        // Uses the same filter as NonFiniteAttribute, so only values checked there get written.
        if (!KeptFace(data, face))
            continue;
        const int *v = face.anVertex;
        ExportVertex corners[3];
        for (int c = 0; c < 3; ++c) {
            ExportVertex &corner = corners[c];
            corner.position = data.vertices[v[c]];
            corner.nMaterial = face.nMaterial;
            if (options.exportNormals)
                corner.normal = ValueAt(data.normals, face.anNormal[c]);
            for (size_t ch = nFirstUVW; ch < nChannels; ++ch) {
                const ExportMapChannel &channel = data.channels[ch];
                // Channel faces are matched by face number f. A face past the channel's face list
                // gets zero coordinates.
                corner.uvw.push_back(f < channel.faces.size() ? ValueAt(channel.coords, channel.faces[f][c])
                                                              : ExportVec3{});
            }
            if (bColoured)
                corner.colours.push_back(PackColour(ValueAt(data.colours, face.anColour[c])));
            // Null when there is no skin, because the influences list is then empty, and also for
            // a vertex past the list.
            if (const auto *pInfluences = At(influences, v[c]))
                for (const ExportInfluence &influence : *pInfluences) {
                    corner.boneIds.push_back(influence.nBone);
                    corner.boneWeights.push_back(influence.fWeight);
                }
        }
        int n[3];
        for (int c = 0; c < 3; ++c)
            n[c] = FindOrAddVertex(mesh, corners[c]);
        // Kept faces have three different positions, so the three numbers differ. The call
        // therefore drops only a repeat of an earlier triangle in the same winding.
        AddUniqueTriangle(mesh, n[0], n[1], n[2]);
    }

    if (mesh.vertices.empty())
        return true;
    // Example: four channels in a coloured mesh give 3 arrays; with mapping-channel export off,
    // nChannels is 0 and the guard gives 0.
    const unsigned int nUVW = static_cast<unsigned int>(nChannels > nFirstUVW ? nChannels - nFirstUVW : 0);
    if (mesh.vertices.size() > kMaxMeshVertices) {
        // When tangent space or batching may give every corner its own vertex, the triangle limit
        // is 21845, and 3 × 21845 = 65535 corners fit in 16-bit indices.
        const bool bCopies = (options.bTangentSpace && nUVW > 0) || (options.dwBoneLimit != 0 && nBones > 0);
        // SIZE_MAX means only the vertex limit splits the mesh. The reference mesh refers to the
        // replaced list and is not used after this.
        pieces = SplitMesh(mesh, bCopies ? kMaxCopyingTriangles : SIZE_MAX);
    }
    for (ExportMesh &piece : pieces)
        if (!FillArrays(piece, options.exportNormals != 0, bColoured, nUVW, static_cast<unsigned int>(nBones))) {
            // On failure every piece is dropped, and each releases its record through its
            // destructor.
            pieces.clear();
            return false;
        }
    return true;
}

const char *NonFiniteAttribute(const ExportMeshData &data, const ExportModifier *pSkin, const SExportOptions &options)
{
    /* The positions first: which faces are kept depends on them. */
    for (const ExportFace &face : data.faces)
        if (NamesThreeVertices(data, face))
            for (int c = 0; c < 3; ++c)
                if (!Finite(data.vertices[face.anVertex[c]]))
                    return "vertex positions";
    /* The other attributes in this order, each as the building reads it for
     * a kept face's corners: a missing element reads as zero. */
    static const char *const kAttributes[] = { "vertex normals", "texture coordinates", "vertex colours",
                                               "bone weights" };
    // All faces are scanned before anything is reported, so the report follows kAttributes order,
    // not face order. Example: a bad weight at face 0 and a bad normal at face 5 report "vertex
    // normals".
    bool abFound[4] = {};
    const SCornerChannels channels = CornerChannels(data, options);
    for (size_t f = 0; f < data.faces.size(); ++f) {
        const ExportFace &face = data.faces[f];
        if (!KeptFace(data, face))
            continue;
        for (int c = 0; c < 3; ++c) {
            if (options.exportNormals)
                abFound[0] |= !Finite(ValueAt(data.normals, face.anNormal[c]));
            for (size_t ch = channels.nFirstUVW; ch < channels.nChannels; ++ch) {
                const ExportMapChannel &channel = data.channels[ch];
                // Faces past the channel's list read as zeros during the build, so they are not
                // checked.
                abFound[1] |= f < channel.faces.size() && !Finite(ValueAt(channel.coords, channel.faces[f][c]));
            }
            if (channels.bColoured)
                abFound[2] |= !Finite(ValueAt(data.colours, face.anColour[c]));
            // Reads the skin's full list, so weights that the capping in MeshInfluences would drop
            // are checked too.
            if (pSkin)
                if (const std::vector<ExportInfluence> *pInfluences = At(pSkin->vertices, face.anVertex[c]))
                    for (const ExportInfluence &influence : *pInfluences)
                        abFound[3] |= !std::isfinite(influence.fWeight);
        }
    }
    for (size_t k = 0; k < 4; ++k)
        if (abFound[k])
            return kAttributes[k];
    return nullptr;
}

size_t TriangleHash::operator()(const std::array<int, 3> &t) const
{
    // The key reaching here is already rotated by AddUniqueTriangle, so the hash needs no order
    // handling of its own.
    return (static_cast<size_t>(t[0]) * 0x9E3779B1u) ^ (static_cast<size_t>(t[1]) * 0x85EBCA77u) ^
           (static_cast<size_t>(t[2]) * 0xC2B2AE3Du);
}

/* No two vertices of a mesh are equal, so the equal vertex found through the
 * lookup is the only one. */
int FindOrAddVertex(ExportMesh &mesh, const ExportVertex &vertex)
{
    // operator[] creates an empty bucket for a new hash. Unequal vertices that share a hash sit in
    // one bucket and are told apart by Equal.
    std::vector<int> &candidates = mesh.vertexLookup[HashVertex(vertex)];
    for (int n : candidates)
        if (Equal(mesh.vertices[n], vertex))
            return n;
    mesh.vertices.push_back(vertex);
    candidates.push_back(static_cast<int>(mesh.vertices.size() - 1));
    return candidates.back();
}

void AddUniqueTriangle(ExportMesh &mesh, int a, int b, int c)
{
    if (a == b || b == c || a == c)
        return;
    std::array<int, 3> key = { a, b, c };
    // Rotating so the smallest number comes first makes every rotation of one winding give one
    // key. Example: (5,2,9) and (9,5,2) both give (2,9,5), while (2,5,9), the opposite winding,
    // stays a separate key.
    std::rotate(key.begin(), std::min_element(key.begin(), key.end()), key.end());
    if (mesh.triangleLookup.insert(key).second)
        mesh.triangles.insert(mesh.triangles.end(), { a, b, c });
}

int AddMesh(std::vector<ExportMesh> &meshes, ExportMesh &&mesh)
{
    for (size_t i = 0; i < meshes.size(); ++i) {
        const ExportMesh &old = meshes[i];
        // The vertex count and the index list are cheap to compare, so they are checked before any
        // vertex.
        if (old.vertices.size() != mesh.vertices.size() || old.triangles != mesh.triangles)
            continue;
        if (std::equal(old.vertices.begin(), old.vertices.end(), mesh.vertices.begin(), SameInstance)) {
            // Resetting the dropped mesh releases its record now, through the move assignment.
            mesh = ExportMesh();
            return static_cast<int>(i);
        }
    }
    meshes.push_back(std::move(mesh));
    return static_cast<int>(meshes.size() - 1);
}
