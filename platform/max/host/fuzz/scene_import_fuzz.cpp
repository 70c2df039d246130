/* libFuzzer target for the command-line host's scene import: the first
 * byte picks the scene file's format (its extension), the rest are the
 * file's bytes. A scene read must hold together: every face and map face
 * names vertices that exist, a normal for each vertex, skins weigh vertices
 * of their mesh with bones that are nodes, materials that exist, and each
 * node's transform answers at every frame of the animation. A file that
 * the import library crashes on, or never ends on, is one that cannot be
 * read. */
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "scene_import.h"

namespace {

/* The import library never ends on some damaged files; the import gives
 * up on them after this time. */
const unsigned kImportSeconds = 1;

const char *const kExtensions[] = { "obj", "gltf", "ply", "dae", "x", "off", "stl", "smd" };

std::filesystem::path g_folder;

void RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
}

void Check(bool bHolds)
{
    if (!bHolds)
        abort();
}

void CheckNode(const maxsim::Scene &scene, const std::set<int> &ids, const maxsim::Node &node)
{
    const maxsim::Mesh &mesh = node.mesh;
    const size_t nVerts = mesh.verts.size();
    Check(mesh.normals.size() == nVerts && (mesh.colours.empty() || mesh.colours.size() == nVerts));
    for (const FaceEx &face : mesh.faces)
        for (int i = 0; i < 3; ++i)
            Check(face.vert[i] < nVerts && face.norm[i] < nVerts);
    for (const maxsim::MapChannel &channel : mesh.channels) {
        Check(channel.faces.size() == mesh.faces.size());
        for (const auto &face : channel.faces)
            for (DWORD nIndex : face)
                Check(nIndex < channel.verts.size());
    }
    for (const maxsim::Modifier &modifier : node.modifiers) {
        Check(modifier.vertices.size() == nVerts);
        for (const maxsim::SkinVertex &vertex : modifier.vertices)
            for (const auto &[nBone, fWeight] : vertex.bones)
                Check((nBone == -1 || ids.count(nBone)) && fWeight > 0);
    }
    Check(node.nMaterial >= -1 && node.nMaterial < int(scene.materials.size()));
    if (node.worldTM)
        for (TimeValue t = scene.start; t <= scene.end; t += scene.nTicksPerFrame)
            node.worldTM(t);
    for (const maxsim::Node &child : node.children)
        CheckNode(scene, ids, child);
}

void CollectIds(const std::list<maxsim::Node> &nodes, std::set<int> &ids)
{
    for (const maxsim::Node &node : nodes) {
        ids.insert(node.nId);
        CollectIds(node.children, ids);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *pszTemp = getenv("TMPDIR");
    std::string folder = std::string(pszTemp ? pszTemp : "/tmp") + "/scene-import-fuzz-XXXXXX";
    if (!mkdtemp(folder.data()))
        abort();
    g_folder = folder;
    atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    if (nSize == 0)
        return 0;
    const std::string extension = kExtensions[pData[0] % (sizeof kExtensions / sizeof kExtensions[0])];
    const std::filesystem::path file = g_folder / ("scene." + extension);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char *>(pData) + 1, std::streamsize(nSize - 1));
    maxsim::Scene scene;
    std::string error;
    if (!maxsim::ImportScene(file.string(), scene, error, kImportSeconds))
        return 0;
    Check(scene.nTicksPerFrame > 0 && scene.end >= scene.start);
    std::set<int> ids;
    CollectIds(scene.nodes, ids);
    for (const maxsim::Node &node : scene.nodes)
        CheckNode(scene, ids, node);
    return 0;
}
