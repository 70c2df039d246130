/*
 * Checks ModelGenerator, which turns an ExportScene of nodes, meshes, lights, cameras, materials
 * and animation keys into an ExportHulModel and saves it. Each test fills scene through Add, sets
 * options and calls Generate, or calls the generator directly where failure is expected. It then
 * checks the model's arrays, the log text or the progress record kept by maxsim. The suite setup
 * attaches the plugin DLL once, and maxsim and win32sim are reset before every test.
 */
#include <gtest/gtest.h>

#include <maxsim.h>
#include <win32sim.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "model_generator.h"
#include "plugin_frame.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, ULONG ulReason, LPVOID pReserved);

namespace {

// Builds a transform at (x, 0, 0) with unit scale, turned by fTurn radians about z: rotation
// component 2 is sin(fTurn / 2) and component 3 is cos(fTurn / 2). At(2, 1) thus has sin(0.5) in
// component 2.
ExportTransform At(float x, float fTurn = 0)
{
    ExportTransform t{};
    t.afPosition[0] = x;
    t.afRotation[2] = std::sin(fTurn / 2);
    t.afRotation[3] = std::cos(fTurn / 2);
    t.afScale[0] = t.afScale[1] = t.afScale[2] = 1;
    return t;
}

/* One triangle. */
ExportMeshData Triangle(float fSize = 1)
{
    ExportMeshData data;
    data.vertices = { { 0, 0, 0 }, { fSize, 0, 0 }, { 0, fSize, 0 } };
    data.normals = { { 0, 0, 1 } };
    // The single face uses normal 0 at every corner and colour indices of -1.
    data.faces = { { { 0, 1, 2 }, 0, { 0, 0, 0 }, { -1, -1, -1 } } };
    return data;
}

class ModelGeneratorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        maxsim::Reset();
        DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr); /* selects the newest build */
    }
    // Resetting both simulators clears the progress and message-box records for each test; the DLL
    // attach from suite setup is not repeated.
    void SetUp() override
    {
        maxsim::Reset();
        win32sim::Reset();
    }

    ExportNode &Add(const std::string &name, const std::string &kind, int nParent = -1)
    {
        // The returned reference points into scene.nodes and can be invalidated when a later Add
        // reallocates the vector, so each test finishes with a node before adding the next.
        ExportNode &node = scene.nodes.emplace_back();
        // Ids run 10, 20, 30 in order of addition, so they never equal the model's node indices.
        node.nId = int(scene.nodes.size()) * 10;
        node.name = name;
        node.kind = kind;
        node.nParent = nParent;
        // Node k, counting from 1, starts at x = k.
        node.transform = At(float(scene.nodes.size()));
        return node;
    }

    // Model() is dereferenced, so only tests that expect success call this; cases that can fail
    // call generator.Generate themselves.
    ExportHulModel &Generate()
    {
        generator.Generate(scene, options, log);
        return *generator.Model();
    }

    ExportScene scene;
    SExportOptions options;
    std::string log;
    ModelGenerator generator;
};

TEST_F(ModelGeneratorTest, NodesComeMeshesFirstThenLightsCamerasAndTheRest)
{
    Add("Helper", "Helper");
    Add("Eye", "Camera").camera = { "Free", 0.8f, 100, 1, -1 };
    Add("Lamp", "Light").light = { "Omni", { 1, 0.5f, 0 }, -1 };
    Add("Box", "GeomObject").mesh = Triangle();
    // A geometry node without faces still counts as a mesh, giving two meshes.
    Add("Empty", "GeomObject");
    const ExportHulModel &model = Generate();
    ASSERT_EQ(model.nNodeCount, 5u);
    // Geometry nodes come first in scene order, then lights, cameras and everything else.
    const char *names[] = { "Box", "Empty", "Lamp", "Eye", "Helper" };
    // nObject indexes the node's mesh, light or camera array, with -1 for a node that has none.
    const int objects[] = { 0, 1, 0, 0, -1 };
    for (unsigned i = 0; i < 5; ++i) {
        EXPECT_STREQ(model.psNodes[i].pszName, names[i]);
        EXPECT_EQ(model.psNodes[i].nObject, objects[i]);
    }
    EXPECT_EQ(model.nMeshNodeCount, 2u);
    EXPECT_EQ(model.nMeshCount, 2u);
    EXPECT_EQ(model.nLightCount, 1u);
    EXPECT_FLOAT_EQ(model.psLights[0].afColour[1], 0.5f);
    ASSERT_EQ(model.nCameraCount, 1u);
    EXPECT_FLOAT_EQ(model.psCameras[0].fFOV, 0.8f);
    EXPECT_EQ(model.psCameras[0].AnimFOV, nullptr);
    EXPECT_EQ(model.psTextures, nullptr);
}

