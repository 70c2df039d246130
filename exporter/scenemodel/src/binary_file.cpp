// Binary Hul scene file: a flat little-endian stream of tagged blocks (tag,
// payload length, payload, then the tag with bit 31 set and 0). Containers
// have length 0; their children follow them up to their end marker.
//
// The reader treats the file as outside input: every read and skip stays
// inside the file, fixed fields must have their exact length, strings are
// terminated, every array length is checked against the counts that size
// it, and a table is allocated once.
#define _FILE_OFFSET_BITS 64

#include "scene_internal.h"

#include <bit>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

// Records and counts are written and read by copying their in-memory bytes, so the file's
// little-endian layout matches memory only on a little-endian host.
static_assert(std::endian::native == std::endian::little, "records are written and read as they lie in memory");

namespace {

// End markers carry the block's tag with this bit set and a length of 0, so a container's end can
// never be mistaken for one of its children's tags.
const uint32_t kEnd = 0x80000000u;
// The version block holds these 11 bytes including the terminating zero, and the reader compares
// all of them.
const char kVersion[11] = "AB.HUL.2.0";

enum : uint32_t {
    kTagVersion = 1000,
    kTagScene = 1001,
    kTagOptions = 1002,
    kTagBackground = 2000,
    kTagAmbient = 2001,
    kTagMeshNodeCount = 2006,
    kTagFrameCount = 2009,
    kTagFlags = 2016,
    kTagVertexCount = 6000,
    kTagFaceCount = 6001,
    kTagUVWCount = 6002,
    kTagFaces = 6003,
    kTagStripLength = 6004,
    kTagStripCount = 6005,
    kTagUVW = 6010,
    kTagInterleaved = 6014,
    kTagBatches = 6015,
    kTagBatchBoneCnt = 6016,
    kTagBatchOffset = 6017,
    kTagBatchBoneMax = 6018,
    kTagBatchCount = 6019,
    kTagDataType = 9000,
    kTagDataComponents = 9001,
    kTagDataStride = 9002,
    kTagData = 9003,
};

// The smallest a record can take in the file: its container and end marker.
const uint64_t kMinRecordBytes = 16;

// ---- Writing --------------------------------------------------------------

struct SWriter {
    FILE *pFile;
    bool bOk;

