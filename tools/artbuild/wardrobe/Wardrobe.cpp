/*
 * Turns rows of the item and outfit sheets into what a figure wears and looks like. The
 * constructor indexes cuts by name and recipes by texture id; GarmentOf joins the two and keeps
 * the finished garment for later callers. LookOf and FaceOf walk a character's outfit rows and
 * pass items to PutOn, which either appends a garment or sets the face or a colour.
 */
#include "artbuild/wardrobe/Wardrobe.h"

#include "runtime/Collections.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <algorithm>
#include <array>

namespace Art {

Wardrobe::Wardrobe(const Plan& plan) : _items(plan.Sheet("Item")), _outfits(plan.Sheet("Outfits"))
{
    const XmlElement file = XmlElement::Load(plan.Source("art/cuts.xml"));
    // A later cut of the same name replaces the earlier one, while for recipes below the first of
    // a texture id stays.
    for (const XmlElement& cut : file.Children)
        _cuts[cut.RequiredAttribute("name")] = cut;
    // A Hanger holds a once_flag, which can be neither copied nor moved, so it has to be built in
    // place.
    for (const Row& recipe : ReadSheet(plan.Source("art/garments.csv")))
        _hangers.try_emplace(recipe.Integer("TextureId"), recipe);
}

std::shared_ptr<const Garment> Wardrobe::GarmentOf(int textureId) const
{
    if (!_hangers.contains(textureId))
        throw KeyError("garments.csv has no recipe for the texture {}", textureId);
    const Hanger& hanger = _hangers.at(textureId);
    const Row& recipe = hanger.Recipe;
    if (!_cuts.contains(recipe.Text("Cut")))
        throw KeyError("cuts.xml has no cut {}", recipe.Text("Cut"));
    const Fabric fabric{ParseEnum<Weave>(recipe.Text("Fabric")), recipe.Colour("Color1"), recipe.Colour("Color2"),
                        recipe.Colour("Color3")};
    // Jobs that ask for the same garment at once wait here for a single making. If the making
    // throws, the flag stays unset and the next caller tries again.
    std::call_once(hanger.IsMade, [&] {
        hanger.Made = std::make_shared<Garment>(Garment::Make(_cuts.at(recipe.Text("Cut")), fabric));
    });
    return hanger.Made;
}

void Wardrobe::PutOn(Look& look, int itemId) const
{
    const auto item = std::ranges::find_if(_items, [&](const Row& row) { return row.Integer("ItemId") == itemId; });
    if (item == _items.end())
        throw KeyError("the item {} is on no line of the items' sheet", itemId);
    ForRow(*item, [&] { PutOn(look, *item); });
}

void Wardrobe::PutOn(Look& look, const Row& item) const
{
    if (item.Text("AssetType") == "vorn")
        return look.Garments.push_back(GarmentOf(item.Integer("AppLibrary3dTextureId")));

    std::map<std::string, float> values;
    // Reads flat data only: "{r:0.5, g:0.25}" gives r 0.5 and g 0.25. An entry without a colon
    // throws at sides.at(1).
    for (const std::string& entry : Strings::Split(Strings::Trim(item.Text("JsonData"), "{}"), ',')) {
        const auto sides = Strings::Split(entry, ':');
        values[Strings::Trim(sides.at(0), " \\")] = ParseFloat(sides.at(1));
    }
    const std::map<std::string, Color*> colors = {
        {"skin_color", &look.Skin}, {"eye_color", &look.Eyes}, {"eyelash_color", &look.Lashes}};
    // Items of any other JsonType leave the look as it was, though their data has been parsed by
    // now and must be well formed.
    if (item.Text("JsonType") == "face_shape")
        look.Face = values;
    else if (colors.contains(item.Text("JsonType")))
        *colors.at(item.Text("JsonType")) = {values.at("r"), values.at("g"), values.at("b")};
}

// Rows apply in sheet order, so a later face or colour replaces an earlier one while garments add
// up.
Look Wardrobe::LookOf(const Row& character) const
{
    Look look{.Build = character.Text("Gender") == "M" ? Sex::Male : Sex::Female};
    for (const Row& worn : _outfits)
        if (worn.Integer("CharacterId") == character.Integer("CharacterId"))
            ForRow(worn, [&] { PutOn(look, worn.Integer("ItemId")); });
    return look;
}

Look Wardrobe::FaceOf(const Row& character) const
{
    // Lenses, face shapes, skin tones, hair styles, then brows, lips, the facial features and the lashes.
    static constexpr std::array FaceCategories = {14, 15, 16, 17, 37, 38, 39, 40, 41, 43};
    Look look{.Build = character.Text("Gender") == "M" ? Sex::Male : Sex::Female};
    for (const Row& worn : _outfits)
        if (worn.Integer("CharacterId") == character.Integer("CharacterId"))
            ForRow(worn, [&] {
                const int itemId = worn.Integer("ItemId");
                const auto item =
                    std::ranges::find_if(_items, [&](const Row& row) { return row.Integer("ItemId") == itemId; });
                // Unlike LookOf, this passes over an item that the items' sheet lacks instead of
                // throwing.
                if (item != _items.end() &&
                    std::ranges::find(FaceCategories, item->Integer("CategoryId")) != FaceCategories.end())
                    PutOn(look, *item);
            });
    return look;
}

} // namespace Art
