/* The objects that nodes carry: meshes, lights, cameras, helpers and bones. */
#ifndef KIV_IGAMEOBJECT_H
#define KIV_IGAMEOBJECT_H

#include <IGame/IGameMatrix.h>
#include <IGame/IGameModifier.h>
#include <IGame/IGameProperty.h>

#include <memory>

class IGameNode;

namespace maxsim {
struct Node;
struct Mesh;
} // namespace maxsim

/* One face: indices into the vertex, normal and colour lists. */
struct FaceEx {
    DWORD vert[3];
    DWORD norm[3];
    DWORD color[3];
    int matID;
};

class IGameObject {
public:
    enum ObjectTypes {
        IGAME_UNKNOWN,
        IGAME_LIGHT,
        IGAME_MESH,
        IGAME_SPLINE,
        IGAME_CAMERA,
        IGAME_HELPER,
        IGAME_BONE,
        IGAME_IKCHAIN,
        IGAME_XREF,
    };

    explicit IGameObject(const maxsim::Node &node);
    virtual ~IGameObject();
    ObjectTypes GetIGameType() const;
    /* Object to world at the static frame. */
    GMatrix GetIGameObjectTM() const;
    int GetNumModifiers() const;
    IGameModifier *GetIGameModifier(int n) const;
    /* Prepares the object's data; false when that fails. */
    virtual bool InitializeData();

protected:
    const maxsim::Node &m_node;

private:
    std::vector<std::unique_ptr<IGameModifier>> m_modifiers;
};

class IGameMesh : public IGameObject {
public:
    IGameMesh(const maxsim::Node &node, const maxsim::Mesh &mesh);
    /* Asks for normals that are shared where they agree (IGame 7 and
     * later). */
    void SetCreateOptimizedNormalList();
    bool InitializeData() override;

    /* The counts are 0 until the data is initialised. Fetches answer false
     * for an index outside the data or a failed fetch. */
    int GetNumberOfVerts() const;
    bool GetVertex(int n, Point3 &vertex) const; /* world space */
    int GetNumberOfNormals() const;
    bool GetNormal(int n, Point3 &normal) const; /* world space */
    int GetNumberOfColorVerts() const;
    bool GetColorVertex(int n, Point3 &colour) const;
    int GetNumberOfFaces() const;
    FaceEx *GetFace(int n) const; /* null outside the faces */

    Tab<int> GetActiveMapChannelNum() const;
    int GetNumberOfMapVerts(int nChannel) const;
    bool GetMapVertex(int nChannel, int n, Point3 &uvw) const;
    /* The three map-vertex indices of a face. */
    bool GetMapFaceIndex(int nChannel, int nFace, DWORD *pIndex) const;

private:
    const maxsim::Mesh &m_mesh;
    bool m_bInitialised = false;
};

class IGameLight : public IGameObject {
public:
    enum LightType { IGAME_OMNI, IGAME_TSPOT, IGAME_DIR, IGAME_FSPOT, IGAME_TDIR };

    explicit IGameLight(const maxsim::Node &node);
    ~IGameLight() override;
    LightType GetLightType() const;
    IGameProperty *GetLightColor() const;
    IGameNode *GetLightTarget() const;

private:
    std::unique_ptr<IGameProperty> m_colour;
};

class IGameCamera : public IGameObject {
public:
    explicit IGameCamera(const maxsim::Node &node);
    ~IGameCamera() override;
    IGameProperty *GetCameraFOV() const;
    IGameProperty *GetCameraFarClip() const;
    IGameProperty *GetCameraNearClip() const;
    IGameNode *GetCameraTarget() const;

private:
    std::unique_ptr<IGameProperty> m_fov, m_far, m_near;
};

/* Helpers and bones; a bone has geometry of its own. */
class IGameSupportObject : public IGameObject {
public:
    explicit IGameSupportObject(const maxsim::Node &node);
    ~IGameSupportObject() override;
    IGameMesh *GetMeshObject() const;

private:
    std::unique_ptr<IGameMesh> m_mesh;
};

#endif
