/*
 * Implements IGame's property, material, modifier and object classes as views over the maxsim
 * scene descriptions. Each view keeps its description. Properties are built once at construction
 * from the optional fields, so an absent field reads back as a null pointer. Mesh counts are 0 and
 * fetches refuse until InitializeData succeeds. Every refused fetch raises IGAME_DATA_UNAVAILABLE
 * through maxsim::RaiseError, including an index listed in a failing set. Positions and the object
 * transform go through the node's object offset and world transform at the static frame, then
 * through the coordinate conversion.
 */
#include <IGame/IGame.h>
#include <decomp.h>

#include "sim_internal.h"

namespace {

std::unique_ptr<IGameProperty> MakeProperty(const std::optional<maxsim::Property> &desc)
{
    // An empty optional becomes a null pointer, which the Get...Data getters return as they are.
    return desc ? std::make_unique<IGameProperty>(*desc) : nullptr;
}

/* Answers a fetch: false, with the error raised, when it fails. */
bool Fetch(bool bAvailable)
{
    // The error is raised, and any callback runs, before the caller sees false.
    if (!bAvailable)
        maxsim::RaiseError(IGAME_DATA_UNAVAILABLE);
    return bAvailable;
}

template <typename T> bool InRange(int n, const std::vector<T> &items)
{
    // The sign test comes first, because a negative n cast to size_t would wrap to a huge value.
    return n >= 0 && static_cast<size_t>(n) < items.size();
}

const maxsim::MapChannel *FindChannel(const maxsim::Mesh &mesh, int nChannel)
{
    // The first channel with the number wins, so a later duplicate is never found.
    for (const maxsim::MapChannel &channel : mesh.channels)
        if (channel.nChannel == nChannel)
            return &channel;
    return nullptr;
}

} // namespace

/* ---- Properties and materials --------------------------------------------- */

PropType IGameProperty::GetType() const
{
    return m_desc.eType;
}

bool IGameProperty::GetPropertyValue(float &f, TimeValue) const
{
    // On a type mismatch, f is left untouched and false is returned. The time is ignored because
    // property values are constant.
    if (m_desc.eType != IGAME_FLOAT_PROP)
        return false;
    f = m_desc.f;
    return true;
}

bool IGameProperty::GetPropertyValue(Point3 &p, TimeValue) const
{
    if (m_desc.eType != IGAME_POINT3_PROP)
        return false;
    p = m_desc.p;
    return true;
}

IGameMaterial::IGameMaterial(const maxsim::Material &desc)
    : m_desc(desc), m_ambient(MakeProperty(desc.ambient)), m_diffuse(MakeProperty(desc.diffuse)),
      m_specular(MakeProperty(desc.specular)), m_opacity(MakeProperty(desc.opacity)),
      m_glossiness(MakeProperty(desc.glossiness))
{
}

IGameMaterial::~IGameMaterial() = default;

const TCHAR *IGameMaterial::GetMaterialName() const
{
    return m_desc.name.c_str();
}

bool IGameMaterial::IsMultiType() const
{
    return m_desc.bMulti;
}

IGameProperty *IGameMaterial::GetAmbientData() const
{
    return m_ambient.get();
}

IGameProperty *IGameMaterial::GetDiffuseData() const
{
    return m_diffuse.get();
}

IGameProperty *IGameMaterial::GetSpecularData() const
{
    return m_specular.get();
}

IGameProperty *IGameMaterial::GetOpacityData() const
{
    return m_opacity.get();
}

IGameProperty *IGameMaterial::GetGlossinessData() const
{
    return m_glossiness.get();
}

/* ---- Modifiers -------------------------------------------------------------- */

const TCHAR *IGameModifier::GetInternalName() const
{
    return m_desc.name.c_str();
}

bool IGameModifier::IsSkin() const
{
    return m_desc.bSkin;
}

IGameSkin::SkinType IGameSkin::GetSkinType() const
{
    return m_desc.eSkinType;
}

int IGameSkin::GetNumOfSkinnedVerts() const
{
    return static_cast<int>(m_desc.vertices.size());
}

IGameSkin::VertexType IGameSkin::GetVertexType(int nVertex) const
{
    // Any out-of-range vertex reads as IGAME_UNKNOWN.
    return InRange(nVertex, m_desc.vertices) ? m_desc.vertices[nVertex].eType : IGAME_UNKNOWN;
}

int IGameSkin::GetNumberOfBones(int nVertex) const
{
    return InRange(nVertex, m_desc.vertices) ? static_cast<int>(m_desc.vertices[nVertex].bones.size()) : 0;
}

