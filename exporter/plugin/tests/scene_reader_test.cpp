/*
 * Runs IGameExporter::ExportScenePass over maxsim's in-memory scene and checks the ExportScene it
 * fills. The checks cover node order, names and kinds, mesh arrays and the placeholders left by
 * failed fetches, object- and world-space geometry, parent-relative transforms at the static
 * frame, per-frame keys, skin weights, lights, cameras, materials, progress events and the
 * per-build mesh preparation count. DllMain runs once for the whole suite to select a build. The
 * scene is reset around every test, so each test builds its own nodes before calling Read.
 */
#include <gtest/gtest.h>

#include <IGame/IConversionManager.h>
#include <maxsim.h>

#include <cmath>

#include "igame_exporter.h"
#include "mesh_builder.h"

// Declared here so the fixture can call the plug-in's entry point directly, as a host would at
// load.
extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, ULONG ulReason, LPVOID pReserved);

namespace {

constexpr float kHalfPi = 1.57079632679f;

/* Reads the in-memory scene with the exporter of the newest build. */
class SceneReaderTest : public ::testing::Test {
protected:
    /* Progress reaches the display through the selected build. */
    static void SetUpTestSuite()
    {
        maxsim::Reset();
        DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr); /* selects the newest build */
    }
    void SetUp() override { maxsim::Reset(); }
    void TearDown() override { maxsim::Reset(); }

    // Builds a fresh exporter for the chosen entry of g_asIGameBuilds, the last one by default,
    // copies the fixture's options into it and runs one pass that must return 1. The member scene
    // is returned, so tests that read twice reassign scene first, making the second pass start
    // from an empty ExportScene.
    const ExportScene &Read(int nBuild = kIGameBuildCount - 1)
    {
        exporter = std::make_unique<IGameExporter>(g_asIGameBuilds[nBuild]);
        exporter->Options() = options;
        EXPECT_EQ(exporter->ExportScenePass(GetCOREInterface(), scene), 1);
        return scene;
    }

    /* A unit cube: 8 corners, a normal per side, one mapping channel. */
    maxsim::Node &AddCube(const std::string &name, maxsim::Node *pParent = nullptr)
    {
        maxsim::Node &node = world.AddNode(name, IGameObject::IGAME_MESH, pParent);
        maxsim::Mesh &mesh = node.mesh;
        for (int i = 0; i < 8; ++i)
            mesh.verts.push_back(Point3(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)));
        // Normal index s faces -x, +x, -y, +y, -z, +z in that order and matches side s below; side
        // 0 uses corners 0, 4, 6 and 2, all with x = 0.
        mesh.normals = { { -1, 0, 0 }, { 1, 0, 0 }, { 0, -1, 0 }, { 0, 1, 0 }, { 0, 0, -1 }, { 0, 0, 1 } };
        maxsim::MapChannel &channel = mesh.channels.emplace_back();
        channel.verts = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } };
        const DWORD sides[6][4] = { { 0, 4, 6, 2 }, { 1, 3, 7, 5 }, { 0, 1, 5, 4 },
                                    { 2, 6, 7, 3 }, { 0, 2, 3, 1 }, { 4, 5, 7, 6 } };
        // Each side's quad is split into two triangles, (q0,q1,q2) and (q0,q2,q3), whose corners
        // all use normal s; the channel triangles follow the same split over the four map
        // vertices, so the cube has 12 faces and 12 channel faces.
        for (DWORD s = 0; s < 6; ++s) {
            const DWORD *q = sides[s];
            mesh.faces.push_back({ { q[0], q[1], q[2] }, { s, s, s }, { 0, 0, 0 }, 0 });
            mesh.faces.push_back({ { q[0], q[2], q[3] }, { s, s, s }, { 0, 0, 0 }, 0 });
            channel.faces.push_back({ 0, 1, 2 });
            channel.faces.push_back({ 0, 2, 3 });
        }
        return node;
    }

    maxsim::Scene &world = maxsim::TheScene();
    SExportOptions options;
    std::unique_ptr<IGameExporter> exporter;
    ExportScene scene;
};

// Compares three floats of an exported vector with a Point3, one axis at a time.
void ExpectVecNear(const float *pf, const Point3 &p, float tolerance = 1e-5f)
{
    EXPECT_NEAR(pf[0], p.x, tolerance);
    EXPECT_NEAR(pf[1], p.y, tolerance);
    EXPECT_NEAR(pf[2], p.z, tolerance);
}

