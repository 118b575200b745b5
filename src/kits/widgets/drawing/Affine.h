#pragma once

#include "engine/math/Matrix4.h"
#include "engine/math/Rect.h"

namespace Ui {

/// A linear map of the plane, and a shift.
struct Affine {
    Vector2 XAxis{1, 0};
    Vector2 YAxis{0, 1};
    Vector2 Origin;

    /// What the matrix does to x and y in the plane z = 0.
    static Affine From(const Matrix4& matrix)
    {
        return {{matrix(0, 0), matrix(1, 0)}, {matrix(0, 1), matrix(1, 1)}, {matrix(0, 3), matrix(1, 3)}};
    }
    static Affine ScaleAbout(Vector2 center, float scale) { return {{scale, 0}, {0, scale}, center * (1 - scale)}; }

    Vector2 Turn(Vector2 v) const { return {XAxis.X * v.X + YAxis.X * v.Y, XAxis.Y * v.X + YAxis.Y * v.Y}; }
    Vector2 operator()(Vector2 point) const { return Turn(point) + Origin; }
    /// The upright rectangle around the mapped one.
    Rect operator()(const Rect& rect) const
    {
        const Vector2 half{std::abs(XAxis.X * rect.Width) + std::abs(YAxis.X * rect.Height),
                           std::abs(XAxis.Y * rect.Width) + std::abs(YAxis.Y * rect.Height)};
        const Vector2 center = (*this)(rect.Center());
        return Rect::FromMinMax(center - half / 2, center + half / 2);
    }
    Affine operator*(const Affine& first) const
    {
        return {Turn(first.XAxis), Turn(first.YAxis), (*this)(first.Origin)};
    }

    float Determinant() const { return XAxis.X * YAxis.Y - XAxis.Y * YAxis.X; }
    /// A map that flattens the plane gives one that sends everything to zero.
    Affine Inverse() const
    {
        const float factor = Determinant() == 0 ? 0 : 1 / Determinant();
        Affine inverse{Vector2{YAxis.Y, -XAxis.Y} * factor, Vector2{-YAxis.X, XAxis.X} * factor, {}};
        inverse.Origin = -inverse.Turn(Origin);
        return inverse;
    }
};

} // namespace Ui
