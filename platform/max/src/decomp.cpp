/*
 * Splits an affine Matrix3 into the parts that decomp_affine stores in AffineParts: translation, a
 * sign f, a rotation q, a stretch rotation u and stretch factors k. The work is done on 3x3 double
 * arrays. The determinant fixes f, OrthogonalFactor finds the rotation by Newton iteration,
 * SymmetricEigen diagonalises the symmetric remainder, and QuatFromRotation turns both rotation
 * matrices into quaternions. The helpers share no state.
 */
#include <decomp.h>

#include <cmath>

namespace {

typedef double M3[3][3];

double Det(const M3 a)
{
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

/* The transpose of the inverse. */
void InverseTranspose(const M3 a, M3 out)
{
    // out[i][j] is the cofactor of a[i][j], written with cyclic indices, divided by det. The
    // cofactor matrix over the determinant is the inverse transposed. The divisor must be
    // non-zero, and decomp_affine only calls this path when det != 0.
    const double det = Det(a);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i][j] = (a[(i + 1) % 3][(j + 1) % 3] * a[(i + 2) % 3][(j + 2) % 3] -
                         a[(i + 1) % 3][(j + 2) % 3] * a[(i + 2) % 3][(j + 1) % 3]) /
                        det;
}

/* The orthogonal factor of a non-singular matrix, by Newton's iteration
 * Q <- (Q + Q^-T) / 2. */
void OrthogonalFactor(const M3 a, M3 q)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            q[i][j] = a[i][j];
    // Runs at most 100 steps and stops once no entry moves by 1e-12. A rotation is a fixed point,
    // since Q^-T = Q. For 2I the diagonal goes 2 → (2 + 0.5) / 2 = 1.25 → (1.25 + 0.8) / 2 =
    // 1.025, converging to 1.
    for (int nIteration = 0; nIteration < 100; ++nIteration) {
        M3 t;
        InverseTranspose(q, t);
        double change = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const double v = (q[i][j] + t[i][j]) / 2;
                change = std::fmax(change, std::fabs(v - q[i][j]));
                q[i][j] = v;
            }
        if (change < 1e-12)
            break;
    }
}

/* Eigenvectors (columns of v) and eigenvalues of a symmetric matrix, by
 * cyclic Jacobi rotations. Off-diagonal rounding noise is not rotated away,
 * so a stretch along the axes keeps them (v the identity). */
void SymmetricEigen(M3 s, M3 v, double k[3])
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            v[i][j] = i == j;
    // The threshold scales with the diagonal. For a diagonal of 2, 3 and 4 it is 9e-6, so smaller
    // off-diagonal entries are treated as exactly zero.
    const double noise = 1e-6 * (std::fabs(s[0][0]) + std::fabs(s[1][1]) + std::fabs(s[2][2]));
    for (int p = 0; p < 2; ++p)
        for (int q = p + 1; q < 3; ++q)
            if (std::fabs(s[p][q]) <= noise)
                s[p][q] = s[q][p] = 0;
    // Runs at most 50 sweeps over the three off-diagonal pairs, stopping once their absolute sum
    // is under 1e-15.
    for (int nSweep = 0; nSweep < 50; ++nSweep) {
        const double off = std::fabs(s[0][1]) + std::fabs(s[0][2]) + std::fabs(s[1][2]);
        if (off < 1e-15)
            break;
        for (int p = 0; p < 2; ++p)
            for (int q = p + 1; q < 3; ++q) {
                if (s[p][q] == 0)
                    continue;
                // t is the tangent of the Jacobi angle that zeros s[p][q]; taking the smaller root
                // keeps |t| <= 1. Equal diagonal entries give theta = 0 and t = 1, which is a 45
                // degree turn with c = sn = 1/√2. The rotation is applied to the columns and then
                // the rows of s, and is accumulated into the columns of v.
                const double theta = (s[q][q] - s[p][p]) / (2 * s[p][q]);
                const double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), sn = t * c;
                for (int r = 0; r < 3; ++r) {
                    const double srp = s[r][p], srq = s[r][q];
                    s[r][p] = c * srp - sn * srq;
                    s[r][q] = sn * srp + c * srq;
                }
                for (int r = 0; r < 3; ++r) {
                    const double spr = s[p][r], sqr = s[q][r];
                    s[p][r] = c * spr - sn * sqr;
                    s[q][r] = sn * spr + c * sqr;
                }
                for (int r = 0; r < 3; ++r) {
                    const double vrp = v[r][p], vrq = v[r][q];
                    v[r][p] = c * vrp - sn * vrq;
                    v[r][q] = sn * vrp + c * vrq;
                }
            }
    }
    for (int i = 0; i < 3; ++i)
        k[i] = s[i][i];
}