int IGameSkin::GetBoneID(int nVertex, int nBone) const
{
    // Either index out of range gives -1 here, and GetWeight gives 0 for the same case.
    if (!InRange(nVertex, m_desc.vertices) || !InRange(nBone, m_desc.vertices[nVertex].bones))
        return -1;
    return m_desc.vertices[nVertex].bones[nBone].first;
}

float IGameSkin::GetWeight(int nVertex, int nBone) const
{
    if (!InRange(nVertex, m_desc.vertices) || !InRange(nBone, m_desc.vertices[nVertex].bones))
        return 0;
    return m_desc.vertices[nVertex].bones[nBone].second;
}

/* ---- Objects ------------------------------------------------------------------ */

IGameObject::IGameObject(const maxsim::Node &node) : m_node(node)
{
    // Builds one view per modifier, in node order, so index n matches node.modifiers[n]. Skin
    // modifiers become IGameSkin.
    for (const maxsim::Modifier &modifier : node.modifiers)
        m_modifiers.push_back(modifier.bSkin ? std::make_unique<IGameSkin>(modifier)
                                             : std::make_unique<IGameModifier>(modifier));
}

IGameObject::~IGameObject() = default;

IGameObject::ObjectTypes IGameObject::GetIGameType() const
{
    return m_node.eType;
}

GMatrix IGameObject::GetIGameObjectTM() const
{
    const TimeValue t = GetIGameInterface()->StaticTime();
    // The object offset is applied first, then the world transform. An offset of (0,0,1) under a
    // world translation of (5,0,0) places the object at (5,0,1) in Max coordinates.
    return GMatrix(maxsim::ToIGame(m_node.objectOffset * maxsim::WorldAt(m_node, t)));
}

int IGameObject::GetNumModifiers() const
{
    return static_cast<int>(m_modifiers.size());
}

IGameModifier *IGameObject::GetIGameModifier(int n) const
{
    return InRange(n, m_modifiers) ? m_modifiers[n].get() : nullptr;
}

bool IGameObject::InitializeData()
{
    // A plain object has nothing to prepare, so it always succeeds.
    return true;
}

/* ---- Meshes ------------------------------------------------------------------- */

IGameMesh::IGameMesh(const maxsim::Node &node, const maxsim::Mesh &mesh) : IGameObject(node), m_mesh(mesh) {}

void IGameMesh::SetCreateOptimizedNormalList()
{
    // Only counts the request, for MeshPreparations; the normals are not changed.
    maxsim::CountMeshPreparation();
}

bool IGameMesh::InitializeData()
{
    // A failing mesh raises IGAME_INIT_FAILED and stays uninitialised, so every later count is 0
    // and every fetch refuses.
    if (m_mesh.bFailInitialise) {
        maxsim::RaiseError(IGAME_INIT_FAILED);
        return false;
    }
    m_bInitialised = true;
    return true;
}

int IGameMesh::GetNumberOfVerts() const
{
    return m_bInitialised ? static_cast<int>(m_mesh.verts.size()) : 0;
}

bool IGameMesh::GetVertex(int n, Point3 &vertex) const
{
    if (!Fetch(m_bInitialised && InRange(n, m_mesh.verts) && !m_mesh.failingVerts.count(n)))
        return false;
    const TimeValue t = GetIGameInterface()->StaticTime();
    // The vertex is taken from object space through the offset and world transform, then converted
    // to the chosen axes.
    vertex = maxsim::ToIGame(m_mesh.verts[n] * (m_node.objectOffset * maxsim::WorldAt(m_node, t)));
    return true;
}

int IGameMesh::GetNumberOfNormals() const
{
    return m_bInitialised ? static_cast<int>(m_mesh.normals.size()) : 0;
}

bool IGameMesh::GetNormal(int n, Point3 &normal) const
{
    if (!Fetch(m_bInitialised && InRange(n, m_mesh.normals) && !m_mesh.failingNormals.count(n)))
        return false;
    const TimeValue t = GetIGameInterface()->StaticTime();
    // Normals take only the rotation factor of the full transform, so scale and translation
    // neither stretch nor move them.
    AffineParts parts;
    decomp_affine(m_node.objectOffset * maxsim::WorldAt(m_node, t), &parts);
    Matrix3 rotation;
    rotation.SetRotate(parts.q);
    normal = maxsim::ToIGame(m_mesh.normals[n] * rotation);
    return true;
}

int IGameMesh::GetNumberOfColorVerts() const
{
    return m_bInitialised ? static_cast<int>(m_mesh.colours.size()) : 0;
}

