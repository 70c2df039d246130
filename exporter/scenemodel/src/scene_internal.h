/* Internals shared by the scene records, the binary file, the header writer
 * and the animation evaluation: the animation state, the field tables that
 * describe each record once for every reader and writer, and size helpers. */
#ifndef SCENEMODEL_SCENE_INTERNAL_H
#define SCENEMODEL_SCENE_INTERNAL_H

#include "hulscene.h"

#include <stdio.h>

struct SHulAnimState {
    float fFrame;
    float fBlend; /* between the current frame and the next */
    int nFrameIndex;
    int *pnNodeFlags;   /* one per node */
    float *apfWorld[2]; /* two caches of 16 floats per node */
};

/* How one field of a record is stored. */
enum EHulFieldKind {
    EHulFieldInt,        /* signed 32-bit */
    EHulFieldLightType,  /* EHulLight */
    EHulFieldFloats,     /* nCount scene floats */
    EHulFieldString,     /* owned NUL-terminated string */
    EHulFieldFrameFloats /* owned array of nCount floats per frame, or null */
};

struct SHulField {
    EHulFieldKind eKind;
    unsigned int nTag; /* block tag in the binary file */
    size_t nOffset;    /* inside the record */
    unsigned int nCount;
    const char *pszArray; /* header array name suffix of owned arrays */
    const char *pszName;  /* the member's name */
};

/* One table of the scene: its record type and where the scene keeps it. */
struct SHulTableType {
    const char *pszRecord; /* "SHulCamera" */
    const char *pszTable;  /* "Camera": the header table name suffix */
    size_t nRecordSize;
    size_t nCountOffset; /* inside SHulScene */
    size_t nTableOffset;
    unsigned int nCountTag;
    unsigned int nContainerTag; /* 0: not stored in the binary file */
    bool bOneLine;              /* header entry on one line */
    const SHulField *psFields;  /* null for meshes, which have their own code */
    unsigned int nFields;
};

/* The six tables, in the order of the header. */
enum EHulTable {
    EHulTableCamera,
    EHulTableLight,
    EHulTableMesh,
    EHulTableNode,
    EHulTableTexture,
    EHulTableMaterial,
    EHulTableCount
};

extern const SHulTableType g_asHulTables[EHulTableCount];

static inline unsigned int *HulTableCount(SHulScene *psScene, const SHulTableType &sType)
{
    return (unsigned int *)((unsigned char *)psScene + sType.nCountOffset);
}

static inline unsigned char **HulTablePointer(SHulScene *psScene, const SHulTableType &sType)
{
    return (unsigned char **)((unsigned char *)psScene + sType.nTableOffset);
}

static inline void *HulFieldAddress(void *pRecord, const SHulField &sField)
{
    return (unsigned char *)pRecord + sField.nOffset;
}

/* The owned array of a string or frame-float field; null for other kinds. */
static inline const void *HulFieldArray(const void *pField, const SHulField &sField)
{
    bool bArray = sField.eKind == EHulFieldString || sField.eKind == EHulFieldFrameFloats;
    return bArray ? *(const void *const *)pField : nullptr;
}

/* Floats held by a frame-float field: frames x floats per frame. */
static inline uint64_t HulFrameFloats(const SHulField &sField, unsigned int nFrameCount)
{
    return (uint64_t)nFrameCount * sField.nCount;
}

/* The index count without wrapping, for checking a mesh from outside. */
uint64_t HulMeshIndexCount64(const SHulMesh *psMesh);

/* Visits the vertex-data records of a mesh: sFaces, then the attributes in
 * the order of the structure with each UVW channel in place of psUVW.
 * fn (tag, record, name, channel): name is the attribute's member name, or
 * null for UVW channel number "channel". */
template <typename F> void HulForEachMeshData(SHulMesh *psMesh, F fn)
{
    static const struct {
        unsigned int nTag;
        size_t nOffset;
        const char *pszName;
    } kData[] = {
        { 6003, offsetof(SHulMesh, sFaces), "sFaces" },           { 6006, offsetof(SHulMesh, sVertex), "sVertex" },
        { 6007, offsetof(SHulMesh, sNormals), "sNormals" },       { 6008, offsetof(SHulMesh, sTangents), "sTangents" },
        { 6009, offsetof(SHulMesh, sBinormals), "sBinormals" },   { 6010, 0, nullptr },
        { 6011, offsetof(SHulMesh, sVtxColours), "sVtxColours" }, { 6012, offsetof(SHulMesh, sBoneIdx), "sBoneIdx" },
        { 6013, offsetof(SHulMesh, sBoneWeight), "sBoneWeight" },
    };
    for (const auto &sData : kData) {
        if (sData.pszName) {
            fn(sData.nTag, (CHulData *)((unsigned char *)psMesh + sData.nOffset), sData.pszName, 0u);
        } else if (psMesh->psUVW) {
            for (unsigned int j = 0; j < psMesh->nUVWCount; ++j)
                fn(sData.nTag, &psMesh->psUVW[j], (const char *)nullptr, j);
        }
    }
}

/* Reads a scene (or the options text) from an open stream; the file form
 * of ZorTModelHul::LoadBinary. */
bool HulLoadStream(ZorTModelHul *psModel, FILE *pFile, char *pOptions, unsigned int nOptionsSize);

/* Builds the animation state of a freshly read scene. */
bool HulBuildAnimState(ZorTModelHul *psModel);

#endif
