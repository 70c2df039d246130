// Scene records: the field tables of every record, releasing a scene, the
// index count of a mesh and the switch of the scene's floats between float
// and 16.16 fixed point.
#include "scene_internal.h"

#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <utility>

// Builds one SHulField initializer: kind, file tag, the member's offset in the record, element
// count, header array suffix (null when the field owns no array) and the member's name, stringized
// from the member token itself.
#define HUL_FIELD(kind, tag, record, member, count, array)                                                             \
    {                                                                                                                  \
        kind, tag, offsetof(record, member), count, array, #member                                                     \
    }

// The release, the saturation search and the fixed-point switch below all walk a record's fields
// in this order.
static const SHulField kCameraFields[] = {
    HUL_FIELD(EHulFieldInt, 8000, SHulCamera, nTarget, 1, nullptr),
    HUL_FIELD(EHulFieldFloats, 8001, SHulCamera, fFOV, 1, nullptr),
    HUL_FIELD(EHulFieldFloats, 8002, SHulCamera, fFar, 1, nullptr),
    HUL_FIELD(EHulFieldFloats, 8003, SHulCamera, fNear, 1, nullptr),
    HUL_FIELD(EHulFieldFrameFloats, 8004, SHulCamera, AnimFOV, 1, "AnimFOV"),
};

static const SHulField kLightFields[] = {
    HUL_FIELD(EHulFieldInt, 7000, SHulLight, nTarget, 1, nullptr),
    HUL_FIELD(EHulFieldFloats, 7001, SHulLight, afColour, 3, nullptr),
    HUL_FIELD(EHulFieldLightType, 7002, SHulLight, eType, 1, nullptr),
};

static const SHulField kMaterialFields[] = {
    HUL_FIELD(EHulFieldString, 3000, SHulMaterial, pszName, 1, "pszName"),
    HUL_FIELD(EHulFieldInt, 3001, SHulMaterial, nTexture, 1, nullptr),
    HUL_FIELD(EHulFieldFloats, 3002, SHulMaterial, fOpacity, 1, nullptr),
    HUL_FIELD(EHulFieldFloats, 3003, SHulMaterial, afAmbient, 3, nullptr),
    HUL_FIELD(EHulFieldFloats, 3004, SHulMaterial, afDiffuse, 3, nullptr),
    HUL_FIELD(EHulFieldFloats, 3005, SHulMaterial, afSpecular, 3, nullptr),
    HUL_FIELD(EHulFieldFloats, 3006, SHulMaterial, fShininess, 1, nullptr),
};

static const SHulField kTextureFields[] = {
    HUL_FIELD(EHulFieldString, 0, SHulTexture, pszName, 1, "pszName"),
};

static const SHulField kNodeFields[] = {
    HUL_FIELD(EHulFieldInt, 5000, SHulNode, nObject, 1, nullptr),
    HUL_FIELD(EHulFieldString, 5001, SHulNode, pszName, 1, "pszName"),
    HUL_FIELD(EHulFieldInt, 5002, SHulNode, nMaterial, 1, nullptr),
    HUL_FIELD(EHulFieldInt, 5003, SHulNode, nParent, 1, nullptr),
    HUL_FIELD(EHulFieldFloats, 5004, SHulNode, afPosition, 3, nullptr),
    HUL_FIELD(EHulFieldFloats, 5005, SHulNode, afRotation, 4, nullptr),
    HUL_FIELD(EHulFieldFloats, 5006, SHulNode, afScale, 3, nullptr),
    HUL_FIELD(EHulFieldFrameFloats, 5007, SHulNode, pfAnimPosition, 3, "pfAnimPosition"),
    HUL_FIELD(EHulFieldFrameFloats, 5008, SHulNode, pfAnimRotation, 4, "pfAnimRotation"),
    HUL_FIELD(EHulFieldFrameFloats, 5009, SHulNode, pfAnimScale, 7, "pfAnimScale"),
};

// Builds one SHulTableType: record and header names, record size, the offsets of the scene's count
// and array pointer, both tags, the one-line flag and the fields. The field count comes from
// sizeof, so the fields must be an array, not a pointer.
#define HUL_TABLE(record, name, count, table, countTag, containerTag, oneLine, fields)                                 \
    {                                                                                                                  \
#record, name, sizeof(record), offsetof(SHulScene, count), offsetof(SHulScene, table), countTag, containerTag, \
            oneLine, fields, (unsigned int)(sizeof(fields) / sizeof(SHulField))                                        \
    }