// The helper child follows its parent before the later root nodes, so the order is depth first.
// Spaces, dots and hyphens are dropped from names. A spline gets an empty kind, a root gets
// nParent -1, and a node with no material gets -1.
TEST_F(SceneReaderTest, NodesComeDepthFirstWithSanitisedNamesAndKinds)
{
    maxsim::Node &box = AddCube("Box 01.left");
    world.AddNode("Child-mesh", IGameObject::IGAME_HELPER, &box);
    world.AddNode("Lamp", IGameObject::IGAME_LIGHT);
    world.AddNode("Eye", IGameObject::IGAME_CAMERA);
    world.AddNode("Thigh", IGameObject::IGAME_BONE);
    world.AddNode("Path", IGameObject::IGAME_SPLINE);
    box.nMaterial = 2;
    const ExportScene &s = Read();

    ASSERT_EQ(s.nodes.size(), 6u);
    const char *names[] = { "Box01left", "Childmesh", "Lamp", "Eye", "Thigh", "Path" };
    const char *kinds[] = { "GeomObject", "Helper", "Light", "Camera", "Bone", "" };
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(s.nodes[i].name, names[i]);
        EXPECT_EQ(s.nodes[i].kind, kinds[i]);
    }
    EXPECT_EQ(s.nodes[0].nId, box.nId);
    EXPECT_EQ(s.nodes[0].nParent, -1);
    EXPECT_EQ(s.nodes[1].nParent, box.nId);
    EXPECT_EQ(s.nodes[0].nMaterial, 2);
    EXPECT_EQ(s.nodes[1].nMaterial, -1);
    EXPECT_EQ(maxsim::LiveObjects(), 0) << "every node's object is released";
}

// Every ASCII punctuation mark, underscore included, and the space are removed, while tabs and
// bytes of 0x80 and above are kept. The result is capped at 255 characters, and a null name gives
// "".
TEST(SanitiseNodeNameTest, KeepsLettersDigitsAndHighBytes)
{
    EXPECT_EQ(SanitiseNodeName("Box 01.left"), "Box01left");
    EXPECT_EQ(SanitiseNodeName("a!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~b"), "ab");
    EXPECT_EQ(SanitiseNodeName("tab\there \xE9t\xE9"), "tab\there\xE9t\xE9");
    EXPECT_EQ(SanitiseNodeName(std::string(300, 'x').c_str()).size(), 255u);
    EXPECT_EQ(SanitiseNodeName(nullptr), "");
}

// The read keeps the indexed form (8 positions, 6 normals, 12 faces). BuildMesh then gives every
// distinct corner and normal pair its own vertex: each corner lies on three sides, so 8 × 3 = 24.
TEST_F(SceneReaderTest, CubeBuildsIntoTwentyFourVerticesAndTwelveTriangles)
{
    AddCube("Box");
    const ExportScene &s = Read();
    const ExportMeshData &data = s.nodes[0].mesh;
    EXPECT_EQ(data.vertices.size(), 8u);
    EXPECT_EQ(data.normals.size(), 6u);
    EXPECT_EQ(data.faces.size(), 12u);
    ASSERT_EQ(data.channels.size(), 1u);
    // Face 11 is the second triangle of side 5, so all its corners use normal 5.
    EXPECT_EQ(data.faces[11].anNormal[2], 5);
    EXPECT_EQ(data.faces[0].anColour[0], -1) << "colours were not read";

    std::vector<ExportMesh> pieces;
    std::string log;
    ASSERT_TRUE(BuildMesh(pieces, data, nullptr, options, log));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].sMesh.nVertexCount, 24u);
    EXPECT_EQ(pieces[0].sMesh.nFaceCount, 12u);
    EXPECT_EQ(pieces[0].sMesh.nUVWCount, 1u);
}

TEST_F(SceneReaderTest, WithoutGeometryAMeshNodeHasNoKindOrData)
{
    AddCube("Box");
    options.exportGeom = 0;
    const ExportScene &s = Read();
    EXPECT_EQ(s.nodes[0].kind, "");
    EXPECT_TRUE(s.nodes[0].mesh.vertices.empty());
    EXPECT_TRUE(s.nodes[0].mesh.faces.empty());
}

