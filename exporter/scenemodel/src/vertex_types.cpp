// Vertex data types: element sizes, the conversion of one element to and
// from four floats, and whole-array type and component changes. Every
// conversion goes through (x, y, z, w), so any type converts to any other.
#include "hulscene.h"

#include <bit>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {

enum EFamily {
    EFamilyNone,
    EFamilyFloat,   // copied
    EFamilyInteger, // one integer per component, optionally scaled
    EFamilyColour,  // four bytes packed in one word
    EFamilyDec3N    // three signed 10-bit fields
};

struct STypeInfo {
    EFamily eFamily;
    unsigned int nBytes;  // per component
    unsigned int nPacked; // components in one element slot
    bool bSigned;         // integer family
    float fReadScale;     // integer and colour families
    double dWriteScale;
    unsigned char anShift[4]; // colour family: bit position of x, y, z, w
};

const float kInv255 = 1.0f / 255.0f;
const float kInv511 = 1.0f / 511.0f;
const float kInv32767 = 1.0f / 32767.0f;
const float kInv127 = 1.0f / 127.0f;
const float kInv65536 = 1.0f / 65536.0f;

const STypeInfo kTypes[] = {
    /* 0 */ { EFamilyNone, 0, 0, false, 0.0f, 0.0, {} },
    /* float */ { EFamilyFloat, 4, 1, false, 1.0f, 1.0, {} },
    /* int */ { EFamilyInteger, 4, 1, true, 1.0f, 1.0, {} },
    /* unsigned short */ { EFamilyInteger, 2, 1, false, 1.0f, 1.0, {} },
    /* RGBA */ { EFamilyColour, 4, 4, false, kInv255, 255.0, { 24, 16, 8, 0 } },
    /* ARGB */ { EFamilyColour, 4, 4, false, kInv255, 255.0, { 16, 8, 0, 24 } },
    /* D3DCOLOR */ { EFamilyColour, 4, 4, false, kInv255, 255.0, { 16, 8, 0, 24 } },
    /* UBYTE4 */ { EFamilyColour, 4, 4, false, 1.0f, 1.0, { 0, 8, 16, 24 } },
    /* DEC3N */ { EFamilyDec3N, 4, 3, true, kInv511, 511.0, {} },
    /* fixed 16.16 */ { EFamilyInteger, 4, 1, true, kInv65536, 65536.0, {} },
    /* unsigned byte */ { EFamilyInteger, 1, 1, false, 1.0f, 1.0, {} },
    /* short */ { EFamilyInteger, 2, 1, true, 1.0f, 1.0, {} },
    /* short normalised */ { EFamilyInteger, 2, 1, true, kInv32767, 32767.0, {} },
    /* byte */ { EFamilyInteger, 1, 1, true, 1.0f, 1.0, {} },
    /* byte normalised */ { EFamilyInteger, 1, 1, true, kInv127, 127.0, {} },
};

const STypeInfo &TypeInfo(EZorTDataType eType)
{
    unsigned int n = (unsigned int)eType;
    return n < sizeof(kTypes) / sizeof(kTypes[0]) ? kTypes[n] : kTypes[0];
}

// Truncation toward zero; a value outside the 32-bit range (NaN included)
// gives 0x80000000, as the processor's conversion does.
int32_t Truncate(double v)
{
    if (v > -2147483649.0 && v < 2147483648.0)
        return (int32_t)v;
    return INT32_MIN;
}

// A colour byte: scaled, anything not above 0 is 0, clamped at 255.
uint32_t ColourByte(float f, double dScale)
{
    double v = (double)f * dScale;
    if (!(v > 0.0))
        return 0;
    if (v > 255.0)
        return 255;
    return (uint32_t)v;
}

uint32_t Dec3NField(float f)
{
    double v = (double)f * 511.0;
    if (v > 511.0)
        v = 511.0;
    else if (v < -511.0)
        v = -511.0;
    return (uint32_t)Truncate(v) & 0x3FF;
}

float ReadInteger(const unsigned char *p, const STypeInfo &sInfo)
{
    int64_t n = 0;
    switch (sInfo.nBytes) {
    case 1: {
        uint8_t u = *p;
        n = sInfo.bSigned ? (int8_t)u : u;
        break;
    }
    case 2: {
        uint16_t u;
        memcpy(&u, p, 2);
        n = sInfo.bSigned ? (int16_t)u : u;
        break;
    }
    default: {
        uint32_t u;
        memcpy(&u, p, 4);
        n = sInfo.bSigned ? (int64_t)(int32_t)u : (int64_t)u;
        break;
    }
    }
    return (float)((double)n * (double)sInfo.fReadScale);
}

