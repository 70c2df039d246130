/* The scene structures as a program that compiles a generated header
 * declares them: plain C, with the scene's real numbers as floats or, for a
 * fixed-point header, as 16.16 integers. */
#ifndef _ZORTMODELHUL_H_
#define _ZORTMODELHUL_H_

#ifdef HUL_FIXED
/* Generated initializers are positional, so every struct here must list its fields in the order
   the writer emits them. HulReal switches the numeric fields between float and 16.16 int. */
typedef int HulReal;
#else
typedef float HulReal;
#endif

/* Only the names the programs test are declared. Headers cast numeric values to these types, so
   other values need no names. */
typedef enum { EZorTDataNone } EZorTDataType;
typedef enum { EHulLightOther, EHulLightDirectional } EHulLight;

typedef struct {
    EZorTDataType eType;
    unsigned int nComponents, nStride;
    unsigned char *pData;
} CHulData;

typedef struct {
    int nTarget;
    HulReal fFOV, fFar, fNear;
    HulReal *AnimFOV;
} SHulCamera;

typedef struct {
    int nTarget;
    HulReal afColour[3];
    EHulLight eType;
} SHulLight;

typedef struct {
    char *pszName;
    int nTexture;
    HulReal fOpacity, afAmbient[3], afDiffuse[3], afSpecular[3], fShininess;
} SHulMaterial;

typedef struct {
    char *pszName;
} SHulTexture;

typedef struct {
    int nObject;
    char *pszName;
    int nMaterial, nParent;
    HulReal afPosition[3], afRotation[4], afScale[3];
    HulReal *pfAnimPosition, *pfAnimRotation, *pfAnimScale;
} SHulNode;

typedef struct {
    int *pnBatches, *pnBatchBoneCnt, *pnBatchOffset;
    unsigned int nBatchBoneMax, nBatchCount;
} CHulSkinBatches;

/* After the face record come the strip list and count, then the per-vertex records, and last the
   interleaved block and skin batches. This is the order of the golden initializer. */
typedef struct {
    unsigned int nVertexCount, nFaceCount, nUVWCount;
    CHulData sFaces;
    unsigned int *pnStripLength;
    unsigned int nStripCount;
    CHulData sVertex, sNormals, sTangents, sBinormals;
    CHulData *psUVW;
    CHulData sVtxColours, sBoneIdx, sBoneWeight;
    unsigned char *pInterleaved;
    CHulSkinBatches sBatches;
} SHulMesh;

typedef struct {
    HulReal afBackground[3], afAmbient[3];
    unsigned int nCameraCount;
    SHulCamera *psCameras;
    unsigned int nLightCount;
    SHulLight *psLights;
    unsigned int nMeshCount;
    SHulMesh *psMeshes;
    /* nMeshNodeCount sits between nNodeCount and psNodes, matching the two consecutive 1s in the
       golden scene record. */
    unsigned int nNodeCount, nMeshNodeCount;
    SHulNode *psNodes;
    unsigned int nTextureCount;
    SHulTexture *psTextures;
    unsigned int nMaterialCount;
    SHulMaterial *psMaterials;
    unsigned int nFrameCount, nFlags;
} SHulScene;

#endif
