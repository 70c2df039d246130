/* The intermediate scene: what the IGame read collects for the model
 * building, before anything is merged or converted. Ids are IGame node ids;
 * -1 means none. */
#ifndef ZORMAXEXPORT_EXPORT_SCENE_H
#define ZORMAXEXPORT_EXPORT_SCENE_H

#include <array>
#include <string>
#include <vector>

typedef std::array<float, 3> ExportVec3;

/* A transform relative to the parent, 14 floats. */
struct ExportTransform {
    float afPosition[3];
    float afRotation[4]; /* quaternion x, y, z, w */
    float afScale[3];
    float afScaleAxis[3];
    float fScaleAngle;
};

struct ExportFace {
    int anVertex[3];
    int nMaterial;
    int anNormal[3]; /* -1 when normals were not read */
    int anColour[3]; /* -1 when colours were not read */
};

struct ExportMapChannel {
    std::vector<ExportVec3> coords;
    std::vector<std::array<int, 3>> faces; /* per face; -1 until read */
};

struct ExportMeshData {
    std::vector<ExportVec3> vertices;
    std::vector<ExportVec3> normals;
    std::vector<ExportVec3> colours;
    std::vector<ExportFace> faces;
    std::vector<ExportMapChannel> channels;
};

struct ExportInfluence {
    int nBone; /* IGame node id */
    float fWeight;
};

struct ExportModifier {
    std::string name;
    bool bIsSkin = false;
    std::string skinKind;                               /* "MaxSkin" or "Physique" */
    std::vector<std::vector<ExportInfluence>> vertices; /* per skinned vertex */
};

struct ExportLight {
    std::string kind;
    ExportVec3 colour{};
    int nTarget = -1;
};

struct ExportCamera {
    std::string kind; /* "Targeted" or "Free" */
    float fFOV = 0;
    float fFar = 0;
    float fNear = 0;
    int nTarget = -1;
};

struct ExportNode {
    int nId = -1;
    int nParent = -1;
    int nMaterial = -1;
    std::string name; /* without spaces and punctuation */
    std::string kind; /* "Light", "GeomObject", "Camera", "Helper", "Bone" or empty */
    ExportTransform transform{};
    ExportMeshData mesh;
    std::vector<ExportTransform> keys; /* one per frame */
    ExportLight light;
    ExportCamera camera;
    std::vector<ExportModifier> modifiers;
};

struct ExportMaterial {
    std::string name;
    ExportVec3 ambient{};
    ExportVec3 diffuse{};
    ExportVec3 specular{};
    float fOpacity = 0;
    float fShininess = 0;
};

struct ExportScene {
    int nStartFrame = 0;
    int nEndFrame = 0;
    ExportVec3 ambient{};
    std::vector<ExportNode> nodes; /* depth first, each before its children */
    std::vector<ExportMaterial> materials;
};

/* The name without spaces and punctuation characters (at most 255
 * characters of it are looked at). */
std::string SanitiseNodeName(const char *pszName);

#endif
