/*
 * Picks the icon that stands for a contest requirement and turns it into the properties that a
 * preview row shows. For walks the label order of the requirement's kind, takes the first label
 * that a condition carries and lets OfCondition look up that condition's id in the user data. A
 * boutique other than the current one then replaces the picture, and a fallback sprite can fill a
 * remaining gap. The element's constructor splits the result into a texture name or a sprite name,
 * and IsGreyIcon later reads those two names together with the tint flag. An icon is worked out
 * before its row is built, so a later change of boutique does not reach an existing row.
 */
#include "features/contests/ContestRequirementPreviewElementViewModel.h"

#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureType.h"
#include "data/boutique/Manufacturer.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/ColorTag.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/FeatureTag.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/MetaCategory.h"
#include "data/catalogue/Pose.h"
#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRequirementContent.h"
#include "data/economy/MysterySet.h"
#include "data/economy/SpecialDeal.h"
#include "features/events/MysteryService.h"
#include "player/GameServices.h"
#include "player/UserDataService.h"

#include <algorithm>
#include <fmt/format.h>

using Requirement = DB::ContestRequirement;
using Icon = ContestRequirementIcon;

namespace {

// Ids of the two colour tags that have a sprite of their own; OfCondition compares them with the
// condition's id, so they have to agree with the colour tag rows.
constexpr int WhiteColorTag = 8;
constexpr int MultiColorTag = 13;

Icon Texture(std::string name, bool isBrand = false)
{
    return {.Name = std::move(name), .Type = Icon::Kind::Texture, .IsBrand = isBrand};
}

Icon Sprite(std::string name)
{
    return {.Name = std::move(name), .Type = Icon::Kind::Sprite};
}

/// The icon of one condition; none when the row that it names is missing.
Icon OfCondition(const std::string& label, int id, bool isFurniture, Icon::Place place, UserDataService& data)
{
    using Label = Requirement::LabelType;
    // Takes a row and a pointer to one of its path getters, so that a label below needs only its
    // lookup and its getter. A null row gives an icon with an empty name, which For treats as
    // nothing found.
    const auto texture = [](const auto& row, auto path, bool isBrand = false) {
        return row ? Texture(((*row).*path)(), isBrand) : Icon{};
    };
    if (label == Label::SpecificItem)
        return texture(data.GetItem(id), &DB::Item::Thumbnail);
    if (label == Label::SpecificPose)
        return texture(data.GetPose(id), &DB::Pose::GetThumbnail);
    if (label == Label::SpecificExpression)
        return texture(data.GetExpression(id), &DB::Expression::GetThumbnail);
    // Needs no row, so the id is ignored and this label does not come back empty.
    if (label == Label::AwardItem)
        return Sprite("show");
    // The same label points into two tables: the id is a manufacturer for furniture and a brand
    // for anything else. The last argument marks the picture as a brand's mark, which ends up in
    // the row's isBrand.
    if (label == Label::Brand)
        return isFurniture ? texture(data.GetManufacturer(id), &DB::Manufacturer::ManufacturerImagePath, true)
                           : texture(data.GetBrand(id), &DB::Brand::BrandImagePath, true);
    if (label == Label::Collection) {
        const auto mystery = GameServices::Mystery();
        return mystery ? texture(mystery->GetMysterySetById(id), &DB::MysterySet::FullIconPath) : Icon{};
    }
    // Both getters need the same signature, because the conditional has to yield a single member
    // pointer type.
    if (label == Label::Deal)
        return texture(data.GetSpecialDeal(id),
                       place == Icon::Place::Preview ? &DB::SpecialDeal::GetDealImage : &DB::SpecialDeal::GetThumbnail);
    if (label == Label::Type)
        return isFurniture ? texture(data.GetFurnitureType(id), &DB::FurnitureType::FurnitureImagePath)
                           : texture(data.GetCategory(id), &DB::Category::CategoryImagePath);
    if (label == Label::Feature)
        return texture(data.GetFeatureTag(id), &DB::FeatureTag::FeatureTagThumbnail);
    if (label == Label::Furniture)
        return texture(data.GetFurniture(id), &DB::Furniture::GetThumbnail);
    if (label == Label::Wallpaper)
        return texture(data.GetWallpaper(id), &DB::Wallpaper::WallpaperThumbnail);
    if (label == Label::FloorTile)
        return texture(data.GetFloorTile(id), &DB::FloorTile::FloorTileThumbnail);
    if (label == Label::Color) {
        // The row is fetched before the id is examined, so a missing row gives no icon even for
        // the multicolour tag, whose sprite takes nothing from the row.
        const auto tag = data.GetColorTag(id);
        if (!tag)
            return {};
        if (id == MultiColorTag)
            return Sprite("multi_color");
        // Id 8 gives "color_white_tag" and an id such as 5 gives "color_tag"; both carry the row
        // as their tint. The multicolour sprite above leaves without one, so it is later drawn
        // untinted.
        Icon icon = Sprite(id == WhiteColorTag ? "color_white_tag" : "color_tag");
        icon.ColorTag = tag;
        return icon;
    }
    return {};
}

}

