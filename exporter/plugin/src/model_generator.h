/* Model building: the intermediate scene of the IGame read becomes a scene
 * model, whose meshes run through the per-mesh pipeline, and is written as
 * a binary scene file or a C header. */
#ifndef ZORMAXEXPORT_MODEL_GENERATOR_H
#define ZORMAXEXPORT_MODEL_GENERATOR_H

#include <hulscene.h>

#include <memory>
#include <string>
#include <vector>

#include "export_options.h"
#include "export_scene.h"
#include "mesh_builder.h"

/* A node record and the IGame node id it came from. */
struct ExportNodeRecord {
    SHulNode sNode;
    int nIGameId;
};

/* The scene model and the build lists that are moved into its tables at
 * the end of the build. Until then the lists own their records' names and
 * arrays; afterwards the scene does. */
struct ExportHulModel : ZorTModelHul {
    std::vector<SHulCamera> cameras;
    std::vector<SHulLight> lights;
    std::vector<ExportMesh> meshes;
    std::vector<ExportNodeRecord> nodes;
    std::vector<SHulMaterial> materials;
    std::vector<std::string> textures;

    ExportHulModel();
    ~ExportHulModel();
    ExportHulModel(const ExportHulModel &) = delete;
    ExportHulModel &operator=(const ExportHulModel &) = delete;
};

/* "GenA": the build lists from the scene; mesh-building warnings go to the
 * console log. False, with the reason and the node in the console log,
 * when a mesh cannot be built. */
bool BuildModel(ExportHulModel &model, const ExportScene &scene, const SExportOptions &options,
                std::string &consoleLog);
/* "GenB": the counts, and IGame node ids replaced by node indices (-1 for an
 * id that names no exported node). */
void RemapNodeIds(ExportHulModel &model);
/* "GenC": animation arrays that never leave the static transform are
 * dropped, and the build lists move into the scene's tables. */
void CompactAnimation(ExportHulModel &model);
void MoveIntoScene(ExportHulModel &model);

class ModelGenerator {
public:
    /* Builds the model and runs the pipeline over it; 1, or 0 (and no
     * model) when the model cannot be built. */
    int Generate(const ExportScene &scene, const SExportOptions &options, std::string &consoleLog);
    /* Writes the model in the options' output format and releases it; on
     * failure the model stays for another try. */
    bool Save(const std::string &targetName, const SExportOptions &options);

    /* The model between Generate and a successful Save, else null. */
    ExportHulModel *Model() { return m_model.get(); }

private:
    std::unique_ptr<ExportHulModel> m_model;
};

#endif