// A failed fetch leaves a zero entry in its slot instead of shifting later entries. Vertex 1
// becomes (0,0,0) while vertex 2 keeps (0,1,0), and channel face 3 becomes -1s while face 4 stays
// intact.
TEST_F(SceneReaderTest, FailedFetchesKeepTheIndicesAligned)
{
    maxsim::Node &box = AddCube("Box");
    box.mesh.colours = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
    box.mesh.failingVerts = { 1 };
    box.mesh.failingNormals = { 0 };
    box.mesh.failingColours = { 1 };
    box.mesh.channels[0].failingVerts = { 2 };
    box.mesh.channels[0].failingFaces = { 3 };
    options.exportVertexColor = 1;
    const ExportScene &s = Read();
    const ExportMeshData &data = s.nodes[0].mesh;
    ASSERT_EQ(data.vertices.size(), 8u);
    EXPECT_EQ(data.vertices[1], (ExportVec3{ 0, 0, 0 }));
    EXPECT_EQ(data.vertices[2], (ExportVec3{ 0, 1, 0 }));
    ASSERT_EQ(data.normals.size(), 6u);
    EXPECT_EQ(data.normals[0], (ExportVec3{ 0, 0, 0 }));
    EXPECT_EQ(data.normals[1], (ExportVec3{ 1, 0, 0 }));
    ASSERT_EQ(data.colours.size(), 3u);
    EXPECT_EQ(data.colours[2], (ExportVec3{ 0, 0, 1 }));
    ASSERT_EQ(data.channels[0].coords.size(), 4u);
    EXPECT_EQ(data.channels[0].coords[3], (ExportVec3{ 0, 1, 0 }));
    ASSERT_EQ(data.channels[0].faces.size(), 12u);
    EXPECT_EQ(data.channels[0].faces[3], (std::array<int, 3>{ -1, -1, -1 }));
    EXPECT_EQ(data.channels[0].faces[4], (std::array<int, 3>{ 0, 1, 2 }));
}

// A mesh that fails to initialise keeps its kind but has no vertex data.
TEST_F(SceneReaderTest, FailedInitialisationReadsNoMeshData)
{
    AddCube("Box").mesh.bFailInitialise = true;
    const ExportScene &s = Read();
    EXPECT_EQ(s.nodes[0].kind, "GeomObject");
    EXPECT_TRUE(s.nodes[0].mesh.vertices.empty());
}

// The world transform scales by 2, turns 90 degrees about z and moves 5 along x. In world space
// corner 7 goes (1,1,1) to (2,2,2) to (-2,2,2) to (3,2,2), and normal +x turns to +y; object space
// gives back the untransformed cube.
TEST_F(SceneReaderTest, ObjectSpaceUndoesTheObjectTransform)
{
    maxsim::Node &box = AddCube("Box");
    Matrix3 turn;
    turn.SetRotate(QFromAngAxis(kHalfPi, Point3(0, 0, 1)));
    box.SetWorldTM(ScaleMatrix({ 2, 2, 2 }) * turn * TransMatrix({ 5, 0, 0 }));
    const ExportMeshData &inObject = Read().nodes[0].mesh;
    ExpectVecNear(inObject.vertices[7].data(), { 1, 1, 1 });
    ExpectVecNear(inObject.normals[1].data(), { 1, 0, 0 });

    scene = ExportScene();
    options.exportObjectSpace = 0;
    const ExportMeshData &inWorld = Read().nodes[0].mesh;
    ExpectVecNear(inWorld.vertices[7].data(), { 3, 2, 2 });
    ExpectVecNear(inWorld.normals[1].data(), { 0, 1, 0 });
}

// Static frame 5 at 160 ticks a frame is time 800. The parent is at x = 10 + 5 = 15 and the child
// at x = 11 + 10 = 21, so the child's position relative to the parent is (6,2,3). Its rotation is
// the half-angle quaternion of the quarter turn about z.
TEST_F(SceneReaderTest, TransformsAreRelativeToTheParentAtTheStaticFrame)
{
    world.nTicksPerFrame = 160;
    maxsim::Node &parent = world.AddNode("Parent", IGameObject::IGAME_HELPER);
    parent.worldTM = [](TimeValue t) { return TransMatrix({ 10 + float(t) / 160, 0, 0 }); };
    maxsim::Node &child = world.AddNode("Child", IGameObject::IGAME_HELPER, &parent);
    child.worldTM = [](TimeValue t) {
        Matrix3 turn;
        turn.SetRotate(QFromAngAxis(kHalfPi, Point3(0, 0, 1)));
        return ScaleMatrix({ 1, 2, 3 }) * turn * TransMatrix({ 11 + 2 * float(t) / 160, 2, 3 });
    };
    options.staticFrame = 5;
    const ExportScene &s = Read();
    const ExportTransform &p = s.nodes[0].transform;
    const ExportTransform &c = s.nodes[1].transform;
    ExpectVecNear(p.afPosition, { 15, 0, 0 });
    ExpectVecNear(c.afPosition, { 6, 2, 3 });
    ExpectVecNear(c.afScale, { 1, 2, 3 });
    ExpectVecNear(c.afRotation, { 0, 0, std::sin(kHalfPi / 2) });
    EXPECT_NEAR(c.afRotation[3], std::cos(kHalfPi / 2), 1e-5);
    EXPECT_EQ(c.fScaleAngle, 0);
}

