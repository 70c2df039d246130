// A small scene shared by the file and header tests: one interleaved mesh
// of 4 vertices and 2 triangles (position, colour, one float2 UVW channel),
// one camera, one light, one material and one animated node, 2 frames.
#ifndef SCENEMODEL_TESTS_SAMPLE_SCENE_H
#define SCENEMODEL_TESTS_SAMPLE_SCENE_H

#include "hulscene.h"

#include <initializer_list>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

// Copies the listed values into a malloc'd block, so the scene's Release can free it like any
// other array.
template <typename T> T *SampleArray(std::initializer_list<T> values)
{
    T *p = (T *)malloc(values.size() * sizeof(T));
    memcpy(p, values.begin(), values.size() * sizeof(T));
    return p;
}

inline char *SampleString(const char *psz)
{
    // A malloc'd copy with room for the terminator.
    return strcpy((char *)malloc(strlen(psz) + 1), psz);
}

// Interleaved element: position (12 bytes), ARGB colour (4), UVW (8).
struct SSampleVertex {
    float afPosition[3];
    uint32_t nColour;
    float afUVW[2];
};
// Without padding the element is 24 bytes, which matches the stride and the offsets 0, 12 and 16
// given to the attribute records below.
static_assert(sizeof(SSampleVertex) == 24);

inline void BuildSampleScene(ZorTModelHul &m)
{
    // Zeroing first leaves every count and pointer that is not set here empty for Release and the
    // switches.
    memset((void *)&m, 0, sizeof(m));
    m.afBackground[0] = 0.25f;
    m.afBackground[1] = 0.5f;
    m.afBackground[2] = 1.0f;
    m.afAmbient[0] = m.afAmbient[1] = m.afAmbient[2] = 0.125f;
    m.nFrameCount = 2;

    m.nCameraCount = 1;
    m.psCameras = (SHulCamera *)calloc(1, sizeof(SHulCamera));
    // The AnimFOV array holds one value per frame, which is 2 for nFrameCount 2.
    m.psCameras[0] = { 0, 0.75f, 1000.0f, 1.0f, SampleArray<float>({ 0.75f, 0.5f }) };

    m.nLightCount = 1;
    m.psLights = (SHulLight *)calloc(1, sizeof(SHulLight));
    m.psLights[0] = { -1, { 1.0f, 0.5f, 0.0f }, EHulLightDirectional };

    m.nMaterialCount = 1;
    m.psMaterials = (SHulMaterial *)calloc(1, sizeof(SHulMaterial));
    m.psMaterials[0] = { SampleString("mat"),  -1,   1.0f, { 0.1f, 0.2f, 0.3f }, { 0.4f, 0.5f, 0.6f },
                         { 0.7f, 0.8f, 0.9f }, 32.0f };

    m.nNodeCount = 1;
    m.nMeshNodeCount = 1;
    m.psNodes = (SHulNode *)calloc(1, sizeof(SHulNode));
    SHulNode &n = m.psNodes[0];
    n = { 0,
          SampleString("box"),
          0,
          -1,
          { 1, 2, 3 },
          { 0, 0, 0, 1 },
          { 1, 1, 1 },
          SampleArray<float>({ 0, 0, 0, 10, 0, 0 }),
          SampleArray<float>({ 0, 0, 0, 1, 0, 0, 1, 0 }),
          SampleArray<float>({ 1, 1, 1, 0, 0, 0, 0, 2, 2, 2, 0, 0, 0, 0 }) };

    m.nMeshCount = 1;
    m.psMeshes = (SHulMesh *)calloc(1, sizeof(SHulMesh));
    SHulMesh &s = m.psMeshes[0];
    s.nVertexCount = 4;
    s.nFaceCount = 2;
    s.nUVWCount = 1;
    s.sFaces = { EZorTDataUShort, 1, 2, (unsigned char *)SampleArray<uint16_t>({ 0, 1, 2, 2, 1, 3 }) };
    s.pInterleaved = (unsigned char *)SampleArray<SSampleVertex>({
        { { 0, 0, 0 }, 0xFF0000FFu, { 0, 0 } },
        { { 1, 0, 0 }, 0xFF00FF00u, { 1, 0 } },
        { { 0, 1, 0 }, 0xFFFF0000u, { 0, 1 } },
        { { 1, 1, 0 }, 0x80808080u, { 1, 1 } },
    });
    // While interleaved, pData carries byte offsets into pInterleaved cast to pointers: position
    // at 0, colour at 12 and UVW at 16, all with stride 24.
    s.sVertex = { EZorTDataFloat, 3, 24, (unsigned char *)0 };
    s.sVtxColours = { EZorTDataARGB, 1, 24, (unsigned char *)12 };
    s.psUVW = (CHulData *)calloc(1, sizeof(CHulData));
    s.psUVW[0] = { EZorTDataFloat, 2, 24, (unsigned char *)16 };
}

#endif
