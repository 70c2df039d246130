// Vector, matrix and quaternion helpers, and the evaluation of node
// transforms at a fractional animation frame. Matrices are row-major for row
// vectors; sums and products are formed in double and stored as floats.
#include "scene_internal.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

// Builds 4x4 transform matrices (translation, scaling, quaternion rotation) and vector and
// quaternion helpers, then uses them to evaluate node transforms at a fractional animation frame.
// SetAnimFrame splits the frame into a whole key index and a blend. CurrentKeys turns these into
// two clamped key numbers. NodeRotation, NodeScaling and NodeTranslation then slerp or lerp the
// keyed values between those keys, or fall back to the node's static values. NodeWorld composes
// scaling x rotation x translation for each node and chains it up the parent links.
// HulBuildAnimState allocates the evaluation state and attaches it before setting frame 0, since
// SetAnimFrame does nothing without it.
void ZorTMatrixMultiply(float afOut[16], const float afA[16], const float afB[16])
{
    // Results gather in a local array and are copied out last, so afOut may be the same array as
    // afA or afB; NodeWorld multiplies in place this way.
    float afResult[16];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double d = 0.0;
            for (int k = 0; k < 4; ++k)
                d += (double)afA[i * 4 + k] * afB[k * 4 + j];
            afResult[i * 4 + j] = (float)d;
        }
    }
    memcpy(afOut, afResult, sizeof(afResult));
}

static void Identity(float afOut[16])
{
    memset(afOut, 0, 16 * sizeof(float));
    // Indices 0, 5, 10 and 15 are the diagonal of the row-major 4x4 matrix.
    afOut[0] = afOut[5] = afOut[10] = afOut[15] = 1.0f;
}

void ZorTMatrixTranslation(float afOut[16], float x, float y, float z)
{
    Identity(afOut);
    // With row vectors the translation sits in the last row (elements 12 to 14), so a point p maps
    // to p x M = p + (x, y, z).
    afOut[12] = x;
    afOut[13] = y;
    afOut[14] = z;
}

void ZorTMatrixScaling(float afOut[16], float x, float y, float z)
{
    Identity(afOut);
    afOut[0] = x;
    afOut[5] = y;
    afOut[10] = z;
}

// The quaternion is read as (x, y, z, w) with w last, and the matrix is not rescaled for
// quaternions of other than unit length; (0, 0, 0, 1) gives the identity matrix.
void ZorTMatrixRotationQuaternion(float afOut[16], const float afQ[4])
{
    double x = afQ[0], y = afQ[1], z = afQ[2], w = afQ[3];
    const double ad[16] = {
        1 - 2 * y * y - 2 * z * z,
        2 * x * y + 2 * z * w,
        2 * x * z - 2 * y * w,
        0,
        2 * x * y - 2 * z * w,
        1 - 2 * x * x - 2 * z * z,
        2 * y * z + 2 * x * w,
        0,
        2 * x * z + 2 * y * w,
        2 * y * z - 2 * x * w,
        1 - 2 * x * x - 2 * y * y,
        0,
        0,
        0,
        0,
        1,
    };
    for (int i = 0; i < 16; ++i)
        afOut[i] = (float)ad[i];
}

// t = 0 gives afA and t = 1 gives afB; for example t = 0.25 between 0 and 8 gives 2. t is not
// clamped here.
void ZorTVec3Lerp(float afOut[3], const float afA[3], const float afB[3], float t)
{
    for (int i = 0; i < 3; ++i)
        afOut[i] = (float)(afA[i] + ((double)afB[i] - afA[i]) * t);
}

float ZorTVec3Dot(const float afA[3], const float afB[3])
{
    return (float)((double)afA[0] * afB[0] + (double)afA[1] * afB[1] + (double)afA[2] * afB[2]);
}

void ZorTVec3Cross(float afOut[3], const float afA[3], const float afB[3])
{
    double x = (double)afA[1] * afB[2] - (double)afA[2] * afB[1];
    double y = (double)afA[2] * afB[0] - (double)afA[0] * afB[2];
    double z = (double)afA[0] * afB[1] - (double)afA[1] * afB[0];
    afOut[0] = (float)x;
    afOut[1] = (float)y;
    afOut[2] = (float)z;
}

void ZorTVec3Normalize(float afOut[3], const float afV[3])
{
    double dLength = sqrt((double)afV[0] * afV[0] + (double)afV[1] * afV[1] + (double)afV[2] * afV[2]);
    // A zero vector has no direction; it stays zero rather than NaN.
    double dScale = dLength > 0.0 ? 1.0 / dLength : 0.0;
    for (int i = 0; i < 3; ++i)
        afOut[i] = (float)(afV[i] * dScale);
}

