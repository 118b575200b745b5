/*
 * Makes a scene material from a block: CreateMaterial picks the shader, files the material with
 * the root and has a Dresser apply shader defaults, then adjustments for the kind, then images.
 * That order matters, because later steps override earlier ones. The kind is read from the
 * material's name alone and steers both the default shader and the adjustments. Pictures come from
 * the root's CreateTexture, with a second request for an alpha picture where the shader has a
 * property for it. The other functions set blend modes and make helper textures.
 */
#include "assets/vorn/MaterialBuilder.h"

#include "assets/plix/MaterialBlock.h"
#include "assets/vorn/VornLoader.h"
#include "assets/vorn/VornRootComponent.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "runtime/Log.h"
#include "runtime/text/Strings.h"

namespace Vessa::Vorn::MaterialBuilder {
namespace {

using Plix::TextureSlot;

constexpr Color SkinColor{1, 0.7294118f, 0.5882353f};
constexpr float CutoutThreshold = 0.25f;

// Matched by whole name without regard to case: BODY is Skin, but body_2 is Other.
const CaseBlindMap<MaterialKind> NamedKinds = {
    {"eye_color_L", MaterialKind::Eye},
    {"eye_color_R", MaterialKind::Eye},
    {"body", MaterialKind::Skin},
    {"UpperLimbs", MaterialKind::UpperLimbs},
    {"arm_L", MaterialKind::UpperLimbs},
    {"arm_R", MaterialKind::UpperLimbs},
    {"hand_L", MaterialKind::UpperLimbs},
    {"hand_R", MaterialKind::UpperLimbs},
    {"LowerLimbs", MaterialKind::LowerLimbs},
    {"leg_L", MaterialKind::LowerLimbs},
    {"leg_R", MaterialKind::LowerLimbs},
    {"foot_L", MaterialKind::LowerLimbs},
    {"foot_R", MaterialKind::LowerLimbs},
    {"head_Material", MaterialKind::Face},
    {"eye_lash", MaterialKind::EyeLash},
    {"tooth", MaterialKind::Tooth},
};

std::string DefaultShaderName(const Plix::MaterialBlock& block)
{
    // The slot decides before the name does: a material called body that has one gets the
    // lightmapped shader, not the skin shader.
    if (block.HasSlot(TextureSlot::SelfIllumination))
        return "Legacy Shaders/Lightmapped/Diffuse";
    switch (KindOf(block.Name)) {
    case MaterialKind::Hair: return VornLoader::DefaultHairShader;
    case MaterialKind::Face: return VornLoader::DefaultFaceShader;
    case MaterialKind::Skin: return VornLoader::DefaultSkinShader;
    case MaterialKind::UpperLimbs: return VornLoader::DefaultUpperLimbsShader;
    case MaterialKind::LowerLimbs: return VornLoader::DefaultLowerLimbsShader;
    case MaterialKind::Eye: return VornLoader::DefaultEyeShader;
    case MaterialKind::EyeLash: return VornLoader::DefaultEyeLashShader;
    case MaterialKind::Tooth: return "Diffuse";
    default: return VornLoader::DefaultShader;
    }
}

const Shader* GetReplacementShader(const Plix::MaterialBlock& block, const ShaderReplacements& replacements)
{
    // An empty table means that no replacement was asked for, so there is no warning. Whenever
    // this function gives null, CreateMaterial takes the default shader.
    if (replacements.empty())
        return nullptr;
    const bool transparent = block.HasSlot(TextureSlot::DiffuseOpacity);
    // The order is the preference: for a transparent material RGBA32 wins when both formats have
    // an entry.
    for (const auto format :
         transparent ? std::vector{TextureFormat::RGBA32, TextureFormat::ARGB32} : std::vector{TextureFormat::RGB24})
        if (replacements.contains(format))
            return Shader::Find(replacements.at(format));
    if (transparent)
        VessaDebugTrace::TaggedWarning("VornLoader", "No replacement shader defined for transparent material");
    else
        VessaDebugTrace::TaggedWarning("VornLoader", "No replacement shader defined for opaque material");
    return nullptr;
}

/// Sets up one new material.
class Dresser {
public:
    // Borrows all three, so they must outlive the Dresser; textures may be null.
    Dresser(VornRootComponent& root, Material& material, const Imaging::DecodedTextures* textures)
        : _root(root), _material(material), _textures(textures)
    {
    }

    void SetUpShader()
    {
        // Cutout is only the starting point: SetUpKind makes skin and faces opaque again, so it
        // has to run after this.
        if (ShaderIs("Standard"))
            SetupMaterialWithBlendMode(_material, BlendMode::Cutout);
        _material.SetKeyword("_NORMALMAP", true);
        SetIfPresent("_Glossiness", 0);
        if (ShaderIs("Diffuse TwoSided"))
            SetIfPresent("_Cutoff", CutoutThreshold);
    }

