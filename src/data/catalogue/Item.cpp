/*
 * Maps the item table and answers what an item's columns imply: which files it needs, its shoe
 * height and whether a contest holds it. The asset type settles the file questions, and the
 * category then picks the texture package. Shoe heights and old defaults come from lists fixed in
 * the code, so new entries need a code change, while contest state is asked of ContestLock.
 */
#include "data/catalogue/Item.h"

#include "data/ContestLock.h"
#include "data/DownloadCheck.h"
#include "data/catalogue/Category.h"
#include "runtime/Collections.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Item::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"item_id", &Item::ItemId, PrimaryKey},
        {"item_name", &Item::ItemName},
        {"category_id", &Item::CategoryId, Indexed},
        {"asset_type", &Item::AssetType, Indexed},
        {"json_data", &Item::JsonData},
        {"json_type", &Item::JsonType, Indexed},
        {"app_library_json_asset_id", &Item::AppLibraryJsonAssetId},
        {"app_library_3d_asset_id", &Item::AppLibrary3DAssetId},
        {"app_library_3d_texture_id", &Item::AppLibrary3DTextureId},
        {"app_library_3d_template_id", &Item::AppLibrary3DTemplateId},
        {"meta_category_id", &Item::MetaCategoryId, Indexed},
        {"color_tag_id_1", &Item::ColorTagId1},
        {"color_tag_id_2", &Item::ColorTagId2},
        {"color_tag_id_3", &Item::ColorTagId3},
        {"feature_tag_id_1", &Item::FeatureTagId1},
        {"feature_tag_id_2", &Item::FeatureTagId2},
        {"feature_tag_id_3", &Item::FeatureTagId3},
        {"feature_tag_id_4", &Item::FeatureTagId4},
        {"feature_tag_id_5", &Item::FeatureTagId5},
        {"feature_tag_id_6", &Item::FeatureTagId6},
        {"render_queue", &Item::RenderQueue},
        {"conflict_layer_id_1", &Item::ConflictLayerId1},
        {"conflict_layer_id_2", &Item::ConflictLayerId2},
        {"conflict_layer_id_3", &Item::ConflictLayerId3},
        {"conflict_layer_id_4", &Item::ConflictLayerId4},
        {"is_award_item", &Item::IsAwardItem},
        {"is_limited_brand_item", &Item::IsLimitedBrandItem},
        {"brand_id", &Item::BrandId, Indexed},
        {"collection_id", &Item::CollectionId, Indexed},
        {"deal_id", &Item::DealId, Indexed},
        {"parent_category_id", &Item::ParentCategoryId, Indexed},
        {"item_type", &Item::ItemType},
        {"chic_choice_id", &Item::ChicChoiceId, Indexed},
    };
    static const SQLite::TableMapping Table("item", Columns);
    return Table;
}

std::string Item::Thumbnail() const
{
    // An item that is not a 3D one takes the JSON name, whether or not its type is "json".
    return "Images/2x/" + (IsVornAsset() ? VornThumbnailFileName() : JsonThumbnailFileName());
}

std::string Item::VornFileName() const
{
    // Body textures load the plain HD package and other categories the pvretc1 one: texture 12
    // gives texture_c_hd.12.vorn or texture_c_hd_pvretc1.12.vorn. HasFiles() checks this same
    // name, so the check and the load agree.
    return CategoryId == Category::BodyTexture ? MaterialColorHdPackageFileName()
                                               : MaterialColorHdPvretc1PackageFileName();
}

bool Item::HasFiles() const
{
    // A JSON item carries its data in its row, so the thumbnail is its only file.
    if (IsJsonAsset())
        return AreFilesDownloaded({Thumbnail()});
    // An item of neither kind counts as having no files.
    return IsVornAsset() && AreFilesDownloaded({Thumbnail(), VornFileName()});
}

float Item::ShoeHeight() const
{
    static const std::pair<float, std::vector<int>> TemplatesByHeight[] = {
        {0.005f, {3, 277}},
        {0.01f, {49, 50, 51, 52, 143, 166, 169, 192, 202, 272, 614, 615, 701}},
        {0.015f, {2, 21, 27, 32, 77, 158, 183, 184, 213, 578}},
        {0.02f, {1, 36, 167, 397, 738}},
        {0.025f, {82, 83, 760}},
        {0.03f, {185}},
        {0.035f, {244, 357}},
        {0.045f, {57}},
        {0.055f, {188, 235}},
        {0.1f, {618}},
    };
    for (const auto& [height, templates] : TemplatesByHeight) {
        // Looks for the template, not the item, so items sharing a template share a height:
        // template 50 gives 0.01. Were a template listed twice, the first row would win.
        if (Contains(templates, AppLibrary3DTemplateId))
            return height;
    }
    return 0;
}

bool Item::IsOldDefaultItem() const
{
    // Item ids, unlike the template ids in ShoeHeight().
    static constexpr std::array Ids{526, 807, 808, 809, 1021, 2767, 5226, 7219, 8013, 8319, 8696, 8698};
    return Contains(Ids, ItemId);
}

bool Item::IsUsedItem() const
{
    // The type goes with the id because ids of different kinds can coincide. A product made of
    // this item reports the same pair.
    return ContestLock::IsLocked(UnlockTypeEnum::Item, ItemId);
}

int Item::GetLastSubmitedContestId() const
{
    return ContestLock::LastContestId(UnlockTypeEnum::Item, ItemId);
}

std::vector<int> Item::GetConflictLayerIds() const
{
    // Slots may have gaps: 4, 0, 9, 0 yields just 4 and 9, and four empty slots an empty list.
    return Filter(std::array{ConflictLayerId1, ConflictLayerId2, ConflictLayerId3, ConflictLayerId4},
                  [](int id) { return id > 0; });
}

}
