/*
 * Maps the furniture table and derives from a row what its columns do not hold: whether its files
 * are there, which colour applies and what a display sells. The category and tag getters all go
 * through GetNowColor, so they depend on FurnitureColorList; on a row where that list was not
 * filled they return 0 or empty tags.
 */
#include "data/boutique/Furniture.h"

#include "data/DownloadCheck.h"
#include "data/boutique/FurnitureColor.h"
#include "data/boutique/FurnitureType.h"
#include "data/catalogue/Category.h"
#include "runtime/Collections.h"

#include <map>

namespace Korrin::Models::DB {

const SQLite::TableMapping& Furniture::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"furniture_id", &Furniture::FurnitureId, PrimaryKey},
        {"furniture_name", &Furniture::FurnitureName},
        {"display_name", &Furniture::DisplayName},
        {"manufacturer_id", &Furniture::ManufacturerId, Indexed},
        {"collection_id", &Furniture::CollectionId, Indexed},
        {"deal_id", &Furniture::DealId, Indexed},
        {"furniture_type_id", &Furniture::FurnitureTypeId, Indexed},
        {"furniture_type", &Furniture::FurnitureType, Indexed},
        {"occupied_layer", &Furniture::OccupiedLayer, Indexed},
        {"has_podium", &Furniture::HasPodium},
        {"can_attach_to_podium", &Furniture::CanAttachToPodium},
        {"has_wall", &Furniture::HasWall},
        {"can_attach_to_wall", &Furniture::CanAttachToWall},
        {"coin_cost", &Furniture::CoinCost},
        {"gem_cost", &Furniture::GemCost},
        {"xp_gain", &Furniture::XpGain},
        {"clean_up_coin_gain", &Furniture::CleanUpCoinGain},
        {"clean_up_xp_gain", &Furniture::CleanUpXpGain},
        {"clean_up_time", &Furniture::CleanUpTime},
        {"unlock_level", &Furniture::UnlockLevel},
        {"unlock_quest_id", &Furniture::UnlockQuestId, Indexed},
        {"size_x", &Furniture::SizeX},
        {"size_z", &Furniture::SizeZ},
        {"bundle_name", &Furniture::BundleName},
        {"resource_path", &Furniture::ResourcePath},
        {"streaming_bundle_filename", &Furniture::StreamingBundleFilename},
        {"boutique_id", &Furniture::BoutiqueId, Indexed},
        {"max_qty", &Furniture::MaxQty},
        {"price_escalate_factor", &Furniture::PriceEscalateFactor},
        {"max_qty_gem_unlock_cost", &Furniture::MaxQtyGemUnlockCost},
        {"is_hidden", &Furniture::IsHidden},
        {"quest_event_id", &Furniture::QuestEventId},
    };
    static const SQLite::TableMapping Table("furniture", Columns);
    return Table;
}

bool Furniture::IsObjectDownloaded() const
{
    // Once true, the files are not checked again for this row; a false result is checked anew on
    // the next call.
    _isDownloaded = _isDownloaded || AreFilesDownloaded({GetThumbnail(), StreamingBundleGgl()});
    return _isDownloaded;
}

bool Furniture::CanCleanUp() const
{
    // The DB:: prefix is needed because the FurnitureType text field hides the class of that name.
    return FurnitureTypeId != DB::FurnitureType::RegisterId;
}

// Searches twice: for the wanted colour, then for the first one that belongs to this furniture.
// With colours 7 and 9 in the list, 9 gives 9, while 0 or 12 gives 7.
Ptr<FurnitureColor> Furniture::GetNowColor(int furnitureColorId) const
{
    const auto isWanted = [&](const auto& color) {
        // An id of 0 or less matches nothing, which sends the caller to the first colour.
        return furnitureColorId > 0 && color->FurnitureColorId == furnitureColorId;
    };
    if (auto color = FirstOrDefault(FurnitureColorList, isWanted))
        return color;
    return FirstOrDefault(FurnitureColorList, [&](const auto& color) { return color->FurnitureId == FurnitureId; });
}

std::vector<int> Furniture::GetDisplaySellCategoryIds() const
{
    using C = Category;
    // Keyed by furniture type id: type 25 shows bracelets and watches. A new type of display needs
    // an entry here to show anything.
    static const std::map<int, std::vector<int>> CategoriesByType{
        {17, {C::LipBalm, C::LipGloss, C::Lipstick, C::Mascara}},
        {18, {C::LipLiners, C::EyeLiners, C::EyebrowPencils, C::Concealers}},
        {19, {C::BlushAndPowders}},
        {20, {C::EyeShadow}},
        {21, {C::Toners, C::Cleansers, C::Moisturizers, C::EyeCreams, C::MakeupRemovers}},
        {22, {C::NailPolish}},
        {23, {C::MakeupPacks}},
        {24, {C::Necklaces}},
        {25, {C::Bracelets, C::Watches}},
        {26, {C::Rings}},
        {27, {C::Glasses}},
        {28, {C::Earrings}},
        {29, {C::Anklets}},
        {30, {C::Gloves}},
        {31, {C::Scarves}},
        {32, {C::ShoesId}},
        {33, {C::Hosiery}},
        {34, {C::Belts}},
        {35, {C::Bras, C::Panties}},
        {39, {C::Magazines}},
    };
    // The map is const, so it is searched with find; types without an entry, such as 36, give an
    // empty list.
    const auto found = CategoriesByType.find(FurnitureTypeId);
    return found == CategoriesByType.end() ? std::vector<int>() : found->second;
}

int Furniture::GetMetaCategoryId() const
{
    // Asking for colour 0 skips the search by id and takes the first colour.
    const auto color = GetNowColor(0);
    return color ? color->MetaCategoryId : 0;
}

ColorTagIds Furniture::GetColorTagIds() const
{
    // The colour may be empty, so it is tested before its tags are read.
    const auto color = GetNowColor(0);
    return color ? color->GetColorTagIds() : ColorTagIds{};
}

FeatureTagIds Furniture::GetFeatureTagIds() const
{
    // Uses the same first colour as the colour tags, so both sets describe one variant.
    const auto color = GetNowColor(0);
    return color ? color->GetFeatureTagIds() : FeatureTagIds{};
}

}
