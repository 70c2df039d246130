/* The generated fixed-point header, compiled as C. */
#define HUL_FIXED
#include "hulscene.h"
#include "sample_fixed.h"

const void *HulSampleFixedScene(void)
{
    return &c_SAMPLE_FIXED_H;
}