/* In the mirrored DirectX axes a quarter turn about x has the matrix of a
 * -90 degree turn by the quaternion's right-hand rule; the negated angle
 * gives +90 degrees, the turn by DirectX's left-hand rule. */
TEST_F(SceneReaderTest, DirectXNegatesTheRotationAngle)
{
    maxsim::Node &node = world.AddNode("Spin", IGameObject::IGAME_HELPER);
    Matrix3 turn;
    turn.SetRotate(QFromAngAxis(kHalfPi, Point3(1, 0, 0)));
    node.SetWorldTM(turn);
    options.cS = IGameConversionManager::IGAME_D3D;
    const ExportTransform &t = Read().nodes[0].transform;
    // Reading with cS set to IGAME_D3D leaves the conversion manager in that coordinate system.
    EXPECT_EQ(GetConversionManager()->GetCoordSystem(), IGameConversionManager::IGAME_D3D);
    EXPECT_NEAR(t.afRotation[0], std::sin(kHalfPi / 2), 1e-5);
    EXPECT_NEAR(t.afRotation[3], std::cos(kHalfPi / 2), 1e-5);
}

struct RangeCase {
    TimeValue start, end;
    size_t nKeys;
};

// Each case gives the scene range in ticks at 160 ticks a frame and the number of keys expected.
class SceneAnimationTest : public SceneReaderTest, public ::testing::WithParamInterface<RangeCase> {};

