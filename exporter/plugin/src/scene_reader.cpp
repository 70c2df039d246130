/*
 * Copies a 3ds Max scene, read through IGame, into an export scene shaped by the export options.
 * ReadSceneInfo must run before ReadTopLevelNodes when controllers are exported, because
 * ReadNodeAnimation keys every frame from the nStartFrame to nEndFrame it sets. ReadNode walks the
 * hierarchy depth first and hands each object to the light, camera or mesh readers, and each
 * modifier to the skin reader. Transforms are stored relative to the parent and split into
 * position, rotation, scale and scale axis. Skin warnings are added to the console log text, and
 * progress goes through ReportProgress.
 */
#include "scene_reader.h"

#include <IGame/IConversionManager.h>
#include <decomp.h>

#include <climits>
#include <cstdio>

#include "progress.h"

namespace {

/* The time of a frame; frames beyond the range of times get its ends. */
TimeValue FrameTime(int nFrame, int nTicksPerFrame)
{
    // The product is formed in 64 bits so it cannot overflow. For example, frame 20,000,000 at 160
    // ticks gives 3,200,000,000, above INT_MAX, so the result is INT_MAX.
    const long long t = static_cast<long long>(nFrame) * nTicksPerFrame;
    return static_cast<TimeValue>(t < INT_MIN ? INT_MIN : t > INT_MAX ? INT_MAX : t);
}

void Store(float *pfOut, const Point3 &p)
{
    pfOut[0] = p.x;
    pfOut[1] = p.y;
    pfOut[2] = p.z;
}

ExportVec3 Vec3(const Point3 &p)
{
    return { p.x, p.y, p.z };
}

/* A property's value when it exists and is of the asked type. */
template <typename T> void ReadProperty(IGameProperty *pProperty, PropType eType, T &value)
{
    // When the property is absent or of another type, value keeps whatever the caller put in it,
    // so defaults survive.
    if (pProperty && pProperty->GetType() == eType)
        pProperty->GetPropertyValue(value);
}

void ReadColour(IGameProperty *pProperty, ExportVec3 &colour)
{
    // Seeded with the current colour, so a missing property leaves the colour unchanged.
    Point3 p(colour[0], colour[1], colour[2]);
    ReadProperty(pProperty, IGAME_POINT3_PROP, p);
    colour = Vec3(p);
}

const char *LightKind(IGameLight::LightType eType)
{
    switch (eType) {
    case IGameLight::IGAME_OMNI:
        return "Omni";
    case IGameLight::IGAME_TSPOT:
        return "Targeted";
    case IGameLight::IGAME_FSPOT:
        return "Free";
    case IGameLight::IGAME_TDIR:
        return "TargetedDirectional";
    default:
        // IGAME_DIR and any type not listed above all end up here.
        return "Directional";
    }
}

/* Punctuation of the C locale, whatever locale the host runs in. */
bool IsPunctuation(unsigned char c)
{
    // These four ranges are the ASCII characters that ispunct accepts in the C locale. Checking
    // them directly keeps the result independent of the host's locale.
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

} // namespace

std::string SanitiseNodeName(const char *pszName)
{
    std::string name;
    // Reads at most 255 bytes and stops at the terminator; a null name gives an empty string.
    // Spaces and punctuation are dropped, and all other bytes, including ones of 0x80 and above,
    // are kept. For example, "Box 01.b" becomes "Box01b".
    for (size_t i = 0; pszName && i < 255 && pszName[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(pszName[i]);
        if (c != ' ' && !IsPunctuation(c))
            name += static_cast<char>(c);
    }
    return name;
}

SceneReader::SceneReader(IGameScene *pIGame, Interface *pMax, const SExportOptions &options, bool bPrepareMeshes,
                         ExportScene &scene, std::string &consoleLog)
    : m_pIGame(pIGame), m_pMax(pMax), m_options(options), m_bPrepareMeshes(bPrepareMeshes), m_scene(scene),
      m_consoleLog(consoleLog)
{
}

void SceneReader::ReadSceneInfo()
{
    const int nTicks = m_pIGame->GetSceneTicks();
    // Frames come from integer division of tick times by ticks per frame.
    m_scene.nStartFrame = m_pIGame->GetSceneStartTime() / nTicks;
    m_scene.nEndFrame = m_pIGame->GetSceneEndTime() / nTicks;
    Interval valid;
    // The ambient light is taken at time 0; the validity interval is filled in but not used
    // afterwards.
    m_scene.ambient = Vec3(m_pMax->GetAmbient(0, valid));
}

void SceneReader::ReadMaterials()
{
    // Resizing first keeps each entry at its root-material index, so a null material leaves a
    // default entry rather than shifting the later ones.
    m_scene.materials.resize(m_pIGame->GetRootMaterialCount());
    for (size_t i = 0; i < m_scene.materials.size(); ++i)
        if (IGameMaterial *pMaterial = m_pIGame->GetRootMaterial(static_cast<int>(i)))
            ReadMaterial(pMaterial, m_scene.materials[i]);
}

void SceneReader::ReadTopLevelNodes()
{
    for (int i = 0; i < m_pIGame->GetTopLevelNodeCount(); ++i)
        ReadNode(m_pIGame->GetTopLevelNode(i));
}

void SceneReader::ReadMaterial(IGameMaterial *pMaterial, ExportMaterial &material)
{
    material.name = pMaterial->GetMaterialName() ? pMaterial->GetMaterialName() : "";
    // Multi materials keep only their name; their colours and factors stay at their defaults.
    if (pMaterial->IsMultiType())
        return;
    ReadColour(pMaterial->GetAmbientData(), material.ambient);
    ReadColour(pMaterial->GetDiffuseData(), material.diffuse);
    ReadColour(pMaterial->GetSpecularData(), material.specular);
    ReadProperty(pMaterial->GetOpacityData(), IGAME_FLOAT_PROP, material.fOpacity);
    ReadProperty(pMaterial->GetGlossinessData(), IGAME_FLOAT_PROP, material.fShininess);
}

/* Appends the node, then its children: each node is listed before
 * them. */
void SceneReader::ReadNode(IGameNode *pNode)
{
    ExportNode node;
    ++m_nNodesRead;
    // Percent of all scene nodes read so far; for example, the 3rd of 12 nodes reports 25.
    ReportProgress(m_nNodesRead * 100 / m_pIGame->GetTotalNodeCount(), pNode->GetName());
    node.name = SanitiseNodeName(pNode->GetName());
    node.nId = pNode->GetNodeID();
    if (IGameNode *pParent = pNode->GetNodeParent())
        node.nParent = pParent->GetNodeID();
    // The stored transform is taken at the options' static frame, whether or not keys are
    // exported.
    node.transform = GetNodeTransform(pNode, FrameTime(m_options.staticFrame, m_pIGame->GetSceneTicks()));
    node.nMaterial = pNode->GetMaterialIndex();

    IGameObject *pObject = pNode->GetIGameObject();
    if (pObject)
        ReadObject(pObject, node);
    if (m_options.exportControllers)
        ReadNodeAnimation(pNode, node.keys);
    // The object is still held here, so its modifiers must be read before ReleaseIGameObject
    // below.
    if (pObject && pObject->GetNumModifiers() > 0) {
        node.modifiers.resize(pObject->GetNumModifiers());
        for (size_t i = 0; i < node.modifiers.size(); ++i)
            ReadModifiers(pObject->GetIGameModifier(static_cast<int>(i)), node.modifiers[i]);
    }
    pNode->ReleaseIGameObject();
    // Pushed before the children are read, so every parent comes before its children in the node
    // list.
    m_scene.nodes.push_back(std::move(node));
    ReadChildren(pNode);
}

void SceneReader::ReadChildren(IGameNode *pNode)
{
    for (int i = 0; i < pNode->GetChildCount(); ++i)
        ReadNode(pNode->GetNodeChild(i));
}

void SceneReader::ReadObject(IGameObject *pObject, ExportNode &node)
{
    // Types not listed leave node.kind as it was; bones take their mesh through the support
    // object.
    switch (pObject->GetIGameType()) {
    case IGameObject::IGAME_LIGHT:
        node.kind = "Light";
        ReadLight(static_cast<IGameLight *>(pObject), node.light);
        break;
    case IGameObject::IGAME_MESH:
        // With geometry export off, a mesh node keeps its default kind and no mesh data.
        if (m_options.exportGeom) {
            node.kind = "GeomObject";
            ReadMesh(static_cast<IGameMesh *>(pObject), node.mesh);
        }
        break;
    case IGameObject::IGAME_CAMERA:
        ReadCamera(static_cast<IGameCamera *>(pObject), node.camera);
        node.kind = "Camera";
        break;
    case IGameObject::IGAME_HELPER:
        node.kind = "Helper";
        break;
    case IGameObject::IGAME_BONE:
        node.kind = "Bone";
        ReadMesh(static_cast<IGameSupportObject *>(pObject)->GetMeshObject(), node.mesh);
        break;
    default:
        break;
    }
}

void SceneReader::ReadLight(IGameLight *pLight, ExportLight &light)
{
    light.kind = LightKind(pLight->GetLightType());
    ReadColour(pLight->GetLightColor(), light.colour);
    // Only targeted spots record a target; targeted directional lights do not.
    if (pLight->GetLightType() == IGameLight::IGAME_TSPOT)
        if (IGameNode *pTarget = pLight->GetLightTarget())
            light.nTarget = pTarget->GetNodeID();
}

void SceneReader::ReadCamera(IGameCamera *pCamera, ExportCamera &camera)
{
    IGameNode *pTarget = pCamera->GetCameraTarget();
    camera.kind = pTarget ? "Targeted" : "Free";
    ReadProperty(pCamera->GetCameraFOV(), IGAME_FLOAT_PROP, camera.fFOV);
    ReadProperty(pCamera->GetCameraFarClip(), IGAME_FLOAT_PROP, camera.fFar);
    ReadProperty(pCamera->GetCameraNearClip(), IGAME_FLOAT_PROP, camera.fNear);
    if (pTarget)
        camera.nTarget = pTarget->GetNodeID();
}

/* A fetch that fails gives a zero entry, so that the face indices still
 * name the right entries. */
void SceneReader::ReadMesh(IGameMesh *pMesh, ExportMeshData &data)
{
    // IGame 7 builds ask for the optimised normal list before InitializeData. A mesh whose data
    // fails to initialise is left empty.
    if (!pMesh)
        return;
    if (m_bPrepareMeshes)
        pMesh->SetCreateOptimizedNormalList();
    if (!pMesh->InitializeData())
        return;
    const bool bObjectSpace = m_options.exportObjectSpace != 0;
    Matrix3 toObject;
    if (bObjectSpace)
        toObject = Inverse(pMesh->GetIGameObjectTM().ExtractMatrix3());

    for (int i = 0; i < pMesh->GetNumberOfVerts(); ++i) {
        Point3 p;
        // When GetVertex fails, p is pushed as constructed and untransformed, so vertex indices
        // still line up.
        if (pMesh->GetVertex(i, p) && bObjectSpace)
            p = p * toObject;
        data.vertices.push_back(Vec3(p));
    }
    if (m_options.exportNormals) {
        Matrix3 rotation;
        // Normals take only the rotation part of the inverse object transform, so its translation
        // and scale do not move or stretch them.
        if (bObjectSpace) {
            AffineParts parts;
            decomp_affine(toObject, &parts);
            rotation.SetRotate(parts.q);
        }
        for (int i = 0; i < pMesh->GetNumberOfNormals(); ++i) {
            Point3 n;
            if (pMesh->GetNormal(i, n) && bObjectSpace)
                n = n * rotation;
            data.normals.push_back(Vec3(n));
        }
    }
    if (m_options.exportVertexColor)
        for (int i = 0; i < pMesh->GetNumberOfColorVerts(); ++i) {
            Point3 c;
            pMesh->GetColorVertex(i, c);
            data.colours.push_back(Vec3(c));
        }
    // When no normals or colours came back, the faces keep -1 in those slots rather than pointing
    // into empty lists.
    const bool bNormals = m_options.exportNormals && !data.normals.empty();
    const bool bColours = m_options.exportVertexColor && !data.colours.empty();
    const int nFaces = pMesh->GetNumberOfFaces();
    for (int f = 0; f < nFaces; ++f) {
        // A face that cannot be fetched stays as all -1 indices with material 0, so face positions
        // still match the face numbers.
        ExportFace face{ { -1, -1, -1 }, 0, { -1, -1, -1 }, { -1, -1, -1 } };
        if (const FaceEx *pFace = pMesh->GetFace(f)) {
            face.nMaterial = pFace->matID;
            for (int c = 0; c < 3; ++c) {
                face.anVertex[c] = static_cast<int>(pFace->vert[c]);
                if (bNormals)
                    face.anNormal[c] = static_cast<int>(pFace->norm[c]);
                if (bColours)
                    face.anColour[c] = static_cast<int>(pFace->color[c]);
            }
        }
        data.faces.push_back(face);
    }
    if (m_options.exportMappingChannel) {
        // Each active channel gets its own coordinate list and one corner triple per mesh face, so
        // channel.faces[f] pairs with data.faces[f].
        const Tab<int> channels = pMesh->GetActiveMapChannelNum();
        for (int i = 0; i < channels.Count(); ++i) {
            ExportMapChannel &channel = data.channels.emplace_back();
            for (int v = 0; v < pMesh->GetNumberOfMapVerts(channels[i]); ++v) {
                Point3 uvw;
                pMesh->GetMapVertex(channels[i], v, uvw);
                channel.coords.push_back(Vec3(uvw));
            }
            for (int f = 0; f < nFaces; ++f) {
                DWORD index[3];
                std::array<int, 3> &corners = channel.faces.emplace_back();
                corners = { -1, -1, -1 };
                if (pMesh->GetMapFaceIndex(channels[i], f, index))
                    for (int c = 0; c < 3; ++c)
                        corners[c] = static_cast<int>(index[c]);
            }
        }
    }
}

void SceneReader::ReadModifiers(IGameModifier *pModifier, ExportModifier &modifier)
{
    if (!m_options.exportSkin || !pModifier)
        return;
    modifier.name = pModifier->GetInternalName() ? pModifier->GetInternalName() : "";
    modifier.bIsSkin = pModifier->IsSkin();
    if (modifier.bIsSkin)
        ReadSkin(static_cast<IGameSkin *>(pModifier), modifier);
}

void SceneReader::ReadSkin(IGameSkin *pSkin, ExportModifier &modifier)
{
    // A non-zero skin type gives "MaxSkin"; zero gives "Physique".
    modifier.skinKind = pSkin->GetSkinType() != 0 ? "MaxSkin" : "Physique";
    const int nVertices = pSkin->GetNumOfSkinnedVerts();
    int nUnweighted = 0;
    for (int v = 0; v < nVertices; ++v) {
        // Every skinned vertex gets one entry, even an empty one, so the list index is the vertex
        // index.
        std::vector<ExportInfluence> &influences = modifier.vertices.emplace_back();
        // Blended vertices keep every bone with its weight; rigid ones get their first bone at
        // weight 1.
        if (pSkin->GetVertexType(v) != IGameSkin::IGAME_RIGID) {
            for (int b = 0; b < pSkin->GetNumberOfBones(v); ++b)
                influences.push_back({ pSkin->GetBoneID(v, b), pSkin->GetWeight(v, b) });
            continue;
        }
        int nBone = pSkin->GetBoneID(v, 0);
        // A rigid vertex with no bone (-1) is tied to bone 0 and counted for the warning.
        if (nBone == -1) {
            nBone = 0;
            ++nUnweighted;
        }
        influences.push_back({ nBone, 1.0f });
    }
    if (nUnweighted > 0) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "Warning: a skinned mesh had %d (out of %d) vertices that are not affected by any bones.\n",
                      nUnweighted, nVertices);
        m_consoleLog += line;
    }
}