/* The quaternion of a rotation matrix in the rows convention of max.h, with
 * w >= 0. */
Quat QuatFromRotation(const M3 m)
{
    double x, y, z, w;
    const double trace = m[0][0] + m[1][1] + m[2][2];
    // Computes the largest of w, x, y and z from the square root, so the divisor 4·(that
    // component) stays far from zero. When trace > 0 that is w; otherwise the largest diagonal
    // entry picks the component. The identity has trace 3, giving w = 1 and x = y = z = 0.
    if (trace > 0) {
        w = std::sqrt(trace + 1) / 2;
        x = (m[1][2] - m[2][1]) / (4 * w);
        y = (m[2][0] - m[0][2]) / (4 * w);
        z = (m[0][1] - m[1][0]) / (4 * w);
    } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        x = std::sqrt(1 + m[0][0] - m[1][1] - m[2][2]) / 2;
        y = (m[0][1] + m[1][0]) / (4 * x);
        z = (m[0][2] + m[2][0]) / (4 * x);
        w = (m[1][2] - m[2][1]) / (4 * x);
    } else if (m[1][1] >= m[2][2]) {
        y = std::sqrt(1 + m[1][1] - m[0][0] - m[2][2]) / 2;
        x = (m[0][1] + m[1][0]) / (4 * y);
        z = (m[1][2] + m[2][1]) / (4 * y);
        w = (m[2][0] - m[0][2]) / (4 * y);
    } else {
        z = std::sqrt(1 + m[2][2] - m[0][0] - m[1][1]) / 2;
        x = (m[0][2] + m[2][0]) / (4 * z);
        y = (m[1][2] + m[2][1]) / (4 * z);
        w = (m[0][1] - m[1][0]) / (4 * z);
    }
    // Dividing by the length with w's sign both normalises and makes w >= 0, so q and -q give the
    // same result.
    const double sign = w < 0 ? -1 : 1;
    const double length = std::sqrt(x * x + y * y + z * z + w * w) * sign;
    return Quat(float(x / length), float(y / length), float(z / length), float(w / length));
}

} // namespace

/* A = f S Q with Q the orthogonal factor of f A (a rotation) and S = A Q^T
 * symmetric; S = U^T diag(k) U with the rows of U the eigenvectors of S. */
void decomp_affine(const Matrix3 &m, AffineParts *pParts)
{
    pParts->t = m.GetTrans();
    M3 a;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a[i][j] = m.GetRow(i)[j];
    const double det = Det(a);
    // A mirroring matrix has det < 0. Negating all nine entries flips the sign of a 3x3
    // determinant, so the factor found next is a rotation and not a reflection.
    pParts->f = det < 0 ? -1.0f : 1.0f;
    for (auto &row : a)
        for (double &v : row)
            v *= pParts->f;

    M3 q;
    // A singular matrix takes the identity as its rotation, so s becomes the sign-adjusted matrix
    // itself.
    if (det == 0) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                q[i][j] = i == j;
    } else {
        OrthogonalFactor(a, q);
    }
    M3 s;
    // s = a·qᵀ: entry (i, j) is row i of a dotted with row j of q.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            s[i][j] = a[i][0] * q[j][0] + a[i][1] * q[j][1] + a[i][2] * q[j][2];

    M3 v;
    double k[3];
    SymmetricEigen(s, v, k);
    // Jacobi rotations can still leave a basis with determinant -1. Negating one eigenvector
    // column makes it a rotation without changing any eigenvalue, which QuatFromRotation needs.
    if (Det(v) < 0)
        for (int r = 0; r < 3; ++r)
            v[r][0] = -v[r][0];
    // u is vᵀ, so the rows of u are the eigenvectors, as the formula above uses.
    M3 u;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            u[i][j] = v[j][i];

    pParts->q = QuatFromRotation(q);
    pParts->u = QuatFromRotation(u);
    pParts->k = Point3(float(k[0]), float(k[1]), float(k[2]));
}