/* One key per frame, taken at the frame's time. */
TEST_P(SceneAnimationTest, OneKeyPerFrame)
{
    world.nTicksPerFrame = 160;
    world.start = GetParam().start;
    world.end = GetParam().end;
    maxsim::Node &node = world.AddNode("Mover", IGameObject::IGAME_HELPER);
    node.worldTM = [](TimeValue t) { return TransMatrix({ float(t), 0, 0 }); };
    options.exportControllers = 1;
    const ExportScene &s = Read();
    const std::vector<ExportTransform> &keys = s.nodes[0].keys;
    ASSERT_EQ(keys.size(), GetParam().nKeys);
    EXPECT_EQ(size_t(s.nEndFrame - s.nStartFrame + 1), keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        ASSERT_EQ(keys[i].afPosition[0], float((s.nStartFrame + int(i)) * 160)) << i;
}

INSTANTIATE_TEST_SUITE_P(Ranges, SceneAnimationTest,
                         ::testing::Values(RangeCase{ 0, 100 * 160, 101 }, RangeCase{ 80, 100 * 160 + 80, 101 },
                                           RangeCase{ -320, 160, 4 }));

// A rigid vertex with no bone gets bone 0 with weight 1 and is counted in the warning. A rigid
// vertex with a 0.5 weight is raised to 1, and a blended vertex keeps both influences. The
// non-skin modifier is still listed, with bIsSkin false.
TEST_F(SceneReaderTest, RigidVertexWithoutBoneIsCountedAndWarned)
{
    maxsim::Node &box = AddCube("Body");
    maxsim::Modifier skin{ "Skin", true, IGameSkin::IGAME_SKIN, {} };
    skin.vertices.push_back({ IGameSkin::IGAME_RIGID, {} });
    skin.vertices.push_back({ IGameSkin::IGAME_RIGID, { { 9, 0.5f } } });
    skin.vertices.push_back({ IGameSkin::IGAME_RIGID_BLENDED, { { 4, 0.25f }, { 5, 0.75f } } });
    box.modifiers = { { "Bend", false, IGameSkin::IGAME_PHYSIQUE, {} }, skin };
    options.exportSkin = 1;
    const ExportScene &s = Read();
    const std::vector<ExportModifier> &modifiers = s.nodes[0].modifiers;
    ASSERT_EQ(modifiers.size(), 2u);
    EXPECT_EQ(modifiers[0].name, "Bend");
    EXPECT_FALSE(modifiers[0].bIsSkin);
    const ExportModifier &m = modifiers[1];
    EXPECT_TRUE(m.bIsSkin);
    EXPECT_EQ(m.skinKind, "MaxSkin");
    ASSERT_EQ(m.vertices.size(), 3u);
    EXPECT_EQ(m.vertices[0][0].nBone, 0);
    EXPECT_EQ(m.vertices[0][0].fWeight, 1.0f);
    EXPECT_EQ(m.vertices[1][0].nBone, 9);
    EXPECT_EQ(m.vertices[1][0].fWeight, 1.0f);
    EXPECT_EQ(m.vertices[2].size(), 2u);
    EXPECT_EQ(exporter->ConsoleLog(),
              "Warning: a skinned mesh had 1 (out of 3) vertices that are not affected by any bones.\n");

    /* Vertices beyond the skin's list get no influences. */
    std::vector<ExportMesh> pieces;
    std::string log;
    ASSERT_TRUE(BuildMesh(pieces, s.nodes[0].mesh, &m, options, log));
    ASSERT_EQ(pieces.size(), 1u);
    // The most influences any vertex has is 2, so the bone-index vector gets 2 components.
    EXPECT_EQ(pieces[0].sMesh.sBoneIdx.nComponents, 2u);
}

// With exportSkin off, the modifier is still listed, but with an empty name, no vertices and no
// warning.
TEST_F(SceneReaderTest, SkinIsNotReadUnlessAsked)
{
    AddCube("Body").modifiers = { { "Skin", true, IGameSkin::IGAME_SKIN, { { IGameSkin::IGAME_RIGID, {} } } } };
    const ExportScene &s = Read();
    ASSERT_EQ(s.nodes[0].modifiers.size(), 1u);
    EXPECT_EQ(s.nodes[0].modifiers[0].name, "");
    EXPECT_TRUE(s.nodes[0].modifiers[0].vertices.empty());
    EXPECT_TRUE(exporter->ConsoleLog().empty());
}

// Nodes are Target at 0, the five lights at 1 to 5, Dark at 6, Eye at 7 and Free at 8. Only the
// targeted spot reports a target. A light colour or camera range of the wrong property type reads
// as zero.
TEST_F(SceneReaderTest, LightsAndCameras)
{
    maxsim::Node &target = world.AddNode("Target", IGameObject::IGAME_HELPER);
    const IGameLight::LightType types[] = { IGameLight::IGAME_OMNI, IGameLight::IGAME_TSPOT, IGameLight::IGAME_DIR,
                                            IGameLight::IGAME_FSPOT, IGameLight::IGAME_TDIR };
    for (IGameLight::LightType eType : types)
        world.AddNode("Light", IGameObject::IGAME_LIGHT).light = { eType, maxsim::Property::Point({ 1, 0.5f, 0.25f }),
                                                                   target.nId };
    world.AddNode("Dark", IGameObject::IGAME_LIGHT).light.colour = maxsim::Property::Float(1);
    maxsim::Node &eye = world.AddNode("Eye", IGameObject::IGAME_CAMERA);
    eye.camera = { maxsim::Property::Float(0.75f), maxsim::Property::Float(1000), maxsim::Property::Point({}),
                   target.nId };
    world.AddNode("Free", IGameObject::IGAME_CAMERA);
    const ExportScene &s = Read();

    const char *kinds[] = { "Omni", "Targeted", "Directional", "Free", "TargetedDirectional" };
    for (int i = 0; i < 5; ++i) {
        const ExportLight &light = s.nodes[1 + i].light;
        EXPECT_EQ(light.kind, kinds[i]);
        EXPECT_EQ(light.colour, (ExportVec3{ 1, 0.5f, 0.25f }));
        EXPECT_EQ(light.nTarget, i == 1 ? target.nId : -1) << kinds[i];
    }
    EXPECT_EQ(s.nodes[6].light.colour, (ExportVec3{ 0, 0, 0 })) << "a colour of the wrong type is not read";
    const ExportCamera &camera = s.nodes[7].camera;
    EXPECT_EQ(camera.kind, "Targeted");
    EXPECT_EQ(camera.nTarget, target.nId);
    EXPECT_EQ(camera.fFOV, 0.75f);
    EXPECT_EQ(camera.fFar, 1000.0f);
    EXPECT_EQ(camera.fNear, 0.0f);
    EXPECT_EQ(s.nodes[8].camera.kind, "Free");
    EXPECT_EQ(s.nodes[8].camera.nTarget, -1);
}

// 320 and 1600 ticks become frames 2 and 10 at the reset scene's 160 ticks a frame. A missing
// diffuse and a float-typed specular both read as zero. The multi-material's ambient is not read,
// and with materials off the list is empty.
TEST_F(SceneReaderTest, MaterialsAndSceneInformation)
{
    world.start = 320;
    world.end = 1600;
    maxsim::SetAmbient({ 0.1f, 0.2f, 0.3f });
    maxsim::Material plain{ "Wood",
                            false,
                            maxsim::Property::Point({ 1, 2, 3 }),
                            std::nullopt,
                            maxsim::Property::Float(4),
                            maxsim::Property::Float(0.5f),
                            maxsim::Property::Float(20) };
    maxsim::Material multi;
    multi.name = "Multi";
    multi.bMulti = true;
    multi.ambient = maxsim::Property::Point({ 1, 1, 1 });
    world.materials = { plain, multi };
    const ExportScene &s = Read();
    EXPECT_EQ(s.nStartFrame, 2);
    EXPECT_EQ(s.nEndFrame, 10);
    EXPECT_EQ(s.ambient, (ExportVec3{ 0.1f, 0.2f, 0.3f }));
    ASSERT_EQ(s.materials.size(), 2u);
    EXPECT_EQ(s.materials[0].name, "Wood");
    EXPECT_EQ(s.materials[0].ambient, (ExportVec3{ 1, 2, 3 }));
    EXPECT_EQ(s.materials[0].diffuse, (ExportVec3{ 0, 0, 0 }));
    EXPECT_EQ(s.materials[0].specular, (ExportVec3{ 0, 0, 0 }));
    EXPECT_EQ(s.materials[0].fOpacity, 0.5f);
    EXPECT_EQ(s.materials[0].fShininess, 20.0f);
    EXPECT_EQ(s.materials[1].name, "Multi");
    EXPECT_EQ(s.materials[1].ambient, (ExportVec3{ 0, 0, 0 }));

    scene = ExportScene();
    options.exportMaterials = 0;
    EXPECT_TRUE(Read().materials.empty());
}

// Only selected nodes are read, so Skipped is left out. Progress starts with "Exporting..." and
// then reports each read node's unsanitised name at 50 and 100 percent, one step per node.
TEST_F(SceneReaderTest, ProgressAndSelection)
{
    AddCube("Box one");
    world.AddNode("Skipped", IGameObject::IGAME_HELPER).bSelected = false;
    world.AddNode("Dummy", IGameObject::IGAME_HELPER);
    options.bExportSelected = true;
    const ExportScene &s = Read();
    ASSERT_EQ(s.nodes.size(), 2u);
    EXPECT_EQ(s.nodes[1].name, "Dummy");
    using E = maxsim::ProgressEvent;
    EXPECT_EQ(maxsim::Progress(),
              (std::vector<E>{
                  { E::EStart, 0, "Exporting..." }, { E::EUpdate, 50, "Box one" }, { E::EUpdate, 100, "Dummy" } }));
}

struct PreparationCase {
    int nBuild;
    int nPreparations;
};

class ScenePreparationTest : public SceneReaderTest, public ::testing::WithParamInterface<PreparationCase> {};

// Build 0 prepares no meshes; builds 1 to 4 prepare each of the two nodes here, the cube and the
// bone.
TEST_P(ScenePreparationTest, NewerBuildsPrepareEachMesh)
{
    AddCube("Box");
    world.AddNode("Bone", IGameObject::IGAME_BONE);
    Read(GetParam().nBuild);
    EXPECT_EQ(maxsim::MeshPreparations(), GetParam().nPreparations);
}

INSTANTIATE_TEST_SUITE_P(Builds, ScenePreparationTest,
                         ::testing::Values(PreparationCase{ 0, 0 }, PreparationCase{ 1, 2 }, PreparationCase{ 2, 2 },
                                           PreparationCase{ 3, 2 }, PreparationCase{ 4, 2 }));

} // namespace
