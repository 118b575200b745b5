/*
 * Checks the value types of the engine against results worked out by hand and against round trips.
 * Rotations go to angles and matrices and back, vectors go through text and JSON, and curves are
 * read at and between their keys. Input without a proper answer must still give a usable result,
 * or be refused where it is text.
 */
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "runtime/Random.h"
#include "runtime/formats/TypedJson.h"

#include <gtest/gtest.h>

namespace {

TEST(Math, RotationsAreLeftHandedAndReadBackInRange)
{
    EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::Forward, Vector3::Right);
    EXPECT_EQ(Quaternion::Euler(90, 0, 0) * Vector3::Forward, Vector3::Down);
    EXPECT_LT(Vector3::Distance(Quaternion::Euler(-30, -90, 360).EulerAngles(), {330, 270, 0}), 1e-3f);

    Random random(1);
    for (int round = 0; round < 500; ++round) {
        // Every fifth round pitches exactly 90 degrees down or up, where yaw and roll turn about
        // the same axis and many angles give one rotation. The checks therefore compare rotations,
        // not angles.
        const float pitch = round % 5 == 0 ? (round % 2 ? 90 : -90) : random.Range(-400.0f, 400.0f);
        const Quaternion turn = Quaternion::Euler(pitch, random.Range(-400.0f, 400.0f), random.Range(-400.0f, 400.0f));
        ASSERT_LT(Quaternion::Angle(Quaternion::Euler(turn.EulerAngles()), turn), 0.05f) << round;
        ASSERT_LT(Quaternion::Angle(Quaternion::LookRotation(turn * Vector3::Forward, turn * Vector3::Up), turn),
                  0.05f);
        const Matrix4 matrix = Matrix4::TRS({1, 2, 3}, turn, {2, 3, 4});
        // A matrix scales first, then turns, then moves: {1, 1, 1} becomes {2, 3, 4}, is turned,
        // and has {1, 2, 3} added.
        ASSERT_LT(Vector3::Distance(matrix.MultiplyPoint({1, 1, 1}), Vector3{1, 2, 3} + turn * Vector3{2, 3, 4}),
                  1e-4f);
        ASSERT_LT(Vector3::Distance((matrix.Inverse() * matrix).MultiplyPoint({5, 6, 7}), {5, 6, 7}), 1e-4f);
    }
}

TEST(Math, SurvivesDegenerateInput)
{
    EXPECT_EQ(Vector3::Zero.Normalized(), Vector3::Zero);
    EXPECT_EQ(Matrix4::Scale(Vector3::Zero).Inverse(), Matrix4::Zero);
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Up) * Vector3::Forward, Vector3::Up);
    // Opposite vectors have a zero cross product, so the axis of the half turn cannot come from
    // it.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Right, Vector3::Left) * Vector3::Right, Vector3::Left);
    for (const Vector3 bad : {Vector3::Zero, Vector3{NAN, 0, 0}, Vector3{INFINITY, 1, 0}}) {
        Vector3 normal = bad, tangent = bad;
        Vector3::OrthoNormalize(normal, tangent);
        // Two unit vectors at right angles have a cross product of length 1, so this one check
        // covers both lengths and the angle, and NaN fails it.
        EXPECT_NEAR(Vector3::Cross(normal, tangent).Magnitude(), 1, 1e-5);
    }
}

TEST(Math, ParsesColoursAndVectorsStrictly)
{
    EXPECT_EQ(Color::Parse("#e5517F").ToHex(), "E5517F");
    // Each digit of the short form is doubled, and the fourth is alpha: F, 0, 0, 8 gives FF, 00,
    // 00, 88.
    EXPECT_EQ(Color::Parse("#F008").ToString(), "#FF000088");
    EXPECT_EQ(Color::Parse("White"), Color::White);
    for (const char* bad : {"", "#", "#12345", "#GG0000", "puce"})
        EXPECT_FALSE(Color::TryParse(bad)) << bad;
    EXPECT_EQ(Vector3::Parse("1, -2 0.5"), (Vector3{1, -2, 0.5f}));
    for (const char* bad : {"1, 2", "1, 2, 3, 4", "1, 2, x", "(1, 2, 3", "((1, 2, 3))"})
        EXPECT_ANY_THROW(Vector3::Parse(bad)) << bad;
}

// Vectors reach saved JSON through their text: what is written reads back bit for bit, and the two-decimal text of
// earlier saves still reads.
TEST(Math, VectorsInJsonReadBackAsTheyWereWritten)
{
    const Vector3 exact{0.1f, -1234.5678f, 1e-7f};
    const Json written = TypedJson::FromValue(Value::From(exact));
    ASSERT_TRUE(written.IsText());
    const auto read = TypedJson::ToValue(written, TypeOf<Vector3>()).To<Vector3>();
    EXPECT_TRUE(read.X == exact.X && read.Y == exact.Y && read.Z == exact.Z) << written.ToString();
    const auto flat = TypedJson::ToValue(TypedJson::FromValue(Value::From(Vector2{-0.3f, 7})), TypeOf<Vector2>());
    EXPECT_TRUE(flat.To<Vector2>().X == -0.3f && flat.To<Vector2>().Y == 7);
    for (const auto& [text, vector] :
         {std::pair{"(0.00, 90.00, -1.50)", Vector3{0, 90, -1.5f}}, std::pair{" ( 1, 2, 3 ) ", Vector3{1, 2, 3}},
          std::pair{"0, 1, -6", Vector3{0, 1, -6}}})
        EXPECT_EQ(TypedJson::ToValue(Json(text), TypeOf<Vector3>()).To<Vector3>(), vector) << text;
}

TEST(Math, CurvesEaseUnlessTheirTangentsAreSmoothed)
{
    EXPECT_EQ(Curve().Evaluate(1), 0);
    // The keys are given out of order and must be sorted by time. With flat tangents a quarter of
    // the way from 0 to 2 is 2 * (3 * 0.0625 - 2 * 0.015625) = 0.3125; smoothed, these keys lie on
    // a line of slope 2, which gives 0.5.
    Curve curve = Curve::Parse("0 0; 2 4; 1 2");
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.3125f);
    EXPECT_EQ(curve.Evaluate(9), 4);
    for (size_t key = 0; key < 3; ++key)
        curve.SmoothTangents(key);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.5f);
}

}
