/*
 * Defines concrete node classes on top of BlendNodeOf, which gives each its type and its deep
 * copy. They add no fields: the accessors look values up by name in the tables of BlendNode, and
 * kinds with stored data of their own read it in DeserializeBlendNodeSpecific.
 */
#pragma once

// The kinds of blend node that hold no image.

#include "assets/blend/BlendNode.h"

namespace Vessa::Plix {

class GenericBlendNode : public BlendNodeOf<GenericBlendNode, BlendNodeType::generic> {
public:
    using BlendNodeOf::BlendNodeOf;
    std::string_view ClassName() const override { return "GenericBlendNode"; }
};

class MaskNode : public BlendNodeOf<MaskNode, BlendNodeType::mask> {
public:
    using BlendNodeOf::BlendNodeOf;
    std::string_view ClassName() const override { return "MaskNode"; }
};

class MaskBlendNode : public BlendNodeOf<MaskBlendNode, BlendNodeType::mask_blend> {
public:
    using BlendNodeOf::BlendNodeOf;
    std::string_view ClassName() const override { return "MaskBlendNode"; }
    // False until the parameter is set or read.
    bool InvertMask() const { return Get<bool>("invertMask"); }

protected:
    void DeserializeBlendNodeSpecific(BlockReader& reader) override;
};

/// A gradient of three colours. Setting the parameter "color" paints all three.
class GradientNode : public BlendNodeOf<GradientNode, BlendNodeType::gradient> {
public:
    // Starts as linear, since an unset bool would read as false.
    explicit GradientNode(std::string name);
    std::string_view ClassName() const override { return "GradientNode"; }

    // A colour that was not set reads as white.
    Color Color1() const { return Get("color1", Color::White); }
    Color Color2() const { return Get("color2", Color::White); }
    Color Color3() const { return Get("color3", Color::White); }
    float Color2Position() const { return Get<float>("color2Pos"); }
    bool IsLinear() const { return Get<bool>("isLinear"); }

protected:
    // Reached through SetColor, which raises the cancel flag after the core has stored one colour
    // or three.
    bool SetColorCore(const std::string& parameter, Color value) override;
    void DeserializeBlendNodeSpecific(BlockReader& reader) override;
};

} // namespace Vessa::Plix