bool IGameMesh::GetColorVertex(int n, Point3 &colour) const
{
    if (!Fetch(m_bInitialised && InRange(n, m_mesh.colours) && !m_mesh.failingColours.count(n)))
        return false;
    // Colours are returned as stored, with no transform or axis conversion.
    colour = m_mesh.colours[n];
    return true;
}

int IGameMesh::GetNumberOfFaces() const
{
    return m_bInitialised ? static_cast<int>(m_mesh.faces.size()) : 0;
}

FaceEx *IGameMesh::GetFace(int n) const
{
    if (!Fetch(m_bInitialised && InRange(n, m_mesh.faces)))
        return nullptr;
    // The interface returns a non-const pointer, so the const is cast away. The pointer refers
    // into m_mesh's face data.
    return const_cast<FaceEx *>(&m_mesh.faces[n]);
}

Tab<int> IGameMesh::GetActiveMapChannelNum() const
{
    Tab<int> channels;
    // An uninitialised mesh lists no channels. Otherwise the order follows mesh.channels.
    if (m_bInitialised)
        for (const maxsim::MapChannel &channel : m_mesh.channels)
            channels.Append(1, &channel.nChannel);
    return channels;
}

int IGameMesh::GetNumberOfMapVerts(int nChannel) const
{
    const maxsim::MapChannel *pChannel = FindChannel(m_mesh, nChannel);
    // An unknown channel or an uninitialised mesh gives 0 without raising any error, unlike the
    // fetches.
    return m_bInitialised && pChannel ? static_cast<int>(pChannel->verts.size()) : 0;
}

bool IGameMesh::GetMapVertex(int nChannel, int n, Point3 &uvw) const
{
    const maxsim::MapChannel *pChannel = FindChannel(m_mesh, nChannel);
    if (!Fetch(m_bInitialised && pChannel && InRange(n, pChannel->verts) && !pChannel->failingVerts.count(n)))
        return false;
    uvw = pChannel->verts[n];
    return true;
}

bool IGameMesh::GetMapFaceIndex(int nChannel, int nFace, DWORD *pIndex) const
{
    const maxsim::MapChannel *pChannel = FindChannel(m_mesh, nChannel);
    if (!Fetch(m_bInitialised && pChannel && InRange(nFace, pChannel->faces) && !pChannel->failingFaces.count(nFace)))
        return false;
    // pIndex must have room for three entries, the face's map-vertex indices.
    for (int c = 0; c < 3; ++c)
        pIndex[c] = pChannel->faces[nFace][c];
    return true;
}

/* ---- Lights, cameras, helpers and bones -------------------------------------- */

IGameLight::IGameLight(const maxsim::Node &node) : IGameObject(node), m_colour(MakeProperty(node.light.colour)) {}

IGameLight::~IGameLight() = default;

IGameLight::LightType IGameLight::GetLightType() const
{
    return m_node.light.eType;
}

IGameProperty *IGameLight::GetLightColor() const
{
    return m_colour.get();
}

IGameNode *IGameLight::GetLightTarget() const
{
    // A negative id means no target. Otherwise the id is resolved through the scene's current
    // session, which yields null without one or when the id is not found.
    return m_node.light.nTarget < 0 ? nullptr : GetIGameInterface()->GetIGameNode(m_node.light.nTarget);
}

IGameCamera::IGameCamera(const maxsim::Node &node)
    : IGameObject(node), m_fov(MakeProperty(node.camera.fov)), m_far(MakeProperty(node.camera.farClip)),
      m_near(MakeProperty(node.camera.nearClip))
{
}

IGameCamera::~IGameCamera() = default;

IGameProperty *IGameCamera::GetCameraFOV() const
{
    return m_fov.get();
}

IGameProperty *IGameCamera::GetCameraFarClip() const
{
    return m_far.get();
}

IGameProperty *IGameCamera::GetCameraNearClip() const
{
    return m_near.get();
}

IGameNode *IGameCamera::GetCameraTarget() const
{
    return m_node.camera.nTarget < 0 ? nullptr : GetIGameInterface()->GetIGameNode(m_node.camera.nTarget);
}

// Helpers and bones expose their geometry through this IGameMesh, which still needs its own
// InitializeData call before any data can be read.
IGameSupportObject::IGameSupportObject(const maxsim::Node &node)
    : IGameObject(node), m_mesh(std::make_unique<IGameMesh>(node, node.mesh))
{
}

IGameSupportObject::~IGameSupportObject() = default;

IGameMesh *IGameSupportObject::GetMeshObject() const
{
    return m_mesh.get();
}