    void SetUpKind(MaterialKind kind)
    {
        using enum MaterialKind;
        // Hair whose shader has _AlphaTestRef gets 0.95 there and keeps its _Cutoff; only without
        // that property is _Cutoff set to 0.25.
        if (kind == Hair && !SetIfPresent("_AlphaTestRef", 0.95f)) {
            SetIfPresent("_Cutoff", CutoutThreshold);
        } else if (kind == Eye) {
            // This counts as a bound image, so an eye material does not reach the single-image
            // fallback in BindImages.
            BindImage("_PupilTex", "eye_map");
            for (const char* lens : {"_ContactLensTex", "_ContactLensAlpha"})
                if (_material.HasProperty(lens))
                    _material.SetTexture(lens, GetDefaultTransparent());
        } else if (kind == Skin || kind == UpperLimbs || kind == LowerLimbs || kind == Face) {
            _material.SetMainColor(SkinColor);
            if (ShaderIs("Standard"))
                SetupMaterialWithBlendMode(_material, BlendMode::Opaque);
        }
    }

    void BindImages(const Plix::MaterialBlock& block)
    {
        // Names and parameters are matched by index. The parameter list may be shorter; a name
        // past its end gets the default tiling.
        for (size_t i = 0; i < block.TextureFileNames.size(); ++i)
            if (const char* property = PropertyFor(block.TextureFileNames[i].Slot))
                BindImage(property, block.TextureFileNames[i].Name,
                          TilingOf(i < block.TextureParams.size() ? &block.TextureParams[i] : nullptr));

        // Replaces a _MainTex bound in the loop but keeps the scale and offset set there. If
        // eyelash1_256 yields no alpha picture, the image itself serves as _Alpha; BindImage has
        // to run first, because MainTexture reads what it has just set.
        if (const auto image = block.BlendTreeImage()) {
            if (!BindImage("_MainTex", *image) && *image == "eyelash1_256" && _material.HasProperty("_Alpha"))
                _material.SetTexture("_Alpha", _material.MainTexture());
        }
        // The last resort when no slot or blend tree named an image: a single decoded picture is
        // taken, but among two or more no choice is made.
        if (!_boundAny && _textures && _textures->size() == 1)
            BindImage("_MainTex", _textures->begin()->first);
    }

private:
    /// How a slot's image lies on its property.
    struct Tiling {
        Vector2 Scale = Vector2::One;
        Vector2 Offset;
        TextureWrapMode Wrap = TextureWrapMode::Clamp;
    };

    /// A slot without parameters lies once, clamped.
    static Tiling TilingOf(const Plix::TextureParameter* parameter)
    {
        if (!parameter)
            return {};
        // A scale above 1 shows the image more than once, which clamping would prevent. Scale 2
        // therefore repeats even when Repeats is false, while scale 0.5 stays clamped.
        const bool repeats = parameter->Repeats || parameter->UVScale.X > 1 || parameter->UVScale.Y > 1;
        return {parameter->UVScale, parameter->UVOffset, repeats ? TextureWrapMode::Repeat : TextureWrapMode::Clamp};
    }

    bool ShaderIs(std::string_view part) const
    {
        return _material.GetShader() && Strings::Contains(_material.GetShader()->Name, part);
    }

    // The answer tells whether the shader has the property, which lets SetUpKind choose another
    // one.
    bool SetIfPresent(const char* property, float value)
    {
        if (_material.HasProperty(property))
            _material.SetFloat(property, value);
        return _material.HasProperty(property);
    }

    const char* PropertyFor(TextureSlot slot) const
    {
        if (slot == TextureSlot::Diffuse || slot == TextureSlot::DiffuseOpacity)
            return "_MainTex";
        // Takes the first of the three that the shader has. Without one, and for slots not handled
        // here, the result is null and BindImages skips the image.
        for (const char* glow : {"_EmissionMap", "vantor_Lightmap", "_LightMap"})
            if (slot == TextureSlot::SelfIllumination && _material.HasProperty(glow))
                return glow;
        return nullptr;
    }

    /// Answers whether the image has an alpha surface and the material took it. Without a tiling the image is clamped
    /// and the property keeps the scale and offset that it has.
    bool BindImage(const std::string& property, const std::string& image,
                   const std::optional<Tiling>& tiling = std::nullopt)
    {
        // Set before the texture is requested, so even an attempt that yields none rules out the
        // fallback.
        _boundAny = true;
        const auto wrap = tiling ? tiling->Wrap : TextureWrapMode::Clamp;
        BindTexture(property, _root.CreateTexture(image, _textures, wrap), tiling);

        const std::string masked = GetMaskedPropertyName(property);
        // Requested only if the shader has a property to hold it; the suffix keeps its name apart
        // from that of the colour picture.
        const auto alpha =
            _material.HasProperty(masked) ? _root.CreateTexture(image, _textures, wrap, 1, image + "Alpha") : nullptr;
        if (alpha)
            BindTexture(masked, alpha, tiling);
        return bool(alpha);
    }