TEST_F(ModelGeneratorTest, BonesAreMeshNodesOnlyWithBoneGeometry)
{
    Add("Thigh", "Bone").mesh = Triangle();
    // Without exportBoneGeometry, the bone's triangle is ignored and the node has no object.
    EXPECT_EQ(Generate().psNodes[0].nObject, -1);
    options.exportBoneGeometry = 1;
    // A fresh generator runs the same scene with the option on.
    ModelGenerator second;
    second.Generate(scene, options, log);
    EXPECT_EQ(second.Model()->nMeshNodeCount, 1u);
    EXPECT_EQ(second.Model()->psNodes[0].nObject, 0);
}

TEST_F(ModelGeneratorTest, EqualMeshesAreShared)
{
    Add("A", "GeomObject").mesh = Triangle();
    Add("B", "GeomObject").mesh = Triangle();
    Add("C", "GeomObject").mesh = Triangle(2);
    // A and B hold equal triangles and share mesh 0 despite their different node positions; C's
    // triangle is twice the size and needs mesh 1.
    const ExportHulModel &model = Generate();
    EXPECT_EQ(model.nMeshCount, 2u);
    EXPECT_EQ(model.psNodes[0].nObject, 0);
    EXPECT_EQ(model.psNodes[1].nObject, 0);
    EXPECT_EQ(model.psNodes[2].nObject, 1);
}

struct LightCase {
    const char *kind;
    EHulLight eType;
};

class LightTypeTest : public ModelGeneratorTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(LightTypeTest, OnlyDirectionalLightsAreDirectional)
{
    Add("Lamp", "Light").light.kind = GetParam().kind;
    EXPECT_EQ(Generate().psLights[0].eType, GetParam().eType);
}

// Only the exact kind Directional gives a directional light; TargetedDirectional, Omni and Free
// all give EHulLightOther.
INSTANTIATE_TEST_SUITE_P(Kinds, LightTypeTest,
                         ::testing::Values(LightCase{ "Directional", EHulLightDirectional },
                                           LightCase{ "TargetedDirectional", EHulLightOther },
                                           LightCase{ "Omni", EHulLightOther }, LightCase{ "Free", EHulLightOther }),
                         [](const auto &info) { return std::string(info.param.kind); });

TEST_F(ModelGeneratorTest, NodeIdsBecomeIndicesAndUnknownIdsNone)
{
    // The first node added gets id 10.
    const int nRoot = Add("Root", "Helper").nId;
    Add("Child", "GeomObject", nRoot).mesh = Triangle();
    // 999 matches no node, so Orphan ends up without a parent.
    Add("Orphan", "Helper", 999);
    Add("Lamp", "Light").light = { "Targeted", {}, nRoot };
    Add("Eye", "Camera").camera = { "Targeted", 1, 2, 3, 12345 };
    ExportNode &skinned = Add("Skinned", "GeomObject");
    skinned.mesh = Triangle(3);
    // The three influence lists give vertex 0 weight on Root, vertex 1 on id 777, which names no
    // node, and vertex 2 on nothing; they become bone indices 4, -1 and -1.
    skinned.modifiers.push_back({ "Skin", true, "MaxSkin", { { { nRoot, 1.0f } }, { { 777, 1.0f } }, {} } });
    options.exportSkin = 1;
    options.dwBoneLimit = 0; /* bone indices stay node indices */
    const ExportHulModel &model = Generate();
    /* Order: Child, Skinned, Lamp, Eye, Root, Orphan. */
    EXPECT_STREQ(model.psNodes[4].pszName, "Root");
    // Child's parent id 10 becomes index 4, Root's place after the two meshes, the light and the
    // camera.
    EXPECT_EQ(model.psNodes[0].nParent, 4);
    EXPECT_EQ(model.psNodes[5].nParent, -1);
    EXPECT_EQ(model.psNodes[4].nParent, -1);
    EXPECT_EQ(model.psLights[0].nTarget, 4);
    // Target id 12345 matches no node, so the camera gets -1.
    EXPECT_EQ(model.psCameras[0].nTarget, -1);
    // Mesh 1 belongs to Skinned, the second geometry node; Child has mesh 0.
    const SHulMesh &mesh = model.psMeshes[1];
    ASSERT_EQ(mesh.sBoneIdx.nComponents, 1u);
    const int *pBones = reinterpret_cast<const int *>(mesh.sBoneIdx.pData);
    EXPECT_EQ(pBones[0], 4);
    EXPECT_EQ(pBones[1], -1);
    EXPECT_EQ(pBones[2], -1);
}

