#pragma once

#include "player/FilterParm.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

enum class FilterSubListType { Color, Category, Brand, Feature, Quest, Owned, Search, Tattoo, Used, Time, Deal };
DESCRIBE_ENUM(FilterSubListType, Color, Category, Brand, Feature, Quest, Owned, Search, Tattoo, Used, Time, Deal)

/// A group of the filter panel.
class FilterElementViewModel : public BaseViewModel {
public:
    FilterElementViewModel(std::string filterName, std::function<void(std::string)> onSelected);

    const std::string FilterDetail;
    /// Whether the group narrows the list, and whether it is the open one.
    Property<bool> FilterEnabled{this, "FilterEnabled"};
    Property<bool> ItemSelected{this, "ItemSelected"};
    Command SelectFilterTypeCommand{this, [this] { _onSelected(FilterDetail); }};

private:
    std::function<void(std::string)> _onSelected;
};

/// An option of the open group. It reads its tick from the record, and leaves the writing to the panel.
class FilterSubElementViewModel : public BaseViewModel {
public:
    using Callback = std::function<void(const std::string& tagName, FilterSubListType type, bool enable)>;

    FilterSubElementViewModel(const std::string& filterName, FilterSubListType type, const FilterParm& filter,
                              Callback onSelected);

    const FilterSubListType Type;
    /// The option as the panel knows it: a name, an id in digits, or the text searched for.
    std::string FilterDetail;
    std::string FilterName;
    Property<bool> FilterEnabled{this, "FilterEnabled"};
    /// Of a category, brand or feature.
    std::string PicturePath;
    /// A brand's picture is its name, so its caption does not show.
    bool ShowName = true;
    bool IsColor = false;
    bool IsMutliColor = false;
    Color SpriteColor = Color::White;
    /// Toggles the option. A text given to it is what to search for.
    Command SelectTaskCommand{this, &FilterSubElementViewModel::Select};

private:
    void DescribeColor();
    void DescribeCategory(bool isFurniture);
    void DescribeBrand(bool isFurniture);
    void Select(const std::string& text);

    Callback _onSelected;
};

/// Whether the record has that option ticked.
bool IsTicked(const FilterParm& filter, FilterSubListType type, const std::string& option);