    // Writing stops at the first failure.
    void Put(const void *p, uint64_t n)
    {
        if (bOk && n != 0 && fwrite(p, 1, (size_t)n, pFile) != n)
            bOk = false;
    }
    void Word(uint32_t n) { Put(&n, 4); }
    void Begin(uint32_t nTag, uint64_t nLength)
    {
        // The length field is 32 bits; a longer payload marks the writer failed, and that
        // suppresses every later write, including this header.
        if (nLength > UINT32_MAX)
            bOk = false;
        Word(nTag);
        Word((uint32_t)nLength);
    }
    void End(uint32_t nTag)
    {
        Word(nTag | kEnd);
        Word(0);
    }
    void Block(uint32_t nTag, const void *p, uint64_t nLength)
    {
        Begin(nTag, nLength);
        Put(p, nLength);
        End(nTag);
    }
};

// Writes the container, then each described field as its own block. A string or animation array
// that is null writes no block, so the reader leaves that pointer null. Integer and float fields
// are always written at their fixed size.
void WriteRecord(SWriter &w, const SHulTableType &sType, const void *pRecord, unsigned int nFrameCount)
{
    w.Begin(sType.nContainerTag, 0);
    for (unsigned int f = 0; f < sType.nFields; ++f) {
        const SHulField &sField = sType.psFields[f];
        const void *pField = HulFieldAddress((void *)pRecord, sField);
        const void *pArray = HulFieldArray(pField, sField);
        switch (sField.eKind) {
        case EHulFieldInt:
        case EHulFieldLightType:
            w.Block(sField.nTag, pField, 4);
            break;
        case EHulFieldFloats:
            w.Block(sField.nTag, pField, 4 * sField.nCount);
            break;
        case EHulFieldString:
            if (pArray)
                w.Block(sField.nTag, pArray, strlen((const char *)pArray) + 1);
            break;
        case EHulFieldFrameFloats:
            if (pArray)
                w.Block(sField.nTag, pArray, 4 * HulFrameFloats(sField, nFrameCount));
            break;
        }
    }
    w.End(sType.nContainerTag);
}

// Writes the three descriptor words, then the data. For an interleaved attribute, pData holds an
// offset, which is written as a 4-byte block; otherwise the array is nElements times the stride
// bytes.
void WriteData(SWriter &w, uint32_t nTag, const CHulData &sData, bool bOffset, uint64_t nElements)
{
    w.Begin(nTag, 0);
    w.Block(kTagDataType, &sData.eType, 4);
    w.Block(kTagDataComponents, &sData.nComponents, 4);
    w.Block(kTagDataStride, &sData.nStride, 4);
    if (bOffset) {
        uint32_t nOffset = ZorTDataOffset(&sData);
        w.Block(kTagData, &nOffset, 4);
    } else if (sData.pData) {
        w.Block(kTagData, sData.pData, nElements * sData.nStride);
    }
    w.End(nTag);
}

// The UVW count and the interleaved buffer come before the vertex-data containers. The reader
// needs the count to allocate the UVW channels and needs the buffer to know that the attribute
// records that follow hold offsets.
void WriteMesh(SWriter &w, SHulMesh &sMesh)
{
    const CHulSkinBatches &sBatches = sMesh.sBatches;
    w.Begin(g_asHulTables[EHulTableMesh].nContainerTag, 0);
    w.Block(kTagVertexCount, &sMesh.nVertexCount, 4);
    w.Block(kTagFaceCount, &sMesh.nFaceCount, 4);
    w.Block(kTagUVWCount, &sMesh.nUVWCount, 4);
    if (sMesh.pnStripLength)
        w.Block(kTagStripLength, sMesh.pnStripLength, 4 * (uint64_t)sMesh.nStripCount);
    w.Block(kTagStripCount, &sMesh.nStripCount, 4);
    if (sMesh.pInterleaved)
        w.Block(kTagInterleaved, sMesh.pInterleaved, (uint64_t)sMesh.sVertex.nStride * sMesh.nVertexCount);
    w.Block(kTagBatchBoneMax, &sBatches.nBatchBoneMax, 4);
    w.Block(kTagBatchCount, &sBatches.nBatchCount, 4);
    if (sBatches.pnBatches)
        w.Block(kTagBatches, sBatches.pnBatches, 4 * (uint64_t)sBatches.nBatchCount * sBatches.nBatchBoneMax);
    if (sBatches.pnBatchBoneCnt)
        w.Block(kTagBatchBoneCnt, sBatches.pnBatchBoneCnt, 4 * (uint64_t)sBatches.nBatchCount);
    if (sBatches.pnBatchOffset)
        w.Block(kTagBatchOffset, sBatches.pnBatchOffset, 4 * (uint64_t)sBatches.nBatchCount);
    // Index data is never interleaved, so it is always written as an array of its own, sized by
    // the mesh's index count.
    HulForEachMeshData(&sMesh, [&](unsigned int nTag, CHulData *psData, const char *, unsigned int) {
        if (nTag == kTagFaces)
            WriteData(w, nTag, *psData, false, HulMeshIndexCount64(&sMesh));
        else
            WriteData(w, nTag, *psData, sMesh.pInterleaved != nullptr, sMesh.nVertexCount);
    });
    w.End(g_asHulTables[EHulTableMesh].nContainerTag);
}

// A table whose pointer is null writes no records, even when its count is nonzero; the reader then
// refuses the file because the record count falls short.
void WriteTable(SWriter &w, SHulScene *psScene, EHulTable eTable)
{
    const SHulTableType &sType = g_asHulTables[eTable];
    unsigned char *pTable = *HulTablePointer(psScene, sType);
    if (!pTable)
        return;
    for (unsigned int i = 0; i < *HulTableCount(psScene, sType); ++i) {
        unsigned char *pRecord = pTable + (size_t)i * sType.nRecordSize;
        if (eTable == EHulTableMesh)
            WriteMesh(w, *(SHulMesh *)pRecord);
        else
            WriteRecord(w, sType, pRecord, psScene->nFrameCount);
    }
}

// All counts and the frame count are written before any record. The reader allocates a table when
// it sees the count and sizes animation arrays by the frame count. Textures are not in the order,
// and a scene with textures is refused on reading.
void WriteScene(SWriter &w, SHulScene *psScene, const char *pszOptions)
{
    w.Block(kTagVersion, kVersion, sizeof(kVersion));
    if (pszOptions && *pszOptions)
        w.Block(kTagOptions, pszOptions, strlen(pszOptions) + 1);
    w.Begin(kTagScene, 0);
    w.Block(kTagBackground, psScene->afBackground, 12);
    w.Block(kTagAmbient, psScene->afAmbient, 12);
    w.Block(g_asHulTables[EHulTableCamera].nCountTag, &psScene->nCameraCount, 4);
    w.Block(g_asHulTables[EHulTableLight].nCountTag, &psScene->nLightCount, 4);
    w.Block(g_asHulTables[EHulTableMesh].nCountTag, &psScene->nMeshCount, 4);
    w.Block(g_asHulTables[EHulTableNode].nCountTag, &psScene->nNodeCount, 4);
    w.Block(kTagMeshNodeCount, &psScene->nMeshNodeCount, 4);
    w.Block(g_asHulTables[EHulTableTexture].nCountTag, &psScene->nTextureCount, 4);
    w.Block(g_asHulTables[EHulTableMaterial].nCountTag, &psScene->nMaterialCount, 4);
    w.Block(kTagFrameCount, &psScene->nFrameCount, 4);
    w.Block(kTagFlags, &psScene->nFlags, 4);
    static const EHulTable kOrder[] = { EHulTableCamera, EHulTableLight, EHulTableMaterial, EHulTableMesh,
                                        EHulTableNode };
    for (EHulTable eTable : kOrder)
        WriteTable(w, psScene, eTable);
    w.End(kTagScene);
}

// ---- Reading --------------------------------------------------------------

struct SReader {
    FILE *pFile;
    uint64_t nLeft; // bytes between the position and the end of the file

