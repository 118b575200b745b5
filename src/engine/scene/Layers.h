#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

/// A set of layers, one bit each. It converts to and from int.
struct LayerMask {
    int Bits = 0;

    constexpr LayerMask(int bits = 0) : Bits(bits) {}
    constexpr operator int() const { return Bits; }

    /// Shifts modulo 32, so the layer -1 of an unknown name is bit 31.
    static constexpr LayerMask Of(int layer) { return static_cast<int>(1u << (layer & 31)); }
    /// Reads layer names parted by commas, "Everything" or "Nothing"; a leading "~" inverts.
    static LayerMask Parse(std::string_view text);

    constexpr bool Contains(int layer) const { return (Bits & Of(layer)) != 0; }
};

/// The names of the 32 layers. The engine has "Default", "Ignore Raycast" and "UI"; a game defines the rest.
namespace Layers {

inline constexpr int Count = 32;
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int UI = 5;
inline constexpr LayerMask Everything = -1;

/// Names the first free layer from 8 on, unless one has this name already, and gives its number.
int Define(std::string_view name);
void Define(int layer, std::string_view name);
/// -1 for an unknown name.
int Find(std::string_view name);
const std::string& Name(int layer);
/// Unknown names add nothing.
LayerMask Mask(std::initializer_list<std::string_view> names);

/// A layer by name or number; throws for an unknown one.
int Parse(std::string_view text);

}