    void BindTexture(PropertyId property, Handle<Texture> texture, const std::optional<Tiling>& tiling)
    {
        _material.SetTexture(property, texture);
        if (!tiling)
            return;
        _material.SetTextureScale(property, tiling->Scale);
        // The offset is stored in unscaled units and with the opposite sign. Scale 2 and offset
        // 0.25 give -0.5, so a coordinate that is scaled and then offset keeps its centre: 0.5 * 2
        // - 0.5 = 0.5.
        _material.SetTextureOffset(property, -Vector2::Scale(tiling->Offset, tiling->Scale));
    }

    VornRootComponent& _root;
    Material& _material;
    const Imaging::DecodedTextures* _textures;
    bool _boundAny = false;
};

} // namespace

MaterialKind KindOf(const std::string& materialName)
{
    const std::string name = Strings::ToLower(materialName);
    // The test for c keeps chairs out: in chair_leg the match is at 1 after a c, so the name goes
    // on to the table. Only the first match is looked at, and the check for position 0 prevents a
    // read before the start of the name.
    if (const size_t hair = name.find("hair"); hair != name.npos && (hair == 0 || name[hair - 1] != 'c'))
        return MaterialKind::Hair;
    return NamedKinds.ValueOr(materialName, MaterialKind::Other);
}

Handle<Material> CreateMaterial(VornRootComponent& root, const Plix::MaterialBlock& block,
                                const ShaderReplacements& replacementShaders, const Imaging::DecodedTextures* textures)
{
    const Shader* replacement = GetReplacementShader(block, replacementShaders);
    const auto material =
        NewThing<Material>(replacement ? replacement : VornLoader::GetOrCreateShader(DefaultShaderName(block)));
    material->SetName(block.Name);
    root.Materials.push_back(material);

    Dresser dresser(root, *material, textures);
    dresser.SetUpShader();
    dresser.SetUpKind(KindOf(block.Name));
    dresser.BindImages(block);
    return material;
}

std::string GetMaskedPropertyName(std::string_view propertyName)
{
    // _PupilTex becomes _PupilAlpha; _MainTex is the exception, as the same replacement would give
    // _MainAlpha.
    return propertyName == "_MainTex" ? "_Alpha" : Strings::Replace(propertyName, "Tex", "Alpha");
}

void SetupMaterialWithBlendMode(Material& material, BlendMode mode)
{
    struct Settings {
        float SourceBlend, DestinationBlend, DepthWrite;
        std::string_view Keyword;
        int Queue;
    };
    // Indexed by the value of BlendMode, so the rows must keep the order of that enum.
    static constexpr std::array<Settings, 4> Modes = {{
        {1, 0, 1, "", -1},
        {1, 0, 1, "_ALPHATEST_ON", RenderQueues::AlphaTest},
        {5, 10, 0, "_ALPHABLEND_ON", RenderQueues::Transparent},
        {1, 10, 0, "_ALPHAPREMULTIPLY_ON", RenderQueues::Transparent},
    }};
    Log::Info("Setting blend mode to:{}", EnumName(mode));
    // A mode outside the table leaves the material unchanged; a negative one turns into a huge
    // size_t and stops here too.
    if (size_t(mode) >= Modes.size())
        return;
    const Settings& settings = Modes[size_t(mode)];
    material.SetFloat("_Mode", float(mode));
    material.SetFloat("_SrcBlend", settings.SourceBlend);
    material.SetFloat("_DstBlend", settings.DestinationBlend);
    material.SetFloat("_ZWrite", settings.DepthWrite);
    // Turns the chosen row's keyword on and the others off, so a material can change modes without
    // keeping an old keyword. The first row has none, so choosing it turns all three off.
    for (const Settings& each : Modes)
        if (!each.Keyword.empty())
            material.SetKeyword(each.Keyword, &each == &settings);
    material.SetRenderQueue(settings.Queue);
}

Handle<Texture2D> CreateEditorBumpMap(Texture2D& source)
{
    Image image = source.Pixels();
    // Works on a copy, so the source keeps its pixels. Green stays and red moves to alpha: R 200,
    // G 90 becomes (0, 90, 0, 200).
    for (Color32& pixel : image.Pixels)
        pixel = {0, pixel.G, 0, pixel.R};
    const auto map = NewThing<Texture2D>(std::move(image));
    map->Apply();
    return map;
}

Handle<Texture2D> GetDefaultTransparent()
{
    static Handle<Texture2D> texture;
    // Made on first use and then shared by the materials that ask for it, so a change to it shows
    // in all of them.
    if (!texture) {
        texture = NewThing<Texture2D>(2, 2);
        texture->SetName("DefaultTransparent");
    }
    return texture;
}

} // namespace Vessa::Vorn::MaterialBuilder