    // The length is checked against the bytes left in the file before calling fread, so no read
    // goes past the size measured at open.
    bool Read(void *p, uint64_t n)
    {
        if (n > nLeft || (n != 0 && fread(p, 1, (size_t)n, pFile) != n))
            return false;
        nLeft -= n;
        return true;
    }
    bool Skip(uint64_t n)
    {
        if (n > nLeft || (n != 0 && fseeko(pFile, (off_t)n, SEEK_CUR) != 0))
            return false;
        nLeft -= n;
        return true;
    }
    bool Header(uint32_t &nTag, uint32_t &nLength) { return Read(&nTag, 4) && Read(&nLength, 4); }
    // A fixed-size field: the block must have exactly its size.
    bool Fixed(uint32_t nLength, void *p, size_t nSize) { return nLength == nSize && Read(p, nSize); }
    // A variable payload into an empty slot: a block of its length plus
    // nExtra zero bytes; a zero-length payload stays null. The file fills
    // the block, so only what it does not fill is cleared: the extra bytes,
    // and on a short read the rest.
    bool Array(uint32_t nLength, void **pp, unsigned int nExtra)
    {
        // A slot that is already filled means a duplicate block. It is refused, so a table or
        // array is never allocated twice or leaked. The SIZE_MAX check keeps the length plus the
        // extra bytes from wrapping.
        if (*pp || nLength > nLeft || nLength > SIZE_MAX - nExtra)
            return false;
        if (nLength == 0)
            return true;
        unsigned char *p = (unsigned char *)malloc((size_t)nLength + nExtra);
        *pp = p;
        if (!p)
            return false;
        // A short read clears everything past nRead and still counts the bytes consumed, so the
        // buffer is defined and owned by the slot when it is later released.
        size_t nRead = fread(p, 1, nLength, pFile);
        memset(p + nRead, 0, (size_t)nLength - nRead + nExtra);
        nLeft -= nRead;
        return nRead == nLength;
    }
};

// A linear search over the type's fields; a tag that matches no field returns null and its block
// is skipped.
const SHulField *FindField(const SHulTableType &sType, uint32_t nTag)
{
    for (unsigned int f = 0; f < sType.nFields; ++f) {
        if (sType.psFields[f].nTag == nTag)
            return &sType.psFields[f];
    }
    return nullptr;
}

bool ReadField(SReader &r, const SHulField &sField, void *pRecord, uint32_t nLength, unsigned int nFrameCount)
{
    void *pField = HulFieldAddress(pRecord, sField);
    switch (sField.eKind) {
    case EHulFieldInt:
    case EHulFieldLightType:
        return r.Fixed(nLength, pField, 4);
    case EHulFieldFloats:
        return r.Fixed(nLength, pField, 4 * sField.nCount);
    case EHulFieldString:
        return r.Array(nLength, (void **)pField, 1);
    // With a frame count of 0 the scene has no animation arrays, so these blocks are skipped.
    // Otherwise the length must match exactly: if HulFrameFloats gives 30, the block must be 120
    // bytes.
    case EHulFieldFrameFloats:
        // Without frames there are no animation arrays.
        if (nFrameCount == 0)
            return r.Skip(nLength);
        return nLength == 4 * HulFrameFloats(sField, nFrameCount) && r.Array(nLength, (void **)pField, 0);
    }
    return false;
}

// Reads field blocks until the container's end marker, which must have length 0; unknown tags are
// skipped, so blocks from other writers pass through.
bool ReadRecord(SReader &r, const SHulTableType &sType, void *pRecord, unsigned int nFrameCount)
{
    for (;;) {
        uint32_t nTag, nLength;
        if (!r.Header(nTag, nLength))
            return false;
        if (nTag == (sType.nContainerTag | kEnd))
            return nLength == 0;
        const SHulField *psField = FindField(sType, nTag);
        if (!(psField ? ReadField(r, *psField, pRecord, nLength, nFrameCount) : r.Skip(nLength)))
            return false;
    }
}

// How one vertex-data record was read: as an array of nBytes, or as an
// offset into the interleaved buffer.
struct SDataRead {
    bool bSeen;
    bool bArray;
    uint64_t nBytes;
};

bool ReadData(SReader &r, uint32_t nContainerTag, CHulData &sData, SDataRead &sRead, bool bOffset)
{
    if (sRead.bSeen)
        return false;
    sRead.bSeen = true;
    for (;;) {
        uint32_t nTag, nLength;
        if (!r.Header(nTag, nLength))
            return false;
        bool bOk;
        switch (nTag) {
        case kTagDataType:
            bOk = r.Fixed(nLength, &sData.eType, 4);
            break;
        case kTagDataComponents:
            bOk = r.Fixed(nLength, &sData.nComponents, 4);
            break;
        case kTagDataStride:
            bOk = r.Fixed(nLength, &sData.nStride, 4);
            break;
        case kTagData:
            // In offset mode the 4-byte offset is stored in pData through ZorTDataSetOffset, so no
            // memory is owned by the record.
            if (bOffset) {
                uint32_t nOffset;
                bOk = r.Fixed(nLength, &nOffset, 4);
                ZorTDataSetOffset(&sData, nOffset);
            } else {
                bOk = r.Array(nLength, (void **)&sData.pData, 0);
                sRead.bArray = true;
                sRead.nBytes = nLength;
            }
            break;
        default:
            if (nTag == (nContainerTag | kEnd))
                return nLength == 0;
            bOk = r.Skip(nLength);
            break;
        }
        if (!bOk)
            return false;
    }
}

// A vertex-data record against the elements it must hold.
bool DataValid(const CHulData &sData, const SDataRead &sRead, uint64_t nElements, const unsigned char *pInterleaved,
               unsigned int nInterleavedStride)
{
    if (pInterleaved) {
        if (sRead.bArray)
            return false;
        if (sData.nStride == 0)
            return true;
        return sData.nStride == nInterleavedStride && sData.nComponents <= 4 &&
               uint64_t(ZorTDataOffset(&sData)) + ZorTDataElementBytes(&sData) <= sData.nStride;
    }
    // Without interleaving, the array must be exactly elements times stride, e.g. 100 vertices at
    // stride 12 give 1200 bytes. An empty array, meaning the attribute is absent, is accepted.
    if (sRead.nBytes != nElements * sData.nStride)
        return false;
    return sRead.nBytes == 0 || (sData.nComponents <= 4 && ZorTDataElementBytes(&sData) <= sData.nStride);
}

// abCountSeen follows the order of kCounts in ReadMeshBlocks. The byte counts record the length
// each array block had.
struct SMeshRead {
    bool abCountSeen[6];
    uint64_t nStripBytes, nInterleavedBytes, nBatchBytes, nBoneCntBytes, nOffsetBytes;
    SDataRead asData[8]; // sFaces and the attributes other than UVW
    SDataRead *psUVW;
    unsigned int nUVWRead;
};

// Position of a vertex-data tag other than UVW in SMeshRead::asData.
int DataSlot(uint32_t nTag)
{
    if (nTag == kTagFaces)
        return 0;
    if (nTag >= 6006 && nTag <= 6009)
        return (int)(nTag - 6005);
    if (nTag >= 6011 && nTag <= 6013)
        return (int)(nTag - 6006);
    return -1;
}

bool MeshValid(SHulMesh &sMesh, const SMeshRead &s)
{
    const CHulSkinBatches &sBatches = sMesh.sBatches;
    // Requiring the strip bytes to equal 4 per strip means a nonzero strip count always comes with
    // its length array, because Array leaves only a zero-length block null. The same holds for the
    // batch arrays checked below.
    if (s.nUVWRead != sMesh.nUVWCount || s.nStripBytes != 4 * (uint64_t)sMesh.nStripCount)
        return false;
    if (sMesh.nStripCount != 0) {
        uint64_t nTriangles = 0;
        // The sum is kept in 64 bits, so lengths that wrap a 32-bit total still fail the
        // comparison with the face count.
        for (unsigned int i = 0; i < sMesh.nStripCount; ++i)
            nTriangles += sMesh.pnStripLength[i];
        if (nTriangles != sMesh.nFaceCount)
            return false;
    }
    // Index counts are used as 32-bit values elsewhere.
    if (HulMeshIndexCount64(&sMesh) > UINT32_MAX)
        return false;
    if (sMesh.pInterleaved && s.nInterleavedBytes != (uint64_t)sMesh.sVertex.nStride * sMesh.nVertexCount)
        return false;
    if (s.nBatchBytes != 4 * (uint64_t)sBatches.nBatchCount * sBatches.nBatchBoneMax ||
        s.nBoneCntBytes != 4 * (uint64_t)sBatches.nBatchCount || s.nOffsetBytes != 4 * (uint64_t)sBatches.nBatchCount)
        return false;
    // pnBatchBoneCnt is present whenever nBatchCount is nonzero, by the byte check above.
    for (unsigned int k = 0; k < sBatches.nBatchCount; ++k) {
        int n = sBatches.pnBatchBoneCnt[k];
        if (n < 0 || (unsigned int)n > sBatches.nBatchBoneMax)
            return false;
    }
    bool bValid = true;
    unsigned int nInterleavedStride = sMesh.sVertex.nStride;
    // Each vertex-data record is checked after all counts are in, since their blocks may come in
    // any order. UVW channel n uses its own read state.
    HulForEachMeshData(&sMesh, [&](unsigned int nTag, CHulData *psData, const char *, unsigned int nChannel) {
        if (nTag == kTagFaces)
            bValid = bValid && DataValid(*psData, s.asData[0], HulMeshIndexCount64(&sMesh), nullptr, 0);
        else
            bValid = bValid && DataValid(*psData, nTag == kTagUVW ? s.psUVW[nChannel] : s.asData[DataSlot(nTag)],
                                         sMesh.nVertexCount, sMesh.pInterleaved, nInterleavedStride);
    });
    return bValid;
}

// Whether an attribute was read as an array of its own. An interleaved
// buffer after such an array would mix both forms in one mesh, which no
// writer produces and whose records could not be told apart on release.
bool AttributeArrayRead(const SHulMesh &sMesh, const SMeshRead &s)
{
    // Slot 0 (index data) is skipped because indices are always an array, interleaved or not.
    for (unsigned int i = 1; i < sizeof(s.asData) / sizeof(s.asData[0]); ++i) {
        if (s.asData[i].bArray)
            return true;
    }
    for (unsigned int j = 0; s.psUVW && j < sMesh.nUVWCount; ++j) {
        if (s.psUVW[j].bArray)
            return true;
    }
    return false;
}

// Reads mesh blocks until the mesh end marker, then validates the whole mesh. Counts may appear
// once each; arrays go into null slots only. Attribute records read after the interleaved buffer
// are read as offsets.
bool ReadMeshBlocks(SReader &r, SHulMesh &sMesh, SMeshRead &s)
{
    const uint32_t nEndTag = g_asHulTables[EHulTableMesh].nContainerTag | kEnd;
    CHulSkinBatches &sBatches = sMesh.sBatches;
    struct {
        uint32_t nTag;
        unsigned int *pnCount;
    } const kCounts[] = {
        { kTagVertexCount, &sMesh.nVertexCount },
        { kTagFaceCount, &sMesh.nFaceCount },
        { kTagUVWCount, &sMesh.nUVWCount },
        { kTagStripCount, &sMesh.nStripCount },
        { kTagBatchBoneMax, &sBatches.nBatchBoneMax },
        { kTagBatchCount, &sBatches.nBatchCount },
    };
    struct {
        uint32_t nTag;
        void **ppArray;
        uint64_t *pnBytes;
    } const kArrays[] = {
        { kTagStripLength, (void **)&sMesh.pnStripLength, &s.nStripBytes },
        { kTagInterleaved, (void **)&sMesh.pInterleaved, &s.nInterleavedBytes },
        { kTagBatches, (void **)&sBatches.pnBatches, &s.nBatchBytes },
        { kTagBatchBoneCnt, (void **)&sBatches.pnBatchBoneCnt, &s.nBoneCntBytes },
        { kTagBatchOffset, (void **)&sBatches.pnBatchOffset, &s.nOffsetBytes },
    };
    for (;;) {
        uint32_t nTag, nLength;
        if (!r.Header(nTag, nLength))
            return false;
        if (nTag == nEndTag)
            return nLength == 0 && MeshValid(sMesh, s);
        bool bKnown = false, bOk = true;
        // A count seen twice is refused, and so is a UVW count block of the wrong size. That keeps
        // the UVW allocation below from happening twice.
        for (unsigned int i = 0; i < sizeof(kCounts) / sizeof(kCounts[0]); ++i) {
            if (kCounts[i].nTag != nTag)
                continue;
            bKnown = true;
            bOk = !s.abCountSeen[i] && r.Fixed(nLength, kCounts[i].pnCount, 4);
            s.abCountSeen[i] = true;
        }
        for (const auto &sArray : kArrays) {
            if (sArray.nTag != nTag)
                continue;
            bKnown = true;
            // An interleaved buffer after a separate attribute array is refused, so one mesh never
            // holds both forms.
            bOk = !(nTag == kTagInterleaved && AttributeArrayRead(sMesh, s)) && r.Array(nLength, sArray.ppArray, 0);
            *sArray.pnBytes = nLength;
        }
        // Both UVW tables are sized by the count just read. A UVW container that arrives before
        // the count, or beyond it, fails the nUVWRead check below.
        if (nTag == kTagUVWCount && bOk && sMesh.nUVWCount != 0) {
            // Every channel follows as a container of its own.
            if ((uint64_t)sMesh.nUVWCount * kMinRecordBytes > r.nLeft)
                return false;
            sMesh.psUVW = (CHulData *)calloc(sMesh.nUVWCount, sizeof(CHulData));
            s.psUVW = (SDataRead *)calloc(sMesh.nUVWCount, sizeof(SDataRead));
            bOk = sMesh.psUVW && s.psUVW;
        } else if (nTag == kTagUVW) {
            bKnown = true;
            bOk = s.nUVWRead < sMesh.nUVWCount &&
                  ReadData(r, nTag, sMesh.psUVW[s.nUVWRead], s.psUVW[s.nUVWRead], sMesh.pInterleaved != nullptr);
            ++s.nUVWRead;
        } else if (DataSlot(nTag) >= 0) {
            bKnown = true;
            CHulData *psData = nullptr;
            // Finds the mesh member whose tag matches, so each slot of asData pairs with one
            // CHulData of the mesh.
            HulForEachMeshData(&sMesh, [&](unsigned int n, CHulData *p, const char *, unsigned int) {
                if (n == nTag)
                    psData = p;
            });
            bOk = ReadData(r, nTag, *psData, s.asData[DataSlot(nTag)],
                           nTag != kTagFaces && sMesh.pInterleaved != nullptr);
        }
        if (!bKnown)
            bOk = r.Skip(nLength);
        if (!bOk)
            return false;
    }
}

// Only the per-channel read state is freed here. Arrays already attached to the mesh stay with it,
// and a failed load releases them with the scene.
bool ReadMesh(SReader &r, SHulMesh &sMesh)
{
    SMeshRead s = {};
    bool bOk = ReadMeshBlocks(r, sMesh, s);
    free(s.psUVW);
    return bOk;
}

struct SSceneRead {
    bool abCountSeen[EHulTableCount];
    bool bMeshNodesSeen, bFramesSeen;
    unsigned int anRead[EHulTableCount];
};

// A count of 0 leaves the table null. Otherwise the table is zero-filled, so fields whose blocks
// are missing read as 0. The duplicate check keeps a second count from replacing an allocated
// table.
bool ReadCount(SReader &r, SHulScene *psScene, EHulTable eTable, uint32_t nLength, SSceneRead &s)
{
    const SHulTableType &sType = g_asHulTables[eTable];
    unsigned int &nCount = *HulTableCount(psScene, sType);
    if (s.abCountSeen[eTable] || !r.Fixed(nLength, &nCount, 4))
        return false;
    s.abCountSeen[eTable] = true;
    if (nCount == 0)
        return true;
    // Textures have no blocks of their own, so a scene with textures cannot
    // be read back; every other record needs at least its container.
    if (sType.nContainerTag == 0 || nCount * kMinRecordBytes > r.nLeft)
        return false;
    unsigned char *&pTable = *HulTablePointer(psScene, sType);
    pTable = (unsigned char *)calloc(nCount, sType.nRecordSize);
    return pTable != nullptr;
}

bool ReadObject(SReader &r, SHulScene *psScene, EHulTable eTable, uint32_t nLength, SSceneRead &s)
{
    const SHulTableType &sType = g_asHulTables[eTable];
    // A record is accepted only after its table's count, with container length 0, and only while
    // fewer records than the count have been read.
    if (!s.abCountSeen[eTable] || nLength != 0 || s.anRead[eTable] >= *HulTableCount(psScene, sType))
        return false;
    unsigned char *pRecord = *HulTablePointer(psScene, sType) + (size_t)s.anRead[eTable]++ * sType.nRecordSize;
    if (eTable == EHulTableMesh)
        return ReadMesh(r, *(SHulMesh *)pRecord);
    return ReadRecord(r, sType, pRecord, psScene->nFrameCount);
}

// Every allocated record must have been read: a declared count of 3 with 2 containers fails. The
// mesh-node prefix must also fit inside the node table.
bool SceneComplete(SHulScene *psScene, const SSceneRead &s)
{
    for (int t = 0; t < EHulTableCount; ++t) {
        if (s.anRead[t] != *HulTableCount(psScene, g_asHulTables[t]))
            return false;
    }
    return psScene->nTextureCount == 0 && psScene->nMeshNodeCount <= psScene->nNodeCount;
}

// Reads the scene's children up to its end marker. Background, ambient and flags may repeat, and
// the last one wins. Counts, mesh node count and frame count may appear only once.
bool ReadScene(SReader &r, SHulScene *psScene)
{
    SSceneRead s = {};
    for (;;) {
        uint32_t nTag, nLength;
        if (!r.Header(nTag, nLength))
            return false;
        bool bOk = true;
        switch (nTag) {
        case kTagBackground:
            bOk = r.Fixed(nLength, psScene->afBackground, 12);
            break;
        case kTagAmbient:
            bOk = r.Fixed(nLength, psScene->afAmbient, 12);
            break;
        case kTagMeshNodeCount:
            bOk = !s.bMeshNodesSeen && r.Fixed(nLength, &psScene->nMeshNodeCount, 4);
            s.bMeshNodesSeen = true;
            break;
        case kTagFrameCount:
            // The animation arrays that follow are checked against it.
            bOk = !s.bFramesSeen && r.Fixed(nLength, &psScene->nFrameCount, 4);
            s.bFramesSeen = true;
            break;
        case kTagFlags:
            bOk = r.Fixed(nLength, &psScene->nFlags, 4);
            break;
        case kTagScene | kEnd:
            return nLength == 0 && SceneComplete(psScene, s);
        default: {
            bool bKnown = false;
            // Count tags and container tags of the tables are matched against the table
            // descriptions. Texture container tag 0 is excluded so that it can never match a
            // block.
            for (int t = 0; t < EHulTableCount; ++t) {
                if (nTag == g_asHulTables[t].nCountTag) {
                    bKnown = true;
                    bOk = ReadCount(r, psScene, (EHulTable)t, nLength, s);
                } else if (nTag == g_asHulTables[t].nContainerTag && nTag != 0) {
                    bKnown = true;
                    bOk = ReadObject(r, psScene, (EHulTable)t, nLength, s);
                }
            }
            if (!bKnown)
                bOk = r.Skip(nLength);
            break;
        }
        }
        if (!bOk)
            return false;
    }
}

// Reads the top-level blocks. In scene mode, success needs a matching version and one scene, and
// ReadScene consumes the scene's end marker. In options mode, success comes only from reaching the
// options block.
bool ReadFile(SReader &r, SHulScene *psScene, char *pOptions, unsigned int nOptionsSize)
{
    bool bVersion = false, bScene = false;
    for (;;) {
        uint32_t nTag, nLength;
        if (!r.Header(nTag, nLength))
            break;
        switch (nTag) {
        case kTagVersion: {
            char acVersion[sizeof(kVersion)];
            if (nLength != sizeof(kVersion) || !r.Read(acVersion, sizeof(acVersion)) ||
                memcmp(acVersion, kVersion, sizeof(kVersion)) != 0)
                return false;
            bVersion = true;
            break;
        }
        case kTagScene:
            // The scene container's length is 0, so this skips nothing. Its children then arrive
            // as top-level blocks, which are skipped as unknown tags.
            if (pOptions) {
                // Options only: the scene's blocks are skipped one by one.
                if (!r.Skip(nLength))
                    return false;
                break;
            }
            if (bScene || nLength != 0 || !ReadScene(r, psScene))
                return false;
            bScene = true;
            break;
        case kTagOptions:
            // Returning here ends the read, and later blocks are ignored. The writer stores the
            // terminator, so the text is terminated whenever nOptionsSize exceeds its length.
            if (pOptions)
                return r.Read(pOptions, nLength < nOptionsSize ? nLength : nOptionsSize);
            if (!r.Skip(nLength))
                return false;
            break;
        // Reached only through a stray end marker or in options mode, where bScene is still false;
        // in both cases the result reflects that no scene was read by this loop.
        case kTagScene | kEnd:
            return bVersion && bScene;
        default:
            if (!r.Skip(nLength))
                return false;
            break;
        }
    }
    return !pOptions && bVersion && bScene;
}

} // namespace

