/*
 * Checks the math helpers against the scene model's conventions: the direction of quaternion
 * rotation and the angle-axis round trip, affine decomposition rebuilt in scale, rotation,
 * translation order, matrix inversion, and how SplitFilename splits at the last separator and dot.
 * SceneRotation writes out the quaternion matrix term by term, so SetRotate and decomp_affine are
 * measured against an independent formula.
 */
#include <gtest/gtest.h>

#include <decomp.h>
#include <max.h>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

/* The rotation matrix of a quaternion as the scene model evaluates it:
 * rows (1-2y²-2z², 2xy+2zw, 2xz-2yw), (2xy-2zw, 1-2x²-2z², 2yz+2xw),
 * (2xz+2yw, 2yz-2xw, 1-2x²-2y²). */
Matrix3 SceneRotation(const Quat &q)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix3 m;
    m.SetRow(0, { 1 - 2 * y * y - 2 * z * z, 2 * x * y + 2 * z * w, 2 * x * z - 2 * y * w });
    m.SetRow(1, { 2 * x * y - 2 * z * w, 1 - 2 * x * x - 2 * z * z, 2 * y * z + 2 * x * w });
    m.SetRow(2, { 2 * x * z + 2 * y * w, 2 * y * z - 2 * x * w, 1 - 2 * x * x - 2 * y * y });
    return m;
}

void ExpectMatrixNear(const Matrix3 &a, const Matrix3 &b, float tolerance = 1e-5f)
{
    // Row 3 is the translation, so the loop compares it as well as the rotation and scale rows.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(a.GetRow(i)[j], b.GetRow(i)[j], tolerance) << "row " << i << " column " << j;
}

TEST(QuaternionTest, PositiveAngleTurnsCounterClockwiseAboutTheAxis)
{
    Matrix3 m;
    m.SetRotate(QFromAngAxis(kPi / 2, Point3(0, 0, 1)));
    // Points are row vectors multiplied on the left, so a positive quarter turn about z takes
    // (1,0,0) to (0,1,0).
    Point3 p = Point3(1, 0, 0) * m;
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 1, 1e-6);
    ExpectMatrixNear(m, SceneRotation(QFromAngAxis(kPi / 2, Point3(0, 0, 1))));
}

TEST(QuaternionTest, AngleAndAxisRoundTrip)
{
    float fAngle = 0;
    Point3 axis;
    // The axis (0,3,4) has length 5, so the unit axis comes back as (0,0.6,0.8).
    AngAxisFromQ(QFromAngAxis(1.25f, Point3(0, 3, 4)), &fAngle, axis);
    EXPECT_NEAR(fAngle, 1.25f, 1e-5);
    EXPECT_NEAR(axis.y, 0.6f, 1e-5);
    EXPECT_NEAR(axis.z, 0.8f, 1e-5);
    // The identity quaternion has no axis of its own; the expected answer is angle 0 about
    // (1,0,0).
    AngAxisFromQ(Quat(), &fAngle, axis);
    EXPECT_EQ(fAngle, 0);
    EXPECT_EQ(axis, Point3(1, 0, 0));
}

// Translation t, a rotation of fAngle about axis, and the per-axis scale k of one test matrix.
struct DecompCase {
    Point3 t;
    float fAngle;
    Point3 axis;
    Point3 k;
};

class DecompTest : public ::testing::TestWithParam<DecompCase> {};

/* Scale, then rotation, then translation, as the scene model rebuilds a
 * node: the decomposition gives back the parts that rebuild the matrix. */
TEST_P(DecompTest, PartsRebuildTheMatrixInSceneOrder)
{
    const DecompCase &c = GetParam();
    Matrix3 rotation;
    rotation.SetRotate(QFromAngAxis(c.fAngle, c.axis));
    // With row vectors, the scale applies first, then the rotation, then the translation.
    const Matrix3 m = ScaleMatrix(c.k) * rotation * TransMatrix(c.t);

    AffineParts parts;
    decomp_affine(m, &parts);
    // f is the sign of the determinant. None of these cases mirrors, so it must be exactly 1.
    EXPECT_EQ(parts.f, 1.0f);
    EXPECT_NEAR(parts.k.x, c.k.x, 1e-5);
    EXPECT_NEAR(parts.k.y, c.k.y, 1e-5);
    EXPECT_NEAR(parts.k.z, c.k.z, 1e-5);
    // u holds the axes of the stretch. Scale along the coordinate axes leaves it the identity,
    // which is w of +1 or -1.
    EXPECT_NEAR(std::fabs(parts.u.w), 1, 1e-6);
    // Of the two quaternions for one rotation, the one with non-negative w is expected.
    EXPECT_GE(parts.q.w, 0);
    ExpectMatrixNear(ScaleMatrix(parts.k) * SceneRotation(parts.q) * TransMatrix(parts.t), m);
}