TEST_F(ModelGeneratorTest, AnimationArraysStayOnlyWhereANodeMoves)
{
    // Frames 0 to 2 inclusive give three frames, one key each.
    scene.nStartFrame = 0;
    scene.nEndFrame = 2;
    ExportNode &still = Add("Still", "Helper");
    // Still's three keys all equal its own transform, so nothing moves and none of its arrays are
    // kept.
    still.keys.assign(3, still.transform);
    ExportNode &turning = Add("Turning", "Helper");
    // Turning stays at x = 2 with unit scale and only turns, so just its rotation array survives.
    turning.keys = { At(2, 0), At(2, 0.5f), At(2, 1) };
    options.exportControllers = 1;
    const ExportHulModel &model = Generate();
    EXPECT_EQ(model.nFrameCount, 3u);
    const SHulNode &first = model.psNodes[0], &second = model.psNodes[1];
    EXPECT_EQ(first.pfAnimPosition, nullptr);
    EXPECT_EQ(first.pfAnimRotation, nullptr);
    EXPECT_EQ(first.pfAnimScale, nullptr);
    EXPECT_EQ(second.pfAnimPosition, nullptr);
    ASSERT_NE(second.pfAnimRotation, nullptr);
    // The rotation array holds four floats per frame, so entry 4 * 2 + 2 is component 2 of frame
    // 2, sin(0.5) for a turn of 1.
    EXPECT_FLOAT_EQ(second.pfAnimRotation[4 * 2 + 2], std::sin(0.5f));
    EXPECT_EQ(second.pfAnimScale, nullptr);
}

TEST_F(ModelGeneratorTest, WithoutControllersThereIsNoAnimation)
{
    // Keys and a frame range are present, but exportControllers is left off.
    scene.nEndFrame = 100;
    Add("Turning", "Helper").keys = { At(0, 1) };
    const ExportHulModel &model = Generate();
    EXPECT_EQ(model.nFrameCount, 0u);
    EXPECT_EQ(model.psNodes[0].pfAnimRotation, nullptr);
}

TEST_F(ModelGeneratorTest, ProgressNamesTheStepsAndAFailedWriteKeepsTheModel)
{
    Add("Box", "GeomObject").mesh = Triangle();
    Add("Lamp", "Light");
    Generate();
    // The folder exists but its missing subfolder does not, so the first Save cannot write its
    // file.
    const std::string folder = testing::TempDir() + "model_generator_test";
    std::filesystem::create_directories(folder);
    EXPECT_FALSE(generator.Save(folder + "/missing/box.hul", options));
    // After a failed write the generator still holds the model; after a successful Save, Model()
    // is null.
    EXPECT_NE(generator.Model(), nullptr);
    EXPECT_TRUE(generator.Save(folder + "/box.hul", options));
    EXPECT_EQ(generator.Model(), nullptr);

    using P = maxsim::ProgressEvent;
    // The record covers the generation and both saves: the failed save ends with its error text
    // and the successful one with Complete.
    const std::vector<P> expected = {
        { P::EUpdate, 0, "GenA" },  { P::EUpdate, 100, "Box" },
        { P::EUpdate, 50, "Lamp" }, { P::EUpdate, 25, "GenB" },
        { P::EUpdate, 50, "GenC" }, { P::EUpdate, 50, "GenD" },
        { P::EUpdate, 75, "Save" }, { P::EUpdate, 99, "File write failed!" },
        { P::EUpdate, 75, "Save" }, { P::EUpdate, 99, "Complete." },
    };
    EXPECT_EQ(maxsim::Progress(), expected);
    std::filesystem::remove_all(folder);
}