// Normalizes in place; a zero quaternion is left as it is, since it has no length to divide by.
void ZorTQuatNormalize(float afQ[4])
{
    double dLength =
        sqrt((double)afQ[0] * afQ[0] + (double)afQ[1] * afQ[1] + (double)afQ[2] * afQ[2] + (double)afQ[3] * afQ[3]);
    if (dLength == 0.0)
        return;
    for (int i = 0; i < 4; ++i)
        afQ[i] = (float)(afQ[i] / dLength);
}

void ZorTQuatSlerp(float afOut[4], const float afQ1[4], const float afQ2[4], float t)
{
    // A blend outside [0, 1] yields the identity rotation (0, 0, 0, 1) instead of an
    // extrapolation.
    if (t < 0.0f || t > 1.0f) {
        afOut[0] = afOut[1] = afOut[2] = 0.0f;
        afOut[3] = 1.0f;
        return;
    }
    double c = 0.0;
    for (int i = 0; i < 4; ++i)
        c += (double)afQ1[i] * afQ2[i];
    // The shorter way round: slerp towards -q2.
    double dSign = c < 0.0 ? -1.0 : 1.0;
    c *= dSign;
    // Rounding can push the dot product of unit quaternions slightly above 1, which acos would
    // turn into NaN; clamping keeps the angle at 0 in that case.
    double dAngle = acos(c < 1.0 ? c : 1.0);
    // Equal rotations give sin(0) = 0 to divide by, so q1 is returned as is, with memmove because
    // afOut may be afQ1.
    if (dAngle == 0.0) {
        memmove(afOut, afQ1, 4 * sizeof(float));
        return;
    }
    double dSin = sin(dAngle);
    // The weights are sin((1-t)θ)/sinθ and sin(tθ)/sinθ; for θ = 90° and t = 0.5 both are about
    // 0.707, with dSign folded into the second.
    double d1 = sin((1.0 - t) * dAngle) / dSin;
    double d2 = dSign * sin(t * dAngle) / dSin;
    float afResult[4];
    for (int i = 0; i < 4; ++i)
        afResult[i] = (float)(afQ1[i] * d1 + afQ2[i] * d2);
    // Normalizing afterwards removes the drift left by float inputs that were not exactly unit
    // length.
    ZorTQuatNormalize(afResult);
    memcpy(afOut, afResult, sizeof(afResult));
}

void ZorTModelHul::SetAnimFrame(float fFrame)
{
    if (!pAnimState)
        return;
    pAnimState->fFrame = fFrame;
    // An animation without frames has nothing to split, so index and blend are zeroed.
    if (nFrameCount == 0) {
        pAnimState->nFrameIndex = 0;
        pAnimState->fBlend = 0.0f;
    } else {
        // Truncation toward zero; frames far outside the animation only
        // need to stay defined, evaluation clamps them to the keys.
        double d = fFrame;
        pAnimState->nFrameIndex = d > -2147483648.0 && d < 2147483647.0 ? (int)d : 0;
        // Example: frame 2.75 gives index 2 and blend 0.75.
        pAnimState->fBlend = (float)((double)fFrame - pAnimState->nFrameIndex);
    }
}

namespace {

// The two keys around the current frame and the blend between them. A
// scene without evaluation state is at frame 0; key numbers stay inside
// the animation arrays whatever frame was set.
struct SKeys {
    unsigned int i, j;
    float fBlend;
};

// Example: with 4 frames and index 2 the keys are 2 and 3; index 3 or more gives 3 and 3, and a
// negative index gives 0 and 1. The blend is passed through unchanged.
SKeys CurrentKeys(const ZorTModelHul &sModel)
{
    SKeys s = { 0, 0, 0.0f };
    if (!sModel.pAnimState || sModel.nFrameCount == 0)
        return s;
    unsigned int nLast = sModel.nFrameCount - 1;
    int nIndex = sModel.pAnimState->nFrameIndex;
    s.i = nIndex < 0 ? 0 : (unsigned int)nIndex > nLast ? nLast : (unsigned int)nIndex;
    s.j = s.i + 1 < nLast ? s.i + 1 : nLast;
    s.fBlend = sModel.pAnimState->fBlend;
    return s;
}

} // namespace

void ZorTModelHul::NodeRotation(float afOut[16], unsigned int nNode) const
{
    const SHulNode &sNode = psNodes[nNode];
    SKeys s = CurrentKeys(*this);
    // Rotation keys are four floats each, one key per frame.
    if (sNode.pfAnimRotation && nFrameCount != 0) {
        float afQ[4];
        ZorTQuatSlerp(afQ, sNode.pfAnimRotation + 4 * s.i, sNode.pfAnimRotation + 4 * s.j, s.fBlend);
        ZorTMatrixRotationQuaternion(afOut, afQ);
    } else {
        ZorTMatrixRotationQuaternion(afOut, sNode.afRotation);
    }
}

