/* The per-mesh pipeline: the steps that prepare a built mesh for real-time
 * rendering, each switched by the export options, in a fixed order. */
#ifndef ZORMAXEXPORT_MESH_PIPELINE_H
#define ZORMAXEXPORT_MESH_PIPELINE_H

#include <hulscene.h>

#include <span>

#include "export_options.h"

/* One step; it leaves the mesh as it is when its options are off. */
struct SPipelineStep {
    const char *pszName;
    void (*pfnRun)(const SExportOptions &options, SHulMesh &mesh);
};

/* The steps in the order they run. */
std::span<const SPipelineStep> PipelineSteps();

/* Every step on one mesh. */
void PostProcessMesh(const SExportOptions &options, SHulMesh &mesh);

/* The pipeline for every mesh of the scene, then the fixed-point switch of
 * the scene's floats when the options ask for it. */
void PostProcessMeshes(SHulScene &scene, const SExportOptions &options);

#endif