TEST_F(ModelGeneratorTest, MaterialsKeepTheirValuesAndEmptyNamesBecomeNone)
{
    // The second triple of each material is its diffuse colour and the last value its shininess;
    // the second material has an empty name.
    scene.materials = { { "Brick", { 0.1f, 0, 0 }, { 0.7f, 0.3f, 0.2f }, { 0, 0, 1 }, 0.5f, 20 },
                        { "", {}, {}, {}, 1, 0 } };
    const ExportHulModel &model = Generate();
    ASSERT_EQ(model.nMaterialCount, 2u);
    EXPECT_STREQ(model.psMaterials[0].pszName, "Brick");
    // No texture is referenced, so nTexture is -1.
    EXPECT_EQ(model.psMaterials[0].nTexture, -1);
    EXPECT_FLOAT_EQ(model.psMaterials[0].afDiffuse[1], 0.3f);
    EXPECT_FLOAT_EQ(model.psMaterials[0].fShininess, 20);
    // An empty name leaves pszName null rather than pointing to an empty string.
    EXPECT_EQ(model.psMaterials[1].pszName, nullptr);
}

/* A mesh whose kept faces read a number that is not finite, in any
 * coordinate of any attribute that the mesh building takes from the scene
 * as floats, is not built and fails the generation with one line naming its
 * node and the attribute; a number that no kept face reads does not matter.
 * The mesh: one triangle (vertices 0 to 2) and an unused vertex 3, each
 * attribute with an element that the triangle reads (0) and one that it
 * does not (1); two mapping channels, the first of which carries the
 * colours; a skin of one influence per vertex. */
enum class Attribute { Position, Normal, TextureCoordinate, ColourChannel, Colour, BoneWeight };

struct NonFiniteCase {
    std::string name;
    Attribute eAttribute;
    int nElement; /* the element spoilt */
    // Selects x, y or z; bone weights use only coordinate 0.
    int nCoordinate;
    float fValue;
    const char *pszRefused;              /* the attribute named, or null when the mesh is built */
    bool bDegenerate = false;            /* a face naming vertex 3 twice (and so dropped) is added */
    // Points to the int option to clear before generating, so a case can show that an attribute
    // left out of the export is not checked.
    int SExportOptions::*pOff = nullptr; /* an option switched off */
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const NonFiniteCase &c, std::ostream *os)
{
    *os << c.name;
}

class NonFiniteAttributeTest : public ModelGeneratorTest, public ::testing::WithParamInterface<NonFiniteCase> {};

