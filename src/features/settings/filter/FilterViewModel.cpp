/*
 * Runs the filter panel for one of the player's three filter records, chosen by position. Init
 * picks the groups that the list offers and opens one; OnElementClick turns that group's options
 * into rows ticked from the record. A toggled option comes back to OnTagSelected, which stores it
 * in the record, publishes the record and refreshes the dots. The record is shared with the
 * player's data, not copied, so a choice takes effect at once, without a confirm step.
 */
#include "features/settings/filter/FilterViewModel.h"

#include "data/catalogue/ColorTag.h"
#include "data/catalogue/FeatureTag.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace {

using Kind = FilterSubListType;

std::vector<Kind> GroupsOf(FilterListType list, FilterPosition position)
{
    using enum FilterListType;
    const auto isOneOf = [list](std::initializer_list<FilterListType> lists) { return Contains(lists, list); };
    const bool isDressup = position == FilterPosition::Dressup;
    const bool isLookOrSurface = isOneOf({Look, WallandTile});
    const bool isReward = isOneOf({Award, VipShop});
    // The order here is the order on the panel. For Look while dressing up it gives Feature,
    // Color, Owned, Brand, Quest, Used and Search; for Award on the order view, Feature, Color,
    // Owned, Category and Search.
    const std::pair<Kind, bool> offered[] = {
        {Kind::Feature, true},
        {Kind::Color, true},
        {Kind::Owned, true},
        {Kind::Time, position == FilterPosition::OrderView && !isLookOrSurface && !isReward && list != Tattoo},
        {Kind::Category, isReward || isOneOf({AllFashion, AllFurniture, Brand, AllLook})},
        {Kind::Brand, isOneOf({AllFashion, AllFurniture, Other}) || (isLookOrSurface && isDressup)},
        {Kind::Quest, !isReward},
        {Kind::Used, isDressup && list != Tattoo},
        {Kind::Search, true},
    };
    std::vector<Kind> groups;
    for (const auto& [kind, isOffered] : offered) {
        if (isOffered)
            groups.push_back(kind);
    }
    return groups;
}

/// A group goes by the name of its kind.
Kind KindOf(const std::string& group)
{
    // The reverse of the ToString in Init, so a group's name must remain the enumerator's name.
    return Value(group).To<Kind>();
}

// Returned by reference, so that Announce can put a new record in its place. Positions other than
// the two tested share the decoration record.
Property<Ptr<FilterParm>>& RecordOf(FilterPosition position)
{
    auto& data = *BaseViewModel::UserDataService();
    if (position == FilterPosition::Dressup)
        return data.DressupFilterParm;
    return position == FilterPosition::OrderView ? data.OrderFilterParm : data.DecoFilterParm;
}

/// A tick adds the option, or takes it back when the record holds it already; an untick takes it back.
void SetName(OrderedMap<int, std::string>& selection, int id, const std::string& name, bool enable)
{
    if (enable && !Contains(selection.Values(), name))
        selection.insert_or_assign(id, name);
    else
        selection.erase(id);
}

void SetId(std::vector<int>& selection, int id, bool enable)
{
    if (enable && !Contains(selection, id))
        selection.push_back(id);
    else
        std::erase(selection, id);
}

void SetTime(OrderedMap<std::string, TimeBounds>& selection, const std::string& label, bool enable)
{
    const auto& offered = FilterParm::TimeRange();
    if (!enable || selection.contains(label))
        selection.erase(label);
    else if (offered.contains(label))
        selection.insert_or_assign(label, offered.at(label));
}

}

void FilterViewModel::Init(Parameters parameters)
{
    PositionType = parameters.PositionType;
    _filter = RecordOf(PositionType);
    _options = std::move(parameters.Options);
    _changed = std::move(parameters.Changed);

    const auto groups =
        Mapped(GroupsOf(parameters.ListType, PositionType), [](Kind kind) { return Value(kind).ToString(); });
    for (const std::string& group : groups)
        Collection.Add(New<FilterElementViewModel>(group, Weak(this, &FilterViewModel::OnElementClick)));
    // The record remembers the last open group, which this list may not offer. "Feature" is the
    // fallback because GroupsOf offers it for every list.
    OnElementClick(Contains(groups, _filter->SelectedElement) ? _filter->SelectedElement : "Feature");
    UpdateDots();
}

