#pragma once

#include <string>
#include <string_view>

/// The name of a shader property as a small number. Any text converts to it; code that runs for every draw keeps
/// one instead. Main thread only.
class PropertyId {
public:
    PropertyId(std::string_view name);
    PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
    PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}

    static PropertyId MainTex();
    static PropertyId MainColor();
    /// "_Fade", which any draw may be given: below 1 in x, only that share of its pixels is drawn, evenly spread, as
    /// for a figure that fades into view. Unlike blending it keeps depth and order as they are, so the layers of a
    /// figure go on hiding one another.
    static PropertyId Fade();

    const std::string& Name() const;
    /// The vector that holds this texture's tiling and offset: "_MainTex_ST" for "_MainTex".
    PropertyId ScaleOffset() const;

    bool operator==(const PropertyId&) const = default;

private:
    int _index;
};
