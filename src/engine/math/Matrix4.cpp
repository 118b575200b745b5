/*
 * Builds, takes apart and multiplies column-stored matrices. Projections, determinants, inverses
 * and transposes go through glm by way of ToGlm and FromGlm, while TRS and the products are
 * computed here. Rotation and LossyScale undo TRS by reading the axis columns, and MultiplyPoint
 * relies on the matrix-vector product.
 */
#include "engine/math/Matrix4.h"

#include <bit>
#include <cstring>

#include <bit>
#include <glm/gtc/matrix_transform.hpp>

namespace {

glm::mat4 ToGlm(const Matrix4& matrix)
{
    // Both types hold sixteen floats column after column, so the bits can be reinterpreted without
    // transposing.
    return std::bit_cast<glm::mat4>(matrix);
}
Matrix4 FromGlm(const glm::mat4& matrix)
{
    return std::bit_cast<Matrix4>(matrix);
}

} // namespace

Matrix4 Matrix4::TRS(Vector3 translation, Quaternion rotation, Vector3 scale)
{
    // The quaternion must be unit length, or the result is not a pure rotation. Each line of
    // numbers below is one column, and scaling whole columns is what makes the scale act before
    // the rotation.
    const auto [x, y, z, w] = rotation;
    // clang-format off
    return {{(1 - 2 * (y * y + z * z)) * scale.X, 2 * (x * y + w * z) * scale.X, 2 * (x * z - w * y) * scale.X, 0,
             2 * (x * y - w * z) * scale.Y, (1 - 2 * (x * x + z * z)) * scale.Y, 2 * (y * z + w * x) * scale.Y, 0,
             2 * (x * z + w * y) * scale.Z, 2 * (y * z - w * x) * scale.Z, (1 - 2 * (x * x + y * y)) * scale.Z, 0,
             translation.X, translation.Y, translation.Z, 1}};
    // clang-format on
}

Matrix4 Matrix4::Perspective(float fieldOfView, float aspect, float nearClip, float farClip)
{
    // Half the height of the view at the near plane: 90 degrees and a near clip of 0.1 give 0.1.
    const float top = nearClip * std::tan(fieldOfView * Math::DegToRad / 2);
    return FromGlm(glm::frustumRH_NO(-top * aspect, top * aspect, -top, top, nearClip, farClip));
}

Matrix4 Matrix4::Ortho(float left, float right, float bottom, float top, float nearClip, float farClip)
{
    return FromGlm(glm::orthoRH_NO(left, right, bottom, top, nearClip, farClip));
}

void Matrix4::SetRow(int row, Vector4 values)
{
    for (int column = 0; column < 4; ++column)
        (*this)(row, column) = values[column];
}

void Matrix4::SetColumn(int column, Vector4 values)
{
    for (int row = 0; row < 4; ++row)
        (*this)(row, column) = values[row];
}

Quaternion Matrix4::Rotation() const
{
    // LookRotation normalises, so the scale drops out. The x axis is not consulted: a scale of (1,
    // -1, 1) comes back as a half turn about z, and with LossyScale's (-1, 1, 1) that makes the
    // same matrix again.
    return Quaternion::LookRotation(Column(2).XYZ(), Column(1).XYZ());
}

Vector3 Matrix4::LossyScale() const
{
    // A negative determinant means an odd number of mirrored axes. Which ones cannot be told from
    // the matrix, so x takes the sign.
    return {Column(0).XYZ().Magnitude() * Math::Sign(Determinant()), Column(1).XYZ().Magnitude(),
            Column(2).XYZ().Magnitude()};
}

float Matrix4::Determinant() const
{
    return glm::determinant(ToGlm(*this));
}

Matrix4 Matrix4::Inverse() const
{
    // Besides zero this turns away infinite, NaN and subnormal determinants. A uniform scale of
    // 1e-13 has one near 1e-39 and so counts as singular.
    return std::isnormal(Determinant()) ? FromGlm(glm::inverse(ToGlm(*this))) : Zero;
}

Matrix4 Matrix4::Transposed() const
{
    return FromGlm(glm::transpose(ToGlm(*this)));
}

Vector3 Matrix4::MultiplyPoint(Vector3 point) const
{
    const Vector4 result = *this * Vector4::From(point, 1);
    // W is 0 for points in the plane of a perspective camera's eye, where the divide has no
    // answer.
    return result.W == 0 ? Vector3::Zero : result.XYZ() / result.W;
}

Matrix4 Matrix4::operator*(const Matrix4& other) const
{
    // Bones make this the hottest sum in a frame; whole columns keep it quick
    // even without optimisation.
    using Lanes = float __attribute__((vector_size(16)));
    Lanes columns[4], result[4];
    // Copied, not cast, since Elements promises only the alignment of a float.
    std::memcpy(columns, Elements, sizeof columns);
    for (int column = 0; column < 4; ++column) {
        const float* weights = other.Elements + column * 4;
        // Column n of the product is this matrix's columns weighted by column n of `other`, so
        // `other` is applied first.
        result[column] =
            columns[0] * weights[0] + columns[1] * weights[1] + columns[2] * weights[2] + columns[3] * weights[3];
    }
    return std::bit_cast<Matrix4>(result);
}

Vector4 Matrix4::operator*(Vector4 vector) const
{
    // A W of 1 adds the translation column; a W of 0 leaves it out, as directions need.
    return Column(0) * vector.X + Column(1) * vector.Y + Column(2) * vector.Z + Column(3) * vector.W;
}