static const SHulField *const kNoFields = nullptr;

// Indexed by EHulTable values, so the entries must stay in the enum's order.
const SHulTableType g_asHulTables[EHulTableCount] = {
    HUL_TABLE(SHulCamera, "Camera", nCameraCount, psCameras, 2002, 2010, true, kCameraFields),
    HUL_TABLE(SHulLight, "Light", nLightCount, psLights, 2003, 2011, true, kLightFields),
    { "SHulMesh", "Mesh", sizeof(SHulMesh), offsetof(SHulScene, nMeshCount), offsetof(SHulScene, psMeshes), 2004, 2012,
      false, kNoFields, 0 },
    HUL_TABLE(SHulNode, "Node", nNodeCount, psNodes, 2005, 2013, false, kNodeFields),
    HUL_TABLE(SHulTexture, "Texture", nTextureCount, psTextures, 2007, 0, false, kTextureFields),
    HUL_TABLE(SHulMaterial, "Material", nMaterialCount, psMaterials, 2008, 2015, false, kMaterialFields),
};

namespace {

// Nulling after the free lets a record be released twice: the second free gets a null pointer,
// which free ignores.
template <typename T> void FreeAndClear(T *&p)
{
    free(p);
    p = nullptr;
}

void ReleaseMesh(SHulMesh &sMesh)
{
    FreeAndClear(sMesh.sFaces.pData);
    FreeAndClear(sMesh.pnStripLength);
    if (sMesh.pInterleaved) {
        // The attribute records hold offsets into the buffer, not arrays.
        FreeAndClear(sMesh.pInterleaved);
    } else {
        // sFaces was cleared above, so this visit frees nothing for it. The visit reads psUVW to
        // reach the channels, so psUVW is freed only afterwards.
        HulForEachMeshData(
            &sMesh, [](unsigned int, CHulData *psData, const char *, unsigned int) { FreeAndClear(psData->pData); });
    }
    FreeAndClear(sMesh.psUVW);
    FreeAndClear(sMesh.sBatches.pnBatches);
    FreeAndClear(sMesh.sBatches.pnBatchBoneCnt);
    FreeAndClear(sMesh.sBatches.pnBatchOffset);
    // The batch count goes with its arrays; ReleaseRecord's memset then zeroes the rest of the
    // mesh.
    sMesh.sBatches.nBatchCount = 0;
}

void ReleaseRecordArrays(const SHulTableType &sType, void *pRecord)
{
    for (unsigned int f = 0; f < sType.nFields; ++f) {
        const SHulField &sField = sType.psFields[f];
        // Only strings and frame-float arrays are owned through pointers. Ints, light types and
        // fixed float arrays lie inside the record.
        if (sField.eKind == EHulFieldString || sField.eKind == EHulFieldFrameFloats)
            FreeAndClear(*(void **)HulFieldAddress(pRecord, sField));
    }
}

// Meshes have code of their own; every other record is released by its
// field table.
void ReleaseRecord(EHulTable eTable, void *pRecord)
{
    const SHulTableType &sType = g_asHulTables[eTable];
    if (eTable == EHulTableMesh)
        ReleaseMesh(*(SHulMesh *)pRecord);
    else
        ReleaseRecordArrays(sType, pRecord);
    // Zeroing leaves every count at 0 and every pointer null, so a released record can be released
    // again or refilled.
    memset(pRecord, 0, sType.nRecordSize);
}

void ReleaseTable(SHulScene *psScene, EHulTable eTable)
{
    const SHulTableType &sType = g_asHulTables[eTable];
    // A reference to the scene's own member, so FreeAndClear below nulls the scene's table. When
    // the table is null, its count is never read.
    unsigned char *&pTable = *HulTablePointer(psScene, sType);
    if (!pTable)
        return;
    // Each record is released before the array that holds it is freed.
    for (unsigned int i = 0; i < *HulTableCount(psScene, sType); ++i)
        ReleaseRecord(eTable, pTable + i * sType.nRecordSize);
    FreeAndClear(pTable);
}

// Whether a float lies beyond the 16.16 range, where ToFixed saturates.
bool Saturates(float f)
{
    // The product is taken in double, so it is exact for every float. For example, 32768.0f gives
    // 2^31, which saturates, while -32768.0f gives exactly INT32_MIN, which fits. NaN fails both
    // comparisons and does not count as saturating.
    double v = (double)f * 65536.0;
    return v >= 2147483648.0 || v < -2147483648.0;
}

// The index of the first of n floats that saturates, or n.
uint64_t FirstSaturated(const float *pf, uint64_t n)
{
    uint64_t i = 0;
    // Stops at the first float that saturates; when none does, it returns n.
    while (i < n && !Saturates(pf[i]))
        ++i;
    return i;
}

// 16.16 fixed point of a float, saturated at the ends of the 32-bit range;
// NaN becomes 0.
int32_t ToFixed(float f)
{
    // Truncates toward zero: 0.3f gives 19660.8, stored as 19660, while 1.5f gives exactly 98304.
    double v = (double)f * 65536.0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    // Only NaN compares unequal to itself, and it has already passed both range tests above.
    if (v != v)
        return 0;
    return (int32_t)v;
}

// Switches n floats, stored as raw 32-bit words, in place.
void SwitchWords(void *pWords, uint64_t n, bool bToFixed)
{
    // Each 4-byte word is moved through memcpy, so its bits are reread as the other type without
    // reading one object as two types.
    unsigned char *p = (unsigned char *)pWords;
    for (uint64_t i = 0; i < n; ++i, p += 4) {
        if (bToFixed) {
            float f;
            memcpy(&f, p, 4);
            int32_t x = ToFixed(f);
            memcpy(p, &x, 4);
        } else {
            int32_t x;
            memcpy(&x, p, 4);
            // 19660 comes back as about 0.2999878, so a round trip drops whatever lies below
            // 1/65536.
            float f = (float)((double)x * (1.0 / 65536.0));
            memcpy(p, &f, 4);
        }
    }
}

void SwitchRecordFloats(const SHulTableType &sType, void *pRecord, unsigned int nFrameCount, bool bToFixed)
{
    for (unsigned int f = 0; f < sType.nFields; ++f) {
        const SHulField &sField = sType.psFields[f];
        void *pField = HulFieldAddress(pRecord, sField);
        // Fixed float arrays are converted inside the record. Frame-float arrays are converted in
        // their own block and skipped when null, sized from the scene's frame count, which must
        // match how many frames the array holds.
        if (sField.eKind == EHulFieldFloats)
            SwitchWords(pField, sField.nCount, bToFixed);
        else if (sField.eKind == EHulFieldFrameFloats && *(void **)pField)
            SwitchWords(*(void **)pField, HulFrameFloats(sField, nFrameCount), bToFixed);
    }
}

} // namespace

