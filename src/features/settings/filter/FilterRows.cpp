/*
 * Decides whether an option is ticked in the filter record and builds the rows that show those
 * options. A row takes its tick from the record, then looks up the name, picture or colour that
 * its kind shows. A tap or a submitted text passes through Select, which flips the row's own tick
 * and hands the option to the callback; nothing here writes to the record.
 */
#include "features/settings/filter/FilterRows.h"

#include "data/boutique/FurnitureType.h"
#include "data/boutique/Manufacturer.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/ColorTag.h"
#include "data/catalogue/FeatureTag.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/text/Parse.h"

// Category and brand options are ids in digits, so "12" is looked for as 12, while colours and
// features are compared by name.
bool IsTicked(const FilterParm& filter, FilterSubListType type, const std::string& option)
{
    switch (type) {
    case FilterSubListType::Color: return Contains(filter.ColorIdDict.Values(), option);
    case FilterSubListType::Feature: return Contains(filter.FeatureIdDict.Values(), option);
    case FilterSubListType::Category: return Contains(filter.CategoryIdList, ParseInt(option));
    case FilterSubListType::Brand: return Contains(filter.BrandIdList, ParseInt(option));
    case FilterSubListType::Time: return filter.TimeDict.contains(option);
    // Quest and Search have a single switch each, so the option's text plays no part.
    case FilterSubListType::Quest: return filter.ShowQuestItem;
    // A pair of switches: any option but "Owned" reads the second one.
    case FilterSubListType::Owned: return option == "Owned" ? filter.ShowOwned : filter.ShowNotOwn;
    case FilterSubListType::Used: return option == "Used" ? filter.ShowUsed : filter.ShowNotUsed;
    case FilterSubListType::Search: return filter.IsFilteringName;
    default: return false;
    }
}

FilterElementViewModel::FilterElementViewModel(std::string filterName, std::function<void(std::string)> onSelected)
    : FilterDetail(std::move(filterName)), _onSelected(std::move(onSelected))
{
}

FilterSubElementViewModel::FilterSubElementViewModel(const std::string& filterName, FilterSubListType type,
                                                     const FilterParm& filter, Callback onSelected)
    : Type(type), FilterDetail(filterName), FilterName(filterName), _onSelected(std::move(onSelected))
{
    // Read before the branches below, since the search branch depends on it.
    FilterEnabled = IsTicked(filter, type, filterName);
    const bool isFurniture = filter.FilterType == FilterParm::FilterTypeEnum::DECO;
    if (type == FilterSubListType::Color) {
        DescribeColor();
    } else if (type == FilterSubListType::Category) {
        DescribeCategory(isFurniture);
    } else if (type == FilterSubListType::Brand) {
        DescribeBrand(isFurniture);
    } else if (type == FilterSubListType::Feature) {
        if (const auto tag = UserDataService()->GetFeatureByName(filterName))
            PicturePath = tag->FeatureTagThumbnail();
    } else if (type == FilterSubListType::Search && FilterEnabled) {
        FilterDetail = filter.FilteringName;
    }
}

void FilterSubElementViewModel::DescribeColor()
{
    IsMutliColor = FilterName == "Multi Color";
    IsColor = !IsMutliColor;
    // A colour without a tag keeps the default white.
    if (const auto tag = UserDataService()->GetColorTagByName(FilterName))
        SpriteColor = {tag->Red, tag->Green, tag->Blue, 1};
}

void FilterSubElementViewModel::DescribeCategory(bool isFurniture)
{
    // FilterDetail keeps the id in digits for the callback, and only FilterName turns into the
    // display name. An unknown id leaves the digits as the name; for a furniture type that happens
    // without a log entry.
    const int id = ParseInt(FilterDetail);
    if (const auto type = isFurniture ? UserDataService()->GetFurnitureType(id) : nullptr) {
        FilterName = type->DisplayName;
        PicturePath = type->FurnitureImagePath();
    } else if (const auto category = isFurniture ? nullptr : UserDataService()->GetCategory(id)) {
        FilterName = category->DisplayName;
        PicturePath = category->CategoryImagePath();
    } else if (!isFurniture) {
        Log::Error("There is no category {}", id);
    }
}

void FilterSubElementViewModel::DescribeBrand(bool isFurniture)
{
    const int id = ParseInt(FilterDetail);
    ShowName = false;
    if (const auto maker = isFurniture ? UserDataService()->GetManufacturer(id) : nullptr) {
        FilterName = maker->DisplayName;
        PicturePath = maker->ManufacturerImagePath();
    } else if (const auto brand = isFurniture ? nullptr : UserDataService()->GetBrand(id)) {
        FilterName = brand->DisplayName;
        PicturePath = brand->BrandImagePath();
    }
}

void FilterSubElementViewModel::Select(const std::string& text)
{
    // Every answer turns the option over, a search's new text too: a text submitted while it searches stops it.
    FilterEnabled = !FilterEnabled;
    if (!text.empty())
        FilterDetail = text;
    // FilterDetail goes out rather than the text, so a tap that stops a search still passes the
    // words it ran on.
    _onSelected(FilterDetail, Type, FilterEnabled);
}
