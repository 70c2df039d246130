/* IGame's 4x4 matrix, in the same row-vector convention as Matrix3. */
#ifndef KIV_IGAMEMATRIX_H
#define KIV_IGAMEMATRIX_H

#include <max.h>

class GMatrix {
public:
    GMatrix(); /* the identity */
    explicit GMatrix(const Matrix3 &m);
    /* The first three columns. */
    Matrix3 ExtractMatrix3() const;
    /* This matrix, then m. */
    GMatrix operator*(const GMatrix &m) const;
    /* The inverse of an affine matrix. */
    GMatrix Inverse() const;

private:
    float m_m[4][4];
};

#endif
