/*
 * Checks ImportScene against sample scene files: OBJ objects turn into mesh nodes with their
 * materials, y-up coordinates turn into z-up, and a glTF file yields bones, a camera, an omni
 * light, a skin and a sampled animation. A missing file yields false with a message. Each test
 * resets the maxsim state, imports into the fixture's scene, then finds nodes by name in a
 * depth-first flattening of the node tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scene_import.h"

namespace {

const std::string kScenes = KIV_SCENES_DIR;

/* Every node, depth first. */
std::vector<const maxsim::Node *> Nodes(const std::list<maxsim::Node> &nodes)
{
    // Pointers into the scene's lists; they stay valid only while the scene they came from is
    // unchanged.
    std::vector<const maxsim::Node *> all;
    for (const maxsim::Node &node : nodes) {
        all.push_back(&node);
        for (const maxsim::Node *pChild : Nodes(node.children))
            all.push_back(pChild);
    }
    return all;
}

const maxsim::Node &Find(const maxsim::Scene &scene, const std::string &name)
{
    for (const maxsim::Node *pNode : Nodes(scene.nodes))
        if (pNode->name == name)
            return *pNode;
    // Throwing makes the test fail with the missing name instead of going on with no node.
    throw std::runtime_error("no node " + name);
}

void ExpectPoint(const Point3 &p, float x, float y, float z)
{
    // The tolerance absorbs float rounding from the y-up to z-up turn and matrix products.
    EXPECT_NEAR(p.x, x, 1e-5f);
    EXPECT_NEAR(p.y, y, 1e-5f);
    EXPECT_NEAR(p.z, z, 1e-5f);
}

class SceneImportTest : public ::testing::Test {
protected:
    // Resets before every test, so state from an earlier import cannot leak into this one.
    void SetUp() override { maxsim::Reset(); }
    maxsim::Scene scene;
    std::string error;
};

TEST_F(SceneImportTest, ObjObjectsBecomeMeshNodesWithTheirMaterials)
{
    ASSERT_TRUE(maxsim::ImportScene(kScenes + "/box.obj", scene, error)) << error;
    const maxsim::Node &box = Find(scene, "Box");
    const maxsim::Node &roof = Find(scene, "Roof");
    EXPECT_EQ(box.eType, IGameObject::IGAME_MESH);
    // Every face is a triangle, so the box's six quads give 12 faces.
    EXPECT_EQ(box.mesh.faces.size(), 12u);
    EXPECT_EQ(roof.mesh.faces.size(), 6u);
    ASSERT_EQ(box.mesh.channels.size(), 1u);
    // Texture coordinates land in map channel 1, 3ds Max's default texture channel, with one map
    // face per mesh face.
    EXPECT_EQ(box.mesh.channels[0].nChannel, 1);
    EXPECT_EQ(box.mesh.channels[0].faces.size(), 12u);
    ASSERT_GE(box.nMaterial, 0);
    EXPECT_EQ(scene.materials.at(box.nMaterial).name, "Brick");
    EXPECT_EQ(scene.materials.at(roof.nMaterial).name, "Tile");
    ASSERT_TRUE(scene.materials.at(roof.nMaterial).opacity);
    EXPECT_FLOAT_EQ(scene.materials.at(roof.nMaterial).opacity->f, 0.8f);
    // OBJ has no animation, so the scene ends at time 0.
    EXPECT_EQ(scene.end, 0);
}

TEST_F(SceneImportTest, YUpBecomesZUp)
{
    ASSERT_TRUE(maxsim::ImportScene(kScenes + "/box.obj", scene, error)) << error;
    const maxsim::Node &roof = Find(scene, "Roof");
    const Matrix3 world = roof.worldTM(0);
    /* The apex (0, 3, 0) of the roof stands 3 above the ground in z. */
    bool bFound = false;
    for (const Point3 &v : roof.mesh.verts)
        if (v.y == 3.0f) {
            // As a row vector, (0, 3, 0) times the world transform must give (0, 0, 3): the file's
            // up axis y becomes 3ds Max's z.
            ExpectPoint(v * world, 0, 0, 3);
            bFound = true;
        }
    EXPECT_TRUE(bFound);
}

TEST_F(SceneImportTest, GltfSkinCameraLightAndAnimationArePresented)
{
    ASSERT_TRUE(maxsim::ImportScene(kScenes + "/arm.gltf", scene, error)) << error;
    const maxsim::Node &arm = Find(scene, "Arm");
    const maxsim::Node &upper = Find(scene, "Upper");
    const maxsim::Node &lower = Find(scene, "Lower");
    EXPECT_EQ(arm.eType, IGameObject::IGAME_MESH);
    EXPECT_EQ(upper.eType, IGameObject::IGAME_BONE);
    EXPECT_EQ(lower.eType, IGameObject::IGAME_BONE);
    EXPECT_EQ(Find(scene, "Eye").eType, IGameObject::IGAME_CAMERA);
    EXPECT_EQ(Find(scene, "Lamp").eType, IGameObject::IGAME_LIGHT);
    EXPECT_EQ(Find(scene, "Lamp").light.eType, IGameLight::IGAME_OMNI);
    ASSERT_TRUE(Find(scene, "Eye").camera.fov);
    EXPECT_EQ(arm.mesh.faces.size(), 20u);

    ASSERT_EQ(arm.modifiers.size(), 1u);
    const maxsim::Modifier &skin = arm.modifiers[0];
    EXPECT_EQ(skin.name, "Skin");
    EXPECT_TRUE(skin.bSkin);
    ASSERT_EQ(skin.vertices.size(), arm.mesh.verts.size());
    for (size_t v = 0; v < skin.vertices.size(); ++v) {
        const float fHeight = arm.mesh.verts[v].y;
        const maxsim::SkinVertex &influences = skin.vertices[v];
        // Vertices at height 1 lie on the joint and blend two bones; those at 0 follow only the
        // upper bone, the others only the lower.
        if (fHeight == 1.0f) {
            ASSERT_EQ(influences.bones.size(), 2u);
            EXPECT_EQ(influences.eType, IGameSkin::IGAME_RIGID_BLENDED);
        } else {
            ASSERT_EQ(influences.bones.size(), 1u);
            EXPECT_EQ(influences.eType, IGameSkin::IGAME_RIGID);
            EXPECT_EQ(influences.bones[0].first, fHeight == 0.0f ? upper.nId : lower.nId);
        }
    }

    /* One second at 30 frames a second: frames 0 to 30; the lower bone
     * turns a quarter about the file's z axis, which is 3ds Max's -y. */
    EXPECT_EQ(scene.end, 30 * scene.nTicksPerFrame);
    // At time 0 the lower bone's x axis is still the world x axis.
    ExpectPoint(lower.worldTM(0).GetRow(0), 1, 0, 0);
    // A quarter turn counter-clockwise about -y carries x (1, 0, 0) to (0, 0, 1).
    ExpectPoint(lower.worldTM(scene.end).GetRow(0), 0, 0, 1);
    // The bone's origin is its pivot, so the turn leaves it at z = 1, the file's height 1 turned z
    // up.
    ExpectPoint(lower.worldTM(scene.end).GetTrans(), 0, 0, 1);
}

TEST_F(SceneImportTest, AnUnreadableFileIsReported)
{
    EXPECT_FALSE(maxsim::ImportScene(kScenes + "/missing.obj", scene, error));
    // Only checks that some reason is given, not its wording.
    EXPECT_FALSE(error.empty());
}

} // namespace