// The position in the list decides, not the order of the conditions: with a Color condition
// followed by a Brand condition, the brand gives the icon. The strings are compared exactly with
// the condition's label, so their spelling matters, including the lower case of "feature". A label
// that is not listed cannot choose an icon.
const std::vector<std::string>& Icon::DressupPriority(Place place)
{
    static const std::vector<std::string> order{"SpecificItem", "AwardItem", "Brand", "Collection",
                                                "Deal",         "Type",      "Color", "feature"};
    static const std::vector<std::string> panel{
        "SpecificItem", "SpecificPose", "SpecificExpression", "AwardItem", "Brand", "Collection", "Deal", "Type",
        "Color",        "feature"};
    return place == Place::RequirementPanel ? panel : order;
}

// Used for requirements of the BoutiqueFurniture type. Furniture, wallpaper and floor tile come
// first because they name one exact thing, while the later labels only narrow the choice.
const std::vector<std::string>& Icon::BoutiquePriority()
{
    static const std::vector<std::string> order{"Furniture", "Wallpaper", "FloorTile", "Brand",  "Collection",
                                                "Deal",      "Type",      "Color",     "feature"};
    return order;
}

Icon Icon::OfBoutique(int boutiqueId)
{
    // Boutiques 10, 11 and those above 13 use a picture file: 14 gives "Shop/thumbnail/14.png",
    // while 12 gives the sprite "boutique_icon_12".
    if (boutiqueId == 10 || boutiqueId == 11 || boutiqueId > 13)
        return Texture(fmt::format("Shop/thumbnail/{}.png", boutiqueId));
    return Sprite(fmt::format("boutique_icon_{}", boutiqueId));
}

// Works in layers, where a later one replaces an earlier one: category picture, then condition,
// then foreign boutique. The fallback sprite is considered only when these leave nothing.
Icon Icon::For(const Requirement& requirement, int currentBoutiqueId, UserDataService& data, Place place)
{
    Icon icon;
    if (place != Place::Preview) {
        // The alternative category is used only when the first is not above 0: ids 0 and 4 give 4,
        // ids 2 and 4 give 2. An id outside 1 to 6, or one without a row, leaves the icon empty
        // for now.
        const int metaId = requirement.MetaCategoryId > 0 ? requirement.MetaCategoryId : requirement.MetaCategoryIdOr;
        if (metaId >= 1 && metaId <= 6)
            if (const auto meta = data.GetMetaCategory(metaId))
                icon = Texture("Images/2x/" + meta->ImagePath());
    }
    const bool isFurniture = requirement.RequirementType == Requirement::ContestRequirementType::BoutiqueFurniture;
    for (const auto& label : isFurniture ? BoutiquePriority() : DressupPriority(place)) {
        const auto condition = std::ranges::find_if(
            requirement.Conditions, [&](const auto& content) { return content && content->Label == label; });
        if (condition == requirement.Conditions.end())
            continue;
        // A value below 1 counts as unset, so 0 and 7 look up row 7. When both are set, only the
        // first is shown.
        const int id = (*condition)->IntValue >= 1 ? (*condition)->IntValue : (*condition)->IntValueOr;
        // A row that is missing, whichever it is, leaves the icon that came before.
        if (Icon found = OfCondition(label, id, isFurniture, place, data); !found.IsNone())
            icon = std::move(found);
        // Only the first label that is present gets a try. If its row is missing, labels of lower
        // priority are not consulted.
        break;
    }

    const int boutique = requirement.BoutiqueId, boutiqueOr = requirement.BoutiqueIdOr;
    const bool namesBoutique = boutique != 0 || boutiqueOr != 0;
    // A match with either id is enough. With ids 3 and 5, a player in boutique 5 keeps the
    // condition's icon, while one in boutique 4 gets the icon of boutique 3.
    const bool isCurrent =
        (boutique >= 1 && boutique == currentBoutiqueId) || (boutiqueOr >= 1 && boutiqueOr == currentBoutiqueId);
    if (namesBoutique && !isCurrent && (boutique > 0 || boutiqueOr > 0)) {
        Icon shop = OfBoutique(boutique > 0 ? boutique : boutiqueOr);
        // The shop replaces the name and the kind, but the tint and the brand mark found for the
        // condition are carried over.
        shop.ColorTag = icon.ColorTag;
        shop.IsBrand = icon.IsBrand;
        return shop;
    }
    if (icon.IsNone() && requirement.MetaCategoryId == 0 && requirement.MetaCategoryIdOr == 0 &&
        requirement.Quantity != -1) {
        const bool isStock = requirement.RequirementType == Requirement::ContestRequirementType::BoutiqueStockItem;
        return Sprite(isStock ? "category_shoes" : "question_mark");
    }
    return icon;
}