void ZorTReleaseCamera(SHulCamera *psCamera)
{
    // Each public release runs through the field table of its record kind, except meshes, which go
    // to ReleaseMesh.
    ReleaseRecord(EHulTableCamera, psCamera);
}

void ZorTReleaseMaterial(SHulMaterial *psMaterial)
{
    ReleaseRecord(EHulTableMaterial, psMaterial);
}

void ZorTReleaseTexture(SHulTexture *psTexture)
{
    ReleaseRecord(EHulTableTexture, psTexture);
}

void ZorTReleaseNode(SHulNode *psNode)
{
    ReleaseRecord(EHulTableNode, psNode);
}

void ZorTReleaseMesh(SHulMesh *psMesh)
{
    ReleaseRecord(EHulTableMesh, psMesh);
}

void ZorTModelHul::Release()
{
    // Covers all six tables; ReleaseTable passes over any whose array is null.
    static const EHulTable kOrder[] = { EHulTableCamera, EHulTableLight, EHulTableMaterial,
                                        EHulTableMesh,   EHulTableNode,  EHulTableTexture };
    for (EHulTable eTable : kOrder)
        ReleaseTable(this, eTable);
    // The animation state owns its node flags and both world caches, freed before the state
    // itself.
    if (pAnimState) {
        free(pAnimState->pnNodeFlags);
        free(pAnimState->apfWorld[0]);
        free(pAnimState->apfWorld[1]);
        free(pAnimState);
    }
    // Zeroing the whole model nulls every table pointer and pAnimState, so a second Release frees
    // nothing.
    memset((void *)this, 0, sizeof(*this));
}