INSTANTIATE_TEST_SUITE_P(Transforms, DecompTest,
                         ::testing::Values(DecompCase{ { 0, 0, 0 }, 0, { 1, 0, 0 }, { 1, 1, 1 } },
                                           DecompCase{ { 1, 2, 3 }, kPi / 2, { 0, 0, 1 }, { 1, 1, 1 } },
                                           DecompCase{ { -4, 0, 9 }, 2.5f, { 1, 1, 0 }, { 2, 3, 0.5f } },
                                           DecompCase{ { 0, 5, 0 }, kPi, { 0, 1, 0 }, { 1, 2, 1 } },
                                           DecompCase{ { 0, 0, 0 }, 3.0f, { 1, -2, 0.5f }, { 4, 4, 4 } }));

TEST(DecompTest, StretchAlongTurnedAxesComesBackThroughTheScaleAxis)
{
    Matrix3 turn, rotation;
    turn.SetRotate(QFromAngAxis(0.7f, Point3(0, 0, 1)));
    rotation.SetRotate(QFromAngAxis(1.1f, Point3(1, 0, 0)));
    // Stretching by (3,1,2) along axes turned 0.7 about z means the scale axes are not the
    // coordinate axes, so u is not the identity.
    const Matrix3 m = Inverse(turn) * ScaleMatrix({ 3, 1, 2 }) * turn * rotation;

    AffineParts parts;
    decomp_affine(m, &parts);
    Matrix3 u;
    u.SetRotate(parts.u);
    // Rebuilds the stretch by turning into u's axes, scaling by k and turning back, then applies
    // the rotation.
    ExpectMatrixNear(Inverse(u) * ScaleMatrix(parts.k) * u * SceneRotation(parts.q), m);
}

TEST(DecompTest, MirrorIsReportedBySign)
{
    AffineParts parts;
    decomp_affine(ScaleMatrix({ -1, 1, 1 }), &parts);
    // A single negative scale flips the determinant. The rebuild multiplies k by f to get the
    // mirror back.
    EXPECT_EQ(parts.f, -1.0f);
    ExpectMatrixNear(ScaleMatrix(parts.k * parts.f) * SceneRotation(parts.q), ScaleMatrix({ -1, 1, 1 }));
}

TEST(MatrixTest, InverseUndoesAnAffineMatrix)
{
    Matrix3 rotation;
    rotation.SetRotate(QFromAngAxis(0.4f, Point3(1, 2, 3)));
    const Matrix3 m = ScaleMatrix({ 2, 3, 4 }) * rotation * TransMatrix({ 5, -6, 7 });
    // m times its inverse must give the identity, including a zero translation row.
    ExpectMatrixNear(m * Inverse(m), Matrix3());
    const Point3 p = Point3(1, 2, 3) * m * Inverse(m);
    EXPECT_NEAR(p.z, 3, 1e-5);
}

// An input name and the path, file and extension expected from it; an absent part is the empty
// string.
struct SplitCase {
    const char *name, *path, *file, *ext;
};

class SplitFilenameTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitFilenameTest, SplitsAtTheLastSeparatorAndDot)
{
    TSTR path, file, ext;
    SplitFilename(GetParam().name, &path, &file, &ext);
    EXPECT_STREQ(path.data(), GetParam().path);
    EXPECT_STREQ(file.data(), GetParam().file);
    EXPECT_STREQ(ext.data(), GetParam().ext);
}

INSTANTIATE_TEST_SUITE_P(Names, SplitFilenameTest,
                         ::testing::Values(SplitCase{ "c:\\scenes\\box.hul", "c:\\scenes", "box", ".hul" },
                                           SplitCase{ "/tmp/a.b/scene.tar.H", "/tmp/a.b", "scene.tar", ".H" },
                                           SplitCase{ "/tmp/a.b/scene", "/tmp/a.b", "scene", "" },
                                           SplitCase{ "scene.", "", "scene", "." }, SplitCase{ "", "", "", "" }));

} // namespace
