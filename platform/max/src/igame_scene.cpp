/*
 * Holds the IGame scene, its conversion manager, the error callback, the last error and two
 * counters at file level, and maps the maxsim scene onto IGameNode trees. InitialiseIGame builds a
 * Session with one IGameNode per description, an id map, the top-level list and the materials.
 * Each node creates its object lazily on request and counts it until released. ReleaseIGame drops
 * the session, and every node with it. Every point and matrix the views return passes through
 * ToIGame for the chosen axes.
 */
#include <IGame/IConversionManager.h>
#include <IGame/IGame.h>
#include <IGame/IGameError.h>
#include <decomp.h>

#include <map>

#include "sim_internal.h"

namespace {

IGameConversionManager g_conversion;
IGameScene g_igame;
IGameErrorCallBack *g_pErrorCallBack = nullptr;
IGameError g_eLastError = IGAME_NO_ERROR;
int g_nMeshPreparations = 0;
int g_nLiveObjects = 0;

/* The axis mapping of each coordinate system, as a matrix for row vectors. */
Matrix3 Conversion(IGameConversionManager::CoordSystem eSystem)
{
    // For row vectors, D3D maps (x,y,z) to (x,z,y) and OGL maps it to (x,z,-y). Max's up axis
    // (0,0,1) becomes (0,1,0) in both. Any other system returns c untouched.
    Matrix3 c;
    if (eSystem == IGameConversionManager::IGAME_D3D) {
        c.SetRow(1, { 0, 0, 1 });
        c.SetRow(2, { 0, 1, 0 });
    } else if (eSystem == IGameConversionManager::IGAME_OGL) {
        c.SetRow(1, { 0, 0, -1 });
        c.SetRow(2, { 0, 1, 0 });
    }
    return c;
}

const char *ErrorText(IGameError eError)
{
    switch (eError) {
    case IGAME_NO_ERROR:
        return "No error";
    case IGAME_DATA_UNAVAILABLE:
        return "The requested data is not available";
    case IGAME_INIT_FAILED:
        return "The object's data could not be initialised";
    }
    return "Unknown error";
}

} // namespace

Point3 maxsim::ToIGame(const Point3 &p)
{
    Matrix3 c = Conversion(g_conversion.GetCoordSystem());
    return p * c;
}

Matrix3 maxsim::ToIGame(const Matrix3 &m)
{
    Matrix3 c = Conversion(g_conversion.GetCoordSystem());
    // This is a change of basis: (p·C)·(C⁻¹·M·C) = (p·M)·C. Converting a point and then
    // transforming it agrees with transforming and then converting.
    return Inverse(c) * m * c;
}

Matrix3 maxsim::WorldAt(const Node &node, TimeValue t)
{
    // Without a worldTM function, the default-constructed Matrix3 is used.
    return node.worldTM ? node.worldTM(t) : Matrix3();
}

void maxsim::RaiseError(IGameError eError)
{
    // The error is stored before the callback runs, so GetLastIGameError called inside ErrorProc
    // already reports it.
    g_eLastError = eError;
    if (g_pErrorCallBack)
        g_pErrorCallBack->ErrorProc(eError);
}

void maxsim::CountMeshPreparation()
{
    ++g_nMeshPreparations;
}

void maxsim::CountObject(int nDelta)
{
    g_nLiveObjects += nDelta;
}

int maxsim::MeshPreparations()
{
    return g_nMeshPreparations;
}

int maxsim::LiveObjects()
{
    return g_nLiveObjects;
}

void maxsim::ResetIGame()
{
    // The session is released before the counters are zeroed, so objects still held vanish without
    // being counted down.
    g_igame.ReleaseIGame();
    g_conversion.SetCoordSystem(IGameConversionManager::IGAME_MAX);
    g_pErrorCallBack = nullptr;
    g_eLastError = IGAME_NO_ERROR;
    g_nMeshPreparations = 0;
    g_nLiveObjects = 0;
    g_igame.SetStaticFrame(0);
}

IGameConversionManager *GetConversionManager()
{
    return &g_conversion;
}

IGameScene *GetIGameInterface()
{
    return &g_igame;
}

void SetErrorCallBack(IGameErrorCallBack *pCallBack)
{
    g_pErrorCallBack = pCallBack;
}

IGameError GetLastIGameError()
{
    return g_eLastError;
}

const TCHAR *GetLastIGameErrorText()
{
    return ErrorText(g_eLastError);
}

/* ---- Nodes ---------------------------------------------------------------- */

IGameNode::IGameNode(const maxsim::Node &desc, IGameNode *pParent) : m_desc(desc), m_pParent(pParent) {}

IGameNode::~IGameNode() = default;

const TCHAR *IGameNode::GetName() const
{
    return m_desc.name.c_str();
}

int IGameNode::GetNodeID() const
{
    return m_desc.nId;
}

IGameNode *IGameNode::GetNodeParent() const
{
    return m_pParent;
}

GMatrix IGameNode::GetWorldTM(TimeValue t) const
{
    // TIME_NegInfinity stands for the static frame. For example, frame 2 at 160 ticks per frame
    // reads t = 320.
    if (t == TIME_NegInfinity)
        t = GetIGameInterface()->StaticTime();
    return GMatrix(maxsim::ToIGame(maxsim::WorldAt(m_desc, t)));
}

int IGameNode::GetMaterialIndex() const
{
    return m_desc.nMaterial;
}

