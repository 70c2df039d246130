/* The Hul scene model: the records of one exported scene, vertex data types,
 * the binary scene file, the C header writer, math helpers and animation
 * evaluation, and the mesh algorithms that prepare meshes for rendering.
 *
 * C-style: plain structures without constructors (a zero-filled record is a
 * valid empty one), functions with boolean results, and malloc/free
 * ownership of every table and array. The records and functions compile as
 * C99 as well; the scene class and the batching member are C++ only.
 *
 * A program that compiles in a C header written from a fixed-point scene
 * defines HUL_FIXED before including this file: the scene's real numbers
 * (the values that the fixed-point switch converts) are then declared as
 * the 16.16 integers they hold, in the same places and sizes. */
#ifndef HULSCENE_H
#define HULSCENE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Enumerations are 32 bits wide, like every field: in C++ enums of that
 * underlying type, in C fixed-width integers named by the enumerators. */
#ifdef __cplusplus
#define HUL_ENUM(name) enum name : int32_t
#else
#define HUL_ENUM(name)                                                                                                 \
    typedef int32_t name;                                                                                              \
    enum
#endif

/* A real number of the scene: a float, or its 16.16 integer in the
 * fixed-point view. */
#ifdef HUL_FIXED
typedef int32_t HulReal;
#else
typedef float HulReal;
#endif

/* ---- Vertex data types ------------------------------------------------- */

/* Element type of a vertex or index array. Types 4 to 8 pack several
 * components into one 32-bit word. */
HUL_ENUM(EZorTDataType){ EZorTDataNone = 0,       EZorTDataFloat = 1, EZorTDataInt = 2,      EZorTDataUShort = 3,
                         EZorTDataRGBA = 4,       EZorTDataARGB = 5,  EZorTDataD3DColor = 6, EZorTDataUByte4 = 7,
                         EZorTDataDec3N = 8,      EZorTDataFixed = 9, EZorTDataUByte = 10,   EZorTDataShort = 11,
                         EZorTDataShortNorm = 12, EZorTDataByte = 13, EZorTDataByteNorm = 14 };

/* One array of vertex or index data. While its mesh is interleaved, pData
 * holds the byte offset of the attribute inside the interleaved buffer
 * instead of an address. Null data with stride 0 is an absent attribute. */
typedef struct CHulData {
    EZorTDataType eType;
    unsigned int nComponents; /* 1 for the packed types 4 to 8 */
    unsigned int nStride;     /* bytes from one element to the next */
    unsigned char *pData;
} CHulData;

/* ---- Scene records ------------------------------------------------------ */

HUL_ENUM(EHulLight){ EHulLightOther = 0, EHulLightDirectional = 1 };

typedef struct SHulCamera {
    int nTarget; /* target node, -1 none */
    HulReal fFOV;
    HulReal fFar;
    HulReal fNear;
    HulReal *AnimFOV; /* field of view per frame, or null */
} SHulCamera;

typedef struct SHulLight {
    int nTarget; /* target node, -1 none */
    HulReal afColour[3];
    EHulLight eType;
} SHulLight;

typedef struct SHulMaterial {
    char *pszName;
    int nTexture; /* -1 none */
    HulReal fOpacity;
    HulReal afAmbient[3];
    HulReal afDiffuse[3];
    HulReal afSpecular[3];
    HulReal fShininess;
} SHulMaterial;

typedef struct SHulTexture {
    char *pszName;
} SHulTexture;

typedef struct SHulNode {
    int nObject; /* mesh, light or camera index, -1 none */
    char *pszName;
    int nMaterial; /* -1 none */
    int nParent;   /* -1 for a root */
    HulReal afPosition[3];
    HulReal afRotation[4]; /* quaternion x, y, z, w */
    HulReal afScale[3];
    HulReal *pfAnimPosition; /* 3 floats per frame, or null */
    HulReal *pfAnimRotation; /* 4 floats per frame, or null */
    HulReal *pfAnimScale;    /* 7 floats per frame (the first 3 used), or null */
} SHulNode;

