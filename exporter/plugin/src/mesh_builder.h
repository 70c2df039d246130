/* Mesh building: one scene-model mesh per mesh node, with one vertex per
 * distinct combination of corner attributes, and instancing of equal
 * meshes. */
#ifndef ZORMAXEXPORT_MESH_BUILDER_H
#define ZORMAXEXPORT_MESH_BUILDER_H

#include <hulscene.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "export_options.h"
#include "export_scene.h"

/* The most bone influences one vertex keeps. */
constexpr size_t kMaxBoneInfluences = 4;

struct ExportVertex {
    ExportVec3 position{};
    int nMaterial = 0;
    ExportVec3 normal{};
    std::vector<ExportVec3> uvw;   /* one per used mapping channel */
    std::vector<uint32_t> colours; /* 0 or 1 packed colours */
    std::vector<int> boneIds;
    std::vector<float> boneWeights;
};

struct TriangleHash {
    size_t operator()(const std::array<int, 3> &t) const;
};

/* A built mesh: the scene-model record, whose arrays it owns until the
 * record is moved out, and the build data it was made from. */
struct ExportMesh {
    SHulMesh sMesh{};
    std::vector<ExportVertex> vertices;
    std::vector<int> triangles; /* 3 vertex numbers per triangle */

    /* Lookups of the vertices by their compared attributes and of the
     * triangles by their rotation that starts at the lowest number. */
    std::unordered_map<size_t, std::vector<int>> vertexLookup;
    std::unordered_set<std::array<int, 3>, TriangleHash> triangleLookup;

    ExportMesh() = default;
    ExportMesh(ExportMesh &&other) noexcept;
    ExportMesh &operator=(ExportMesh &&other) noexcept;
    ~ExportMesh();
};

/* Builds a node's mesh from its mesh data and its skin (or null) as one
 * mesh, or, when it has more vertices than 16-bit indices reach, as pieces
 * that each fit them (with room for the vertices that tangent space and
 * bone batching add, when the options ask for those), together holding
 * every triangle. Warnings go to the console log. False, with no pieces,
 * when the arrays cannot be allocated. */
bool BuildMesh(std::vector<ExportMesh> &pieces, const ExportMeshData &data, const ExportModifier *pSkin,
               const SExportOptions &options, std::string &consoleLog);

/* The first attribute that holds a number that is not finite at a corner of
 * a face that the mesh building keeps, of those it reads from the scene as
 * floats: "vertex positions" (of every face that names three different
 * vertices), "vertex normals", "texture coordinates", "vertex colours" or
 * "bone weights", as the options and the skin (or null) have them read;
 * null when there is none. Such a mesh cannot be built: the numbers would
 * be written as they are, or turned into others. */
const char *NonFiniteAttribute(const ExportMeshData &data, const ExportModifier *pSkin, const SExportOptions &options);

/* The number of an equal vertex of the mesh, or of the vertex appended. */
int FindOrAddVertex(ExportMesh &mesh, const ExportVertex &vertex);

/* Records the triangle unless it is degenerate or already there with the
 * same winding. */
void AddUniqueTriangle(ExportMesh &mesh, int a, int b, int c);

/* The index of the first mesh equal to the new one (which is then dropped),
 * or of the new one appended. */
int AddMesh(std::vector<ExportMesh> &meshes, ExportMesh &&mesh);

#endif
