/* Affine decomposition. */
#ifndef KIV_DECOMP_H
#define KIV_DECOMP_H

#include <max.h>

/* The parts of an affine matrix A = f x S x R, then the translation t:
 * R the rotation q, S the stretch with the factors k along the axes of the
 * scale-axis rotation u (S = U^T x diag(k) x U with U the rotation of u),
 * f = -1 when A mirrors (det < 0), else 1. */
struct AffineParts {
    Point3 t;
    Quat q;
    Quat u;
    Point3 k;
    float f;
};

/* The polar decomposition of the matrix. */
void decomp_affine(const Matrix3 &m, AffineParts *pParts);

#endif
