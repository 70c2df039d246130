/* The IGame scene reader: one pass over the open scene through IGame into
 * the intermediate scene, reading what the export options ask for. It only
 * collects; nothing is merged or converted. */
#ifndef ZORMAXEXPORT_SCENE_READER_H
#define ZORMAXEXPORT_SCENE_READER_H

#include <IGame/IGame.h>
#include <max.h>

#include <string>
#include <vector>

#include "export_options.h"
#include "export_scene.h"

class SceneReader {
public:
    /* Reads the initialised IGame scene into the scene; pMax gives the
     * ambient colour, bPrepareMeshes asks for the preparation call that
     * IGame 7 and later want on each mesh, and warnings are appended to the
     * console log. */
    SceneReader(IGameScene *pIGame, Interface *pMax, const SExportOptions &options, bool bPrepareMeshes,
                ExportScene &scene, std::string &consoleLog);

    void ReadSceneInfo();
    void ReadMaterials();
    void ReadTopLevelNodes();

private:
    void ReadMaterial(IGameMaterial *pMaterial, ExportMaterial &material);
    void ReadNode(IGameNode *pNode);
    void ReadChildren(IGameNode *pNode);
    void ReadObject(IGameObject *pObject, ExportNode &node);
    void ReadLight(IGameLight *pLight, ExportLight &light);
    void ReadCamera(IGameCamera *pCamera, ExportCamera &camera);
    void ReadMesh(IGameMesh *pMesh, ExportMeshData &data);
    void ReadModifiers(IGameModifier *pModifier, ExportModifier &modifier);
    void ReadSkin(IGameSkin *pSkin, ExportModifier &modifier);
    void ReadNodeAnimation(IGameNode *pNode, std::vector<ExportTransform> &keys);
    ExportTransform GetNodeTransform(IGameNode *pNode, TimeValue t);
    ExportTransform DecomposeTransform(const Matrix3 &m);

    IGameScene *m_pIGame;
    Interface *m_pMax;
    const SExportOptions &m_options;
    bool m_bPrepareMeshes;
    ExportScene &m_scene;
    std::string &m_consoleLog;
    int m_nNodesRead = 0; /* for progress */
};

#endif
