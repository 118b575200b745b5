/*
 * Maps the props table onto the fields of Props and turns two of its stored forms into values that
 * callers can use. The database layer reaches the fields through Schema, and the two getters then
 * work on whatever the loaded row holds. Neither getter caches, so a change to a field shows at
 * the next call.
 */
#include "data/catalogue/Props.h"

#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Props::Schema()
{
    using enum SQLite::ColumnFlags;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Each text must match the column's name in the database.
    static const std::vector<SQLite::Column> Columns{
        {"props_id", &Props::PropsId, PrimaryKey},
        {"meta_category_id", &Props::MetaCategoryId, Indexed},
        {"category_id", &Props::CategoryId, Indexed},
        {"parent_category_id", &Props::ParentCategoryId, Indexed},
        {"brand_id", &Props::BrandId, Indexed},
        {"collection_id", &Props::CollectionId, Indexed},
        {"deal_id", &Props::DealId, Indexed},
        {"props_name", &Props::PropsName},
        {"display_graphics_bundle_name", &Props::DisplayGraphicsBundleName},
        {"display_graphics_resource_path", &Props::DisplayGraphicsResourcePath},
        {"props_type_1", &Props::PropsType1},
        {"props_bundle_name_1", &Props::PropsBundleName1},
        {"props_resource_path_1", &Props::PropsResourcePath1},
        {"props_type_2", &Props::PropsType2},
        {"props_bundle_name_2", &Props::PropsBundleName2},
        {"props_resource_path_2", &Props::PropsResourcePath2},
        {"props_type_3", &Props::PropsType3},
        {"props_bundle_name_3", &Props::PropsBundleName3},
        {"props_resource_path_3", &Props::PropsResourcePath3},
        {"props_type_4", &Props::PropsType4},
        {"props_bundle_name_4", &Props::PropsBundleName4},
        {"props_resource_path_4", &Props::PropsResourcePath4},
        {"props_colors", &Props::PropsColors},
        {"color_tag_id_1", &Props::ColorTagId1},
        {"color_tag_id_2", &Props::ColorTagId2},
        {"color_tag_id_3", &Props::ColorTagId3},
        {"feature_tag_id_1", &Props::FeatureTagId1},
        {"feature_tag_id_2", &Props::FeatureTagId2},
        {"feature_tag_id_3", &Props::FeatureTagId3},
        {"feature_tag_id_4", &Props::FeatureTagId4},
        {"feature_tag_id_5", &Props::FeatureTagId5},
        {"feature_tag_id_6", &Props::FeatureTagId6},
    };
    static const SQLite::TableMapping Table("props", Columns);
    return Table;
}

std::vector<Color> Props::GetPropsColors() const
{
    std::vector<Color> colors;
    // The search resumes one character after the last '#', so a malformed group cannot hide the
    // one that follows it.
    for (size_t mark = PropsColors.find('#'); mark != std::string::npos; mark = PropsColors.find('#', mark + 1)) {
        const std::string digits = PropsColors.substr(mark + 1, 6);
        // substr cuts short at the end of the text, so a last group such as "#fff" yields three
        // digits; the length test rejects it even if they parse.
        if (const auto rgb = TryParseHex(digits); rgb && digits.size() == 6) {
            // For "#ff8000" the shifts 16, 8 and 0 pick out 255, 128 and 0, which become 1, about
            // 0.5 and 0.
            const auto channel = [&](int shift) { return static_cast<float>((*rgb >> shift) & 0xff) / 255; };
            colors.push_back({channel(16), channel(8), channel(0), 1});
        }
    }
    return colors;
}

std::optional<Props::Model> Props::GetPropsOfType(std::string_view propsType) const
{
    const std::pair<std::string_view, Model> models[] = {
        {PropsType1, {PropsBundleName1, PropsResourcePath1}},
        {PropsType2, {PropsBundleName2, PropsResourcePath2}},
        {PropsType3, {PropsBundleName3, PropsResourcePath3}},
        {PropsType4, {PropsBundleName4, PropsResourcePath4}},
    };
    for (const auto& [type, model] : models) {
        // An unused slot has an empty type; without the first test, asking for an empty type would
        // return that slot's model.
        if (!type.empty() && Strings::EqualsIgnoreCase(type, propsType))
            return model;
    }
    return std::nullopt;
}

}
