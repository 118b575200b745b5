#pragma once

#include "assets/imaging/TextureDecoder.h"
#include "assets/vorn/ImportOptions.h"
#include "runtime/Enum.h"

class Material;

namespace Vessa::Plix {
class MaterialBlock;
}

/// Makes the engine's material for a material block. What a material is for shows only in its name.
namespace Vessa::Vorn::MaterialBuilder {

enum class MaterialKind { Other, Hair, Eye, Skin, UpperLimbs, LowerLimbs, Face, EyeLash, Tooth };
enum class BlendMode { Opaque, Cutout, Fade, Transparent };
DESCRIBE_ENUM(BlendMode, Opaque, Cutout, Fade, Transparent)

MaterialKind KindOf(const std::string& materialName);

/// The material and its textures belong to `root`. A missing shader or image is no error.
Handle<Material> CreateMaterial(VornRootComponent& root, const Plix::MaterialBlock& block,
                                const ShaderReplacements& replacementShaders, const Imaging::DecodedTextures* textures);

/// The property that takes the alpha image of a texture: "_Alpha" for "_MainTex", "_PupilAlpha" for "_PupilTex".
std::string GetMaskedPropertyName(std::string_view propertyName);
/// A mode outside the four changes nothing.
void SetupMaterialWithBlendMode(Material& material, BlendMode mode);
/// A bump map in the form that the editors show: the green of each pixel stays, and its red becomes its alpha.
Handle<Texture2D> CreateEditorBumpMap(Texture2D& source);
/// Shared by all packages; never destroy it.
Handle<Texture2D> GetDefaultTransparent();

} // namespace Vessa::Vorn::MaterialBuilder
