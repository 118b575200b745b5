#pragma once

#include "engine/math/Vector4.h"

#include <cstdint>
#include <optional>

/// A colour with channels from 0 to 1. Sums may pass 1: whoever stores or draws
/// it clamps.
struct Color {
    float R = 0;
    float G = 0;
    float B = 0;
    float A = 1;

    static const Color White, Black, Clear, Gray, Red, Green, Blue, Yellow, Cyan, Magenta;

    /// From 0xRRGGBB.
    static constexpr Color FromHex(std::uint32_t rgb, float alpha = 1)
    {
        return {float(rgb >> 16 & 255) / 255, float(rgb >> 8 & 255) / 255, float(rgb & 255) / 255, alpha};
    }
    /// All three from 0 to 1.
    static Color FromHsv(float hue, float saturation, float value);
    /// Reads "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a name.
    static std::optional<Color> TryParse(std::string_view text);
    /// As TryParse, but throws.
    static Color Parse(std::string_view text);
    /// Gives the parsers another name, as a theme does for its palette. Main
    /// thread only.
    static void DefineName(std::string name, Color color);

    /// "RRGGBB".
    std::string ToHex() const;
    /// "#RRGGBBAA".
    std::string ToString() const;
    /// Hue, saturation and value, each from 0 to 1.
    Vector3 ToHsv() const;
    constexpr Vector4 ToVector() const { return {R, G, B, A}; }
    constexpr Color WithAlpha(float alpha) const { return {R, G, B, alpha}; }
    constexpr float Grayscale() const { return 0.299f * R + 0.587f * G + 0.114f * B; }

    float& operator[](int channel) { return channel == 0 ? R : channel == 1 ? G : channel == 2 ? B : A; }
    float operator[](int channel) const { return ToVector()[channel]; }

    constexpr Color operator+(Color other) const { return {R + other.R, G + other.G, B + other.B, A + other.A}; }
    constexpr Color operator-(Color other) const { return {R - other.R, G - other.G, B - other.B, A - other.A}; }
    constexpr Color operator*(Color other) const { return {R * other.R, G * other.G, B * other.B, A * other.A}; }
    constexpr Color operator*(float factor) const { return {R * factor, G * factor, B * factor, A * factor}; }
    constexpr Color operator/(float divisor) const { return {R / divisor, G / divisor, B / divisor, A / divisor}; }
    constexpr bool operator==(const Color& other) const { return ToVector() == other.ToVector(); }

    static constexpr Color LerpUnclamped(Color from, Color to, float t) { return from + (to - from) * t; }
    static constexpr Color Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Math::Clamp01(t)); }
};

inline constexpr Color Color::White{1, 1, 1};
inline constexpr Color Color::Black{0, 0, 0};
inline constexpr Color Color::Clear{0, 0, 0, 0};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f};
inline constexpr Color Color::Red{1, 0, 0};
inline constexpr Color Color::Green{0, 1, 0};
inline constexpr Color Color::Blue{0, 0, 1};
inline constexpr Color Color::Yellow{1, 1, 0};
inline constexpr Color Color::Cyan{0, 1, 1};
inline constexpr Color Color::Magenta{1, 0, 1};

/// A colour as four bytes, laid out as in an RGBA pixel.
struct Color32 {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    std::uint8_t A = 0;

    /// Clamps and rounds; NaN becomes 0.
    static constexpr Color32 From(Color color)
    {
        return {ToByte(color.R), ToByte(color.G), ToByte(color.B), ToByte(color.A)};
    }
    static constexpr std::uint8_t ToByte(float channel)
    {
        return static_cast<std::uint8_t>(Math::Clamp01(channel) * 255 + 0.5f);
    }
    constexpr Color ToColor() const { return Color{float(R), float(G), float(B), float(A)} / 255; }
    bool operator==(const Color32&) const = default;
};