void ZorTModelHul::NodeScaling(float afOut[16], unsigned int nNode) const
{
    const SHulNode &sNode = psNodes[nNode];
    SKeys s = CurrentKeys(*this);
    float afScale[3];
    if (sNode.pfAnimScale && nFrameCount != 0)
        ZorTVec3Lerp(afScale, sNode.pfAnimScale + 7 * s.i, sNode.pfAnimScale + 7 * s.j, s.fBlend);
    else
        memcpy(afScale, sNode.afScale, sizeof(afScale));
    ZorTMatrixScaling(afOut, afScale[0], afScale[1], afScale[2]);
}

void ZorTModelHul::NodeTranslation(float afOut[16], unsigned int nNode) const
{
    const SHulNode &sNode = psNodes[nNode];
    SKeys s = CurrentKeys(*this);
    float afPosition[3];
    if (sNode.pfAnimPosition && nFrameCount != 0)
        ZorTVec3Lerp(afPosition, sNode.pfAnimPosition + 3 * s.i, sNode.pfAnimPosition + 3 * s.j, s.fBlend);
    else
        memcpy(afPosition, sNode.afPosition, sizeof(afPosition));
    ZorTMatrixTranslation(afOut, afPosition[0], afPosition[1], afPosition[2]);
}

// Returns false for an out-of-range node, for a parent index at or above the node count, or for a
// parent chain longer than the node count; afOut is written only on success.
bool ZorTModelHul::NodeWorld(float afOut[16], unsigned int nNode) const
{
    // world = local (node) x local (parent) x local (grandparent) ...,
    // where local = scaling x rotation x translation. The walk is bounded by
    // the node count, so a parent cycle cannot loop for ever.
    if (nNode >= nNodeCount)
        return false;
    float afWorld[16];
    Identity(afWorld);
    unsigned int nSteps = 0;
    // A negative parent index ends the walk at the root.
    for (int n = (int)nNode; n >= 0; n = psNodes[n].nParent) {
        if ((unsigned int)n >= nNodeCount || nSteps++ == nNodeCount)
            return false;
        float afLocal[16], afPart[16];
        NodeScaling(afLocal, (unsigned int)n);
        NodeRotation(afPart, (unsigned int)n);
        // Each product multiplies into its own left operand, which relies on ZorTMatrixMultiply's
        // local buffer.
        ZorTMatrixMultiply(afLocal, afLocal, afPart);
        NodeTranslation(afPart, (unsigned int)n);
        ZorTMatrixMultiply(afLocal, afLocal, afPart);
        // Right-multiplying places each ancestor's local after the node's, so for row vectors the
        // node applies first and the root last.
        ZorTMatrixMultiply(afWorld, afWorld, afLocal);
    }
    memcpy(afOut, afWorld, sizeof(afWorld));
    return true;
}

bool HulBuildAnimState(ZorTModelHul *psModel)
{
    SHulAnimState *psState = (SHulAnimState *)calloc(1, sizeof(SHulAnimState));
    if (!psState)
        return false;
    // The state is attached before SetAnimFrame and NodeWorld run, since both read pAnimState;
    // calloc leaves frame, index and blend at zero.
    psModel->pAnimState = psState;
    unsigned int n = psModel->nNodeCount;
    if (n != 0) {
        psState->pnNodeFlags = (int *)calloc(n, sizeof(int));
        psState->apfWorld[0] = (float *)calloc(n, 16 * sizeof(float));
        psState->apfWorld[1] = (float *)calloc(n, 16 * sizeof(float));
        if (!psState->pnNodeFlags || !psState->apfWorld[0] || !psState->apfWorld[1])
            return false;
    }
    // Flags stay -1 while the world matrices are being built, and become 0 once both buffers hold
    // the frame-0 result.
    for (unsigned int i = 0; i < n; ++i)
        psState->pnNodeFlags[i] = -1;
    psModel->SetAnimFrame(0.0f);
    for (unsigned int i = 0; i < n; ++i) {
        // Any node whose parent chain fails NodeWorld's checks makes the whole build fail.
        if (!psModel->NodeWorld(psState->apfWorld[1] + 16 * i, i))
            return false;
    }
    if (n != 0)
        memcpy(psState->apfWorld[0], psState->apfWorld[1], (size_t)n * 16 * sizeof(float));
    for (unsigned int i = 0; i < n; ++i)
        psState->pnNodeFlags[i] = 0;
    return true;
}
