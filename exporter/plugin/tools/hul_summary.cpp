/* hulsummary: reads binary scene files with the scene-model library and
 * prints what they hold. */
#include <hulscene.h>

#include <cstdio>

namespace {

// A non-zero strip count means the mesh is stored as strips; zero means it is an indexed triangle
// list.
const char *PrimitiveKind(const SHulMesh &mesh)
{
    return mesh.nStripCount ? "strips" : "list";
}

bool Summarise(const char *pszFile)
{
    ZorTModelHul model{};
    if (!model.LoadBinary(pszFile, nullptr, 0)) {
        std::fprintf(stderr, "hulsummary: cannot read %s\n", pszFile);
        // Release is called on the failure path as well as after printing, so every LoadBinary
        // attempt is paired with one Release.
        model.Release();
        return false;
    }
    std::printf("%s\n", pszFile);
    std::printf("  nodes: %u (%u placing meshes), meshes: %u, materials: %u, lights: %u, cameras: %u, frames: %u\n",
                model.nNodeCount, model.nMeshNodeCount, model.nMeshCount, model.nMaterialCount, model.nLightCount,
                model.nCameraCount, model.nFrameCount);
    // Sums over all meshes are kept in unsigned long, so they are printed with %lu rather than the
    // %u of each count.
    unsigned long nVertices = 0, nTriangles = 0;
    for (unsigned int i = 0; i < model.nMeshCount; ++i) {
        const SHulMesh &mesh = model.psMeshes[i];
        std::printf("  mesh %u: %u vertices, %u triangles (%s), %u texture channels, %u bone batches\n", i,
                    mesh.nVertexCount, mesh.nFaceCount, PrimitiveKind(mesh), mesh.nUVWCount, mesh.sBatches.nBatchCount);
        nVertices += mesh.nVertexCount;
        nTriangles += mesh.nFaceCount;
    }
    for (unsigned int i = 0; i < model.nNodeCount; ++i) {
        const SHulNode &node = model.psNodes[i];
        // A null name prints as empty, and the node counts as animated when any one of its
        // position, rotation or scale tracks is set.
        std::printf("  node %u: %s, object %d, parent %d%s\n", i, node.pszName ? node.pszName : "", node.nObject,
                    node.nParent, node.pfAnimPosition || node.pfAnimRotation || node.pfAnimScale ? ", animated" : "");
    }
    std::printf("  total: %lu vertices, %lu triangles\n", nVertices, nTriangles);
    model.Release();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: hulsummary <file.hul>...\n", stderr);
        // This exit status stays apart from the 1 returned when some file fails to load.
        return 64;
    }
    bool bOk = true;
    for (int i = 1; i < argc; ++i)
        bOk = Summarise(argv[i]) && bOk;
    return bOk ? 0 : 1;
}