/* Bone batches of a skinned mesh; all zero when the mesh has none. */
typedef struct CHulSkinBatches {
    int *pnBatches;      /* nBatchBoneMax bones per batch */
    int *pnBatchBoneCnt; /* bones used by each batch */
    int *pnBatchOffset;  /* first triangle of each batch */
    unsigned int nBatchBoneMax;
    unsigned int nBatchCount;

#ifdef __cplusplus
    /* Splits a skinned, interleaved, indexed mesh into batches of at most
     * nBoneLimit bones (see the mesh algorithms at the end). */
    bool Split(unsigned int *pnOutCount, unsigned char **ppOut, uint16_t *pIndices, unsigned int nVertexCount,
               const unsigned char *pVertices, unsigned int nStride, unsigned int nWeightOffset,
               EZorTDataType eWeightType, unsigned int nBoneOffset, EZorTDataType eBoneType,
               unsigned int nTriangleCount, unsigned int nBoneLimit, unsigned int nBonesPerVertex);
#endif
} CHulSkinBatches;

typedef struct SHulMesh {
    unsigned int nVertexCount;
    unsigned int nFaceCount;     /* triangles */
    unsigned int nUVWCount;      /* entries of psUVW */
    CHulData sFaces;             /* index data */
    unsigned int *pnStripLength; /* triangles of each strip, or null */
    unsigned int nStripCount;    /* 0: the indices form a triangle list */
    CHulData sVertex;
    CHulData sNormals;
    CHulData sTangents;
    CHulData sBinormals;
    CHulData *psUVW;
    CHulData sVtxColours;
    CHulData sBoneIdx;
    CHulData sBoneWeight;
    unsigned char *pInterleaved; /* all attributes interleaved, or null */
    CHulSkinBatches sBatches;
} SHulMesh;

/* Flags bit 0: the scene's floats hold 16.16 fixed-point integers. */
#define HUL_SCENE_FIXED_POINT 0x1u

typedef struct SHulScene {
    HulReal afBackground[3];
    HulReal afAmbient[3];
    unsigned int nCameraCount;
    SHulCamera *psCameras;
    unsigned int nLightCount;
    SHulLight *psLights;
    unsigned int nMeshCount;
    SHulMesh *psMeshes;
    unsigned int nNodeCount;
    unsigned int nMeshNodeCount; /* the first this many nodes place meshes */
    SHulNode *psNodes;
    unsigned int nTextureCount;
    SHulTexture *psTextures;
    unsigned int nMaterialCount;
    SHulMaterial *psMaterials;
    unsigned int nFrameCount; /* 0: no animation arrays */
    unsigned int nFlags;
} SHulScene;

/* Evaluation state of a loaded scene; private to the library. */
struct SHulAnimState;

#ifdef __cplusplus
} /* extern "C" */

/* A scene with its evaluation state (null until a file has been read). */
struct ZorTModelHul : SHulScene {
    struct SHulAnimState *pAnimState;

    /* Frees everything the scene owns and zero-fills it. */
    void Release();

    /* Binary scene file; pszOptions may be null. */
    bool SaveBinary(const char *pszFileName, const char *pszOptions);
    /* Reads a scene, or with pOptions set only the options text (at most
     * nOptionsSize bytes, not terminated when cut). A file that is refused
     * leaves the scene released and empty. */
    bool LoadBinary(const char *pszFileName, char *pOptions, unsigned int nOptionsSize);

    /* The scene as a C header of initialised constant data. */
    bool SaveHeader(const char *pszFileName, const char *pszOptions);

    /* Animation evaluation at a fractional frame; matrices are 4x4, row by
     * row, for row vectors. */
    void SetAnimFrame(float fFrame);
    void NodeRotation(float afOut[16], unsigned int nNode) const;
    void NodeScaling(float afOut[16], unsigned int nNode) const;
    void NodeTranslation(float afOut[16], unsigned int nNode) const;
    /* False when the node or one of its ancestors is out of range, or the
     * parent chain is cyclic. */
    bool NodeWorld(float afOut[16], unsigned int nNode) const;
};

