#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

/// A 4 x 4 matrix, the identity by default. It is indexed (row, column) and
/// stored by columns, as OpenGL wants it.
struct Matrix4 {
    float Elements[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static const Matrix4 Identity, Zero;

    /// Scales, then rotates, then translates.
    static Matrix4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
    static Matrix4 Translate(Vector3 offset) { return TRS(offset, Quaternion::Identity, Vector3::One); }
    static Matrix4 Rotate(Quaternion rotation) { return TRS(Vector3::Zero, rotation, Vector3::One); }
    static Matrix4 Scale(Vector3 scale) { return TRS(Vector3::Zero, Quaternion::Identity, scale); }
    /// Projections look along -z and give clip depths from -1 to 1. The field of
    /// view is vertical, in degrees.
    static Matrix4 Perspective(float fieldOfView, float aspect, float nearClip, float farClip);
    static Matrix4 Ortho(float left, float right, float bottom, float top, float nearClip, float farClip);

    float& operator()(int row, int column) { return Elements[column * 4 + row]; }
    float operator()(int row, int column) const { return Elements[column * 4 + row]; }
    const float* Data() const { return Elements; }
    Vector4 Row(int row) const { return {Elements[row], Elements[4 + row], Elements[8 + row], Elements[12 + row]}; }
    Vector4 Column(int column) const
    {
        const float* e = Elements + column * 4;
        return {e[0], e[1], e[2], e[3]};
    }
    void SetRow(int row, Vector4 values);
    void SetColumn(int column, Vector4 values);

    Vector3 Position() const { return {Elements[12], Elements[13], Elements[14]}; }
    Quaternion Rotation() const;
    /// The lengths of the axes; a mirroring shows as a negative x.
    Vector3 LossyScale() const;
    float Determinant() const;
    /// A singular matrix gives zero.
    Matrix4 Inverse() const;
    Matrix4 Transposed() const;

    /// With the perspective divide.
    Vector3 MultiplyPoint(Vector3 point) const;
    /// For matrices without perspective.
    Vector3 MultiplyPoint3x4(Vector3 point) const { return MultiplyVector(point) + Position(); }
    Vector3 MultiplyVector(Vector3 v) const
    {
        const float* e = Elements;
        return {e[0] * v.X + e[4] * v.Y + e[8] * v.Z, e[1] * v.X + e[5] * v.Y + e[9] * v.Z,
                e[2] * v.X + e[6] * v.Y + e[10] * v.Z};
    }

    Matrix4 operator*(const Matrix4& other) const;
    Vector4 operator*(Vector4 vector) const;
    bool operator==(const Matrix4& other) const = default;
};

inline constexpr Matrix4 Matrix4::Identity{};
inline constexpr Matrix4 Matrix4::Zero{{0}};
