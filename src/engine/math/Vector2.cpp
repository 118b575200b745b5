#include "engine/math/Vector2.h"

#include <fmt/core.h>

Vector2 Vector2::Parse(std::string_view text)
{
    float values[2];
    Math::ParseFloats(text, values);
    return {values[0], values[1]};
}

// JSON keeps vectors as this text: each number is as short as it can be and still reads back the same, and the
// parentheses are the ones that Parse skips.
std::string Vector2::ToString() const
{
    return fmt::format("({}, {})", X, Y);
}

Vector2 Vector2::Normalized() const
{
    const float length = Magnitude();
    return length > 1e-5f ? *this / length : Zero;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to)
{
    return std::atan2(from.X * to.Y - from.Y * to.X, Dot(from, to)) * Math::RadToDeg;
}