/* One key per frame of the scene, at the frame's time. */
void SceneReader::ReadNodeAnimation(IGameNode *pNode, std::vector<ExportTransform> &keys)
{
    const int nTicks = m_pIGame->GetSceneTicks();
    // Both ends are included: frames 0 to 100 give 101 keys.
    for (int nFrame = m_scene.nStartFrame; nFrame <= m_scene.nEndFrame; ++nFrame)
        keys.push_back(GetNodeTransform(pNode, FrameTime(nFrame, nTicks)));
}

/* The node's transform relative to its parent. */
ExportTransform SceneReader::GetNodeTransform(IGameNode *pNode, TimeValue t)
{
    GMatrix tm = pNode->GetWorldTM(t);
    // Multiplying by the inverse of the parent's world matrix gives the transform local to the
    // parent; root nodes keep their world transform.
    if (IGameNode *pParent = pNode->GetNodeParent())
        tm = tm * pParent->GetWorldTM(t).Inverse();
    return DecomposeTransform(tm.ExtractMatrix3());
}

ExportTransform SceneReader::DecomposeTransform(const Matrix3 &m)
{
    AffineParts parts;
    decomp_affine(m, &parts);
    ExportTransform transform{};
    Store(transform.afPosition, parts.t);
    Quat q = parts.q;
    float fAngle = 0;
    Point3 axis;
    // For the D3D coordinate system the rotation angle is negated about the same axis, which turns
    // the rotation the other way.
    if (m_options.cS == IGameConversionManager::IGAME_D3D) {
        AngAxisFromQ(q, &fAngle, axis);
        q = QFromAngAxis(-fAngle, axis);
    }
    transform.afRotation[0] = q.x;
    transform.afRotation[1] = q.y;
    transform.afRotation[2] = q.z;
    transform.afRotation[3] = q.w;
    Store(transform.afScale, parts.k);
    // The scale axis and angle come from the stretch rotation parts.u, not from the node rotation.
    AngAxisFromQ(parts.u, &fAngle, axis);
    Store(transform.afScaleAxis, axis);
    transform.fScaleAngle = fAngle;
    return transform;
}
