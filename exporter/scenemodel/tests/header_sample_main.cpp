// Writes the sample scene as C headers, in float and in fixed-point form,
// for the test that compiles them: header_sample <float.h> <fixed.h>.
#include "hulscene.h"
#include "sample_scene.h"

#include <stdio.h>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    // Options that would end the comment, and a printf conversion.
    const char *pszOptions = "name=a*/b\nformat=%d%s\n";
    ZorTModelHul m;
    BuildSampleScene(m);
    bool bOk = m.SaveHeader(argv[1], pszOptions);
    ZorTSceneSwitchFixedPoint(&m);
    bOk = bOk && m.SaveHeader(argv[2], pszOptions);
    m.Release();
    return bOk ? 0 : 1;
}
