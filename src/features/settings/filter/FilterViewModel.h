#pragma once

#include "features/settings/filter/FilterRows.h"
#include "runtime/ObservableList.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// The filter panel of the dress-up, order and decorate lists. Every tap changes the list's record in UserDataService
/// and announces it there, so the list behind follows at once.
class FilterViewModel : public BaseViewModel {
public:
    struct Parameters {
        FilterPosition PositionType = FilterPosition::Dressup;
        FilterListType ListType = FilterListType::Other;
        FilterOptions Options;
        /// Optional; runs after each announcement.
        std::function<void()> Changed;
    };

    FilterPosition PositionType = FilterPosition::Dressup;
    ObservableList<Ptr<FilterElementViewModel>> Collection;
    /// The options of the open group.
    ObservableList<Ptr<FilterSubElementViewModel>> SubElementCollection;
    /// Notifies when they have been rebuilt.
    Property<bool> SubElementChanged{this, "SubElementChanged"};
    Property<bool> ResetFilterButtonEnabled{this, "ResetFilterButtonEnabled"};
    Command ResetCommand{this, &FilterViewModel::ResetFilter};

    void Init(Parameters parameters);
    void OnElementClick(std::string group);
    void OnTagSelected(const std::string& tagName, FilterSubListType type, bool enable);
    void ResetFilter();

private:
    std::vector<std::string> OptionNames(FilterSubListType type) const;
    bool HasSelection(FilterSubListType type) const;
    void Store(const std::string& tagName, FilterSubListType type, bool enable);
    void Announce();
    void UpdateDots();

    Ptr<FilterParm> _filter;
    FilterOptions _options;
    std::function<void()> _changed;
};
