/* A program built on a scene header that the header writer wrote: compiled
 * as C and as C++, once against a float header and once, with HUL_FIXED,
 * against a fixed-point one (each named scene.h, so the scene is
 * c_SCENE_H). It also calls the library, which C reaches by C linkage.
 * Exits with 0 when the compiled values are the sample scene's. */
#include "hulscene.h"
#include "scene.h"

#include <stdio.h>
#include <string.h>

#ifdef HUL_FIXED
#define REAL(x) ((HulReal)((x)*65536))
#define FLAGS HUL_SCENE_FIXED_POINT
#else
#define REAL(x) ((HulReal)(x))
#define FLAGS 0u
#endif

static int g_nWrong;

static void Check(int bRight, const char *pszWhat)
{
    if (!bRight) {
        printf("wrong: %s\n", pszWhat);
        ++g_nWrong;
    }
}

int main(void)
{
    const SHulScene *ps = &c_SCENE_H;
    /* The header's arrays are words of unsigned long, 32 bits on the
     * targets it is written for; where it is wider the header still
     * compiles, but its words do not overlay the library's records. */
    if (sizeof(unsigned long) != 4) {
        printf("skipped: unsigned long is not 32 bits\n");
        return 0;
    }
    Check(ps->nFlags == FLAGS, "flags");
    Check(ps->afBackground[1] == REAL(0.5), "background colour");
    Check(ps->nCameraCount == 1 && ps->psCameras[0].fFar == REAL(1000), "camera far clip");
    Check(ps->psCameras[0].AnimFOV[1] == REAL(0.5), "animated field of view");
    Check(ps->nLightCount == 1 && ps->psLights[0].eType == EHulLightDirectional, "light type");
    Check(ps->nNodeCount == 1 && strcmp(ps->psNodes[0].pszName, "box") == 0, "node name");
    Check(ps->psNodes[0].afPosition[2] == REAL(3) && ps->psNodes[0].pfAnimPosition[3] == REAL(10), "node position");
    Check(ps->psMaterials[0].fShininess == REAL(32), "material shininess");
    Check(ps->nMeshCount == 1 && ps->psMeshes[0].nVertexCount == 4, "vertex count");
    Check(ps->psMeshes[0].sVtxColours.eType == EZorTDataARGB, "colour type");
    Check(ZorTMeshIndexCount(&ps->psMeshes[0]) == 6, "index count");
    return g_nWrong == 0 ? 0 : 1;
}
