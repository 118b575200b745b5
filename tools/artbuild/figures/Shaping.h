#pragma once

// Small functions from which shapes and paintings are made. Lengths are metres and angles degrees.

#include "engine/math/Color.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Art {

inline float Sin(float degrees)
{
    return std::sin(degrees * Math::DegToRad);
}
inline float Cos(float degrees)
{
    return std::cos(degrees * Math::DegToRad);
}
inline float Mix(float from, float to, float t)
{
    return from + (to - from) * t;
}
inline float Length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

/// Eases from 0 at `from` to 1 at `to`, which may be the smaller.
inline float Ease(float from, float to, float value)
{
    const float t = Math::Clamp01((value - from) / (to - from));
    return t * t * (3 - 2 * t);
}

/// 1 at the centre, and a third of that one `width` away.
inline float Bump(float offset, float width)
{
    return std::abs(offset) > 3 * width ? 0 : std::exp(-offset * offset / (width * width));
}

/// The distance to the nearest multiple of `period`.
inline float Repeat(float value, float period)
{
    return std::abs(value - period * std::floor(value / period + 0.5f));
}

/// A number from 0 to 1 that looks random and is always the same.
inline float Hash(int x, int y = 0)
{
    uint32_t bits = uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u;
    bits = (bits ^ bits >> 15) * 0x2C1B3C6Du;
    return float((bits ^ bits >> 13) & 0xFFFF) / 0xFFFF;
}

/// Wanders smoothly between 0 and 1, about once to a unit.
inline float Noise(float x, float y = 0)
{
    const int column = int(std::floor(x)), row = int(std::floor(y));
    const float across = Ease(0, 1, x - column);
    return Mix(Mix(Hash(column, row), Hash(column + 1, row), across),
               Mix(Hash(column, row + 1), Hash(column + 1, row + 1), across), Ease(0, 1, y - row));
}

/// A point on the unit circle, which a `squareness` above 2 pushes towards a square. At 0 degrees it is (0, 1).
inline Vector2 Round(float angle, float squareness = 2)
{
    const Vector2 point{Sin(angle), Cos(angle)};
    return point /
           std::pow(std::pow(std::abs(point.X), squareness) + std::pow(std::abs(point.Y), squareness), 1 / squareness);
}

/// Lays `paint` over `ground`, leaving its alpha.
inline Color Over(Color ground, Color paint, float cover)
{
    return Color::Lerp(ground, paint, cover).WithAlpha(ground.A);
}

/// Darkens as a shadow does, keeping the colour rich; a negative amount lightens.
inline Color Shade(Color color, float amount)
{
    if (amount < 0)
        return Over(color, Color::White, -amount);
    return color * Color{1 - amount * 0.92f, 1 - amount * 1.06f, 1 - amount * 0.9f};
}

/// A smooth curve through rows of numbers, which never overshoots them. The first number of a row is its key, rising.
template <size_t Columns> class Profile {
public:
    using Values = std::array<float, Columns>;
    using Row = std::array<float, Columns + 1>;

    Profile(std::initializer_list<Row> rows) : _rows(rows) {}
    explicit Profile(std::vector<Row> rows) : _rows(std::move(rows)) {}

    Values operator()(float key) const
    {
        size_t next = 1;
        while (next + 1 < _rows.size() && _rows[next][0] < key)
            ++next;
        const Row &a = _rows[next - 1], &b = _rows[next];
        const float span = b[0] - a[0], t = Math::Clamp01((key - a[0]) / span);
        Values values;
        for (size_t c = 1; c <= Columns; ++c)
            values[c - 1] = Mix(a[c], b[c], t * t * (3 - 2 * t)) +
                            span * t * (1 - t) * (Slope(next - 1, c) * (1 - t) - Slope(next, c) * t);
        return values;
    }

    float At(float key) const { return (*this)(key)[0]; }

private:
    float Slope(size_t row, size_t column) const
    {
        const auto after = [&](size_t i) {
            return (_rows[i + 1][column] - _rows[i][column]) / (_rows[i + 1][0] - _rows[i][0]);
        };
        const float in = after(row == 0 ? 0 : row - 1), out = after(std::min(row, _rows.size() - 2));
        return in * out <= 0 ? 0 : 2 * in * out / (in + out);
    }

    std::vector<Row> _rows;
};

} // namespace Art