void WriteInteger(unsigned char *p, const STypeInfo &sInfo, float f)
{
    uint32_t u = (uint32_t)Truncate((double)f * sInfo.dWriteScale);
    // Little-endian: the low bytes of the value are the narrowed integer.
    unsigned char ab[4] = { (unsigned char)u, (unsigned char)(u >> 8), (unsigned char)(u >> 16),
                            (unsigned char)(u >> 24) };
    memcpy(p, ab, sInfo.nBytes);
}

} // namespace

unsigned int ZorTTypeByteSize(EZorTDataType eType)
{
    return TypeInfo(eType).nBytes;
}

unsigned int ZorTTypePackedCount(EZorTDataType eType)
{
    return TypeInfo(eType).nPacked;
}

unsigned int ZorTDataElementBytes(const CHulData *psData)
{
    return ZorTTypeByteSize(psData->eType) * psData->nComponents;
}

uint32_t ZorTDataOffset(const CHulData *psData)
{
    return uint32_t(reinterpret_cast<uintptr_t>(psData->pData));
}

void ZorTDataSetOffset(CHulData *psData, uint32_t nOffset)
{
    psData->pData = reinterpret_cast<unsigned char *>(uintptr_t(nOffset));
}

void ZorTReadElement(float afOut[4], const void *pElement, EZorTDataType eType, unsigned int nComponents)
{
    const STypeInfo &sInfo = TypeInfo(eType);
    const unsigned char *p = (const unsigned char *)pElement;
    afOut[0] = afOut[1] = afOut[2] = 0.0f;
    afOut[3] = 1.0f;
    if (nComponents > 4)
        nComponents = 4;
    uint32_t nWord = 0;
    if (sInfo.eFamily == EFamilyColour || sInfo.eFamily == EFamilyDec3N)
        memcpy(&nWord, p, 4);
    switch (sInfo.eFamily) {
    case EFamilyNone:
        break;
    case EFamilyFloat:
        memcpy(afOut, p, 4 * nComponents);
        break;
    case EFamilyInteger:
        for (unsigned int c = 0; c < nComponents; ++c)
            afOut[c] = ReadInteger(p + c * sInfo.nBytes, sInfo);
        break;
    case EFamilyColour:
        for (unsigned int c = 0; c < 4; ++c)
            afOut[c] = (float)((double)((nWord >> sInfo.anShift[c]) & 0xFF) * sInfo.fReadScale);
        break;
    case EFamilyDec3N:
        for (unsigned int c = 0; c < 3; ++c) {
            int32_t n = (int32_t)((nWord >> (10 * c)) & 0x3FF);
            if (n & 0x200)
                n -= 0x400;
            afOut[c] = (float)((double)n * (double)sInfo.fReadScale);
        }
        break;
    }
}

