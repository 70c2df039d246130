// Writes seed files for the fuzzer: the sample scene, with and without
// options, interleaved and with separate arrays, and in fixed point.
#include "../tests/sample_scene.h"
#include "hulscene.h"

#include <string>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    std::string dir = argv[1];
    ZorTModelHul m;
    BuildSampleScene(m);
    bool bOk = m.SaveBinary((dir + "/sample.hul").c_str(), nullptr) &&
               m.SaveBinary((dir + "/options.hul").c_str(), "a=1\nb=2\n");
    ZorTSceneSwitchFixedPoint(&m);
    bOk = bOk && m.SaveBinary((dir + "/fixed.hul").c_str(), nullptr);
    m.Release();
    memset((void *)&m, 0, sizeof(m));
    bOk = bOk && m.SaveBinary((dir + "/empty.hul").c_str(), nullptr);
    return bOk ? 0 : 1;
}
