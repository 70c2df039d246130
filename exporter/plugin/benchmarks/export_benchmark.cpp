/* The time of a whole export of a scene of about 100,000 triangles, with
 * the share of each step: the IGame read, the three model-building steps,
 * each pipeline step summed over the meshes, the fixed-point switch and the
 * write. Each step is timed in the same run; the counters give seconds per
 * export and percentages of the whole. */
#include <benchmark/benchmark.h>

#include <maxsim.h>
#include <win32sim.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "igame_exporter.h"
#include "mesh_pipeline.h"
#include "model_generator.h"

namespace {

// Ten meshes of 9,800 triangles make the 98,000 reported in the triangles counter.
constexpr int kMeshes = 10;
constexpr int kGrid = 70;      /* 70 x 70 quads: 9,800 triangles a mesh */
constexpr int kBones = 12;     /* bones across each grid */
constexpr int kLastFrame = 29; /* one second of animation */

/* Ten different grids with normals, colours, a texture channel and a skin
 * whose bones run across the grid, under a root that turns. */
void BuildScene()
{
    maxsim::Reset();
    win32sim::Reset();
    maxsim::Scene &scene = maxsim::TheScene();
    // The animation runs from 0 to 29 frames in ticks.
    scene.end = kLastFrame * scene.nTicksPerFrame;
    maxsim::Node &root = scene.AddNode("Root", IGameObject::IGAME_HELPER);
    // The root turns about z by t / TIME_TICKSPERSEC radians, one radian a second, so every node
    // under it has changing world transforms to sample.
    root.worldTM = [](TimeValue t) {
        Matrix3 m;
        m.SetRotate(QFromAngAxis(float(t) / TIME_TICKSPERSEC, Point3(0, 0, 1)));
        return m;
    };
    std::vector<int> bones;
    for (int b = 0; b < kBones; ++b)
        bones.push_back(scene.AddNode("Bone" + std::to_string(b), IGameObject::IGAME_BONE, &root).nId);
    for (int m = 0; m < kMeshes; ++m) {
        maxsim::Node &node = scene.AddNode("Grid" + std::to_string(m), IGameObject::IGAME_MESH, &root);
        // Grid m starts at x = 70 * m, the width of one grid, so the grids sit side by side.
        node.SetWorldTM(TransMatrix({ float(m) * kGrid, 0, 0 }));
        maxsim::Mesh &mesh = node.mesh;
        // Channel 0 holds colours, channel 1 texture coordinates.
        mesh.channels.resize(2);
        maxsim::MapChannel &colours = mesh.channels[0], &uv = mesh.channels[1];
        colours.nChannel = 0;
        maxsim::Modifier &skin = node.modifiers.emplace_back();
        skin = { "Skin", true, IGameSkin::IGAME_SKIN, {} };
        // Each grid has 71 x 71 = 5,041 vertices; vertex (x, y) has index y * 71 + x, which the
        // faces below rely on.
        for (int y = 0; y <= kGrid; ++y)
            for (int x = 0; x <= kGrid; ++x) {
                // The wave depends on m, so no two grids are alike.
                const float fWave = 0.1f * std::sin(float(x + m) * 0.3f) * std::cos(float(y) * 0.2f);
                mesh.verts.push_back(Point3(float(x), float(y), fWave + 0.01f * m));
                mesh.normals.push_back(Point3(0, 0, 1));
                const Point3 colour(float(x) / kGrid, float(y) / kGrid, 0.5f);
                mesh.colours.push_back(colour);
                colours.verts.push_back(colour);
                uv.verts.push_back(Point3(float(x) / kGrid, float(y) / kGrid, 0));
                // fBone = x * 11 / 70: x = 35 gives 5.5, weighting bones 5 and 6 by 0.5 each; x =
                // 70 gives exactly 11 with blend 0, so only bone 11 is used and bones[12] is never
                // read.
                const float fBone = float(x) * (kBones - 1) / kGrid;
                const int nBone = int(fBone);
                const float fBlend = fBone - float(nBone);
                maxsim::SkinVertex &influences = skin.vertices.emplace_back();
                influences.bones.push_back({ bones[nBone], 1 - fBlend });
                if (fBlend > 0)
                    influences.bones.push_back({ bones[nBone + 1], fBlend });
            }
        for (int y = 0; y < kGrid; ++y)
            for (int x = 0; x < kGrid; ++x) {
                // For x = 0, y = 0: a = 0, b = 1, c = 71, d = 72, split into triangles (0, 1, 72)
                // and (0, 72, 71).
                const DWORD a = DWORD(y * (kGrid + 1) + x), b = a + 1, c = a + kGrid + 1, d = c + 1;
                for (const std::array<DWORD, 3> &t :
                     { std::array<DWORD, 3>{ a, b, d }, std::array<DWORD, 3>{ a, d, c } }) {
                    // All three index sets reuse the corner indices, since every per-vertex array
                    // is laid out in the same order.
                    mesh.faces.push_back({ { t[0], t[1], t[2] }, { t[0], t[1], t[2] }, { t[0], t[1], t[2] }, 0 });
                    colours.faces.push_back(t);
                    uv.faces.push_back(t);
                }
            }
    }
    scene.materials.push_back({ "Grid", false, maxsim::Property::Point({ 0.1f, 0.1f, 0.1f }),
                                maxsim::Property::Point({ 0.8f, 0.8f, 0.8f }), std::nullopt, maxsim::Property::Float(1),
                                std::nullopt });
}

SExportOptions DefaultOptions()
{
    return SExportOptions();
}

/* Every option that adds work, with the given triangle sort. */
SExportOptions AllOptions(int eTriSort)
{
    // Each option is switched on, so every optional step does work.
    SExportOptions o;
    o.exportVertexColor = o.exportControllers = o.exportSkin = 1;
    o.bTangentSpace = o.bSortVtx = o.bInterleaved = o.bFixedPoint = 1;
    o.ePrimType = 1;
    o.bIndexed = 0;
    o.eTriSort = eTriSort;
    o.sVcOptPos.eType = EZorTDataFixed;
    o.sVcOptNor.eType = EZorTDataDec3N;
    o.sVcOptTan.eType = EZorTDataDec3N;
    o.sVcOptBin.eType = EZorTDataDec3N;
    o.sVcOptCol.eType = EZorTDataD3DColor;
    o.sVcOptBoneInd.eType = EZorTDataUByte4;
    o.sVcOptBoneWt.eType = EZorTDataUByte;
    o.psVcOptUVW[0].eType = EZorTDataShortNorm;
    return o;
}

typedef std::chrono::steady_clock Clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/* One export, step by step as the export operation runs them. */
void Export(const SExportOptions &base, const std::string &target, std::map<std::string, double> &steps)
{
    // The exporter is built with the last entry of the IGame build table.
    IGameExporter exporter(g_asIGameBuilds[kIGameBuildCount - 1]);
    exporter.Options() = base;
    SExportOptions &options = exporter.Options();
    // The options text is rebuilt from the options so the written file carries it.
    options.sOptionsText.clear();
    WriteOptionsText(options, options.sOptionsText);
    std::string log;

    ExportScene scene;
    auto start = Clock::now();
    exporter.ExportScenePass(GetCOREInterface(), scene);
    // Steps accumulate with +=, summing over iterations and over meshes.
    steps["IGame read"] += Seconds(start);

    ExportHulModel model;
    start = Clock::now();
    BuildModel(model, scene, options, log);
    steps["GenA build"] += Seconds(start);
    start = Clock::now();
    RemapNodeIds(model);
    steps["GenB remap"] += Seconds(start);
    start = Clock::now();
    CompactAnimation(model);
    MoveIntoScene(model);
    steps["GenC compact"] += Seconds(start);

    // Each pipeline step's time is summed over all meshes under that step's name.
    for (unsigned int m = 0; m < model.nMeshCount; ++m)
        for (const SPipelineStep &step : PipelineSteps()) {
            start = Clock::now();
            step.pfnRun(options, model.psMeshes[m]);
            steps[step.pszName] += Seconds(start);
        }
    start = Clock::now();
    // The timing runs even when fixed point is off, so the entry always exists.
    if (options.bFixedPoint)
        ZorTSceneSwitchFixedPoint(&model);
    steps["fixed point"] += Seconds(start);

    start = Clock::now();
    model.SaveBinary(target.c_str(), options.sOptionsText.c_str());
    steps["write"] += Seconds(start);
}

void BM_Export(benchmark::State &state, SExportOptions options)
{
    BuildScene();
    // The process id in the name keeps concurrent runs from writing the same file.
    const std::string target =
        std::filesystem::temp_directory_path() / ("export_benchmark_" + std::to_string(getpid()) + ".hul");
    std::map<std::string, double> steps;
    for (auto _ : state)
        Export(options, target, steps);
    // The total is the sum of the timed steps, so exporter setup and options text are not part of
    // any percentage.
    double fTotal = 0;
    for (const auto &[name, fSeconds] : steps)
        fTotal += fSeconds;
    for (const auto &[name, fSeconds] : steps) {
        // Seconds are per iteration; each registration runs one iteration.
        state.counters[name + " s"] = fSeconds / double(state.iterations());
        // A zero total gives 0% instead of a division by zero.
        state.counters[name + " %"] = fTotal > 0 ? 100 * fSeconds / fTotal : 0;
    }
    state.counters["triangles"] = double(kMeshes) * kGrid * kGrid * 2;
    std::filesystem::remove(target);
}

// The three other runs differ only in the triangle sort passed to AllOptions: 1, 2 or 3.
BENCHMARK_CAPTURE(BM_Export, Default, DefaultOptions())->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Export, AllOnGeometrySort, AllOptions(1))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Export, AllOnD3DX, AllOptions(2))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Export, AllOnTriStrip, AllOptions(3))->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