IGameObject *IGameNode::GetIGameObject()
{
    // Creates the object once per node and caches it. Repeated calls return the same pointer and
    // count it only once.
    if (m_object)
        return m_object.get();
    // IGAME_HELPER and IGAME_BONE share the support object with its mesh. Any type not listed gets
    // the plain IGameObject.
    switch (m_desc.eType) {
    case IGameObject::IGAME_MESH:
        m_object = std::make_unique<IGameMesh>(m_desc, m_desc.mesh);
        break;
    case IGameObject::IGAME_LIGHT:
        m_object = std::make_unique<IGameLight>(m_desc);
        break;
    case IGameObject::IGAME_CAMERA:
        m_object = std::make_unique<IGameCamera>(m_desc);
        break;
    case IGameObject::IGAME_HELPER:
    case IGameObject::IGAME_BONE:
        m_object = std::make_unique<IGameSupportObject>(m_desc);
        break;
    default:
        m_object = std::make_unique<IGameObject>(m_desc);
        break;
    }
    maxsim::CountObject(1);
    return m_object.get();
}

void IGameNode::ReleaseIGameObject()
{
    // The count drops only if an object exists, so releasing twice, or before any GetIGameObject
    // call, leaves it alone.
    if (m_object)
        maxsim::CountObject(-1);
    m_object.reset();
}

int IGameNode::GetChildCount() const
{
    return static_cast<int>(m_children.size());
}

IGameNode *IGameNode::GetNodeChild(int n) const
{
    return n >= 0 && n < GetChildCount() ? m_children[n] : nullptr;
}

/* ---- The scene -------------------------------------------------------------- */

struct IGameScene::Session {
    std::vector<std::unique_ptr<IGameNode>> nodes; /* every node, selected or not */
    std::vector<IGameNode *> topLevel;
    std::map<int, IGameNode *> byId;
    int nTotal = 0; /* the nodes taken */
    std::vector<std::unique_ptr<IGameMaterial>> materials;

    void Add(const maxsim::Node &desc, IGameNode *pParent, bool bSelectedOnly)
    {
        // Every description gets an IGameNode and an id entry, even when it is not taken.
        // GetIGameNode therefore finds unselected targets too, and a duplicate id points at the
        // later node.
        IGameNode *pNode = nodes.emplace_back(std::make_unique<IGameNode>(desc, pParent)).get();
        byId[desc.nId] = pNode;
        const bool bTaken = !bSelectedOnly || desc.bSelected;
        // Only the direct parent is checked. A selected child of an unselected parent is listed at
        // top level, while its GetNodeParent still returns the unselected node.
        const bool bParentTaken = pParent && (!bSelectedOnly || pParent->Desc().bSelected);
        if (bTaken) {
            ++nTotal;
            if (bParentTaken)
                pParent->AddChild(pNode);
            else
                topLevel.push_back(pNode);
        }
        // Recursion is depth-first, so nodes ends up in pre-order.
        for (const maxsim::Node &child : desc.children)
            Add(child, pNode, bSelectedOnly);
    }
};

IGameScene::IGameScene() = default;

IGameScene::~IGameScene() = default;

bool IGameScene::InitialiseIGame(bool bSelected)
{
    // Replaces any earlier session, destroying its nodes and their objects.
    m_session = std::make_unique<Session>();
    const maxsim::Scene &scene = maxsim::TheScene();
    for (const maxsim::Node &node : scene.nodes)
        m_session->Add(node, nullptr, bSelected);
    for (const maxsim::Material &material : scene.materials)
        m_session->materials.push_back(std::make_unique<IGameMaterial>(material));
    return true;
}

void IGameScene::SetStaticFrame(int nFrame)
{
    m_nStaticFrame = nFrame;
}

TimeValue IGameScene::StaticTime() const
{
    // Frame 2 at 160 ticks per frame gives 320.
    return m_nStaticFrame * maxsim::TheScene().nTicksPerFrame;
}

TimeValue IGameScene::GetSceneStartTime() const
{
    return maxsim::TheScene().start;
}

TimeValue IGameScene::GetSceneEndTime() const
{
    return maxsim::TheScene().end;
}

int IGameScene::GetSceneTicks() const
{
    return maxsim::TheScene().nTicksPerFrame;
}

int IGameScene::GetTotalNodeCount() const
{
    // nTotal counts taken nodes at every depth, so it can exceed the top-level count.
    return m_session ? m_session->nTotal : 0;
}

int IGameScene::GetTopLevelNodeCount() const
{
    return m_session ? static_cast<int>(m_session->topLevel.size()) : 0;
}

IGameNode *IGameScene::GetTopLevelNode(int n) const
{
    return n >= 0 && n < GetTopLevelNodeCount() ? m_session->topLevel[n] : nullptr;
}

int IGameScene::GetRootMaterialCount() const
{
    return m_session ? static_cast<int>(m_session->materials.size()) : 0;
}

IGameMaterial *IGameScene::GetRootMaterial(int n) const
{
    return n >= 0 && n < GetRootMaterialCount() ? m_session->materials[n].get() : nullptr;
}

IGameNode *IGameScene::GetIGameNode(int nId) const
{
    if (!m_session)
        return nullptr;
    auto it = m_session->byId.find(nId);
    return it == m_session->byId.end() ? nullptr : it->second;
}

void IGameScene::ReleaseIGame()
{
    m_session.reset();
}
