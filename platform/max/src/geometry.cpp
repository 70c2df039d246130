/*
 * Implements Matrix3, Point3 and GMatrix arithmetic for row vectors: a point is multiplied on the
 * left, row 3 of a Matrix3 is its translation, and A*B applies A first and then B. Quaternion and
 * angle-axis conversions and the 4x4 GMatrix form build on the same rows. Sums are taken in double
 * and rounded to float once.
 */
#include <IGame/IGameMatrix.h>
#include <max.h>

#include <cmath>

float Length(const Point3 &p)
{
    return static_cast<float>(std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z));
}

void Matrix3::IdentityMatrix()
{
    m_rows[0] = { 1, 0, 0 };
    m_rows[1] = { 0, 1, 0 };
    m_rows[2] = { 0, 0, 1 };
    m_rows[3] = { 0, 0, 0 };
}

void Matrix3::SetRotate(const Quat &q)
{
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    // A rows-convention rotation, the transpose of the column form, matching QuatFromRotation. (0,
    // 0, 0, 1) gives the identity rows, and the translation is cleared.
    m_rows[0] = Point3(float(1 - 2 * y * y - 2 * z * z), float(2 * x * y + 2 * z * w), float(2 * x * z - 2 * y * w));
    m_rows[1] = Point3(float(2 * x * y - 2 * z * w), float(1 - 2 * x * x - 2 * z * z), float(2 * y * z + 2 * x * w));
    m_rows[2] = Point3(float(2 * x * z + 2 * y * w), float(2 * y * z - 2 * x * w), float(1 - 2 * x * x - 2 * y * y));
    m_rows[3] = Point3();
}

/* Rows 0 to 2 are directions (no translation), row 3 a point. */
Matrix3 Matrix3::operator*(const Matrix3 &m) const
{
    Matrix3 r;
    for (int i = 0; i < 3; ++i) {
        Point3 v = m_rows[i];
        // Direction rows pass only through m's 3x3 part. Row 3 is transformed as a point, so m's
        // translation is added once. For example, TransMatrix(1,0,0) * TransMatrix(0,2,0) has
        // translation (1,2,0).
        r.m_rows[i] = m.m_rows[0] * v.x + m.m_rows[1] * v.y + m.m_rows[2] * v.z;
    }
    r.m_rows[3] = m_rows[3] * m;
    return r;
}

Point3 operator*(const Point3 &p, const Matrix3 &m)
{
    Point3 r;
    for (int j = 0; j < 3; ++j)
        r[j] = float(double(p.x) * m.GetRow(0)[j] + double(p.y) * m.GetRow(1)[j] + double(p.z) * m.GetRow(2)[j] +
                     m.GetRow(3)[j]);
    return r;
}

Matrix3 Inverse(const Matrix3 &m)
{
    double a[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a[i][j] = m.GetRow(i)[j];
    // c is the adjugate, with c[j][i] the cofactor of a[i][j], so row 0 of a times column 0 of c
    // gives the determinant.
    double c[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            c[j][i] = a[(i + 1) % 3][(j + 1) % 3] * a[(i + 2) % 3][(j + 2) % 3] -
                      a[(i + 1) % 3][(j + 2) % 3] * a[(i + 2) % 3][(j + 1) % 3];
    const double det = a[0][0] * c[0][0] + a[0][1] * c[1][0] + a[0][2] * c[2][0];
    Matrix3 r;
    // A singular matrix returns the default-constructed Matrix3 as it stands.
    if (det == 0)
        return r;
    for (int i = 0; i < 3; ++i)
        r.SetRow(i, Point3(float(c[i][0] / det), float(c[i][1] / det), float(c[i][2] / det)));
    Point3 t = m.GetTrans();
    // The new translation is -t times the inverted 3x3, so p·m·r gives back p. A translation of
    // (3,0,0) with no rotation inverts to (-3,0,0).
    r.SetTrans(Point3() - (t * r));
    return r;
}

Matrix3 TransMatrix(const Point3 &p)
{
    Matrix3 m;
    m.SetTrans(p);
    return m;
}

Matrix3 ScaleMatrix(const Point3 &s)
{
    Matrix3 m;
    m.SetRow(0, { s.x, 0, 0 });
    m.SetRow(1, { 0, s.y, 0 });
    m.SetRow(2, { 0, 0, s.z });
    return m;
}

void AngAxisFromQ(const Quat &q, float *pfAngle, Point3 &axis)
{
    // Clamping w keeps sqrt and acos defined when rounding pushes |w| just over 1. A near-zero
    // sine means a near-zero angle, which is reported as 0 about x.
    const double w = std::fmax(-1.0, std::fmin(1.0, double(q.w)));
    const double s = std::sqrt(1 - w * w);
    if (s < 1e-7) {
        *pfAngle = 0;
        axis = Point3(1, 0, 0);
        return;
    }
    *pfAngle = float(2 * std::acos(w));
    axis = Point3(float(q.x / s), float(q.y / s), float(q.z / s));
}

Quat QFromAngAxis(float fAngle, const Point3 &axis)
{
    const float fLength = Length(axis);
    // A zero axis yields the default Quat. Any other axis is normalised by dividing by its length.
    if (fLength == 0)
        return Quat();
    const double s = std::sin(fAngle / 2.0) / fLength;
    return Quat(float(axis.x * s), float(axis.y * s), float(axis.z * s), float(std::cos(fAngle / 2.0)));
}

GMatrix::GMatrix() : GMatrix(Matrix3()) {}

GMatrix::GMatrix(const Matrix3 &m)
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j)
            m_m[i][j] = m.GetRow(i)[j];
        // The fourth column is (0,0,0,1), so a row vector with w = 1 picks up row 3 as its
        // translation.
        m_m[i][3] = i == 3 ? 1.0f : 0.0f;
    }
}

Matrix3 GMatrix::ExtractMatrix3() const
{
    Matrix3 m;
    // Dropping the fourth column assumes the matrix is affine.
    for (int i = 0; i < 4; ++i)
        m.SetRow(i, Point3(m_m[i][0], m_m[i][1], m_m[i][2]));
    return m;
}

GMatrix GMatrix::operator*(const GMatrix &m) const
{
    GMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += double(m_m[i][k]) * m.m_m[k][j];
            r.m_m[i][j] = float(sum);
        }
    return r;
}

GMatrix GMatrix::Inverse() const
{
    // Goes through the affine Matrix3 inverse, so the result's fourth column is rebuilt as
    // (0,0,0,1).
    return GMatrix(::Inverse(ExtractMatrix3()));
}
