#pragma once

#include "engine/render/Material.h"

class Fingerprint;
class Program;

/// Everything that decides how one draw looks: a shader, a material, and what overrides it, the strongest first.
struct Appearance {
    const Shader* UsedShader = nullptr;
    Texture* MainTexture = nullptr;
    const MaterialPropertyBlock* SlotBlock = nullptr;
    const MaterialPropertyBlock* Block = nullptr;
    const Material* Base = nullptr;
    bool OpaqueVertices = false;
    /// How many bones pull at a vertex; 0 for a rigid mesh.
    int Influences = 0;

    const Vector4* FindVector(PropertyId id) const;
    Texture* FindTexture(PropertyId id) const;
    Shader::State State() const;

    /// Sets the driver's state, and puts the cheapest program that can draw this to use, with its values. Without
    /// `depths` the draw neither tests nor writes them.
    Program& Apply(bool depths = true) const;
    /// Whether the draw writes depths, which a draw after it may test.
    bool WritesDepths() const;
    /// Whether what a draw leaves on a pixel depends on depth alone, and not on what was drawn there before.
    bool IsOrderFree() const;
    /// Whether every pixel of its triangles that passes the depths' test takes its colour alone, whatever was there
    /// before: nothing blended with what lies under it, nothing cut out of it.
    bool HidesWhatLiesUnder() const;
    /// Whether what it leaves on a pixel is its colour laid over what was there by its own alpha, or its colour alone:
    /// such draws made over a clear picture, where alpha adds up as coverage, and that picture then laid over another
    /// by its alpha, leave what they would have left drawn straight there, but for a rounding.
    bool LaysOver() const;
    /// Mixes in everything that Apply sets, but for the content of `keyedApart`, which the caller keys itself.
    void AddTo(Fingerprint& fingerprint, const Texture* keyedApart = nullptr) const;

    bool operator==(const Appearance&) const = default;

private:
    struct Choice {
        Shader::State State;
        unsigned Features;
        bool Coverage;
    };

    Choice Choose() const;
    bool IsSolid() const;
    unsigned TextureFeatures() const;
};