// The message is read through Task because the parameter has already been moved from. This relies
// on Task being declared before TaskDetail, since members are initialised in order of declaration.
// A null requirement gives an empty message.
ContestRequirementPreviewElementViewModel::ContestRequirementPreviewElementViewModel(
    Ptr<DB::ContestRequirement> requirement, bool showBaseLine, const ContestRequirementIcon& icon)
    : Task(std::move(requirement)), TaskDetail(Task ? Task->Message : std::string()), ShowBaseLine(showBaseLine)
{
    isBrand = icon.IsBrand;
    const bool isSprite = icon.Type == ContestRequirementIcon::Kind::Sprite;
    TaskTextureName = isSprite ? std::string() : icon.Name;
    TaskImageName = isSprite ? icon.Name : std::string();
    UpdateContent = true;
    // The tag supplies three channels and alpha is fixed at 1. Without a tag the colour stays
    // white and HaveColorTag stays false, which lets IsGreyIcon go on to look at the names.
    if (icon.ColorTag) {
        HaveColorTag = true;
        SpriteColor = Color{icon.ColorTag->Red, icon.ColorTag->Green, icon.ColorTag->Blue, 1};
    }
}

bool ContestRequirementPreviewElementViewModel::IsGreyIcon() const
{
    if (HaveColorTag)
        return false;
    // Matches parts of a name and respects case, so "category" does not find "MetaCategory", and
    // the texture list below needs both.
    const auto has = [](const std::string& name, std::initializer_list<std::string_view> parts) {
        return std::ranges::any_of(parts, [&](std::string_view part) { return name.find(part) != std::string::npos; });
    };
    // These short words are compared whole, because a search for parts would also catch longer
    // names that contain them.
    const auto isExactly = [](const std::string& name) { return name == "map" || name == "star" || name == "show"; };
    // A sprite name settles the answer alone; the texture is read only when there is none.
    // "category_shoes" and "boutique_icon_4" come out grey, "question_mark" does not.
    if (const std::string& sprite = TaskImageName.Get(); !sprite.empty())
        return has(sprite, {"furniture_type", "category", "icon"}) || isExactly(sprite);
    const std::string& texture = TaskTextureName.Get();
    return has(texture, {"furniture_type",  "category",   "MetaCategory", "nail_polishes", "mascaras",
                         "lip_glosses",     "lip_balms",  "lipsticks",    "concealers",    "eyebrow_pencils",
                         "eye_liners",      "lip_liners", "powders",      "eye_shadows",   "makeupsets",
                         "makeup_removers", "eye_creams", "moisturizers", "serums",        "cleansers",
                         "toners",          "belts"}) ||
           isExactly(texture);
}
