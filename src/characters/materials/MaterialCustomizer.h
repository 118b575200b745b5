#pragma once

#include "assets/imaging/TextureDecoder.h"
#include "engine/math/Color.h"

class Texture;

namespace Vessa::Vorn {

/// One change to one named material; also the record by which such a change is undone.
struct MaterialCustomItem {
    std::string Operation; ///< "BlendLayer", "Tex", "TexOffset" or "Color".
    std::string MatName;
    std::string Type;
    std::string Target; ///< A path of blend nodes, whose last name selects the shader property.
    std::string Parameter;
    std::string Value;
    Color ColorValue = Color::Clear;
    int IntValue = 0;
    Vector2 UVTiling = Vector2::One;
    Vector2 UVOffset;
    float UVRotDeg = 0;

    Handle<Texture> UndoTex, AppliedTex; ///< The colour slot, before and after.
    Handle<Texture> UndoTex2, AppliedTex2; ///< The alpha slot.

    std::string ToString() const;
};

/// An ordered list of changes to a character's materials, with the images that they name.
/// It may be built on any thread; MaterialComponent carries it out.
class MaterialCustomizer {
public:
    std::string AssetId;
    Ptr<Imaging::DecodedTextures> DecompressedTextures = New<Imaging::DecodedTextures>();
    std::vector<Ptr<MaterialCustomItem>> UndoItems; ///< A stack.

    const std::vector<Ptr<MaterialCustomItem>>& Items() const { return _items; }
    bool IsEmpty() const { return _items.empty(); }
    void ClearItems() { _items.clear(); }
    void AddItem(MaterialCustomItem item);
    /// Takes "skin_color", "lip_color", "eyelash_color", "eye_color" or "eyebrow_color"; any other type throws.
    MaterialCustomizer& AddColor(std::string_view jsonType, Color color);
    static bool IsColorType(std::string_view jsonType);
    MaterialCustomizer& AddSkinColor(Color color) { return AddColor("skin_color", color); }
    MaterialCustomizer& AddLipColor(Color color) { return AddColor("lip_color", color); }
    MaterialCustomizer& AddEyelashColor(Color color) { return AddColor("eyelash_color", color); }
    MaterialCustomizer& AddEyeColor(Color color) { return AddColor("eye_color", color); }
    MaterialCustomizer& AddEyebrowColor(Color color) { return AddColor("eyebrow_color", color); }

    /// Shares the items and the images; its undo stack is empty.
    Ptr<MaterialCustomizer> Clone() const;
    std::string ToString() const;

    /// Lenient: the fallback for a text that is no number. Thousands may be grouped with ",".
    static float StringToFloat(std::string_view text, float fallback = 0);
    static int StringToInt(std::string_view text, int fallback = 0);
    /// Three or four numbers; anything else is white.
    static Color StringToColor(std::string_view text);
    /// Two numbers; anything else is zero.
    static Vector2 StringToVector2(std::string_view text);
    static int HashString(std::string_view text);

    struct TargetPath {
        std::string MatName, Target, Parameter;
    };
    static TargetPath SplitTargetString(std::string_view path);

private:
    std::vector<Ptr<MaterialCustomItem>> _items;
};

} // namespace Vessa::Vorn
