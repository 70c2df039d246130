/*
 * Exercises the IGame interface that maxsim serves over its scene. Each test adds nodes to
 * TheScene, calls InitialiseIGame, and reads the results back through IGameNode, IGameMesh, light,
 * camera and skin objects. The tests cover coordinate conversion, failing fetches and how they are
 * reported, the static frame, the transforming of normals, selection filtering, typed properties,
 * skin lookups outside the data, and the counters of mesh preparations and live objects. The
 * fixture calls maxsim::Reset around every test so that one test's nodes and scripts do not leak
 * into the next.
 */
#include <gtest/gtest.h>

#include <IGame/IConversionManager.h>
#include <IGame/IGame.h>
#include <IGame/IGameError.h>
#include <maxsim.h>

#include <string>
#include <vector>

namespace {

class IGameTest : public ::testing::Test {
protected:
    void SetUp() override { maxsim::Reset(); }
    void TearDown() override { maxsim::Reset(); }

    // Taken when the fixture is built, before SetUp. The reference stays valid because Reset
    // assigns a new Scene into the same object.
    maxsim::Scene &scene = maxsim::TheScene();
    IGameScene *igame = GetIGameInterface();
};

void ExpectPointNear(const Point3 &a, const Point3 &b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}

struct AxisCase {
    IGameConversionManager::CoordSystem eSystem;
    Point3 local; /* (1, 2, 3) converted */
    Point3 point; /* (11, 22, 33) converted */
};

class IGameAxisTest : public IGameTest, public ::testing::WithParamInterface<AxisCase> {};

/* A vertex at (1, 2, 3) in 3ds Max coordinates, on a node moved by
 * (10, 20, 30). */
TEST_P(IGameAxisTest, VerticesAndTransformsFollowTheCoordinateSystem)
{
    maxsim::Node &node = scene.AddNode("Box", IGameObject::IGAME_MESH);
    node.SetWorldTM(TransMatrix({ 10, 20, 30 }));
    node.mesh.verts = { { 1, 2, 3 } };
    GetConversionManager()->SetCoordSystem(GetParam().eSystem);
    ASSERT_TRUE(igame->InitialiseIGame());

    IGameNode *pNode = igame->GetTopLevelNode(0);
    auto *pMesh = static_cast<IGameMesh *>(pNode->GetIGameObject());
    ASSERT_TRUE(pMesh->InitializeData());
    Point3 vertex;
    ASSERT_TRUE(pMesh->GetVertex(0, vertex));
    ExpectPointNear(vertex, GetParam().point);
    /* The converted transform moves the converted origin to the converted
     * translation. */
    ExpectPointNear(GetParam().local * pNode->GetWorldTM(0).ExtractMatrix3(), GetParam().point);
}

// D3D swaps y and z. OGL also negates the new z, so (11,22,33) becomes (11,33,-22).
INSTANTIATE_TEST_SUITE_P(Systems, IGameAxisTest,
                         ::testing::Values(AxisCase{ IGameConversionManager::IGAME_MAX, { 1, 2, 3 }, { 11, 22, 33 } },
                                           AxisCase{ IGameConversionManager::IGAME_D3D, { 1, 3, 2 }, { 11, 33, 22 } },
                                           AxisCase{
                                               IGameConversionManager::IGAME_OGL, { 1, 3, -2 }, { 11, 33, -22 } }));

class ErrorRecorder : public IGameErrorCallBack {
public:
    // Keeps each reported error in order, so a test can count them.
    void ErrorProc(IGameError error) override { errors.push_back(error); }
    std::vector<IGameError> errors;
};

TEST_F(IGameTest, FailedFetchesAnswerFalseAndReportTheError)
{
    maxsim::Node &node = scene.AddNode("Box", IGameObject::IGAME_MESH);
    node.mesh.verts = { { 0, 0, 0 }, { 1, 0, 0 } };
    node.mesh.normals = { { 0, 0, 1 } };
    node.mesh.colours = { { 1, 1, 1 } };
    // Vertex index 1 is listed as failing, so its fetch fails while index 0 still succeeds.
    node.mesh.failingVerts = { 1 };
    node.mesh.failingNormals = { 0 };
    node.mesh.failingColours = { 0 };
    // Adds map channel 1; the test expects its vertex 0 and face 0 fetches to fail.
    node.mesh.channels.push_back({ 1, { { 0, 0, 0 } }, { { 0, 0, 0 } }, { 0 }, { 0 } });
    ErrorRecorder recorder;
    SetErrorCallBack(&recorder);
    igame->InitialiseIGame();
    auto *pMesh = static_cast<IGameMesh *>(igame->GetTopLevelNode(0)->GetIGameObject());

    EXPECT_EQ(pMesh->GetNumberOfVerts(), 0) << "no data before initialisation";
    ASSERT_TRUE(pMesh->InitializeData());
    Point3 p;
    DWORD index[3];
    EXPECT_TRUE(pMesh->GetVertex(0, p));
    EXPECT_FALSE(pMesh->GetVertex(1, p));
    EXPECT_FALSE(pMesh->GetVertex(2, p));
    EXPECT_FALSE(pMesh->GetNormal(0, p));
    EXPECT_FALSE(pMesh->GetColorVertex(0, p));
    EXPECT_FALSE(pMesh->GetMapVertex(1, 0, p));
    EXPECT_FALSE(pMesh->GetMapFaceIndex(1, 0, index));
    EXPECT_FALSE(pMesh->GetMapVertex(2, 0, p)) << "channel 2 is not active";
    // Seven fetches fail above: vertex 1, vertex 2 past the end, normal 0, colour 0, the map
    // vertex and face on channel 1, and channel 2. The callback gets one report for each.
    EXPECT_EQ(recorder.errors.size(), 7u);
    // The last error comes from the final fetch, on the inactive channel 2.
    EXPECT_EQ(GetLastIGameError(), IGAME_DATA_UNAVAILABLE);
    EXPECT_STRNE(GetLastIGameErrorText(), "");
}

TEST_F(IGameTest, InitialisationCanFail)
{
    // bFailInitialise makes InitializeData answer false and record IGAME_INIT_FAILED.
    scene.AddNode("Box", IGameObject::IGAME_MESH).mesh.bFailInitialise = true;
    igame->InitialiseIGame();
    auto *pMesh = static_cast<IGameMesh *>(igame->GetTopLevelNode(0)->GetIGameObject());
    EXPECT_FALSE(pMesh->InitializeData());
    EXPECT_EQ(GetLastIGameError(), IGAME_INIT_FAILED);
}

TEST_F(IGameTest, ObjectDataIsTakenAtTheStaticFrame)
{
    // Times are in ticks: at 160 ticks per frame, static frame 2 is tick 320, and the world
    // transform here moves x by the tick count.
    scene.nTicksPerFrame = 160;
    maxsim::Node &node = scene.AddNode("Box", IGameObject::IGAME_MESH);
    node.worldTM = [](TimeValue t) { return TransMatrix({ float(t), 0, 0 }); };
    // The object offset puts mesh data one unit up y from the node. The vertex and the object
    // transform include (0,1,0), but the node's world transform does not.
    node.objectOffset = TransMatrix({ 0, 1, 0 });
    node.mesh.verts = { { 0, 0, 0 } };
    igame->InitialiseIGame();
    igame->SetStaticFrame(2);
    IGameNode *pNode = igame->GetTopLevelNode(0);
    auto *pMesh = static_cast<IGameMesh *>(pNode->GetIGameObject());
    pMesh->InitializeData();
    Point3 p;
    ASSERT_TRUE(pMesh->GetVertex(0, p));
    ExpectPointNear(p, { 320, 1, 0 });
    ExpectPointNear(pMesh->GetIGameObjectTM().ExtractMatrix3().GetTrans(), { 320, 1, 0 });
    ExpectPointNear(pNode->GetWorldTM().ExtractMatrix3().GetTrans(), { 320, 0, 0 });
    // An explicit time of 16 ticks is used instead of the static frame.
    ExpectPointNear(pNode->GetWorldTM(16).ExtractMatrix3().GetTrans(), { 16, 0, 0 });
}

TEST_F(IGameTest, NormalsTurnWithTheObjectButDoNotStretch)
{
    maxsim::Node &node = scene.AddNode("Box", IGameObject::IGAME_MESH);
    Matrix3 rotation;
    rotation.SetRotate(QFromAngAxis(3.14159265f / 2, Point3(0, 0, 1)));
    // A uniform scale of 5 and a quarter turn about z: the normal (1,0,0) must come back as the
    // unit vector (0,1,0), turned but not lengthened.
    node.SetWorldTM(ScaleMatrix({ 5, 5, 5 }) * rotation);
    node.mesh.normals = { { 1, 0, 0 } };
    igame->InitialiseIGame();
    auto *pMesh = static_cast<IGameMesh *>(igame->GetTopLevelNode(0)->GetIGameObject());
    pMesh->InitializeData();
    Point3 n;
    ASSERT_TRUE(pMesh->GetNormal(0, n));
    ExpectPointNear(n, { 0, 1, 0 });
}

// Names of a node and all of its descendants, depth first, each parent before its children.
std::vector<std::string> Names(IGameNode *pNode)
{
    std::vector<std::string> names{ pNode->GetName() };
    for (int i = 0; i < pNode->GetChildCount(); ++i)
        for (const std::string &name : Names(pNode->GetNodeChild(i)))
            names.push_back(name);
    return names;
}

TEST_F(IGameTest, SelectionKeepsSelectedNodesAndTheirParentLinks)
{
    maxsim::Node &root = scene.AddNode("root", IGameObject::IGAME_HELPER);
    maxsim::Node &child = scene.AddNode("child", IGameObject::IGAME_MESH, &root);
    scene.AddNode("grandchild", IGameObject::IGAME_MESH, &child);
    scene.AddNode("other", IGameObject::IGAME_MESH);
    // Root is made the one unselected node, so initialising with the selection only leaves it out.
    root.bSelected = false;

    igame->InitialiseIGame(false);
    EXPECT_EQ(igame->GetTotalNodeCount(), 4);
    // Without filtering, the tree keeps its shape: root and other are the two top-level nodes.
    ASSERT_EQ(igame->GetTopLevelNodeCount(), 2);
    EXPECT_EQ(Names(igame->GetTopLevelNode(0)), (std::vector<std::string>{ "root", "child", "grandchild" }));

    igame->InitialiseIGame(true);
    // The unselected root drops out and child becomes top level, yet its parent link still reaches
    // root.
    EXPECT_EQ(igame->GetTotalNodeCount(), 3);
    ASSERT_EQ(igame->GetTopLevelNodeCount(), 2);
    IGameNode *pChild = igame->GetTopLevelNode(0);
    EXPECT_EQ(Names(pChild), (std::vector<std::string>{ "child", "grandchild" }));
    ASSERT_NE(pChild->GetNodeParent(), nullptr);
    EXPECT_STREQ(pChild->GetNodeParent()->GetName(), "root");
}

TEST_F(IGameTest, TargetsAndPropertiesOfLightsAndCameras)
{
    maxsim::Node &target = scene.AddNode("Spot.Target", IGameObject::IGAME_HELPER);
    maxsim::Node &spot = scene.AddNode("Spot", IGameObject::IGAME_LIGHT);
    // A targeted spot whose target is given by node id, with a point property for its colour.
    spot.light = { IGameLight::IGAME_TSPOT, maxsim::Property::Point({ 1, 0.5f, 0 }), target.nId };
    maxsim::Node &camera = scene.AddNode("Camera", IGameObject::IGAME_CAMERA);
    camera.camera.fov = maxsim::Property::Float(0.8f);
    // The far clip is a point property: its type is reported, but reading it as a float fails.
    camera.camera.farClip = maxsim::Property::Point({ 1, 2, 3 });
    igame->InitialiseIGame();

    auto *pLight = static_cast<IGameLight *>(igame->GetTopLevelNode(1)->GetIGameObject());
    EXPECT_EQ(pLight->GetLightType(), IGameLight::IGAME_TSPOT);
    ASSERT_NE(pLight->GetLightTarget(), nullptr);
    EXPECT_EQ(pLight->GetLightTarget()->GetNodeID(), target.nId);
    Point3 colour;
    ASSERT_TRUE(pLight->GetLightColor()->GetPropertyValue(colour));
    EXPECT_EQ(colour, Point3(1, 0.5f, 0));

    auto *pCamera = static_cast<IGameCamera *>(igame->GetTopLevelNode(2)->GetIGameObject());
    float f = 0;
    ASSERT_TRUE(pCamera->GetCameraFOV()->GetPropertyValue(f));
    EXPECT_EQ(f, 0.8f);
    EXPECT_EQ(pCamera->GetCameraFarClip()->GetType(), IGAME_POINT3_PROP);
    EXPECT_FALSE(pCamera->GetCameraFarClip()->GetPropertyValue(f));
    // Properties that were never set come back as null, and so does a camera without a target.
    EXPECT_EQ(pCamera->GetCameraNearClip(), nullptr);
    EXPECT_EQ(pCamera->GetCameraTarget(), nullptr);
}

TEST_F(IGameTest, SkinAnswersOutsideItsVerticesWithoutData)
{
    maxsim::Node &node = scene.AddNode("Body", IGameObject::IGAME_MESH);
    // The Bend modifier is marked as not a skin, so only index 1 answers IsSkin.
    maxsim::Modifier skin{ "Skin", true, IGameSkin::IGAME_SKIN, {} };
    skin.vertices.push_back({ IGameSkin::IGAME_RIGID_BLENDED, { { 7, 0.25f }, { 8, 0.75f } } });
    node.modifiers = { { "Bend", false, IGameSkin::IGAME_PHYSIQUE, {} }, skin };
    igame->InitialiseIGame();
    IGameObject *pObject = igame->GetTopLevelNode(0)->GetIGameObject();
    ASSERT_EQ(pObject->GetNumModifiers(), 2);
    EXPECT_FALSE(pObject->GetIGameModifier(0)->IsSkin());
    ASSERT_TRUE(pObject->GetIGameModifier(1)->IsSkin());
    auto *pSkin = static_cast<IGameSkin *>(pObject->GetIGameModifier(1));
    EXPECT_EQ(pSkin->GetNumberOfBones(0), 2);
    EXPECT_EQ(pSkin->GetBoneID(0, 1), 8);
    EXPECT_EQ(pSkin->GetWeight(0, 1), 0.75f);
    // Bone index 2 and vertex 1 lie outside the data and are answered with -1 and IGAME_UNKNOWN.
    EXPECT_EQ(pSkin->GetBoneID(0, 2), -1);
    EXPECT_EQ(pSkin->GetBoneID(1, 0), -1);
    EXPECT_EQ(pSkin->GetVertexType(1), IGameSkin::IGAME_UNKNOWN);
}

TEST_F(IGameTest, CountsMeshPreparationsAndUnreleasedObjects)
{
    scene.AddNode("Box", IGameObject::IGAME_MESH);
    scene.AddNode("Bone", IGameObject::IGAME_BONE);
    igame->InitialiseIGame();
    auto *pMesh = static_cast<IGameMesh *>(igame->GetTopLevelNode(0)->GetIGameObject());
    pMesh->SetCreateOptimizedNormalList();
    // After these calls the test expects one mesh preparation, and two live objects, one for each
    // node's object.
    igame->GetTopLevelNode(1)->GetIGameObject();
    EXPECT_EQ(maxsim::MeshPreparations(), 1);
    EXPECT_EQ(maxsim::LiveObjects(), 2);
    // Releasing the mesh object lowers the live count by one.
    igame->GetTopLevelNode(0)->ReleaseIGameObject();
    EXPECT_EQ(maxsim::LiveObjects(), 1);
}

} // namespace