TEST_P(NonFiniteAttributeTest, RefusesTheMeshNamingItsNodeAndAttribute)
{
    const NonFiniteCase &c = GetParam();
    ExportMeshData data = Triangle();
    // Vertex 3, the second normal and the second colour are extra elements that the triangle does
    // not read.
    data.vertices.push_back({ 5, 5, 5 });
    data.normals.push_back({ 0, 1, 0 });
    data.colours = { { 1, 0.5f, 0 }, { 0, 0, 1 } };
    // Every corner of the triangle uses colour 0.
    for (ExportFace &face : data.faces)
        std::fill(face.anColour, face.anColour + 3, 0);
    // Each channel has four coordinates, the fourth unused, and one face reading coordinates 0 to
    // 2.
    for (int ch = 0; ch < 2; ++ch)
        data.channels.push_back({ { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0.5f, 0.5f, 0 } }, { { 0, 1, 2 } } });
    // This face names vertex 3 twice and is dropped, leaving vertex 3, normal 1 and colour 1 read
    // by no kept face.
    if (c.bDegenerate)
        data.faces.push_back({ { 1, 3, 3 }, 0, { 1, 1, 1 }, { 1, 1, 1 } });
    // Each of the four vertices has weight 1 on id 10, which is Box's own id, since Box is added
    // first.
    ExportModifier skin{ "Skin", true, "MaxSkin", { { { 10, 1 } }, { { 10, 1 } }, { { 10, 1 } }, { { 10, 1 } } } };
    /* The elements that the triangle reads are vertices 0 to 2, normal 0,
     * coordinates 0 to 2 of each channel and colour 0; element 1 of a
     * normal or colour, coordinate 3 and vertex 3 are read by no kept face. */
    switch (c.eAttribute) {
    case Attribute::Position:
        data.vertices[c.nElement][c.nCoordinate] = c.fValue;
        break;
    case Attribute::Normal:
        data.normals[c.nElement][c.nCoordinate] = c.fValue;
        break;
    case Attribute::TextureCoordinate:
        data.channels[1].coords[c.nElement][c.nCoordinate] = c.fValue;
        break;
    case Attribute::ColourChannel:
        data.channels[0].coords[c.nElement][c.nCoordinate] = c.fValue;
        break;
    case Attribute::Colour:
        data.colours[c.nElement][c.nCoordinate] = c.fValue;
        break;
    case Attribute::BoneWeight:
        skin.vertices[c.nElement][0].fWeight = c.fValue;
        break;
    }
    ExportNode &box = Add("Box", "GeomObject");
    box.mesh = data;
    box.modifiers.push_back(skin);
    Add("Lamp", "Light");
    // All four attribute exports are on, so a spoilt value lies in what the mesh build reads
    // unless pOff clears one.
    options.exportNormals = options.exportMappingChannel = options.exportVertexColor = options.exportSkin = 1;
    if (c.pOff)
        options.*c.pOff = 0;
    // Generate returns 0 when the mesh is refused and 1 otherwise; on refusal no model is kept and
    // the log holds exactly one error line.
    EXPECT_EQ(generator.Generate(scene, options, log), c.pszRefused ? 0 : 1);
    if (c.pszRefused) {
        EXPECT_EQ(generator.Model(), nullptr);
        EXPECT_EQ(log, std::string("Error: the mesh of node Box has ") + c.pszRefused +
                           " that are not finite numbers; nothing was written.\n");
    } else {
        ASSERT_NE(generator.Model(), nullptr);
        // Dropping the degenerate face leaves one face in the built mesh.
        EXPECT_EQ(generator.Model()->psMeshes[0].nFaceCount, 1u);
        EXPECT_EQ(log, "");
    }
}

/* Every attribute, coordinate and kind of number that is not finite, at an
 * element the triangle reads; then numbers that no kept face reads. */
std::vector<NonFiniteCase> NonFiniteCases()
{
    // Each value is tried on each coordinate of each attribute, with names such as
    // PositionYNotANumber or BoneWeightMinusInfinity.
    std::vector<NonFiniteCase> cases;
    const std::pair<const char *, float> values[] = { { "PlusInfinity", INFINITY },
                                                      { "MinusInfinity", -INFINITY },
                                                      { "NotANumber", NAN } };
    const struct {
        const char *pszName;
        Attribute eAttribute;
        int nElement;
        int nCoordinates;
        // nElement is an element the triangle reads: vertex 1, normal 0, channel coordinate 2,
        // colour 0 and vertex 0's weight. Four attributes with three coordinates each, plus the
        // weight, times three values give 39 refused cases.
        const char *pszRefused;
    } attributes[] = { { "Position", Attribute::Position, 1, 3, "vertex positions" },
                       { "Normal", Attribute::Normal, 0, 3, "vertex normals" },
                       { "TextureCoordinate", Attribute::TextureCoordinate, 2, 3, "texture coordinates" },
                       { "Colour", Attribute::Colour, 0, 3, "vertex colours" },
                       { "BoneWeight", Attribute::BoneWeight, 0, 1, "bone weights" } };
    for (const auto &a : attributes)
        for (int nCoordinate = 0; nCoordinate < a.nCoordinates; ++nCoordinate)
            for (const auto &[pszValue, fValue] : values)
                cases.push_back({ std::string(a.pszName) +
                                      (a.nCoordinates > 1 ? std::string(1, "XYZ"[nCoordinate]) : "") + pszValue,
                                  a.eAttribute, a.nElement, nCoordinate, fValue, a.pszRefused });
    // Twelve cases must still build. They cover a huge finite value (3.0e38 is below the largest
    // float, about 3.4e38), values read only by unused elements or a dropped face, the colour
    // channel's coordinates, and attributes whose export is switched off.
    const NonFiniteCase kept[] = {
        { "HugeButFinitePosition", Attribute::Position, 1, 1, 3.0e38f, nullptr },
        { "UnusedVertex", Attribute::Position, 3, 0, NAN, nullptr },
        { "PositionOnlyInADroppedFace", Attribute::Position, 3, 1, INFINITY, nullptr, true },
        { "UnusedNormal", Attribute::Normal, 1, 2, NAN, nullptr },
        { "NormalOnlyInADroppedFace", Attribute::Normal, 1, 0, NAN, nullptr, true },
        { "NormalsNotExported", Attribute::Normal, 0, 2, NAN, nullptr, false, &SExportOptions::exportNormals },
        { "UnusedTextureCoordinate", Attribute::TextureCoordinate, 3, 2, INFINITY, nullptr },
        { "MappingNotExported", Attribute::TextureCoordinate, 0, 1, NAN, nullptr, false,
          &SExportOptions::exportMappingChannel },
        { "TheColourChannelsCoordinate", Attribute::ColourChannel, 0, 0, NAN, nullptr },
        { "UnusedColour", Attribute::Colour, 1, 1, NAN, nullptr },
        { "ColoursNotExported", Attribute::Colour, 0, 0, NAN, nullptr, false, &SExportOptions::exportVertexColor },
        { "WeightOfTheUnusedVertex", Attribute::BoneWeight, 3, 0, NAN, nullptr },
    };
    cases.insert(cases.end(), std::begin(kept), std::end(kept));
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Values, NonFiniteAttributeTest, ::testing::ValuesIn(NonFiniteCases()),
                         [](const ::testing::TestParamInfo<NonFiniteCase> &info) { return info.param.name; });

