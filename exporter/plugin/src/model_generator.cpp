/*
 * Turns the intermediate scene into a scene model in stages that ModelGenerator::Generate runs in
 * a fixed order. BuildModel fills the build lists with node, mesh, light, camera and material
 * records. RemapNodeIds sets the counts and swaps IGame ids for node indices, and CompactAnimation
 * drops animation arrays that never move. MoveIntoScene then hands the lists' records to the
 * scene's malloc'ed tables. Remapping and compaction work on the lists, so they must come before
 * the move; the saturation warning and the mesh pipeline read the tables, so they come after it.
 * Save writes the tables in the chosen format and releases the model only when the write succeeds.
 */
#include "model_generator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>
#include <utility>

#include "mesh_pipeline.h"
#include "progress.h"

namespace {

/* A malloc'ed, NUL-terminated copy; null for an empty text when asked. */
char *CopyText(const std::string &text, bool bNullWhenEmpty)
{
    // Only material names ask for null; node and texture names get a copy even when they are
    // empty.
    if (text.empty() && bNullWhenEmpty)
        return nullptr;
    // size()+1 bytes so that memcpy also carries the terminating NUL of c_str(); a failed malloc
    // gives null, the same as an empty text asked as null.
    char *psz = static_cast<char *>(std::malloc(text.size() + 1));
    if (psz)
        std::memcpy(psz, text.c_str(), text.size() + 1);
    return psz;
}

/* F frames of n values each, taken from the keys; a frame without a key
 * holds the static transform. */
float *AnimationArray(const ExportNode &node, unsigned int nFrames, unsigned int nValues,
                      void (*pfnFill)(float *pf, const ExportTransform &t))
{
    // No frames (controllers off, or an end frame before the start) means no array at all, so the
    // record keeps a null pointer.
    if (nFrames == 0)
        return nullptr;
    // The values of frame f start at nValues*f: with nValues 3 and 4 frames the array holds 12
    // floats and frame 2 starts at index 6. With 3 keys for 5 frames, frames 3 and 4 repeat the
    // static transform. Keys beyond the frame count are ignored. If malloc fails the loop does not
    // run and null is returned.
    float *pf = static_cast<float *>(std::malloc(sizeof(float) * nValues * nFrames));
    for (unsigned int f = 0; pf && f < nFrames; ++f)
        pfnFill(pf + nValues * f, f < node.keys.size() ? node.keys[f] : node.transform);
    return pf;
}

void FillPosition(float *pf, const ExportTransform &t)
{
    std::copy_n(t.afPosition, 3, pf);
}

void FillRotation(float *pf, const ExportTransform &t)
{
    std::copy_n(t.afRotation, 4, pf);
}

// Seven values per frame, matching the 7 that AppendNode asks for: three scale factors, the three
// values of the scale axis, then the scale angle.
void FillScale(float *pf, const ExportTransform &t)
{
    std::copy_n(t.afScale, 3, pf);
    std::copy_n(t.afScaleAxis, 3, pf + 3);
    pf[6] = t.fScaleAngle;
}

// The parent is still an IGame id, and nId is kept beside the record, so that RemapNodeIds can
// later turn both into indices. nObject is a mesh, light or camera index, or -1 for a node with
// none.
void AppendNode(ExportHulModel &model, const ExportNode &node, int nObject)
{
    // The frame count is read from the model, so BuildModel sets it before appending any node.
    const unsigned int nFrames = model.nFrameCount;
    SHulNode record{};
    record.nObject = nObject;
    record.pszName = CopyText(node.name, false);
    record.nMaterial = node.nMaterial;
    record.nParent = node.nParent;
    std::copy_n(node.transform.afPosition, 3, record.afPosition);
    std::copy_n(node.transform.afRotation, 4, record.afRotation);
    std::copy_n(node.transform.afScale, 3, record.afScale);
    record.pfAnimPosition = AnimationArray(node, nFrames, 3, FillPosition);
    record.pfAnimRotation = AnimationArray(node, nFrames, 4, FillRotation);
    record.pfAnimScale = AnimationArray(node, nFrames, 7, FillScale);
    model.nodes.push_back({ record, node.nId });
}

/* A further piece of a node's mesh, placed by a child of the node with the
 * identity transform, so that it is drawn where the node's own piece is.
 * It is named after the node with ".<piece>", which no node name read from
 * the scene has (they keep no punctuation). */
void AppendPieceNode(ExportHulModel &model, const ExportNode &node, size_t nPiece, int nObject)
{
    // The record starts zeroed, so the position is the origin and every animation array is null.
    // Setting w to 1 and the scale to 1 completes the identity transform.
    SHulNode record{};
    record.nObject = nObject;
    record.pszName = CopyText(node.name + "." + std::to_string(nPiece), false);
    record.nMaterial = node.nMaterial;
    // This is the IGame id of the node, not an index, so RemapNodeIds turns it into the index of
    // the node's own record, as it does for any other parent.
    record.nParent = node.nId;
    record.afRotation[3] = 1;
    std::fill_n(record.afScale, 3, 1.0f);
    // RemapNodeIds never looks up -1, so no parent or target can resolve to this record by id.
    model.nodes.push_back({ record, -1 });
}

bool IsMeshNode(const ExportNode &node, const SExportOptions &options)
{
    // Used both to pick the nodes that get meshes in the first pass and to skip them in the last
    // pass, so the two passes stay complementary.
    return node.kind == "GeomObject" || (node.kind == "Bone" && options.exportBoneGeometry);
}

/* Only the 3ds Max skin modifier gives bones; Physique does not. */
const ExportModifier *FindSkin(const ExportNode &node)
{
    for (const ExportModifier &modifier : node.modifiers)
        if (modifier.name == "Skin" && modifier.skinKind == "MaxSkin")
            return &modifier;
    return nullptr;
}

/* Every frame equal to the static values: compared as floats, or bit for
 * bit. An array that is not there is constant. */
bool Constant(const float *pfFrames, unsigned int nFrames, unsigned int nStride, const float *pfStatic,
              unsigned int nCompared, bool bBitwise)
{
    // Frame f starts at f*nStride, and only its first nCompared values are checked against the
    // static ones. For scale the stride is 7, but only the three factors are compared.
    for (unsigned int f = 0; pfFrames && f < nFrames; ++f) {
        const float *pf = pfFrames + f * nStride;
        // The float comparison counts 0 and -0 as equal and a NaN as unequal to itself; memcmp
        // compares bit patterns, so for these values the reverse holds.
        if (bBitwise ? std::memcmp(pf, pfStatic, nCompared * sizeof(float)) != 0
                     : !std::equal(pf, pf + nCompared, pfStatic))
            return false;
    }
    return true;
}

void DropIf(float *&pf, bool bDrop)
{
    // Freeing through the reference and nulling it leaves no dangling pointer in the record.
    // Because free(nullptr) does nothing, an array that is already absent can be dropped again.
    if (bDrop) {
        std::free(pf);
        pf = nullptr;
    }
}

/* A malloc'ed table of exactly the list's records, null for an empty list;
 * the records are taken out of the list. */
template <typename Record, typename Item, typename Take>
Record *MoveTable(std::vector<Item> &items, unsigned int &nCount, Take take)
{
    // calloc zeroes each record before it is assigned. An empty list gives a null table and a
    // count of 0 rather than a zero-size allocation.
    Record *pTable = items.empty() ? nullptr : static_cast<Record *>(std::calloc(items.size(), sizeof(Record)));
    // Throwing before any record is taken leaves the list whole, so the model's destructor still
    // releases its records.
    if (!pTable && !items.empty())
        throw std::bad_alloc();
    nCount = static_cast<unsigned int>(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        pTable[i] = take(items[i]);
    // Clearing the list after the take means the destructor, which walks the lists, does not
    // release records that now belong to the table.
    items.clear();
    return pTable;
}

/* One warning for the export when the switch to fixed point saturates a
 * value: the field of the first such value and the node that places its
 * record (the nodes of the lights follow the mesh nodes, then those of the
 * cameras). */
void WarnOfSaturation(const ExportHulModel &model, std::string &consoleLog)
{
    // Only the first saturated value is reported; when none is found, nothing is added to the log.
    SHulSaturation saturation;
    if (!ZorTSceneFindSaturation(&model, &saturation))
        return;
    const std::string record = saturation.pszRecord;
    // nNodeCount stands for "no node": materials and record kinds not named here keep it. With 3
    // mesh nodes and 2 lights, light 1 is node 4 and camera 0 is node 5; nMeshNodeCount includes
    // the piece nodes.
    unsigned int nNode = model.nNodeCount;
    if (record == "SHulNode")
        nNode = saturation.nIndex;
    else if (record == "SHulLight")
        nNode = model.nMeshNodeCount + saturation.nIndex;
    else if (record == "SHulCamera")
        nNode = model.nMeshNodeCount + model.nLightCount + saturation.nIndex;
    std::string place = "the scene";
    // A material is named by its index; any other record without a node is reported against the
    // whole scene.
    if (nNode < model.nNodeCount)
        place = std::string("node ") + (model.psNodes[nNode].pszName ? model.psNodes[nNode].pszName : "");
    else if (record == "SHulMaterial")
        place = "material " + std::to_string(saturation.nIndex);
    // snprintf cuts the message to 319 characters plus the NUL, however long the node name is.
    char line[320];
    std::snprintf(line, sizeof line,
                  "Warning: %s of %s is %g, beyond the 16.16 fixed-point range; it and any later such "
                  "values were saturated.\n",
                  saturation.pszField, place.c_str(), double(saturation.fValue));
    consoleLog += line;
}

} // namespace

ExportHulModel::ExportHulModel() : ZorTModelHul{} {}

ExportHulModel::~ExportHulModel()
{
    // Records still in the build lists are released here. After MoveIntoScene those lists are
    // empty, and the tables are left to Release.
    for (ExportNodeRecord &node : nodes)
        ZorTReleaseNode(&node.sNode);
    for (SHulMaterial &material : materials)
        ZorTReleaseMaterial(&material);
    Release();
}

bool BuildModel(ExportHulModel &model, const ExportScene &scene, const SExportOptions &options, std::string &consoleLog)
{
    // Clearing the base part first makes the build start with no counts or tables.
    static_cast<ZorTModelHul &>(model) = ZorTModelHul{};
    // Frames run from start to end inclusive: start 0 and end 100 give 101 frames. An end before
    // the start gives 0, and so do disabled controllers.
    model.nFrameCount =
        options.exportControllers ? static_cast<unsigned int>(std::max(scene.nEndFrame - scene.nStartFrame + 1, 0)) : 0;
    std::copy(scene.ambient.begin(), scene.ambient.end(), model.afAmbient);

    const size_t nSceneNodes = scene.nodes.size();
    size_t nBuilt = 0;
    // Each scene node is reported once across the four passes, counting down: with 4 scene nodes
    // the reports read 100, 75, 50 and 25. The lambda only runs inside the loops, so an empty
    // scene never divides by zero.
    auto report = [&](const ExportNode &node) {
        ReportProgress(static_cast<int>((nSceneNodes - nBuilt++) * 100 / nSceneNodes), node.name.c_str());
    };

    for (const ExportNode &node : scene.nodes) {
        if (!IsMeshNode(node, options))
            continue;
        report(node);
        /* Numbers that are not finite would be written as they are (or
         * turned into others), and positions among them would drop the
         * faces whose corners they make equal. */
        if (const char *pszAttribute = NonFiniteAttribute(node.mesh, FindSkin(node), options)) {
            consoleLog += "Error: the mesh of node " + node.name + " has " + pszAttribute +
                          " that are not finite numbers; nothing was written.\n";
            return false;
        }
        std::vector<ExportMesh> pieces;
        // BuildMesh may split one mesh into several pieces, and it writes its warnings to the log.
        if (!BuildMesh(pieces, node.mesh, FindSkin(node), options, consoleLog)) {
            consoleLog += "Error: the mesh of node " + node.name + " could not be built; nothing was written.\n";
            return false;
        }
        // The first piece goes to the node's own record. Each later piece gets a child record, so
        // the node's transform places that piece too.
        AppendNode(model, node, AddMesh(model.meshes, std::move(pieces[0])));
        for (size_t k = 1; k < pieces.size(); ++k)
            AppendPieceNode(model, node, k, AddMesh(model.meshes, std::move(pieces[k])));
    }
    // Mesh and piece nodes fill the first nMeshNodeCount records; WarnOfSaturation counts from
    // there to find the nodes of lights and cameras.
    model.nMeshNodeCount = static_cast<unsigned int>(model.nodes.size());

    for (const ExportNode &node : scene.nodes) {
        if (node.kind != "Light")
            continue;
        report(node);
        SHulLight light{};
        light.nTarget = node.light.nTarget;
        std::copy(node.light.colour.begin(), node.light.colour.end(), light.afColour);
        light.eType = node.light.kind == "Directional" ? EHulLightDirectional : EHulLightOther;
        model.lights.push_back(light);
        // The light's node record takes the light's index as its object; nTarget is still an IGame
        // id at this point.
        AppendNode(model, node, static_cast<int>(model.lights.size() - 1));
    }

    for (const ExportNode &node : scene.nodes) {
        if (node.kind != "Camera")
            continue;
        report(node);
        // The values go in aggregate order: target id, field of view, far, near, then a null last
        // member.
        model.cameras.push_back(
            { node.camera.nTarget, node.camera.fFOV, node.camera.fFar, node.camera.fNear, nullptr });
        AppendNode(model, node, static_cast<int>(model.cameras.size() - 1));
    }

    // Every remaining node is exported without an object (-1), keeping only its transform and
    // animation.
    for (const ExportNode &node : scene.nodes) {
        if (IsMeshNode(node, options) || node.kind == "Light" || node.kind == "Camera")
            continue;
        report(node);
        AppendNode(model, node, -1);
    }

    for (const ExportMaterial &source : scene.materials) {
        SHulMaterial material{};
        material.pszName = CopyText(source.name, true);
        // -1 stands for no texture.
        material.nTexture = -1;
        material.fOpacity = source.fOpacity;
        std::copy(source.ambient.begin(), source.ambient.end(), material.afAmbient);
        std::copy(source.diffuse.begin(), source.diffuse.end(), material.afDiffuse);
        std::copy(source.specular.begin(), source.specular.end(), material.afSpecular);
        material.fShininess = source.fShininess;
        model.materials.push_back(material);
    }
    return true;
}

void RemapNodeIds(ExportHulModel &model)
{
    // The counts are set from the lists here, so they hold even before MoveIntoScene, which sets
    // them again.
    model.nCameraCount = static_cast<unsigned int>(model.cameras.size());
    model.nLightCount = static_cast<unsigned int>(model.lights.size());
    model.nMeshCount = static_cast<unsigned int>(model.meshes.size());
    model.nNodeCount = static_cast<unsigned int>(model.nodes.size());
    model.nMaterialCount = static_cast<unsigned int>(model.materials.size());
    model.nTextureCount = static_cast<unsigned int>(model.textures.size());

    // Maps each record's IGame id to its position. When ids repeat, emplace keeps the first
    // position, and the -1 of piece records is never looked up.
    std::unordered_map<int, int> indexOf;
    for (size_t i = 0; i < model.nodes.size(); ++i)
        indexOf.emplace(model.nodes[i].nIGameId, static_cast<int>(i));
    auto remap = [&](int &nId) {
        // -1 already means none and stays. Any other id that names no exported node also becomes
        // -1, for example a light target that was not exported.
        if (nId == -1)
            return;
        auto found = indexOf.find(nId);
        nId = found == indexOf.end() ? -1 : found->second;
    };
    for (SHulCamera &camera : model.cameras)
        remap(camera.nTarget);
    for (SHulLight &light : model.lights)
        remap(light.nTarget);
    for (ExportNodeRecord &node : model.nodes)
        remap(node.sNode.nParent);
    // Bone index arrays hold nComponents ints per vertex, all IGame ids: 4 components over 10
    // vertices make 40 entries. A mesh without bone data is skipped.
    for (ExportMesh &mesh : model.meshes) {
        const CHulData &bones = mesh.sMesh.sBoneIdx;
        int *pnBones = reinterpret_cast<int *>(bones.pData);
        for (size_t i = 0; pnBones && i < size_t(bones.nComponents) * mesh.sMesh.nVertexCount; ++i)
            remap(pnBones[i]);
    }
}

void CompactAnimation(ExportHulModel &model)
{
    // Only the list records are compacted, so this must run before MoveIntoScene.
    const unsigned int nFrames = model.nFrameCount;
    for (ExportNodeRecord &record : model.nodes) {
        SHulNode &node = record.sNode;
        // With no frames every array is dropped. Otherwise, an array that equals the static
        // transform on every frame is freed, so only arrays that change carry data.
        DropIf(node.pfAnimPosition,
               nFrames == 0 || Constant(node.pfAnimPosition, nFrames, 3, node.afPosition, 3, false));
        DropIf(node.pfAnimRotation,
               nFrames == 0 || Constant(node.pfAnimRotation, nFrames, 4, node.afRotation, 4, false));
        // Scale is compared bit for bit, and only the three factors of each 7-value frame are
        // checked against afScale; the axis and angle are not compared.
        DropIf(node.pfAnimScale, nFrames == 0 || Constant(node.pfAnimScale, nFrames, 7, node.afScale, 3, true));
    }
}

void MoveIntoScene(ExportHulModel &model)
{
    // Cameras and lights are plain copies. Meshes, nodes and materials are swapped for empty
    // records, so only the table owns their arrays and names.
    model.psCameras = MoveTable<SHulCamera>(model.cameras, model.nCameraCount, [](SHulCamera &c) { return c; });
    model.psLights = MoveTable<SHulLight>(model.lights, model.nLightCount, [](SHulLight &l) { return l; });
    model.psMeshes = MoveTable<SHulMesh>(model.meshes, model.nMeshCount,
                                         [](ExportMesh &m) { return std::exchange(m.sMesh, SHulMesh{}); });
    model.psNodes = MoveTable<SHulNode>(model.nodes, model.nNodeCount,
                                        [](ExportNodeRecord &n) { return std::exchange(n.sNode, SHulNode{}); });
    model.psMaterials = MoveTable<SHulMaterial>(model.materials, model.nMaterialCount,
                                                [](SHulMaterial &m) { return std::exchange(m, SHulMaterial{}); });
    // Texture names are copied into new malloc'ed strings; the std::strings themselves go with
    // clear().
    model.psTextures = MoveTable<SHulTexture>(model.textures, model.nTextureCount,
                                              [](std::string &name) { return SHulTexture{ CopyText(name, false) }; });
}

int ModelGenerator::Generate(const ExportScene &scene, const SExportOptions &options, std::string &consoleLog)
{
    // Any earlier model is released here, so only one model exists at a time.
    m_model = std::make_unique<ExportHulModel>();
    ReportProgress(0, "GenA");
    // On failure the partly built model is released, and the log holds the reason.
    if (!BuildModel(*m_model, scene, options, consoleLog)) {
        m_model.reset();
        return 0;
    }
    ReportProgress(25, "GenB");
    RemapNodeIds(*m_model);
    ReportProgress(50, "GenC");
    CompactAnimation(*m_model);
    // The move must follow the remapping and compaction, which work on the lists, and must precede
    // the warning and the pipeline, which read the tables.
    MoveIntoScene(*m_model);
    ReportProgress(50, "GenD");
    // Saturation is checked only for fixed-point output, and the warning does not stop the export.
    if (options.bFixedPoint)
        WarnOfSaturation(*m_model, consoleLog);
    PostProcessMeshes(*m_model, options);
    return 1;
}

bool ModelGenerator::Save(const std::string &targetName, const SExportOptions &options)
{
    ReportProgress(75, "Save");
    bool bSaved = false;
    // Binary and header are the only formats written; any other format, or a missing model, counts
    // as a failed write.
    if (m_model && options.nOutputFormat == EOutputBinary)
        bSaved = m_model->SaveBinary(targetName.c_str(), options.sOptionsText.c_str());
    else if (m_model && options.nOutputFormat == EOutputHeader)
        bSaved = m_model->SaveHeader(targetName.c_str(), options.sOptionsText.c_str());
    if (!bSaved) {
        ReportProgress(99, "File write failed!");
        return false;
    }
    ReportProgress(99, "Complete.");
    // The model is released only after a successful write; a failure keeps it so Save can be
    // called again.
    m_model.reset();
    return true;
}
