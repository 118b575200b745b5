#pragma once

#include "engine/math/Vector4.h"
#include "engine/render/PropertyId.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Program;

namespace RenderQueues {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
/// Up to here things are drawn in the cheapest order; above it, from far to near within each queue.
inline constexpr int LastOpaque = 2500;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}

/// A way of drawing, declared in content/shaders/shaders.xml. Shaders live as long as the program does,
/// so plain pointers to them are safe.
class Shader {
public:
    struct Property {
        PropertyId Id;
        bool IsTexture = false;
        /// For a texture, the colour that is sampled while none is bound.
        Vector4 Default;
    };

    /// The factors are those of "_SrcBlend" and "_DstBlend": 0 zero, 1 one, 5 source alpha, 10 one minus source alpha.
    struct State {
        int SourceBlend = 1;
        int DestinationBlend = 0;
        bool DepthWrite = true;
        bool DepthTest = true;
        bool TwoSided = false;

        bool operator==(const State&) const = default;
    };

    Shader();
    ~Shader();

    /// Null when there is none of that name.
    static const Shader* Find(std::string_view name);
    /// Throws when there is none.
    static const Shader& Get(std::string_view name);
    static std::vector<const Shader*> All();

    const Property* FindProperty(PropertyId id) const;
    /// For the renderer: the program for a set of Program::Feature bits, compiled on first use.
    Program& Variant(unsigned features) const;

    std::string Name;
    /// The kind that replacement shaders are keyed on; a shader without one is never replaced.
    std::string RenderType;
    int Queue = RenderQueues::Geometry;
    State Defaults;
    /// Drops what is less opaque than "_Cutoff".
    bool Cutout = false;
    /// Its alpha comes from "_MainTex", "_Alpha", "_Color" and the vertices alone, so that a draw in which all of
    /// them are opaque can do without blending and cutting.
    bool PlainAlpha = false;
    /// It samples "_MainTex" only at each vertex's uv as "_MainTex_ST" tiles it, as the triangle carries it across,
    /// from the texture's own level where it has no mip levels: a pixel of it shows only the texels round that point.
    bool SamplesAtUv = false;
    std::vector<Property> Properties;
    std::string Source;

private:
    mutable std::map<unsigned, std::unique_ptr<Program>> _variants;
};
