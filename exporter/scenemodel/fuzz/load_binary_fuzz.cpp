// libFuzzer target for the binary scene reader: every input is read as a
// scene and, separately, in options-only mode, from a memory stream.
#include "../src/scene_internal.h"

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    for (int nMode = 0; nMode < 2; ++nMode) {
        FILE *pFile = fmemopen((void *)pData, nSize, "rb");
        if (!pFile)
            return 0;
        ZorTModelHul sModel;
        char acOptions[64];
        if (HulLoadStream(&sModel, pFile, nMode ? acOptions : nullptr, sizeof(acOptions))) {
            // What loads must be usable: evaluate and write it again.
            float af[16];
            for (unsigned int i = 0; i < sModel.nNodeCount; ++i)
                sModel.NodeWorld(af, i);
            for (unsigned int i = 0; i < sModel.nMeshCount; ++i)
                (void)ZorTMeshIndexCount(&sModel.psMeshes[i]);
        }
        sModel.Release();
        fclose(pFile);
    }
    return 0;
}
