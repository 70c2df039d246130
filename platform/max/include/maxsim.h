/* Control of the 3ds Max stand-in for tests and hosts: the in-memory scene
 * that IGame reads, the records of the core interface, the IGame version
 * tag, and a host that loads a plug-in library as 3ds Max does. */
#ifndef KIV_MAXSIM_H
#define KIV_MAXSIM_H

#include <IGame/IGame.h>
#include <IGame/IGameModifier.h>
#include <IGame/IGameObject.h>

#include <array>
#include <functional>
#include <list>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace maxsim {

/* ---- The in-memory scene ------------------------------------------------- */

struct Property {
    PropType eType = IGAME_UNKNOWN_PROP;
    float f = 0;
    Point3 p;
    static Property Float(float f) { return { IGAME_FLOAT_PROP, f, {} }; }
    static Property Point(const Point3 &p) { return { IGAME_POINT3_PROP, 0, p }; }
};

struct Material {
    std::string name;
    bool bMulti = false;
    std::optional<Property> ambient, diffuse, specular, opacity, glossiness;
};

struct SkinVertex {
    IGameSkin::VertexType eType = IGameSkin::IGAME_RIGID_BLENDED;
    std::vector<std::pair<int, float>> bones; /* node id, weight */
};

struct Modifier {
    std::string name;
    bool bSkin = false;
    IGameSkin::SkinType eSkinType = IGameSkin::IGAME_SKIN;
    std::vector<SkinVertex> vertices;
};

struct MapChannel {
    int nChannel = 1;
    std::vector<Point3> verts;
    std::vector<std::array<DWORD, 3>> faces; /* per face */
    std::set<int> failingVerts;
    std::set<int> failingFaces;
};

/* Vertices and normals in object space; the fetches report them in world
 * space through the object's transform at the static frame. */
struct Mesh {
    std::vector<Point3> verts, normals, colours;
    std::vector<FaceEx> faces;
    std::vector<MapChannel> channels;
    std::set<int> failingVerts, failingNormals, failingColours;
    bool bFailInitialise = false;
};

struct Light {
    IGameLight::LightType eType = IGameLight::IGAME_OMNI;
    std::optional<Property> colour;
    int nTarget = -1; /* node id */
};

struct Camera {
    std::optional<Property> fov, farClip, nearClip;
    int nTarget = -1; /* node id */
};

struct Node {
    std::string name;
    int nId = 0;
    int nMaterial = -1;
    IGameObject::ObjectTypes eType = IGameObject::IGAME_UNKNOWN;
    bool bSelected = true;
    /* World transform (3ds Max coordinates) at a time; null: identity. */
    std::function<Matrix3(TimeValue)> worldTM;
    /* Object to node: the object transform is this, then the world
     * transform. */
    Matrix3 objectOffset;
    Mesh mesh; /* meshes and bones */
    Light light;
    Camera camera;
    std::vector<Modifier> modifiers;
    std::list<Node> children;

    void SetWorldTM(const Matrix3 &m)
    {
        worldTM = [m](TimeValue) { return m; };
    }
};

struct Scene {
    TimeValue start = 0;
    TimeValue end = 0;
    int nTicksPerFrame = 160;
    std::list<Node> nodes; /* top level */
    std::vector<Material> materials;
    int nLastId = 0;

    /* A new node under the parent (top level without one), with the next
     * node id. */
    Node &AddNode(const std::string &name, IGameObject::ObjectTypes eType, Node *pParent = nullptr);
};

/* The scene that IGame reads. */
Scene &TheScene();

/* ---- The host's records ---------------------------------------------------- */

struct ProgressEvent {
    enum EKind { EStart, EUpdate, EEnd } eKind;
    int nPercent;
    std::string title;
    bool operator==(const ProgressEvent &) const = default;
};

/* Every progress start, update and end, in order. */
const std::vector<ProgressEvent> &Progress();
/* Called with each progress event as it is recorded, for a host that shows
 * progress as it happens; null for none (as after Reset). */
void SetProgressListener(void (*pfnListener)(const ProgressEvent &event));
/* Every DebugPrint text, in order. */
const std::vector<std::string> &DebugOutput();
/* The folder that the core interface names as plug-in configuration folder. */
void SetPluginConfigFolder(const std::string &folder);
void SetAmbient(const Point3 &colour);
/* How often custom controls were initialised, and for which module last. */
int CustomControlsInitialisations();
HINSTANCE CustomControlsModule();

/* ---- The IGame library ---------------------------------------------------- */

/* The file version of "igame.dll": MS holds the first number in its upper
 * and the second in its lower 16 bits, LS the third and the fourth. */
void SetIGameVersion(DWORD dwMS, DWORD dwLS);
/* "igame.dll" whose version cannot be read. */
void SetIGameVersionUnreadable();
/* How often a mesh was asked for optimised normals. */
int MeshPreparations();
/* How many node objects are held and not yet released. */
int LiveObjects();

/* Empties the scene and every record; IGame back to 3ds Max coordinates, no
 * error callback, version 8.0.1.11. */
void Reset();

/* ---- Loading a plug-in -------------------------------------------------- */

/* A plug-in library loaded as 3ds Max loads it: the library is opened, its
 * entry point called for the process, and its exports found by name. */
class PluginHost {
public:
    explicit PluginHost(const std::string &path);
    ~PluginHost(); /* the entry point for the process's end, then unload */
    PluginHost(const PluginHost &) = delete;
    PluginHost &operator=(const PluginHost &) = delete;

    bool IsLoaded() const { return m_pLibrary != nullptr; }
    const std::string &Error() const { return m_error; }
    HINSTANCE Module() const { return static_cast<HINSTANCE>(m_pLibrary); }
    /* Calls the entry point again, as for a thread's start or end. */
    BOOL CallEntry(ULONG ulReason);

    const TCHAR *LibDescription() const { return m_pfnDescription(); }
    int LibNumberClasses() const { return m_pfnNumberClasses(); }
    ClassDesc *LibClassDesc(int i) const { return m_pfnClassDesc(i); }
    ULONG LibVersion() const { return m_pfnVersion(); }
    ULONG CanAutoDefer() const { return m_pfnCanAutoDefer(); }

private:
    void *m_pLibrary = nullptr;
    std::string m_error;
    BOOL (*m_pfnEntry)(HINSTANCE, ULONG, LPVOID) = nullptr;
    const TCHAR *(*m_pfnDescription)() = nullptr;
    int (*m_pfnNumberClasses)() = nullptr;
    ClassDesc *(*m_pfnClassDesc)(int) = nullptr;
    ULONG (*m_pfnVersion)() = nullptr;
    ULONG (*m_pfnCanAutoDefer)() = nullptr;
};

} // namespace maxsim

#endif
