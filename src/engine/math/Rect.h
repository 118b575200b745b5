/*
 * Describes rectangles by corner and size, and tests and combines them. Intersection and Union
 * work on the least and greatest corners and return through FromMinMax, and Overlaps is an
 * intersection that is not empty.
 */
#pragma once

#include "engine/math/Vector4.h"

/// An upright rectangle, from its corner with the least coordinates.
struct Rect {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;

    // Crossed corners are not reordered: they give a negative size, which IsEmpty reports.
    static constexpr Rect FromMinMax(Vector2 min, Vector2 max) { return {min.X, min.Y, max.X - min.X, max.Y - min.Y}; }
    /// Reads "x, y, width, height".
    static Rect Parse(std::string_view text)
    {
        const auto [x, y, width, height] = Vector4::Parse(text);
        return {x, y, width, height};
    }

    constexpr float XMax() const { return X + Width; }
    constexpr float YMax() const { return Y + Height; }
    constexpr Vector2 Min() const { return {X, Y}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }
    constexpr Vector2 Size() const { return {Width, Height}; }
    constexpr Vector2 Center() const { return Min() + Size() / 2; }
    constexpr bool IsEmpty() const { return Width <= 0 || Height <= 0; }

    /// The upper edges are outside.
    constexpr bool Contains(Vector2 point) const
    {
        // Of two rectangles that share the edge x = 10, only the one starting there contains a
        // point on it.
        return point.X >= X && point.X < XMax() && point.Y >= Y && point.Y < YMax();
    }
    // Rectangles that merely touch do not overlap, as their intersection has no width or no
    // height.
    constexpr bool Overlaps(const Rect& other) const { return !Intersection(other).IsEmpty(); }
    /// Empty when the two do not meet.
    constexpr Rect Intersection(const Rect& other) const
    {
        const Vector2 min = Vector2::Max(Min(), other.Min());
        // The outer Max keeps the size from going negative: spans 0 to 4 and 6 to 8 give a width
        // of 0 at x = 6.
        return FromMinMax(min, Vector2::Max(min, Vector2::Min(Max(), other.Max())));
    }
    constexpr Rect Union(const Rect& other) const
    {
        // Empty rectangles count as well, so starting from a default Rect pulls the origin into
        // the result.
        return FromMinMax(Vector2::Min(Min(), other.Min()), Vector2::Max(Max(), other.Max()));
    }

    bool operator==(const Rect&) const = default;
};
