#pragma once

#include "engine/math/Matrix4.h"
#include "engine/render/Shader.h"

#include <array>
#include <span>

struct Appearance;

/// What every draw of one camera shares.
struct ViewConstants {
    /// Differs whenever the values do.
    unsigned Serial = 0;
    Matrix4 ViewProjection;
    /// Sky, ground, key colour, direction of the key light, direction of the viewer, shadow colour.
    std::array<Vector4, 6> Light;

    /// With the current lighting, for a camera that is turned so.
    static ViewConstants Lit(const Matrix4& viewProjection, Quaternion rotation);
    /// For vertices that are in clip space already.
    static ViewConstants Flat() { return Lit(Matrix4::Identity, Quaternion::Identity); }
};

/// One compiled variant of a shader. A variant contains only the work that its draws need, above all no sampling
/// of unbound textures, which is what keeps a software driver fast.
class Program {
public:
    /// The source sees each as a macro, listed in Program.cpp.
    enum Feature : unsigned {
        Skinned = 1 << 0,
        FourBones = 1 << 1,
        Blended = 1 << 2,
        Cutout = 1 << 3,
        Premultiply = 1 << 4,
        Coverage = 1 << 5,
        /// And the bits above it: the shader's first texture property is bound, its second, and so on.
        FirstTexture = 1 << 6,
        /// `_Fade` below 1 leaves out that share of the pixels, in an even pattern (`PropertyId::Fade`). Above the
        /// texture bits, so that the states recorded before it still name the same variants.
        Faded = 1u << 24,
    };

    /// Throws with the compiler's message.
    Program(const Shader& shader, unsigned features);

    void Use();
    /// The setters are for the program in use.
    void SetView(const ViewConstants& view);
    void SetValues(const Appearance& appearance);
    void SetModel(const Matrix4& model);
    void SetBones(std::span<const Vector4> rows);

    /// The program that Use put to use last.
    static Program* InUse();
    unsigned Name() const { return _name; }
    const std::string& ShaderName() const { return _shaderName; }
    unsigned Features() const { return _features; }
    /// The textures that its draws bind, in units from 0.
    int SamplerCount() const { return int(_samplers.size()); }

private:
    struct Uniform {
        PropertyId Id;
        int Location;
        Vector4 Default;
        Vector4 Current;
    };

    void AddUniform(PropertyId id, Vector4 fallback);

    std::string _shaderName;
    unsigned _features;
    unsigned _name = 0;
    int _viewProjection;
    int _light;
    int _model;
    int _bones;
    unsigned _viewSerial = 0;
    std::vector<Uniform> _uniforms;
    std::vector<PropertyId> _samplers;
};
