/* The scene access of IGame: the scene with its nodes and root materials. */
#ifndef KIV_IGAME_H
#define KIV_IGAME_H

#include <IGame/IGameMaterial.h>
#include <IGame/IGameMatrix.h>
#include <IGame/IGameObject.h>

#include <memory>

class IGameNode {
public:
    IGameNode(const maxsim::Node &desc, IGameNode *pParent);
    ~IGameNode();
    const TCHAR *GetName() const;
    int GetNodeID() const;
    IGameNode *GetNodeParent() const;
    /* World transform at a time; TIME_NegInfinity is the static frame. */
    GMatrix GetWorldTM(TimeValue t = TIME_NegInfinity) const;
    /* Index among the root materials, -1 for none. */
    int GetMaterialIndex() const;
    /* The node's object, owned by the node until ReleaseIGameObject. */
    IGameObject *GetIGameObject();
    void ReleaseIGameObject();
    int GetChildCount() const;
    IGameNode *GetNodeChild(int n) const;

    /* Building the scene's node tree. */
    void AddChild(IGameNode *pChild) { m_children.push_back(pChild); }
    const maxsim::Node &Desc() const { return m_desc; }

private:
    const maxsim::Node &m_desc;
    IGameNode *m_pParent;
    std::vector<IGameNode *> m_children;
    std::unique_ptr<IGameObject> m_object;
};

class IGameScene {
public:
    IGameScene();
    ~IGameScene();
    /* Prepares the scene, or only its selected nodes; a selected node whose
     * parent is not selected is then a top-level node. */
    bool InitialiseIGame(bool bSelected = false);
    /* The frame at which object data is taken. */
    void SetStaticFrame(int nFrame);
    TimeValue GetSceneStartTime() const;
    TimeValue GetSceneEndTime() const;
    int GetSceneTicks() const; /* ticks per frame */
    int GetTotalNodeCount() const;
    int GetTopLevelNodeCount() const;
    IGameNode *GetTopLevelNode(int n) const;
    int GetRootMaterialCount() const;
    IGameMaterial *GetRootMaterial(int n) const;
    void ReleaseIGame();

    /* Node by IGame node id, null when there is none. */
    IGameNode *GetIGameNode(int nId) const;
    /* The static frame as a time. */
    TimeValue StaticTime() const;

private:
    struct Session;
    std::unique_ptr<Session> m_session;
    int m_nStaticFrame = 0;
};

IGameScene *GetIGameInterface();

#endif
