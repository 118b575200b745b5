#pragma once

#include "assets/plix/BlockResource.h"
#include "assets/plix/TextureParameter.h"
#include "engine/math/Color.h"
#include "runtime/Ptr.h"

#include <optional>

namespace Vessa::Plix {

class BlendNode;

/// One material: its colours, the image of each texture slot and the blend trees that compose its texture.
class MaterialBlock : public BlockResource {
public:
    // The names of the texture slots, which the roots of blend trees bear too.
    static constexpr std::string_view TextureNameDiffuse = "diffuse";
    static constexpr std::string_view TextureNameDiffuseOpacity = "diffuse_opacity";
    static constexpr std::string_view TextureNameSpecular = "specular_level";
    static constexpr std::string_view TextureNameBump = "bump";

    struct SlotImage {
        TextureSlot Slot;
        std::string Name; ///< Without its extension.
    };

    Color Ambient, Diffuse, Specular;
    float Shininess = 0;
    bool IsTwoSided = false;
    bool IsSelfIllumin = false;
    Color SelfIlluminColor = Color::Clear;
    std::vector<SlotImage> TextureFileNames;
    std::vector<TextureParameter> TextureParams;
    std::vector<Ptr<BlendNode>> BlendTrees; ///< An entry that the file counted but did not give is empty.

    std::string_view ClassName() const override { return "MaterialBlock"; }
    bool HasSlot(TextureSlot slot) const;
    /// The image of the first bitmap node of the first blend tree.
    std::optional<std::string> BlendTreeImage() const;

    static std::string TextureSlotToTextureName(TextureSlot slot);

protected:
    void DeserializeCore(BlockReader& reader) override;

private:
    using Nodes = std::vector<Ptr<BlendNode>>;

    void DeserializeTextureList(BlockReader& reader);
    Nodes DeserializeMaterialNodeList(BlockReader& reader) const;
    void DeserializeMaterialShaderList(BlockReader& reader, const std::optional<Nodes>& nodes);
    void DeserializeParameters(BlockReader& reader);
    void DeserializeTextureParams(BlockReader& reader);
};

} // namespace Vessa::Plix
