/*
 * Keeps the single scene that TheScene returns and grows its node tree, and sets or forgets the
 * file version recorded for igame.dll. Reset clears IGame state, swaps in an empty Scene, clears
 * core state and then restores the default version.
 */
#include <maxsim.h>
#include <win32sim.h>

#include "sim_internal.h"

namespace {
maxsim::Scene g_scene;
}

maxsim::Scene &maxsim::TheScene()
{
    return g_scene;
}

maxsim::Node &maxsim::Scene::AddNode(const std::string &name, IGameObject::ObjectTypes eType, Node *pParent)
{
    std::list<Node> &siblings = pParent ? pParent->children : nodes;
    Node &node = siblings.emplace_back();
    node.name = name;
    node.eType = eType;
    node.nId = ++nLastId;
    return node;
}

void maxsim::SetIGameVersion(DWORD dwMS, DWORD dwLS)
{
    win32sim::SetFileVersion("igame.dll", dwMS, dwLS);
}

void maxsim::SetIGameVersionUnreadable()
{
    win32sim::ForgetFileVersion("igame.dll");
}

void maxsim::Reset()
{
    ResetIGame();
    g_scene = Scene();
    ResetCore();
    SetIGameVersion(0x00080000, 0x0001000B);
}