// The writer's flag catches failed writes, and the fclose result catches buffered data that failed
// to flush on close; both must succeed.
bool ZorTModelHul::SaveBinary(const char *pszFileName, const char *pszOptions)
{
    FILE *pFile = fopen(pszFileName, "wb+");
    if (!pFile)
        return false;
    SWriter w = { pFile, true };
    WriteScene(w, this, pszOptions);
    bool bClosed = fclose(pFile) == 0;
    return w.bOk && bClosed;
}

bool HulLoadStream(ZorTModelHul *psModel, FILE *pFile, char *pOptions, unsigned int nOptionsSize)
{
    // Zero-filling first gives Array the null slots it requires and lets Release run on a partly
    // read scene.
    memset((void *)psModel, 0, sizeof(*psModel));
    SReader r = { pFile, 0 };
    // The file size is measured by seeking to the end and back. It bounds every later read and
    // skip and the minimum-size checks against forged counts.
    if (fseeko(pFile, 0, SEEK_END) != 0)
        return false;
    off_t nSize = ftello(pFile);
    if (nSize < 0 || fseeko(pFile, 0, SEEK_SET) != 0)
        return false;
    r.nLeft = (uint64_t)nSize;
    bool bOk = ReadFile(r, psModel, pOptions, nOptionsSize);
    // A loaded scene is always in floats.
    if (bOk && (psModel->nFlags & HUL_SCENE_FIXED_POINT))
        ZorTSceneSwitchFixedPoint(psModel);
    // Evaluating every node also proves the parent links in range and
    // free of cycles.
    bOk = bOk && HulBuildAnimState(psModel);
    // A refused file leaves nothing behind: whatever was read is freed.
    if (!bOk)
        psModel->Release();
    return bOk;
}

// The file is closed on every path after a successful open, whether or not the load succeeds.
bool ZorTModelHul::LoadBinary(const char *pszFileName, char *pOptions, unsigned int nOptionsSize)
{
    FILE *pFile = fopen(pszFileName, "rb");
    if (!pFile)
        return false;
    bool bOk = HulLoadStream(this, pFile, pOptions, nOptionsSize);
    fclose(pFile);
    return bOk;
}