struct SaturationCase {
    const char *pszName;
    bool bFixedPoint;
    float fCameraFar;
    float fLampRed;
    float fHelperX;
    const char *pszWarning; /* the one warning line, or null for none */
};

class SaturationWarningTest : public ModelGeneratorTest, public ::testing::WithParamInterface<SaturationCase> {};

TEST_P(SaturationWarningTest, OneLineNamesTheFirstFieldAndNode)
{
    const SaturationCase &c = GetParam();
    Add("Box", "GeomObject").mesh = Triangle();
    // The camera's third value is its far clip, which SaturationCase names fCameraFar.
    Add("Lamp", "Light").light = { "Omni", { c.fLampRed, 0, 0 }, -1 };
    Add("Eye", "Camera").camera = { "Free", 0.8f, c.fCameraFar, 1, -1 };
    // Overriding x makes Helper's position the value under test; the default from Add, 4, is in
    // range.
    Add("Helper", "Helper").transform.afPosition[0] = c.fHelperX;
    options.bFixedPoint = c.bFixedPoint;
    Generate();
    // The log must be exactly the one warning line, or empty.
    EXPECT_EQ(log, c.pszWarning ? std::string(c.pszWarning) : std::string());
}

// The 16.16 range runs from -32768 to just under 32768, so 30000 fits while 40000, -50000 and 1e6
// do not. Without fixed point, 1e6 draws no warning. In FirstOfSeveral only Eye's fFar is named,
// although Helper's -50000 is also out of range.
INSTANTIATE_TEST_SUITE_P(
    Scenes, SaturationWarningTest,
    ::testing::Values(
        SaturationCase{ "InRange", true, 30000, 1, 4, nullptr },
        SaturationCase{ "FloatsAreNotConverted", false, 1000000, 1, 4, nullptr },
        SaturationCase{ "CameraFarClip", true, 1000000, 1, 4,
                        "Warning: fFar of node Eye is 1e+06, beyond the 16.16 fixed-point range; it and any "
                        "later such values were saturated.\n" },
        SaturationCase{ "LightColour", true, 100, 40000, 4,
                        "Warning: afColour of node Lamp is 40000, beyond the 16.16 fixed-point range; it and any "
                        "later such values were saturated.\n" },
        SaturationCase{ "FirstOfSeveral", true, 1000000, 1, -50000,
                        "Warning: fFar of node Eye is 1e+06, beyond the 16.16 fixed-point range; it and any "
                        "later such values were saturated.\n" },
        SaturationCase{ "NodePosition", true, 100, 1, -50000,
                        "Warning: afPosition of node Helper is -50000, beyond the 16.16 fixed-point range; it "
                        "and any later such values were saturated.\n" }),
    [](const ::testing::TestParamInfo<SaturationCase> &info) { return std::string(info.param.pszName); });

} // namespace
