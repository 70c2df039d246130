/* The generated float header, compiled as C. */
#include "hulscene.h"
#include "sample_float.h"

const void *HulSampleFloatScene(void)
{
    return &c_SAMPLE_FLOAT_H;
}