void FilterViewModel::OnElementClick(std::string group)
{
    _filter->SelectedElement = group;
    for (const auto& row : Collection)
        row->ItemSelected = row->FilterDetail == group;

    const Kind kind = KindOf(group);
    auto rows = Mapped(OptionNames(kind), [&](const std::string& name) {
        return New<FilterSubElementViewModel>(name, kind, *_filter, Weak(this, &FilterViewModel::OnTagSelected));
    });
    if (kind == Kind::Brand)
        SortBy(rows, [](const auto& row) { return Strings::CultureKey(row->FilterName); });
    // Ticked rows come first, as false sorts before true: Acme, Bolt and Cora with Bolt ticked
    // become Bolt, Acme, Cora, as long as SortBy keeps equal rows in order. A tick alone does not
    // run this, so a row keeps its place when toggled.
    SortBy(rows, [](const auto& row) { return !row->FilterEnabled; });
    SubElementCollection.Reset(std::move(rows));
    SubElementChanged = !SubElementChanged;
}

// These strings must be the ones that IsTicked and Store understand: names, time labels, or ids in
// digits.
std::vector<std::string> FilterViewModel::OptionNames(Kind type) const
{
    const auto inDigits = [](int id) { return std::to_string(id); };
    switch (type) {
    case Kind::Feature: return _options.FilterFeatureDict.Values();
    case Kind::Color: return _options.FilterColorDict.Values();
    case Kind::Time: return _options.FilterTimeDict.Keys();
    case Kind::Category: return Mapped(_options.FilterCategoryList, inDigits);
    case Kind::Brand: return Mapped(_options.FilterBrandList, inDigits);
    case Kind::Owned: return {"Owned", "Not"};
    case Kind::Used: return {"Used", "Unused"};
    case Kind::Quest: return {"Yes"};
    default: return {""};
    }
}

void FilterViewModel::OnTagSelected(const std::string& tagName, Kind type, bool enable)
{
    Store(tagName, type, enable);
    Announce();
}

void FilterViewModel::Store(const std::string& tagName, Kind type, bool enable)
{
    FilterParm& filter = *_filter;
    switch (type) {
    case Kind::Color:
        if (const auto tag = UserDataService()->GetColorTagByName(tagName))
            SetName(filter.ColorIdDict, tag->ColorTagId, tagName, enable);
        break;
    case Kind::Feature:
        if (const auto tag = UserDataService()->GetFeatureByName(tagName))
            SetName(filter.FeatureIdDict, tag->FeatureTagId, tagName, enable);
        break;
    case Kind::Category: SetId(filter.CategoryIdList, ParseInt(tagName), enable); break;
    case Kind::Brand: SetId(filter.BrandIdList, ParseInt(tagName), enable); break;
    case Kind::Time: SetTime(filter.TimeDict, tagName, enable); break;
    case Kind::Quest: filter.ShowQuestItem = enable; break;
    case Kind::Owned: (tagName == "Owned" ? filter.ShowOwned : filter.ShowNotOwn) = enable; break;
    case Kind::Used: (tagName == "Used" ? filter.ShowUsed : filter.ShowNotUsed) = enable; break;
    case Kind::Search:
        filter.IsFilteringName = enable;
        // The text is stored even when the search stops; IsFilteringName alone tells whether it
        // counts.
        filter.FilteringName = tagName;
        break;
    default: break;
    }
}

void FilterViewModel::ResetFilter()
{
    using enum FilterParm::FilterTypeEnum;
    const auto type = PositionType == FilterPosition::DecorateView ? DECO
                      : PositionType == FilterPosition::OrderView  ? ORDER
                                                                   : DRESS_UP;
    // A fresh record replaces the old one, and only the open group carries over. The rows are
    // rebuilt last, as until then their ticks still show the old record.
    const auto old = std::exchange(_filter, New<FilterParm>(type));
    _filter->SelectedElement = old->SelectedElement;
    Announce();
    OnElementClick(old->SelectedElement);
}

void FilterViewModel::Announce()
{
    // The listener is called after the record is in place, so it can read the new choice from the
    // player's data.
    RecordOf(PositionType) = _filter;
    if (_changed)
        _changed();
    UpdateDots();
}

bool FilterViewModel::HasSelection(Kind type) const
{
    // These narrow the list by what is not ticked.
    const bool startsTicked = type == Kind::Owned || type == Kind::Used || type == Kind::Quest;
    // With "Owned" ticked and "Not" unticked, "Not" differs from the ticked start and lights the
    // dot; with both ticked there is none. For colours, one tick is enough. A tick on an option
    // that this list does not offer gives no dot.
    return std::ranges::any_of(OptionNames(type),
                               [&](const auto& option) { return IsTicked(*_filter, type, option) != startsTicked; });
}

void FilterViewModel::UpdateDots()
{
    for (const auto& row : Collection)
        row->FilterEnabled = HasSelection(KindOf(row->FilterDetail));
    // Reads the dots set just above, so it must come after them.
    ResetFilterButtonEnabled =
        std::ranges::any_of(Collection, [](const auto& row) { return row->FilterEnabled.Get(); });
}