void ZorTWriteElement(void *pElement, EZorTDataType eType, unsigned int nValues, const float afIn[4])
{
    const STypeInfo &sInfo = TypeInfo(eType);
    unsigned char *p = (unsigned char *)pElement;
    if (nValues > 4)
        nValues = 4;
    // Packed words take the components beyond the given count as 0.
    float af[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    memcpy(af, afIn, nValues * sizeof(float));
    uint32_t nWord = 0;
    switch (sInfo.eFamily) {
    case EFamilyNone:
        return;
    case EFamilyFloat:
        memcpy(p, af, 4 * nValues);
        return;
    case EFamilyInteger:
        for (unsigned int c = 0; c < nValues; ++c)
            WriteInteger(p + c * sInfo.nBytes, sInfo, af[c]);
        return;
    case EFamilyColour:
        for (unsigned int c = 0; c < 4; ++c)
            nWord |= ColourByte(af[c], sInfo.dWriteScale) << sInfo.anShift[c];
        break;
    case EFamilyDec3N:
        nWord = (Dec3NField(af[2]) << 20) | (Dec3NField(af[1]) << 10) | Dec3NField(af[0]);
        break;
    }
    memcpy(p, &nWord, 4);
}

namespace {

// A new array of n elements of the given stride; a zero-byte array is null.
bool AllocateArray(unsigned int nElements, unsigned int nStride, unsigned char **ppOut)
{
    uint64_t nBytes = (uint64_t)nElements * nStride;
    *ppOut = nullptr;
    if (nBytes == 0)
        return true;
    if (nBytes > SIZE_MAX)
        return false;
    *ppOut = (unsigned char *)malloc((size_t)nBytes);
    return *ppOut != nullptr;
}

void MakeAbsent(CHulData *psData)
{
    free(psData->pData);
    psData->pData = nullptr;
    psData->nStride = 0;
}

} // namespace

bool ZorTDataChangeType(CHulData *psData, unsigned int nElements, EZorTDataType eNewType)
{
    if (!psData->pData || eNewType == psData->eType)
        return true;
    const CHulData sOld = *psData;
    unsigned int nNewCount = sOld.nComponents;
    if (ZorTTypePackedCount(eNewType) > 1)
        nNewCount = 1;
    else if (ZorTTypeByteSize(eNewType) != 0)
        nNewCount = sOld.nComponents * ZorTTypePackedCount(sOld.eType);
    unsigned int nNewStride = ZorTTypeByteSize(eNewType) * nNewCount;

    if (nNewStride == 0) {
        // Elements of no bytes: the attribute no longer holds data.
        psData->eType = eNewType;
        psData->nComponents = nNewCount;
        MakeAbsent(psData);
        return true;
    }
    unsigned char *pNew = sOld.pData;
    if (nNewStride != sOld.nStride && !AllocateArray(nElements, nNewStride, &pNew))
        return false;

    unsigned int nValues = ZorTTypePackedCount(eNewType) * nNewCount;
    for (unsigned int i = 0; i < nElements; ++i) {
        float af[4];
        ZorTReadElement(af, sOld.pData + (size_t)i * sOld.nStride, sOld.eType, sOld.nComponents);
        ZorTWriteElement(pNew + (size_t)i * nNewStride, eNewType, nValues, af);
    }
    if (pNew != sOld.pData)
        free(sOld.pData);
    psData->eType = eNewType;
    psData->nComponents = nNewCount;
    psData->nStride = nNewStride;
    psData->pData = pNew;
    return true;
}

bool ZorTDataKeepComponents(CHulData *psData, unsigned int nElements, unsigned int nMask)
{
    if (!psData->pData)
        return true;
    nMask &= 0xF;
    unsigned int nNewCount = (unsigned int)std::popcount(nMask);
    if (nNewCount > psData->nComponents)
        nNewCount = psData->nComponents;
    unsigned int nNewStride = ZorTTypeByteSize(psData->eType) * nNewCount;
    if (nNewStride == 0) {
        // Nothing selected (or a type of no bytes): the attribute is absent.
        psData->nComponents = 0;
        MakeAbsent(psData);
        return true;
    }
    unsigned char *pNew;
    if (!AllocateArray(nElements, nNewStride, &pNew))
        return false;

    bool bPacked = ZorTTypePackedCount(psData->eType) > 1;
    unsigned int nValues = ZorTTypePackedCount(psData->eType) * nNewCount;
    for (unsigned int i = 0; i < nElements; ++i) {
        float afIn[4];
        float afOut[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
        ZorTReadElement(afIn, psData->pData + (size_t)i * psData->nStride, psData->eType, psData->nComponents);
        unsigned int k = 0;
        for (unsigned int c = 0; c < 4; ++c) {
            if (!(nMask & (1u << c)))
                continue;
            // A packed word keeps its layout: unselected components are
            // only zeroed. Otherwise the selected ones move to the front.
            if (bPacked)
                afOut[c] = afIn[c];
            else if (k < nNewCount)
                afOut[k++] = afIn[c];
        }
        ZorTWriteElement(pNew + (size_t)i * nNewStride, psData->eType, nValues, afOut);
    }
    free(psData->pData);
    psData->pData = pNew;
    psData->nComponents = nNewCount;
    psData->nStride = nNewStride;
    return true;
}

void ZorTReadIndex16(unsigned int *pnIndex, const void *pElement, EZorTDataType eType)
{
    if (eType != EZorTDataUShort)
        return;
    uint16_t n;
    memcpy(&n, pElement, 2);
    *pnIndex = n;
}

void ZorTWriteIndex16(void *pElement, EZorTDataType eType, unsigned int nIndex)
{
    if (eType != EZorTDataUShort)
        return;
    uint16_t n = (uint16_t)nIndex;
    memcpy(pElement, &n, 2);
}