uint64_t HulMeshIndexCount64(const SHulMesh *psMesh)
{
    // Without strips the mesh is a triangle list of three indices a face.
    if (psMesh->nStripCount == 0)
        return (uint64_t)psMesh->nFaceCount * 3;
    uint64_t n = 0;
    // A strip of L triangles takes L + 2 indices: strips of 4 and 1 give 6 + 3 = 9. The sum is
    // taken in 64 bits so that it does not wrap.
    for (unsigned int i = 0; i < psMesh->nStripCount; ++i)
        n += (uint64_t)psMesh->pnStripLength[i] + 2;
    return n;
}

unsigned int ZorTMeshIndexCount(const SHulMesh *psMesh)
{
    // Narrowed to unsigned int, so counts past its range wrap here, unlike in HulMeshIndexCount64.
    return (unsigned int)HulMeshIndexCount64(psMesh);
}

bool ZorTSceneFindSaturation(const SHulScene *psScene, SHulSaturation *psFirst)
{
    // A scene already in fixed point holds no floats to check.
    if (psScene->nFlags & HUL_SCENE_FIXED_POINT)
        return false;
    // The values in the order the switch converts them.
    for (const SHulTableType &sType : g_asHulTables) {
        const unsigned char *pTable = *HulTablePointer((SHulScene *)psScene, sType);
        // Null tables are passed over; records are stepped by the table's record size.
        for (unsigned int i = 0; pTable && i < *HulTableCount((SHulScene *)psScene, sType); ++i) {
            void *pRecord = (void *)(pTable + i * sType.nRecordSize);
            for (unsigned int f = 0; f < sType.nFields; ++f) {
                const SHulField &sField = sType.psFields[f];
                const void *pField = HulFieldAddress(pRecord, sField);
                const float *pf = nullptr;
                uint64_t n = 0;
                if (sField.eKind == EHulFieldFloats) {
                    pf = (const float *)pField;
                    n = sField.nCount;
                } else if (sField.eKind == EHulFieldFrameFloats && *(void *const *)pField) {
                    pf = *(const float *const *)pField;
                    n = HulFrameFloats(sField, psScene->nFrameCount);
                }
                // A null frame array leaves n at 0, so k < n fails and the field is passed over.
                // Meshes have no fields and are never searched.
                uint64_t k = pf ? FirstSaturated(pf, n) : 0;
                if (k < n) {
                    *psFirst = { sType.pszRecord, i, sField.pszName, pf[k] };
                    return true;
                }
            }
        }
    }
    // The scene's two colours, three floats each, come last, as the switch converts them last.
    for (const auto &sColour :
         { std::make_pair(psScene->afBackground, "afBackground"), std::make_pair(psScene->afAmbient, "afAmbient") }) {
        uint64_t k = FirstSaturated(sColour.first, 3);
        if (k < 3) {
            *psFirst = { "SHulScene", 0, sColour.second, sColour.first[k] };
            return true;
        }
    }
    return false;
}

void ZorTSceneSwitchFixedPoint(SHulScene *psScene)
{
    // The flag sets the direction: when it is clear, the values are floats now and turn into
    // 16.16.
    bool bToFixed = (psScene->nFlags & HUL_SCENE_FIXED_POINT) == 0;
    for (const SHulTableType &sType : g_asHulTables) {
        unsigned char *pTable = *HulTablePointer(psScene, sType);
        if (!pTable)
            continue;
        // Mesh records have no fields, so their vertex data is left as it is.
        for (unsigned int i = 0; i < *HulTableCount(psScene, sType); ++i)
            SwitchRecordFloats(sType, pTable + i * sType.nRecordSize, psScene->nFrameCount, bToFixed);
    }
    SwitchWords(psScene->afBackground, 3, bToFixed);
    SwitchWords(psScene->afAmbient, 3, bToFixed);
    // Toggled only after every value is converted, so a second call converts everything back.
    psScene->nFlags ^= HUL_SCENE_FIXED_POINT;
}