extern "C" {
#endif

/* The header writer embeds the options text in a comment, with a backslash
 * put before every slash or backslash that follows a star (so the text
 * cannot close the comment). This restores the text read back from between
 * the comment's marker lines, in place. */
void ZorTUnescapeHeaderOptions(char *pszText);

/* Release of one record: frees every array the record owns (names,
 * animation arrays; for a mesh its index, strip, vertex-data, interleaved and
 * batch arrays, the vertex-data records of an interleaved mesh being
 * offsets) and zero-fills it. A zero-filled record is released as it is.
 * ZorTModelHul::Release releases every record of its tables so. */
void ZorTReleaseCamera(SHulCamera *psCamera);
void ZorTReleaseMaterial(SHulMaterial *psMaterial);
void ZorTReleaseTexture(SHulTexture *psTexture);
void ZorTReleaseNode(SHulNode *psNode);
void ZorTReleaseMesh(SHulMesh *psMesh);

/* Indices held by sFaces: 3 per face for a list, length + 2 per strip. */
unsigned int ZorTMeshIndexCount(const SHulMesh *psMesh);

/* Converts the scene's floats to 16.16 fixed point, or back, as flags
 * bit 0 says, and flips the bit. */
void ZorTSceneSwitchFixedPoint(SHulScene *psScene);

/* A value that the switch to fixed point saturates: a float beyond the
 * 16.16 range, which becomes the nearest end of the 32-bit range. */
typedef struct SHulSaturation {
    const char *pszRecord; /* "SHulCamera", "SHulLight", "SHulNode",
                              "SHulMaterial" or "SHulScene" */
    unsigned int nIndex;   /* of the record in its table; 0 for the scene */
    const char *pszField;  /* the member, "fFar" */
    float fValue;
} SHulSaturation;

/* The first value, in the order the switch converts them, that converting
 * the scene's floats to fixed point would saturate. False when every value
 * fits, or the scene holds fixed point already. */
bool ZorTSceneFindSaturation(const SHulScene *psScene, SHulSaturation *psFirst);

/* ---- Vertex data conversion -------------------------------------------- */

/* Bytes of one component; 0 for an unknown type. */
unsigned int ZorTTypeByteSize(EZorTDataType eType);
/* Components packed into one component slot: 4 (types 4 to 7), 3 (type 8),
 * 1 (other known types), 0 (unknown). */
unsigned int ZorTTypePackedCount(EZorTDataType eType);
/* Bytes of one element of the array. */
unsigned int ZorTDataElementBytes(const CHulData *psData);
/* The byte offset that the record of an interleaved attribute holds in
 * pData, and the record made to hold one: the one place where an offset
 * travels in the pointer field. */
uint32_t ZorTDataOffset(const CHulData *psData);
void ZorTDataSetOffset(CHulData *psData, uint32_t nOffset);

/* Decodes one element into (x, y, z, w), which start as (0, 0, 0, 1).
 * nComponents is at most 4. */
void ZorTReadElement(float afOut[4], const void *pElement, EZorTDataType eType, unsigned int nComponents);
/* Encodes nValues floats into one element. */
void ZorTWriteElement(void *pElement, EZorTDataType eType, unsigned int nValues, const float afIn[4]);

/* Converts nElements elements to another type, in place when the stride
 * stays. A conversion to a type of no bytes leaves the attribute absent.
 * False when memory runs out (the record is then unchanged). */
bool ZorTDataChangeType(CHulData *psData, unsigned int nElements, EZorTDataType eNewType);
/* Keeps the components selected by nMask (bit 0 x ... bit 3 w), moved to
 * the front in order. Mask 0 leaves the attribute absent. False when
 * memory runs out (the record is then unchanged). */
bool ZorTDataKeepComponents(CHulData *psData, unsigned int nElements, unsigned int nMask);

/* 16-bit index access; only type 3 is read or written. */
void ZorTReadIndex16(unsigned int *pnIndex, const void *pElement, EZorTDataType eType);
void ZorTWriteIndex16(void *pElement, EZorTDataType eType, unsigned int nIndex);

/* ---- Math helpers ------------------------------------------------------- */

/* Matrices: 16 floats, row by row; points are row vectors (translation in
 * the fourth row). Quaternions: x, y, z, w. */
void ZorTMatrixMultiply(float afOut[16], const float afA[16], const float afB[16]);
void ZorTMatrixTranslation(float afOut[16], float x, float y, float z);
void ZorTMatrixScaling(float afOut[16], float x, float y, float z);
void ZorTMatrixRotationQuaternion(float afOut[16], const float afQ[4]);
void ZorTVec3Lerp(float afOut[3], const float afA[3], const float afB[3], float t);
float ZorTVec3Dot(const float afA[3], const float afB[3]);
void ZorTVec3Cross(float afOut[3], const float afA[3], const float afB[3]);
/* A zero vector normalises to zero. */
void ZorTVec3Normalize(float afOut[3], const float afV[3]);
/* Unchanged when the length is 0. */
void ZorTQuatNormalize(float afQ[4]);
/* Identity outside t in [0, 1]. */
void ZorTQuatSlerp(float afOut[4], const float afQ1[4], const float afQ2[4], float t);

/* ---- Mesh algorithms ---------------------------------------------------- */

/* Layout switches of a mesh. Only 16-bit indices (type 3) are handled; false,
 * with the mesh unchanged, for other index types, inconsistent offsets or
 * strip lengths, and when memory runs out. */
/* Interleaves separate attribute arrays, or splits the interleaved buffer
 * back into them. */
bool ZorTMeshSwitchInterleave(SHulMesh *psMesh);
/* Replaces an indexed interleaved mesh by one vertex per index. */
bool ZorTMeshExpandIndices(SHulMesh *psMesh);
/* Turns a triangle list into strips, or strips into a triangle list. */
bool ZorTMeshSwitchStrips(SHulMesh *psMesh);

/* The tangent frame of the corner at P0 of triangle (P0, P1, P2) with
 * texture coordinates T0, T1, T2 (u, v). */
void ZorTCornerTangent(float afTangent[3], float afBinormal[3], const float afN[3], const float afP0[3],
                       const float afP1[3], const float afP2[3], const float afT0[2], const float afT1[2],
                       const float afT2[2]);
/* Tangents and binormals of an interleaved, indexed triangle mesh. Corners of
 * a vertex whose frames agree by the threshold share one output vertex;
 * others split it. Returns a new buffer in *ppOut (the caller frees it, also
 * after a failure) and rewrites the indices. False for a degenerate
 * triangle, a vertex of more than 32 corners, more than 65536 output
 * vertices, attributes outside the stride or an index out of range. */
bool ZorTBuildTangentSpace(unsigned int *pnOutCount, unsigned char **ppOut, uint16_t *pIndices,
                           unsigned int nVertexCount, const unsigned char *pVertices, unsigned int nStride,
                           unsigned int nPosOffset, EZorTDataType ePosType, unsigned int nNorOffset,
                           EZorTDataType eNorType, unsigned int nUVOffset, EZorTDataType eUVType,
                           unsigned int nTanOffset, EZorTDataType eTanType, unsigned int nBinOffset,
                           EZorTDataType eBinType, unsigned int nTriangleCount, float fThreshold);

/* Reorders the triangles of a 16-bit list into blocks of at most nVertexLimit
 * vertices and nTriangleLimit triangles for the post-transform vertex cache
 * (flags bit 0), then renumbers the vertices by first use (unless flags
 * bit 1); vertices no triangle uses follow the used ones. False, with
 * nothing changed, for an index out of range or limits below 3 vertices or
 * 1 triangle. */
bool ZorTGeometrySort(void *pVertices, uint16_t *pIndices, unsigned int nStride, unsigned int nVertexCount,
                      unsigned int nTriangleCount, unsigned int nVertexLimit, unsigned int nTriangleLimit,
                      unsigned int nFlags);

/* Strips of a 16-bit triangle list, best of five seeded attempts: the strip
 * indices (length + 2 per strip) and lengths, both malloc'd. The strips
 * draw every triangle of the list once, in a rotation of its winding
 * (triangle t of a strip: v[t], v[t+1], v[t+2] for even t, v[t+1], v[t],
 * v[t+2] for odd t), degenerate and double-sided ones included. */
bool ZorTBuildStrips(const uint16_t *pIndices, unsigned int nTriangles, uint16_t **ppStripIndices,
                     unsigned int **ppStripLengths, unsigned int *pnStripCount);
/* Reorders the list strip by strip, every triangle keeping its winding. */
bool ZorTTriStrip(uint16_t *pIndices, unsigned int nTriangles);

/* CHulSkinBatches::Split (declared with the record) zero-fills the batches,
 * groups the triangles into batches of at most nBoneLimit bones, reorders
 * them batch by batch and gives every vertex local bone indices into its
 * batch, copying vertices that batches share. Returns a new vertex buffer
 * in *ppOut and rewrites the indices. False, with the batches zero and the
 * mesh unchanged, for bones per vertex outside 1 to 4, a triangle with more
 * bones than the limit, more than 65536 output vertices, attributes outside
 * the stride or an index out of range. An influence without a bone (-1)
 * gets weight 0 and local index 0, and the vertex's other weights are
 * scaled to sum to 1 when any is left. */

#ifdef __cplusplus
} /* extern "C" */
#endif

#undef HUL_ENUM

#endif
